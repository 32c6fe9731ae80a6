// pbcouple on a fresh home: the home opens in the practice program as one it made itself, the coupled
// measurement is given to the patient named on the command line (examination of today, measurement row,
// linked records), the output tells images and force samples apart, and no Qt warning is printed.
#include "app_settings.h"
#include "testbackend.h"

#include <practice/ini_file.h>
#include <store/aliases.h>
#include <store/database.h>
#include <store/query.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

struct Run {
    int code = -1;
    QString out, err;
};

Run pbcouple(const QStringList& arguments) {
    QProcess p;
    p.start(QStringLiteral(PBCOUPLE_PATH), arguments);
    Run r;
    if (!p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The whole numbers of the output line that matches `pattern` (its captures); empty when no line does.
QList<int> numbers(const QString& out, const QString& pattern) {
    const QRegularExpressionMatch m =
        QRegularExpression(pattern, QRegularExpression::MultilineOption).match(out);
    QList<int> values;
    if (m.hasMatch())
        for (int i = 1; i <= m.lastCapturedIndex(); ++i)
            values << m.captured(i).toInt();
    return values;
}

} // namespace

class TestPbcouple : public QObject {
    Q_OBJECT

private slots:
    void recordsOnAFreshHomeForAPatient() {
        const QString home = testsupport::scratchDir(QStringLiteral("pbcouple")) + QStringLiteral("/home");
        QVERIFY(!QFileInfo::exists(home));
        const QStringList common{QStringLiteral("--home"), home, QStringLiteral("--duration"),
                                 QStringLiteral("2000")};

        // A home that does not exist yet is made as the practice program makes it.
        Run first = pbcouple(common);
        QVERIFY2(first.code == 0, qPrintable(first.out + first.err));
        QVERIFY2(first.err.isEmpty(), qPrintable(first.err)); // no Qt warning, nothing else either
        pelta::AppSettings settings(home);
        QString error;
        QVERIFY2(settings.load(&error), qPrintable(error));
        QVERIFY(settings.fileExisted());
        QCOMPARE(settings.backupDirectory(), home + QStringLiteral("/DATA.SAV"));
        QVERIFY2(QFileInfo(settings.backupDirectory()).isDir(), "the practice program would say the backup "
                                                                "folder is missing");
        QVERIFY(settings.createAlias());
        QCOMPARE(settings.text("Main", "NomAlias"), QStringLiteral("PELTAQOR"));
        QCOMPARE(settings.text("Main", "Language"), QStringLiteral("12"));
        QCOMPARE(settings.text("Main", "Database"), QStringLiteral("DATA"));
        QVERIFY(QFileInfo(home + QStringLiteral("/movies")).isDir());
        practice::IniFile engine;
        QVERIFY(engine.load(home + QStringLiteral("/PELTABOX.INI")));
        QCOMPARE(engine.text(QStringLiteral("PLATE"), QStringLiteral("Interface")), QStringLiteral("PCI"));

        // Images at 5 per second and the force samples at the chosen rate, on lines of their own.
        const QList<int> images = numbers(first.out, QStringLiteral("^images (\\d+) \\(5 per second\\)$"));
        const QList<int> samples =
            numbers(first.out, QStringLiteral("^force samples (\\d+) \\((\\d+) per second\\)$"));
        QVERIFY2(images.size() == 1 && samples.size() == 2, qPrintable(first.out));
        QCOMPARE(images[0], 10);  // 2 s at 5 images per second
        QCOMPARE(samples[0], 20); // 2 s at 10 samples per second, the default frequency
        QCOMPARE(samples[1], 10);

        // A patient of the practice.
        store::aliases::add(QStringLiteral("PBC"), home + QStringLiteral("/DATA"));
        store::Database db(QStringLiteral("PBC"), QStringLiteral("pbc"));
        db.connect();
        db.execute(
            QStringLiteral("INSERT INTO Patient (NOM, PRENOM, BIRTHDT, POIDS, TAILLE, POINTURE, CLASSE, "
                           "FK_USE) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("LEGRAND"), QStringLiteral("Élise"), QDate(1961, 5, 6), QStringLiteral("64,5"),
             QStringLiteral("168"), QStringLiteral("39"), 1, 1});
        store::Query key =
            db.query(QStringLiteral("SELECT PK_PAT FROM Patient WHERE NOM = ?"), {QStringLiteral("LEGRAND")});
        QVERIFY(key.next());
        const int patient = key.value(0).toInt();
        db.disconnect();

        // An unknown patient: said, and nothing recorded.
        const Run unknown =
            pbcouple(QStringList(common) << QStringLiteral("--patient") << QStringLiteral("9999"));
        QCOMPARE(unknown.code, 1);
        QVERIFY2(unknown.err.contains(QStringLiteral("9999")), qPrintable(unknown.err));
        QVERIFY(!unknown.out.contains(QStringLiteral("images")));

        const Run second =
            pbcouple(QStringList(common) << QStringLiteral("--patient") << QString::number(patient));
        QVERIFY2(second.code == 0, qPrintable(second.out + second.err));
        QVERIFY2(second.err.isEmpty(), qPrintable(second.err));
        const QList<int> id = numbers(second.out, QStringLiteral("^id (\\d+)$"));
        const QList<int> rows = numbers(
            second.out,
            QStringLiteral("^patient (\\d+) \\(LEGRAND Élise\\), examination (\\d+), measurement (\\d+)$"));
        QVERIFY2(id.size() == 1 && rows.size() == 3, qPrintable(second.out));
        QCOMPARE(rows[0], patient);
        const QList<int> secondImages =
            numbers(second.out, QStringLiteral("^images (\\d+) \\(5 per second\\)$"));
        const QList<int> secondSamples =
            numbers(second.out, QStringLiteral("^force samples (\\d+) \\((\\d+) per second\\)$"));
        QVERIFY2(secondImages.size() == 1 && secondSamples.size() == 2, qPrintable(second.out));

        db.connect();
        // The examination of today, with the patient's measures.
        store::Query exa = db.query(
            QStringLiteral("SELECT FK_PAT, DATE_EXA, POIDS, POINTURE, TAILLE FROM Examen WHERE PK_EXA = ?"),
            {rows[1]});
        QVERIFY(exa.next());
        QCOMPARE(exa.value(0).toInt(), patient);
        QCOMPARE(exa.value(1).toDate(), QDate::currentDate());
        QCOMPARE(exa.value(2).toString().trimmed(), QStringLiteral("64,5"));
        QCOMPARE(exa.value(3).toString().trimmed(), QStringLiteral("39"));
        QCOMPARE(exa.value(4).toString().trimmed(), QStringLiteral("168"));
        // The measurement row, completed from the record as the printed lines say it.
        store::Query mes =
            db.query(QStringLiteral("SELECT FK_EXA, FK_DAT, TYPE, NBIMAGE, DUREE, FREQUENCE, HEURE "
                                    "FROM Mesure WHERE PK_MES = ?"),
                     {rows[2]});
        QVERIFY(mes.next());
        QCOMPARE(mes.value(0).toInt(), rows[1]);
        QCOMPARE(mes.value(1).toInt(), id[0]);
        QCOMPARE(mes.value(2).toString().trimmed(), QStringLiteral("C"));
        QCOMPARE(mes.value(3).toInt(), secondImages[0]);
        QCOMPARE(mes.value(4).toDouble(), 2000.0);
        QCOMPARE(mes.value(5).toDouble(), double(secondSamples[1]));
        QVERIFY(!mes.value(6).isNull());
        // The record and its force record: the patient's weight, class and shoe size, every sample kept.
        store::Query data = db.query(
            QStringLiteral("SELECT TypeAcq, NbImages, Poids, VP FROM Data WHERE ID_Acq = ?"), {id[0]});
        QVERIFY(data.next());
        QCOMPARE(data.value(0).toInt(), 4);
        QCOMPARE(data.value(1).toInt(), secondImages[0]);
        QCOMPARE(data.value(2).toDouble(), 64.5);
        store::Query posturo =
            db.query(QStringLiteral("SELECT TypePatient, Pointure, Data FROM Posturo WHERE ID_Acq = ?"),
                     {data.value(3)});
        QVERIFY(posturo.next());
        QCOMPARE(posturo.value(0).toInt(), 1);
        QCOMPARE(posturo.value(1).toString().trimmed(), QStringLiteral("39"));
        QCOMPARE(posturo.value(2).toByteArray().size(),
                 qsizetype(secondSamples[0]) * 32); // 32 bytes a sample
        // Only the second run made rows.
        QCOMPARE(db.recordCount(QStringLiteral("Mesure")), qint64(1));
        QCOMPARE(db.recordCount(QStringLiteral("Data")), qint64(2));
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TestPbcouple test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pbcouple.moc"
