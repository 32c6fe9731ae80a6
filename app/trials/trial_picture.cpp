/*
 * Paints an aligned pressure picture. setPicture stores the picture and the pressure that takes
 * the top colour, then asks for a repaint. paintEvent scales the cells uniformly to fit the
 * widget, centres them, and fills each positive cell with colourOf its share of that top. It then
 * draws the dotted midline and the grey outline.
 */
#include "trial_picture.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace pelta {

TrialPicture::TrialPicture(QWidget* parent)
    : QWidget(parent) {
    setMinimumSize(160, 240);
    // paintEvent fills the whole rect white before anything else, so the widget covers every pixel
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TrialPicture::setPicture(const engine::trials::AlignedPicture& picture, double top) {
    m_picture = picture;
    m_top = top;
    update();
}

QColor TrialPicture::colourOf(double share) {
    // The negated test also sends NaN, zero and negative shares to white.
    if (!(share > 0)) return Qt::white;
    // Blue, cyan, green, yellow, red, as the pressure pictures go from light to heavy loads.
    static const QColor stops[] = {QColor(0, 0, 200), QColor(0, 190, 230), QColor(0, 180, 0),
                                   QColor(240, 230, 0), QColor(220, 0, 0)};
    const double x = std::clamp(share, 0.0, 1.0) * (std::size(stops) - 1);
    // Worked case: share 0.6 gives x = 2.4, i = 2, t = 0.4, 40% of the way from green to yellow.
    // Share 1 gives x = 4, and i is held to 3 with t = 1, so it lands exactly on red.
    const int i = std::min(static_cast<int>(x), static_cast<int>(std::size(stops)) - 2);
    const double t = x - i;
    const QColor& a = stops[i];
    const QColor& b = stops[i + 1];
    return QColor::fromRgbF(float(a.redF() + t * (b.redF() - a.redF())),
                            float(a.greenF() + t * (b.greenF() - a.greenF())),
                            float(a.blueF() + t * (b.blueF() - a.blueF())));
}

void TrialPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const auto& pic = m_picture;
    // Without a picture, pitches or a positive top, only the white background is painted; this
    // also keeps the scale division below from dividing by zero.
    if (pic.columns <= 0 || pic.rows <= 0 || pic.pitchX <= 0 || pic.pitchY <= 0 || m_top <= 0) return;
    // Cells in their true proportions, as large as the widget allows.
    const double scale = std::min(width() / (pic.columns * pic.pitchX), height() / (pic.rows * pic.pitchY));
    const double cw = pic.pitchX * scale, ch = pic.pitchY * scale;
    const double left = (width() - cw * pic.columns) / 2, top = (height() - ch * pic.rows) / 2;
    for (int r = 0; r < pic.rows; ++r)
        for (int c = 0; c < pic.columns; ++c) {
            const double v = pic.at(r, c);
            if (v <= 0) continue;
            // The extra half pixel lets neighbouring fractional rectangles overlap, so no hairline
            // gaps show between cells.
            p.fillRect(QRectF(left + c * cw, top + r * ch, cw + 0.5, ch + 0.5), colourOf(v / m_top));
        }
    p.setPen(QPen(Qt::darkGray, 1, Qt::DotLine));
    p.drawLine(QPointF(left + cw * pic.columns / 2, top),
               QPointF(left + cw * pic.columns / 2, top + ch * pic.rows));
    p.setPen(Qt::lightGray);
    p.drawRect(QRectF(left, top, cw * pic.columns, ch * pic.rows));
}

} // namespace pelta
