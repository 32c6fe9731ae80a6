/*
 * Serves the main window's reads of the data module's tPat, tExa and tMes cursors, and runs plain
 * SQL for the lookup lists. Every method runs its store work inside attempt. Only select moves the
 * cursors; the other readers report whatever rows the cursors currently stand on. The three tables
 * are treated as a chain of patient, examination and measurement: presence reports a lower level
 * only when the one above it exists.
 */
#include "record_browser.h"

#include "data_module.h"
#include "record_rules.h"
#include "store/query.h"
#include "store_guard.h"

#include <QCoreApplication>

namespace pelta {

namespace {
// The field is looked up by its Latin-1 name and trimmed; it is used only to build display text.
QString trimmedField(store::Table& t, const char* f) {
    return t.asString(QString::fromLatin1(f)).trimmed();
}
} // namespace

RecordBrowser::RecordBrowser(DataModule& data)
    : m_data(data) {}

Result<RecordPresence> RecordBrowser::presence() {
    return attempt([&] {
        RecordPresence p;
        p.patient = !m_data.tPat().isEmpty();
        p.exam = p.patient && !m_data.tExa().isEmpty();
        p.measure = p.exam && !m_data.tMes().isEmpty();
        // Only the date of DATE_EXA is compared with today's date.
        p.examToday = p.exam && m_data.tExa().asDate(QStringLiteral("DATE_EXA")) == QDate::currentDate();
        return p;
    });
}

Result<int> RecordBrowser::select(int patient, int exam, int measure) {
    return attempt([&] {
        // Each locate runs only when the one before succeeded. For example, select(12, 0, 5)
        // returns 1 once patient 12 is found, and the measurement key is never tried.
        if (!m_data.tPat().locate({QStringLiteral("PK_PAT")}, {patient})) return 0;
        if (exam <= 0 || !m_data.tExa().locate({QStringLiteral("PK_EXA")}, {exam})) return 1;
        if (measure <= 0 || !m_data.tMes().locate({QStringLiteral("PK_MES")}, {measure})) return 2;
        return 3;
    });
}

Result<CurrentMeasurement> RecordBrowser::currentMeasurement() {
    return attempt([&] {
        CurrentMeasurement m;
        store::Table& mes = m_data.tMes();
        // Only the measurement table is checked; the patient and examination fields are read from
        // wherever those cursors currently stand.
        if (mes.isEmpty()) return m;
        store::Table& pat = m_data.tPat();
        store::Table& exa = m_data.tExa();
        m.record = mes.asInteger(QStringLiteral("FK_DAT"));
        // The two names are always joined by one space, even when the first name is blank.
        m.patientText = trimmedField(pat, "NOM") + QLatin1Char(' ') + trimmedField(pat, "PRENOM");
        m.examDate = displayDate(exa.asDate(QStringLiteral("DATE_EXA")));
        // The time is formatted on a 24-hour clock with seconds.
        m.measureTime = mes.asTime(QStringLiteral("HEURE")).toString(QStringLiteral("HH:mm:ss"));
        m.note = mes.asString(QStringLiteral("NOTE"));
        m.patientKey = pat.asInteger(QStringLiteral("PK_PAT"));
        m.examKey = exa.asInteger(QStringLiteral("PK_EXA"));
        m.measureKey = mes.asInteger(QStringLiteral("PK_MES"));
        // The return value is ignored, so weight stays 0 when POIDS is not a positive number;
        // "72,5" gives 72.5.
        parseWeight(trimmedField(exa, "POIDS"), &m.weight);
        return m;
    });
}

Result<CurrentKeys> RecordBrowser::currentKeys() {
    return attempt([&] {
        CurrentKeys k;
        // Each key is filled independently and stays 0 when its own table is empty, unlike the
        // chained checks in presence.
        if (!m_data.tPat().isEmpty()) k.patient = m_data.tPat().asInteger(QStringLiteral("PK_PAT"));
        if (!m_data.tExa().isEmpty()) k.exam = m_data.tExa().asInteger(QStringLiteral("PK_EXA"));
        if (!m_data.tMes().isEmpty()) k.measure = m_data.tMes().asInteger(QStringLiteral("PK_MES"));
        return k;
    });
}

Result<QList<LookupEntry>> RecordBrowser::lookup(LookupKind kind) {
    const char* sql = nullptr;
    // Every LookupKind has a case, so sql is never left null when the query is built.
    switch (kind) {
    case LookupKind::Profession:
        sql = "SELECT PK_PRO, Nom FROM Prof ORDER BY Nom";
        break;
    case LookupKind::Pathology:
        sql = "SELECT PK_PTH, NOM FROM Path ORDER BY NOM";
        break;
    case LookupKind::Prescriber:
        // coalesce keeps a null PRENOM from making the whole concatenation null; the trailing
        // space that remains is removed by the trim below.
        sql = "SELECT PK_PRE, NOM || ' ' || coalesce(PRENOM, '') FROM Pres ORDER BY NOM, PRENOM";
        break;
    case LookupKind::User:
        sql = "SELECT PK_USE, NOM FROM USERS ORDER BY NOM";
        break;
    }
    return attempt([&] {
        QList<LookupEntry> entries;
        store::Query q = m_data.db().query(QString::fromLatin1(sql));
        while (q.next())
            entries.append({q.value(0).toInt(), q.value(1).toString().trimmed()});
        return entries;
    });
}

Status RecordBrowser::refresh(bool exams) {
    return attempt([&] {
        // The patient cursor is re-read first; the examination cursor is refreshed only when
        // asked.
        m_data.tPat().refresh();
        if (exams) m_data.tExa().refresh();
    });
}

Result<QString> RecordBrowser::patientCard(const QString& weightUnit, const QString& heightUnit) {
    return attempt([&] {
        store::Table& pat = m_data.tPat();
        if (pat.isEmpty()) return QString();
        // Every line keeps its translated label even when the field is blank. Weight and height
        // are each followed by a space and the unit given by the caller.
        const QStringList lines = {
            trimmedField(pat, "NOM") + QLatin1Char(' ') + trimmedField(pat, "PRENOM"),
            trimmedField(pat, "ADRESSE"),
            trimmedField(pat, "CP") + QLatin1Char(' ') + trimmedField(pat, "VILLE"),
            QCoreApplication::translate("pelta::RecordBrowser", "Téléphone Privé : ") +
                trimmedField(pat, "TELPRV"),
            QCoreApplication::translate("pelta::RecordBrowser", "Téléphone Bureau : ") +
                trimmedField(pat, "TELOFF"),
            QCoreApplication::translate("pelta::RecordBrowser", "Date de nais. : ") +
                displayDate(pat.asDate(QStringLiteral("BIRTHDT"))),
            QCoreApplication::translate("pelta::RecordBrowser", "Lieu de nais. : ") +
                trimmedField(pat, "BIRTHPLACE"),
            QCoreApplication::translate("pelta::RecordBrowser", "Poids : ") + trimmedField(pat, "POIDS") +
                QLatin1Char(' ') + weightUnit,
            QCoreApplication::translate("pelta::RecordBrowser", "Taille : ") + trimmedField(pat, "TAILLE") +
                QLatin1Char(' ') + heightUnit,
            QCoreApplication::translate("pelta::RecordBrowser", "Pointure : ") +
                trimmedField(pat, "POINTURE")};
        // The lines are joined with '\n' and no newline is added at the end.
        return lines.join(QLatin1Char('\n'));
    });
}

} // namespace pelta
