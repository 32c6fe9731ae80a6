/*
 * Builds the fonts of the pictures from one family, loaded once from font files embedded as Qt
 * resources. Every font has anti-aliasing, font merging and kerning off and full hinting on, so
 * the pictures come out the same pixel for pixel. The text helpers place a string by its top-left
 * corner, by its line bottom, or centred in a box, using the painter's current font metrics.
 */
#include "drawing_font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>

namespace pelta::engine {

namespace {

// The picture font travels with the library (engine/drawing/fonts, a Qt resource): the book face for every
// text and the extra-light face of the percentage picture.  A system font update cannot change a picture.
const char* const kFontFiles[] = {
    ":/pelta/fonts/DejaVuSans.ttf",
    ":/pelta/fonts/DejaVuSans-ExtraLight.ttf",
};

QFont makeFont(int pixelSize, QFont::Weight weight) {
    QFont f(pictureFontFamily());
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    // NoFontMerging keeps Qt from taking missing glyphs from other installed fonts.
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setKerning(false);
    return f;
}

} // namespace

QString pictureFontFamily() {
    static const QString family = [] {
        QString loaded;
        // The font database needs a GUI application. Under a plain QCoreApplication no file is
        // added, and the family name falls back to the default.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            for (const char* path : kFontFiles) {
                const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(path));
                const QStringList families = QFontDatabase::applicationFontFamilies(id);
                // The first file that yields a family sets the name; the following files are still
                // registered.
                if (loaded.isEmpty() && !families.isEmpty()) loaded = families.first();
            }
        }
        // The lambda runs once per process, so a fallback chosen before a GUI application exists
        // stays for the rest of the run.
        return loaded.isEmpty() ? QStringLiteral("DejaVu Sans") : loaded;
    }();
    return family;
}

QFont overlayFont() {
    return makeFont(11, QFont::Normal);
}

QFont overlayFontForLanguage(int language) {
    return language == 7 ? makeFont(13, QFont::Normal) : overlayFont();
}

QFont percentageFont(int plateKind) {
    return makeFont(plateKind == 7 ? 8 : 12, QFont::ExtraLight);
}

void drawTextTopLeft(QPainter& p, int x, int y, const QString& text) {
    // drawText places the baseline at the point, so adding the ascent puts the top of the text at
    // y.
    p.drawText(QPoint(x, y + p.fontMetrics().ascent()), text);
}

void drawTextBottomLeft(QPainter& p, int x, int y, const QString& text) {
    p.drawText(QPoint(x, y - p.fontMetrics().descent()), text);
}

void drawTextCentredFromTop(QPainter& p, int left, int right, int top, const QString& text) {
    const int w = p.fontMetrics().horizontalAdvance(text);
    // Integer division; text wider than the box starts left of `left`.
    const int x = left + ((right - left) - w) / 2;
    drawTextTopLeft(p, x, top, text);
}

} // namespace pelta::engine
