// A foot's mean maximum picture turned onto its axis (toes up), painted cell by cell in a colour scale from
// nothing to the scale's top, with the axis as a dotted line.
#pragma once

#include <trials/trial_foot.h>

#include <QWidget>

namespace pelta {

class TrialPicture : public QWidget {
    Q_OBJECT
public:
    explicit TrialPicture(QWidget* parent = nullptr);
    // The picture (g/cm²) and the pressure that takes the scale's top colour; an empty picture clears.
    void setPicture(const engine::trials::AlignedPicture& picture, double top);
    const engine::trials::AlignedPicture& picture() const { return m_picture; }
    // The scale's colour of a share 0 … 1 of its top (white for nothing).
    static QColor colourOf(double share);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    engine::trials::AlignedPicture m_picture;
    double m_top = 0;
};

} // namespace pelta
