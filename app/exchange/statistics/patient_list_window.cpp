/*
 * A dialog that shows one patient list in a table view backed by a QSqlQueryModel. Each change of
 * the filter text calls load(), which builds the statement with listStatement and gives the model
 * a scrollable query, so the grid fetches rows as it needs them. Headings are set, and columns
 * without a heading hidden, again after every query and on a language change. Print builds the
 * whole list with patientListReport and either previews it or passes it to the sink set for tests.
 */
#include "patient_list_window.h"

#include "data_module.h"
#include "dialogs.h"
#include "patient_list_report.h"
#include "report_preview.h"
#include "result.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace pelta::statistics {
namespace {

constexpr const char* kContext = "pelta::statistics::ListWindow";

// Dates in the short form of the interface's language, whichever type the backend gives them as.
class DateDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The same reading rule as listRows uses for the report, so screen and print show the same
    // dates.
    QString displayText(const QVariant& value, const QLocale& locale) const override {
        const QDate d = value.typeId() == QMetaType::QDate
                            ? value.toDate()
                            : QDate::fromString(value.toString().left(10), Qt::ISODate);
        return d.isValid() ? locale.toString(d, QLocale::ShortFormat) : QString();
    }
};

// The visible columns of a list; the statement's others only order the rows.
int visibleColumns(ListKind kind) {
    // Equal to the heading count: 8 for prescribers, 7 for the other kinds.
    return int(listHeadings(kind).size());
}

} // namespace

// No query runs here: the grid stays empty until the caller calls load().
PatientListWindow::PatientListWindow(DataModule& data, ListKind kind, int user, QWidget* parent)
    : QDialog(parent)
    , m_data(data)
    , m_kind(kind)
    , m_user(user) {
    setObjectName(QStringLiteral("fmListe"));
    m_captions.windowTitle(this, kContext, listTitle(kind));
    resize(960, 600);
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("edFiltre"));
    m_filter->setClearButtonEnabled(true);
    m_model = new QSqlQueryModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // The delegate is owned by the grid and applies only to the birth date column of this kind (7
    // or 2).
    m_grid->setItemDelegateForColumn(birthDateColumn(kind), new DateDelegate(m_grid));

    auto* print = m_captions.text(new QPushButton(this), kContext,
                                  QT_TRANSLATE_NOOP("pelta::statistics::ListWindow", "Imprimer"));
    print->setObjectName(QStringLiteral("btnPrint"));
    m_print = print;
    connect(print, &QPushButton::clicked, this, &PatientListWindow::print);
    auto* close = m_captions.text(new QPushButton(this), kContext,
                                  QT_TRANSLATE_NOOP("pelta::statistics::ListWindow", "&Fermer"));
    close->setObjectName(QStringLiteral("btnClose"));
    // With auto-default off on both buttons, Enter in the filter field presses neither Print nor
    // Close.
    close->setAutoDefault(false);
    print->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(
        m_captions.label(kContext, QT_TRANSLATE_NOOP("pelta::statistics::ListWindow", "Filtre :")));
    top->addWidget(m_filter, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    m_captions.retranslate();
    // Connected last, so setting up the widgets does not run a query; from here on every keystroke
    // reruns the list.
    connect(m_filter, &QLineEdit::textChanged, this, &PatientListWindow::applyFilter);
}

Status PatientListWindow::load() {
    const ListStatement s = listStatement(m_kind, m_filter->text(), m_user);
    QSqlQuery q(m_data.db().sqlDatabase());
    // QSqlQueryModel needs a query that is not forward-only so it can fetch and scroll rows as the
    // grid asks for them.
    q.setForwardOnly(false);
    if (!q.prepare(s.sql)) return Failure{q.lastError().text()};
    for (const QVariant& p : s.params)
        q.addBindValue(p);
    if (!q.exec()) {
        // After a failed run the grid is cleared, and the headings are set again on the empty
        // model.
        m_model->clear();
        setHeadings();
        return Failure{q.lastError().text()};
    }
    m_model->setQuery(std::move(q));
    setHeadings();
    return {};
}

void PatientListWindow::print() {
    // Print is disabled while the report is built and enabled again on every path below.
    m_print->setEnabled(false);
    const Result<documents::Report> report = patientListReport(m_data, m_kind, m_filter->text(), m_user);
    if (!report)
        dialogs().error(this, report.message(), programCaption());
    else if (m_sink)
        m_sink(report.value());
    else
        documents::previewReport(report.value(), this);
    m_print->setEnabled(true);
}

void PatientListWindow::applyFilter() {
    // A failure is shown here, because this slot, run by the filter's text change, has no caller
    // to return it to.
    if (const Status s = load(); !s) dialogs().error(this, s.message(), programCaption());
}

void PatientListWindow::setHeadings() {
    const QList<const char*> headings = listHeadings(m_kind);
    for (int i = 0; i < headings.size(); ++i)
        m_model->setHeaderData(i, Qt::Horizontal, tr(headings[i]));
    // Columns past the headings (the group key and PK_PAT) stay in the model for ordering but are
    // hidden in the grid.
    for (int i = 0; i < m_model->columnCount(); ++i)
        m_grid->setColumnHidden(i, i >= visibleColumns(m_kind));
}

void PatientListWindow::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) {
        m_captions.retranslate();
        setHeadings();
    }
    QDialog::changeEvent(e);
}

} // namespace pelta::statistics
