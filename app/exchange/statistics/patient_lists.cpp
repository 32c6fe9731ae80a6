#include "patient_lists.h"

#include "store/name_key.h"

#include <QCoreApplication>

namespace pelta::statistics {
namespace {

// The pattern for LIKE with '\' as escape: the typed text folded, its wildcards made plain.
QString likePattern(const QString& typed) {
    QString folded = store::nameKey(typed);
    folded.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    folded.replace(QLatin1Char('%'), QLatin1String("\\%"));
    folded.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return folded + QLatin1Char('%');
}

} // namespace

ListStatement listStatement(ListKind kind, const QString& filter, int user) {
    const QString patientName = QStringLiteral("trim(coalesce(p.NOM, '') || ' ' || coalesce(p.PRENOM, ''))");
    // The groups in the order of their names, and inside each group its patients in the order of the
    // patient index (name, first name, birth date): the rows come in the order they are shown, so that a
    // window reads its first screen without the whole list being made first. A patient is in a group when
    // one of their examinations names it (once, however many do): for prescribers and pathologies the
    // patients are followed in the order of their index and each is asked, by the index the data module
    // makes for the group (group_list_indexes.h), whether one of their examinations names the group (a
    // semi-join on PostgreSQL). A group nobody belongs to is left out first (one look in the same index)
    // rather than costing a pass over the patients. A profession is a field of the patient: its index
    // gives the group's patients in order.
    QString sql, order;
    if (kind == ListKind::ByPrescriber) {
        sql =
            QStringLiteral(
                "SELECT g.NOM AS grp, g.IDENT, g.ADRESSE, g.CP, g.VILLE, g.TEL, %1 AS patient, p.BIRTHDT, "
                "g.PK_PRE AS grp_key, p.PK_PAT FROM Pres g CROSS JOIN Patient p WHERE EXISTS (SELECT 1 "
                "FROM Examen e WHERE e.FK_PRE = g.PK_PRE AND e.FK_PAT = p.PK_PAT) AND EXISTS (SELECT 1 FROM "
                "Examen x WHERE x.FK_PRE = g.PK_PRE)")
                .arg(patientName);
        order = QStringLiteral(" ORDER BY g.NOM, g.PRENOM, g.PK_PRE, p.NOM, p.PRENOM, p.BIRTHDT, p.PK_PAT");
    } else if (kind == ListKind::ByPathology) {
        sql =
            QStringLiteral(
                "SELECT g.NOM AS grp, %1 AS patient, p.BIRTHDT, p.ADRESSE, p.CP, p.VILLE, p.TELPRV, "
                "g.PK_PTH AS grp_key, p.PK_PAT FROM Path g CROSS JOIN Patient p WHERE EXISTS (SELECT 1 "
                "FROM Examen e WHERE e.FK_PTH = g.PK_PTH AND e.FK_PAT = p.PK_PAT) AND EXISTS (SELECT 1 FROM "
                "Examen x WHERE x.FK_PTH = g.PK_PTH)")
                .arg(patientName);
        order = QStringLiteral(" ORDER BY g.NOM, g.PK_PTH, p.NOM, p.PRENOM, p.BIRTHDT, p.PK_PAT");
    } else {
        sql = QStringLiteral(
                  "SELECT g.NOM AS grp, %1 AS patient, p.BIRTHDT, p.ADRESSE, p.CP, p.VILLE, p.TELPRV, "
                  "g.PK_PRO AS grp_key, p.PK_PAT FROM Prof g CROSS JOIN Patient p WHERE p.FK_PRO = g.PK_PRO")
                  .arg(patientName);
        order = QStringLiteral(" ORDER BY g.NOM, g.PK_PRO, p.NOM, p.PRENOM, p.BIRTHDT, p.PK_PAT");
    }
    ListStatement out;
    if (!filter.isEmpty()) {
        sql += QStringLiteral(" AND name_key(g.NOM) LIKE ? ESCAPE '\\'");
        out.params << likePattern(filter);
    }
    if (user > 0) {
        // The unary plus keeps SQLite from building a passing index of the user's patients and sorting the
        // whole list by it: the groups' indexes are followed and the user's rows kept as they come.
        sql += QStringLiteral(" AND +p.FK_USE = ?");
        out.params << user;
    }
    out.sql = sql + order;
    return out;
}

QList<const char*> listHeadings(ListKind kind) {
    if (kind == ListKind::ByPrescriber)
        return {QT_TRANSLATE_NOOP("pelta::statistics::ListWindow", "Prescripteur"),
                QT_TRANSLATE_NOOP("pelta::statistics::ListWindow", "Identification"),
                QT_TRANSLATE_NOOP("pelta::statistics::ListWindow", "Adresse"),
                QT_TRANSLATE_NOOP("pelta::statistics::ListWindow", "CP"),
                QT_TRANSLATE_NOOP("pelta::statistics::ListWindow", "Ville"),
                QT_TRANSLATE_NOOP("pelta::statistics::ListWindow", "Téléphone"),
                QT_TRANSLATE_NOOP("pelta::statistics::ListWindow", "Patient"),
                QT_TRANSLATE_NOOP("pelta::statistics::ListWindow", "Date de naissance")};
    return {kind == ListKind::ByPathology ? QT_TRANSLATE_NOOP("pelta::statistics::ListWindow", "Pathologie")
                                          : QT_TRANSLATE_NOOP("pelta::statistics::ListWindow", "Profession"),
            QT_TRANSLATE_NOOP("pelta::statistics::ListWindow", "Patient"),
            QT_TRANSLATE_NOOP("pelta::statistics::ListWindow", "Date de naissance"),
            QT_TRANSLATE_NOOP("pelta::statistics::ListWindow", "Adresse"),
            QT_TRANSLATE_NOOP("pelta::statistics::ListWindow", "CP"),
            QT_TRANSLATE_NOOP("pelta::statistics::ListWindow", "Ville"),
            QT_TRANSLATE_NOOP("pelta::statistics::ListWindow", "Téléphone")};
}

int birthDateColumn(ListKind kind) {
    return kind == ListKind::ByPrescriber ? 7 : 2;
}

} // namespace pelta::statistics
