// The weight-distribution window "TfmRepart": one image of a measurement, a cross-shaped cursor that divides
// each foot into four parts, the shares of those parts in two pies, and the load profiles of the image.
#pragma once

#include "foot_panel.h"
#include "profile_chart.h"
#include "share_pie_chart.h"

#include <distribution_shares.h>
#include <graph_series.h>
#include <record/acqui.h>

#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace pelta::engine::windows {

class TfmRepart final : public QDialog {
    Q_OBJECT
public:
    explicit TfmRepart(QWidget* parent = nullptr);

    // Loads image `number` (1-based) of measurement `id` for `foot` (0 both, 1 left, 2 right) into the
    // window's own measurement objects, without touching the engine's current measurement: 1, −1 when the
    // measurement cannot be loaded, −5 when the number names no image of it.  The cursor stays hidden and the
    // pies empty until the first press on the picture.
    int load(int32_t id, int number, int foot);
    // The same on a measurement the caller holds (copied).
    int loadMeasurement(const TAcqui& m, int number, int foot);

    // The cursor, as a press at panel pixel (x, y) puts it: snapped to the doubled grid, lines and shares
    // following.  `drag` is a move with the button held (no new press).
    void pressAt(QPoint p);
    void dragTo(QPoint p);
    void releaseAt(QPoint p);

    // Saves one picture of the window (1 the footprint with the cursor cross, 2 the left pie, 3 the column
    // profile, 4 the left row profile, 5 the right row profile, 6 the right pie) as a bitmap, or for 2 … 6 as
    // a metafile when `metafile`.  False for another kind or when the file cannot be written (the old file
    // is kept).
    bool savePicture(int kind, const QString& path, bool metafile);

    // The print request of "&Imprimer": the host prints while this waits; the window stays on top after.
    void requestPrint();

    const TAcqui& measurement() const { return acqui_; }
    const TAcqui& doubledMeasurement() const { return doubled_; }
    int cursorColumn() const { return cursorCol_; }
    int cursorRow() const { return cursorRow_; }
    QPoint cursorPixel() const { return {cursorX_, cursorY_}; }
    const DistributionShares& shares() const { return shares_; }

    FootPanel* footPanel() const { return dpFoot_; }
    ProfileChart* bottomChart() const { return chBottom_; }
    ProfileChart* leftProfile() const { return chProfilL_; }
    ProfileChart* rightProfile() const { return chProfilR_; }
    SharePieChart* leftPie() const { return chPieL_; }
    SharePieChart* rightPie() const { return chPieR_; }
    QPushButton* printButton() const { return btPrint_; }
    QLabel* leftFootLabel() const { return labLeftFoot_; }
    QLabel* rightFootLabel() const { return labRightFoot_; }
    int penWidth() const { return penWidth_; }
    void setGraphPenWidth(int width);
    // The values a chart's "E&xporter les séries" writes: a profile's means in point order, or a pie's four
    // shares (top-right, top-left, bottom-left, bottom-right).
    QList<GraphSeries> chartSeries(QChartView* chart) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void chartMenu(QChartView* chart, QPoint at);
    void drawLines(QPoint p, bool draw);
    void displayResults();
    void renderFoot();
    QColor cursorColour() const;

    TAcqui acqui_, doubled_;
    int penWidth_ = 1;
    int cursorCol_ = 1, cursorRow_ = 1;
    int cursorX_ = -1, cursorY_ = -1;
    bool dragging_ = false;
    DistributionShares shares_;

    FootPanel* dpFoot_;
    ProfileChart* chBottom_;
    ProfileChart* chProfilL_;
    ProfileChart* chProfilR_;
    SharePieChart* chPieL_;
    SharePieChart* chPieR_;
    QLabel* labLeftFoot_;
    QLabel* labRightFoot_;
    QPushButton* btClose_;
    QPushButton* btPrint_;
};

} // namespace pelta::engine::windows
