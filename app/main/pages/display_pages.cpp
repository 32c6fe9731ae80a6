/*
 * Lays out a page of one display panel, with an optional highlighted note above it, and
 * retranslates its captions when the language changes.
 */
#include "display_pages.h"

#include "display_panel.h"
#include "page_host.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace pelta {

namespace {
const char* const kContext = "pelta::DisplayPage";
} // namespace

DisplayPage::DisplayPage(PageHost& host, const QString& name, int panelNumber, const char* caption,
                         const char* note, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    if (note) {
        QLabel* text = m_captions.label(kContext, note);
        text->setObjectName(QStringLiteral("notYetAvailable"));
        text->setWordWrap(true);
        text->setStyleSheet(QStringLiteral("QLabel { background: #fff6d5; border: 1px solid #d9c27a; "
                                           "border-radius: 4px; padding: 8px; color: #5a4a12; }"));
        layout->addWidget(text);
    }
    // A non-zero panel number asks the host for its panel; with 0 the panel is built here with an
    // empty name, apart from the host's numbered panels.
    DisplayPanel* panel = panelNumber ? host.makePanel(panelNumber, this) : new DisplayPanel(QString(), this);
    m_captions.text(panel, kContext, caption);
    panel->setMinimumSize(240, 240);
    layout->addWidget(panel, 1);
    setObjectName(name);
}

void DisplayPage::changeEvent(QEvent* e) {
    // Captions registered through m_captions are retranslated before the base handler sees the
    // event.
    if (e->type() == QEvent::LanguageChange) m_captions.retranslate();
    QWidget::changeEvent(e);
}

} // namespace pelta
