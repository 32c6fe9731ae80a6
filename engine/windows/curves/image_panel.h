// A square panel that draws one image of a measurement with the engine's picture drawing.
#pragma once

#include <record/acqui.h>

#include <QImage>
#include <QWidget>

namespace pelta::engine::windows {

class ImagePanel : public QWidget {
    Q_OBJECT
public:
    // `m` is not owned and must outlive the panel.  foot 1 or 2 chooses the picture's foot.
    ImagePanel(TAcqui& m, int foot, QWidget* parent = nullptr);
    // Shows image `index` (0-based in the stream, summary images included) in display `mode`.
    void showImage(int index, int mode);
    int imageIndex() const { return index_; }
    // The last picture drawn (null before the first paint).
    const QImage& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TAcqui* m_;
    int foot_;
    int index_ = 0;
    int mode_ = 1;
    QImage picture_;
};

} // namespace pelta::engine::windows
