// The report page's catalogue and models without windows: which placeholders an element covers, models
// written and read back, models that are not models or that name what the page does not know, an unwritable
// folder; and the thumbnails a new home receives.
#include <practice/pepites.h>
#include <report_model.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace pelta::reportpage;

Q_DECLARE_METATYPE(pelta::reportpage::PaletteType)

namespace {

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// "p:e p:e …" of the placed elements, in the order of the placeholders.
QString placed(const Grid& g) {
    QStringList out;
    for (int p = 0; p < kPlaceholderCount; ++p)
        if (g[size_t(p)] >= 0) out << QStringLiteral("%1:%2").arg(p).arg(g[size_t(p)]);
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestReportPageModel : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void palettes_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("static") << 0 << 3 << ".StaRpt";
        QTest::newRow("dynamic") << 1 << 14 << ".DynRpt";
        QTest::newRow("posture") << 2 << 6 << ".PosRpt";
        QTest::newRow("coupled") << 4 << 6 << ".PosRpt";
        QTest::newRow("snapshot") << 3 << 0 << "";
    }
    // Each type its palette and its models' extension; every element's thumbnail is one a new home gets.
    void palettes() {
        QFETCH(int, type);
        QFETCH(int, count);
        QFETCH(QString, suffix);
        const std::optional<PaletteType> p = paletteFor(type);
        QCOMPARE(p.has_value(), count > 0);
        if (!p) return;
        QCOMPARE(int(palette(*p).size()), count);
        QCOMPARE(modelSuffix(*p), suffix);
        QVERIFY(modelFilter(*p).contains(QLatin1Char('*') + suffix));
        for (const Element& e : palette(*p)) {
            QVERIFY2(!practice::pepiteDrawing(QLatin1String(e.pepite)).isEmpty(), e.pepite);
            QVERIFY(e.span >= 1 && e.span <= 2);
        }
    }

