#include "display_pages.h"

#include "display_panel.h"
#include "page_host.h"

#include <QEvent>
#include <QGridLayout>
#include <QVBoxLayout>

namespace pelta {

namespace {
const char* const kContext = "pelta::DisplayPage";
} // namespace

DisplayPage::DisplayPage(PageHost& host, const QString& name, int panelNumber, const char* caption,
                         QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    DisplayPanel* panel = panelNumber ? host.makePanel(panelNumber, this) : new DisplayPanel(QString(), this);
    m_captions.text(panel, kContext, caption);
    panel->setMinimumSize(240, 240);
    layout->addWidget(panel, 1);
    setObjectName(name);
}

void DisplayPage::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) m_captions.retranslate();
    QWidget::changeEvent(e);
}

CompareDisplayPage::CompareDisplayPage(PageHost& host, QWidget* parent)
    : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < 4; ++i) {
        DisplayPanel* panel = host.makePanel(i + 3, this);
        m_captions.add(panel, "pelta::CompareDisplayPage", QT_TR_NOOP("Mesure %1"),
                       [panel, i](const QString& t) { panel->setText(t.arg(i + 1)); });
        grid->addWidget(panel, i / 2, i % 2);
    }
}

void CompareDisplayPage::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) m_captions.retranslate();
    QWidget::changeEvent(e);
}

} // namespace pelta
