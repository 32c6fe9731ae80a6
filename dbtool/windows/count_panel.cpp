/*
 * A grid of caption and number labels, one row per caption, whose setters ignore an out-of-range
 * line and whose queries answer empty or false for it.
 */
#include "count_panel.h"

#include <QGridLayout>
#include <QLabel>

namespace basetool {

CountPanel::CountPanel(const QStringList& captions, QWidget* parent)
    : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < captions.size(); ++i) {
        auto* caption = new QLabel(captions[i], this);
        auto* value = new QLabel(QStringLiteral("0"), this);
        // The first line's value is named count0, the second count1, and so on, so each number can
        // be found by name.
        value->setObjectName(QStringLiteral("count%1").arg(i));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(caption, i, 0);
        grid->addWidget(value, i, 1);
        m_captions << caption;
        m_values << value;
    }
    // The lines stay together at the top when some are hidden.
    grid->setRowStretch(int(captions.size()), 1);
}

void CountPanel::setCount(int line, qint64 value) {
    if (line >= 0 && line < m_values.size()) m_values[line]->setText(QString::number(value));
}

// Values beyond the number of lines are dropped by setCount; fewer values leave the remaining
// lines unchanged.
void CountPanel::setCounts(const QList<qint64>& values) {
    for (int i = 0; i < values.size(); ++i)
        setCount(i, values[i]);
}

void CountPanel::setLineVisible(int line, bool visible) {
    if (line < 0 || line >= m_values.size()) return;
    m_captions[line]->setVisible(visible);
    m_values[line]->setVisible(visible);
}

QString CountPanel::countText(int line) const {
    // QList::value gives nullptr for an out-of-range index, so a bad line reads as an empty text
    // instead of indexing past the list.
    return m_values.value(line) ? m_values[line]->text() : QString();
}

bool CountPanel::isLineVisible(int line) const {
    // isHidden reflects the line's own setting, so a shown line answers true even while the panel
    // itself is not on screen.
    return m_values.value(line) && !m_values[line]->isHidden();
}

} // namespace basetool
