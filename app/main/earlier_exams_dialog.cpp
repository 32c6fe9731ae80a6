/*
 * Builds a read-only table of a patient's examinations under a plain-text header, one row per
 * given exam in the order given, with a print button that hands the dialog itself to the supplied
 * callback.
 */
#include "earlier_exams_dialog.h"

#include "record_rules.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pelta {

EarlierExamsDialog::EarlierExamsDialog(const PatientDetails& patient, const QList<ExamRow>& exams,
                                       QWidget* parent, std::function<void(QWidget*)> print)
    : QDialog(parent)
    , m_table(new QTableWidget(this)) {
    setWindowTitle(tr("Examens antérieurs"));
    resize(720, 480);
    auto* layout = new QVBoxLayout(this);
    auto* head = new QLabel(tr("Nom : %1    Prénom : %2    Date de nais. : %3")
                                .arg(patient.name, patient.firstName, displayDate(patient.birthDate)),
                            this);
    // Plain text keeps a name that contains markup characters from being rendered as rich text.
    head->setTextFormat(Qt::PlainText);
    layout->addWidget(head);
    m_table->setColumnCount(3);
    m_table->setHorizontalHeaderLabels({tr("Date"), tr("Titre"), tr("Note")});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->setVisible(false);
    // Rows are for reading only: double-clicks and typing open no editor.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const ExamRow& e : exams) {
        const int r = m_table->rowCount();
        m_table->insertRow(r);
        m_table->setItem(r, 0, new QTableWidgetItem(displayDate(e.date)));
        m_table->setItem(r, 1, new QTableWidgetItem(e.title));
        m_table->setItem(r, 2, new QTableWidgetItem(e.note));
    }
    layout->addWidget(m_table);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* printButton = buttons->addButton(tr("Imprimer"), QDialogButtonBox::ActionRole);
    printButton->setObjectName(QStringLiteral("btnPrint"));
    // An empty std::function converts to false, so the button is greyed out and the lambda below
    // cannot be reached with an empty callback.
    printButton->setEnabled(bool(print));
    // The callback is captured by value, so it stays valid after the constructor's argument is
    // gone.
    connect(printButton, &QPushButton::clicked, this, [this, print] { print(this); });
    connect(buttons->addButton(tr("&Fermer"), QDialogButtonBox::RejectRole), &QPushButton::clicked, this,
            &QDialog::reject);
    layout->addWidget(buttons);
}

} // namespace pelta
