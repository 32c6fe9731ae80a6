// The 3D window "Tfm3D": one pressure image of a measurement as a relief whose height is the raw level,
// coloured by a ten-step palette of the engine's colour scale; the images of a foot can be stepped
// through or animated, turned by quarter turns, and the view rotated with the mouse.
#pragma once

#include <record/acqui.h>
#include <surface_grid.h>
#include <surface_range.h>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLinearGradient>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <vector>

class Q3DSurface;
class QSurface3DSeries;

namespace pelta::engine::windows {

class Tfm3D final : public QDialog {
    Q_OBJECT
public:
    // Creates the graph: only where OpenGL is available (openGLAvailable()).
    explicit Tfm3D(QWidget* parent = nullptr);
    ~Tfm3D() override;

    // Prepares the window on image `image` (1-based, only checked) of measurement `id` for `foot`: loads
    // the measurement into the window's own copy and turns its images half a turn (unless the window holds
    // it already), then shows the foot's summary image.  1; −1 the measurement cannot be loaded; −5 the
    // number names no image of it.  The engine's current measurement is not changed.
    int prepare(int32_t id, int image, int foot);
    // The same on a measurement the caller holds (copied, then half-turned unless `turn` is false).
    int prepareMeasurement(const TAcqui& m, int image, int foot, bool turn = true);

    // Stepping through the foot's images (shown index: 0-based image of the stream).
    void stepFirst();
    void stepPrior();
    void stepNext();
    void stepLast();
    void toggleAnimation();
    bool animating() const { return timer_->isActive(); }
    // Quarter turn of the foot's images (left or right), back to the summary image.
    void rotateQuarter(bool left);

    // "Profondeur" (1 … 100), "Hauteur" (10 … 100), "Fil de fer".
    void setDepth(int percent);
    void setHeight(int position);
    void setWireframe(bool on);

    // The graph at width × height (its own size when either is not positive) as a bitmap (BMP) or a
    // metafile (SVG holding the picture).  False, with the old file kept, when it cannot be written.
    bool savePicture(const QString& path, int width, int height, bool metafile);
    QImage renderPicture(QSize size);
    // The print request of "&Imprimer": the animation stops and the host prints while this waits.
    void requestPrint();

    const TAcqui& measurement() const { return acqui_; }
    const surface3d::SurfaceRange& range() const { return range_; }
    int shownImage() const { return shown_; }
    const surface3d::SurfaceGrid& grid() const { return grid_; }
    double axisMaximum() const;
    QLinearGradient palette() const { return gradient_; }
    // The palette's colour at raw level `level` (as the graph paints a point of that height).
    QColor paletteColour(int level) const;

    Q3DSurface* graph() const { return graph_; }
    QSurface3DSeries* series() const { return series_; }
    QLabel* imageLabel() const { return label1_; }
    QSlider* depthBar() const { return tbWidth_; }
    QSlider* heightBar() const { return tbHeight_; }
    QCheckBox* wireBox() const { return cbWire_; }
    QTimer* animationTimer() const { return timer_; }
    QPushButton* printButton() const { return btnPrint_; }
    // The five image buttons: first, prior, "&Animer", next, last.
    QList<QPushButton*> imageButtons() const;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslate();
    void showImage(int index);
    void rebuildSurface();
    void applyPalette();
    void contextMenu(QPoint at);

    TAcqui acqui_;
    surface3d::SurfaceRange range_;
    int shown_ = 0;
    surface3d::SurfaceGrid grid_;
    std::vector<uint8_t> doubled_;
    QLinearGradient gradient_;

    Q3DSurface* graph_ = nullptr;
    QSurface3DSeries* series_ = nullptr;
    QWidget* container_ = nullptr;
    QSlider* tbWidth_ = nullptr;
    QSlider* tbHeight_ = nullptr;
    QCheckBox* cbWire_ = nullptr;
    QPushButton* btnRotLeft_ = nullptr;
    QPushButton* btnRotRight_ = nullptr;
    QPushButton* btFirst_ = nullptr;
    QPushButton* btPrior_ = nullptr;
    QPushButton* btAnimate_ = nullptr;
    QPushButton* btNext_ = nullptr;
    QPushButton* btLast_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* labDepth_ = nullptr;
    QLabel* labHeight_ = nullptr;
    QPushButton* btnPrint_ = nullptr;
    QPushButton* btnClose_ = nullptr;
    QTimer* timer_ = nullptr;
    QPoint menuPress_;
};

} // namespace pelta::engine::windows
