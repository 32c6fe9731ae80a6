// The marker icons built from the drawings: written into a new practice home, kept when the home already
// has one of that name, and read back as the tool's marker list.
#include <practice/practice_creation.h>
#include <tool_window.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace pelta::engine::windows;

class TestMarkers : public QObject {
    Q_OBJECT

private slots:
    void newHomesCarryTheMarkers() {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString home = QDir(tmp.path()).filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(home));
        // A marker of the practice's own, under a name of ours in another case, stays as it is.
        QFile own(QDir(home).filePath(QStringLiteral("COR.ICO")));
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.write("the practice's own file");
        own.close();
        QString error;
        QVERIFY2(practice::createPractice(home, QString(), nullptr, &error), qPrintable(error));
        QFile kept(own.fileName());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("the practice's own file"));
        QVERIFY(!QFile::exists(QDir(home).filePath(QStringLiteral("cor.ico"))));

        const std::vector<Marker> markers = loadMarkers(home);
        QStringList captions;
        for (const Marker& m : markers) {
            captions << m.caption;
            QCOMPARE(m.icon.size(), QSize(32, 32));
            // Drawn, with a transparent corner.
            QCOMPARE(qAlpha(m.icon.pixel(0, 0)), 0);
            int drawn = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    drawn += qAlpha(m.icon.pixel(x, y)) > 128;
            QVERIFY2(drawn > 60, qPrintable(m.caption));
        }
        // The practice's "COR.ICO" is no icon: skipped.
        QCOMPARE(captions, (QStringList{"AMPOULE", "CICATRICE", "DOULEUR", "DURILLON", "ULCERE", "VERRUE"}));
    }
};

QTEST_MAIN(TestMarkers)
#include "tst_markers.moc"
