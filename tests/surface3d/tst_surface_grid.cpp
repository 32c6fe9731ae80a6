// The 3D relief's computations: the stepping through a foot's images with their labels, the palette's
// steps, and the grid of heights read from a doubled image (no widgets).
#include <surface_grid.h>
#include <surface_palette.h>
#include <surface_range.h>

#include <QtTest>

#include <utility>

using namespace pelta::engine::surface3d;

// Runs the relief's pure computations as Qt Test data-driven slots, with no window created, so a
// core application is enough.
class TestSurfaceGrid : public QObject {
    Q_OBJECT

private slots:
    // Stepping through a foot's images and the label of each (indexes are 0-based images of the stream).
    void rangesAndLabels_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("foot");
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("next");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("label");
        // With foot 2 the steps cover images 10 to 19, and the summary sits at n + 1 = 21. So 19
        // steps forward onto the summary, which is labelled "G" over the ten images.
        QTest::newRow("N 20 foot 2: 19 next is the summary") << 1 << 20 << 2 << 19 << true << 21 << "G/10";
        // Stepping forward from the summary wraps to the foot's first image 10, labelled 10 − 10 =
        // 0 of 10.
        QTest::newRow("N 20 foot 2: summary next is 10") << 1 << 20 << 2 << 21 << true << 10 << "0/10";
        QTest::newRow("N 20 foot 2: 10 prior is the summary") << 1 << 20 << 2 << 10 << false << 21 << "G/10";
        QTest::newRow("N 20 foot 2: summary prior is 19") << 1 << 20 << 2 << 21 << false << 19 << "9/10";
        QTest::newRow("N 20 foot 2: 15 next") << 1 << 20 << 2 << 15 << true << 16 << "6/10";
        // With foot 1 the steps cover images 0 to 9, and the summary is at n = 20 instead of 21.
        QTest::newRow("N 20 foot 1: 9 next is the summary") << 1 << 20 << 1 << 9 << true << 20 << "G/10";
        QTest::newRow("N 20 foot 1: summary next is 0") << 1 << 20 << 1 << 20 << true << 0 << "0/10";
        // Image 5 stepping back gives 4, labelled "4/10" because the foot starts at 0.
        QTest::newRow("N 20 foot 1: 5 prior") << 1 << 20 << 1 << 5 << false << 4 << "4/10";
        // A posture of 30 images keeps its summary at 30, labelled "30/30", and stepping wraps
        // between it and image 0 in both directions.
        QTest::newRow("posture 30: 29 next") << 2 << 30 << 0 << 29 << true << 30 << "30/30";
        QTest::newRow("posture 30: summary next") << 2 << 30 << 0 << 30 << true << 0 << "0/30";
        QTest::newRow("posture 30: 0 prior") << 2 << 30 << 0 << 0 << false << 30 << "30/30";
        // Kind 0 does not step: next leaves the index at 0 and the label is empty.
        QTest::newRow("static: no stepping") << 0 << 1 << 0 << 0 << true << 0 << "";
    }
    void rangesAndLabels() {
        QFETCH(int, kind);
        QFETCH(int, n);
        QFETCH(int, foot);
        QFETCH(int, from);
        QFETCH(bool, next);
        QFETCH(int, to);
        QFETCH(QString, label);
        const SurfaceRange r = SurfaceRange::of(kind, n, foot);
        const int p = next ? r.next(from) : r.prior(from);
        QCOMPARE(p, to);
        QCOMPARE(r.label(p), label);
        // steps() is true for every kind but 0, matching the static row that stays in place.
        QCOMPARE(r.steps(), kind != 0);
    }

    // The palette: ten steps from raw level 45, the odd colour slots 1 … 19.
    void paletteSteps_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("step");
        // The pairs sit on both sides of each boundary: 72 and 73 split steps 1 and 2, 212 and 213
        // split steps 8 and 9, and 239 and 240 split steps 9 and 10. Levels below 45 still give
        // step 1.
        for (auto [level, step] : std::initializer_list<std::pair<int, int>>{{0, 1},
                                                                             {45, 1},
                                                                             {72, 1},
                                                                             {73, 2},
                                                                             {93, 3},
                                                                             {130, 4},
                                                                             {131, 5},
                                                                             {212, 8},
                                                                             {213, 9},
                                                                             {239, 9},
                                                                             {240, 10},
                                                                             {255, 10}})
            QTest::addRow("level %d", level) << level << step;
    }
    void paletteSteps() {
        QFETCH(int, level);
        QFETCH(int, step);
        QCOMPARE(paletteStep(level), step);
        // Each step maps to an odd colour slot, for example step 10 to 2 × 10 − 1 = 19.
        QCOMPARE(paletteSlot(step), 2 * step - 1);
    }

    // A 2 × 2 plate doubled to 4 × 4: the grid of 3 × 3 points reads columns 3, 2, 1 of rows 1, 2, 3, with
    // values at or below the threshold flattened.
    void gridMirrorsTheDoubledImage() {
        uint8_t doubled[16];
        // Each value names its own index, since index i holds 10i + 5, so the expected grid can be
        // read back to positions.
        for (int i = 0; i < 16; ++i)
            doubled[i] = static_cast<uint8_t>(10 * i + 5);
        const SurfaceGrid g = buildSurfaceGrid(doubled, 2, 2, 60);
        QCOMPARE(g.columns, 3);
        QCOMPARE(g.rows, 3);
        // Row 1 reads indexes 7, 6 and 5, giving 75, 65 and 55. The 55 is at or below the
        // threshold 60, so it becomes 0.
        const std::vector<uint8_t> expected{75,  65,  0,  /* row 1: 75 65 55 */
                                            115, 105, 95, /* row 2 */
                                            155, 145, 135};
        QCOMPARE(g.heights, expected);
        // 155 comes from index 15 and is the first value of the grid's third row.
        QCOMPARE(g.at(1, 3), uint8_t(155));
        // A null image yields an empty grid.
        QVERIFY(buildSurfaceGrid(nullptr, 2, 2, 0).heights.empty());
    }
};

QTEST_GUILESS_MAIN(TestSurfaceGrid)
#include "tst_surface_grid.moc"
