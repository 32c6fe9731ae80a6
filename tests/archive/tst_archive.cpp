// Exchange archives: a home on SQLite exports, a home on the backend under test imports, and back; archives
// of older layouts and of the older program's Paradox tables; a table of bad archives that change nothing.
#include "archive_export.h"
#include "archive_fixtures.h"
#include "archive_import.h"
#include "import_fixtures.h"
#include "store/database.h"
#include "store/query.h"
#include "store/table.h"
#include "testbackend.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace archivetest;
using importtest::TargetHome;

namespace {

// The key of the importing user. Every import here passes it, and compareExam expects it in the
// FK_USE of each added examination and measurement.
constexpr int kUser = 1;

// The values of a row but `skip`, as comparable text (BLOBs as their bytes).
QVariantMap rowOf(store::Database& db, const QString& table, const QString& keyField, const QVariant& key,
                  const QStringList& skip) {
    // A missing row gives one "<missing>" entry holding the key, so a comparison fails and shows
    // which row was absent.
    store::Table t(db, table);
    t.open();
    QVariantMap values;
    if (!t.locate({keyField}, {key})) {
        values.insert(QStringLiteral("<missing>"), key);
        return values;
    }
    for (const store::FieldDef& f : t.definition().fields) {
        if (skip.contains(f.name, Qt::CaseInsensitive)) continue;
        // Field names are uppercased so that a backend's name case does not matter. Null stays an
        // invalid QVariant, which keeps it distinct from an empty string, and other values compare
        // as text.
        values.insert(f.name.toUpper(), f.type == store::FieldType::Blob ? QVariant(t.asBlob(f.name))
                                        : t.isNull(f.name)               ? QVariant()
                                                           : QVariant(t.value(f.name).toString()));
    }
    return values;
}

QVariant fieldOf(store::Database& db, const QString& table, const QString& keyField, const QVariant& key,
                 const QString& field) {
    return importtest::fieldOf(db, table, keyField, key, field);
}

QList<int> keysWhere(store::Database& db, const QString& table, const QString& key, const QString& field,
                     int value) {
    QList<int> keys;
    // Rows come back in ascending key order, so the i-th keys of two homes pair up in insertion
    // order. Table and field names are placed in the SQL text, and only `value` is bound.
    store::Query q = db.query(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1").arg(key, table, field), {value});
    while (q.next())
        keys << q.value(0).toInt();
    return keys;
}

// The name a key stands for in a table of names.
QString nameOf(store::Database& db, const QString& table, const QString& keyField, const QVariant& key,
               const QString& field = QStringLiteral("NOM")) {
    if (key.isNull()) return QStringLiteral("<none>");
    return fieldOf(db, table, keyField, key, field).toString();
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    // An unreadable file gives a marker instead of empty bytes, so a missing video never equals an
    // empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Finds the sample patient by its FLAG1 marker. It returns the key when exactly one row matches,
// otherwise minus the count: no row gives 0 and two rows give -2. Either way, a `> 0` check fails.
int patientIn(store::Database& db) {
    const QList<int> keys =
        keysWhere(db, QStringLiteral("Patient"), QStringLiteral("PK_PAT"), QStringLiteral("FLAG1"), 7);
    return keys.size() == 1 ? keys.first() : -keys.size();
}

void comparePosturo(store::Database& a, int keyA, store::Database& b, int keyB) {
    // The key and the foreign keys differ between homes. The norm is compared by name below
    // instead.
    const QStringList skip{QStringLiteral("ID_Acq"), QStringLiteral("FK_NORM"), QStringLiteral("FK_STIMU")};
    QCOMPARE(rowOf(b, QStringLiteral("Posturo"), QStringLiteral("ID_Acq"), keyB, skip),
             rowOf(a, QStringLiteral("Posturo"), QStringLiteral("ID_Acq"), keyA, skip));
    QCOMPARE(nameOf(b, QStringLiteral("Norme"), QStringLiteral("PK_NORME"),
                    fieldOf(b, QStringLiteral("Posturo"), QStringLiteral("ID_Acq"), keyB,
                            QStringLiteral("FK_NORM"))),
             nameOf(a, QStringLiteral("Norme"), QStringLiteral("PK_NORME"),
                    fieldOf(a, QStringLiteral("Posturo"), QStringLiteral("ID_Acq"), keyA,
                            QStringLiteral("FK_NORM"))));
}

// The examination `exB` of home B against `exA` of home A: every field but the keys, the names the keys stand
// for, the measurements with their records and video bytes; added rows carry the importing user.
void compareExam(const TargetHome& A, int exA, const TargetHome& B, int exB) {
    // Keys differ between homes, so key fields are skipped and each reference is compared through
    // the name or row it points to.
    store::Database& a = *A.db;
    store::Database& b = *B.db;
    const QStringList skip{QStringLiteral("PK_EXA"), QStringLiteral("FK_PAT"), QStringLiteral("FK_USE"),
                           QStringLiteral("FK_PTH"), QStringLiteral("FK_PRE")};
    QCOMPARE(rowOf(b, QStringLiteral("Examen"), QStringLiteral("PK_EXA"), exB, skip),
             rowOf(a, QStringLiteral("Examen"), QStringLiteral("PK_EXA"), exA, skip));
    // The added examination belongs to the importing user, not to the user stored in the archive.
    QCOMPARE(
        fieldOf(b, QStringLiteral("Examen"), QStringLiteral("PK_EXA"), exB, QStringLiteral("FK_USE")).toInt(),
        kUser);
    auto exField = [](store::Database& db, int key, const char* f) {
        return fieldOf(db, QStringLiteral("Examen"), QStringLiteral("PK_EXA"), key, QLatin1String(f));
    };
    QCOMPARE(nameOf(b, QStringLiteral("Path"), QStringLiteral("PK_PTH"), exField(b, exB, "FK_PTH")),
             nameOf(a, QStringLiteral("Path"), QStringLiteral("PK_PTH"), exField(a, exA, "FK_PTH")));
    // The prescriber is compared as its whole row except its key.
    const QStringList presSkip{QStringLiteral("PK_PRE")};
    QCOMPARE(rowOf(b, QStringLiteral("Pres"), QStringLiteral("PK_PRE"), exField(b, exB, "FK_PRE"), presSkip),
             rowOf(a, QStringLiteral("Pres"), QStringLiteral("PK_PRE"), exField(a, exA, "FK_PRE"), presSkip));

    // Measurements are paired by position in ascending key order in each home.
    const QList<int> mesA =
        keysWhere(a, QStringLiteral("Mesure"), QStringLiteral("PK_MES"), QStringLiteral("FK_EXA"), exA);
    const QList<int> mesB =
        keysWhere(b, QStringLiteral("Mesure"), QStringLiteral("PK_MES"), QStringLiteral("FK_EXA"), exB);
    QCOMPARE(mesB.size(), mesA.size());
    const QStringList mesSkip{QStringLiteral("PK_MES"),     QStringLiteral("FK_EXA"),
                              QStringLiteral("FK_USE"),     QStringLiteral("FK_DAT"),
                              QStringLiteral("Video_left"), QStringLiteral("Video_right")};
    for (int i = 0; i < mesA.size(); ++i) {
        auto mes = [](store::Database& db, int key, const char* f) {
            return fieldOf(db, QStringLiteral("Mesure"), QStringLiteral("PK_MES"), key, QLatin1String(f));
        };
        QCOMPARE(rowOf(b, QStringLiteral("Mesure"), QStringLiteral("PK_MES"), mesB[i], mesSkip),
                 rowOf(a, QStringLiteral("Mesure"), QStringLiteral("PK_MES"), mesA[i], mesSkip));
        QCOMPARE(mes(b, mesB[i], "FK_USE").toInt(), kUser);
        // Import may rename a video. Only presence, suffix and bytes must match.
        for (const char* video : {"Video_left", "Video_right"}) {
            const QString va = mes(a, mesA[i], video).toString(), vb = mes(b, mesB[i], video).toString();
            QCOMPARE(vb.isEmpty(), va.isEmpty());
            if (va.isEmpty()) continue;
            QCOMPARE(QFileInfo(vb).suffix(), QFileInfo(va).suffix());
            QCOMPARE(fileBytes(B.home + QStringLiteral("/movies/") + vb),
                     fileBytes(A.home + QStringLiteral("/movies/") + va));
        }
        const QString type = mes(a, mesA[i], "TYPE").toString();
        const QVariant datA = mes(a, mesA[i], "FK_DAT"), datB = mes(b, mesB[i], "FK_DAT");
        // `continue` skips the "Data" checks below, which do not apply to this row.
        if (type == QLatin1String("W")) {
            // A "W" row carries its force-platform record only, under the new key.
            comparePosturo(a, datA.toInt(), b, datB.toInt());
            continue;
        }
        // VP is skipped here because for "C" it is a key and is checked separately.
        const QStringList dataSkip{QStringLiteral("ID_Acq"), QStringLiteral("VP")};
        QCOMPARE(rowOf(b, QStringLiteral("Data"), QStringLiteral("ID_Acq"), datB, dataSkip),
                 rowOf(a, QStringLiteral("Data"), QStringLiteral("ID_Acq"), datA, dataSkip));
        const QVariant vpA =
            fieldOf(a, QStringLiteral("Data"), QStringLiteral("ID_Acq"), datA, QStringLiteral("VP"));
        const QVariant vpB =
            fieldOf(b, QStringLiteral("Data"), QStringLiteral("ID_Acq"), datB, QStringLiteral("VP"));
        // For "C", VP names a force-platform row, which is compared through that row. For the
        // others it is a plain value (0 in the sample) and must be equal.
        if (type == QLatin1String("C"))
            comparePosturo(a, vpA.toInt(), b, vpB.toInt());
        else
            QCOMPARE(vpB, vpA);
    }
}

// The profession is compared by name, since FK_PRO differs between homes.
void comparePatient(const TargetHome& A, int patA, const TargetHome& B, int patB) {
    const QStringList skip{QStringLiteral("PK_PAT"), QStringLiteral("FK_USE"), QStringLiteral("FK_PRO")};
    QCOMPARE(rowOf(*B.db, QStringLiteral("Patient"), QStringLiteral("PK_PAT"), patB, skip),
             rowOf(*A.db, QStringLiteral("Patient"), QStringLiteral("PK_PAT"), patA, skip));
    auto pro = [](const TargetHome& h, int key) {
        return nameOf(*h.db, QStringLiteral("Prof"), QStringLiteral("PK_PRO"),
                      fieldOf(*h.db, QStringLiteral("Patient"), QStringLiteral("PK_PAT"), key,
                              QStringLiteral("FK_PRO")),
                      QStringLiteral("Nom"));
    };
    QCOMPARE(pro(B, patB), pro(A, patA));
}

QList<int> examsOf(store::Database& db, int patient) {
    return keysWhere(db, QStringLiteral("Examen"), QStringLiteral("PK_EXA"), QStringLiteral("FK_PAT"),
                     patient);
}

// Hidden entries are included and the list is sorted, so any leftover scratch or temporary file
// shows as a difference.
QStringList dirListing(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

// m_a is a SQLite home filled once, and m_good is its archive, exported once in initTestCase and
// reused by the other tests. Tests that add rows to m_a delete them again before they end.
class TestArchive : public QObject {
    Q_OBJECT

    TargetHome m_a;
    Sample m_sample;
    QTemporaryDir m_out;
    QString m_good; // the sample's whole archive

    // The import error goes to `error` when it is given. It is logged only when the caller does
    // not take it.
    bool importInto(const TargetHome& h, const QString& archive, exchange::ImportCounts* counts = nullptr,
                    QString* error = nullptr) {
        QString e;
        // The empty `{}` is passed where exportArchive, elsewhere in this file, takes the progress
        // callback.
        const bool ok = exchange::importArchive(*h.db, h.home, archive, kUser, {}, counts, &e);
        if (error) *error = e;
        if (!ok && !error) qWarning("import refused: %s", qPrintable(e));
        return ok;
    }

private slots:
    // Exports the sample's patient and both examinations. The progress callback records each
    // fraction and returns true to go on. Three videos are expected: media1 from "S", media2 and
    // media3 from "C".
    void initTestCase() {
        m_a = importtest::makeTarget(testsupport::Backend::SQLite);
        m_sample = fillSample(m_a);
        m_good = m_out.filePath(QStringLiteral("SAMPLE.PLX"));
        exchange::ExportCounts counts;
        QString error;
        QList<double> fractions;
        QVERIFY2(exchange::exportArchive(
                     *m_a.db, m_a.home, {m_sample.patient, m_sample.exams, m_good},
                     [&](double f) {
                         fractions << f;
                         return true;
                     },
                     &counts, &error),
                 qPrintable(error));
        QCOMPARE(counts.examinations, 2);
        QCOMPARE(counts.measurements, 5);
        QCOMPARE(counts.videos, 3);
        QVERIFY(!fractions.isEmpty());
        // Progress must end at exactly 1.0.
        QCOMPARE(fractions.last(), 1.0);
    }

    // The archive is a plain zip: the tables' file, the manifest, and the videos under their names, stored.
    void archiveLayout() {
        // Each video entry must be stored, not compressed, and must equal its file in A's movies
        // folder.
        const QList<ZipEntry> entries = readZip(m_good);
        QStringList names;
        for (const ZipEntry& e : entries) {
            names << e.name;
            if (e.name.endsWith(QLatin1String(".avi")) || e.name.endsWith(QLatin1String(".mp4"))) {
                QVERIFY2(e.stored, qPrintable(e.name));
                QCOMPARE(e.bytes, fileBytes(m_a.home + QStringLiteral("/movies/") + e.name));
            }
        }
        names.sort();
        // Exactly five entries: nothing else, such as a scratch file, may be packed.
        QCOMPARE(names, (QStringList{QStringLiteral("TmpExchange.sqlite"), QStringLiteral("manifest.json"),
                                     QStringLiteral("media1.avi"), QStringLiteral("media2.avi"),
                                     QStringLiteral("media3.mp4")}));
    }

    // A → B (the backend under test) → A: every copied field equal but the keys, records and videos byte
    // for byte; the way back finds the patient in A and adds the examinations to it.
    void roundTrip() {
        TargetHome b = importtest::makeTarget(testsupport::currentBackend());
        // The backup folder's listing is taken before the import, so the test can show that the
        // import added nothing there.
        const QStringList bakBefore = dirListing(b.home + QStringLiteral("/DATA.BAK"));
        exchange::ImportCounts counts;
        QVERIFY(importInto(b, m_good, &counts));
        QCOMPARE(counts.patientsAdded, 1);
        QCOMPARE(counts.examinations, 2);
        QCOMPARE(counts.measurements, 5);
        QCOMPARE(counts.videos, 3);
        QCOMPARE(dirListing(b.home + QStringLiteral("/DATA.BAK")), bakBefore);
        const int patB = patientIn(*b.db);
        QVERIFY(patB > 0);
        comparePatient(m_a, m_sample.patient, b, patB);
        const QList<int> exB = examsOf(*b.db, patB);
        QCOMPARE(exB.size(), 2);
        for (int i = 0; i < 2; ++i)
            compareExam(m_a, m_sample.exams[i], b, exB[i]);
        // The way back is skipped when the first half failed, so A is not changed on top of a
        // failure.
        if (QTest::currentTestFailed()) return;

        const QString back = m_out.filePath(QStringLiteral("BACK.PLX"));
        QString error;
        QVERIFY2(exchange::exportArchive(*b.db, b.home, {patB, exB, back}, {}, nullptr, &error),
                 qPrintable(error));
        // A already holds this patient, so the import adds none and attaches the examinations to
        // the sample patient.
        QVERIFY(importInto(m_a, back, &counts));
        QCOMPARE(counts.patientsAdded, 0);
        const QList<int> exA = examsOf(*m_a.db, m_sample.patient);
        // Two original examinations plus two imported ones. The imported ones have the higher
        // keys, so they are at indexes 2 and 3.
        QCOMPARE(exA.size(), 4);
        for (int i = 0; i < 2; ++i)
            compareExam(m_a, m_sample.exams[i], m_a, exA[2 + i]);
        // Put A back as the other tests expect it.
        for (int i = 2; i < 4; ++i)
            m_a.db->execute(QStringLiteral("DELETE FROM Mesure WHERE FK_EXA = ?"), {exA[i]});
        for (int i = 2; i < 4; ++i)
            m_a.db->execute(QStringLiteral("DELETE FROM Examen WHERE PK_EXA = ?"), {exA[i]});
    }

    // The same archive twice: one patient, the examinations twice.
    void sameArchiveTwice() {
        // The same archive twice into one fresh home: the patient is found the second time, and
        // each examination is added again.
        TargetHome b = importtest::makeTarget(testsupport::currentBackend());
        exchange::ImportCounts first, second;
        QVERIFY(importInto(b, m_good, &first));
        QVERIFY(importInto(b, m_good, &second));
        QCOMPARE(first.patientsAdded, 1);
        QCOMPARE(second.patientsAdded, 0);
        const int pat = patientIn(*b.db);
        QVERIFY(pat > 0);
        const QList<int> ex = examsOf(*b.db, pat);
        QCOMPARE(ex.size(), 4);
        for (int i = 0; i < 4; ++i)
            compareExam(m_a, m_sample.exams[i % 2], b, ex[i]);
        // Three videos per import, stored under six distinct names.
        QCOMPARE(QDir(b.home + QStringLiteral("/movies")).entryList(QDir::Files).size(), 6);
        // The names behind the keys were found the second time, not added again.
        QCOMPARE(importtest::rows(*b.db, QStringLiteral("Path")),
                 importtest::rows(*importtest::makeTarget(testsupport::currentBackend()).db,
                                  QStringLiteral("Path")) +
                     1);
    }

    // Archives of older layouts, ours and the older program's Paradox tables: missing fields take their
    // defaults, dates come from "DATE".
    void olderLayouts_data() {
        QTest::addColumn<bool>("paradox");
        QTest::addColumn<bool>("older");
        QTest::newRow("ours, older fields") << false << true;
        QTest::newRow("Paradox, older fields") << true << true;
        QTest::newRow("Paradox, current fields") << true << false;
    }
    void olderLayouts() {
        QFETCH(bool, paradox);
        QFETCH(bool, older);
        // With `older`, the archive's tables lose fields that older layouts lacked, and the
        // patient's and examination's dates move to "DATE". Without it, the tables stay as
        // exported.
        auto change = [&](store::Database& db) {
            if (!older) return;
            reshapeTable(db, QStringLiteral("TmpPat"), {QStringLiteral("CLASSE"), QStringLiteral("FLAG")},
                         {{QStringLiteral("DATE_PAT"), QStringLiteral("DATE")}});
            reshapeTable(db, QStringLiteral("TmpExa"), {QStringLiteral("CLASSE")},
                         {{QStringLiteral("DATE_EXA"), QStringLiteral("DATE")}});
            reshapeTable(db, QStringLiteral("TmpData"), {QStringLiteral("Zipped")}, {});
            reshapeTable(db, QStringLiteral("TmpMes"), {QStringLiteral("FLAG1"), QStringLiteral("FLAG2")},
                         {});
        };
        const QString path = m_out.filePath(QStringLiteral("OLDER.PLX"));
        // The rewrite of our own layout also drops the manifest, as for an archive without one.
        QVERIFY(paradox ? rewriteAsParadox(m_good, path, change)
                        : rewriteTables(m_good, path, change, false));
        TargetHome b = importtest::makeTarget(testsupport::currentBackend());
        exchange::ImportCounts counts;
        QVERIFY(importInto(b, path, &counts));
        QCOMPARE(counts.measurements, 5);
        // The patient is found by its FLAG2 marker.
        const QList<int> pats =
            keysWhere(*b.db, QStringLiteral("Patient"), QStringLiteral("PK_PAT"), QStringLiteral("FLAG2"), 9);
        QCOMPARE(pats.size(), 1);
        const QList<int> ex = examsOf(*b.db, pats[0]);
        QCOMPARE(ex.size(), 2);
        // With current fields, the import must equal the sample as fully as in the round trip.
        if (!older) {
            comparePatient(m_a, m_sample.patient, b, pats[0]);
            for (int i = 0; i < 2; ++i)
                compareExam(m_a, m_sample.exams[i], b, ex[i]);
            return;
        }
        auto pat = [&](const char* f) {
            return fieldOf(*b.db, QStringLiteral("Patient"), QStringLiteral("PK_PAT"), pats[0],
                           QLatin1String(f));
        };
        // The date comes from the renamed "DATE" field.
        QCOMPARE(pat("DATE_PAT").toDate(), QDate(2020, 5, 4));
        // FLAG was dropped, so the imported row must carry "A".
        QCOMPARE(pat("FLAG").toString(), QStringLiteral("A"));
        QCOMPARE(pat("CLASSE").toInt(), 1); // an adult, as no class was given
        QCOMPARE(fieldOf(*b.db, QStringLiteral("Examen"), QStringLiteral("PK_EXA"), ex[1],
                         QStringLiteral("DATE_EXA"))
                     .toDate(),
                 QDate(2021, 3, 11));
        // The first examination holds the "S", "D", "P" and "C" measurements, in that key order.
        // mes[0] is "S".
        const QList<int> mes = keysWhere(*b.db, QStringLiteral("Mesure"), QStringLiteral("PK_MES"),
                                         QStringLiteral("FK_EXA"), ex[0]);
        QCOMPARE(mes.size(), 4);
        const QVariant dat = fieldOf(*b.db, QStringLiteral("Mesure"), QStringLiteral("PK_MES"), mes[0],
                                     QStringLiteral("FK_DAT"));
        // Zipped was dropped, so it reads 0. The other record fields and the blob must still
        // arrive unchanged.
        QCOMPARE(
            fieldOf(*b.db, QStringLiteral("Data"), QStringLiteral("ID_Acq"), dat, QStringLiteral("Zipped"))
                .toInt(),
            0);
        QCOMPARE(
            fieldOf(*b.db, QStringLiteral("Data"), QStringLiteral("ID_Acq"), dat, QStringLiteral("ID_Pla"))
                .toInt(),
            5);
        const QVariant datA = fieldOf(*m_a.db, QStringLiteral("Mesure"), QStringLiteral("PK_MES"),
                                      m_sample.measurements[0], QStringLiteral("FK_DAT"));
        QCOMPARE(
            fieldOf(*b.db, QStringLiteral("Data"), QStringLiteral("ID_Acq"), dat, QStringLiteral("Data"))
                .toByteArray(),
            fieldOf(*m_a.db, QStringLiteral("Data"), QStringLiteral("ID_Acq"), datA, QStringLiteral("Data"))
                .toByteArray());
    }

    // Fields this program does not know are ignored.
    void unknownFieldsIgnored() {
        // One extra field is added to the patient table and one to the measurement table. The
        // import must still bring all five measurements.
        const QString path = m_out.filePath(QStringLiteral("UNKNOWN.PLX"));
        QVERIFY(rewriteTables(m_good, path, [](store::Database& db) {
            db.addField(QStringLiteral("TmpPat"), {QStringLiteral("AVENIR"), store::FieldType::Alpha, 10});
            db.addField(QStringLiteral("TmpMes"), {QStringLiteral("AUTRE"), store::FieldType::Integer, 0});
        }));
        TargetHome b = importtest::makeTarget(testsupport::currentBackend());
        exchange::ImportCounts counts;
        QVERIFY(importInto(b, path, &counts));
        QCOMPARE(counts.measurements, 5);
    }

    // Bad archives are refused whole: the database and movies/ stay as they were, DATA.BAK is untouched.
    void badArchives_data() {
        // Each row names one way of spoiling the good archive, and badArchives builds the matching
        // file.
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"dot-dot with slashes",
                                 "dot-dot with backslashes",
                                 "absolute name",
                                 "drive name",
                                 "link",
                                 "same name twice",
                                 "same name in another case",
                                 "declared 4 GB",
                                 "absurd compression ratio",
                                 "CRC error",
                                 "truncated",
                                 "not a zip",
                                 "missing TmpData",
                                 "missing TmpPat",
                                 "two patient rows",
                                 "record missing after a stored video",
                                 "newer format",
                                 "counts differ from manifest",
                                 "not .PLX",
                                 "10 001 entries",
                                 "video name leaving its folder beside a stored one"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void badArchives() {
        QFETCH(QString, kind);
        // Only "not .PLX" uses a .ZIP name. Every other kind is a .PLX file.
        const QString path = m_out.filePath(kind == QLatin1String("not .PLX") ? QStringLiteral("BAD.ZIP")
                                                                              : QStringLiteral("BAD.PLX"));
        // The same path serves every row, so any file left by an earlier row is removed first.
        QFile::remove(path);
        QList<ZipEntry> entries = readZip(m_good);
        // Every case starts from the good archive's five entries.
        QVERIFY(entries.size() == 5);
        // Adds one entry and rewrites the whole archive from the list.
        auto plus = [&](ZipEntry e) {
            entries << e;
            return writeZip(path, entries);
        };
        // Replaces raw bytes in the zip file itself. `to` must have the same length as `from`, so
        // no header offset moves. It returns false when the pattern is absent.
        auto patchBytes = [&](const QByteArray& from, const QByteArray& to) {
            QFile f(path);
            if (!f.open(QIODevice::ReadWrite)) return false;
            QByteArray all = f.readAll();
            if (!all.contains(from)) return false;
            all.replace(from, to);
            f.seek(0);
            return f.write(all) == all.size();
        };
        bool made = false;
        // Entry names that try to leave the extraction folder by relative steps, a root or a
        // drive.
        if (kind == QLatin1String("dot-dot with slashes"))
            made = plus({QStringLiteral("movies/../../evil.avi"), "x"});
        else if (kind == QLatin1String("dot-dot with backslashes"))
            made = plus({QStringLiteral("..\\..\\evil.avi"), "x"});
        else if (kind == QLatin1String("absolute name"))
            made = plus({QStringLiteral("/tmp/evil.avi"), "x"});
        else if (kind == QLatin1String("drive name"))
            made = plus({QStringLiteral("C:\\evil.avi"), "x"});
        else if (kind == QLatin1String("link"))
            made = plus({QStringLiteral("media9.avi"), "/etc/passwd", false, true});
        else if (kind == QLatin1String("same name twice"))
            made = plus({QStringLiteral("medib1.avi"), "other"}) && patchBytes("medib1.avi", "media1.avi");
        else if (kind == QLatin1String("same name in another case"))
            made = plus({QStringLiteral("MEDIA1.AVI"), "other"});
        else if (kind == QLatin1String("declared 4 GB")) {
            // A stored entry of 16 bytes whose headers declare 0xFFFFFFF0 bytes.
            made = writeZip(path, {ZipEntry{QStringLiteral("big.avi"), QByteArray(16, 'z'), true}});
            // In a local header, offset 22 holds the uncompressed size; in the central header,
            // offset 24 does. Only the declared size changes, while the 16 stored bytes and their
            // CRC stay.
            QFile f(path);
            made = made && f.open(QIODevice::ReadWrite);
            QByteArray all = f.readAll();
            const QByteArray size("\xF0\xFF\xFF\xFF", 4);
            const qsizetype local = all.indexOf(QByteArray("PK\x03\x04", 4));
            const qsizetype central = all.indexOf(QByteArray("PK\x01\x02", 4));
            made = made && local >= 0 && central >= 0;
            all.replace(local + 22, 4, size);
            all.replace(central + 24, 4, size);
            f.seek(0);
            made = made && f.write(all) == all.size();
        } else if (kind == QLatin1String("absurd compression ratio"))
            made = plus({QStringLiteral("zeros.avi"), QByteArray(20 << 20, '\0')});
        else if (kind == QLatin1String("CRC error")) {
            // The video is stored uncompressed, so 64 of its bytes from offset 1000 appear
            // verbatim in the zip. Changing one of them there leaves the CRC in the headers wrong.
            const QByteArray video = fileBytes(m_a.home + QStringLiteral("/movies/media2.avi"));
            made = writeZip(path, entries);
            QByteArray changed = video.mid(1000, 64);
            changed[10] = char(changed[10] ^ 0x55);
            made = made && patchBytes(video.mid(1000, 64), changed);
        } else if (kind == QLatin1String("truncated")) {
            const QByteArray all = fileBytes(m_good);
            QFile f(path);
            // Only the first half of the good archive's bytes.
            made = f.open(QIODevice::WriteOnly) && f.write(all.left(all.size() / 2)) > 0;
        } else if (kind == QLatin1String("not a zip")) {
            QFile f(path);
            // 5000 identical bytes with no zip structure.
            made = f.open(QIODevice::WriteOnly) && f.write(QByteArray(5000, 'j')) > 0;
        } else if (kind == QLatin1String("missing TmpData"))
            made = rewriteTables(m_good, path,
                                 [](store::Database& db) { db.dropTable(QStringLiteral("TmpData")); });
        else if (kind == QLatin1String("missing TmpPat"))
            made = rewriteTables(m_good, path,
                                 [](store::Database& db) { db.dropTable(QStringLiteral("TmpPat")); });
        else if (kind == QLatin1String("two patient rows"))
            made = rewriteTables(m_good, path, [](store::Database& db) {
                // A second row in the archive's patient table.
                importtest::addRow(db, QStringLiteral("TmpPat"),
                                   {{QStringLiteral("NOM"), QStringLiteral("AUTRE")}});
            });
        else if (kind == QLatin1String("record missing after a stored video"))
            // The coupled measurement comes after the static one, whose video is stored by then.
            made = rewriteTables(m_good, path, [](store::Database& db) {
                // Removes the "C" record, type 4, so its measurement names a missing record.
                db.execute(QStringLiteral("DELETE FROM TmpData WHERE TypeAcq = 4"));
            });
        else if (kind == QLatin1String("newer format") ||
                 kind == QLatin1String("counts differ from manifest")) {
            // Only the manifest changes: either a format number above the one used elsewhere here,
            // or one measurement fewer than the tables hold.
            for (ZipEntry& e : entries)
                if (e.name == QLatin1String("manifest.json"))
                    e.bytes = kind == QLatin1String("newer format")
                                  ? QByteArray(R"({"format": 99, "examinations": 2, "measurements": 5})")
                                  : QByteArray(R"({"format": 1, "examinations": 2, "measurements": 4})");
            made = writeZip(path, entries);
        } else if (kind == QLatin1String("video name leaving its folder beside a stored one")) {
            // The left video of the row is stored before its right one is refused.
            made = rewriteTables(m_good, path, [](store::Database& db) {
                // The row with media1.avi as its left video gets a right video name that climbs
                // out of the folder.
                db.execute(QStringLiteral("UPDATE TmpMes SET Video_right = ? WHERE Video_left = ?"),
                           {QStringLiteral("../evil.avi"), QStringLiteral("media1.avi")});
            });
        } else if (kind == QLatin1String("10 001 entries")) {
            // 10001 − 5 = 9996 extra entries, added to the good archive's five, make exactly
            // 10001.
            for (int i = 0; i < 10001 - 5; ++i)
                entries << ZipEntry{QStringLiteral("f%1.avi").arg(i), "x"};
            made = writeZip(path, entries);
        } else if (kind == QLatin1String("not .PLX"))
            made = QFile::copy(m_good, path);
        QVERIFY2(made, "the bad archive could not be made");

        // The home already holds the good import, so a refusal has existing rows and videos to
        // leave untouched.
        TargetHome b = importtest::makeTarget(testsupport::currentBackend());
        // Something already there, that must stay.
        QVERIFY(importInto(b, m_good));
        // Snapshots of the database, the movies, the backup folder, the output folder and the
        // home, all compared after the refused import.
        const QByteArray dbBefore = databaseChecksum(*b.db);
        const QByteArray moviesBefore = moviesChecksum(b.home);
        const QStringList bakBefore = dirListing(b.home + QStringLiteral("/DATA.BAK"));
        const QStringList outsideBefore = dirListing(m_out.path());
        const QStringList homeBefore = dirListing(b.home);
        QString error;
        QVERIFY(!importInto(b, path, nullptr, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(databaseChecksum(*b.db), dbBefore);
        QCOMPARE(moviesChecksum(b.home), moviesBefore);
        QCOMPARE(dirListing(b.home + QStringLiteral("/DATA.BAK")), bakBefore);
        QCOMPARE(dirListing(m_out.path()), outsideBefore);
        QCOMPARE(dirListing(b.home), homeBefore); // the extraction folder went with the failure
        // The absolute-name entry must not have been written at its path.
        QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/evil.avi")));
    }

    // A failed export leaves an existing destination as it was and no temporary file beside it; a good one
    // replaces it.
    void failedExportKeepsDestination() {
        // The destination already exists with known content, so the failed export must leave that
        // content in place.
        QTemporaryDir dir;
        const QString dest = dir.filePath(QStringLiteral("EXPORT.PLX"));
        {
            QFile f(dest);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("ancien contenu");
        }
        const QString video = m_a.home + QStringLiteral("/movies/media2.avi");
        const QByteArray kept = fileBytes(video);
        QString error;
        // The video vanishes while the zip is written (once the tables name it).
        QVERIFY(!exchange::exportArchive(
            *m_a.db, m_a.home, {m_sample.patient, m_sample.exams, dest},
            [&](double f) {
                // Once progress reaches the tables share, the tables are written and name the
                // video. Removing the video then makes the later zip step fail.
                if (f >= exchange::kExportTablesShare) QFile::remove(video);
                return true;
            },
            nullptr, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(fileBytes(dest), QByteArray("ancien contenu"));
        // Only the destination is left: no temporary file remains beside it.
        QCOMPARE(dirListing(dir.path()), QStringList{QStringLiteral("EXPORT.PLX")});
        {
            // The removed video is written back so that A stays as the other tests expect.
            QFile f(video);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(kept);
        }
        QVERIFY2(exchange::exportArchive(*m_a.db, m_a.home, {m_sample.patient, m_sample.exams, dest}, {},
                                         nullptr, &error),
                 qPrintable(error));
        // The good export replaced the old content with the five-entry archive.
        QCOMPARE(readZip(dest).size(), 5);
        QCOMPARE(dirListing(dir.path()), QStringList{QStringLiteral("EXPORT.PLX")});
    }

    // Two workstations export from one database at once, each in a process of its own: two whole archives.
    void twoProcessesExportAtOnce() {
        TargetHome b = importtest::makeTarget(testsupport::currentBackend());
        QVERIFY(importInto(b, m_good));
        const int pat = patientIn(*b.db);
        const QList<int> exams = examsOf(*b.db, pat);
        QCOMPARE(exams.size(), 2);
        QProcess first, second;
        const QString one = m_out.filePath(QStringLiteral("ONE.PLX")),
                      two = m_out.filePath(QStringLiteral("TWO.PLX"));
        const QString examList = QStringLiteral("%1,%2").arg(exams[0]).arg(exams[1]);
        // Both probes start before either is waited on, so they export at the same time. The
        // arguments follow the probe's order: location, home, patient, examinations, destination.
        first.start(QStringLiteral(EXPORT_PROBE), {b.location, b.home, QString::number(pat), examList, one});
        second.start(QStringLiteral(EXPORT_PROBE), {b.location, b.home, QString::number(pat), examList, two});
        // Each probe gets up to 120000 ms, that is two minutes.
        QVERIFY(first.waitForFinished(120000));
        QVERIFY(second.waitForFinished(120000));
        // On failure, the probe's stderr message becomes the failure text.
        QVERIFY2(first.exitCode() == 0, first.readAllStandardError().constData());
        QVERIFY2(second.exitCode() == 0, second.readAllStandardError().constData());
        for (const QString& archive : {one, two}) {
            // Each archive goes into a fresh SQLite home and must match the sample as in the round
            // trip.
            TargetHome c = importtest::makeTarget(testsupport::Backend::SQLite);
            QVERIFY(importInto(c, archive));
            const int patC = patientIn(*c.db);
            QVERIFY(patC > 0);
            comparePatient(m_a, m_sample.patient, c, patC);
            const QList<int> exC = examsOf(*c.db, patC);
            QCOMPARE(exC.size(), 2);
            for (int i = 0; i < 2; ++i)
                compareExam(m_a, m_sample.exams[i], c, exC[i]);
        }
    }

    // Requests the writer refuses before writing anything.
    void exportRefusals_data() {
        // A patient of 0 stands for the sample patient. `otherExam` adds an examination of another
        // patient to the request.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("patient");
        QTest::addColumn<bool>("otherExam");
        QTest::newRow("not .PLX") << QStringLiteral("EXPORT.ZIP") << 0 << false;
        QTest::newRow("unknown patient") << QStringLiteral("EXPORT.PLX") << 99999 << false;
        QTest::newRow("examination of another patient") << QStringLiteral("EXPORT.PLX") << 0 << true;
    }
    void exportRefusals() {
        QFETCH(QString, name);
        QFETCH(int, patient);
        QFETCH(bool, otherExam);
        QTemporaryDir dir;
        // A second patient with one examination is made for every row, and both are deleted at the
        // end.
        const int other = importtest::addRow(*m_a.db, QStringLiteral("Patient"),
                                             {{QStringLiteral("NOM"), QStringLiteral("AUTRE")}});
        const int otherExamKey =
            importtest::addRow(*m_a.db, QStringLiteral("Examen"), {{QStringLiteral("FK_PAT"), other}});
        QList<int> exams = m_sample.exams;
        if (otherExam) exams << otherExamKey;
        QString error;
        QVERIFY(!exchange::exportArchive(*m_a.db, m_a.home,
                                         {patient ? patient : m_sample.patient, exams, dir.filePath(name)},
                                         {}, nullptr, &error));
        QVERIFY(!error.isEmpty());
        // The refusal must come before any file is created in the folder.
        QCOMPARE(dirListing(dir.path()), QStringList());
        // The examination is deleted before the patient it points to.
        m_a.db->execute(QStringLiteral("DELETE FROM Examen WHERE PK_EXA = ?"), {otherExamKey});
        m_a.db->execute(QStringLiteral("DELETE FROM Patient WHERE PK_PAT = ?"), {other});
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TestArchive test;
    // The test object and the arguments go to runOnBackends instead of QTest::qExec.
    return testsupport::runOnBackends(test, argc, argv);
}

#include "tst_archive.moc"
