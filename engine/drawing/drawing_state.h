#pragma once
#include <QImage>
#include <QPoint>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

namespace pelta::engine {

// How a finished picture leaves the drawing.
enum class OutputMode {
    Window,    // copied into the drawing window at the rectangle
    Canvas,    // painted on a caller's QPainter at the rectangle
    File,      // saved under a file name (BMP for ".bmp" in any case, JPEG otherwise)
    Clipboard, // placed on the clipboard
};

// The view of the force platform over coupled pictures.  A fresh view starts with a zoom of 1.
struct ForceViewState {
    uint16_t panX = 0;
    uint16_t panY = 0;
    float zoom = 1.0f;
    double offsetY = 0; // mm, antero-posterior offset of the reference origin
    bool ellipse = false, grid = false, points = false, axes = false, target = false;
    uint8_t placement = 0;
    uint16_t sample = 0xFFFF; // last sample drawn; all ones: the whole recording

    void reset() { *this = ForceViewState{}; }
};

// Iso-pressure levels in percent of an image's highest value.
struct IsoLevels {
    uint8_t pc1 = 75, pc2 = 50, pc3 = 30;
};

// Marker icons of the measuring tool, looked up by the icon index of an item.  The tool window installs a
// provider in the drawing state; without one, marker items draw nothing.
using MarkerIconProvider = std::function<QImage(int icon)>;

// The drawing state of a session: what the drawing set-up and the view exports store, read by the pictures
// of that session's measurement.
struct DrawingState {
    IsoLevels iso;
    bool fillIsoZones = true;
    QPoint crossPosition;
    // Output set for later drawings by the force-view export (file "_kinora.bmp" or clipboard).
    OutputMode forcedOutput = OutputMode::Window;
    QString forcedFile;
    // The view of the current measurement object.
    ForceViewState forceView;
    MarkerIconProvider markerIcons;

    QImage markerIcon(int icon) const { return markerIcons ? markerIcons(icon) : QImage(); }
};

} // namespace pelta::engine
