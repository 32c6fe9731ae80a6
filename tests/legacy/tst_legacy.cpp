// Readers of older databases: Paradox tables (checked against pxlib and the public sample tables, and on
// tables made by our writer), Access files over mdbtools, the source cursor over the three kinds of tables,
// and damaged input of every kind.
#include "legacy/access_table.h"
#include "legacy/legacy_error.h"
#include "legacy/paradox_cursor.h"
#include "legacy/store_cursor.h"
#include "paradox_writer.h"
#include "testbackend.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <QtEndian>
#include <functional>
extern "C" {
#include <paradox.h>
}
#include <store/aliases.h>
#include <store/database.h>
#include <store/table.h>

using namespace testsupport;
using legacy::LegacyError;
using legacy::ParadoxType;

namespace {

QString sample(const QString& name) {
    return QStringLiteral(PELTA_LEGACY_DATA "/paradox/") + name;
}

QString accessSample() {
    return QStringLiteral(PELTA_LEGACY_DATA "/access/DateTestDatabase.mdb");
}

// Patient and Examen shaped like the practice tables (a subset of their fields, every type they use).
QList<ParadoxFieldSpec> patientFields() {
    using namespace paradox;
    return {{"PK_PAT", AutoInc, 0}, {"FK_USE", Long, 0},  {"DATE_PAT", Date, 0}, {"NOM", Alpha, 30},
            {"PRENOM", Alpha, 30},  {"BIRTHDT", Date, 0}, {"SEXE", Alpha, 1},    {"NOTE", Memo, 250},
            {"POINTURE", Alpha, 6}, {"FLAG1", Long, 0},   {"CLASSE", Long, 0}};
}

QList<QVariantList> patientRows() {
    // The note is 19 characters repeated 40 times, 760 in all, long enough that its text cannot
    // stay in the record and must go to the .MB file; sameImportOverParadoxAndStore expects this
    // same length back.
    const QString longNote = QStringLiteral("Semelles à revoir. ").repeated(40); // past the leader: .MB
    // Rows are listed out of key order (3, 1, 2) so that a reader returning them in primary order
    // is told apart from one returning insertion order; row 2 leaves most fields null.
    return {
        {3, 1, QDate(2004, 5, 6), "DURAND", "Élodie", QDate(1961, 2, 28), "F", longNote, "38,5", QVariant(),
         0},
        {1, 1, QDate(2001, 1, 2), "MARTIN", "Jean", QDate(1950, 12, 31), "M", "Hallux valgus", "42", 1, 0},
        {2, 2, QDate(2003, 3, 4), "LEFÈVRE", QVariant(), QVariant(), "M", QVariant(), QVariant(), QVariant(),
         QVariant()},
    };
}

QList<ParadoxFieldSpec> examenFields() {
    using namespace paradox;
    // The NOTE memo is 60 wide, so the 360-character note of examination 10 goes past the record
    // while "court" does not.
    return {{"PK_EXA", AutoInc, 0},
            {"FK_PAT", Long, 0},
            {"DATE_EXA", Date, 0},
            {"INTITULE", Alpha, 60},
            {"NOTE", Memo, 60}};
}

QList<QVariantList> examenRows() {
    // Keys 12, 10, 11, 13 are out of order for the same reason as the patients; patient 1 owns 11
    // and 12, patient 3 owns 10 and 13, patient 2 owns none.
    return {{12, 1, QDate(2005, 1, 1), "Bilan", "court"},
            {10, 3, QDate(2004, 6, 1), "Premier bilan", QStringLiteral("note longue ").repeated(30)},
            {11, 1, QDate(2004, 7, 1), "Contrôle", QVariant()},
            {13, 3, QDate(2006, 1, 1), "Suivi", QVariant()}};
}

// Data.DB with its binary Data field: one empty, one short (sub-allocated), one of 92 KB (a block of its
// own).
QList<ParadoxFieldSpec> dataFields() {
    using namespace paradox;
    // Covers every type the writer handles for Data.DB, among them Number, Short, Time, Logical
    // and Timestamp, which the other two tables lack.
    return {{"ID_Acq", AutoInc, 0},    {"TypeAcq", Long, 0},    {"NbImages", Long, 0},
            {"Frequence", Number, 0},  {"DimImage", Short, 0},  {"Poids", Number, 0},
            {"Data", Blob, 10},        {"VP", Long, 0},         {"HEURE", Time, 0},
            {"DIAGONALE", Logical, 0}, {"Stamp", Timestamp, 0}, {"Zipped", Long, 0}};
}

// Fills size bytes from a generator seeded with seed, so the same call always gives the same
// bytes; this matters because dataRows() is built more than once and the copies are compared.
QByteArray pseudoRandom(int size, quint32 seed) {
    QByteArray b(size, Qt::Uninitialized);
    QRandomGenerator g(seed);
    for (char& c : b)
        c = char(g.bounded(256));
    return b;
}

QList<QVariantList> dataRows() {
    // Row 1 has no BLOB, row 2 a 700-byte one, row 3 one of 92 * 1024 = 94208 bytes, row 4 16
    // bytes; extremes such as 1e-9, 1e300, -7 and 23:59:59.999 test the numeric and time
    // encodings.
    return {
        {1, 1, 10, 40.0, -3, 72.5, QVariant(), 0, QTime(9, 30, 15, 250), false,
         QDateTime(QDate(2004, 5, 6), QTime(10, 0)), 0},
        {2, 2, 200, 100.0, 4096, 80.25, pseudoRandom(700, 7), 2, QTime(0, 0, 0, 1), true,
         QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999)), 1},
        {3, 1, 1200, 40.0, 16, -0.5, pseudoRandom(92 * 1024, 9), QVariant(), QVariant(), QVariant(),
         QVariant(), 0},
        {4, 3, 0, 1e-9, 0, 1e300, pseudoRandom(16, 3), -7, QTime(23, 59, 59, 999), false, QVariant(), 0},
    };
}

// Writes rows in the given order with a ParadoxWriter and returns the new table's path; a failed
// write stops the whole run through qFatal, since every later check would be meaningless.
QString writeTable(const QString& dir, const QString& file, const QList<ParadoxFieldSpec>& fields,
                   const QList<QVariantList>& rows, int level = 12, int blockKb = 4) {
    // The second argument is 1 here, where writerEncodesLikeParadox passes the original's primary
    // key field count: the first field alone is the key, as writerRoundTrip checks.
    ParadoxWriter w(fields, 1, level, blockKb);
    for (const QVariantList& r : rows)
        w.addRow(r);
    const QString path = dir + u'/' + file;
    if (!w.write(path)) qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The value a field of the writer's input should read back as (text past an alpha's width is cut).
QVariant expected(const ParadoxFieldSpec& f, const QVariant& v) {
    // A null input and an empty string both read back as a null, so both give an invalid QVariant
    // to compare against.
    if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
        return QVariant(); // an empty text is stored as a null
    // An Alpha value longer than the field is cut to its width, e.g. "Semelles" in an Alpha of 6
    // would read back as "Semell".
    if (f.type == paradox::Alpha) return v.toString().left(f.size);
    return v;
}

