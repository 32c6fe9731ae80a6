// The "Rapport" page in the program's main window, driven as the practitioner drives it: the palette of slot
// 1's type with the home's thumbnails (or the hints without them), elements dropped on placeholders through
// the page's own drop handler, the placeholder menu (remove, edit, load a picture, free note), "Nouveau",
// "Ouvrir un modèle" and "Enregistrer le modèle" through their file dialogs, and "Imprimer" to PDF.
#include "app_fixture.h"
#include "fake_engine.h"
#include "main_window.h"
#include "program_fixture.h"
#include "report_model.h"
#include "report_page.h"
#include "scripted_dialogs.h"
#include "startup.h"
#include "testbackend.h"

#include <report.h>
#include <report_engine.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <QToolButton>

using namespace pelta;
using namespace pelta::reportpage;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The engine of the page's print in these tests: every picture drawn in its own colour at the asked size, so
// that the PDF shows one picture per element; its windows always open. (The real engine's pictures are the
// other test program's.)
class PaintingEngine : public documents::ReportEngine {
public:
    QStringList calls;
    bool paint(const QString& what, QSize size, const QString& file) {
        calls << what;
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor::fromHsv((int(calls.size()) * 47) % 360, 140, 220));
        return image.save(file, "BMP");
    }
    bool savePicture(int id, int image, int foot, int mode, QSize size, const QString& file) override {
        return paint(QStringLiteral("picture %1/%2/%3/%4").arg(id).arg(image).arg(foot).arg(mode), size,
                     file);
    }
    int open3D(int, int, int) override { return 1; }
    void close3D() override {}
    bool save3D(QSize size, const QString& file) override { return paint(QStringLiteral("3D"), size, file); }
    int result(int, int, int, PBResultValues*) override { return -3; }
    int resultDetail(int, int, int, PBDistributionRecord*, PBDistributionRecord*) override { return -3; }
};

} // namespace

