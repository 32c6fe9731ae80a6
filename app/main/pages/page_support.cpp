/*
 * Builds the pieces every record page's form is made of: fields, titled groups with a set grid,
 * and label-field rows whose label is the field's buddy. That buddy link is how markRequired later
 * finds a field's label. The shoe size, weight and height block binds its fields to their columns
 * through RecordPage::bind. resolveLookup turns a name typed in a lookup combo into a reference
 * list entry: it asks the user, stores the entry, refills every lookup through the PageHost, then
 * selects the entry by its key.
 */
#include "page_support.h"

#include "captions.h"
#include "data_module.h"
#include "dialogs.h"
#include "field_input.h"
#include "page_host.h"
#include "record_page.h"
#include "reference_list.h"
#include "store_guard.h"
#include "weight_edit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScopeGuard>

namespace pelta::pages {

namespace {
using Kind = RecordPage::Kind;
const char* const kContext = "pelta::RecordPage";

} // namespace

QLineEdit* line(QWidget* parent, int width) {
    auto* e = new QLineEdit(parent);
    // A width of 0 keeps the default maximum width, so addRow lets that field fill its cell.
    if (width) e->setMaximumWidth(width);
    return e;
}

QGroupBox* group(Captions& captions, const char* context, const char* source, QGridLayout** grid) {
    QGroupBox* box = captions.group(context, source);
    *grid = new QGridLayout(box);
    (*grid)->setContentsMargins(12, 16, 12, 10);
    (*grid)->setHorizontalSpacing(10);
    (*grid)->setVerticalSpacing(8);
    return box;
}

void addRow(Captions& captions, QGridLayout* grid, int row, const char* context, const char* source,
            QWidget* w, int column, QWidget* unit) {
    QLabel* label = captions.label(context, source);
    // The buddy link is what markRequired searches for, and it sends the label's mnemonic to the
    // field.
    label->setBuddy(w);
    grid->addWidget(label, row, column);
    if (unit) {
        auto* h = new QHBoxLayout;
        h->setSpacing(6);
        h->addWidget(w);
        h->addWidget(unit);
        // The stretch keeps the field and its unit together at the left of the cell.
        h->addStretch();
        grid->addLayout(h, row, column + 1);
    } else if (w->maximumWidth() < QWIDGETSIZE_MAX) {
        grid->addWidget(w, row, column + 1, Qt::AlignLeft);
    } else {
        grid->addWidget(w, row, column + 1);
    }
}

QLabel* unitLabel(const char* name, const char* text) {
    auto* l = new QLabel(QString::fromUtf8(text));
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QComboBox* lookup(bool editable) {
    auto* c = new QComboBox;
    c->setEditable(editable);
    // Typed text is never added as an item; resolveLookup deals with names not in the list.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumWidth(220);
    return c;
}

void addMeasurements(RecordPage* page, Captions& captions, QGridLayout* gm) {
    // Digits only, without the blanks of a mask: what is typed is what is shown and stored ("39", never
    // "39,_" or "_16").
    auto* shoe = line(page, 70);
    // The shoe size is bound as text, the weight goes through WeightEdit with Kind::Weight, and
    // the height is text.
    acceptInput(shoe, FieldInput::ShoeSize);
    auto* weight = new WeightEdit;
    auto* height = line(page, 90);
    acceptInput(height, FieldInput::Height);
    page->bind(shoe, QStringLiteral("POINTURE"), Kind::Text);
    page->bind(weight, QStringLiteral("POIDS"), Kind::Weight);
    page->bind(height, QStringLiteral("TAILLE"), Kind::Text);
    addRow(captions, gm, 0, kContext, QT_TRANSLATE_NOOP("pelta::RecordPage", "Pointure"), shoe);
    addRow(captions, gm, 1, kContext, QT_TRANSLATE_NOOP("pelta::RecordPage", "Poids"), weight, 0,
           unitLabel("weightUnit", "Kg"));
    addRow(captions, gm, 2, kContext, QT_TRANSLATE_NOOP("pelta::RecordPage", "Taille"), height, 0,
           unitLabel("heightUnit", "cm"));
}

// Examples: weight unit "Kg" gives 0 whatever the height unit; any other weight unit gives 1 with
// height unit "ft" and 2 with any other height unit.
int measureSystemOf(const PageHost& host) {
    if (host.weightUnit() == QLatin1String("Kg")) return 0;
    return host.heightUnit() == QLatin1String("ft") ? 1 : 2;
}

void markRequired(QWidget* page, QWidget* field) {
    const QString tip = QCoreApplication::translate("pelta::RecordPage", "Champ obligatoire");
    field->setProperty("required", true);
    field->setStyleSheet(QStringLiteral("background-color: #fff3c4;"));
    field->setToolTip(tip);
    // Every label of the page whose buddy is the field is marked, so the field must already have
    // been added with addRow.
    for (QLabel* label : page->findChildren<QLabel*>()) {
        if (label->buddy() != field) continue;
        label->setProperty("required", true);
        label->setStyleSheet(QStringLiteral("font-weight: bold; color: #8b0000;"));
        label->setToolTip(tip);
    }
}

void showFailure(QWidget* parent, const Failure& failure) {
    // An empty message shows no window.
    if (!failure.message.isEmpty()) dialogs().inform(parent, failure.message);
}

bool resolveLookup(QWidget* parent, PageHost& host, int kind, QComboBox* box) {
    const QString text = box->currentText().trimmed();
    // MatchFixedString compares without case, so typing "dupont" when "Dupont" is listed asks
    // nothing.
    if (text.isEmpty() || box->findText(text, Qt::MatchFixedString) >= 0) return true;
    // The question's window takes the focus from the field, which then reports its editing finished again:
    // that second report is the same question, already being asked.
    if (box->property("resolving").toBool()) return false;
    box->setProperty("resolving", true);
    // Clears the flag on every return path below.
    const auto resolved = qScopeGuard([box] { box->setProperty("resolving", false); });
    const ReferenceInfo& info = referenceInfo(ReferenceKind(kind));
    ReferenceList list(host.data().db(), ReferenceKind(kind));
    const QString question = QStringLiteral("%1 : \"%2\"").arg(referenceText(info.addCaption), text);
    // Stays 0 when the user declines, so the field is cleared and false returned.
    Result<int> added = 0;
    if (ReferenceKind(kind) == ReferenceKind::Prescriber) {
        QString name = text, firstName;
        if (dialogs().confirm(parent, question) &&
            dialogs().askPair(parent, QCoreApplication::translate("pelta::RecordPage", "Prescripteurs"),
                              QCoreApplication::translate("pelta::RecordPage", "Nom"),
                              QCoreApplication::translate("pelta::RecordPage", "Prénom"), &name, &firstName,
                              false) &&
            !name.trimmed().isEmpty()) {
            // A prescriber already in the list under that name and first name is the one meant.
            const Result<int> found = list.find(name.trimmed(), firstName.trimmed());
            // A failed search is kept as the failure; a found key above 0 is used; otherwise the
            // name and first name are added. Example: "Martin" / "Paul" already listed as key 7
            // gives 7 and adds nothing.
            added = !found || found.value() > 0 ? found : list.add(name.trimmed(), firstName.trimmed());
        }
    } else if (dialogs().confirm(parent, question)) {
        added = list.add(text);
    }
    // Shows the failure of the search or the addition; nothing when it succeeded or stayed 0.
    shown(parent, added);
    // The lists are refilled first, so a newly added key can be found among the box's items.
    host.fillLookups();
    const int key = added.valueOr(0);
    const int index = key > 0 ? box->findData(key) : -1;
    box->setCurrentIndex(index);
    // Index -1 would leave the typed text in the edit; it is cleared explicitly.
    if (index < 0) box->setEditText(QString());
    return key > 0;
}

} // namespace pelta::pages
