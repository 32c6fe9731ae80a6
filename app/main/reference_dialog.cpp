/*
 * Runs one reference list window: it lists the entries of `m_list`, adds, renames and deletes
 * them, and for prescribers also shows and stores the detail fields of the current row. Every
 * change reloads the list through reload(), which keeps a given key current and refreshes the
 * prescriber fields. listChanged is emitted only after a change went through. For other kinds
 * `m_fields` stays empty, and the prescriber steps return at once.
 */
#include "reference_dialog.h"

#include "data_module.h"
#include "deletion_wizard.h"
#include "dialogs.h"
#include "pages/field_input.h"
#include "pages/page_support.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelta {

ReferenceDialog::ReferenceDialog(DataModule& data, ReferenceKind kind, QWidget* parent)
    : ListWindow(referenceText(referenceInfo(kind).listTitle), parent)
    , m_list(data.db(), kind) {
    connect(newButton(), &QPushButton::clicked, this, &ReferenceDialog::addEntry);
    connect(modifyButton(), &QPushButton::clicked, this, &ReferenceDialog::modifyEntry);
    connect(deleteButton(), &QPushButton::clicked, this, &ReferenceDialog::deleteEntry);
    // Only prescribers get the detail box, the field map and the "Valider" button. The other kinds
    // keep the plain list window.
    if (kind == ReferenceKind::Prescriber) {
        resize(820, 480);
        auto* box = new QGroupBox(tr("Prescripteur"), this);
        auto* form = new QFormLayout(box);
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        const char* fields[][2] = {{"NOM", QT_TR_NOOP("Nom")},
                                   {"PRENOM", QT_TR_NOOP("Prénom")},
                                   {"IDENT", QT_TR_NOOP("Identification")},
                                   {"ADRESSE", QT_TR_NOOP("Adresse")},
                                   {"CP", QT_TR_NOOP("Code postal")},
                                   {"VILLE", QT_TR_NOOP("Ville")},
                                   {"TEL", QT_TR_NOOP("Téléphone")}};
        // Maximum lengths, in the same order as `fields`. The loop below reads both arrays by the
        // same index, so the two must keep the same length and order.
        const int sizes[] = {30, 30, 15, 60, 15, 30, 30};
        for (int i = 0; i < 7; ++i) {
            auto* e = new QLineEdit(box);
            e->setMaxLength(sizes[i]);
            // Wide enough to read the whole of what the field holds (an address, an RPPS number).
            e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('M')) * qMin(sizes[i], 40) * 3 /
                               4);
            e->setObjectName(QString::fromLatin1(fields[i][0]));
            // Index 6 is TEL, so only the phone field gets the phone input rule.
            pages::acceptInput(e, i == 6 ? pages::FieldInput::Phone : pages::FieldInput::OneLine);
            pages::sayWhenFull(e);
            // Keys are the column names, so showPrescriber and validatePrescriber can match them
            // against the hash the reference list reads and writes.
            m_fields.insert(QString::fromLatin1(fields[i][0]), e);
            form->addRow(tr(fields[i][1]), e);
        }
        auto* validate = new QPushButton(tr("Valider"), box);
        form->addRow(validate);
        validate->setObjectName(QStringLiteral("validatePrescriber"));
        // Enter in a detail field validates it.
        validate->setDefault(true);
        // Without this, the close button could take Enter instead of the validate button.
        closeButton()->setAutoDefault(false);
        // The row is stored and the window stays open for the next prescriber.
        connect(validate, &QPushButton::clicked, this, [this] { validatePrescriber(); });
        sideLayout()->insertWidget(0, box);
        // Prescribers are renamed through their fields, so the rename button is hidden.
        // modifyEntry also refuses prescribers.
        modifyButton()->setVisible(false);
        connect(list(), &QListWidget::currentRowChanged, this, [this] { showPrescriber(); });
    }
    // Zero asks for no particular key to be kept.
    reload(0);
}

void ReferenceDialog::reload(int keepKey) {
    const Result<QList<QPair<int, QString>>> entries = m_list.entries();
    if (!pages::shown(this, entries)) return;
    setEntries(entries.value(), keepKey);
    showPrescriber();
}

