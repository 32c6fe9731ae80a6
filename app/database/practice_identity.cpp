/*
 * Reads, checks and writes the practice's identity held in the first row of the data module's
 * Clefs table, with each store access run inside attempt so that the result comes back as a Result
 * or Status. Loading and saving both position on the first row and look at the table definition:
 * MAIL and WEB are read or written only when that column is present. savePracticeIdentity always
 * calls checkPracticeIdentity before touching the table. It refuses e-mail or web text before any
 * append or edit when the database lacks either column.
 */
#include "practice_identity.h"

#include "data_module.h"
#include "store/table.h"
#include "store_guard.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace pelta {

namespace {

// The context string matches the one given to each QT_TRANSLATE_NOOP below, so the marked messages
// are found in the translation at run time.
QString message(const char* text) {
    return QCoreApplication::translate("pelta::PracticeIdentity", text);
}

// A column counts as present when the table definition returns a field for its name.
bool hasField(const store::Table& t, const QString& field) {
    return t.definition().field(field) != nullptr;
}

} // namespace

Result<PracticeIdentity> loadPracticeIdentity(DataModule& data) {
    return attempt([&] {
        store::Table& t = data.tClefs();
        // An empty table gives back a default PracticeIdentity, so the caller sees blank fields
        // rather than a failure.
        t.first();
        PracticeIdentity out;
        if (t.isEmpty()) return out;
        out.name = t.asString(QStringLiteral("Nom"));
        out.address = t.asString(QStringLiteral("Adresse"));
        out.phone = t.asString(QStringLiteral("Tel"));
        // Only mail and web are trimmed on load; name, address and phone come back as stored.
        if (hasField(t, QStringLiteral("MAIL"))) out.mail = t.asString(QStringLiteral("MAIL")).trimmed();
        if (hasField(t, QStringLiteral("WEB"))) out.web = t.asString(QStringLiteral("WEB")).trimmed();
        return out;
    });
}

Status checkPracticeIdentity(const PracticeIdentity& p) {
    static const QRegularExpression mail(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s.]+$"));
    const QString m = p.mail.trimmed();
    // The length limit and the pattern both apply to the trimmed text, so leading or trailing
    // blanks never count against the column width.
    if (!m.isEmpty() && (m.size() > kPracticeMailLength || !mail.match(m).hasMatch()))
        return Failure{message(QT_TRANSLATE_NOOP("pelta::PracticeIdentity",
                                                 "Adresse e-mail incorrecte : %1 ... Corrigez S.V.P. !"))
                           .arg(m)};
    const QString w = p.web.trimmed();
    // The blank test runs on the trimmed value, so only inner spaces make a web address fail.
    if (!w.isEmpty() &&
        (w.size() > kPracticeWebLength || w.contains(QRegularExpression(QStringLiteral("\\s")))))
        return Failure{
            message(QT_TRANSLATE_NOOP("pelta::PracticeIdentity",
                                      "Adresse du site Web incorrecte (%1 caractères au plus, sans "
                                      "espace) : %2 ... Corrigez S.V.P. !"))
                .arg(kPracticeWebLength)
                .arg(w)};
    // Name, address and phone are measured untrimmed, so surrounding blanks do count towards their
    // limits.
    if (p.name.size() > kPracticeNameLength || p.address.size() > kPracticeAddressLength ||
        p.phone.size() > kPracticePhoneLength)
        return Failure{message(QT_TRANSLATE_NOOP("pelta::PracticeIdentity",
                                                 "Le nom, l'adresse ou le téléphone du cabinet est trop long "
                                                 "... Corrigez S.V.P. !"))};
    return {};
}

Status savePracticeIdentity(DataModule& data, const PracticeIdentity& p) {
    if (Status s = checkPracticeIdentity(p); !s) return s;
    store::Table& t = data.tClefs();
    // This is decided on trimmed values, so blank-only e-mail and web text can still be saved
    // where the columns are absent.
    const bool contact = !p.mail.trimmed().isEmpty() || !p.web.trimmed().isEmpty();
    const Result<bool> written = attempt([&] {
        t.first();
        const bool columns = hasField(t, QStringLiteral("MAIL")) && hasField(t, QStringLiteral("WEB"));
        // Returning false here happens before append or edit, so the row is left untouched; below,
        // false becomes the message asking for a database upgrade.
        if (contact && !columns) return false;
        if (t.isEmpty())
            t.append();
        else
            t.edit();
        t.setString(QStringLiteral("Nom"), p.name);
        t.setString(QStringLiteral("Adresse"), p.address);
        t.setString(QStringLiteral("Tel"), p.phone);
        if (columns) {
            t.setString(QStringLiteral("MAIL"), p.mail.trimmed());
            t.setString(QStringLiteral("WEB"), p.web.trimmed());
        }
        try {
            t.post();
        } catch (const store::StoreError&) {
            // Cancelling drops the pending edit so the cursor is not left in edit state, and the
            // rethrow lets attempt report the store's failure.
            t.cancel();
            throw;
        }
        // Flushing happens only after post has succeeded.
        t.flush();
        return true;
    });
    // A store error and a refusal over missing columns end up as two distinct failures.
    if (!written) return written.failure();
    if (!written.value())
        return Failure{message(QT_TRANSLATE_NOOP(
            "pelta::PracticeIdentity", "Cette base de données ne peut pas enregistrer l'e-mail et le "
                                       "site Web : mettez-la à jour avec l'outil de maintenance."))};
    return {};
}

} // namespace pelta
