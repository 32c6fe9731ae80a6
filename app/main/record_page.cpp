/*
 * Provides the shared base of record pages: a toolbar of six command buttons above a body layout,
 * plus bindings that tie widgets to table fields. Subclasses call bind for each field. load copies
 * the matching table's current row into the widgets, store writes editable widgets back and stops
 * at the first refused date, and setEditing switches the bound widgets between read-only and
 * editable. Tab order is rebuilt from the on-screen layout each time the page is shown. Button
 * captions and tool tips live in m_buttonCaptions and are refreshed when the language changes.
 */
#include "record_page.h"

#include "pages/field_input.h"

#include "record_rules.h"
#include "store/table.h"
#include "translation/number_text.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace pelta {
namespace {

struct ButtonSpec {
    const char* text;
    QStyle::StandardPixmap icon;
    // These key texts are translated too, since the tool tip shows them in the current language.
    const char* keys; // the keys that press the button, as its tool tip names them
};
// The order here is the index into m_buttons, from 0 for New through 5 for Delete. The texts are
// only marked for translation and are translated when shown.
const ButtonSpec kButtons[] = {
    {QT_TRANSLATE_NOOP("pelta::RecordPage", "Nouveau"), QStyle::SP_FileIcon,
     QT_TRANSLATE_NOOP("pelta::RecordPage", "F2")},
    {QT_TRANSLATE_NOOP("pelta::RecordPage", "Recherche"), QStyle::SP_FileDialogContentsView,
     QT_TRANSLATE_NOOP("pelta::RecordPage", "F3")},
    {QT_TRANSLATE_NOOP("pelta::RecordPage", "Modifier"), QStyle::SP_FileDialogDetailedView,
     QT_TRANSLATE_NOOP("pelta::RecordPage", "F4")},
    {QT_TRANSLATE_NOOP("pelta::RecordPage", "Valider"), QStyle::SP_DialogApplyButton,
     QT_TRANSLATE_NOOP("pelta::RecordPage", "F5 ou Entrée")},
    {QT_TRANSLATE_NOOP("pelta::RecordPage", "Annuler"), QStyle::SP_DialogCancelButton,
     QT_TRANSLATE_NOOP("pelta::RecordPage", "F6 ou Echap")},
    {QT_TRANSLATE_NOOP("pelta::RecordPage", "Supprimer"), QStyle::SP_TrashIcon,
     QT_TRANSLATE_NOOP("pelta::RecordPage", "F7")}};

// The group box a field sits in (the page itself when none).
QWidget* groupOf(QWidget* w, QWidget* page) {
    // Walks the parents up to the page and stops at the nearest group box. Every widget outside
    // any group box gets the page, so all such widgets sort as one group at the page origin.
    for (QWidget* p = w->parentWidget(); p && p != page; p = p->parentWidget())
        if (qobject_cast<QGroupBox*>(p)) return p;
    return page;
}

// Whether `w` is the inner part of another control (the line edit of an editable combo box).
bool isInner(QWidget* w, QWidget* page) {
    // Line edits inside combo boxes or spin boxes are reported as inner, so only the outer control
    // enters the tab chain.
    for (QWidget* p = w->parentWidget(); p && p != page; p = p->parentWidget())
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p)) return true;
    return false;
}

} // namespace

RecordPage::RecordPage(QWidget* parent)
    : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 8, 12, 12);
    outer->setSpacing(10);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("recordToolbar"));
    m_toolbar = new QHBoxLayout(bar);
    m_toolbar->setContentsMargins(6, 6, 6, 6);
    m_toolbar->setSpacing(6);
    for (int i = 0; i < 6; ++i) {
        // Each button starts without text; m_buttonCaptions sets its text and later retranslates
        // it.
        auto* b = new QPushButton(style()->standardIcon(kButtons[i].icon), QString(), bar);
        m_buttonCaptions.text(b, "pelta::RecordPage", kButtons[i].text);
        const ButtonSpec& spec = kButtons[i];
        // The tool tip joins the translated button text and the translated keys, e.g. "Valider (F5
        // ou Entrée)", and is rebuilt on each retranslation.
        m_buttonCaptions.add(b, "pelta::RecordPage", spec.keys, [b, spec](const QString& keys) {
            b->setToolTip(QStringLiteral("%1 (%2)").arg(
                QCoreApplication::translate("pelta::RecordPage", spec.text), keys));
        });
        b->setMinimumWidth(104);
        // NoFocus keeps a click on a button from pulling focus out of the field being edited. It
        // also leaves the buttons out of the tab chain, since the filter below requires tab focus.
        b->setFocusPolicy(Qt::NoFocus);
        m_buttons[i] = b;
        m_toolbar->addWidget(b);
    }
    m_toolbar->addStretch();
    outer->addWidget(bar);
    m_body = new QVBoxLayout;
    m_body->setSpacing(10);
    outer->addLayout(m_body, 1);
}