void ReferenceDialog::showPrescriber() {
    // Returns at once for kinds without detail fields.
    if (m_fields.isEmpty()) return;
    // An empty hash is the default, so no row (key 0 or less) clears every field without a read.
    Result<QHash<QString, QString>> shownFields = QHash<QString, QString>();
    if (currentKey() > 0) shownFields = m_list.prescriber(currentKey());
    pages::shown(this, shownFields);
    // On a failed read the message is shown and the fields are emptied, not left with the previous
    // row's values.
    const QHash<QString, QString> values = shownFields.valueOr({});
    for (auto it = m_fields.begin(); it != m_fields.end(); ++it)
        pages::setStoredText(it.value(), values.value(it.key()));
}

bool ReferenceDialog::validatePrescriber() {
    // No fields or no current row counts as success: there is nothing to store.
    if (m_fields.isEmpty() || currentKey() <= 0) return true;
    QHash<QString, QString> values;
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        values.insert(it.key(), pages::textToStore(it.value()).trimmed());
    if (!pages::shown(this, m_list.savePrescriber(currentKey(), values))) return false;
    // The reload keeps the edited prescriber current and shows the stored values back.
    reload(currentKey());
    emit listChanged();
    return true;
}

void ReferenceDialog::addEntry() {
    const ReferenceInfo& info = m_list.info();
    QString name, firstName;
    if (info.kind == ReferenceKind::Prescriber) {
        // A cancelled dialog, or a name that is blank after trimming, adds nothing. The first name
        // may stay empty.
        if (!dialogs().askPair(this, tr("Prescripteurs"), tr("Nom"), tr("Prénom"), &name, &firstName,
                               false) ||
            name.trimmed().isEmpty())
            return;
        const Result<int> found = m_list.find(name.trimmed(), firstName.trimmed());
        if (!pages::shown(this, found)) return;
        // A positive key means the name pair already exists, so no second entry is added.
        if (found.value() > 0) {
            dialogs().inform(this, tr("Référence existante !"));
            return;
        }
        const Result<int> added = m_list.add(name.trimmed(), firstName.trimmed());
        if (!pages::shown(this, added)) return;
        // Reloading on the new key makes the added entry the current row.
        reload(added.value());
    } else {
        if (!dialogs().askText(this, referenceText(info.addCaption), tr("Nom"), &name) ||
            name.trimmed().isEmpty())
            return;
        const Result<int> found = m_list.find(name.trimmed());
        if (!pages::shown(this, found)) return;
        // For plain lists an existing name is not an error: that entry is just made current.
        if (found.value() > 0) {
            selectText(name.trimmed());
            return;
        }
        const Result<int> added = m_list.add(name.trimmed());
        if (!pages::shown(this, added)) return;
        reload(added.value());
    }
    emit listChanged();
}

void ReferenceDialog::modifyEntry() {
    const int key = currentKey();
    // Needs a current row and refuses prescribers, whose names are edited in the detail fields.
    if (key <= 0 || m_list.info().kind == ReferenceKind::Prescriber) return;
    const QString old = list()->currentItem()->text();
    QString name = old;
    if (!dialogs().askText(this, referenceText(m_list.info().listTitle), tr("Nom"), &name)) return;
    name = name.trimmed();
    // An empty name or an unchanged one is left alone, without a duplicate lookup.
    if (name.isEmpty() || name == old) return;
    const Result<int> found = m_list.find(name);
    if (!pages::shown(this, found)) return;
    if (found.value() > 0) {
        dialogs().inform(this, tr("Référence existante !"));
        return;
    }
    const Status renamed = m_list.rename(key, name);
    pages::shown(this, renamed);
    // The list is reloaded even when the rename failed, so it shows what the store holds.
    // listChanged only follows a success.
    reload(key);
    if (renamed) emit listChanged();
}

void ReferenceDialog::deleteEntry() {
    const int key = currentKey();
    if (key <= 0) return;
    const Result<int> references = m_list.referenceCount(key);
    if (!pages::shown(this, references)) return;
    // An entry no row refers to is removed directly. A used one goes through the deletion wizard,
    // which gets the referring rows and all current entries.
    if (references.value() == 0) {
        if (!pages::shown(this, m_list.remove(key))) return;
    } else {
        const Result<QList<QStringList>> rows = m_list.referringRows(key);
        if (!pages::shown(this, rows)) return;
        const Result<QList<QPair<int, QString>>> entries = m_list.entries();
        if (!pages::shown(this, entries)) return;
        DeletionWizard wizard(m_list, key, list()->currentItem()->text(), rows.value(), entries.value(),
                              this);
        dialogs().run(&wizard);
        // A wizard that did not succeed leaves the list as it was, without reload or signal.
        if (!wizard.succeeded()) return;
    }
    reload(0);
    emit listChanged();
}

} // namespace pelta
