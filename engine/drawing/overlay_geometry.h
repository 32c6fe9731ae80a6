#pragma once
#include "translation/number_text.h"
#include <QPainter>
#include <QPoint>
#include <QString>
#include <cmath>
#include <cstdio>

namespace pelta::engine {

// Rounding of picture coordinates: nearest integer, halves to even; far-away values are held to a range
// that the painter can clip.
inline int px(double v) {
    if (!(v > -1e6)) return -1000000;
    if (v > 1e6) return 1000000;
    return static_cast<int>(std::nearbyint(v));
}

// Sensor positions to picture pixels, with the plate's cell width and height.
struct SensorScale {
    float cw = 0, ch = 0;
    QPoint centre(double x, double y) const { return {px(x * cw + cw / 2.0f), px(y * ch + ch / 2.0f)}; }
    QPoint corner(double x, double y) const { return {px(x * cw), px(y * ch)}; }
};

// A polyline that starts with a single pixel and joins every later point to the one before.
class TracePen {
public:
    TracePen(QPainter& p, const QColor& startPixel)
        : p_(p)
        , start_(startPixel) {}
    // Returns true when the point was joined to an earlier one.
    bool add(QPoint point) {
        if (!started_) {
            const QPen pen = p_.pen();
            p_.setPen(QPen(start_, 0));
            p_.drawPoint(point);
            p_.setPen(pen);
            started_ = true;
            last_ = point;
            return false;
        }
        p_.drawLine(last_, point);
        last_ = point;
        return true;
    }

private:
    QPainter& p_;
    QColor start_;
    bool started_ = false;
    QPoint last_;
};

// printf-style formatting of one number (the picture texts use C formats), with the decimal separator of
// the interface: the text around the number must carry no point.
inline QString formatNumber(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return shownDecimals(QString::fromUtf8(buffer));
}

} // namespace pelta::engine
