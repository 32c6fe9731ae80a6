/*
 * Runs parsed link commands one by one against the patient table. Each looks its patient up
 * through find() on the tPat2 cursor; add and modify then edit, post and flush that cursor, while
 * suppress locates the patient on the main tPat cursor, whose current row RecordDeletion removes.
 * Database calls run inside attempt(), so their failures come back as Status or Result values, and
 * run() stops at the first.
 */
#include "command_runner.h"

#include "data_module.h"
#include "record_deletion.h"
#include "store/database.h"
#include "store/query.h"
#include "store/table.h"
#include "store_guard.h"

#include <QCoreApplication>

namespace pelta::link {

namespace {

// The widths of the patient fields: a longer value is cut, so that the same command finds the same row again.
// A missing value is written as an empty text, as the record pages write an empty field.
QString fit(const QString& value, int width) {
    // A null value becomes a non-null empty text; a 35-character name keeps its first 30.
    return value.isNull() ? QStringLiteral("") : value.left(width);
}

// Shared by A and M commands; an empty sex is stored as null, and storedNumber writes a weight of
// 72.5 as "72,5".
void writeDetails(store::Table& pat, const LinkCommand& c) {
    pat.setValue(QStringLiteral("SEXE"), c.sex.isEmpty() ? QVariant() : QVariant(c.sex));
    pat.setString(QStringLiteral("ADRESSE"), fit(c.address, 60));
    pat.setString(QStringLiteral("CP"), fit(c.postcode, 15));
    pat.setString(QStringLiteral("VILLE"), fit(c.city, 30));
    pat.setString(QStringLiteral("TELPRV"), fit(c.phone, 30));
    pat.setString(QStringLiteral("POIDS"), fit(storedNumber(c.weight), 6));
    pat.setString(QStringLiteral("TAILLE"), fit(QString::number(c.height), 6));
    pat.setString(QStringLiteral("POINTURE"), fit(storedNumber(c.shoeSize), 6));
}

// Only a FLAG of "V" becomes "M"; any other flag stays as it is.
void markModified(store::Table& pat) {
    if (pat.asString(QStringLiteral("FLAG")).trimmed() == QLatin1String("V"))
        pat.setString(QStringLiteral("FLAG"), QStringLiteral("M"));
}

} // namespace

CommandRunner::CommandRunner(DataModule& data, EngineApi& engine)
    : m_data(data)
    , m_engine(engine) {}

QString CommandRunner::redateQuestion() {
    return QCoreApplication::translate(
        "pelta::link::CommandRunner",
        "Ce patient existe avec une autre date de naissance. OUI pour mettre à jour la date de naissance "
        "ou NON pour créer un autre patient");
}

// Lists the keys of exact name and first name in ascending order, then reads each on tPat2: keys
// not located there are skipped, sameNames takes the first located one, and the first with the
// same birth date, or both dates invalid, wins. Keys 4 and 9 where only 9 matches give sameNames 4
// and return 9.
int CommandRunner::find(const LinkCommand& c, int* sameNames) {
    *sameNames = 0;
    QList<int> keys;
    store::Query q = m_data.db().query(
        QStringLiteral("SELECT PK_PAT FROM Patient WHERE NOM=? AND PRENOM=? ORDER BY PK_PAT"),
        {fit(c.name, 30), fit(c.firstName, 30)});
    while (q.next())
        keys.append(q.value(0).toInt());
    store::Table& pat = m_data.tPat2();
    for (int key : keys) {
        if (!pat.locate({QStringLiteral("PK_PAT")}, {key})) continue;
        if (!*sameNames) *sameNames = key;
        const QDate birth = pat.asDate(QStringLiteral("BIRTHDT"));
        if (birth == c.birthDate || (!birth.isValid() && !c.birthDate.isValid())) return key;
    }
    return 0;
}

Status CommandRunner::add(const LinkCommand& c, int user, const RedateQuestion& ask, Outcome& out) {
    int sameNames = 0;
    Result<int> found = attempt([&] { return find(c, &sameNames); });
    if (!found) return found.failure();
    int key = found.value();
    bool fresh = false;
    // Without an exact match, a same-named patient is re-dated only when a question function is
    // given and answers true; otherwise a new row is appended.
    if (!key && sameNames && ask && ask(redateQuestion())) {
        key = sameNames;
        fresh = true; // re-dated
    }
    store::Table& pat = m_data.tPat2();
    Result<int> saved = attempt([&] {
        // An exact match keeps its creation date and only turns FLAG "V" into "M"; a re-dated or
        // appended patient gets today's DATE_PAT and FLAG "A" instead, and only an appended one
        // gets FK_USE.
        if (key) {
            pat.locate({QStringLiteral("PK_PAT")}, {key});
            pat.edit();
            if (!fresh) markModified(pat);
        } else {
            pat.append();
            pat.setInteger(QStringLiteral("FK_USE"), user);
            fresh = true;
        }
        if (fresh) {
            pat.setDate(QStringLiteral("DATE_PAT"), QDate::currentDate());
            pat.setString(QStringLiteral("FLAG"), QStringLiteral("A"));
        }
        // Name, first name and birth date are written on every save, which is how a re-dated
        // patient takes its new birth date.
        pat.setString(QStringLiteral("NOM"), fit(c.name, 30));
        pat.setString(QStringLiteral("PRENOM"), fit(c.firstName, 30));
        pat.setValue(QStringLiteral("BIRTHDT"), c.birthDate.isValid() ? QVariant(c.birthDate) : QVariant());
        writeDetails(pat, c);
        pat.setInteger(QStringLiteral("FLAG1"), c.externalKey);
        pat.post();
        pat.flush();
        return pat.asInteger(QStringLiteral("PK_PAT"));
    });
    // The cancel's own failure is ignored so that the save's failure is the one returned.
    if (!saved) {
        attempt([&] { pat.cancel(); });
        return saved.failure();
    }
    out.currentPatient = saved.value();
    ++out.executed;
    return {};
}

// Unlike add, an unknown patient is neither created, counted nor reported, and name and birth date
// are never rewritten: only the details and the V-to-M flag change.
Status CommandRunner::modify(const LinkCommand& c, Outcome& out) {
    store::Table& pat = m_data.tPat2();
    Result<int> saved = attempt([&] {
        int sameNames = 0;
        const int key = find(c, &sameNames);
        if (!key) return 0;
        pat.locate({QStringLiteral("PK_PAT")}, {key});
        pat.edit();
        writeDetails(pat, c);
        markModified(pat);
        pat.post();
        pat.flush();
        return key;
    });
    if (!saved) {
        attempt([&] { pat.cancel(); });
        return saved.failure();
    }
    if (saved.value()) {
        out.currentPatient = saved.value();
        ++out.executed;
    }
    return {};
}

Status CommandRunner::retrieve(const LinkCommand& c, Outcome& out) {
    int sameNames = 0;
    Result<int> found = attempt([&] { return find(c, &sameNames); });
    if (!found) return found.failure();
    // A patient not found is reported in messages but not counted as executed.
    if (!found.value()) {
        out.messages << QCoreApplication::translate("pelta::link::CommandRunner", "Introuvable : ") + c.name +
                            QLatin1Char(' ') + c.firstName;
        return {};
    }
    out.currentPatient = found.value();
    ++out.executed;
    return {};
}

Status CommandRunner::suppress(const LinkCommand& c, Outcome& out) {
    int sameNames = 0;
    Result<int> found = attempt([&] { return find(c, &sameNames); });
    if (!found) return found.failure();
    // Neither a patient not found nor one the main cursor cannot locate is an error; the command
    // is just skipped uncounted.
    if (!found.value()) return {};
    // The deletion works on the current patient of the main cursor.
    Result<bool> located =
        attempt([&] { return m_data.tPat().locate({QStringLiteral("PK_PAT")}, {found.value()}); });
    if (!located) return located.failure();
    if (!located.value()) return {};
    Status deleted =
        deletionStatus(attempt([&] { return RecordDeletion(m_data, m_engine).deletePatient(); }));
    if (!deleted) return deleted;
    // A patient made current by an earlier command of this run and now deleted is no longer shown.
    if (out.currentPatient == found.value()) out.currentPatient = 0;
    ++out.executed;
    return {};
}

Result<CommandRunner::Outcome> CommandRunner::run(const QList<LinkCommand>& commands, int user,
                                                  const RedateQuestion& ask) {
    Outcome out;
    for (const LinkCommand& c : commands) {
        Status s;
        // Letters other than A, M, R and S leave s as constructed, the same success value the
        // handlers return, so they are skipped.
        switch (c.command.unicode()) {
        case 'A':
            s = add(c, user, ask, out);
            break;
        case 'M':
            s = modify(c, out);
            break;
        case 'R':
            s = retrieve(c, out);
            break;
        case 'S':
            s = suppress(c, out);
            break;
        default:
            break;
        }
        // On failure the partial Outcome is dropped: its counts, current patient and messages do
        // not reach the caller.
        if (!s) return s.failure();
    }
    return out;
}

} // namespace pelta::link
