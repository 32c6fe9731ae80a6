/*
 * Loads from the store the data the printed documents need, and formats values for them. Each
 * loader runs its queries inside guarded, which turns a thrown store::StoreError into a Failure
 * carrying its message. A missing row becomes a Failure with a translated message naming the key.
 * loadExamContext chains the loaders: practice header, then the measure row, its exam row with
 * pathology and prescriber joined in, then that exam's patient. Small helpers turn database values
 * into dates and times and build the age, date and unit texts.
 */
#include "report_data.h"

#include <store/database.h>
#include <store/error.h>
#include <store/query.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace pelta::documents {

namespace {

QString text(const char* source) {
    return QCoreApplication::translate("pelta::documents::Report", source);
}

// Accepts a QDate, a QDateTime, or text whose first ten characters form an ISO date; a null or
// unparsable value gives an invalid QDate.
QDate dateOf(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QDate) return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    const QString s = v.toString().trimmed();
    QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    return d;
}

// Text values are read from their first eight characters as an ISO time; anything else gives an
// invalid QTime.
QTime timeOf(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QTime) return v.toTime();
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().time();
    const QString s = v.toString().trimmed();
    QTime t = QTime::fromString(s.left(8), Qt::ISODate);
    return t;
}

// Reads the column by name and trims it.
QString str(const store::Query& q, const char* column) {
    return q.value(QString::fromLatin1(column)).toString().trimmed();
}

// Returns whatever f returns; only store::StoreError is caught, as a Failure with code 0 and no
// path, and other exceptions pass through.
template <typename F> auto guarded(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const store::StoreError& e) {
        return Failure{e.message(), 0, {}};
    }
}

} // namespace

Result<PracticeHeader> loadPracticeHeader(store::Database& db, const QString& home) {
    return guarded([&]() -> Result<PracticeHeader> {
        PracticeHeader h;
        store::Query q = db.query(QStringLiteral("SELECT * FROM Clefs"));
        // Only the first row of Clefs is read; with no row the header stays empty rather than
        // failing, and paintReport then skips it.
        if (!q.next()) return h;
        const QStringList names = q.fieldNames();
        const auto has = [&](const char* n) { return names.contains(QLatin1String(n), Qt::CaseInsensitive); };
        h.name = str(q, "Nom");
        h.address = str(q, "Adresse");
        h.phone = str(q, "Tel");
        // MAIL, WEB and LOGO are read only when the table has those columns, matched
        // case-insensitively.
        if (has("MAIL")) h.mail = str(q, "MAIL");
        if (has("WEB")) h.web = str(q, "WEB");
        if (has("LOGO")) {
            const QString logo = str(q, "LOGO");
            if (!logo.isEmpty()) {
                // A relative logo path is resolved against `home`.
                const QString path = QFileInfo(logo).isAbsolute() ? logo : QDir(home).filePath(logo);
                QImageReader reader(path);
                // The format is judged by the file's content, not its extension.
                reader.setDecideFormatFromContent(true);
                // A logo is a small picture: a huge or broken file is left out rather than slowing every
                // page.
                if (reader.canRead() && reader.size().width() <= 4000 && reader.size().height() <= 4000)
                    h.logo = reader.read();
            }
        }
        return h;
    });
}

Result<PatientFields> loadPatient(store::Database& db, int patientKey) {
    return guarded([&]() -> Result<PatientFields> {
        // The LEFT JOIN still finds a patient with no profession; PROFESSION is then empty.
        store::Query q =
            db.query(QStringLiteral("SELECT p.*, r.Nom AS PROFESSION FROM Patient p LEFT JOIN Prof r "
                                    "ON r.PK_PRO = p.FK_PRO WHERE p.PK_PAT = ?"),
                     {patientKey});
        if (!q.next())
            return Failure{text(QT_TRANSLATE_NOOP("pelta::documents::Report", "Patient introuvable (%1)."))
                               .arg(patientKey)};
        PatientFields p;
        p.key = patientKey;
        p.name = str(q, "NOM");
        p.firstName = str(q, "PRENOM");
        p.birth = dateOf(q.value(QStringLiteral("BIRTHDT")));
        p.created = dateOf(q.value(QStringLiteral("DATE_PAT")));
        p.birthPlace = str(q, "BIRTHPLACE");
        p.sex = str(q, "SEXE");
        p.address = str(q, "ADRESSE");
        p.postcode = str(q, "CP");
        p.city = str(q, "VILLE");
        p.phonePrivate = str(q, "TELPRV");
        p.phoneWork = str(q, "TELOFF");
        p.profession = str(q, "PROFESSION");
        p.weight = str(q, "POIDS");
        p.height = str(q, "TAILLE");
        p.shoeSize = str(q, "POINTURE");
        // The note is not trimmed, so its whitespace and line breaks stay as stored.
        p.note = q.value(QStringLiteral("NOTE")).toString();
        return p;
    });
}

