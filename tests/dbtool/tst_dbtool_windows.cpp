// The windows of basetool on older databases: the main window's gates and hidden item, TfmDBUpgrade and
// TfmCompress.
#include "compress_window.h"
#include "main_window.h"
#include "older_database.h"
#include "paradox_progress.h"
#include "paradox_writer.h"
#include "store/aliases.h"
#include "store/database.h"
#include "store/query.h"
#include "testbackend.h"
#include "upgrade_engine.h"
#include "upgrade_log.h"
#include "upgrade_window.h"
#include "window_start.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace basetool;

namespace {

// Pictures of the windows, looked at by whoever runs the tests.
void picture(QWidget* w, const QString& name) {
    // Shows the widget and lets pending events run, so it is laid out and painted before grab()
    // renders it. The file name joins the picture's name with the current backend's name, so one
    // run over several backends leaves one image per backend.
    w->show();
    QApplication::processEvents();
    // Static, so the scratch folder is looked up once, on the first picture, and every later
    // picture of the process goes into it.
    static const QString dir = testsupport::scratchDir(QStringLiteral("basetool-pictures"));
    const QString file =
        QDir(dir).filePath(name + QLatin1Char('-') + testsupport::backendName(testsupport::currentBackend()) +
                           QStringLiteral(".png"));
    // On failure, QVERIFY marks the running test failed and returns from this helper only; the
    // caller goes on after the call.
    QVERIFY(w->grab().save(file));
    qInfo("picture: %s", qPrintable(file));
}

} // namespace

// QtTest calls init before and cleanup after each private slot, and a slot named X_data supplies
// rows that X runs once each. main passes the object to testsupport::runOnBackends, and the slots
// read the backend in force through testsupport::currentBackend().
class TestWindows : public QObject {
    Q_OBJECT

private slots:
    // Every slot starts on a new database. The alias number comes from m_count, which lives as
    // long as the test object, so the names run WIN1, WIN2, ... and never repeat within the
    // process. The location is fresh for the current backend, and Create mode builds the database
    // there. Messages caught by an earlier slot's hook are dropped.
    void init() {
        m_home = testsupport::scratchDir(QStringLiteral("windows-home"));
        m_alias = QStringLiteral("WIN%1").arg(++m_count);
        store::aliases::add(m_alias,
                            testsupport::freshLocation(testsupport::currentBackend(), QStringLiteral("win")));
        m_db = std::make_unique<store::Database>(m_alias, m_alias);
        m_db->connect(store::Database::OpenMode::Create);
        m_messages.clear();
    }
    void cleanup() {
        // The database object goes first, while its alias is still registered; then the alias
        // registry is cleared.
        m_db.reset();
        store::aliases::clear();
    }

