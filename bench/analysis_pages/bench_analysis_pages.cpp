// The detail page animating a stored walk of 2 x 500 images of the 64 x 64 plate on the real engine: one
// animation tick (the next image drawn, its results and time shown). The baseline, measured in the same run
// on the same panel, is one bare PBDraw of that image.
#include "analysis_pages.h"
#include "analysis_toolbar.h"
#include "data_module.h"
#include "detail_page.h"
#include "dialogs.h"
#include "display_panel.h"
#include "engine_api.h"
#include "main_window.h"
#include "peltabox/peltabox.h"
#include "practice_setup.h"
#include "startup.h"
#include "store/table.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace pelta;

namespace {

// Side of the square plate in cells, and the number of images stored for each foot.
constexpr int kSide = 64, kPerFoot = 500;

// Answers every message box: a benchmark has nobody to click.
class SilentDialogs : public Dialogs {
public:
    void inform(QWidget*, const QString&) override {}
    void error(QWidget*, const QString&, const QString&) override {}
    bool confirm(QWidget*, const QString&) override { return true; }
    bool confirmDeletion(QWidget*, const QString&) override { return true; }
    int run(QDialog*) override { return 0; }
};

// One 64×64 frame of bytes. Foot 1 fills columns 10–25 and foot 2 columns 36–51. The first row is
// 6 + k%5, so the shape shifts from image to image, and the values 40..239 change with k, so
// consecutive frames differ.
QByteArray footImage(int foot, int k) {
    QByteArray image(kSide * kSide, '\0');
    const int c0 = foot == 1 ? 10 : 36;
    for (int row = 6 + k % 5; row < 56; ++row)
        for (int col = c0; col < c0 + 16; ++col)
            image[row * kSide + col] = char(40 + (row * 5 + col * 3 + k * 7) % 200);
    return image;
}

struct Fixture {
    QTemporaryDir dir;
    SilentDialogs dialogs;
    std::unique_ptr<EngineApi> engine;
    std::unique_ptr<Startup> startup;
    int id = 0;
    DetailPage* page = nullptr;
    AnalysisPages* pages = nullptr;

    // Dialogs are installed and PELTA_HOME is set before the engine and Startup are created. If
    // start-up is not Ready, the constructor returns early, leaving page null and id 0, and both
    // benchmarks then skip.
    Fixture() {
        setDialogs(&dialogs);
        const QString home = dir.filePath(QStringLiteral("home"));
        qputenv("PELTA_HOME", QFile::encodeName(home));
        QString error;
        ensurePracticeHome(home, &error);
        engine = createPeltaboxEngine();
        startup = std::make_unique<Startup>(home, *engine);
        if (startup->run() != Startup::Ready) return;
        QByteArray walk;
        // All 500 images of foot 1 come first, then all 500 of foot 2, as one block of 2×500
        // frames.
        for (int foot = 1; foot <= 2; ++foot)
            for (int k = 0; k < kPerFoot; ++k)
                walk += footImage(foot, k);
        // The returned id is bound as FK_DAT of the Mesure row below and is drawn in the baseline;
        // a value of 0 or less makes the benchmarks skip.
        id = PBAppendRecord(1, 2 * kPerFoot, 100, 9, 70.0, reinterpret_cast<const uint8_t*>(walk.constData()),
                            int32_t(walk.size()));
        store::Database& db = startup->data()->db();
        db.execute(QStringLiteral("INSERT INTO Patient (NOM, PRENOM, POIDS, POINTURE, FK_USE) VALUES "
                                  "('BENCH', 'B', '70', '42', 1)"));
        db.execute(QStringLiteral("INSERT INTO Examen (FK_PAT, DATE_EXA, INTITULE, POIDS) SELECT PK_PAT, "
                                  "'2024-01-01', 'B', '70' FROM Patient"));
        db.execute(
            QStringLiteral(
                "INSERT INTO Mesure (FK_EXA, TYPE, FK_DAT, FK_USE) SELECT PK_EXA, 'D', ?, 1 FROM Examen"),
            {id});
        MainWindow* win = startup->window();
        win->showNormal();
        win->resize(1280, 1024);
        startup->data()->tPat().refresh();
        startup->data()->tPat().first();
        // The patient's record is selected before the detail page is shown. processEvents lets the
        // page build before findChild looks for it.
        win->selectRecords(startup->data()->tPat().asInteger(QStringLiteral("PK_PAT")), 0, 0);
        win->showPage(MainWindow::DetailPage);
        QApplication::processEvents();
        page = win->findChild<DetailPage*>();
        pages = win->findChild<AnalysisPages*>();
    }
    // The engine exits before Startup is destroyed. The dialogs are cleared last because this
    // fixture owns them.
    ~Fixture() {
        engine->exit();
        startup.reset();
        setDialogs(nullptr);
    }
};

Fixture* fixture = nullptr;

void BM_DetailAnimationTick(benchmark::State& state) {
    if (!fixture->page || fixture->id <= 0) {
        state.SkipWithError("no walk on the detail page");
        return;
    }
    // Each iteration advances the animation by one image.
    for (auto _ : state)
        fixture->pages->step(NavigationBar::Next);
}

void BM_BaselinePBDraw(benchmark::State& state) {
    if (!fixture->page || fixture->id <= 0) {
        state.SkipWithError("no walk on the detail page");
        return;
    }
    DisplayPanel* panel = fixture->page->panel();
    int image = 1;
    for (auto _ : state) {
        fixture->engine->initDraw(panel, panel->rect());
        benchmark::DoNotOptimize(fixture->engine->draw(fixture->id, image, 1, 1));
        // The image number cycles through 1..500: 500 is followed by 1.
        image = image % kPerFoot + 1;
    }
}

} // namespace

BENCHMARK(BM_DetailAnimationTick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselinePBDraw)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The fixture lives on main's stack for the whole run; the global pointer is cleared before it
    // goes away.
    Fixture f;
    fixture = &f;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fixture = nullptr;
    return 0;
}