// pxlib's view of a record's field, as text, for the types it decodes; empty for a null value.
struct PxDoc {
    // Stays null when the file cannot be opened; callers test it before any pxlib call.
    pxdoc_t* doc = nullptr;
    QString error;
    explicit PxDoc(const QString& path) {
        // The error handler appends each pxlib message to error through the user-data pointer, so
        // a failed open can report why.
        doc = PX_new3([](pxdoc_t*, int, const char* msg,
                         void* data) { *static_cast<QString*>(data) += QString::fromUtf8(msg); },
                      nullptr, nullptr, nullptr, &error);
        // On a failed open the document is deleted at once and doc reset, so the destructor, which
        // tests doc, never closes or deletes it twice.
        if (PX_open_file(doc, QFile::encodeName(path).constData()) < 0) {
            PX_delete(doc);
            doc = nullptr;
        }
    }
    ~PxDoc() {
        if (doc) {
            PX_close(doc);
            PX_delete(doc);
        }
    }
};

// Decodes one field of a raw record with pxlib and converts it to the same QVariant types our
// reader gives; a null or failed decode gives an invalid QVariant.
QVariant pxValue(pxdoc_t* doc, const legacy::ParadoxField& f, char* data) {
    long l = 0;
    short s = 0;
    double d = 0;
    char c = 0;
    char* text = nullptr;
    switch (f.type) {
    case ParadoxType::Alpha:
        // pxlib allocates the text; it is copied into a QByteArray before being released with the
        // document's own free function, and decoded as Latin-1.
        if (PX_get_data_alpha(doc, data, f.width, &text) <= 0 || !text) return QVariant();
        {
            const QByteArray raw(text);
            doc->free(doc, text);
            return QString::fromLatin1(raw);
        }
    case ParadoxType::Date:
        // The stored day count is shifted by 1721425 to form the Julian day that
        // QDate::fromJulianDay expects.
        return PX_get_data_long(doc, data, 4, &l) > 0 ? QVariant(QDate::fromJulianDay(l + 1721425))
                                                      : QVariant();
    case ParadoxType::Short:
        return PX_get_data_short(doc, data, 2, &s) > 0 ? QVariant(int(s)) : QVariant();
    case ParadoxType::Long:
    case ParadoxType::AutoInc:
        return PX_get_data_long(doc, data, 4, &l) > 0 ? QVariant(int(l)) : QVariant();
    case ParadoxType::Time:
        // The stored long is milliseconds since midnight.
        return PX_get_data_long(doc, data, 4, &l) > 0 ? QVariant(QTime::fromMSecsSinceStartOfDay(int(l)))
                                                      : QVariant();
    case ParadoxType::Number:
    case ParadoxType::Currency:
        return PX_get_data_double(doc, data, 8, &d) > 0 ? QVariant(d) : QVariant();
    case ParadoxType::Timestamp:
        if (PX_get_data_double(doc, data, 8, &d) <= 0) return QVariant();
        // The double is a count of milliseconds: the quotient by 86400000 gives days and the
        // remainder the time of day, e.g. 2 * 86400000 + 3600000 gives day 2 (before the shift) at
        // 01:00.
        return QDateTime(QDate::fromJulianDay(qint64(d) / 86400000 + 1721425),
                         QTime::fromMSecsSinceStartOfDay(int(qint64(d) % 86400000)));
    case ParadoxType::Logical:
        return PX_get_data_byte(doc, data, 1, &c) > 0 ? QVariant(c != 0) : QVariant();
    case ParadoxType::Bcd:
        if (PX_get_data_bcd(doc, reinterpret_cast<unsigned char*>(data), f.size, &text) <= 0 || !text)
            return QVariant();
        {
            // pxlib gives the BCD as decimal text, parsed here to a double, which is what our
            // reader is compared with.
            const double v = QByteArray(text).toDouble();
            doc->free(doc, text);
            return v;
        }
    default:
        // A marker for the types this function does not decode (memos, BLOBs and others);
        // compareWithPxlib skips any field that returns it.
        return QStringLiteral("not compared");
    }
}

// Every non-BLOB value of every row read by pxlib equals ours; the headers agree.
void compareWithPxlib(const QString& path) {
    // Opens the table with both readers; the header checks compare record count, field count,
    // record size and primary key field count.
    const legacy::ParadoxTable ours(path);
    PxDoc px(path);
    QVERIFY2(px.doc, qPrintable(path + u' ' + px.error));
    QCOMPARE(PX_get_num_records(px.doc), int(ours.rowCount()));
    QCOMPARE(PX_get_num_fields(px.doc), int(ours.fields().size()));
    QCOMPARE(px.doc->px_head->px_recordsize, ours.rawRecord(0).size());
    QCOMPARE(px.doc->px_head->px_primarykeyfields, ours.primaryKeyFieldCount());
    pxfield_t* pxFields = PX_get_fields(px.doc);
    // One buffer of a record's size, reused for every row pxlib reads.
    QByteArray record(ours.rawRecord(0).size(), '\0');
    for (qint64 row = 0; row < ours.rowCount(); ++row) {
        QVERIFY(PX_get_record(px.doc, int(row), record.data()));
        // The raw bytes must match before any value is compared, so a value mismatch points at
        // decoding and not at record location.
        QCOMPARE(record, ours.rawRecord(row));
        for (int i = 0; i < ours.fields().size(); ++i) {
            const legacy::ParadoxField& f = ours.fields()[i];
            // Field names and type codes must agree position by position.
            QCOMPARE(QString::fromLatin1(pxFields[i].px_fname), f.name);
            QCOMPARE(quint8(pxFields[i].px_ftype), quint8(f.type));
            // The field's bytes start at f.offset within the record pxlib filled.
            const QVariant theirs = pxValue(px.doc, f, record.data() + f.offset);
            if (theirs == QVariant(QStringLiteral("not compared"))) continue;
            const QVariant mine = ours.value(row, i);
            if (mine.isNull()) {
                // A null is a field of zero bytes (pxlib 0.6.8 tests 8 bytes for a 4-byte field on 64-bit
                // machines, so its own null test is not used).
                QVERIFY2(record.mid(f.offset, f.width).count('\0') == f.width,
                         qPrintable(path + u' ' + f.name));
                continue;
            }
            if (f.type == ParadoxType::Bcd && f.size == 32)
                continue; // pxlib 0.6.8 reads a BCD of 32 decimals as 0; bcd.db's values are checked below
            // Where our value is not null, pxlib must decode one too; the following comparison
            // only runs when it did, so a null from pxlib gives one failure and not two.
            QVERIFY2(!theirs.isNull(), qPrintable(path + u' ' + f.name));
            if (!theirs.isNull())
                QVERIFY2(legacy::sameValue(theirs, mine),
                         qPrintable(QStringLiteral("%1 row %2 %3: %4 / %5")
                                        .arg(path)
                                        .arg(row)
                                        .arg(f.name, theirs.toString(), mine.toString())));
        }
    }
}

