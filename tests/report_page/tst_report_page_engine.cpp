// The "Rapport" page of the program running on the real engine: for a stored static, walking and posture
// record, every element of the palette dropped on the page, "Imprimer" pressed, and the document written to
// PDF: each element's caption read back, and one picture per element the engine drew (the 3D view needs
// OpenGL, which the offscreen platform has not: its box stays empty and is said).
#include "app_fixture.h"
#include "data_module.h"
#include "engine_api.h"
#include "main_window.h"
#include "peltabox/peltabox.h"
#include "practice_setup.h"
#include "report_page.h"
#include "scripted_dialogs.h"
#include "startup.h"
#include "store/table.h"
#include "view_slots.h"

#include <report.h>

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QProcess>
#include <QTest>
#include <QToolButton>

using namespace pelta;
using namespace pelta::reportpage;

namespace {

constexpr int kSide = 40; // plate kind 8: 40 x 40 sensors

// Image k: a footprint-like block whose load moves with k (left half for foot 1, right half for foot 2).
QByteArray footImage(int foot, int k) {
    // The image holds one byte per sensor, row by row, zero where nothing presses. The start row 4
    // + k % 3 moves the block down by 0, 1 or 2 rows as k cycles, so consecutive images differ.
    // Each value is 60 plus something below 150, so it stays between 60 and 209 and is never zero.
    // Example: row 4, col 6, k 0 gives 60 + (20 + 18) % 150 = 98.
    QByteArray image(kSide * kSide, '\0');
    // Foot 1 covers columns 6 to 16 and foot 2 covers columns 22 to 32, so the two blocks never
    // overlap.
    const int c0 = foot == 1 ? 6 : 22;
    for (int row = 4 + k % 3; row < 34; ++row)
        for (int col = c0; col < c0 + 11; ++col)
            image[row * kSide + col] = char(60 + (row * 5 + col * 3 + k * 7) % 150);
    return image;
}

// Lays foot 1 at step k and foot 2 at step k + 1 in one image by keeping the larger byte of each
// sensor. The blocks share no columns, so this is just both footprints side by side.
QByteArray bothFeet(int k) {
    QByteArray image = footImage(1, k);
    const QByteArray other = footImage(2, k + 1);
    // The casts to quint8 matter because char may be signed: values above 127 would otherwise
    // compare as negative and lose to the other foot's zeros.
    for (int i = 0; i < image.size(); ++i)
        image[i] = char(std::max(quint8(image[i]), quint8(other[i])));
    return image;
}

// Runs an external tool and returns what it wrote to standard output, waiting up to 120000 ms. A
// tool that cannot start yields an empty string, which then fails the content checks.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// One home, one engine and one program start are shared by every row of printed(). The page is
// therefore emptied at the start of each row rather than rebuilt.
class TestReportPageEngine : public QObject {
    Q_OBJECT

    QString m_home;
    std::unique_ptr<EngineApi> m_engine;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<Startup> m_startup;

    MainWindow* win() { return m_startup->window(); }
    ReportPage* page() { return win()->reportPage(); }

