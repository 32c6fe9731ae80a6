#pragma once
#include <QColor>
#include <QImage>
#include <QRect>
#include <array>
#include <cstdint>
#include <vector>

namespace pelta::engine {

// Where the cells of a (possibly interpolated) image fall in a picture of W × H pixels: the centre of cell
// (r, c) is (round(c·cw + cw/2) + ox, round(r·ch + ch/2) + oy) with cw = W / columns and ch = H / rows in
// single precision, rounded halves to even.  Radii per colour level k = 1 … 20 are the level's share of the
// cell, round(k·cw·0.025) and round(k·ch·0.025), at least one pixel; index 21 is the full cell.
struct CellGrid {
    int columns = 0, rows = 0;
    float cw = 0, ch = 0;
    int ox = 0, oy = 0;
    std::array<int, 22> rx{}, ry{};
    std::vector<int> xs, ys; // centres of every column and row

    CellGrid(int width, int height, int columns, int rows, int smoothing);
    // Bounds of a cell drawn with radius index k: (x − rx, y − ry) … (x + rx, y + ry), both ends included.
    QRect bounds(int r, int c, int k) const {
        return QRect(xs[static_cast<size_t>(c)] - rx[static_cast<size_t>(k)],
                     ys[static_cast<size_t>(r)] - ry[static_cast<size_t>(k)],
                     2 * rx[static_cast<size_t>(k)] + 1, 2 * ry[static_cast<size_t>(k)] + 1);
    }
};

// One cell's look: the filled shape and, when `outlined`, a one-pixel ring in the outline colour.
struct CellStyle {
    bool square = false;
    QColor fill;
    QColor outline;
    bool outlined = false;
};

// Draws one cell shape in its bounds with QPainter (aliased).  Both cell painters below go through it.
void drawCellShape(class QPainter& p, const QRect& bounds, const CellStyle& style);

// Paints cells one by one.  The plain painter asks QPainter for every shape; the stamping painter draws each
// distinct shape once and copies its pixels for every cell.  Both give the same pixels.
class CellPainter {
public:
    virtual ~CellPainter() = default;
    virtual void paint(const QRect& bounds, const CellStyle& style, int shapeKey) = 0;
};

class PlainCellPainter final : public CellPainter {
public:
    explicit PlainCellPainter(QImage& target);
    ~PlainCellPainter() override;
    void paint(const QRect& bounds, const CellStyle& style, int shapeKey) override;

private:
    class QPainter* painter_;
};

// The picture must be in Format_RGB32 or Format_ARGB32_Premultiplied.  shapeKey names one (size, style)
// pair: cells given the same key must have the same bounds size and style.
class StampCellPainter final : public CellPainter {
public:
    explicit StampCellPainter(QImage& target);
    void paint(const QRect& bounds, const CellStyle& style, int shapeKey) override;

private:
    struct Run {
        int row, start, length, offset; // offset into pixels
    };
    struct Stamp {
        bool ready = false;
        std::vector<Run> runs;
        std::vector<uint32_t> pixels;
    };
    Stamp& stampFor(const QRect& bounds, const CellStyle& style, int shapeKey);

    QImage& target_;
    std::vector<Stamp> stamps_;
};

} // namespace pelta::engine