void RecordPage::showEvent(QShowEvent* e) {
    // Runs on every show, so fields added, moved or hidden since the last show get their place in
    // the tab order.
    followLayoutInTabOrder();
    QWidget::showEvent(e);
}

void RecordPage::followLayoutInTabOrder() {
    // The fields by group box (top to bottom, then left to right), and in each group by row, then column.
    struct Place {
        QWidget* widget;
        QPoint group, at;
    };
    QList<Place> places;
    for (QWidget* w : findChildren<QWidget*>()) {
        // Widgets without tab focus, widgets hidden within the page, and the inner editors of
        // combo and spin boxes are skipped.
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(this) || isInner(w, this)) continue;
        QWidget* group = groupOf(w, this);
        places.append({w, group->mapTo(this, QPoint(0, 0)), w->mapTo(this, QPoint(0, 0))});
    }
    // The sort is stable, so widgets with identical positions keep the order findChildren gave
    // them.
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        if (a.group.y() != b.group.y()) return a.group.y() < b.group.y();
        if (a.group.x() != b.group.x()) return a.group.x() < b.group.x();
        // Fields of one row differ in height by a few pixels.
        if (qAbs(a.at.y() - b.at.y()) > 6) return a.at.y() < b.at.y();
        // Fields at y 40 and y 44 count as one row and sort by x; fields at y 40 and y 50 sort by
        // y.
        return a.at.x() < b.at.x();
    });
    // Chaining each consecutive pair sets the whole order; with fewer than two places nothing
    // changes.
    for (qsizetype i = 1; i < places.size(); ++i)
        QWidget::setTabOrder(places[i - 1].widget, places[i].widget);
}

void RecordPage::changeEvent(QEvent* e) {
    // Only the toolbar captions are retranslated here; subclasses handle their own texts.
    if (e->type() == QEvent::LanguageChange) m_buttonCaptions.retranslate();
    QWidget::changeEvent(e);
}

void RecordPage::bind(QWidget* widget, const QString& fieldName, Kind kind, bool editable,
                      const QString& table) {
    m_bindings.append({widget, fieldName, kind, editable, table});
    widget->setObjectName(fieldName);
    // Tab leaves a note for the next field, as it leaves any other field.
    if (auto* m = qobject_cast<QPlainTextEdit*>(widget)) m->setTabChangesFocus(true);
    if (auto* e = qobject_cast<QLineEdit*>(widget)) {
        if (kind == Kind::Date) {
            // The date mask is set before the full and first-blank rules below, so those rules see
            // a masked field.
            e->setInputMask(QLatin1String(kDateMask));
            e->setMaximumWidth(110);
        }
        // A one-line text drops what a paste brings that is no text (tabs, line breaks), unless the field
        // has its own rule; a full field says so.
        if (kind == Kind::Text && editable && !e->validator() && e->inputMask().isEmpty())
            pages::acceptInput(e, pages::FieldInput::OneLine);
        // Every editable line edit says when it is full, whatever its kind.
        if (editable) pages::sayWhenFull(e);
        // Masked fields, dates and any mask set before bind, start typing at the first blank
        // position.
        if (!e->inputMask().isEmpty()) pages::typeFromFirstBlank(e);
    }
}

QWidget* RecordPage::field(const QString& name) const {
    // Field names match without regard to case, and the first binding of a name wins.
    for (const Binding& b : m_bindings)
        if (b.field.compare(name, Qt::CaseInsensitive) == 0) return b.widget;
    return nullptr;
}