    void placing_data() {
        QTest::addColumn<PaletteType>("type");
        QTest::addColumn<QString>("before"); // placements "p:e …" made first
        QTest::addColumn<int>("placeholder");
        QTest::addColumn<int>("element");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<QString>("after");
        // The static map covers two placeholders of its row.
        QTest::newRow("wide at the row's start") << PaletteType::Static << "" << 0 << 0 << true << "0:0";
        QTest::newRow("wide in the row's middle") << PaletteType::Static << "" << 1 << 1 << true << "1:1";
        QTest::newRow("wide past the row's end") << PaletteType::Static << "2:0" << 3 << 0 << false << "2:0";
        QTest::newRow("wide over a covered one") << PaletteType::Static << "0:0" << 1 << 2 << true << "1:2";
        QTest::newRow("wide over two")
            << PaletteType::Dynamic << "4:0 5:1 6:2" << 4 << 10 << true << "4:10 6:2";
        QTest::newRow("narrow on a wide one's cover")
            << PaletteType::Dynamic << "8:13" << 9 << 3 << true << "9:3";
        QTest::newRow("narrow in the last column") << PaletteType::Dynamic << "" << 27 << 1 << true << "27:1";
        QTest::newRow("unknown element") << PaletteType::Posture << "0:3" << 2 << 6 << false << "0:3";
        QTest::newRow("placeholder 28") << PaletteType::Dynamic << "" << 28 << 0 << false << "";
    }
    void placing() {
        QFETCH(PaletteType, type);
        QFETCH(QString, before);
        QFETCH(int, placeholder);
        QFETCH(int, element);
        QFETCH(bool, fits);
        QFETCH(QString, after);
        Grid g = emptyGrid();
        for (const QString& pe : before.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            QVERIFY(place(type, g, pe.section(QLatin1Char(':'), 0, 0).toInt(),
                          pe.section(QLatin1Char(':'), 1).toInt()));
        QCOMPARE(place(type, g, placeholder, element), fits);
        QCOMPARE(placed(g), after);
    }

    // Saved, opened: the same placements; covered placeholders written as -1; every placeholder written.
    void roundTrip_data() {
        QTest::addColumn<PaletteType>("type");
        QTest::addColumn<QString>("placements");
        QTest::newRow("static") << PaletteType::Static << "0:0 2:1 9:2 24:0";
        QTest::newRow("dynamic") << PaletteType::Dynamic << "0:0 1:1 2:10 4:2 5:3 6:13 27:9";
        QTest::newRow("posture") << PaletteType::Posture << "0:0 2:3 4:4 6:5 10:1 26:2";
        QTest::newRow("empty") << PaletteType::Static << "";
    }
    void roundTrip() {
        QFETCH(PaletteType, type);
        QFETCH(QString, placements);
        Grid g = emptyGrid();
        for (const QString& pe : placements.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            QVERIFY(place(type, g, pe.section(QLatin1Char(':'), 0, 0).toInt(),
                          pe.section(QLatin1Char(':'), 1).toInt()));
        const QString path = m_dir.filePath(QStringLiteral("nouveau") + modelSuffix(type));
        QVERIFY(writeModel(path, type, g).ok());
        const QString text = QString::fromUtf8(readAll(path));
        QVERIFY2(text.startsWith(QLatin1String("[Layout]")), qPrintable(text));
        for (int p = 0; p < kPlaceholderCount; ++p)
            QVERIFY2(text.contains(QStringLiteral("\n%1=%2").arg(p).arg(g[size_t(p)])), qPrintable(text));
        const pelta::Result<ModelContents> back = readModel(path, type);
        QVERIFY2(back.ok(), qPrintable(back.message()));
        QCOMPARE(placed(back.value().grid), placements);
        QVERIFY(back.value().problems.isEmpty());
    }

    // Files that are not models fail with a message naming them; models naming what the page does not know
    // keep what it knows and say the rest, one line each.
    void badModels_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("isModel");
        QTest::addColumn<QString>("placements");
        QTest::addColumn<int>("problems");
        QByteArray binary(600, '\0');
        for (int i = 0; i < binary.size(); ++i)
            binary[i] = char((i * 37) % 256);
        QTest::newRow("garbage") << binary << false << "" << 0;
        QTest::newRow("text without [Layout]") << QByteArray("[Other]\n0=1\n") << false << "" << 0;
        QTest::newRow("empty file") << QByteArray() << false << "" << 0;
        QTest::newRow("unknown placeholders")
            << QByteArray("[Layout]\r\n0=0\r\n28=1\r\n-3=1\r\nabc=1\r\n9999999999=1\r\n") << true << "0:0"
            << 4;
        QTest::newRow("unknown elements")
            << QByteArray("[layout]\n0=2\n4=3\n5=x\n6=-7\n8=\n") << true << "0:2" << 4;
        QTest::newRow("element past its row, overlapping")
            << QByteArray("[Layout]\n3=0\n4=1\n5=0\n8=2\n") << true << "4:1 8:2" << 2;
        QTest::newRow("other sections, comments, blanks")
            << QByteArray("; a model\n[Info]\nx=1\n\n[ Layout ]\n 0 = 1 \n[Other]\n4=2\n") << true << "0:1"
            << 0;
    }
    void badModels() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, isModel);
        QFETCH(QString, placements);
        QFETCH(int, problems);
        const QString path = m_dir.filePath(QStringLiteral("bad.StaRpt"));
        QVERIFY(writeBytes(path, bytes));
        const pelta::Result<ModelContents> r = readModel(path, PaletteType::Static);
        QCOMPARE(r.ok(), isModel);
        if (!isModel) {
            QVERIFY2(r.message().contains(path), qPrintable(r.message()));
            return;
        }
        QCOMPARE(placed(r.value().grid), placements);
        QCOMPARE(r.value().problems.size(), problems);
    }

    // A folder that cannot be written: the message names the file, an existing model stays whole.
    void unwritable() {
        const QString blocker = m_dir.filePath(QStringLiteral("Documents"));
        QVERIFY(writeBytes(blocker, "not a folder"));
        const QString path = QDir(blocker).filePath(QStringLiteral("nouveau.StaRpt"));
        const pelta::Status s = writeModel(path, PaletteType::Static, emptyGrid());
        QVERIFY(!s.ok());
        QVERIFY2(s.message().contains(path), qPrintable(s.message()));
        QVERIFY(!readModel(path, PaletteType::Static).ok());
        QCOMPARE(readAll(blocker), QByteArray("not a folder"));
    }

    // The thumbnails of a new home: one readable picture per name, the practice's own kept.
    void pepites() {
        QTemporaryDir home;
        const QString own = QDir(home.path()).filePath(QStringLiteral("pepites/STATIC.BMP"));
        QVERIFY(QDir().mkpath(QFileInfo(own).path()));
        QImage mine(16, 16, QImage::Format_RGB32);
        mine.fill(Qt::red);
        QVERIFY(mine.save(own, "BMP"));
        const QStringList names = practice::pepiteNames();
        QCOMPARE(practice::writePepites(home.path()), int(names.size()) - 1);
        QCOMPARE(practice::writePepites(home.path()), 0);
        const QDir dir(QDir(home.path()).filePath(QStringLiteral("pepites")));
        QVERIFY(!dir.exists(QStringLiteral("static.svg")));
        QSet<QByteArray> drawings;
        for (const QString& name : names) {
            if (name == QLatin1String("static")) continue;
            QImageReader reader(dir.filePath(name + QStringLiteral(".svg")));
            const QImage image = reader.read();
            QVERIFY2(!image.isNull(), qPrintable(name + QLatin1Char(' ') + reader.errorString()));
            QCOMPARE(image.size(), QSize(64, 64));
            drawings.insert(practice::pepiteDrawing(name));
        }
        QCOMPARE(drawings.size(), names.size() - 1); // every element its own drawing
        QVERIFY(practice::pepiteDrawing(QStringLiteral("nothing")).isEmpty());
        // A home whose "pepites" is a file: said by -1, nothing else written.
        QTemporaryDir blocked;
        QVERIFY(writeBytes(QDir(blocked.path()).filePath(QStringLiteral("pepites")), "x"));
        QCOMPARE(practice::writePepites(blocked.path()), -1);
    }
};

QTEST_MAIN(TestReportPageModel)
#include "tst_report_page_model.moc"
