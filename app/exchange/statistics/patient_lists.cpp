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
    QString sql;
    QString group;
    if (kind == ListKind::ByPrescriber) {
        group = QStringLiteral("g.NOM");
        sql = QStringLiteral(
                  "SELECT DISTINCT g.NOM AS grp, g.IDENT, g.ADRESSE, g.CP, g.VILLE, g.TEL, %1 AS patient, "
                  "p.BIRTHDT, g.PRENOM AS grp2, p.PK_PAT FROM Pres g INNER JOIN Examen e ON e.FK_PRE = "
                  "g.PK_PRE INNER JOIN Patient p ON p.PK_PAT = e.FK_PAT")
                  .arg(patientName);
    } else if (kind == ListKind::ByPathology) {
        group = QStringLiteral("g.NOM");
        sql = QStringLiteral(
                  "SELECT DISTINCT g.NOM AS grp, %1 AS patient, p.BIRTHDT, p.ADRESSE, p.CP, p.VILLE, "
                  "p.TELPRV, g.PK_PTH AS grp2, p.PK_PAT FROM Path g INNER JOIN Examen e ON e.FK_PTH = "
                  "g.PK_PTH INNER JOIN Patient p ON p.PK_PAT = e.FK_PAT")
                  .arg(patientName);
    } else {
        group = QStringLiteral("g.NOM");
        sql = QStringLiteral(
                  "SELECT g.NOM AS grp, %1 AS patient, p.BIRTHDT, p.ADRESSE, p.CP, p.VILLE, p.TELPRV, "
                  "g.PK_PRO AS grp2, p.PK_PAT FROM Prof g INNER JOIN Patient p ON p.FK_PRO = g.PK_PRO")
                  .arg(patientName);
    }
    ListStatement out;
    QStringList where;
    if (!filter.isEmpty()) {
        where << QStringLiteral("name_key(%1) LIKE ? ESCAPE '\\'").arg(group);
        out.params << likePattern(filter);
    }
    if (user > 0) {
        where << QStringLiteral("p.FK_USE = ?");
        out.params << user;
    }
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY grp, grp2, patient, PK_PAT");
    out.sql = sql;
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
