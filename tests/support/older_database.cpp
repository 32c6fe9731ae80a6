/*
 * Builds practice databases shaped like the ones older programs left behind, for tests and
 * benchmarks of the upgrade. olderLayout() takes the current practice table definitions and undoes
 * the later changes for each version threshold: it removes fields and indexes, renames fields back
 * and drops whole tables. buildOlderDatabase() creates those tables in one transaction. It then
 * fills users, plates, the practice identification, protocols, patients with their exercise,
 * examinations, measurements with their Data records, and version rows, adapting table and field
 * names to the layout it built. OlderShape sets the row counts, and a generator seeded from the
 * version and patient count makes the BLOB bytes repeatable.
 */
#include "older_database.h"

#include "schema/fresh_database.h"
#include "schema/plates.h"
#include "schema/tables.h"
#include "store/database.h"
#include "store/table.h"

#include <QDate>
#include <QRandomGenerator>
#include <QTime>

namespace testsupport {
namespace {

using store::FieldDef;
using store::FieldType;
using store::TableDef;

// Field names match case-insensitively, so any spelling of the name is removed; a name the table
// lacks leaves it unchanged.
void removeField(TableDef& def, const char* name) {
    def.fields.removeIf(
        [&](const FieldDef& f) { return f.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; });
}

// Unlike removeField, the index name must match exactly, case included.
void removeIndex(TableDef& def, const char* name) {
    def.indexes.removeIf([&](const store::IndexDef& i) { return i.name == QLatin1String(name); });
}

// Renames the field and every reference to it in the table's indexes, so no index is left naming a
// field the table lacks; matching is case-sensitive.
void renameField(TableDef& def, const char* from, const char* to) {
    for (FieldDef& f : def.fields)
        if (f.name == QLatin1String(from)) f.name = QLatin1String(to);
    for (store::IndexDef& index : def.indexes)
        for (QString& f : index.fields)
            if (f == QLatin1String(from)) f = QLatin1String(to);
}

// The layout of the practice tables at `version`: the current one with the later steps undone.
QList<TableDef> olderLayout(int version) {
    QList<TableDef> tables;
    // Each definition is taken by value, so the edits below change only the copy appended to the
    // result. The thresholds add up: a version-90 layout goes through the 230, 210, 200 and 100
    // steps alike.
    for (TableDef def : schema::practiceTables()) {
        // The name is kept from before the edits, so checks made after the users table is renamed
        // to User below version 200 still match it.
        const QString n = def.name;
        if (version < 230 && n == QLatin1String(schema::kUsers)) {
            removeField(def, "EXPIRE_DATE");
            for (FieldDef& f : def.fields)
                if (f.name == QLatin1String("PASS_WD")) f.size = 30; // before our hashes
        }
        if (version < 210) {
            if (n == QLatin1String(schema::kPosturo)) removeField(def, "FK_STIMU");
            if (n == QLatin1String(schema::kJeu)) {
                removeIndex(def, schema::kIdxJeu);
                removeIndex(def, schema::kIdxJeuNiveau);
            }
        }
        if (version < 200) {
            // Below version 200 these two tables are skipped before any other edit, so they are
            // neither created nor given a version row.
            if (n == QLatin1String(schema::kNorme) || n == QLatin1String(schema::kVille)) continue;
            if (n == QLatin1String(schema::kPatient)) renameField(def, "DATE_PAT", "DATE");
            if (n == QLatin1String(schema::kExamen)) renameField(def, "DATE_EXA", "DATE");
            if (n == QLatin1String(schema::kClefs))
                for (const char* f : {"LOGO", "MAIL", "WEB"})
                    removeField(def, f);
            if (n == QLatin1String(schema::kData)) removeField(def, "Zipped");
            if (n == QLatin1String(schema::kMesure)) {
                removeField(def, "Video_left");
                removeField(def, "Video_right");
            }
            if (n == QLatin1String(schema::kPosturo)) {
                removeField(def, "FK_NORM");
                removeField(def, "TAILLE");
            }
            if (n == QLatin1String(schema::kType)) {
                for (const char* f : {"FK_NORM_1", "FK_NORM_2", "FK_NORM_3", "FK_NORM_4"})
                    removeField(def, f);
                removeIndex(def, schema::kIdxProtocole);
            }
            // buildOlderDatabase picks this same name when it writes the users.
            if (n == QLatin1String(schema::kUsers)) def.name = QStringLiteral("User");
        }
        if (version < 100) {
            if (n == QLatin1String(schema::kPatient) || n == QLatin1String(schema::kExamen))
                removeField(def, "CLASSE");
        }
        tables << def;
    }
    return tables;
}

QByteArray randomBytes(QRandomGenerator& random, qsizetype size) {
    // Every byte is overwritten by the loop, so the array needs no zero fill.
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(random.bounded(0, 40)); // pressure levels: compressible like real images
    return bytes;
}

} // namespace

// Bytes are scrambled by their position counted from zero: even positions are lowered by 30 and
// odd ones raised by 50, both modulo 256. For "secret", 's' (115) becomes 85 and 'e' (101) becomes
// 151. An empty password gives an empty string.
QString scrambleLegacyPassword(const QString& clear) {
    const QByteArray bytes = clear.toLatin1();
    QByteArray scrambled(bytes.size(), '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const int c = static_cast<unsigned char>(bytes[i]);
        // Adding 256 before the modulo keeps the even-position result non-negative for bytes below
        // 30.
        scrambled[i] = static_cast<char>(((i % 2 == 0) ? c - 30 + 256 : c + 50) % 256);
    }
    return QString::fromLatin1(scrambled);
}

// For 3 patients this gives 6 examinations and 12 measurements; the dynamic interval and the
// record sizes keep OlderShape's defaults.
OlderShape olderShape(int patients) {
    OlderShape shape;
    shape.patients = patients;
    shape.examinations = patients * 2;
    shape.measurements = patients * 4;
    return shape;
}

// With 100 000 measurements and every 20th one dynamic there are 5 000 dynamic records; 30 000
// examinations come to 3 per patient.
OlderShape largePracticeShape() {
    OlderShape shape;
    shape.patients = 10000;
    shape.examinations = 30000;
    shape.measurements = 100000;
    shape.dynamicEvery = 20;
    shape.dynamicBytes = 40 * 2304;
    return shape;
}

void buildOlderDatabase(store::Database& db, int version, int patients) {
    buildOlderDatabase(db, version, olderShape(patients));
}

void buildOlderDatabase(store::Database& db, int version, const OlderShape& shape) {
    const int patients = shape.patients;
    // Only the version and patient count feed the seed, so the same arguments give the same BLOB
    // bytes on every run, and other shape settings do not change it.
    QRandomGenerator random(version * 7919u + static_cast<quint32>(patients));
    const QList<TableDef> layout = olderLayout(version);
    // All tables and rows go in one transaction; any exception rolls it back and is rethrown, so a
    // failed build leaves no partial database.
    db.transaction();
    try {
        for (const TableDef& def : layout)
            db.createTable(def);
        // Finds the table in the layout just built, case-insensitively, and reports whether it has
        // the field; a table absent from the layout gives false.
        auto has = [&](const QString& table, const char* field) {
            for (const TableDef& def : layout)
                if (def.name.compare(table, Qt::CaseInsensitive) == 0)
                    return def.field(QLatin1String(field)) != nullptr;
            return false;
        };
        // Must match the name olderLayout gives the users table below version 200.
        const QString usersTable =
            version < 200 ? QStringLiteral("User") : QString::fromLatin1(schema::kUsers);
        {
            store::Table users(db, usersTable);
            users.open();
            for (const OlderUser& u : kOlderUsers) {
                users.append();
                users.setString(QStringLiteral("NOM"), QLatin1String(u.name));
                users.setString(QStringLiteral("PASS_WD"), scrambleLegacyPassword(QLatin1String(u.password)));
                users.post();
            }
        }
        schema::fillPlates(db);
        {
            store::Table clefs(db, QString::fromLatin1(schema::kClefs));
            clefs.open();
            clefs.append();
            clefs.setString(QStringLiteral("Nom"), QStringLiteral("Cabinet Étoile"));
            clefs.setString(QStringLiteral("Adresse"), QStringLiteral("1 rue des Lilas\r\n75000 Paris"));
            clefs.post();
        }
        {
            store::Table type(db, QString::fromLatin1(schema::kType));
            type.open();
            for (const char* code : {"Romberg", "Yeux fermés"}) {
                type.append();
                type.setString(QStringLiteral("Code"), QLatin1String(code));
                type.setInteger(QStringLiteral("Freq"), 40);
                type.post();
            }
        }
        store::Table patient(db, QString::fromLatin1(schema::kPatient));
        store::Table examen(db, QString::fromLatin1(schema::kExamen));
        store::Table mesure(db, QString::fromLatin1(schema::kMesure));
        store::Table data(db, QString::fromLatin1(schema::kData));
        store::Table jeu(db, QString::fromLatin1(schema::kJeu));
        patient.open();
        examen.open();
        mesure.open();
        data.open();
        jeu.open();
        // Below version 200 olderLayout has renamed these fields to DATE; from 200 on the current
        // names are used.
        const QString patientDate = has(QString::fromLatin1(schema::kPatient), "DATE")
                                        ? QStringLiteral("DATE")
                                        : QStringLiteral("DATE_PAT");
        const QString examenDate = has(QString::fromLatin1(schema::kExamen), "DATE")
                                       ? QStringLiteral("DATE")
                                       : QStringLiteral("DATE_EXA");
        int record = 0;
        int exam = 0;
        // Rows of `total` spread over `owners`: the first index owned by `owner`.
        auto firstOf = [](int owner, int owners, qint64 total) {
            // The 64-bit product avoids overflow: 30 000 × 100 000 exceeds int. With 3 patients
            // and 6 examinations, patients 0 and 1 start at 0 and 2, so each gets 2. With 30 000
            // examinations and 100 000 measurements, examinations 0 to 3 start at 0, 3, 6 and 10,
            // giving 3, 3 and 4.
            return int(qint64(owner) * total / qMax(owners, 1));
        };
        for (int p = 0; p < patients; ++p) {
            patient.append();
            patient.setString(QStringLiteral("NOM"), QStringLiteral("PATIENT%1").arg(p));
            patient.setString(QStringLiteral("PRENOM"), QStringLiteral("Émile"));
            patient.setDate(QStringLiteral("BIRTHDT"), QDate(1950 + p, 1 + p % 12, 1 + p % 28));
            patient.setDate(patientDate, QDate(2001, 3, 4).addDays(p));
            patient.setValue(QStringLiteral("NOTE"), QStringLiteral("note %1\r\nsur deux lignes").arg(p));
            patient.setInteger(QStringLiteral("FK_USE"), 1 + p % 3);
            patient.post();
            // The key is read back after post() so the exercise and the examinations can point at
            // the patient.
            const int pk = patient.asInteger(QStringLiteral("PK_PAT"));
            jeu.append();
            jeu.setInteger(QStringLiteral("FK_PAT"), pk);
            jeu.setString(QStringLiteral("DATE_JEU"), QStringLiteral("01/02/2003"));
            jeu.setString(QStringLiteral("TIME"), QStringLiteral("10:%1").arg(p, 2, 10, QLatin1Char('0')));
            jeu.setBlob(QStringLiteral("SURFACE"), randomBytes(random, 300));
            jeu.post();
            // Counts from the running exam counter up to the first index owned by the next
            // patient, so the counts add up exactly to shape.examinations.
            const int exams = firstOf(p + 1, patients, shape.examinations) - exam;
            for (int e = 0; e < exams; ++e, ++exam) {
                examen.append();
                examen.setInteger(QStringLiteral("FK_PAT"), pk);
                examen.setDate(examenDate, QDate(2002, 5, 6).addDays(p * 3 + e));
                examen.setString(QStringLiteral("INTITULE"), QStringLiteral("Bilan %1").arg(e));
                examen.setString(QStringLiteral("POIDS"), QStringLiteral("72,5"));
                examen.post();
                const int exa = examen.asInteger(QStringLiteral("PK_EXA"));
                // Same spread for measurements over examinations, using the running record
                // counter.
                const int measurements = firstOf(exam + 1, shape.examinations, shape.measurements) - record;
                for (int m = 0; m < measurements; ++m, ++record) {
                    // The counter runs across all examinations, not per examination; with the
                    // default interval of 4, records 0, 4, 8 and so on are dynamic.
                    const bool dynamic = record % shape.dynamicEvery == 0;
                    const int images = dynamic ? 40 : 1;
                    data.append();
                    data.setInteger(QStringLiteral("TypeAcq"), dynamic ? 1 : 0);
                    data.setInteger(QStringLiteral("NbImages"), images);
                    data.setInteger(QStringLiteral("Frequence"), dynamic ? 40 : 0);
                    data.setInteger(QStringLiteral("DimImage"), 2304);
                    data.setInteger(QStringLiteral("ID_Pla"), 7); // 48 x 48 sensors
                    data.setFloat(QStringLiteral("Poids"), 72.5);
                    data.setBlob(QStringLiteral("Data"),
                                 randomBytes(random, dynamic ? shape.dynamicBytes : shape.staticBytes));
                    // Zipped is set only where the layout has it, since versions below 200 lack
                    // it.
                    if (has(QString::fromLatin1(schema::kData), "Zipped"))
                        data.setInteger(QStringLiteral("Zipped"), 0);
                    data.post();
                    mesure.append();
                    mesure.setInteger(QStringLiteral("FK_EXA"), exa);
                    mesure.setTime(QStringLiteral("HEURE"), QTime(9, m, 0));
                    mesure.setString(QStringLiteral("TYPE"),
                                     dynamic ? QStringLiteral("D") : QStringLiteral("S"));
                    mesure.setInteger(QStringLiteral("NBIMAGE"), images);
                    // Links the measurement to the Data row just posted, by its key.
                    mesure.setInteger(QStringLiteral("FK_DAT"), data.asInteger(QStringLiteral("ID_Acq")));
                    mesure.post();
                }
            }
        }
        patient.close();
        examen.close();
        mesure.close();
        data.close();
        jeu.close();

        store::Table versions(db, QString::fromLatin1(schema::kVersion));
        versions.open();
        // One version row per created table, holding the version divided by 100, so 210 is stored
        // as 2.1.
        for (const TableDef& def : layout) {
            versions.append();
            versions.setString(QStringLiteral("NomTable"), def.name == QLatin1String(schema::kUsers)
                                                               ? QStringLiteral("Users")
                                                               : def.name);
            versions.setFloat(QStringLiteral("Version"), version / 100.0);
            versions.post();
        }
        if (version >= 200) {
            // The older upgrade listed a table that has no layout.
            versions.append();
            versions.setString(QStringLiteral("NomTable"), QStringLiteral("ParamJeu"));
            versions.setFloat(QStringLiteral("Version"), version / 100.0);
            versions.post();
        }
        versions.close();
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
    }
}

} // namespace testsupport
