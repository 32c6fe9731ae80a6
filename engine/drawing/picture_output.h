#pragma once
#include "drawing_state.h"

#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

namespace pelta::engine {

// Where one finished picture goes.  Nothing here takes ownership of the window or the painter.
struct PictureOutput {
    OutputMode mode = OutputMode::Window;
    void* window = nullptr;     // Window: the host's QWidget*
    QPainter* canvas = nullptr; // Canvas: an active painter of the caller
    QString file;               // File
    QRect rect;                 // Window and Canvas: where the picture goes
};

// Shows a picture on a window at a rectangle, at once.  The windowed layer installs one; without it window
// output shows nothing.  Returns false when the picture could not be shown.
using WindowPresenter = bool (*)(void* window, const QImage& picture, const QRect& rect);
void setWindowPresenter(WindowPresenter presenter);
bool hasWindowPresenter();

// Delivers the picture.  False when it could not be delivered (no window presenter, no canvas, an
// unwritable file, no clipboard).
bool deliverPicture(const QImage& picture, const PictureOutput& output);
// Saves a picture: a Windows bitmap when the file name ends in ".bmp" in any letter case, else JPEG.
bool savePicture(const QImage& picture, const QString& file);
bool saveBitmap(const QImage& picture, const QString& file);
bool copyPictureToClipboard(const QImage& picture);

// Makes sure a GUI application object exists, so that pictures can write text: creates one (offscreen
// without a display) when there is no application yet.  False when a non-GUI application object exists.
bool ensureGuiApplication();
// For the engine's application factory: creates the GUI application.
void createGuiApplication();

} // namespace pelta::engine