void RecordPage::load(const QList<store::Table*>& tables) {
    for (const Binding& b : m_bindings) {
        // A binding without a table name, or whose table is not among `tables`, reads from the
        // first table. An empty list gives null, so the widgets are cleared.
        store::Table* t = tables.value(0);
        for (store::Table* candidate : tables)
            if (!b.table.isEmpty() && candidate->name().compare(b.table, Qt::CaseInsensitive) == 0)
                t = candidate;
        // A table in Browse state with no rows has nothing to show. In any other state its current
        // values are read even when it is empty.
        const bool hasRow = t && t->isOpen() && (t->state() != store::Table::State::Browse || !t->isEmpty());
        const QVariant v = hasRow ? t->value(b.field) : QVariant();
        if (auto* e = qobject_cast<QLineEdit*>(b.widget)) {
            if (t && hasRow) {
                const auto* def = t->definition().field(b.field);
                // Only editable Alpha fields take their maximum length from the table definition,
                // and only when a row is present.
                if (def && def->type == store::FieldType::Alpha && b.editable) e->setMaxLength(def->size);
            }
            switch (b.kind) {
            case Kind::Date:
                e->setText(displayDate(v.toDate()));
                break;
            case Kind::Time:
                e->setText(v.toTime().isValid() ? v.toTime().toString(QStringLiteral("HH:mm:ss"))
                                                : QString());
                break;
            case Kind::Number:
                // Numbers are shown with one decimal; a null value leaves the field empty.
                e->setText(v.isNull() ? QString() : engine::shownNumber(v.toDouble(), 1));
                break;
            case Kind::Weight:
                e->setText(shownWeight(v.toString()));
                break;
            default:
                pages::setStoredText(e, v.isNull() ? QString() : v.toString().trimmed());
                break;
            }
            // Puts the cursor back at the start so a long text shows its beginning.
            e->setCursorPosition(0);
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(b.widget)) {
            m->setPlainText(v.toString());
        } else if (auto* c = qobject_cast<QComboBox*>(b.widget)) {
            if (b.kind == Kind::Sex) {
                const QString s = v.toString().trimmed().toUpper();
                // Sex combos use fixed indices: 1 for "M", 2 for "F", and 0 for anything else,
                // empty included; lower-case values also match.
                c->setCurrentIndex(s == QLatin1String("M") ? 1 : s == QLatin1String("F") ? 2 : 0);
            } else {
                // Other combos hold the stored number as item data. A value of 0 or less, or one
                // with no item, clears the selection and, if the combo is editable, the typed
                // text.
                const int index = v.toInt() > 0 ? c->findData(v.toInt()) : -1;
                c->setCurrentIndex(index);
                if (index < 0 && c->isEditable()) c->setEditText(QString());
            }
        }
    }
}

bool RecordPage::store(store::Table& table, QString* error) const {
    for (const Binding& b : m_bindings) {
        // Read-only bindings are never written, even when their widget's text changed.
        if (!b.editable) continue;
        // A binding without a table name is written to whatever table is passed; a binding with a
        // name only to that table.
        if (!b.table.isEmpty() && b.table.compare(table.name(), Qt::CaseInsensitive) != 0) continue;
        if (auto* e = qobject_cast<QLineEdit*>(b.widget)) {
            if (b.kind == Kind::Date) {
                QDate d;
                // A date that parseDisplayDate refuses stops the store, sets *error and focuses
                // the field. Fields stored before it keep their new values in the table.
                if (!parseDisplayDate(e->displayText(), &d)) {
                    *error =
                        QCoreApplication::translate("pelta::RecordRules", kMsgBadDate).arg(e->displayText());
                    e->setFocus();
                    return false;
                }
                // A parse that succeeds with an invalid date is stored as null.
                table.setValue(b.field, d.isValid() ? QVariant(d) : QVariant());
            } else {
                table.setString(b.field, pages::textToStore(e).trimmed());
            }
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(b.widget)) {
            table.setString(b.field, m->toPlainText());
        } else if (auto* c = qobject_cast<QComboBox*>(b.widget)) {
            if (b.kind == Kind::Sex) {
                const int i = c->currentIndex();
                table.setValue(b.field, i == 1   ? QVariant(QStringLiteral("M"))
                                        : i == 2 ? QVariant(QStringLiteral("F"))
                                                 : QVariant());
            } else {
                // MatchFixedString looks the typed text up among the items without regard to case.
                // An unmatched or empty text stores 0.
                const int i = c->findText(c->currentText().trimmed(), Qt::MatchFixedString);
                table.setInteger(
                    b.field, i >= 0 && !c->currentText().trimmed().isEmpty() ? c->itemData(i).toInt() : 0);
            }
        }
    }
    return true;
}

void RecordPage::setEditing(bool editing) {
    for (const Binding& b : m_bindings) {
        // Bindings made non-editable stay locked even while the page is editing.
        const bool on = editing && b.editable;
        // Line edits and notes become read-only rather than disabled, so their text can still be
        // selected and copied; every other widget is disabled.
        if (auto* e = qobject_cast<QLineEdit*>(b.widget))
            e->setReadOnly(!on);
        else if (auto* m = qobject_cast<QPlainTextEdit*>(b.widget))
            m->setReadOnly(!on);
        else
            b.widget->setEnabled(on);
    }
}

} // namespace pelta
