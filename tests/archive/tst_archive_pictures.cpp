// Pictures of measurements that travelled through an archive: pbrender draws each measurement in the home it
// was made in and in the home it was imported into, and the two pictures are the same pixel for pixel.
#include "archive_export.h"
#include "archive_import.h"
#include "import_fixtures.h"
#include "store/aliases.h"
#include "store/database.h"
#include "store/query.h"
#include "support/drawing_records.h"
#include "testbackend.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

// Exports four measurements of different types from home A, imports them into home B, and compares
// pbrender's picture of each record in both homes.
class TestArchivePictures : public QObject {
    Q_OBJECT

    QTemporaryDir m_out;

    // Runs pbrender on one record of a home and loads the PNG it writes into m_out under the given
    // name.
    QImage render(const QString& home, int id, const QStringList& view, const QString& name) {
        const QString out = m_out.filePath(name + QStringLiteral(".png"));
        QProcess p;
        p.start(QStringLiteral(PBRENDER_PATH),
                QStringList{QStringLiteral("--home"), home} + view +
                    QStringList{QString::number(id), QStringLiteral("1"), QStringLiteral("0"),
                                QStringLiteral("1"), QStringLiteral("300x300"), out});
        // A run that times out after 120 s or exits with a nonzero code yields a null image, which
        // the caller's isNull check reports with the type.
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            qWarning("pbrender failed: %s", p.readAllStandardError().constData());
            return {};
        }
        // Both pictures are converted to 32-bit RGB, so the equality test compares like formats
        // and the raw scan can read the pixels as QRgb values.
        return QImage(out).convertToFormat(QImage::Format_RGB32);
    }

private slots:
    void picturesEqual() {
        using namespace drawingtest;
        importtest::TargetHome a = importtest::makeTarget(testsupport::Backend::SQLite);
        const QString alias = a.db->alias();
        // Static, dynamic, posture and coupled acquisitions, stored under A's alias; storeRecord
        // returns each record's key.
        TAcqui s = makeStatic(9), d = makeDynamic(9, 20), p = makePosture(9, 40), c = makeCoupled(7, 40);
        const QList<int> records{storeRecord(s, alias), storeRecord(d, alias), storeRecord(p, alias),
                                 storeRecord(c, alias)};
        const int patient = importtest::addRow(*a.db, QStringLiteral("Patient"),
                                               {{QStringLiteral("NOM"), QStringLiteral("IMAGE")},
                                                {QStringLiteral("PRENOM"), QStringLiteral("Paul")}});
        const int exam =
            importtest::addRow(*a.db, QStringLiteral("Examen"), {{QStringLiteral("FK_PAT"), patient}});
        const QStringList types{QStringLiteral("S"), QStringLiteral("D"), QStringLiteral("P"),
                                QStringLiteral("C")};
        // The measurement times 10:00 to 10:03 follow the order of types, so ordering B's rows by
        // HEURE pairs each imported key with records[i].
        for (int i = 0; i < 4; ++i)
            importtest::addRow(*a.db, QStringLiteral("Mesure"),
                               {{QStringLiteral("FK_EXA"), exam},
                                {QStringLiteral("TYPE"), types[i]},
                                {QStringLiteral("FK_DAT"), records[i]},
                                {QStringLiteral("HEURE"), QTime(10, i)}});
        const QString archive = m_out.filePath(QStringLiteral("PICTURES.PLX"));
        QString error;
        QVERIFY2(exchange::exportArchive(*a.db, a.home, {patient, {exam}, archive}, {}, nullptr, &error),
                 qPrintable(error));

        // B uses the backend of the current run, so the import is checked on each backend that
        // runOnBackends goes through.
        importtest::TargetHome b = importtest::makeTarget(testsupport::currentBackend());
        // Rows already there, so that the imported records get other keys than in A.
        for (int i = 0; i < 3; ++i)
            importtest::addRow(*b.db, QStringLiteral("Data"), {{QStringLiteral("TypeAcq"), 0}});
        importtest::addRow(*b.db, QStringLiteral("Posturo"), {{QStringLiteral("TypeAcq"), 4}});
        QVERIFY2(exchange::importArchive(*b.db, b.home, archive, 1, {}, nullptr, &error), qPrintable(error));
        QList<int> imported;
        store::Query q = b.db->query(QStringLiteral("SELECT FK_DAT FROM Mesure ORDER BY HEURE"));
        while (q.next())
            imported << q.value(0).toInt();
        QCOMPARE(imported.size(), 4);
        for (int i = 0; i < 4; ++i) {
            // Differing keys prove that B's picture is drawn from the imported rows and not from
            // rows that happen to share A's keys.
            QVERIFY(imported[i] != records[i]);
            // The coupled picture with its force-platform view (ellipse, grid, sample boxes) reads the
            // posture record through VP.
            const QStringList view = types[i] == QLatin1String("C")
                                         ? QStringList{QStringLiteral("--parts"), QStringLiteral("7")}
                                         : QStringList{};
            const QImage inA = render(a.home, records[i], view, QStringLiteral("a_") + types[i]);
            const QImage inB = render(b.home, imported[i], view, QStringLiteral("b_") + types[i]);
            QVERIFY2(!inA.isNull() && !inB.isNull(), qPrintable(types[i]));
            // Checks that at least one pixel differs from the top-left one, so that two blank
            // pictures cannot pass the equality test.
            QVERIFY2(std::any_of(reinterpret_cast<const QRgb*>(inA.constBits()),
                                 reinterpret_cast<const QRgb*>(inA.constBits()) + inA.width() * inA.height(),
                                 [&](QRgb px) { return px != inA.pixel(0, 0); }),
                     qPrintable(QStringLiteral("the picture of %1 is blank").arg(types[i])));
            // QImage equality compares size, format and every pixel.
            QVERIFY2(inA == inB, qPrintable(QStringLiteral("the pictures of %1 differ").arg(types[i])));
        }
    }
};

// A core application is enough here, since the drawing is done in the pbrender processes.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TestArchivePictures test;
    return testsupport::runOnBackends(test, argc, argv);
}

#include "tst_archive_pictures.moc"
