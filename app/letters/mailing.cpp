/*
 * Builds the mailing list. mailingStatement and mailingParams turn the criteria into one SQL
 * statement and its bound values, mailingRows checks the dates and runs them, and writeMailingFile
 * writes the rows through mailingLine as semicolon-separated lines. The two choice readers fill
 * the window's drop-down lists. Statement and values must come from the same criteria, since the
 * order of the '?' in one is the order of the values in the other.
 */
#include "mailing.h"

#include "store/database.h"
#include "store/query.h"
#include "store_guard.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

namespace pelta::letters {
namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("pelta::letters::Mailing", text);
}

// A field is quoted only when it holds a separator, a quote or a line break: a;b becomes "a;b",
// and a"b becomes "a""b".
QString csvField(QString value) {
    if (!value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('"')) &&
        !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')))
        return value;
    value.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + value + QLatin1Char('"');
}

} // namespace

QString mailingStatement(const MailingCriteria& c) {
    // DISTINCT because the join with Examen gives one row per examination; a patient with three
    // matching examinations is still listed once.
    QString sql = QStringLiteral("SELECT DISTINCT PK_PAT, NOM, PRENOM, ADRESSE, CP, VILLE ");
    const QString join = QStringLiteral("FROM (Patient INNER JOIN Examen ON Patient.PK_PAT = Examen.FK_PAT)");
    // Only the choice of all patients without a period reads Patient alone; every other case joins
    // Examen for FK_PTH, FK_PRE or DATE_EXA.
    if (c.kind == MailingCriteria::ByPathology)
        sql += join + QStringLiteral(" WHERE (FK_PTH=?)");
    else if (c.kind == MailingCriteria::ByPrescriber)
        sql += join + QStringLiteral(" WHERE (FK_PRE=?)");
    else if (c.byDate)
        sql += join;
    else
        sql += QStringLiteral("FROM Patient");
    if (c.byDate) {
        // After a bare FROM the date test opens the WHERE, after a key test it follows with AND:
        // by prescriber with dates gives "WHERE (FK_PRE=?) AND (DATE_EXA >= ?) AND (DATE_EXA <=
        // ?)".
        sql += c.kind == MailingCriteria::AllPatients ? QStringLiteral(" WHERE") : QStringLiteral(" AND");
        // Both days belong to the period: an examination on the first or the last day is chosen.
        sql += QStringLiteral(" (DATE_EXA >= ?) AND (DATE_EXA <= ?)");
    }
    // PK_PAT last keeps the order fixed among patients of the same name.
    sql += QStringLiteral(" ORDER BY NOM, PRENOM, PK_PAT");
    return sql;
}

QVariantList mailingParams(const MailingCriteria& c) {
    QVariantList params;
    // The key first when there is one, then the two days, as the '?' appear in the statement: by
    // prescriber with dates gives {key, from, to}.
    if (c.kind != MailingCriteria::AllPatients) params << c.key;
    if (c.byDate) params << c.from << c.to;
    return params;
}

Result<QList<MailingRow>> mailingRows(store::Database& db, const MailingCriteria& c) {
    // Checked before any query, so a bad period never reaches the database.
    if (c.byDate && (!c.from.isValid() || !c.to.isValid() || c.from > c.to))
        return Failure{tr(QT_TRANSLATE_NOOP("pelta::letters::Mailing", "Format de date incorrect"))};
    return attempt([&] {
        QList<MailingRow> rows;
        store::Query q = db.query(mailingStatement(c), mailingParams(c));
        while (q.next()) {
            MailingRow r;
            // Columns are read by position, in the order of the SELECT of mailingStatement.
            r.patient = q.value(0).toInt();
            r.name = q.value(1).toString().trimmed();
            r.firstName = q.value(2).toString().trimmed();
            r.address = q.value(3).toString().trimmed();
            r.postcode = q.value(4).toString().trimmed();
            r.city = q.value(5).toString().trimmed();
            rows << r;
        }
        return rows;
    });
}

Result<QList<Choice>> pathologyChoices(store::Database& db) {
    return attempt([&] {
        QList<Choice> out;
        store::Query q = db.query(QStringLiteral("SELECT PK_PTH, NOM FROM Path ORDER BY NOM, PK_PTH"));
        while (q.next())
            out << Choice{q.value(0).toInt(), q.value(1).toString().trimmed()};
        return out;
    });
}

Result<QList<Choice>> prescriberChoices(store::Database& db) {
    return attempt([&] {
        QList<Choice> out;
        store::Query q =
            db.query(QStringLiteral("SELECT PK_PRE, NOM, PRENOM FROM Pres ORDER BY NOM, PRENOM, PK_PRE"));
        while (q.next())
            out << Choice{q.value(0).toInt(), (q.value(1).toString().trimmed() + QLatin1Char(' ') +
                                               q.value(2).toString().trimmed())
                                                  .trimmed()};
        return out;
    });
}

QString mailingLine(const MailingRow& r) {
    return QStringList{csvField(r.name), csvField(r.firstName), csvField(r.address), csvField(r.postcode),
                       csvField(r.city)}
        .join(QLatin1Char(';'));
}

Status writeMailingFile(const QString& path, const QList<MailingRow>& rows) {
    QString text;
    // 64 characters per line is only a size guess that saves reallocations; it limits nothing.
    text.reserve(rows.size() * 64);
    for (const MailingRow& r : rows) {
        text += mailingLine(r);
        text += QLatin1Char('\n');
    }
    QSaveFile f(path);
    const QByteArray bytes = text.toUtf8();
    // QSaveFile writes to a temporary file and only commit replaces `path`, so any failed step
    // leaves the earlier file; the message names the path and the file's error.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return Failure{tr(QT_TRANSLATE_NOOP("pelta::letters::Mailing", "Impossible d'écrire le fichier %1"))
                               .arg(QDir::toNativeSeparators(path)) +
                           QStringLiteral(" (%1)").arg(f.errorString()),
                       0, path};
    return {};
}

} // namespace pelta::letters
