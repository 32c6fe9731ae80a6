/*
 * Implements the reference lists over the store. The static kInfos table gives each kind its
 * table, key column, name column and the source texts its windows show, and every ReferenceList
 * method builds its SQL or table access from that entry. Each method runs its store work inside
 * attempt or attemptResult, so store exceptions come back as a Failure. Edits go through editRow,
 * which first locates the row by key, so a row deleted from another workstation yields the
 * entryGone failure rather than a store error. replaceAndDelete moves the references and deletes
 * the entry in one transaction; remove deletes the entry alone.
 */
#include "reference_list.h"

#include <QCoreApplication>

#include "schema/queries.h"
#include "store/database.h"
#include "store/error.h"
#include "store/query.h"
#include "store/table.h"
#include "store_guard.h"

#include <functional>

namespace pelta {
namespace {

// referenceInfo indexes this array with int(kind), so its rows must stay in the enum's order:
// Profession, Pathology, Prescriber. The QT_TRANSLATE_NOOP strings are source texts only; they are
// translated when used, through referenceText, in the same context "pelta::ReferenceList".
const ReferenceInfo kInfos[] = {
    {ReferenceKind::Profession, "Prof", "PK_PRO", "Nom", "Profession existante",
     QT_TRANSLATE_NOOP("pelta::ReferenceList", "Professions"),
     QT_TRANSLATE_NOOP("pelta::ReferenceList", "Ajout de la profession"),
     QT_TRANSLATE_NOOP("pelta::ReferenceList", "d'une profession"),
     QT_TRANSLATE_NOOP("pelta::ReferenceList", "La profession :"),
     QT_TRANSLATE_NOOP("pelta::ReferenceList", "est référencé par les patients :"),
     QT_TRANSLATE_NOOP("pelta::ReferenceList",
                       "Supprimer la profession et en définir une autre pour les patients concernés."),
     QT_TRANSLATE_NOOP("pelta::ReferenceList",
                       "Supprimer la profession, les patients concernés n'auront plus de profession."),
     QT_TRANSLATE_NOOP("pelta::ReferenceList", "Choix d'une nouvelle profession :"),
     QT_TRANSLATE_NOOP("pelta::ReferenceList", "La profession \"%1\" va être supprimée."),
     QT_TRANSLATE_NOOP("pelta::ReferenceList",
                       "Les patients concernés vont être associés à la profession \"%1\"."),
     QT_TRANSLATE_NOOP("pelta::ReferenceList", "Les patients concernés n'auront plus de profession.")},
    {ReferenceKind::Pathology, "Path", "PK_PTH", "NOM", "Pathologie existante",
     QT_TRANSLATE_NOOP("pelta::ReferenceList", "Pathologies"),
     QT_TRANSLATE_NOOP("pelta::ReferenceList", "Ajout de la pathologie"),
     QT_TRANSLATE_NOOP("pelta::ReferenceList", "d'une pathologie"),
     QT_TRANSLATE_NOOP("pelta::ReferenceList", "La pathologie :"),
     QT_TRANSLATE_NOOP("pelta::ReferenceList", "est référencé par les patients et les examens suivants :"),
     QT_TRANSLATE_NOOP("pelta::ReferenceList",
                       "Supprimer la pathologie et en définir une autre pour les examens concernés."),
     QT_TRANSLATE_NOOP("pelta::ReferenceList",
                       "Supprimer la pathologie, les examens concernés n'auront plus de pathologie."),
     QT_TRANSLATE_NOOP("pelta::ReferenceList", "Choix d'une nouvelle pathologie :"),
     QT_TRANSLATE_NOOP("pelta::ReferenceList", "La pathologie \"%1\" va être supprimée."),
     QT_TRANSLATE_NOOP("pelta::ReferenceList",
                       "Les examens concernés vont être associés à la pathologie \"%1\"."),
     QT_TRANSLATE_NOOP("pelta::ReferenceList", "Les examens concernés n'auront plus de pathologie.")},
    {ReferenceKind::Prescriber, "Pres", "PK_PRE", "NOM", "Prescripteur existant",
     QT_TRANSLATE_NOOP("pelta::ReferenceList", "Prescripteurs"),
     QT_TRANSLATE_NOOP("pelta::ReferenceList", "Ajout du prescripteur"),
     QT_TRANSLATE_NOOP("pelta::ReferenceList", "d'un prescripteur"),
     QT_TRANSLATE_NOOP("pelta::ReferenceList", "Le prescripteur :"),
     QT_TRANSLATE_NOOP("pelta::ReferenceList", "est référencé par les patients et les examens suivants :"),
     QT_TRANSLATE_NOOP("pelta::ReferenceList",
                       "Supprimer le prescripteur et en définir un autre pour les examens concernés."),
     QT_TRANSLATE_NOOP("pelta::ReferenceList",
                       "Supprimer le prescripteur, les examens concernés n'auront plus de prescripteur."),
     QT_TRANSLATE_NOOP("pelta::ReferenceList", "Choix d'un nouveau prescripteur :"),
     QT_TRANSLATE_NOOP("pelta::ReferenceList", "Le prescripteur \"%1\" va être supprimé."),
     QT_TRANSLATE_NOOP("pelta::ReferenceList",
                       "Les examens concernés vont être associés au prescripteur \"%1\"."),
     QT_TRANSLATE_NOOP("pelta::ReferenceList", "Les examens concernés n'auront plus de prescripteur.")},
};

// Turns the char* names and texts of a ReferenceInfo into QString, reading them as UTF-8 because
// the texts contain accented characters.
QString fromUtf8(const char* s) {
    return QString::fromUtf8(s);
}

} // namespace

// The context must match the one given to QT_TRANSLATE_NOOP in kInfos; with any other context Qt
// finds no translation and returns the French source unchanged.
QString referenceText(const char* source) {
    return QCoreApplication::translate("pelta::ReferenceList", source);
}

// There is no range check: `kind` must be one of the three enumerators.
const ReferenceInfo& referenceInfo(ReferenceKind kind) {
    return kInfos[int(kind)];
}

// m_info refers to an element of the static kInfos array, which lives for the whole program.
ReferenceList::ReferenceList(store::Database& db, ReferenceKind kind)
    : m_db(db)
    , m_info(referenceInfo(kind)) {}

Result<int> ReferenceList::find(const QString& name, const QString& firstName) const {
    return attempt([&] {
        // For a profession this gives "SELECT PK_PRO FROM Prof WHERE Nom = ?", with the name bound
        // as a parameter rather than pasted into the text.
        QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                          .arg(fromUtf8(m_info.key), fromUtf8(m_info.table), fromUtf8(m_info.nameField));
        QVariantList params{name};
        // Prescribers are told apart by name and first name, so only that kind adds the PRENOM
        // condition and its second parameter.
        if (m_info.kind == ReferenceKind::Prescriber) {
            sql += QStringLiteral(" AND PRENOM = ?");
            params << firstName;
        }
        store::Query q = m_db.query(sql, params);
        // 0 stands for "not found"; when several rows match, only the first row's key is returned.
        return q.next() ? q.value(0).toInt() : 0;
    });
}

// Appends a row, sets the name (and PRENOM for a prescriber), posts it, then reads the key field
// of the posted row.
Result<int> ReferenceList::add(const QString& name, const QString& firstName) {
    return attempt([&] {
        store::Table t(m_db, fromUtf8(m_info.table));
        t.open();
        t.append();
        t.setString(fromUtf8(m_info.nameField), name);
        if (m_info.kind == ReferenceKind::Prescriber) t.setString(QStringLiteral("PRENOM"), firstName);
        try {
            t.post();
        } catch (const store::StoreError&) {
            // Cancels the pending append so the table is not left in insert mode, then rethrows so
            // attempt turns the error into a Failure.
            t.cancel();
            throw;
        }
        t.flush();
        return t.asInteger(fromUtf8(m_info.key));
    });
}

namespace {

// A refusal of the service itself, so its code stays 0; it is returned when the key's row can no
// longer be located.
Failure entryGone() {
    return {QCoreApplication::translate("pelta::ReferenceList",
                                        "Référence introuvable : un autre poste l'a peut-être supprimée.")};
}

// Edits the row of `key` with `write`, then posts it; false when there is no such row (nothing written).
bool editRow(store::Database& db, const ReferenceInfo& info, int key,
             const std::function<void(store::Table&)>& write) {
    // Nothing is edited when locate fails. On a failed post the edit is cancelled and the error
    // rethrown, as in add.
    store::Table t(db, fromUtf8(info.table));
    t.open();
    if (!t.locate({fromUtf8(info.key)}, {key})) return false;
    t.edit();
    write(t);
    try {
        t.post();
    } catch (const store::StoreError&) {
        t.cancel();
        throw;
    }
    t.flush();
    return true;
}

} // namespace

Status ReferenceList::rename(int key, const QString& name) {
    // attemptResult is used because the work already returns a Status: editRow's false becomes
    // entryGone, while store errors become their own Failure.
    return attemptResult([&]() -> Status {
        if (!editRow(m_db, m_info, key,
                     [&](store::Table& t) { t.setString(fromUtf8(m_info.nameField), name); }))
            return entryGone();
        return {};
    });
}

Result<int> ReferenceList::referenceCount(int key) const {
    return attempt([&] {
        // Professions count patients; pathologies and prescribers count examinations. Each query
        // text ends just before its key parameter, so "?" is appended.
        const char* prefix =
            m_info.kind == ReferenceKind::Profession  ? schema::queries::kCountPatientsOfProfession
            : m_info.kind == ReferenceKind::Pathology ? schema::queries::kCountExamensOfPathologie
                                                      : schema::queries::kCountExamensOfPrescripteur;
        store::Query q = m_db.query(fromUtf8(prefix) + QStringLiteral("?"), {key});
        return q.next() ? q.value(0).toInt() : 0;
    });
}

Result<QList<QStringList>> ReferenceList::referringRows(int key) const {
    return attempt([&] {
        QString sql;
        // Professions list patients only, as (name, first name). Pathologies and prescribers list
        // distinct (name, first name, exam date, title) rows, joined through Path or Pres
        // according to the kind and filtered on that table's key.
        if (m_info.kind == ReferenceKind::Profession) {
            sql = QStringLiteral("SELECT Patient.Nom, Patient.Prenom\n"
                                 "FROM Prof INNER JOIN Patient ON Prof.PK_PRO = Patient.FK_PRO\n"
                                 "WHERE Prof.PK_PRO=?\n"
                                 "ORDER BY Patient.Nom, Patient.Prenom;");
        } else {
            const bool path = m_info.kind == ReferenceKind::Pathology;
            sql = QStringLiteral(
                      "SELECT DISTINCT Patient.Nom, Patient.Prenom, Examen.Date_Exa, Examen.Intitule\n"
                      "FROM (Examen INNER JOIN Patient ON Examen.FK_PAT = Patient.PK_PAT) %1\n"
                      "WHERE %2=?\n"
                      "ORDER BY Patient.Nom, Patient.Prenom, Examen.Date_Exa;")
                      .arg(path ? QStringLiteral("INNER JOIN Path ON Examen.FK_PTH = Path.PK_PTH")
                                : QStringLiteral("INNER JOIN Pres ON Examen.FK_PRE = Pres.PK_PRE"),
                           path ? QStringLiteral("Path.PK_PTH") : QStringLiteral("Pres.PK_PRE"));
        }
        QList<QStringList> rows;
        store::Query q = m_db.query(sql, {key});
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < q.columnCount(); ++c) {
                const QVariant v = q.value(c);
                // Date columns are written as dd/MM/yyyy, the format of the record fields; any
                // other value is turned into text as it is.
                row << (v.typeId() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                                       : v.toString());
            }
            rows << row;
        }
        return rows;
    });
}

