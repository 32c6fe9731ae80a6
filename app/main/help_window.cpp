#include "help_window.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// The help pages live in the program's static library: their resource is registered before first use.
static void registerHelpPages() {
    Q_INIT_RESOURCE(help);
}

namespace pelta {

QUrl HelpWindow::contentsUrl() {
    // Each language names its own page.
    return QUrl(tr("qrc:/help/aide.html"));
}

HelpWindow::HelpWindow(QWidget* parent)
    : QDialog(parent)
    , m_browser(new QTextBrowser(this)) {
    registerHelpPages();
    setWindowTitle(tr("Sommaire"));
    resize(640, 560);
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    m_browser->setOpenExternalLinks(false);
    m_browser->setSource(contentsUrl());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
    auto* buttons = new QDialogButtonBox(this);
    connect(buttons->addButton(tr("&Fermer"), QDialogButtonBox::RejectRole), &QPushButton::clicked, this,
            &QDialog::reject);
    layout->addWidget(buttons);
}

} // namespace pelta
