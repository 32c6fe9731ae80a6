/*
 * Draws the 20-box colour legend along the longer side of the given rectangle, one box per colour
 * level, with optional percentage labels under every labelStep-th box. Colours come from slots 1
 * to 20 of the colour table; text and background come from its text and background slots, or are
 * black on white in file mode or when transparent. Painter state is saved and restored around the
 * drawing.
 */
#include "colour_legend.h"

#include "drawing_font.h"

#include <QPainter>

#include <cmath>

namespace pelta::engine {

namespace {
// One text per box, in box order; the leading space pads each to three characters.
constexpr const char* kLabels[20] = {" 18", " 25", " 29", " 33", " 36", " 40", " 44", " 48", " 51", " 55",
                                     " 59", " 63", " 67", " 75", " 77", " 79", " 84", " 88", " 94", "100"};
int roundEven(double v) {
    return static_cast<int>(std::nearbyint(v));
}
} // namespace

const char* legendLabel(int box) {
    // Any box outside 0…19 gets an empty text.
    return box >= 0 && box < 20 ? kLabels[box] : "";
}

void drawColourLegend(QPainter& p, const ColourTable& colours, int left, int top, int right, int bottom,
                      LegendStyle style) {
    const int w = right - left, h = bottom - top;
    // An empty or inverted rectangle draws nothing.
    if (w <= 0 || h <= 0) return;
    const bool horizontal = w > h;
    // Each box takes 5% of the longer side, so the 20 boxes fill it: a 300-pixel width gives
    // 15-pixel boxes.
    const float cell = static_cast<float>(horizontal ? w : h) * 0.05f;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setFont(overlayFont());
    QColor textColour, background;
    if (style.transparent) {
        p.setBackgroundMode(Qt::TransparentMode);
        background = Qt::white;
        textColour = Qt::black;
    } else {
        p.setBackgroundMode(Qt::OpaqueMode);
        background = style.fileMode ? QColor(Qt::white) : colours.color(kSlotBackground);
        textColour = style.fileMode ? QColor(Qt::black) : colours.color(kSlotText);
    }
    p.setBackground(background);
    for (int k = 0; k < 20; ++k) {
        const QColor c = colours.color(k + 1);
        QRect box;
        // Edges come from rounded float positions so boxes abut: with left = 0 and cell = 10.5,
        // box 0 spans 0…9, box 1 spans 10…20 and box 2 starts at 21.
        if (horizontal)
            box = QRect(QPoint(left + roundEven(cell * k), top),
                        QPoint(roundEven(cell + cell * k + left) - 1, top + h - 1));
        else
            box = QRect(QPoint(left, top + roundEven(cell * k)),
                        QPoint(left + w - 1, roundEven(cell + cell * k + top) - 1));
        p.fillRect(box, c);
        // A labelStep of 0 draws no labels; 5 labels boxes 0, 5, 10 and 15.
        if (style.labelStep != 0 && k % style.labelStep == 0) {
            p.setPen(textColour);
            const QString text = QString::fromLatin1(kLabels[k]) + QStringLiteral(" %");
            if (horizontal)
                drawTextBottomLeft(p, left + roundEven(cell * k), top + h, text);
            else
                drawTextBottomLeft(p, left, roundEven(top + cell + cell * k), text);
        }
    }
    p.restore();
}

} // namespace pelta::engine
