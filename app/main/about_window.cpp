/*
 * Builds the about window, which first serves as the start-up splash, and the notice dialog shown
 * after it. AboutWindow starts frameless, with a loading label, a gauge running from 0 to 100 and
 * a hidden Ok button. During start-up the caller moves the gauge forward with advance. endSplash
 * then swaps the gauge for the button, gives the window a frame again and hides it, so that it can
 * be shown later as the plain about box. CnilDialog only shows a read-only notice and reports
 * through dontShowAgain whether its check box was ticked.
 */
#include "about_window.h"

#include "dialogs.h"
#include "translation/number_text.h"

#include <practice/version.h>

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelta {

AboutWindow::AboutWindow(int engineVersion, const QString& plateName, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setWindowTitle(tr("A propos de %1").arg(programCaption()));
    setFixedSize(460, 280);
    setStyleSheet(QStringLiteral("QDialog { background: #f4f7fa; border: 1px solid #9fb3c8; }"
                                 "QLabel#title { font-size: 22pt; font-weight: bold; color: #2d4d6e; }"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(programCaption(), this);
    title->setObjectName(QStringLiteral("title"));
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(new QLabel(tr("Version %1").arg(QLatin1String(practice::kProductVersionText)), this), 0,
                      Qt::AlignHCenter);
    // The version arrives multiplied by 100: 215 becomes 2.15, formatted with two decimals. Zero
    // or a negative value shows the prefix with no number.
    layout->addWidget(
        new QLabel(engineVersion > 0
                       ? QStringLiteral("PeltaBox V%1").arg(engine::shownNumber(engineVersion * 0.01, 2))
                       : QStringLiteral("PeltaBox V"),
                   this),
        0, Qt::AlignHCenter);
    layout->addWidget(new QLabel(plateName, this), 0, Qt::AlignHCenter);
    layout->addStretch();
    m_loading = new QLabel(tr("Chargement en cours ... Patientez S.V.P."), this);
    layout->addWidget(m_loading, 0, Qt::AlignHCenter);
    m_gauge = new QProgressBar(this);
    m_gauge->setRange(0, 100);
    m_gauge->setValue(0);
    layout->addWidget(m_gauge);
    m_ok = new QPushButton(tr("&Ok"), this);
    // The button stays hidden while the window is the splash, so the splash cannot be closed from
    // here. endSplash shows it.
    m_ok->setVisible(false);
    layout->addWidget(m_ok, 0, Qt::AlignHCenter);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutWindow::advance(int steps) {
    // The gauge is capped at 100: a value of 95 advanced by 10 stays at 100, so callers may add
    // more steps than remain.
    m_gauge->setValue(qMin(100, m_gauge->value() + steps));
}

int AboutWindow::progress() const {
    return m_gauge->value();
}

void AboutWindow::endSplash() {
    m_loading->setVisible(false);
    m_gauge->setVisible(false);
    m_ok->setVisible(true);
    // Dropping the frameless flag gives the later about box a title bar. Qt hides a widget whose
    // flags change, and the explicit hide keeps the window hidden either way until the caller
    // shows it again.
    setWindowFlags(Qt::Dialog);
    hide();
}

CnilDialog::CnilDialog(QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("INFORMATION"));
    setObjectName(QStringLiteral("Cnil information"));
    resize(520, 360);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QPlainTextEdit(this);
    text->setReadOnly(true);
    text->setPlainText(
        tr("Conformément à la loi n° 78-17 du 6 janvier 1978 relative à l'informatique, aux "
           "fichiers et aux libertés "
           "(articles 26, 34 et 40), le fichier des patients tenu avec ce logiciel doit être "
           "déclaré auprès de la "
           "Commission Nationale de l'Informatique et des Libertés (CNIL).\n\n"
           "CNIL\n8, rue Vivienne - CS 30223\n75083 Paris Cedex 02\nTéléphone : 01 53 73 22 22\n"
           "Télécopie : 01 53 73 22 00"));
    layout->addWidget(text);
    m_check = new QCheckBox(tr("Ne plus afficher ce message"), this);
    layout->addWidget(m_check);
    auto* ok = new QPushButton(tr("&Ok"), this);
    layout->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// Meant to be read after exec returns; the dialog itself only reports the choice.
bool CnilDialog::dontShowAgain() const {
    return m_check->isChecked();
}

} // namespace pelta