// Runs action and passes only when it throws LegacyError; returning normally fails the test with
// the file and field named.
void expectError(const std::function<void()>& action, const QString& file, const QString& field) {
    try {
        action();
        QFAIL(qPrintable(QStringLiteral("no error for %1 %2").arg(file, field)));
    } catch (const LegacyError& e) {
        // The table's file, or its .MB file when the fault lies there.
        QVERIFY2(e.message().contains(QFileInfo(file).completeBaseName()), qPrintable(e.message()));
        QVERIFY2(e.file().contains(QFileInfo(file).completeBaseName()), qPrintable(e.file()));
        // An empty field means the error need not name a field; otherwise the field name may
        // appear in field(), in any case, or in the message.
        if (!field.isEmpty())
            QVERIFY2(e.field().contains(field, Qt::CaseInsensitive) || e.message().contains(field),
                     qPrintable(e.message()));
    }
}

void readEverything(legacy::SourceCursor& c) {
    // Steps through every row and fetches every field's value, discarding them, so that decoding
    // errors surface.
    for (bool ok = c.first(); ok; ok = c.next()) {
        for (const QString& f : c.fieldNames())
            c.value(f);
    }
}

// What an import sees of a patient table and its examinations: written once, run over every kind of source.
QStringList importView(legacy::SourceCursor& patients, legacy::SourceCursor& exams) {
    QStringList lines;
    for (bool ok = patients.first(); ok; ok = patients.next()) {
        const QVariant key = patients.value("PK_PAT");
        // "prenom" is asked in lower case to show field look-up ignores case; a null date gives an
        // empty string, and the note gives only its length.
        QString line = QStringLiteral("%1 %2 %3 %4 note=%5")
                           .arg(key.toInt())
                           .arg(patients.value("NOM").toString(), patients.value("prenom").toString(),
                                patients.value("BIRTHDT").toDate().toString(Qt::ISODate))
                           .arg(patients.value("NOTE").toString().size());
        // Selects the patient's examinations by the foreign key; each listed note is cut to its
        // first five characters.
        exams.select({"FK_PAT"}, {key});
        for (bool e = exams.first(); e; e = exams.next())
            line += QStringLiteral(" [%1 %2 %3]")
                        .arg(exams.value("PK_EXA").toInt())
                        .arg(exams.value("INTITULE").toString(), exams.value("NOTE").toString().left(5));
        lines.append(line);
    }
    // find by two fields leaves the cursor on the match, whose key is then read; the missing
    // look-up prints as 0 since find returns false; hasField is asked in lower case and for a
    // field no table has.
    lines.append(QStringLiteral("find=%1 missing=%2 hasField=%3/%4")
                     .arg(patients.find({"NOM", "PRENOM"}, {"DURAND", "Élodie"})
                              ? patients.value("PK_PAT").toInt()
                              : -1)
                     .arg(patients.find({"NOM"}, {"NOBODY"}))
                     .arg(patients.hasField("classe"))
                     .arg(patients.hasField("VIDEO_LEFT")));
    return lines;
}

} // namespace

class TestLegacy : public QObject {
    Q_OBJECT

private slots:
    // The public sample tables that compareWithPxlib checks field by field.
    void samplesReadLikePxlib_data() {
        QTest::addColumn<QString>("file");
        for (const char* f :
             {"AREACODE.DB", "CUSTOMER.DB", "HERCULES.DB", "bcd.db", "bytes.db", "date4.db", "date5.db",
              "date7.db", "fmemo.db", "graphic240.db", "logical.db", "long.db", "memo.db", "time.db"})
            QTest::newRow(f) << sample(QString::fromLatin1(f));
    }
    void samplesReadLikePxlib() {
        // Every row's raw bytes and non-BLOB values must match pxlib's.
        QFETCH(QString, file);
        compareWithPxlib(file);
    }

