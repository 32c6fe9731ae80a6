#include "import_run_page.h"

#include "count_panel.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace basetool {

QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    return row;
}

void showWizardPage(QStackedWidget* pages, int index, QPushButton* defaultButton, QWidget* focus) {
    pages->setCurrentIndex(index);
    // A dialog presses its main default button on Enter only while it is visible: the button of the page
    // shown takes that place (each page's own button was made default when it was built, and the last one
    // made would keep it, hidden, on every other page).
    if (defaultButton) defaultButton->setDefault(true);
    if (QWidget* w = focus ? focus : defaultButton) w->setFocus(Qt::OtherFocusReason);
}

ImportRunPage::ImportRunPage(const QStringList& counters, QDialog* wizard)
    : QWidget(wizard) {
    auto* layout = new QVBoxLayout(this);
    m_running = new QLabel(tr("Importation en cours ... Patientez S.V.P."), this);
    layout->addWidget(m_running);
    m_progress = new QProgressBar(this);
    layout->addWidget(m_progress);
    auto* body = new QHBoxLayout;
    auto* reportColumn = new QVBoxLayout;
    reportColumn->addWidget(new QLabel(tr("Compte rendu :"), this));
    m_report = new QPlainTextEdit(this);
    m_report->setObjectName(QStringLiteral("reReport"));
    m_report->setReadOnly(true);
    m_report->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reportColumn->addWidget(m_report);
    body->addLayout(reportColumn, 2);
    m_counters = new CountPanel(counters, this);
    body->addWidget(m_counters, 1);
    layout->addLayout(body, 1);
    m_ok = new QPushButton(tr("&Ok"), this);
    m_ok->setEnabled(false);
    layout->addLayout(buttonRow({m_ok}));
    connect(m_ok, &QPushButton::clicked, wizard, &QDialog::accept);
}

void ImportRunPage::appendReport(const QString& line) {
    QString shown = line;
    shown.replace(QLatin1Char('\r'), QLatin1String(" : "));
    m_report->appendPlainText(shown);
}

void ImportRunPage::setProgress(qint64 done, qint64 total) {
    m_progress->setMaximum(int(std::min<qint64>(total, std::numeric_limits<int>::max())));
    m_progress->setValue(int(std::min<qint64>(done, std::numeric_limits<int>::max())));
    QCoreApplication::processEvents(); // the window repaints between patients
}

void ImportRunPage::finish() {
    m_running->hide();
    m_progress->hide();
    m_ok->setEnabled(true);
    m_ok->setDefault(true);
    m_ok->setFocus(Qt::OtherFocusReason);
}

} // namespace basetool