    // Uses the palette's own drag data for the item, then sends a drag-enter and a drop to the
    // placeholder. It returns false when the item is missing, the enter is refused or the drop is
    // not accepted, so a caller can probe placeholders one after another.
    bool drop(int index, int element) {
        QListWidgetItem* item = page()->palette()->item(element);
        if (!item) return false;
        page()->palette()->setCurrentItem(item);
        std::unique_ptr<QMimeData> mime(
            page()->palette()->model()->mimeData(page()->palette()->selectionModel()->selectedIndexes()));
        if (!mime) return false;
        PlaceholderBox* box = page()->placeholder(index);
        QDragEnterEvent enter(box->rect().center(), Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(box, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(QPointF(box->rect().center()), Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(box, &dropped);
        return dropped.isAccepted();
    }

private slots:
    void initTestCase() {
        // The home is wiped first so every run starts without records or patients. PELTA_HOME is
        // set before the home, the engine and the program are created.
        m_home = QDir(qEnvironmentVariable("PELTA_TEST_TMP", QDir::tempPath()))
                     .filePath(QStringLiteral("report-page-engine"));
        QDir(m_home).removeRecursively();
        qputenv("PELTA_HOME", QFile::encodeName(m_home));
        QString error;
        QVERIFY2(ensurePracticeHome(m_home, &error), qPrintable(error));
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_engine = createPeltaboxEngine();
        m_startup = std::make_unique<Startup>(m_home, *m_engine);
        QCOMPARE(m_startup->run(), Startup::Ready);
        const QByteArray still = bothFeet(0);
        const int first = PBAppendRecord(
            0, 1, 0, 8, 70.0, reinterpret_cast<const uint8_t*>(still.constData()), int32_t(still.size()));
        QByteArray walk;
        for (int foot = 1; foot <= 2; ++foot)
            for (int k = 0; k < 9; ++k)
                walk += footImage(foot, k);
        // The three records must get consecutive numbers from `first`, because printed() reaches
        // record n by stepping the measurement table n times from its first row.
        QCOMPARE(PBAppendRecord(1, 18, 100, 8, 70.0, reinterpret_cast<const uint8_t*>(walk.constData()),
                                int32_t(walk.size())),
                 first + 1);
        QByteArray sway;
        for (int k = 0; k < 20; ++k)
            sway += bothFeet(k);
        QCOMPARE(PBAppendRecord(2, 20, 10, 8, 70.0, reinterpret_cast<const uint8_t*>(sway.constData()),
                                int32_t(sway.size())),
                 first + 2);
        // The patient is linked to `first` and added after the records exist. The patient table is
        // refreshed so the window can find and select that patient.
        apptest::addPatient(m_home, QStringLiteral("LEFÈVRE"), QStringLiteral("Anne-Sophie"), 1, 3, first);
        m_startup->data()->tPat().refresh();
        win()->resize(1280, 1024);
        win()->show();
        QVERIFY(QTest::qWaitForWindowExposed(win()));
        store::Table& pat = m_startup->data()->tPat();
        pat.first();
        QVERIFY(win()->selectRecords(pat.asInteger(QStringLiteral("PK_PAT")), 0, 0));
    }
    void cleanupTestCase() {
        if (m_engine) m_engine->exit();
        m_startup.reset();
        m_dialogs.reset();
    }

    void printed_data() {
        QTest::addColumn<int>("record"); // 0 static, 1 walk, 2 posture
        QTest::newRow("static") << 0;
        QTest::newRow("walk") << 1;
        QTest::newRow("posture") << 2;
    }
    void printed() {
        QFETCH(int, record);
        QVERIFY(win()->showPage(MainWindow::PatientPage));
        store::Table& mes = m_startup->data()->tMes();
        mes.first();
        for (int i = 0; i < record; ++i)
            mes.next();
        // Reloads after moving the current measurement so slot 1 holds that record before the
        // report page takes its palette type from it.
        win()->reloadSelectedSlot();
        QVERIFY(!win()->viewSlots().slot(1).isEmpty());
        QVERIFY(win()->showPage(MainWindow::ReportPage));
        const std::optional<PaletteType> type = page()->paletteType();
        QVERIFY(type);
        page()->newPage();
        // Every element, in order, each where it fits along the rows.
        int at = 0;
        // Each element is tried at `at` and then at every later placeholder until one takes it.
        // `at` then moves past its span, so a wide element's covered neighbour is skipped.
        // Example: an element of span 2 taken at 2 means the next one is tried from 4. An element
        // taken nowhere drives `at` to kPlaceholderCount and fails the row.
        for (int e = 0; e < page()->palette()->count(); ++e) {
            while (at < kPlaceholderCount && !drop(at, e))
                ++at;
            QVERIFY(at < kPlaceholderCount);
            at += palette(*type)[size_t(e)].span;
        }
        QVERIFY(win()->grab().save(QDir(m_home).filePath(QStringLiteral("page-%1.png").arg(record))));
        std::optional<documents::Report> report;
        page()->setReportSink([&](const documents::Report& r) { report = r; });
        page()->button(QStringLiteral("B_Print"))->click();
        QVERIFY(report);
        // Any problem that does not mention the 3D view fails the row.
        for (const QString& problem : report->problems)
            QVERIFY2(problem.contains(QStringLiteral("3D")), qPrintable(problem));
        const QString pdf = QDir(m_home).filePath(QStringLiteral("page-%1.pdf").arg(record));
        QVERIFY(documents::writePdf(*report, pdf).ok());
        const QString t =
            run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                .normalized(QString::NormalizationForm_KC)
                .simplified();
        QVERIFY2(t.contains(QStringLiteral("LEFÈVRE Anne-Sophie")), qPrintable(t));
        for (const Element& e : palette(*type))
            QVERIFY2(t.contains(hintOf(e)), qPrintable(hintOf(e) + QLatin1Char('\n') + t));
        // The list output has two heading lines before one line per image, hence the 2 taken off.
        const int pictures = int(run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                     .size()) -
                             2;
        // The expected count is one picture per palette element, less one for each problem the
        // report carries.
        QCOMPARE(pictures, int(palette(*type).size()) - int(report->problems.size()));
    }
};

QTEST_MAIN(TestReportPageEngine)
#include "tst_report_page_engine.moc"