    // Values of the samples, memo and BLOB values included (pxlib aborts on these .MB files).
    void sampleValues_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        // Each row gives a table, a row index, a field name and the value expected there.
        QTest::newRow("memo in its leader") << sample("CUSTOMER.DB") << 0 << "Comments"
                                            << QVariant(QStringLiteral("Small comment (less 100 symbols)"));
        // An invalid QVariant marks a memo too long to list; sampleValues checks only its length
        // and start.
        QTest::newRow("memo in a single block") << sample("memo.db") << 0 << "MEMO" << QVariant();
        QTest::newRow("short memo") << sample("memo.db") << 1 << "MEMO"
                                    << QVariant(QStringLiteral("01234567890\n"));
        QTest::newRow("formatted memo")
            << sample("fmemo.db") << 0 << "FMEMO" << QVariant(QStringLiteral("123"));
        QTest::newRow("bcd positive") << sample("bcd.db") << 0 << "A" << QVariant(1.23);
        QTest::newRow("bcd negative") << sample("bcd.db") << 1 << "C" << QVariant(-0.123);
        QTest::newRow("bcd of 32 decimals") << sample("bcd.db") << 2 << "C" << QVariant(0.9999);
        QTest::newRow("date") << sample("date4.db") << 1 << "DATE" << QVariant(QDate(2018, 2, 1));
        QTest::newRow("time") << sample("date5.db") << 2 << "TIME" << QVariant(QTime(9, 25, 25));
        // A null QVariant that still carries the QTime type: unlike the long memo's sentinel it is
        // compared normally, so the read value must be a null of type QTime.
        QTest::newRow("null time") << sample("time.db") << 1 << "Time"
                                   << QVariant(QMetaType(QMetaType::QTime));
        QTest::newRow("logical") << sample("logical.db") << 1 << "BOOL" << QVariant(false);
        QTest::newRow("autoincrement") << sample("long.db") << 2 << "Id" << QVariant(3);
    }
    void sampleValues() {
        QFETCH(QString, file);
        QFETCH(int, row);
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        const legacy::ParadoxTable t(file);
        const QVariant v = t.value(row, t.fieldIndex(field));
        // Only the untyped null set up for "memo in a single block" takes this branch; its text
        // must pass 250 characters and start with the repeated digits.
        if (value.isNull() && value.typeId() == QMetaType::UnknownType) { // a long memo: check its shape
            const QString text = v.toString();
            QVERIFY(text.size() > 250);
            QVERIFY(text.startsWith(QStringLiteral("0123456789001234")));
            return;
        }
        // Null-ness, value and type must all agree, so a null of the wrong type or a double
        // returned for an int fails.
        QCOMPARE(v.isNull(), value.isNull());
        QVERIFY2(legacy::sameValue(v, value), qPrintable(v.toString()));
        QCOMPARE(v.typeId(), value.typeId());
    }

    void sampleBlobs() {
        const legacy::ParadoxTable graphic(sample("graphic240.db"));
        // A BMP file starts with "BM" and stores its own size as a little-endian 32-bit value at
        // byte 2, so the size check shows the whole BLOB was read and not cut short.
        const QByteArray picture = graphic.blob(0, graphic.fieldIndex("Graph"));
        QCOMPARE(picture.size(), 20078);
        QVERIFY(picture.startsWith("BM"));
        QCOMPARE(qFromLittleEndian<quint32>(picture.constData() + 2), quint32(picture.size()));

        const legacy::ParadoxTable fmemo(sample("fmemo.db"));
        // Field 1 of row 1 is read by index; the text is five lines of the digits repeated ten
        // times, each ending in CR LF.
        const QString text = fmemo.value(1, 1).toString();
        QCOMPARE(text, (QStringLiteral("01234567890").repeated(10) + QStringLiteral("\r\n")).repeated(5));

        // Every memo of the sample tables reads, through sub-allocated and single blocks alike.
        for (const char* f : {"CUSTOMER.DB", "HERCULES.DB"}) {
            // readEverything reaches every memo of both tables; any error throws LegacyError and
            // fails the test.
            legacy::ParadoxCursor c(sample(QString::fromLatin1(f)));
            readEverything(c);
        }
        legacy::ParadoxCursor hercules(sample("HERCULES.DB"));
        QVERIFY(hercules.find({"TEMPLATE"}, {"FILTERED_MAIL_LIST1"}));
        QVERIFY(hercules.value("HTML").toString().startsWith(QStringLiteral("<TABLE>\n<TR>")));
        // lastAutoIncrement comes from the header of each table, 44 for CUSTOMER.DB and 3 for
        // long.db.
        QCOMPARE(legacy::ParadoxTable(sample("CUSTOMER.DB")).lastAutoIncrement(), 44);
        QCOMPARE(legacy::ParadoxTable(sample("long.db")).lastAutoIncrement(), 3);
    }

    // Tables made by our writer read back exactly through our reader, and through pxlib for what it reads.
    void writerRoundTrip_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("blockKb");
        // Each row gives the level passed to the writer and its block size in kilobytes;
        // writerRoundTrip treats levels under 5 as having no code page in the header.
        QTest::newRow("Paradox 3.5, 2 KB blocks") << 4 << 2;
        QTest::newRow("Paradox 4, 2 KB blocks") << 9 << 2;
        QTest::newRow("Paradox 5, 4 KB blocks") << 11 << 4;
        QTest::newRow("Paradox 7, 4 KB blocks") << 12 << 4;
    }
    void writerRoundTrip() {
        QFETCH(int, level);
        QFETCH(int, blockKb);
        const QString dir = scratchDir(QStringLiteral("legacy-roundtrip"));
        struct Table {
            QString file;
            QList<ParadoxFieldSpec> fields;
            QList<QVariantList> rows;
        };
        // The 300 extra examinations (keys 100 to 399) spread the table over several blocks; every
        // third one has a memo of i characters, the first of them empty, which reads back as a
        // null.
        QList<QVariantList> many = examenRows();
        for (int i = 0; i < 300; ++i) // several blocks
            many.append({100 + i, i % 7, QDate(2000, 1, 1).addDays(i), QStringLiteral("Examen %1").arg(i),
                         i % 3 ? QVariant() : QVariant(QStringLiteral("x").repeated(i))});
        const QList<Table> tables = {{"Patient.DB", patientFields(), patientRows()},
                                     {"Examen.DB", examenFields(), many},
                                     {"Data.DB", dataFields(), dataRows()}};
        // Each table is taken by value, so the ASCII filter below changes a copy and not the list.
        for (Table t : tables) {
            if (level <
                5) { // no code page in the header before Paradox 4: code page 437 is read; keep to ASCII
                for (QVariantList& r : t.rows) {
                    for (QVariant& v : r) {
                        if (v.typeId() == QMetaType::QString) {
                            QString text = v.toString();
                            // Every character above 127 becomes '?', e.g. "Élodie" becomes
                            // "?lodie", so the values compared are those code page 437 reads back.
                            for (QChar& ch : text)
                                ch = ch.unicode() < 128 ? ch : QChar(u'?');
                            v = text;
                        }
                    }
                }
            }
            const QString path = writeTable(dir, t.file, t.fields, t.rows, level, blockKb);
            compareWithPxlib(path);
            // The cursor returns rows in primary key order, so the expected rows are sorted by
            // their first field, the key.
            QList<QVariantList> sorted = t.rows;
            std::sort(sorted.begin(), sorted.end(), [](const QVariantList& a, const QVariantList& b) {
                return a[0].toInt() < b[0].toInt();
            });
            legacy::ParadoxCursor c(path);
            QCOMPARE(c.rowCount(), qint64(sorted.size()));
            QCOMPARE(c.table().primaryKeyFieldCount(), 1);
            int row = 0;
            for (bool ok = c.first(); ok; ok = c.next(), ++row) {
                for (int i = 0; i < t.fields.size(); ++i) {
                    const QVariant want = expected(t.fields[i], sorted[row][i]);
                    const QVariant got = c.value(t.fields[i].name);
                    // Null-ness must match, and values must match where not null.
                    QVERIFY2(want.isNull() == got.isNull() && (want.isNull() || legacy::sameValue(want, got)),
                             qPrintable(QStringLiteral("%1 row %2 %3: [%4] [%5]")
                                            .arg(t.file)
                                            .arg(row)
                                            .arg(t.fields[i].name, want.toString(), got.toString())));
                    // For a BLOB field the bytes returned by blob() must also equal the written
                    // ones.
                    if (t.fields[i].type == paradox::Blob)
                        QCOMPARE(c.blob(t.fields[i].name), want.toByteArray());
                }
            }
            // The cursor must give as many rows as were written, no more.
            QCOMPARE(row, sorted.size());
        }
    }

    // Look-ups by an index of the whole table and by a scan give the same rows, in primary order.
    void selectAndFindOverManyBlocks() {
        const QString dir = scratchDir(QStringLiteral("legacy-lookup"));
        QList<QVariantList> rows;
        // Keys run from 1000 down to 501, so rows are written in descending key order; FK_PAT is i
        // % 7, so patients 0 to 6 get 72 or 71 rows each and patient 7 none.
        for (int i = 0; i < 500; ++i)
            rows.append({1000 - i, i % 7, QDate(2000, 1, 1).addDays(i), QStringLiteral("E%1").arg(i % 5),
                         QVariant()});
        // Blocks of 1 KB force the 500 rows over many blocks.
        legacy::ParadoxCursor c(writeTable(dir, "Examen.DB", examenFields(), rows, 12, 1));
        for (int patient = 0; patient < 8; ++patient) {
            // Each selection must return only that patient's rows, with keys rising strictly, i.e.
            // in primary order.
            c.select({"FK_PAT"}, {patient});
            int previous = 0;
            qint64 count = 0;
            for (bool ok = c.first(); ok; ok = c.next(), ++count) {
                QCOMPARE(c.value("FK_PAT").toInt(), patient);
                QVERIFY(c.value("PK_EXA").toInt() > previous);
                previous = c.value("PK_EXA").toInt();
            }
            QCOMPARE(count, qint64(std::count_if(rows.begin(), rows.end(), [&](const QVariantList& r) {
                         return r[1].toInt() == patient;
                     })));
            // rowCount reports the selection's size, not the table's; for patient 7 both are zero
            // and the find step is skipped.
            QCOMPARE(c.rowCount(), count);
            // Within a selection, find scans it.
            if (count > 0) {
                // INTITULE is "E" and i % 5, and a patient's rows cover several values of it, so
                // one of the three finds succeeds and must stay within the selection.
                QVERIFY(c.find({"INTITULE"}, {"E0"}) || c.find({"INTITULE"}, {"E1"}) ||
                        c.find({"INTITULE"}, {"E2"}));
                QCOMPARE(c.value("FK_PAT").toInt(), patient);
            }
        }
        c.clearSelection();
        QCOMPARE(c.rowCount(), qint64(rows.size()));
        // A double 700.0 must match the integer key 700, that of i = 300.
        QVERIFY(c.find({"PK_EXA"}, {700.0})); // a number of another type
        QCOMPARE(c.value("PK_EXA").toInt(), 700);
        // Key 702 is i = 298, whose FK_PAT is 298 % 7 = 4; the key given as text must still match.
        QVERIFY(c.find({"PK_EXA", "FK_PAT"}, {QStringLiteral("702"), 298 % 7})); // a number given as text
        QCOMPARE(c.value("PK_EXA").toInt(), 702);
        // No row has key 1001; a failed find must leave the cursor on the row it was on.
        QVERIFY(!c.find({"PK_EXA"}, {1001}));
        QCOMPARE(c.value("PK_EXA").toInt(), 702); // unchanged
        // A null never matches a key.
        QVERIFY(!c.find({"PK_EXA"}, {QVariant()}));
    }

    // The writer encodes values byte for byte as the Paradox engine did in the sample tables.
    void writerEncodesLikeParadox_data() {
        QTest::addColumn<QString>("file");
        for (const char* f :
             {"AREACODE.DB", "date4.db", "date5.db", "date7.db", "logical.db", "long.db", "time.db"})
            QTest::newRow(f) << sample(QString::fromLatin1(f));
    }
    void writerEncodesLikeParadox() {
        QFETCH(QString, file);
        // Rebuilds each sample's field list (sizes kept only for Alpha fields), copies every value
        // through our reader into the writer, and expects the same record bytes back.
        const legacy::ParadoxTable original(file);
        QList<ParadoxFieldSpec> fields;
        for (const legacy::ParadoxField& f : original.fields())
            fields.append({f.name, quint8(f.type), f.type == ParadoxType::Alpha ? f.size : 0});
        // The writer's other arguments keep their defaults.
        ParadoxWriter w(fields, original.primaryKeyFieldCount());
        for (qint64 row = 0; row < original.rowCount(); ++row) {
            QVariantList values;
            for (int i = 0; i < fields.size(); ++i)
                values.append(original.value(row, i));
            w.addRow(values);
        }
        const QString copy = scratchDir(QStringLiteral("legacy-encode")) + QStringLiteral("/copy.db");
        QVERIFY(w.write(copy));
        const legacy::ParadoxTable written(copy);
        QCOMPARE(written.rowCount(), original.rowCount());
        for (qint64 row = 0; row < original.rowCount(); ++row)
            QCOMPARE(written.rawRecord(row), original.rawRecord(row));
    }

    void accessValues() {
        // The table list must name DateTest; the cursor is then opened as "datetest" to show the
        // table name's case does not matter.
        QCOMPARE(legacy::accessTableNames(accessSample()).contains(QStringLiteral("DateTest")), true);
        legacy::AccessCursor c(accessSample(), QStringLiteral("datetest"));
        QCOMPARE(c.fieldNames(),
                 QStringList({"IDCol", "DateTimeCol", "DateCol", "TimeCol", "LongTextCol", "ShortTextCol"}));
        QCOMPARE(c.rowCount(), qint64(6));
        // With no key the cursor keeps the file's order, which here is IDCol 1 to 6.
        QVERIFY(c.primaryKey().isEmpty()); // this sample table has no key: the file's order
        QList<int> ids;
        for (bool ok = c.first(); ok; ok = c.next())
            ids.append(c.value("IDCol").toInt());
        QCOMPARE(ids, QList<int>({1, 2, 3, 4, 5, 6}));
        QVERIFY(c.find({"IDCol"}, {3}));
        // Dates before 1900 and as far as year 9999 and year 632 must read back unchanged, as must
        // a CR LF inside a long text.
        QCOMPARE(c.value("DateTimeCol").toDateTime(), QDateTime(QDate(1898, 1, 1), QTime(0, 0)));
        QCOMPARE(c.value("DateCol").toDateTime(), QDateTime(QDate(1899, 1, 1), QTime(0, 0)));
        QCOMPARE(c.value("TimeCol").toDateTime(), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
        QVERIFY(c.find({"IDCol"}, {2}));
        QCOMPARE(c.value("DateTimeCol").toDateTime(), QDateTime(QDate(9999, 1, 1), QTime(0, 0)));
        QVERIFY(c.find({"IDCol"}, {4}));
        QCOMPARE(c.value("DateTimeCol").toDateTime().date(), QDate(632, 1, 1));
        QVERIFY(c.find({"IDCol"}, {6}));
        QCOMPARE(c.value("LongTextCol").toString(), QStringLiteral("New line\r\nin field"));
        QCOMPARE(c.value("IDCol").typeId(), int(QMetaType::Int));
        // After select, find only searches the selected row (ID 3), so ID 4 is not found;
        // clearSelection brings back all six rows.
        c.select({"ShortTextCol"}, {"Pre-1900 years"});
        QCOMPARE(c.rowCount(), qint64(1));
        QCOMPARE(c.value("IDCol").toInt(), 3);
        QVERIFY(!c.find({"IDCol"}, {4})); // outside the selection
        c.clearSelection();
        QCOMPARE(c.rowCount(), qint64(6));
    }

    void accessDateTimes_data() {
        // Each row gives a stored Access date value, days from 1899-12-30 with the time as the
        // fraction, and the date-time expected from it.
        QTest::addColumn<double>("stored");
        QTest::addColumn<QDateTime>("value");
        QTest::newRow("day zero") << 0.0 << QDateTime(QDate(1899, 12, 30), QTime(0, 0));
        QTest::newRow("noon next day") << 1.5 << QDateTime(QDate(1899, 12, 31), QTime(12, 0));
        // A negative value counts days back while its fraction still counts forward as time of
        // day: -1.25 is day -1, 1899-12-29, at 06:00.
        QTest::newRow("before day zero") << -1.25 << QDateTime(QDate(1899, 12, 29), QTime(6, 0));
        QTest::newRow("one second") << 45000.0 + 1.0 / 86400 << QDateTime(QDate(2023, 3, 15), QTime(0, 0, 1));
        QTest::newRow("milliseconds")
            << 45000.0 + 0.5 + 0.123 / 86400 << QDateTime(QDate(2023, 3, 15), QTime(12, 0, 0, 123));
        // A fraction within a fraction of a millisecond of the next day rounds up to it:
        // 2.9999999999 becomes day 3, 1900-01-02, and -1.9999999999 becomes day -2, 1899-12-28,
        // both at midnight.
        QTest::newRow("rounds to midnight") << 2.9999999999 << QDateTime(QDate(1900, 1, 2), QTime(0, 0));
        QTest::newRow("rounds to midnight before day zero")
            << -1.9999999999 << QDateTime(QDate(1899, 12, 28), QTime(0, 0));
    }
    void accessDateTimes() {
        QFETCH(double, stored);
        QFETCH(QDateTime, value);
        QCOMPARE(legacy::accessDateTime(stored), value);
    }

    // Damaged input: an error naming the file (and the field where one is at fault), never a crash or a read
    // outside the file.
    void badInput_data() {
        // Each row gives the table to write, one damage as "kind" or "kind:argument", and the
        // field the error must name, if any.
        QTest::addColumn<QString>("file"); // written by the writer (Patient.DB / Data.DB) then damaged
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("field");
        QTest::newRow("missing table") << "Patient.DB"
                                       << "delete-db"
                                       << "";
        QTest::newRow("empty table") << "Patient.DB"
                                     << "empty"
                                     << "";
        QTest::newRow("truncated header") << "Patient.DB"
                                          << "truncate:100"
                                          << "";
        // A negative truncate removes that many bytes from the end, here the last 1000 bytes,
        // which fall in a data block.
        QTest::newRow("truncated data block") << "Examen.DB"
                                              << "truncate:-1000"
                                              << "";
        QTest::newRow("block linked to itself") << "Examen.DB"
                                                << "selfloop"
                                                << "";
        QTest::newRow("record count too high") << "Patient.DB"
                                               << "records:1000"
                                               << "";
        QTest::newRow("password") << "Patient.DB"
                                  << "password"
                                  << "";
        // The argument is parsed with base 0, so "0x30" is read as hexadecimal and written as the
        // byte at 0x78.
        QTest::newRow("unknown field type") << "Patient.DB"
                                            << "type:0x30"
                                            << "PK_PAT";
        QTest::newRow("header of another file kind") << "Patient.DB"
                                                     << "filetype:1"
                                                     << "";
        QTest::newRow("missing .MB") << "Patient.DB"
                                     << "delete-mb"
                                     << "NOTE";
        QTest::newRow("BLOB pointer past the file") << "Data.DB"
                                                    << "pointer:0x7FFFFF00"
                                                    << "Data";
        // Only the low byte of the second record's BLOB pointer is replaced, with 200, keeping its
        // upper three bytes.
        QTest::newRow("BLOB slot past its block") << "Data.DB"
                                                  << "pointer-slot:200"
                                                  << "Data";
        QTest::newRow("BLOB length beyond its block") << "Data.DB"
                                                      << "length:0x7FFFFFF0"
                                                      << "Data";
        QTest::newRow("truncated .MB") << "Data.DB"
                                       << "truncate-mb:8192"
                                       << "Data";
    }
    void badInput() {
        QFETCH(QString, file);
        QFETCH(QString, damage);
        QFETCH(QString, field);
        const QString dir = scratchDir(QStringLiteral("legacy-bad"));
        QString path;
        // Patient.DB and Data.DB are written from the shared rows; Examen.DB gets 200 rows so that
        // it spans more than one block.
        if (file == "Patient.DB")
            path = writeTable(dir, file, patientFields(), patientRows());
        else if (file == "Examen.DB") {
            QList<QVariantList> many;
            for (int i = 0; i < 200; ++i)
                many.append({i + 1, 1, QDate(2001, 1, 1), QStringLiteral("E%1").arg(i), QVariant()});
            path = writeTable(dir, file, examenFields(), many);
        } else
            path = writeTable(dir, file, dataFields(), dataRows());
        // The .MB path shares the table's directory and base name.
        const QString mb = QFileInfo(path).path() + u'/' + QFileInfo(path).completeBaseName() + ".MB";
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        const QString kind = damage.section(u':', 0, 0);
        // The text after the colon; base 0 accepts decimal, negative or 0x-prefixed values, and a
        // kind with no argument gives 0.
        const qint64 arg = damage.section(u':', 1).toLongLong(nullptr, 0);
        // Bytes 2 and 3 of the header, little-endian, are read as the header size, where the first
        // block starts.
        const int headerSize = qFromLittleEndian<quint16>(bytes.constData() + 2);
        // Offset of the Data field's pointer in the third record of Data.DB (the one of 92 KB).
        auto dataPointerAt = [&](int record) {
            const legacy::ParadoxTable t(path);
            const legacy::ParadoxField& d = t.fields()[t.fieldIndex("Data")];
            // Opens the undamaged table to find the record size and the Data field's place; the
            // pointer sits in the field's last 10 bytes, in record number record, counted from 6
            // bytes past the header. It is called with 2 (the 92 KB row) and 1 (the 700-byte row).
            return headerSize + 6 + record * t.rawRecord(0).size() + d.offset + d.width - 10;
        };
        // Each kind changes the bytes in memory; only delete-db, delete-mb and truncate-mb act on
        // the files themselves.
        if (kind == "delete-db")
            QFile::remove(path);
        else if (kind == "empty")
            bytes.clear();
        else if (kind == "truncate")
            bytes.truncate(arg > 0 ? arg : bytes.size() + arg);
        else if (kind == "selfloop")
            qToLittleEndian<quint16>(1, bytes.data() + headerSize);
        else if (kind == "records")
            qToLittleEndian<quint32>(quint32(arg), bytes.data() + 6);
        else if (kind == "password")
            qToLittleEndian<quint32>(0x12345678u, bytes.data() + 0x5C);
        else if (kind == "type")
            bytes[0x78] = char(arg);
        else if (kind == "filetype")
            bytes[4] = char(arg);
        else if (kind == "delete-mb")
            QFile::remove(mb);
        else if (kind == "pointer")
            qToLittleEndian<quint32>(quint32(arg), bytes.data() + dataPointerAt(2));
        else if (kind == "pointer-slot") {
            // The second record's BLOB is the short, sub-allocated one.
            const int at = dataPointerAt(1);
            qToLittleEndian<quint32>((qFromLittleEndian<quint32>(bytes.constData() + at) & ~0xFFu) |
                                         quint32(arg),
                                     bytes.data() + at);
        } else if (kind == "length")
            qToLittleEndian<quint32>(quint32(arg), bytes.data() + dataPointerAt(1) + 4);
        else if (kind == "truncate-mb") {
            QFile m(mb);
            // Resizes the .MB by name to 8192 bytes, cutting off the 92 KB BLOB's data.
            QVERIFY(m.resize(arg));
        }
        // The damaged bytes replace the file's content; a removed table is not written, which
        // would bring it back.
        if (kind != "delete-db") {
            QVERIFY(f.resize(0));
            QVERIFY(f.seek(0));
            QCOMPARE(f.write(bytes), bytes.size());
        }
        f.close();
        expectError(
            [&] {
                // Opening, reading every value and then each BLOB field through blob() must end in
                // a LegacyError naming the file and, where given, the field.
                legacy::ParadoxCursor c(path);
                readEverything(c);
                for (bool ok = c.first(); ok; ok = c.next()) {
                    for (const QString& name : c.fieldNames()) {
                        if (c.table().fields()[c.table().fieldIndex(name)].isBlob()) c.blob(name);
                    }
                }
            },
            path, field);
    }

    // Random damage anywhere in a .DB or its .MB: every read either succeeds or fails with LegacyError (run
    // under the address sanitizer, this shows that no read leaves the files' bytes).
    void randomDamageNeverReadsOutside() {
        const QString dir = scratchDir(QStringLiteral("legacy-random"));
        // Blocks of 2 KB; the clean .DB and .MB are read once and copied into each round.
        const QString clean = writeTable(dir, "Data.DB", dataFields(), dataRows(), 12, 2);
        QFile dbFile(clean), mbFile(dir + "/Data.MB");
        QVERIFY(dbFile.open(QIODevice::ReadOnly) && mbFile.open(QIODevice::ReadOnly));
        const QByteArray db = dbFile.readAll(), mb = mbFile.readAll();
        QRandomGenerator g(1234);
        int failures = 0, successes = 0;
        for (int round = 0; round < 400; ++round) {
            const QString sub = dir + QStringLiteral("/r%1").arg(round);
            QDir().mkpath(sub);
            QByteArray d = db, m = mb;
            // Odd rounds damage the .MB, even rounds the .DB.
            QByteArray& target = round % 2 ? m : d;
            // One to four bytes are changed per round.
            const int changes = 1 + int(g.bounded(4));
            for (int k = 0; k < changes; ++k) {
                // Most damage in the header and record area, where pointers and sizes live.
                const qsizetype limit =
                    (&target == &d || g.bounded(2)) ? qMin<qsizetype>(target.size(), 0x1000) : target.size();
                target[g.bounded(int(limit))] = char(g.bounded(256));
            }
            // Every 17th round also truncates the damaged file to a random length.
            if (round % 17 == 0) target.truncate(g.bounded(int(target.size())));
            QFile out1(sub + "/Data.DB"), out2(sub + "/Data.MB");
            QVERIFY(out1.open(QIODevice::WriteOnly) && out1.write(d) == d.size());
            QVERIFY(out2.open(QIODevice::WriteOnly) && out2.write(m) == m.size());
            out1.close();
            out2.close();
            // A round passes either by reading everything, BLOBs included, or by throwing
            // LegacyError naming a Data file; any other exception or a crash fails the test.
            try {
                legacy::ParadoxCursor c(sub + "/Data.DB");
                readEverything(c);
                for (bool ok = c.first(); ok; ok = c.next())
                    c.blob("Data");
                ++successes;
            } catch (const LegacyError& e) {
                QVERIFY(e.file().contains(QStringLiteral("Data.")));
                ++failures;
            }
        }
        QVERIFY(failures > 10); // damage to pointers and sizes was seen (32 of these 400 rounds)
        QVERIFY(successes > 0); // and harmless damage (in unused bytes) did not stop reading
    }

    void badAccessInput_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        // Each row gives the Access file, the table to open and the field the error must name, if
        // any; a missing table must be named in field() or the message.
        QTest::newRow("table missing") << accessSample() << "Patients"
                                       << "Patients";
        QTest::newRow("file missing") << "/nonexistent/Statura2000.mdb"
                                      << "Patients"
                                      << "";
        QTest::newRow("not an Access file") << sample("CUSTOMER.DB") << "Patients"
                                            << "";
        // The sample is copied cut to each of five lengths, from 100 to 200000 bytes, and each
        // copy must fail to open DateTest.
        const QString dir = scratchDir(QStringLiteral("legacy-mdb"));
        QFile source(accessSample());
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray mdb = source.readAll();
        for (int size : {100, 4096, 8192, 65536, 200000}) {
            const QString path = dir + QStringLiteral("/cut%1.mdb").arg(size);
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly) && out.write(mdb.left(size)) == size);
            QTest::addRow("truncated to %d bytes", size) << path << "DateTest"
                                                         << "";
        }
    }
    void badAccessInput() {
        QFETCH(QString, file);
        QFETCH(QString, table);
        QFETCH(QString, field);
        // Only the constructor is run, so the error must come from opening the file or table.
        expectError([&] { legacy::AccessCursor c(file, table); }, file, field);
        legacy::AccessCursor c(accessSample(), "DateTest");
        // Reading a field the table lacks on a good cursor must also be a LegacyError naming that
        // field.
        expectError([&] { c.value("Code_Patient"); }, accessSample(), "Code_Patient");
    }
};

