// A small panel showing one picture of a posture measurement (its summary image) inside a one-pixel margin.
#pragma once

#include <record/acqui.h>

#include <QImage>
#include <QWidget>

namespace pelta::engine::windows {

class PosturePicture : public QWidget {
    Q_OBJECT
public:
    // `m` is not owned and must outlive the panel.  `mode` is the display mode of the picture; `toolItems`
    // draws the measuring tool's items over it.
    PosturePicture(TAcqui& m, int mode, bool toolItems, QWidget* parent = nullptr);
    // The picture as last painted (null before the first paint).
    const QImage& picture() const { return picture_; }
    // The picture at the panel's size, inside its margin.
    QImage render() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TAcqui* m_;
    int mode_;
    bool toolItems_;
    QImage picture_;
};

} // namespace pelta::engine::windows
