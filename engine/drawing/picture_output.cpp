/*
 * Delivers finished pictures to a window through an installable presenter, to a caller's painter,
 * to a BMP or JPEG file, or to the clipboard. It also creates the GUI application that text
 * drawing needs. The presenter is a function pointer held in a function static, set by
 * setWindowPresenter; until one is set, window output returns false.
 */
#include "picture_output.h"

#include <session/application.h>

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>

namespace pelta::engine {

namespace {
WindowPresenter& presenterSlot() {
    static WindowPresenter p = nullptr;
    return p;
}

bool writeImage(const QImage& picture, const QString& file, const char* format) {
    if (picture.isNull() || file.isEmpty()) return false;
    QImageWriter writer(file, format);
    // JPEG is written at quality 75; BMP keeps the writer's defaults.
    if (qstrcmp(format, "jpeg") == 0) writer.setQuality(75);
    return writer.write(picture);
}
} // namespace

void setWindowPresenter(WindowPresenter presenter) {
    presenterSlot() = presenter;
}
bool hasWindowPresenter() {
    return presenterSlot() != nullptr;
}

bool saveBitmap(const QImage& picture, const QString& file) {
    return writeImage(picture, file, "bmp");
}

bool savePicture(const QImage& picture, const QString& file) {
    const bool bmp = QFileInfo(file).suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0;
    return writeImage(picture, file, bmp ? "bmp" : "jpeg");
}

bool copyPictureToClipboard(const QImage& picture) {
    // The clipboard needs a QGuiApplication; with none, or with only a QCoreApplication, the copy
    // returns false.
    if (picture.isNull() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    clipboard->setImage(picture);
    return true;
}

bool deliverPicture(const QImage& picture, const PictureOutput& out) {
    if (picture.isNull()) return false;
    switch (out.mode) {
    case OutputMode::Window:
        // False without a window handle or a presenter; otherwise the presenter's own result.
        return out.window && presenterSlot() && presenterSlot()(out.window, picture, out.rect);
    case OutputMode::Canvas:
        // The picture is drawn at the rectangle's top-left corner at its own size; the rectangle's
        // size is not used.
        if (!out.canvas || !out.canvas->isActive()) return false;
        out.canvas->drawImage(out.rect.topLeft(), picture);
        return true;
    case OutputMode::File:
        return savePicture(picture, out.file);
    case OutputMode::Clipboard:
        return copyPictureToClipboard(picture);
    }
    return false;
}

void createGuiApplication() {
    // Runs before the constructor, since the platform plugin is chosen when the application is
    // built.
    chooseOffscreenWithoutDisplay();
    new QGuiApplication(applicationArgc(), applicationArgv()); // lives until the process ends
}

bool ensureGuiApplication() {
    if (!QCoreApplication::instance()) createGuiApplication();
    // False when the existing application object is only a QCoreApplication.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace pelta::engine