// The source cursor over store tables, on each backend.
class TestLegacyStore : public QObject {
    Q_OBJECT

private slots:
    // One import view, three kinds of source: the Paradox tables our writer makes and the same rows in the
    // store.
    void sameImportOverParadoxAndStore() {
        const QString dir = scratchDir(QStringLiteral("legacy-cursors"));
        // Both Paradox tables are written with the default level 12 and 4 KB blocks.
        legacy::ParadoxCursor pxPatients(writeTable(dir, "Patient.DB", patientFields(), patientRows()));
        legacy::ParadoxCursor pxExams(writeTable(dir, "Examen.DB", examenFields(), examenRows()));
        const QStringList fromParadox = importView(pxPatients, pxExams);

        // A fresh store of the current backend is registered under an alias and created, so each
        // run starts empty.
        const QString location = freshLocation(currentBackend(), QStringLiteral("legacy-store"));
        store::aliases::add(QStringLiteral("LEGACYSRC"), location);
        store::Database db(QStringLiteral("LEGACYSRC"), QStringLiteral("legacy-src"));
        db.connect(store::Database::OpenMode::Create);
        // Creates a store table with one field per Paradox field and the first field as primary
        // key, then appends each row by field name and flushes.
        auto create = [&](const QString& name, const QList<ParadoxFieldSpec>& fields,
                          const QList<QVariantList>& rows) {
            store::TableDef def;
            def.name = name;
            for (const ParadoxFieldSpec& f : fields) {
                // Long and any type not listed keep the Integer type set here; AutoInc is also
                // Integer, so the keys given in the rows are stored as they are.
                store::FieldDef fd{f.name, store::FieldType::Integer, 0};
                switch (f.type) {
                case paradox::AutoInc:
                    fd.type = store::FieldType::Integer;
                    break;
                case paradox::Date:
                    fd.type = store::FieldType::Date;
                    break;
                case paradox::Alpha:
                    fd.type = store::FieldType::Alpha;
                    fd.size = f.size;
                    break;
                case paradox::Memo:
                    fd.type = store::FieldType::Memo;
                    break;
                case paradox::Blob:
                    fd.type = store::FieldType::Blob;
                    break;
                case paradox::Number:
                    fd.type = store::FieldType::Float;
                    break;
                case paradox::Short:
                    fd.type = store::FieldType::SmallInt;
                    break;
                case paradox::Time:
                    fd.type = store::FieldType::Time;
                    break;
                case paradox::Timestamp:
                    fd.type = store::FieldType::DateTime;
                    break;
                case paradox::Logical:
                    fd.type = store::FieldType::Logical;
                    break;
                default:
                    break;
                }
                def.fields.append(fd);
            }
            def.primaryKey = {fields[0].name};
            db.createTable(def);
            store::Table t(db, name);
            t.open();
            for (const QVariantList& r : rows) {
                t.append();
                for (int i = 0; i < fields.size(); ++i)
                    t.setValue(fields[i].name, r[i]);
                t.post();
            }
            // Writes the appended rows out before a cursor reads the table.
            t.flush();
        };
        create("Patient", patientFields(), patientRows());
        create("Examen", examenFields(), examenRows());
        // The table is opened as "patient" to show the store cursor matches names without regard
        // to case.
        legacy::StoreCursor stPatients(db, "patient");
        legacy::StoreCursor stExams(db, "Examen");
        const QStringList fromStore = importView(stPatients, stExams);

        const QStringList want = {
            "1 MARTIN Jean 1950-12-31 note=13 [11 Contrôle ] [12 Bilan court]",
            "2 LEFÈVRE   note=0",
            QStringLiteral("3 DURAND Élodie 1961-02-28 note=%1 [10 Premier bilan note ] [13 Suivi ]")
                .arg(QStringLiteral("Semelles à revoir. ").size() * 40),
            "find=3 missing=0 hasField=1/0",
        };
        QCOMPARE(fromParadox, want);
        QCOMPARE(fromStore, want);
        // A missing field must raise LegacyError from both cursors, each naming its own table.
        expectError([&] { stPatients.value("NO_SUCH"); }, "Patient", "NO_SUCH");
        expectError([&] { pxPatients.value("NO_SUCH"); }, "Patient.DB", "NO_SUCH");

        // Every typed value and BLOB byte of Data reads the same through both cursors, in primary order.
        create("Data", dataFields(), dataRows());
        legacy::ParadoxCursor pxData(writeTable(dir, "Data.DB", dataFields(), dataRows()));
        legacy::StoreCursor stData(db, "Data");
        QCOMPARE(stData.rowCount(), pxData.rowCount());
        // Both cursors step together; a || b keeps the loop going while either has rows, so one
        // ending early fails on a && b.
        for (bool a = pxData.first(), b = stData.first(); a || b; a = pxData.next(), b = stData.next()) {
            QVERIFY(a && b);
            for (const QString& name : pxData.fieldNames()) {
                const QVariant x = pxData.value(name), y = stData.value(name);
                QVERIFY2(x.isNull() == y.isNull() && (x.isNull() || legacy::sameValue(x, y)),
                         qPrintable(QStringLiteral("%1: %2 / %3").arg(name, x.toString(), y.toString())));
                // Types must agree as well as values, e.g. a Short must not come back as a double
                // from one cursor only.
                QCOMPARE(x.typeId(), y.typeId());
            }
            QCOMPARE(pxData.blob("Data"), stData.blob("Data"));
        }
        QVERIFY(stData.find({"ID_Acq"}, {3}));
        // The 92 KB BLOB of row 3 reads in full from the store.
        QCOMPARE(stData.blob("Data").size(), 92 * 1024);
    }

