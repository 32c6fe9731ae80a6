/*
 * Reads one patient of the practice database and writes the rows that give a stored engine record
 * to that patient. findPatient opens its own connection on the alias, reads the Patient row by
 * PK_PAT and copies its trimmed text fields, class and user into a Patient. writeRows opens a
 * second connection, checks the user against Users, then in one transaction adds an Examen row,
 * adds a Mesure row that points at that examination and at the record, and copies the weight into
 * the Data row. Store errors come back as false with their message in `error`.
 */
#include "patient_rows.h"

#include <schema/tables.h>
#include <store/database.h>
#include <store/error.h>
#include <store/query.h>
#include <store/table.h>

namespace pbcouple {
namespace {

// A weight as the practice types it: "72,5" or "72.5"; 0 when it is not a number.
double weightOf(QString text) {
    // Trimmed and with the decimal comma made a point, so " 72,5 " is read as 72.5.
    text = text.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double w = text.toDouble(&ok);
    // Anything unreadable, zero or negative gives 0: "abc" and "-3" both give 0.0.
    return ok && w > 0 ? w : 0.0;
}

} // namespace

bool findPatient(const QString& alias, int key, Patient* patient, QString* error) {
    try {
        store::Database db(alias, QStringLiteral("pbcouple-patient"));
        db.connect();
        store::Query q =
            db.query(QStringLiteral("SELECT PK_PAT, NOM, PRENOM, CLASSE, POINTURE, POIDS, TAILLE, FK_USE "
                                    "FROM Patient WHERE PK_PAT = ?"),
                     {key});
        // The key matches no row: false, with the key and the database's description in the
        // message.
        if (!q.next()) {
            *error = QStringLiteral("no patient has the key %1 in the %2").arg(key).arg(db.description());
            return false;
        }
        patient->key = q.value(0).toInt();
        // NOM, a space, then PRENOM; the outer trim drops the space when one part is empty, so
        // "DUPONT" and "" give "DUPONT".
        patient->name =
            (q.value(1).toString().trimmed() + QLatin1Char(' ') + q.value(2).toString().trimmed()).trimmed();
        patient->classe = q.value(3).toInt();
        patient->shoeSize = q.value(4).toString().trimmed();
        patient->weight = q.value(5).toString().trimmed();
        patient->height = q.value(6).toString().trimmed();
        patient->user = q.value(7).toInt();
    } catch (const store::StoreError& e) {
        *error = e.message();
        return false;
    }
    return true;
}

bool writeRows(const QString& alias, const Patient& patient, int user, const Measurement& measurement,
               const QDate& today, WrittenRows* written, QString* error) {
    try {
        store::Database db(alias, QStringLiteral("pbcouple-rows"));
        db.connect();
        store::Table exa(db, QLatin1String(schema::kExamen));
        store::Table mes(db, QLatin1String(schema::kMesure));
        exa.open();
        mes.open();
        // The rows belong to the user of the workstation when the users table knows that user, else to the
        // patient's.
        store::Query known = db.query(QStringLiteral("SELECT count(*) FROM Users WHERE PK_USE = ?"), {user});
        // No answer row or a count of 0 falls back to the patient's own FK_USE, which is itself
        // not checked against Users.
        if (!known.next() || known.value(0).toInt() == 0) user = patient.user;
        // Only the three writes below are in the transaction; the user check above is not.
        db.transaction();
        try {
            // The examination as the practice program starts one for the patient.
            exa.append();
            exa.setInteger(QStringLiteral("FK_PAT"), patient.key);
            exa.setDate(QStringLiteral("DATE_EXA"), today);
            exa.setString(QStringLiteral("POIDS"), patient.weight);
            exa.setString(QStringLiteral("TAILLE"), patient.height);
            exa.setString(QStringLiteral("POINTURE"), patient.shoeSize);
            exa.setInteger(QStringLiteral("CLASSE"), patient.classe);
            exa.setInteger(QStringLiteral("FK_USE"), user);
            exa.post();
            // The new key is read after the post because the measurement row needs it as its
            // FK_EXA.
            const int exam = exa.asInteger(QStringLiteral("PK_EXA"));

            // The measurement row as the Mesure page completes it once the engine has stored the record.
            mes.append();
            mes.setInteger(QStringLiteral("FK_EXA"), exam);
            mes.setTime(QStringLiteral("HEURE"), measurement.time);
            mes.setInteger(QStringLiteral("FK_USE"), user);
            mes.setBoolean(QStringLiteral("DIAGONALE"), false);
            mes.setString(QStringLiteral("TYPE"), measurement.type);
            mes.setInteger(QStringLiteral("FK_DAT"), measurement.record);
            mes.setInteger(QStringLiteral("NBIMAGE"), measurement.images);
            mes.setFloat(QStringLiteral("DUREE"), measurement.duration);
            mes.setFloat(QStringLiteral("FREQUENCE"), measurement.frequency);
            mes.post();
            const int row = mes.asInteger(QStringLiteral("PK_MES"));

            // The examination's weight reaches the record, as when an examination is validated.
            db.execute(QStringLiteral("UPDATE Data SET Poids = ? WHERE ID_Acq = ?"),
                       {weightOf(patient.weight), measurement.record});
            // Commit comes only after the examination, the measurement and the weight update have
            // all succeeded.
            db.commit();
            // `written` may be null; the keys are then simply not returned.
            if (written) *written = {exam, row};
        } catch (...) {
            // Tables still in an append are cancelled before the rollback. The exception is
            // rethrown: a StoreError becomes false below, and any other exception leaves
            // writeRows.
            if (exa.state() != store::Table::State::Browse) exa.cancel();
            if (mes.state() != store::Table::State::Browse) mes.cancel();
            db.rollback();
            throw;
        }
    } catch (const store::StoreError& e) {
        *error = e.message();
        return false;
    }
    return true;
}

} // namespace pbcouple
