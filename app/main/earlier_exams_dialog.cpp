#include "earlier_exams_dialog.h"

#include "data_module.h"
#include "record_rules.h"
#include "store/query.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pelta {

EarlierExamsDialog::EarlierExamsDialog(DataModule& data, QWidget* parent)
    : QDialog(parent)
    , m_table(new QTableWidget(this)) {
    setWindowTitle(tr("Examens antérieurs"));
    resize(720, 480);
    store::Table& pat = data.tPat();
    auto* layout = new QVBoxLayout(this);
    auto* head = new QLabel(tr("Nom : %1    Prénom : %2    Date de nais. : %3")
                                .arg(pat.asString(QStringLiteral("NOM")).trimmed(),
                                     pat.asString(QStringLiteral("PRENOM")).trimmed(),
                                     displayDate(pat.asDate(QStringLiteral("BIRTHDT")))),
                            this);
    head->setTextFormat(Qt::PlainText);
    layout->addWidget(head);
    m_table->setColumnCount(3);
    m_table->setHorizontalHeaderLabels({tr("Date"), tr("Titre"), tr("Note")});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->setVisible(false);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    store::Query q = data.db().query(
        QStringLiteral("SELECT DATE_EXA, INTITULE, NOTE FROM Examen WHERE FK_PAT=? ORDER BY DATE_EXA"),
        {pat.asInteger(QStringLiteral("PK_PAT"))});
    while (q.next()) {
        const int r = m_table->rowCount();
        m_table->insertRow(r);
        m_table->setItem(r, 0, new QTableWidgetItem(displayDate(q.value(0).toDate())));
        m_table->setItem(r, 1, new QTableWidgetItem(q.value(1).toString()));
        m_table->setItem(r, 2, new QTableWidgetItem(q.value(2).toString()));
    }
    layout->addWidget(m_table);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("Imprimer"), QDialogButtonBox::ActionRole)->setEnabled(false);
    connect(buttons->addButton(tr("&Fermer"), QDialogButtonBox::RejectRole), &QPushButton::clicked, this,
            &QDialog::reject);
    layout->addWidget(buttons);
}

} // namespace pelta