    // A store cursor reads its rows once and each BLOB when asked: the BLOB must be the asked row's whatever
    // the order of the asking (forward by one, by a few, by many, backwards, within a selection), and a row
    // deleted meanwhile is an error naming the table and field.
    void storeBlobsInAnyOrder() {
        const QString location = freshLocation(currentBackend(), QStringLiteral("legacy-blobs"));
        store::aliases::add(QStringLiteral("LEGACYBLOBS"), location);
        store::Database db(QStringLiteral("LEGACYBLOBS"), QStringLiteral("legacy-blobs"));
        db.connect(store::Database::OpenMode::Create);
        // A table of ID, GRP and a BLOB, keyed on ID.
        store::TableDef def{QStringLiteral("Rec"),
                            {{QStringLiteral("ID"), store::FieldType::Integer, 0},
                             {QStringLiteral("GRP"), store::FieldType::Integer, 0},
                             {QStringLiteral("Data"), store::FieldType::Blob, 0}},
                            {QStringLiteral("ID")},
                            {}};
        db.createTable(def);
        constexpr int kRows = 40;
        // Each id gets its own length, 100 + id bytes, plus its decimal digits, so a BLOB from the
        // wrong row cannot match.
        auto bytesOf = [](int id) {
            return QByteArray(100 + id, char('A' + id % 26)) + QByteArray::number(id);
        };
        {
            store::Table t(db, QStringLiteral("Rec"));
            t.open();
            // Written out of key order: the cursor's order is the primary key's.
            for (int k = 0; k < kRows; ++k) {
                // Since 7 and 40 share no factor, (k * 7) % 40 + 1 gives each id from 1 to 40
                // once, in the order 1, 8, 15, ...; row 17 gets no BLOB.
                const int id = (k * 7) % kRows + 1;
                t.append();
                t.setInteger(QStringLiteral("ID"), id);
                t.setInteger(QStringLiteral("GRP"), id % 3);
                if (id != 17) t.setBlob(QStringLiteral("Data"), bytesOf(id));
                t.post();
            }
            t.flush();
        }
        legacy::StoreCursor c(db, QStringLiteral("Rec"));
        QCOMPARE(c.rowCount(), qint64(kRows));
        // Moves to the row with the given id and fetches its BLOB; a failed find gives a marker
        // that never equals a real BLOB.
        auto blobAt = [&](int id) {
            if (!c.find({QStringLiteral("ID")}, {id})) return QByteArray("missing");
            return c.blob(QStringLiteral("Data"));
        };
        // The ids step forward by one, by a few and by many, back again, back to the start, and
        // onto the row without a BLOB.
        const QList<int> order{1, 2, 3, 5, 9, 10, 30, 31, 40, 39, 1, 12, 11, 20, 28, 29, 17, 18, 2};
        for (int id : order)
            QCOMPARE(blobAt(id), id == 17 ? QByteArray() : bytesOf(id));
        QVERIFY(c.find({QStringLiteral("ID")}, {17}));
        QVERIFY(c.value(QStringLiteral("Data")).isNull());
        // Stepping through a selection: rows 2, 5, 8, ... of the table.
        c.select({QStringLiteral("GRP")}, {2});
        int seen = 0;
        // After select the loop begins at the selection's current row unless it is at the end; ids
        // with id % 3 == 2 run 2, 5, ..., 38, which is 13 rows.
        for (bool more = !c.atEnd(); more; more = c.next(), ++seen) {
            const int id = c.value(QStringLiteral("ID")).toInt();
            QCOMPARE(id % 3, 2);
            QCOMPARE(c.blob(QStringLiteral("Data")), id == 17 ? QByteArray() : bytesOf(id));
        }
        QCOMPARE(seen, 13);
        c.clearSelection();
        QCOMPARE(c.rowCount(), qint64(kRows));

        // The row is deleted behind the cursor, which still holds it, so find succeeds but the
        // BLOB it then fetches is gone and must raise a LegacyError naming Rec and Data.
        db.execute(QStringLiteral("DELETE FROM Rec WHERE ID = 25"));
        QVERIFY(c.find({QStringLiteral("ID")}, {25}));
        expectError([&] { c.blob(QStringLiteral("Data")); }, QStringLiteral("Rec"), QStringLiteral("Data"));
        // The error must leave the cursor usable: the next row's BLOB still reads.
        QCOMPARE(blobAt(26), bytesOf(26));
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The file tests run once; the store tests run once on each backend, and the two results are
    // combined with a bitwise OR, so any failure gives a non-zero exit.
    TestLegacy files;
    int failed = QTest::qExec(&files, argc, argv);
    TestLegacyStore stores;
    failed |= runOnBackends(stores, argc, argv);
    return failed;
}
#include "tst_legacy.moc"
