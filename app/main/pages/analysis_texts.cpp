/*
 * Turns engine results into display strings, with every number going through formatNumber.
 * formatNumber accepts an engine printf format only when it holds exactly one floating conversion,
 * and otherwise uses "%5.1f". footTexts and postureTexts fill plain structs field by field, and
 * nothing is kept between calls.
 */
#include "analysis_texts.h"

#include "translation/number_text.h"

#include <QRegularExpression>
#include <cmath>

namespace pelta {

QString formatNumber(const QString& format, double value) {
    // Checked before any formatting, so infinities and NaN show "#" instead of whatever asprintf
    // would print for them.
    if (!std::isfinite(value)) return QStringLiteral("#");
    // One conversion of a double, with flags, width and precision only: anything else could read arguments
    // that are not there.
    static const QRegularExpression oneNumber(
        QStringLiteral("^([^%]*)(%[-+ 0#]*\\d{0,2}(?:\\.\\d{1,2})?[fFeEgG])([^%]*)$"));
    // Capture 1 is the text before the conversion, 2 is the conversion and 3 is the text after it.
    // Any other "%" makes the match fail, so "%5.1f %%" falls back just as "%d" does.
    QRegularExpressionMatch m = oneNumber.match(format);
    if (!m.hasMatch()) m = oneNumber.match(QStringLiteral("%5.1f"));
    // The number in the interface's decimal separator, the text around it as written.
    return m.captured(1) +
           engine::shownDecimals(QString::asprintf(m.captured(2).toLatin1().constData(), value)) +
           m.captured(3);
}

QString timeText(int time, int duration) {
    return QString::asprintf("%d/%d", time, duration);
}

FootTexts footTexts(const PartResult& upper, const PartResult& lower, const QString& surfaceFormat,
                    double weightKg) {
    const auto percent = [](double v) { return formatNumber(QStringLiteral("%5.0f"), v); };
    FootTexts t;
    t.upperSurface = formatNumber(surfaceFormat, upper.surface);
    t.upperThrust = percent(upper.loadPercent);
    t.upperShare = percent(upper.pressureShare);
    t.lowerSurface = formatNumber(surfaceFormat, lower.surface);
    t.lowerThrust = percent(lower.loadPercent);
    t.lowerShare = percent(lower.pressureShare);
    t.totalSurface = formatNumber(surfaceFormat, double(upper.surface) + double(lower.surface));
    const double thrust = double(upper.loadPercent) + double(lower.loadPercent);
    t.totalThrust = percent(thrust);
    // For example, thrusts of 60 and 40 give 100, and a weight of 70 kg gives 100 x 70 x 0.01 =
    // 70, shown as "   70". Otherwise the weight field stays an empty string.
    if (std::isfinite(weightKg) && weightKg > 0) t.weight = percent(thrust * weightKg * 0.01);
    return t;
}

PostureTexts postureTexts(const PostureResult& r, const QString& format, bool reduced) {
    PostureTexts t;
    t.length = formatNumber(format, r.pathLength);
    t.surface = formatNumber(format, r.surface);
    // Testing for zero first keeps the division from running on an empty surface; a length of 120
    // over a surface of 40 gives 3.
    t.ratio = r.surface == 0 ? QStringLiteral("#") : formatNumber(format, double(r.pathLength) / r.surface);
    t.speedX = formatNumber(format, reduced ? r.meanX : r.meanSpeedX);
    t.meanSpeed = formatNumber(format, reduced ? r.meanY : r.meanSpeed);
    if (!reduced) {
        t.speedY = formatNumber(format, r.meanSpeedY);
        t.varianceX = formatNumber(format, r.speedVarianceX);
        t.varianceY = formatNumber(format, r.speedVarianceY);
    }
    return t;
}

} // namespace pelta