class TestReportPage : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeEngine> m_engine;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<Startup> m_startup;
    QString m_home;

    MainWindow* win() { return m_startup->window(); }
    ReportPage* page() { return win()->reportPage(); }

    // The program on a fresh home whose first measurement (engine record 100, of `type`) is current, on the
    // "Rapport" page. `withPepites` false: the home's thumbnails taken away first.
    void start(int type, bool withPepites = true) {
        m_engine = std::make_unique<FakeEngine>();
        m_engine->records.insert(100, FakeMeasurement{type, type == PB_TYPE_DYNAMIC ? 6 : 1, 50});
        m_home = apptest::freshHome(QStringLiteral("report-page"));
        QVERIFY(QDir(QDir(m_home).filePath(QStringLiteral("pepites"))).exists());
        if (!withPepites) QVERIFY(QDir(QDir(m_home).filePath(QStringLiteral("pepites"))).removeRecursively());
        apptest::addPatient(m_home, QStringLiteral("D'ARTAGNAN"), QStringLiteral("Hélène"), 1, 1, 100);
        m_startup = std::make_unique<Startup>(m_home, *m_engine);
        QCOMPARE(m_startup->run(), Startup::Ready);
        win()->resize(1280, 900);
        win()->show();
        QVERIFY(QTest::qWaitForWindowExposed(win()));
        QVERIFY(apptest::selectFirstMeasurement(*m_startup));
        QVERIFY(win()->showPage(MainWindow::ReportPage));
        QVERIFY(page()->isVisible());
    }

    // What a drag from the palette carries, dropped on placeholder `index` through its own drop handler.
    bool drop(int index, int element) {
        std::unique_ptr<QMimeData> mime;
        {
            QListWidgetItem* item = page()->palette()->item(element);
            if (!item) return false;
            // The palette's own drag data for that item.
            page()->palette()->setCurrentItem(item);
            const QModelIndexList selected = page()->palette()->selectionModel()->selectedIndexes();
            mime.reset(page()->palette()->model()->mimeData(selected));
        }
        if (!mime) return false;
        PlaceholderBox* box = page()->placeholder(index);
        const QPoint at = box->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(box, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(box, &dropped);
        return dropped.isAccepted();
    }

    void trigger(int index, const char* action) {
        std::unique_ptr<QMenu> menu(page()->placeholderMenu(index));
        QVERIFY(menu);
        auto* a = menu->findChild<QAction*>(QLatin1String(action));
        QVERIFY2(a && a->isEnabled(), action);
        a->trigger();
    }

    QString placed() const {
        QStringList out;
        const Grid& g = m_startup->window()->reportPage()->content().grid;
        for (int p = 0; p < kPlaceholderCount; ++p)
            if (g[size_t(p)] >= 0) out << QStringLiteral("%1:%2").arg(p).arg(g[size_t(p)]);
        return out.join(QLatin1Char(' '));
    }

    void shoot(const QString& name) {
        const QString dir = qEnvironmentVariable("PELTA_SHOTS");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        QVERIFY(win()->grab().save(QDir(dir).filePath(name)));
    }

private slots:
    void initTestCase() {
        // Once per backend: the old script service leaves before the new one takes its place.
        m_dialogs.reset();
        m_dialogs = std::make_unique<ScriptedDialogs>();
    }
    void cleanup() {
        m_startup.reset();
        m_engine.reset();
        m_dialogs->messages.clear();
        m_dialogs->scripts.clear();
        m_dialogs->inputAnswers.clear();
    }

    // The palette follows slot 1's type: its elements, each with its thumbnail and its hint as tip; without
    // the home's "pepites" each shows its hint instead.
    void palette_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("pepites");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("greyed"); // elements the engine cannot draw for this type
        const QString map = QStringLiteral("Cartographie des pressions");
        QTest::newRow("static") << int(PB_TYPE_STATIC) << true << 3 << map << 0;
        QTest::newRow("dynamic") << int(PB_TYPE_DYNAMIC) << true << 14 << "PG" << 0;
        QTest::newRow("posture") << int(PB_TYPE_POSTURE) << true << 6 << map << 0;
        QTest::newRow("coupled") << int(PB_TYPE_COUPLED) << true << 6 << map << 2;
        QTest::newRow("coupled, no pepites") << int(PB_TYPE_COUPLED) << false << 6 << map << 2;
        QTest::newRow("static, no pepites") << int(PB_TYPE_STATIC) << false << 3 << map << 0;
    }
    void palette() {
        QFETCH(int, type);
        QFETCH(bool, pepites);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(int, greyed);
        start(type, pepites);
        QListWidget* list = page()->palette();
        QCOMPARE(list->count(), count);
        QCOMPARE(list->item(0)->toolTip(), first);
        int notDraggable = 0;
        for (int i = 0; i < count; ++i) {
            QListWidgetItem* item = list->item(i);
            QCOMPARE(item->icon().isNull(), !pepites);
            if (pepites)
                QVERIFY(item->text().isEmpty());
            else
                QVERIFY2(!item->text().isEmpty() && item->toolTip().startsWith(item->text()),
                         qPrintable(item->text()));
            if (!(item->flags() & Qt::ItemIsDragEnabled)) {
                ++notDraggable;
                // Neither dragged from the palette nor taken by a placeholder.
                QVERIFY(!drop(0, i));
                QMimeData element;
                element.setData(QLatin1String(kElementMimeType), QByteArray::number(i));
                QVERIFY(!page()->dropElement(0, &element));
            }
        }
        QCOMPARE(notDraggable, greyed);
        shoot(QStringLiteral("report_page_palette_%1.png").arg(QTest::currentDataTag()).replace(' ', '_'));
    }

    // Dropped elements take their placeholders (a wide one the next one too, hidden under it); one that does
    // not fit in its row is refused; dropping on a covered placeholder replaces the element covering it.
    void dragAndDrop() {
        start(PB_TYPE_DYNAMIC);
        QVERIFY(drop(0, 0));
        QVERIFY(drop(1, 1));
        QVERIFY(drop(2, 10));
        QCOMPARE(placed(), QStringLiteral("0:0 1:1 2:10"));
        QVERIFY(!page()->placeholder(3)->isVisible());
        QCOMPARE(page()->placeholder(2)->shownText(), QStringLiteral("Surface PG/PD"));
        QVERIFY(page()->placeholder(2)->showsPicture());
        QVERIFY(!drop(7, 13)); // a wide element in the last column
        QCOMPARE(placed(), QStringLiteral("0:0 1:1 2:10"));
        QVERIFY(drop(3, 4));
        QCOMPARE(placed(), QStringLiteral("0:0 1:1 3:4"));
        QVERIFY(page()->placeholder(2)->isVisible());
        // Something else than an element is not taken.
        QMimeData text;
        text.setText(QStringLiteral("5"));
        QCOMPARE(page()->dropElement(5, &text), false);
    }

    // The menu: a free note typed (accents, apostrophes), the text under an element edited, a picture loaded,
    // an element removed; then everything printed: the page's texts read back from the PDF, one picture per
    // element and loaded picture.
    void menuAndPrint() {
        start(PB_TYPE_STATIC);
        QVERIFY(drop(0, 0));
        QVERIFY(drop(2, 1));
        QVERIFY(drop(4, 2));
        const QString note = QStringLiteral("Appui médial du pied gauche réduit depuis l'examen d'avril ; "
                                            "l'hallux reste « douloureux » à la marche.");
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            d->findChild<QPlainTextEdit*>(QStringLiteral("noteText"))->setPlainText(note);
            return int(QDialog::Accepted);
        });
        trigger(8, "actNote");
        QCOMPARE(page()->content().notes[8], note);
        QCOMPARE(page()->placeholder(8)->shownText(), note);
        m_dialogs->inputAnswers.enqueue({QStringLiteral("Empreinte d'été")});
        trigger(1, "actEdit"); // on the covered half: the element covering it
        QCOMPARE(page()->content().captions[0], QStringLiteral("Empreinte d'été"));
        const QString photo = QDir(m_home).filePath(QStringLiteral("photo.png"));
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(QColor(30, 120, 60));
        QVERIFY(picture.save(photo));
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            static_cast<QFileDialog*>(d)->selectFile(photo);
            return int(QDialog::Accepted);
        });
        trigger(9, "actImage");
        QCOMPARE(page()->content().images[9].size(), QSize(300, 200));
        trigger(4, "actRemove");
        QCOMPARE(placed(), QStringLiteral("0:0 2:1"));
        shoot(QStringLiteral("report_page_static.png"));

        page()->setEngineFactory(
            [] { return std::unique_ptr<documents::ReportEngine>(std::make_unique<PaintingEngine>()); });
        std::optional<documents::Report> printed;
        page()->setReportSink([&](const documents::Report& r) { printed = r; });
        page()->button(QStringLiteral("B_Print"))->click();
        QVERIFY(printed);
        QVERIFY(printed->problems.isEmpty());
        const QString pdf = QDir(m_home).filePath(QStringLiteral("rapport.pdf"));
        QVERIFY(documents::writePdf(*printed, pdf).ok());
        const QString t =
            run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                .normalized(QString::NormalizationForm_KC);
        QVERIFY2(t.contains(QStringLiteral("D'ARTAGNAN Hélène")), qPrintable(t));
        QVERIFY(t.contains(QStringLiteral("Empreinte d'été")));
        QVERIFY(t.contains(QStringLiteral("Isopressions")));
        QVERIFY2(t.simplified().contains(QStringLiteral("Appui médial du pied")), qPrintable(t));
        QVERIFY(t.contains(QStringLiteral("« douloureux »")));
        const QStringList images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(images.size() - 2, 3); // two elements and the loaded picture
        QVERIFY(m_dialogs->messages.isEmpty());
        // An empty page prints nothing and says why.
        page()->button(QStringLiteral("B_New"))->click();
        printed.reset();
        page()->button(QStringLiteral("B_Print"))->click();
        QVERIFY(!printed);
        QCOMPARE(m_dialogs->messages.size(), 1);
    }

    // "Enregistrer le modèle" proposes "nouveau" in the home's "Documents"; "Nouveau" empties the page;
    // "Ouvrir un modèle" puts back the same placements. Bad models and an unwritable "Documents" are said.
    void models() {
        start(PB_TYPE_POSTURE);
        QVERIFY(drop(0, 0));
        QVERIFY(drop(2, 3));
        QVERIFY(drop(6, 5));
        const QString before = placed();
        QString proposed, filter, model;
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            auto* files = static_cast<QFileDialog*>(d);
            proposed = files->selectedFiles().value(0);
            filter = files->nameFilters().join(QLatin1Char(';'));
            model = proposed;
            return int(QDialog::Accepted);
        });
        page()->button(QStringLiteral("B_Save"))->click();
        QCOMPARE(QFileInfo(proposed).fileName(), QStringLiteral("nouveau.PosRpt"));
        QCOMPARE(QFileInfo(proposed).absolutePath(), QDir(m_home).filePath(QStringLiteral("Documents")));
        QCOMPARE(filter, QStringLiteral("Modèle de rapport Posturo (*.PosRpt)"));
        QVERIFY(readAll(model).startsWith("[Layout]"));
        page()->button(QStringLiteral("B_New"))->click();
        QCOMPARE(placed(), QString());
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            static_cast<QFileDialog*>(d)->selectFile(model);
            return int(QDialog::Accepted);
        });
        page()->button(QStringLiteral("B_Open"))->click();
        QCOMPARE(placed(), before);
        QVERIFY(m_dialogs->messages.isEmpty());

        // A model naming unknown numbers: the rest placed, the unknown ones said.
        QFile f(model);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Layout]\n0=1\n40=2\n4=17\n");
        f.close();
        QVERIFY(page()->openModelFile(model));
        QCOMPARE(placed(), QStringLiteral("0:1"));
        QCOMPARE(m_dialogs->messages.size(), 1);
        QVERIFY(m_dialogs->messages.last().contains(QStringLiteral("40")));
        // A picture is not a model: said, the page kept.
        const QString png = QDir(m_home).filePath(QStringLiteral("pepites/DevLat.svg"));
        QVERIFY(!page()->openModelFile(png));
        QCOMPARE(placed(), QStringLiteral("0:1"));
        QCOMPARE(m_dialogs->messages.size(), 2);

        // A model of another type (its numbers name other elements): said, the page kept.
        const QString walkModel = QDir(m_home).filePath(QStringLiteral("Documents/marche.dynrpt"));
        QVERIFY(QFile::copy(model, walkModel));
        QVERIFY(!page()->openModelFile(walkModel));
        QCOMPARE(placed(), QStringLiteral("0:1"));
        QCOMPARE(m_dialogs->messages.size(), 3);
        QVERIFY(m_dialogs->messages.last().contains(QStringLiteral("Dynamique")));

        // "Documents" that cannot be a folder: the save is said, nothing crashes, nothing is written.
        const QString docs = QDir(m_home).filePath(QStringLiteral("Documents"));
        QVERIFY(QDir(docs).removeRecursively());
        QFile blocker(docs);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            static_cast<QFileDialog*>(d)->selectFile(QDir(docs).filePath(QStringLiteral("nouveau.PosRpt")));
            return int(QDialog::Accepted);
        });
        page()->button(QStringLiteral("B_Save"))->click();
        QCOMPARE(m_dialogs->messages.size(), 4);
        QVERIFY2(m_dialogs->messages.last().contains(QStringLiteral("nouveau.PosRpt")),
                 qPrintable(m_dialogs->messages.last()));
    }

    // No measurement: no palette, a sentence instead; the buttons that need a type are disabled.
    void withoutMeasurement() {
        m_engine = std::make_unique<FakeEngine>();
        m_home = apptest::freshHome(QStringLiteral("report-page-empty"));
        m_startup = std::make_unique<Startup>(m_home, *m_engine);
        QCOMPARE(m_startup->run(), Startup::Ready);
        win()->show();
        QVERIFY(QTest::qWaitForWindowExposed(win()));
        win()->showPage(MainWindow::ReportPage);
        page()->refresh();
        QVERIFY(!page()->palette()->isVisible());
        QVERIFY(page()->findChild<QWidget*>(QStringLiteral("noMeasure"))->isVisible());
        QVERIFY(!page()->button(QStringLiteral("B_Print"))->isEnabled());
        QVERIFY(!page()->button(QStringLiteral("B_Save"))->isEnabled());
        QVERIFY(page()->button(QStringLiteral("B_New"))->isEnabled());
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestReportPage test;
    return testsupport::runOnBackends(test, argc, argv);
}
#include "tst_report_page.moc"
