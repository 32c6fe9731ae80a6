#include "group_list_indexes.h"

#include <QSqlError>
#include <QSqlQuery>

namespace pelta {

bool ensureGroupListIndexes(QSqlDatabase db, QString* error) {
    // Unquoted names: the tables' own spelling on SQLite (names without regard to case) and on PostgreSQL
    // (folded to lower case, as the tables were made).
    static const char* const statements[] = {
        "CREATE INDEX IF NOT EXISTS examen_by_prescriber ON examen (FK_PRE, FK_PAT)",
        "CREATE INDEX IF NOT EXISTS examen_by_pathology ON examen (FK_PTH, FK_PAT)",
        "CREATE INDEX IF NOT EXISTS patient_by_profession ON patient (FK_PRO, NOM, PRENOM, BIRTHDT)",
    };
    QSqlQuery q(db);
    for (const char* sql : statements)
        if (!q.exec(QString::fromLatin1(sql))) {
            if (error) *error = q.lastError().text();
            return false;
        }
    return true;
}

} // namespace pelta