Status ReferenceList::replaceAndDelete(int oldKey, int newKey) {
    return attempt([&] {
        // The move text of the kind is completed with "?" for the new key and a WHERE on the
        // kind's foreign key. For a pathology this ends in "?\nWHERE FK_PTH=?", bound to {newKey,
        // oldKey}.
        const char* move = m_info.kind == ReferenceKind::Profession ? schema::queries::kMovePatientsProfession
                           : m_info.kind == ReferenceKind::Pathology
                               ? schema::queries::kMoveExamensPathologie
                               : schema::queries::kMoveExamensPrescripteur;
        const QString field = m_info.kind == ReferenceKind::Profession  ? QStringLiteral("FK_PRO")
                              : m_info.kind == ReferenceKind::Pathology ? QStringLiteral("FK_PTH")
                                                                        : QStringLiteral("FK_PRE");
        m_db.transaction();
        try {
            // The references are moved before the entry is deleted, so no row points at the
            // deleted key once the transaction commits.
            m_db.execute(fromUtf8(move) + QStringLiteral("?\nWHERE ") + field + QStringLiteral("=?"),
                         {newKey, oldKey});
            m_db.execute(
                QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(fromUtf8(m_info.table), fromUtf8(m_info.key)),
                {oldKey});
            m_db.commit();
        } catch (const store::StoreError&) {
            // A rollback error is swallowed so that the first error is the one rethrown and
            // reported.
            try {
                m_db.rollback();
            } catch (const store::StoreError&) {
            }
            throw;
        }
    });
}

