// A panel of counts: one caption and one number per line, lines hidden or shown as a whole.
#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QLabel;

namespace basetool {

class CountPanel : public QWidget {
    Q_OBJECT

public:
    CountPanel(const QStringList& captions, QWidget* parent = nullptr);

    void setCount(int line, qint64 value);
    void setCounts(const QList<qint64>& values);
    void setLineVisible(int line, bool visible);
    QString countText(int line) const;
    bool isLineVisible(int line) const;
    int lines() const { return int(m_values.size()); }

private:
    QList<QLabel*> m_captions;
    QList<QLabel*> m_values;
};

} // namespace basetool