Result<ExamContext> loadExamContext(store::Database& db, const QString& home, int measureKey) {
    return guarded([&]() -> Result<ExamContext> {
        ExamContext c;
        const Result<PracticeHeader> practice = loadPracticeHeader(db, home);
        if (!practice) return practice.failure();
        c.practice = practice.value();
        store::Query m = db.query(QStringLiteral("SELECT * FROM Mesure WHERE PK_MES = ?"), {measureKey});
        if (!m.next())
            return Failure{text(QT_TRANSLATE_NOOP("pelta::documents::Report", "Mesure introuvable (%1)."))
                               .arg(measureKey)};
        c.measure.key = measureKey;
        c.measure.engineId = m.value(QStringLiteral("FK_DAT")).toInt();
        c.measure.type = str(m, "TYPE");
        c.measure.note = m.value(QStringLiteral("NOTE")).toString();
        c.measure.time = timeOf(m.value(QStringLiteral("HEURE")));
        // A null FK_EXA reads as 0, which then fails as an unknown exam unless an exam has that
        // key.
        const int examKey = m.value(QStringLiteral("FK_EXA")).toInt();
        store::Query e = db.query(
            QStringLiteral(
                "SELECT e.*, t.NOM AS PATHNAME, r.NOM AS PRESNOM, r.PRENOM AS PRESPRENOM FROM Examen e "
                "LEFT JOIN Path t ON t.PK_PTH = e.FK_PTH LEFT JOIN Pres r ON r.PK_PRE = e.FK_PRE "
                "WHERE e.PK_EXA = ?"),
            {examKey});
        if (!e.next())
            return Failure{
                text(QT_TRANSLATE_NOOP("pelta::documents::Report", "Examen introuvable (%1).")).arg(examKey)};
        c.exam.key = examKey;
        c.exam.date = dateOf(e.value(QStringLiteral("DATE_EXA")));
        c.exam.title = str(e, "INTITULE");
        c.exam.weight = str(e, "POIDS");
        c.exam.height = str(e, "TAILLE");
        c.exam.shoeSize = str(e, "POINTURE");
        c.exam.prescription = dateOf(e.value(QStringLiteral("PRESCDT")));
        c.exam.prescriptionText = str(e, "PRESC");
        c.exam.pathology = str(e, "PATHNAME");
        // Trimmed so that a missing prescriber gives an empty text rather than a single space.
        c.exam.prescriber = (str(e, "PRESNOM") + QLatin1Char(' ') + str(e, "PRESPRENOM")).trimmed();
        c.exam.note = e.value(QStringLiteral("NOTE")).toString();
        const Result<PatientFields> p = loadPatient(db, e.value(QStringLiteral("FK_PAT")).toInt());
        if (!p) return p.failure();
        c.patient = p.value();
        return c;
    });
}

Result<Platform> loadPlatform(store::Database& db, int engineId) {
    return guarded([&]() -> Result<Platform> {
        store::Query q =
            db.query(QStringLiteral("SELECT p.ID_Pla, p.NbCol, p.NbLig, p.PasX, p.PasY FROM Data d JOIN "
                                    "Plates p ON p.ID_Pla = d.ID_Pla WHERE d.ID_Acq = ?"),
                     {engineId});
        // Values are read by position in the SELECT order; no row, or a pitch of zero or less, is
        // a failure.
        if (!q.next() || q.value(3).toDouble() <= 0 || q.value(4).toDouble() <= 0)
            return Failure{text(
                QT_TRANSLATE_NOOP("pelta::documents::Report", "La plate-forme de la mesure est inconnue."))};
        // The size is columns × PasX by rows × PasY; for example, 64 columns at 0.5 give a width
        // of 32.
        return Platform{q.value(0).toInt(), QSizeF(q.value(1).toInt() * q.value(3).toDouble(),
                                                   q.value(2).toInt() * q.value(4).toDouble())};
    });
}

// Subtracts the years, then one more if the birthday is not yet reached in that year: born on the
// 15th of a month, a person is 29, not 30, on the 14th of that month thirty years later. Invalid
// dates or a birth after `on` give -1.
int ageInYears(const QDate& birth, const QDate& on) {
    if (!birth.isValid() || !on.isValid() || birth > on) return -1;
    int years = on.year() - birth.year();
    if (on.month() < birth.month() || (on.month() == birth.month() && on.day() < birth.day())) --years;
    return years;
}

QString ageText(const QDate& birth, const QDate& on) {
    const int years = ageInYears(birth, on);
    // An unknown age gives an empty text rather than a negative number.
    if (years < 0) return {};
    return QString::number(years) + QLatin1Char(' ') +
           text(QT_TRANSLATE_NOOP("pelta::documents::Report", "ans"));
}

QString dateText(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// An empty value gives an empty text, so no unit is printed on its own.
QString withUnit(const QString& value, const QString& unit) {
    return value.isEmpty() ? QString() : value + QLatin1Char(' ') + unit;
}

} // namespace pelta::documents