// Unlike replaceAndDelete, this leaves any rows that refer to the key unchanged.
Status ReferenceList::remove(int key) {
    return attempt([&] {
        m_db.execute(
            QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(fromUtf8(m_info.table), fromUtf8(m_info.key)),
            {key});
    });
}

Result<QList<QPair<int, QString>>> ReferenceList::entries() const {
    return attempt([&] {
        QString display = fromUtf8(m_info.nameField);
        // Prescribers show "NOM PRENOM". coalesce keeps a null first name from turning the whole
        // concatenation into null; the trimming below drops the blank that is then left at the
        // end.
        if (m_info.kind == ReferenceKind::Prescriber)
            display = QStringLiteral("NOM || ' ' || coalesce(PRENOM, '')");
        store::Query q =
            m_db.query(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %4")
                           .arg(fromUtf8(m_info.key), display, fromUtf8(m_info.table),
                                m_info.kind == ReferenceKind::Prescriber ? QStringLiteral("NOM, PRENOM")
                                                                         : fromUtf8(m_info.nameField)));
        QList<QPair<int, QString>> list;
        while (q.next())
            list.append({q.value(0).toInt(), q.value(1).toString().trimmed()});
        return list;
    });
}

// This order is the order prescriber() fills in, and the list is also the set of names
// savePrescriber accepts.
QStringList ReferenceList::prescriberFields() {
    return {QStringLiteral("NOM"),     QStringLiteral("PRENOM"), QStringLiteral("IDENT"),
            QStringLiteral("ADRESSE"), QStringLiteral("CP"),     QStringLiteral("VILLE"),
            QStringLiteral("TEL")};
}

Result<QHash<QString, QString>> ReferenceList::prescriber(int key) const {
    return attemptResult([&]() -> Result<QHash<QString, QString>> {
        store::Table t(m_db, fromUtf8(m_info.table));
        t.open();
        // The prescriber's row is located by key; a missing row gives entryGone. Each detail field
        // is then read as trimmed text.
        if (!t.locate({fromUtf8(m_info.key)}, {key})) return entryGone();
        QHash<QString, QString> fields;
        for (const QString& f : prescriberFields())
            fields.insert(f, t.asString(f).trimmed());
        return fields;
    });
}

Status ReferenceList::savePrescriber(int key, const QHash<QString, QString>& fields) {
    return attemptResult([&]() -> Status {
        const QStringList known = prescriberFields();
        // Only names found in prescriberFields() are written; other keys are ignored, and fields
        // missing from `fields` keep their stored values.
        if (!editRow(m_db, m_info, key, [&](store::Table& t) {
                for (auto it = fields.cbegin(); it != fields.cend(); ++it)
                    if (known.contains(it.key())) t.setString(it.key(), it.value());
            }))
            return entryGone();
        return {};
    });
}

} // namespace pelta
