#pragma once
#include <QFont>
#include <QPainter>
#include <QString>

namespace pelta::engine {

// The fonts of the pictures.  Every picture text uses one pinned family, DejaVu Sans, loaded from the font
// files embedded in the library (engine/drawing/fonts), without anti-aliasing, so that pictures are the
// same pixel for pixel on every machine.
QString pictureFontFamily();
// The plain text font of overlays and labels (11 pixels).
QFont overlayFont();
// The overlay font of the language that needs a larger face (13 pixels).
QFont overlayFontForLanguage(int language);
// The small light font of the percentage picture: 12 pixels, 8 on the 48 × 48 mat.
QFont percentageFont(int plateKind);

// Writes text with its top-left corner at (x, y), the way the overlays place texts.
void drawTextTopLeft(QPainter& p, int x, int y, const QString& text);
// Writes text with the bottom of its line at y.
void drawTextBottomLeft(QPainter& p, int x, int y, const QString& text);
// Writes text centred horizontally in the box [left, right) starting at top.
void drawTextCentredFromTop(QPainter& p, int left, int right, int top, const QString& text);

} // namespace pelta::engine
