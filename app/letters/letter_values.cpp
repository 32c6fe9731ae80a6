/*
 * Fills the letter's placeholder values from at most two rows: the patient's, and the current
 * examination's with its prescriber. Fields are trimmed and empty parts dropped, so a missing
 * field leaves no stray space or lone unit, and dates come out in the context's short locale
 * format. The whole read runs inside attempt, whose Result is what the caller gets.
 */
#include "letter_values.h"

#include "store/database.h"
#include "store/query.h"
#include "store_guard.h"

namespace pelta::letters {
namespace {

QString text(const store::Query& q, const char* column) {
    return q.value(QString::fromLatin1(column)).toString().trimmed();
}

// The non-empty parts joined by one space.
QString joined(std::initializer_list<QString> parts) {
    // For example {"A", "", "B"} gives "A B", and parts that are all empty give an empty string.
    QStringList kept;
    for (const QString& p : parts)
        if (!p.isEmpty()) kept << p;
    return kept.join(QLatin1Char(' '));
}

// An empty value gives an empty string rather than the unit alone; "172" with "cm" gives "172 cm".
QString withUnit(const QString& value, const QString& unit) {
    return value.isEmpty() ? QString() : joined({value, unit});
}

// A null or non-date value gives an invalid QDate and so an empty string.
QString dateText(const QVariant& v, const QLocale& locale) {
    const QDate d = v.toDate();
    return d.isValid() ? locale.toString(d, QLocale::ShortFormat) : QString();
}

} // namespace

Result<LetterValues> readLetterValues(store::Database& db, const LetterContext& c) {
    return attempt([&] {
        LetterValues v;
        v.today = c.today.isValid() ? c.locale.toString(c.today, QLocale::ShortFormat) : QString();
        QVariant patientDate;
        // A patient key of 0, or a key with no row, leaves every patient value empty and
        // patientDate null.
        if (c.patient > 0) {
            store::Query p =
                db.query(QStringLiteral("SELECT NOM, PRENOM, BIRTHDT, ADRESSE, CP, VILLE, TAILLE, "
                                        "POIDS, POINTURE, DATE_PAT FROM Patient WHERE PK_PAT=?"),
                         {c.patient});
            if (p.next()) {
                v.patientName = joined({text(p, "PRENOM"), text(p, "NOM")});
                v.birthDate = dateText(p.value(QStringLiteral("BIRTHDT")), c.locale);
                v.patientAddress = joined({text(p, "ADRESSE"), text(p, "CP"), text(p, "VILLE")});
                v.height = withUnit(text(p, "TAILLE"), c.heightUnit);
                v.weight = withUnit(text(p, "POIDS"), c.weightUnit);
                v.shoeSize = text(p, "POINTURE");
                patientDate = p.value(QStringLiteral("DATE_PAT"));
            }
        }
        QVariant prescribed;
        if (c.exam > 0) {
            // The LEFT JOIN keeps the examination row when it has no prescriber, so PRESCDT is
            // still read while the prescriber values come out empty.
            store::Query e = db.query(
                QStringLiteral("SELECT e.PRESCDT, p.NOM, p.PRENOM, p.ADRESSE, p.CP, p.VILLE FROM Examen e "
                               "LEFT JOIN Pres p ON p.PK_PRE = e.FK_PRE WHERE e.PK_EXA=?"),
                {c.exam});
            if (e.next()) {
                prescribed = e.value(0);
                v.prescriber = joined({text(e, "PRENOM"), text(e, "NOM")});
                v.prescriberAddress = text(e, "ADRESSE");
                v.prescriberCity = joined({text(e, "CP"), text(e, "VILLE")});
            }
        }
        v.prescription = dateText(prescribed, c.locale);
        // DATE_PAT stands in only when PRESCDT gave no valid date; with no patient row it is null
        // too and the prescription date stays empty.
        if (v.prescription.isEmpty()) v.prescription = dateText(patientDate, c.locale);
        return v;
    });
}

} // namespace pelta::letters