    void startsWithWindow_data() {
        // Each row says whether startsWithWindow should open the window. Options and their values
        // alone keep the window; a command word, no_ihm or --help does not. The last row gives a
        // command's name as the value of --home and the window still opens, so the word following
        // --home is not read as a command.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("window");
        QTest::newRow("nothing") << QStringList{} << true;
        QTest::newRow("options only")
            << QStringList{"--home", "/x", "--database=/y", "--threshold", "3"} << true;
        QTest::newRow("a command") << QStringList{"--home", "/x", "zip_data"} << false;
        QTest::newRow("no_ihm") << QStringList{"no_ihm"} << false;
        QTest::newRow("help") << QStringList{"--help"} << false;
        QTest::newRow("home named like a command") << QStringList{"--home", "summary"} << true;
    }
    void startsWithWindow() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, window);
        QCOMPARE(basetool::startsWithWindow(arguments), window);
    }

    void mainWindowShortcutAndTexts() {
        // Built at 230 - 20, that is version 210, with one patient.
        testsupport::buildOlderDatabase(*m_db, 230 - 20, 1);
        MainWindow window(*m_db, m_home);
        QCOMPARE(window.windowTitle(), QStringLiteral("basetool"));
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("versionLabel"))->text(),
                 QStringLiteral("Version 2.3"));
        // The hidden import action appears only for Shift+J. Plain J leaves it hidden.
        QVERIFY(!window.hiddenImportAction()->isVisible());
        QTest::keyClick(&window, Qt::Key_J); // without Shift: nothing
        QVERIFY(!window.hiddenImportAction()->isVisible());
        QTest::keyClick(&window, Qt::Key_J, Qt::ShiftModifier);
        QVERIFY(window.hiddenImportAction()->isVisible());

        MainWindow late(*m_db, m_home);
        // QTRY_VERIFY_WITH_TIMEOUT re-checks while processing events, for up to 7000 ms, and fails
        // if the window still accepts shortcuts by then. After that, the same Shift+J leaves the
        // action hidden, so the shortcut is accepted only for a time after the window is built.
        QTRY_VERIFY_WITH_TIMEOUT(!late.acceptsShortcuts(), 7000);
        QTest::keyClick(&late, Qt::Key_J, Qt::ShiftModifier);
        QVERIFY(!late.hiddenImportAction()->isVisible());
    }

    void versionGates_data() {
        // Rows give the version the database is built at and whether each gate opens: nothing
        // before V1, and compression but not import at 1.2 and 2.1.
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("compression");
        QTest::addColumn<bool>("import");
        QTest::newRow("before V1") << testsupport::kBeforeV1 << false << false;
        QTest::newRow("1.2") << 120 << true << false;
        QTest::newRow("2.1") << 210 << true << false;
    }
    void versionGates() {
        QFETCH(int, version);
        QFETCH(bool, compression);
        QFETCH(bool, import);
        testsupport::buildOlderDatabase(*m_db, version, 1);
        MainWindow window(*m_db, m_home);
        // Each gate that refuses posts incompatibleVersionText() once through this hook, so the
        // number of messages equals the number of refusals.
        window.setMessageHook([this](MessageKind, const QString& text) { m_messages << text; });
        QCOMPARE(window.allowCompression(), compression);
        QCOMPARE(window.allowImport(), import);
        // For example, the 1.2 row opens compression but not import, so 0 + 1 = 1 message.
        const int refusals = int(!compression) + int(!import);
        QCOMPARE(m_messages.size(), refusals);
        for (const QString& m : m_messages)
            QCOMPARE(m, MainWindow::incompatibleVersionText());
        // The compress action stays enabled whatever the version, since the refusal comes when
        // allowCompression() is asked.
        QVERIFY(window.compressAction()->isEnabled());

        // Upgraded, every function is open.
        QVERIFY(UpgradeEngine(*m_db, nullptr).run().ok);
        // Only messages from the calls after the upgrade are counted. The same window, built
        // before the upgrade, now opens both gates, so the gates read the database's version when
        // they are called.
        m_messages.clear();
        QVERIFY(window.allowCompression());
        QVERIFY(window.allowImport());
        QVERIFY(m_messages.isEmpty());
    }

    void compressionDisabledForTheOlderProduct() {
        testsupport::buildOlderDatabase(*m_db, 210, 1);
        // An empty file of that name in the home is enough. At 2.1, where versionGates lets
        // compression through, the action comes up disabled.
        QFile ini(QDir(m_home).filePath(QStringLiteral("Statura.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.close();
        MainWindow window(*m_db, m_home);
        QVERIFY(!window.compressAction()->isEnabled());
    }

    void upgradeWindow() {
        // Built at 1.2, then TmpStep is dropped. The grid still lists TmpStep, with its status in
        // column 3, and the window reads the version as 120 with upgrade enabled.
        testsupport::buildOlderDatabase(*m_db, 120, 1);
        m_db->dropTable(
            QStringLiteral("TmpStep")); // listed, missing: shown and logged, created by the upgrade
        UpgradeLog log(m_home);
        UpgradeWindow window(*m_db, log);
        window.setMessageHook([this](MessageKind, const QString& text) { m_messages << text; });
        QCOMPARE(window.windowTitle(), QStringLiteral("Mise à jour"));
        QTableWidget* grid = window.grid();
        QCOMPARE(grid->horizontalHeaderItem(2)->text(), QStringLiteral("Nb. d'enregistrements"));
        QList<QTableWidgetItem*> missing = grid->findItems(QStringLiteral("TmpStep"), Qt::MatchExactly);
        QCOMPARE(missing.size(), 1);
        QCOMPARE(grid->item(missing[0]->row(), 3)->text(), QStringLiteral("Table non trouvée"));
        QCOMPARE(window.databaseVersion(), 120);
        QVERIFY(window.upgradeButton()->isEnabled());

        // While it runs, a progress window names the operation under way and keeps the buttons out of reach.
        QStringList shown;
        bool buttonsReachable = false;
        QTimer watch;
        // A 0 ms timer fires each time the event loop turns, which here happens inside the upgrade
        // while its progress dialogs process events. Each label text is recorded the first time it
        // is seen visible. At that moment the active modal widget must be that same dialog,
        // otherwise the buttons count as reachable.
        connect(&watch, &QTimer::timeout, &window, [&] {
            for (QProgressDialog* p : window.findChildren<QProgressDialog*>())
                if (p->isVisible() && !shown.contains(p->labelText())) {
                    shown << p->labelText();
                    buttonsReachable |= QApplication::activeModalWidget() != p;
                }
        });
        watch.start(0);
        // The checks after the click expect the upgrade to have finished when mouseClick returns.
        QTest::mouseClick(window.upgradeButton(), Qt::LeftButton);
        watch.stop();
        QVERIFY2(shown.contains(QStringLiteral("Mise à jour de la table Examen - V2")),
                 qPrintable(shown.join('|')));
        QVERIFY(!buttonsReachable);
        // One message, then the window closes itself with Accepted. It now reads 230, disables its
        // button, and the structure matches the program's, since structureDifferences is empty.
        QCOMPARE(m_messages, QStringList{QStringLiteral("Mise à jour terminée")});
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(window.databaseVersion(), 230);
        QVERIFY(!window.upgradeButton()->isEnabled());
        QCOMPARE(structureDifferences(*m_db), QStringList());
        QFile f(log.path());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        // The log names both the missing table and a table that was upgraded.
        QVERIFY(text.contains(QStringLiteral("Table non trouvée : TmpStep")));
        QVERIFY(text.contains(QStringLiteral("Mise à jour de la table Version - V2")));
    }

    // A database with nothing to upgrade says so; every column heading shows whole, on a database as the
    // program makes it and on an older one.
    void upgradeWindowUpToDateAndHeadings_data() {
        QTest::addColumn<int>("version");
        // "current" is built at 210 and brought to 230 by the engine; "1.2" stays as built.
        QTest::newRow("current") << 230;
        QTest::newRow("1.2") << 120;
    }
    void upgradeWindowUpToDateAndHeadings() {
        QFETCH(int, version);
        // std::min caps the build at 210: row 230 builds 210 and is upgraded on the next line; row
        // 120 builds 120.
        testsupport::buildOlderDatabase(*m_db, std::min(version, 210), 1);
        if (version == 230) QVERIFY(UpgradeEngine(*m_db, nullptr).run().ok);
        UpgradeLog log(m_home);
        UpgradeWindow window(*m_db, log);
        window.setMessageHook([this](MessageKind, const QString& text) { m_messages << text; });
        // Shown and exposed before anything is measured. A child's isVisible() is true only once
        // its window is shown, and the header's section sizes follow the laid-out width.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.databaseVersion(), version);
        // The upgrade button is enabled only below 230, and the status label shows only at 230.
        QCOMPARE(window.upgradeButton()->isEnabled(), version < 230);
        QCOMPARE(window.statusLabel()->isVisible(), version == 230);
        if (version == 230) QCOMPARE(window.statusLabel()->text(), QStringLiteral("Base déjà à jour"));
        QHeaderView* header = window.grid()->horizontalHeader();
        for (int i = 0; i < header->count(); ++i) {
            const QString text = window.grid()->horizontalHeaderItem(i)->text();
            // A heading shows whole when its section is at least as wide as the text's advance in
            // the header's font. For example, a text 140 pixels wide needs a section of 140 or
            // more.
            QVERIFY2(header->sectionSize(i) >= header->fontMetrics().horizontalAdvance(text),
                     qPrintable(text));
            // The section's right edge, its position in the viewport plus its width, must not pass
            // the viewport's width, so no heading is cut off by the window's edge.
            QVERIFY2(header->sectionViewportPosition(i) + header->sectionSize(i) <=
                         header->viewport()->width(),
                     qPrintable(text + QStringLiteral(" lies outside the window")));
        }
        picture(&window,
                version == 230 ? QStringLiteral("upgrade-up-to-date") : QStringLiteral("upgrade-1.2"));
        // Opening the window, whether up to date or not, posts no message.
        QVERIFY(m_messages.isEmpty());
    }

    // A database beside the Paradox tables of an older workstation: "upgrade" brings them in first, with
    // its progress, says where the old files are kept, then opens the upgrade window on the converted tables.
    void upgradeConvertsParadoxTablesFirst() {
        // Only on SQLite, where the database's location is a directory on disk that Paradox files
        // can lie in.
        if (m_db->backend() != store::Backend::SQLite)
            QSKIP("Paradox tables lie beside a database file only");
        // Nothing awaits conversion until a Paradox table sits in the database's location. The
        // check turns true once ANCIEN.DB is written there.
        QVERIFY(!awaitsParadoxConversion(*m_db));
        // Two fields, an autoincrement ID and a 30-character NOM, with one key field given by the
        // last argument; the rows list values in field order.
        testsupport::ParadoxWriter writer({{QStringLiteral("ID"), testsupport::paradox::AutoInc, 0},
                                           {QStringLiteral("NOM"), testsupport::paradox::Alpha, 30}},
                                          1);
        writer.addRow({1, QStringLiteral("DUPRÉ")});
        writer.addRow({4, QStringLiteral("O'BRIEN")});
        QVERIFY(writer.write(QDir(m_db->location()).filePath(QStringLiteral("ANCIEN.DB"))));
        QVERIFY(awaitsParadoxConversion(*m_db));

        MainWindow window(*m_db, m_home);
        window.setMessageHook([this](MessageKind, const QString& text) { m_messages << text; });
        // The upgrade window comes after the conversion: it is closed as soon as it shows.
        bool upgradeWindowShown = false;
        // Every 20 ms the closer looks among top-level widgets for a visible UpgradeWindow and
        // rejects it, so openUpgrade() can return.
        QTimer closer;
        connect(&closer, &QTimer::timeout, &window, [&upgradeWindowShown] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* upgrade = qobject_cast<UpgradeWindow*>(w); upgrade && upgrade->isVisible()) {
                    upgradeWindowShown = true;
                    upgrade->reject();
                }
        });
        closer.start(20);
        // Converts the Paradox tables first, then opens the upgrade window; it returns once the
        // closer has rejected that window.
        window.openUpgrade();
        closer.stop();
        QVERIFY(upgradeWindowShown);
        // First where the old files are kept; then the summary says what this one-table fixture lacks.
        QVERIFY(!m_messages.isEmpty());
        // The first message names the folder the old files were moved to, whose name holds
        // "paradox-".
        QVERIFY2(m_messages[0].contains(QStringLiteral("paradox-")), qPrintable(m_messages[0]));
        // The converted table is read back in key order: both rows, with the accented letter and
        // the apostrophe kept.
        store::Query q = m_db->query(QStringLiteral("SELECT NOM FROM ANCIEN ORDER BY ID"));
        QStringList names;
        while (q.next())
            names << q.value(0).toString();
        QCOMPARE(names, (QStringList{QStringLiteral("DUPRÉ"), QStringLiteral("O'BRIEN")}));
        QVERIFY(!awaitsParadoxConversion(*m_db)); // the files were moved aside
    }

    void compressWindow() {
        // Built at 2.1 with two patients and upgraded before the window opens.
        testsupport::buildOlderDatabase(*m_db, 210, 2);
        QVERIFY(UpgradeEngine(*m_db, nullptr).run().ok);
        UpgradeLog log(m_home, QStringLiteral("COMPRESS.log"));
        CompressWindow window(*m_db, log);
        window.setMessageHook([this](MessageKind, const QString& text) { m_messages << text; });
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Compression"));
        // The threshold field starts hidden, holding 200. Each Shift+Q toggles it, so one press
        // shows it and the next hides it again.
        QVERIFY(window.thresholdEdit()->isHidden());
        QCOMPARE(window.thresholdEdit()->text(), QStringLiteral("200"));
        QTest::keyClick(&window, Qt::Key_Q, Qt::ShiftModifier);
        QVERIFY(!window.thresholdEdit()->isHidden());
        QTest::keyClick(&window, Qt::Key_Q, Qt::ShiftModifier);
        QVERIFY(window.thresholdEdit()->isHidden());
        QVERIFY(window.runningLabel()->isHidden());

        // Taken before the run, so the records compressed by it can be compared with their earlier
        // size.
        QHash<int, qint64> before; // bytes of each record's images before the run
        {
            store::Query q = m_db->query(QStringLiteral("SELECT ID_Acq, Data FROM Data"));
            while (q.next())
                before.insert(q.value(0).toInt(), q.value(1).toByteArray().size());
        }
        // The compression has run its course when the click returns: no message, the running label
        // says it ended and the progress bar is hidden again.
        QTest::mouseClick(window.compressButton(), Qt::LeftButton);
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(window.runningLabel()->text(), QStringLiteral("Compression terminée"));
        QVERIFY(window.progress()->isHidden());
        // raw sums the earlier sizes of the rows now marked Zipped; stored sums their present
        // sizes.
        qint64 raw = 0, stored = 0;
        int compressed = 0;
        store::Query q = m_db->query(QStringLiteral("SELECT ID_Acq, Data FROM Data WHERE Zipped = 1"));
        while (q.next()) {
            ++compressed;
            raw += before.value(q.value(0).toInt());
            stored += q.value(1).toByteArray().size();
        }
        QCOMPARE(compressed, 2); // the two dynamic records of 40 images

        // The Part's line, then how many records were compressed and the space gained, in the numbers of
        // the interface's language, as the database holds them now.
        const QLocale locale;
        // Bytes to kilobytes with one decimal in the default locale. For example, 2048 bytes gives
        // "2.0 ko" in an English locale and "2,0 ko" in a French one.
        const auto ko = [&](qint64 bytes) { return locale.toString(double(bytes) / 1024.0, 'f', 1) + " ko"; };
        const QStringList lines = window.report()->toPlainText().split(QLatin1Char('\n'));
        // Exactly three lines: the Part's line, the count and the space gained.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("- Blob initial vide"));
        // The second number counts every row of Data, compressed or not.
        QCOMPARE(lines[1], QStringLiteral("Enregistrements compressés : 2 sur %1").arg(before.size()));
        QCOMPARE(lines[2], QStringLiteral("Place gagnée : %1 (les images occupaient %2, elles occupent %3)")
                               .arg(ko(raw - stored), ko(raw), ko(stored)));
        // The run must have saved space on the records it compressed.
        QVERIFY(stored < raw);
        picture(&window, QStringLiteral("compress-report"));
    }

private:
    // Home folder handed to the windows and logs. Tests put files there, such as the ini file
    // checked by compressionDisabledForTheOlderProduct.
    QString m_home;
    QString m_alias;
    // Never reset, so each init makes a new alias number.
    int m_count = 0;
    // Owned here, so init and cleanup bracket each slot's database.
    std::unique_ptr<store::Database> m_db;
    // Texts posted through the windows' message hooks, in the order they came.
    QStringList m_messages;
};

int main(int argc, char** argv) {
    // QApplication, not QCoreApplication, since the slots create widgets.
    QApplication app(argc, argv);
    TestWindows test;
    return testsupport::runOnBackends(test, argc, argv);
}

#include "tst_dbtool_windows.moc"
