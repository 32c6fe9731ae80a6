/*
 * Copies a practice database from another place into the current target database. `resolve`
 * decides what a chosen source is: a server URL, the home of another practice, a folder of Paradox
 * tables, or a folder holding a store database. `accepts` then refuses the target itself, and
 * `open` builds the `SourceTables` and counts their rows. `run` and `copyPatients` build one
 * `Run`, which walks every source patient and copies the patient, then its examinations, their
 * measurements with videos, and its exercises; it can then copy the practice identification and
 * the protocols. `Run` keeps the keys set by each parent step (patient, user, examination) for the
 * child steps that follow, so the order patient, user, examination, measurement matters. Each
 * patient is committed in its own transaction, or, in whole-or-nothing mode, the whole run is one
 * transaction that ends at its first failure.
 */
#include "database_import.h"

#include "import_log.h"
#include "import_values.h"
#include "legacy/legacy_error.h"
#include "legacy/paradox_cursor.h"
#include "schema/locations.h"
#include "schema/tables.h"
#include "source_tables.h"
#include "store/database.h"
#include "store/error.h"
#include "store/masked_location.h"
#include "store/table.h"
#include "target_tables.h"

#include <practice/database_location.h>
#include <practice/files.h>
#include <practice/media_store.h>
#include <practice/password_hash.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QUrlQuery>
#include <optional>

namespace basetool {
namespace {

// The alias passed to `SourceTables::storeDatabase` when the source is a store database rather
// than Paradox tables.
const QString kSourceAlias = QStringLiteral("PELTA_IMPORT");

// The server, database and schema a postgresql:// URL names, as one comparable text.
QString serverIdentity(const QString& location) {
    const QUrl url(location);
    QString host = url.host().toLower();
    if (host.isEmpty() || host == QLatin1String("localhost") || host == QLatin1String("::1"))
        host = QStringLiteral("127.0.0.1");
    QString schema = QUrlQuery(url).queryItemValue(QStringLiteral("schema"));
    if (schema.isEmpty()) schema = QStringLiteral("public");
    return QStringLiteral("%1:%2/%3/%4")
        .arg(host)
        .arg(url.port(5432))
        .arg(url.path().mid(1), schema.toLower());
}

// `canonicalFilePath` resolves links but is empty for a path that does not exist; the cleaned
// absolute path then stands in, so two missing folders can still be compared.
QString canonicalDir(const QString& dir) {
    const QString c = QFileInfo(dir).canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(QFileInfo(dir).absoluteFilePath()) : c;
}

// A server location never equals a folder. Servers compare by `serverIdentity` and folders by
// `canonicalDir`, so "a/../b" and "b" are the same folder.
bool sameLocation(const QString& a, const QString& b) {
    const bool serverA = schema::isServerLocation(a);
    if (serverA != schema::isServerLocation(b)) return false;
    if (serverA) return serverIdentity(a) == serverIdentity(b);
    return canonicalDir(a) == canonicalDir(b);
}

// Where a chosen source leads: the database to open and the folder of its videos.
struct ResolvedSource {
    // Store covers both a server URL and a folder holding the store's database file; Paradox is a
    // folder of the table files listed by `fileMask`.
    enum class Kind { Paradox, Store } kind = Kind::Paradox;
    QString location;
    QString movies;
};

// A folder holding either settings file, found with any letter case, is taken as another practice
// home, and its settings decide where its database is.
bool holdsSettings(const QString& dir) {
    return QFileInfo(practice::findFileNoCase(dir, QLatin1String(practice::kMainSettingsFile))).isFile() ||
           QFileInfo(practice::findFileNoCase(dir, QLatin1String(practice::kOlderSettingsFile))).isFile();
}

// The folder beside a database directory that holds its videos.
QString moviesBeside(const QString& dir) {
    // The folder's cleaned absolute path is taken first, so a trailing "/" or ".." does not change
    // which parent is searched; for "/x/base" the name "movies" is looked up in "/x".
    QDir parent(QFileInfo(QDir::cleanPath(QFileInfo(dir).absoluteFilePath())).absolutePath());
    return practice::findFileNoCase(parent.absolutePath(), QStringLiteral("movies"));
}

} // namespace

// `source` is null until `open` succeeds, which makes `isOpen` false. `contents` holds the counts
// of the last open, `movies` the videos folder of the resolved source, and `userTable` is "User"
// or "Users", whichever the source has. `summary` receives the counters of `run`.
struct DatabaseImport::Impl {
    std::unique_ptr<SourceTables> source;
    DatabaseSourceContents contents;
    QString movies;
    QString userTable;
    ImportSummary summary;
    bool ran = false;
};

// Nine names are listed because the users may be held in User.db or in Users.db; a complete folder
// therefore shows eight of them, the number `resolve` demands.
QStringList DatabaseImport::fileMask() {
    return QStringLiteral("Patient.db;Examen.db;Mesure.db;Data.db;Path.db;Pres.db;Prof.db;User.db;Users.db")
        .split(QLatin1Char(';'));
}

// Hidden files are included and entries are taken in name order. An entry is kept when it equals a
// mask name ignoring case, so "PATIENT.DB" counts as Patient.db; a folder that does not exist
// yields an empty list.
QStringList DatabaseImport::maskFiles(const QString& dir) {
    QStringList found;
    const QStringList mask = fileMask();
    for (const QString& entry : QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (std::any_of(mask.begin(), mask.end(),
                        [&](const QString& m) { return m.compare(entry, Qt::CaseInsensitive) == 0; }))
            found << entry;
    }
    return found;
}

// The adult age is read from `home` once, and "today" is fixed when the object is built; both are
// then reused by every run.
DatabaseImport::DatabaseImport(store::Database& target, const QString& home)
    : d(std::make_unique<Impl>())
    , m_target(target)
    , m_home(home)
    , m_adultAge(basetool::adultAge(home))
    , m_today(QDate::currentDate()) {}

DatabaseImport::~DatabaseImport() = default;

namespace {

// Checks run in this order: empty text, server URL, missing folder, practice home, Paradox tables,
// store database file. The first of them that decides returns. `reason`, when given, receives the
// refusal text. A folder showing five of the table files is refused with that count rather than
// being tried as a store database.
std::optional<ResolvedSource> resolve(const QString& source, QString* reason) {
    auto refuse = [&](const QString& why) {
        if (reason) *reason = why;
        return std::optional<ResolvedSource>();
    };
    if (source.trimmed().isEmpty())
        return refuse(
            QCoreApplication::translate("basetool::DatabaseImport", "Aucune base de données n'est choisie"));
    // A server URL is returned as it stands, with no videos folder, and it is not reached here;
    // `open` finds out whether it can be used.
    if (schema::isServerLocation(source)) return ResolvedSource{ResolvedSource::Kind::Store, source, {}};
    const QFileInfo info(source);
    if (!info.isDir())
        return refuse(QCoreApplication::translate("basetool::DatabaseImport", "Le dossier %1 n'existe pas")
                          .arg(source));
    const QString dir = QDir::cleanPath(info.absoluteFilePath());
    if (holdsSettings(dir)) {
        // Another practice home: its database as its settings say, its videos in its movies folder.
        practice::MainSettings settings;
        QString error;
        // A settings file that cannot be read refuses the source with the message of
        // `readMainSettings`.
        if (!practice::readMainSettings(dir, &settings, &error)) return refuse(error);
        const QString location = practice::practiceDatabaseLocation(dir, settings);
        const QString movies = practice::findFileNoCase(dir, QStringLiteral("movies"));
        if (schema::isServerLocation(location))
            return ResolvedSource{ResolvedSource::Kind::Store, location, movies};
        // A settings location holding any table file must hold all eight. A location with none is
        // taken as a store database without the database-file check that a plain folder gets
        // below.
        if (!DatabaseImport::maskFiles(location).isEmpty()) {
            if (DatabaseImport::maskFiles(location).size() != 8)
                return refuse(QCoreApplication::translate(
                                  "basetool::DatabaseImport",
                                  "%1 ne contient pas les huit tables d'une base de données du cabinet")
                                  .arg(location));
            return ResolvedSource{ResolvedSource::Kind::Paradox, location, movies};
        }
        return ResolvedSource{ResolvedSource::Kind::Store, location, movies};
    }
    // A plain folder gets its videos from the "movies" folder beside it, not from one inside it.
    const QStringList files = DatabaseImport::maskFiles(dir);
    if (!files.isEmpty()) {
        if (files.size() != 8)
            return refuse(QCoreApplication::translate(
                              "basetool::DatabaseImport",
                              "%1 montre %2 des tables d'une base de données du cabinet au lieu de huit")
                              .arg(dir)
                              .arg(files.size()));
        return ResolvedSource{ResolvedSource::Kind::Paradox, dir, moviesBeside(dir)};
    }
    // A folder with neither table files nor the store's database file holds no database this
    // import knows.
    if (QFileInfo(QDir(dir).filePath(QLatin1String(store::kDatabaseFileName))).isFile())
        return ResolvedSource{ResolvedSource::Kind::Store, dir, moviesBeside(dir)};
    return refuse(QCoreApplication::translate("basetool::DatabaseImport",
                                              "%1 ne contient aucune base de données du cabinet")
                      .arg(dir));
}

} // namespace

// The comparison uses the resolved location, so the home of another practice whose settings point
// at the current database is refused too. The location is shown through `store::maskedLocation`.
bool DatabaseImport::accepts(const QString& source, QString* reason) const {
    const std::optional<ResolvedSource> r = resolve(source, reason);
    if (!r) return false;
    if (sameLocation(r->location, m_target.location())) {
        if (reason)
            *reason =
                QCoreApplication::translate("basetool::DatabaseImport", "%1 est la base de données courante")
                    .arg(store::maskedLocation(r->location));
        return false;
    }
    return true;
}

// Earlier state is cleared first, so a failed open leaves `isOpen` false and the contents zeroed.
bool DatabaseImport::open(const QString& source, QString* error) {
    d->source.reset();
    d->contents = {};
    d->ran = false;
    QString reason;
    if (!accepts(source, &reason)) {
        *error = reason;
        return false;
    }
    // `resolve` runs a second time on the same text to get the source, now that `accepts` has
    // taken it.
    const ResolvedSource r = *resolve(source, &reason);
    try {
        d->source = r.kind == ResolvedSource::Kind::Paradox
                        ? SourceTables::paradoxDirectory(r.location)
                        : SourceTables::storeDatabase(r.location, kSourceAlias);
        d->movies = r.movies;
        SourceTables& s = *d->source;
        // When both tables exist, "User" is the one used.
        d->userTable = s.has(QStringLiteral("User")) ? QStringLiteral("User") : QStringLiteral("Users");
        DatabaseSourceContents& c = d->contents;
        c.hasPosturo = s.has(QStringLiteral("Posturo"));
        c.hasJeu = s.has(QStringLiteral("Jeu"));
        c.hasNorme = s.has(QStringLiteral("Norme"));
        // Each count opens its table and returns its row count, so a table that cannot be opened
        // ends `open` with its error.
        auto count = [&](const QString& table) { return s.open(table)->rowCount(); };
        // Clefs and Data are opened without being counted: a failure to open them ends `open` here
        // instead of during the run.
        s.open(QStringLiteral("Clefs"));
        c.pathologies = count(QStringLiteral("Path"));
        c.prescribers = count(QStringLiteral("Pres"));
        c.professions = count(QStringLiteral("Prof"));
        c.users = count(d->userTable);
        s.open(QStringLiteral("Data"));
        // Protocols (Type) are counted only when the source also has Posturo, matching the run,
        // which opens Type only in that case.
        if (c.hasPosturo) {
            s.open(QStringLiteral("Posturo"));
            if (s.has(QStringLiteral("Type"))) c.protocols = count(QStringLiteral("Type"));
        }
        const auto mesure = s.open(QStringLiteral("Mesure"));
        c.measurements = mesure->rowCount();
        c.examinations = count(QStringLiteral("Examen"));
        if (c.hasJeu) c.exercises = count(QStringLiteral("Jeu"));
        c.patients = count(QStringLiteral("Patient"));
        if (c.hasNorme) c.norms = count(QStringLiteral("Norme"));
        // The warning is raised when the measurements carry video names but no videos folder
        // exists beside the source.
        c.videoWarning = !QFileInfo(d->movies).isDir() && mesure->hasField(QStringLiteral("Video_Left"));
    } catch (const legacy::LegacyError& e) {
        *error = e.message();
        // The half-built source is dropped so that `isOpen` stays false after the failure.
        d->source.reset();
        return false;
    } catch (const store::StoreError& e) {
        *error = e.message();
        d->source.reset();
        return false;
    }
    return true;
}

bool DatabaseImport::isOpen() const {
    return d->source != nullptr;
}

const DatabaseSourceContents& DatabaseImport::contents() const {
    return d->contents;
}

QString DatabaseImport::sourceLocation() const {
    return d->source ? d->source->location() : QString();
}

QString DatabaseImport::moviesDir() const {
    return d->movies;
}

const ImportSummary& DatabaseImport::summary() const {
    return d->summary;
}

// Eleven values, all created counts except the last, which is the number of patients found already
// in the target.
QList<qint64> DatabaseImport::counters(const ImportSummary& s) {
    return {s[ImportKind::Patient].created,     s[ImportKind::Examination].created,
            s[ImportKind::Measurement].created, s[ImportKind::Prescriber].created,
            s[ImportKind::Profession].created,  s[ImportKind::User].created,
            s[ImportKind::Pathology].created,   s[ImportKind::Exercise].created,
            s[ImportKind::Norm].created,        s[ImportKind::Protocol].created,
            s[ImportKind::Patient].existing};
}

namespace {

using legacy::SourceCursor;
using store::Table;

// Thrown by a whole-or-nothing run at its first failure; the run undoes everything and reports the message.
struct StopRun : std::runtime_error {
    // The message is kept as a QString besides the UTF-8 copy given to `std::runtime_error`;
    // `runWhole` reports `text`.
    explicit StopRun(const QString& message)
        : std::runtime_error(message.toStdString())
        , text(message) {}
    QString text;
};

// One run over an opened source.
class Run {
public:
    // Opens all thirteen target tables and the four source cursors every run needs (Patient,
    // Examen, Mesure, Data). Each other source cursor is opened only when its table exists, and
    // users are not read at all when `options.user` fixes the user. Type is opened only together
    // with Posturo. Videos are copied only when the measurements have a Video_Left field and the
    // videos folder exists.
    Run(store::Database& target, const QString& home, SourceTables& source, const QString& userTable,
        const QString& movies, int adultAge, const QDate& today, ImportSummary& summary,
        const ImportEvents& events, ImportLog& log, const CopyOptions& options = {})
        : m_db(target)
        , m_home(home)
        , m_source(source)
        , m_movies(movies)
        , m_adultAge(adultAge)
        , m_today(today)
        , m_summary(summary)
        , m_events(events)
        , m_log(log)
        , m_options(options)
        , tPatient(target, QLatin1String(schema::kPatient))
        , tExamen(target, QLatin1String(schema::kExamen))
        , tMesure(target, QLatin1String(schema::kMesure))
        , tData(target, QLatin1String(schema::kData))
        , tUsers(target, QLatin1String(schema::kUsers))
        , tPath(target, QLatin1String(schema::kPath))
        , tPres(target, QLatin1String(schema::kPres))
        , tProf(target, QLatin1String(schema::kProf))
        , tPosturo(target, QLatin1String(schema::kPosturo))
        , tJeu(target, QLatin1String(schema::kJeu))
        , tNorme(target, QLatin1String(schema::kNorme))
        , tType(target, QLatin1String(schema::kType))
        , tClefs(target, QLatin1String(schema::kClefs)) {
        for (Table* t : targets())
            t->open();
        sPatient = source.open(QStringLiteral("Patient"));
        sExamen = source.open(QStringLiteral("Examen"));
        sMesure = source.open(QStringLiteral("Mesure"));
        sData = source.open(QStringLiteral("Data"));
        // The reference tables are optional: a row whose key finds no name there is copied without it.
        if (!options.user && source.has(userTable)) sUsers = source.open(userTable);
        if (source.has(QStringLiteral("Prof"))) sProf = source.open(QStringLiteral("Prof"));
        if (source.has(QStringLiteral("Path"))) sPath = source.open(QStringLiteral("Path"));
        if (source.has(QStringLiteral("Pres"))) sPres = source.open(QStringLiteral("Pres"));
        if (source.has(QStringLiteral("Clefs"))) sClefs = source.open(QStringLiteral("Clefs"));
        if (source.has(QStringLiteral("Posturo"))) {
            sPosturo = source.open(QStringLiteral("Posturo"));
            if (source.has(QStringLiteral("Type"))) sType = source.open(QStringLiteral("Type"));
        }
        if (source.has(QStringLiteral("Jeu"))) sJeu = source.open(QStringLiteral("Jeu"));
        if (source.has(QStringLiteral("Norme"))) sNorme = source.open(QStringLiteral("Norme"));
        m_videos = sMesure->hasField(QStringLiteral("Video_Left")) && QFileInfo(m_movies).isDir();
        // Names are copied as stored by a source already holding hashes; the older programs' scrambled
        // passwords are unscrambled once and hashed.
        m_patientClasse = sPatient->hasField(QStringLiteral("Classe"));
        // When the source has no Classe fields, a patient's class is computed from its age and an
        // examination takes the class of its patient.
        m_examClasse = sExamen->hasField(QStringLiteral("Classe"));
    }

    ~Run() {
        // Every target table is closed, whether the run succeeded or not.
        for (Table* t : targets()) {
            try {
                t->close();
            } catch (const store::StoreError&) {
                // Everything was committed or rolled back before; a lock given back late is harmless here.
            }
        }
    }

    bool run(bool practice, bool protocols, QString* error);
    bool runWhole(QString* error);

private:
    // The thirteen target tables, in one list used to open, close, cancel and flush them.
    QList<Table*> targets() {
        return {&tPatient, &tExamen,  &tMesure, &tData,  &tUsers, &tPath, &tPres,
                &tProf,    &tPosturo, &tJeu,    &tNorme, &tType,  &tClefs};
    }
    void counted() {
        // Reports the running summary to the page after each change that should show.
        if (m_events.counted) m_events.counted(m_summary);
    }
    // In a whole-or-nothing run the first failure throws `StopRun` with "text (message)", so
    // nothing after the call runs. Otherwise the failure is logged, counted under `kind`, and its
    // line is kept for the report, and the caller goes on.
    void failed(ImportKind kind, const QString& text, const QString& message) {
        if (m_options.wholeOrNothing) throw StopRun(text + QStringLiteral(" (") + message + QLatin1Char(')'));
        m_log.error(text, message);
        KindTally& t = m_summary[kind];
        ++t.failed;
        t.failures << text + QStringLiteral(" (") + message + QLatin1Char(')');
    }
    void created(ImportKind kind) {
        // Counts one more row of `kind` and reports it.
        ++m_summary[kind].created;
        counted();
    }
    // A guarded write. A whole-or-nothing run needs no savepoint around it: its first failure ends the run
    // and rolls back its one transaction (a savepoint cost two more round trips to a server per write).
    bool guarded(const QString& table, std::initializer_list<Table*> tables,
                 const std::function<void()>& work, QString* message) {
        return guardedWrite(m_db, table, tables, work, message, !m_options.wholeOrNothing);
    }
    void stopIfCancelled() {
        // Only whole-or-nothing runs heed the cancel callback. It is asked once per patient in
        // `runWhole` and before each measurement in `importExam`.
        if (m_options.wholeOrNothing && m_events.cancelled && m_events.cancelled())
            throw StopRun(QCoreApplication::translate("basetool::DatabaseImport", "Importation annulée"));
    }

    bool importPatient();
    void importUser();
    void importExam();
    void importMeasurement();
    QStringList copyVideos(const QString& left, const QString& right, QStringList* stored);
    void linkNorm(int posturoKey);
    std::optional<int> targetNorm(SourceCursor& norm, bool* added);
    void importExercise();
    void importPractice();
    void importProtocol();
    int lookUp(Table& t, const QString& index, const QStringList& fields, const QVariantList& values,
               const QString& key, const std::function<void()>& fill, ImportKind kind,
               const QString& errorText);

    // `m_summary`, `m_events` and `m_log` belong to the caller and must outlive the run.
    store::Database& m_db;
    QString m_home;
    SourceTables& m_source;
    QString m_movies;
    int m_adultAge;
    QDate m_today;
    ImportSummary& m_summary;
    const ImportEvents& m_events;
    ImportLog& m_log;
    CopyOptions m_options;
    QStringList
        m_allStored; // every video stored by this run (a whole-or-nothing run removes them on failure)
    // Target tables, one per practice table.
    Table tPatient, tExamen, tMesure, tData, tUsers, tPath, tPres, tProf, tPosturo, tJeu, tNorme, tType,
        tClefs;
    // Source cursors. Patient, Examen, Mesure and Data are always opened; each other cursor stays
    // null when its table is missing, so its users check it first.
    std::unique_ptr<SourceCursor> sPatient, sExamen, sMesure, sData, sUsers, sProf, sPath, sPres, sClefs,
        sPosturo, sType, sJeu, sNorme;
    bool m_videos = false;
    bool m_patientClasse = false;
    bool m_examClasse = false;
    // Key of the target user for the current patient, set by `importUser` and written into its
    // examinations, measurements and exercises; 0 means no user.
    int m_currentUser = 0;
    // Target key of the current patient (new or found), read as FK_PAT by its examinations and
    // exercises.
    int m_patientKey = 0;
    // CLASSE of the current target patient, given to examinations whose source has no class.
    QVariant m_patientClasseValue;
    // Target key of the current examination, written as FK_EXA by its measurements; it is reset to
    // 0 before each examination.
    int m_examKey = 0;
};

// Finds a row of `t` whose `fields` equal `values`, or appends one filled by `fill` (guarded; counted as
// created of `kind`). Returns the value of `key` of the row, or 0 when it could not be written.
int Run::lookUp(Table& t, const QString&, const QStringList& fields, const QVariantList& values,
                const QString& key, const std::function<void()>& fill, ImportKind kind,
                const QString& errorText) {
    if (t.locate(fields, values)) {
        ++m_summary[kind].existing;
        return t.asInteger(key);
    }
    int result = 0;
    QString message;
    if (guarded(
            t.name(), {&t},
            [&] {
                t.append();
                fill();
                t.post();
                result = t.asInteger(key);
            },
            &message)) {
        created(kind);
        return result;
    }
    failed(kind, errorText, message);
    return 0;
}

bool Run::run(bool practice, bool protocols, QString* error) {
    // Progress counts source patients, and it starts at 0 before the mode is chosen, so `runWhole`
    // relies on this first call.
    const qint64 total = sPatient->rowCount();
    qint64 done = 0;
    if (m_events.progress) m_events.progress(0, total);
    if (m_options.wholeOrNothing) return runWhole(error);
    for (bool more = sPatient->first(); more; more = sPatient->next()) {
        // The counters before this patient are kept: on a rollback they are restored, so nothing
        // of a patient that was undone stays counted.
        const ImportSummary before = m_summary;
        const QString who = sourceText(*sPatient, QStringLiteral("Nom")) + QLatin1Char(' ') +
                            sourceText(*sPatient, QStringLiteral("Prenom"));
        try {
            m_db.transaction();
            if (importPatient()) {
                // The examinations of the source patient are selected by its source key. The loops
                // use `!atEnd()` for the first row because `select` leaves the cursor on it.
                sExamen->select({QStringLiteral("FK_PAT")}, {sPatient->value(QStringLiteral("PK_PAT"))});
                for (bool e = !sExamen->atEnd(); e; e = sExamen->next())
                    importExam();
                if (sJeu) {
                    // Exercises are copied only by this per-patient path; `runWhole` copies
                    // patients, examinations and measurements only.
                    sJeu->select({QStringLiteral("FK_PAT")}, {sPatient->value(QStringLiteral("PK_PAT"))});
                    for (bool j = !sJeu->atEnd(); j; j = sJeu->next()) {
                        const QString date = sourceText(*sJeu, QStringLiteral("DATE_JEU"));
                        const QString time = sourceText(*sJeu, QStringLiteral("TIME"));
                        // An exercise is taken as already present when the target patient has one
                        // with the same date and time texts. Running the import again over the
                        // same source therefore adds no exercise twice.
                        if (tJeu.locate({QStringLiteral("FK_PAT"), QStringLiteral("DATE_JEU"),
                                         QStringLiteral("TIME")},
                                        {m_patientKey, date, time})) {
                            ++m_summary[ImportKind::Exercise].existing;
                            m_log.entry(tPatient.asString(QStringLiteral("NOM")) + QLatin1Char(' ') + date +
                                        QLatin1Char(' ') + time + QStringLiteral(" : Exercice existant"));
                        } else {
                            importExercise();
                        }
                    }
                }
            }
            m_db.commit();
        } catch (const std::exception& e) {
            // The source patient could not be read whole, or its rows not committed: none of it stays.
            QString message = QString::fromUtf8(e.what());
            // The message of the store or Paradox error is preferred to the plain `what()` text.
            if (const auto* le = dynamic_cast<const legacy::LegacyError*>(&e)) message = le->message();
            if (const auto* se = dynamic_cast<const store::StoreError*>(&e)) message = se->message();
            try {
                m_db.rollback();
            } catch (const store::StoreError&) {
            }
            // Tables left in insert or edit by the thrown error are cancelled, so the next patient
            // starts from browsing tables.
            for (Table* t : targets())
                if (t->state() != Table::State::Browse && t->state() != Table::State::Inactive) t->cancel();
            m_summary = before;
            failed(ImportKind::Patient, QStringLiteral("Erreur à l'importation du patient : ") + who,
                   message);
            counted();
        }
        // A patient that failed still advances the progress.
        ++done;
        if (m_events.progress) m_events.progress(done, total);
    }
    // The practice identification and the protocols are copied after every patient, each outside
    // any patient's transaction.
    if (practice) importPractice();
    if (protocols && sType) {
        for (bool more = sType->first(); more; more = sType->next()) {
            const QString code = sourceText(*sType, QStringLiteral("Code"));
            // Protocols are matched by Code; a code already in the target is logged and left as it
            // is.
            if (tType.locate({QStringLiteral("Code")}, {code})) {
                ++m_summary[ImportKind::Protocol].existing;
                m_log.entry(code + QStringLiteral(" : Protocole existant"));
            } else {
                importProtocol();
            }
        }
    }
    // Every target table is flushed once at the end of the run.
    for (Table* t : targets())
        t->flush();
    (void)error;
    return true;
}

// Every patient, with the examinations and measurements copied for it, in one transaction: the first failure
// undoes all of it and removes the videos stored.
bool Run::runWhole(QString* error) {
    // The cancel check, `beforeCommit` and each `failed` can throw `StopRun`, and any throw leads
    // to the catch below. There the transaction is rolled back if still open, half-written tables
    // are cancelled, every video this run stored is removed, and the summary is emptied so nothing
    // is reported as created. The message is reported, and copied to `error` when given.
    const qint64 total = sPatient->rowCount();
    qint64 done = 0;
    try {
        m_db.transaction();
        for (bool more = sPatient->first(); more; more = sPatient->next()) {
            stopIfCancelled();
            // A patient that cannot be written ends the run; its message names only the source
            // surname.
            if (!importPatient())
                throw StopRun(QStringLiteral("Erreur à l'importation du patient : ") +
                              sourceText(*sPatient, QStringLiteral("Nom")));
            sExamen->select({QStringLiteral("FK_PAT")}, {sPatient->value(QStringLiteral("PK_PAT"))});
            for (bool e = !sExamen->atEnd(); e; e = sExamen->next())
                importExam();
            ++done;
            if (m_events.progress) m_events.progress(done, total);
        }
        if (m_options.beforeCommit) {
            // The caller can refuse to commit by returning a non-empty reason, which ends the run
            // like any failure.
            const QString why = m_options.beforeCommit();
            if (!why.isEmpty()) throw StopRun(why);
        }
        m_db.commit();
    } catch (const std::exception& e) {
        QString message = QString::fromUtf8(e.what());
        if (const auto* le = dynamic_cast<const legacy::LegacyError*>(&e)) message = le->message();
        if (const auto* se = dynamic_cast<const store::StoreError*>(&e)) message = se->message();
        // `StopRun` carries its QString text, which keeps characters that `what()` might not.
        if (const auto* sr = dynamic_cast<const StopRun*>(&e)) message = sr->text;
        try {
            if (m_db.inTransaction()) m_db.rollback();
        } catch (const store::StoreError&) {
        }
        for (Table* t : targets())
            if (t->state() != Table::State::Browse && t->state() != Table::State::Inactive) t->cancel();
        for (const QString& file : std::as_const(m_allStored))
            QFile::remove(file);
        m_allStored.clear();
        m_summary.clear();
        m_log.reportOnly(message);
        if (error) *error = message;
        return false;
    }
    // The tables are flushed only after a successful commit.
    for (Table* t : targets())
        t->flush();
    return true;
}

// A patient matches on surname, first name and birth date. A missing birth date is searched as a
// null date, so two undated patients with the same names are the same patient. A patient found
// keeps its target key and class, and its examinations are then appended under it. Returns false
// only when a new patient could not be written.
bool Run::importPatient() {
    const QString nom = sourceText(*sPatient, QStringLiteral("Nom"));
    const QString prenom = sourceText(*sPatient, QStringLiteral("Prenom"));
    const QVariant birth = sPatient->value(QStringLiteral("BIRTHDT"));
    if (tPatient.locate({QStringLiteral("NOM"), QStringLiteral("PRENOM"), QStringLiteral("BIRTHDT")},
                        {nom, prenom, birth.isNull() ? QVariant(QMetaType::fromType<QDate>()) : birth})) {
        ++m_summary[ImportKind::Patient].existing;
        counted();
        m_log.entry(nom + QLatin1Char(' ') + prenom + QStringLiteral(" : Patient existant"));
        m_patientKey = tPatient.asInteger(QStringLiteral("PK_PAT"));
        m_patientClasseValue = tPatient.value(QStringLiteral("CLASSE"));
        // The rows added under an existing patient are given the user its source row names.
        importUser();
        return true;
    }
    // Taken before the work, because the user and profession rows added inside it are counted
    // before the patient is known to succeed.
    const ImportSummary before = m_summary;
    QString message;
    const bool ok = guarded(
        tPatient.name(), {&tPatient, &tUsers, &tProf},
        [&] {
            tPatient.append();
            // The flag is first set to "A" and then overwritten from the source only when
            // `keepFlag` is set.
            tPatient.setString(QStringLiteral("FLAG"), QStringLiteral("A"));
            if (m_options.keepFlag) copyText(tPatient, *sPatient, QStringLiteral("FLAG"));
            // Older sources name the patient's date field DATE instead of DATE_PAT.
            copyDate(tPatient, QStringLiteral("DATE_PAT"), *sPatient,
                     sPatient->hasField(QStringLiteral("DATE_PAT")) ? QStringLiteral("DATE_PAT")
                                                                    : QStringLiteral("DATE"));
            for (const char* f : {"NOM", "PRENOM", "BIRTHPLACE", "SEXE", "ADRESSE", "CP", "VILLE", "TELOFF",
                                  "TELPRV", "NOTE", "POINTURE", "POIDS", "TAILLE", "DOSSIER"})
                copyText(tPatient, *sPatient, QLatin1String(f));
            copyDate(tPatient, QStringLiteral("BIRTHDT"), *sPatient, QStringLiteral("BIRTHDT"));
            copyInteger(tPatient, *sPatient, QStringLiteral("FLAG1"));
            copyInteger(tPatient, *sPatient, QStringLiteral("FLAG2"));
            // Without a source class, a patient whose age in years exceeds the adult age gets 1,
            // otherwise 0. With an adult age of 18, a patient aged 18 gets 0 and one aged 19 gets
            // 1.
            if (m_patientClasse) {
                copyInteger(tPatient, *sPatient, QStringLiteral("CLASSE"));
            } else {
                const QDate b = birth.toDate();
                tPatient.setInteger(QStringLiteral("CLASSE"), ageInYears(b, m_today) > m_adultAge ? 1 : 0);
            }
            importUser();
            // Without a user, FK_USE is written as 0 rather than left empty.
            if (m_currentUser != 0)
                tPatient.setInteger(QStringLiteral("FK_USE"), m_currentUser);
            else
                tPatient.setInteger(QStringLiteral("FK_USE"), 0);
            // Profession.
            const bool hasProf =
                sProf && sPatient->hasField(QStringLiteral("FK_PRO")) &&
                !sPatient->value(QStringLiteral("FK_PRO")).isNull() &&
                sProf->find({QStringLiteral("PK_PRO")}, {sPatient->value(QStringLiteral("FK_PRO"))});
            const QString prof = hasProf ? sourceText(*sProf, QStringLiteral("Nom")) : QString();
            if (!prof.isEmpty()) {
                const int key = lookUp(
                    tProf, QString(), {QStringLiteral("Nom")}, {prof}, QStringLiteral("PK_PRO"),
                    [&] { tProf.setString(QStringLiteral("Nom"), prof); }, ImportKind::Profession,
                    QStringLiteral("Ajout de la profession : ") + prof);
                if (key != 0) tPatient.setInteger(QStringLiteral("FK_PRO"), key);
            }
            tPatient.post();
            // The key and class are read after `post`, once the target has given the new row its
            // key.
            m_patientKey = tPatient.asInteger(QStringLiteral("PK_PAT"));
            m_patientClasseValue = tPatient.value(QStringLiteral("CLASSE"));
        },
        &message);
    if (!ok) {
        // Restoring the counters leaves `failed` and `counted` to report the patient's failure
        // alone.
        m_summary = before; // the user and profession added for it went with it
        failed(ImportKind::Patient,
               QStringLiteral("Erreur à l'importation du patient : ") + nom + QLatin1Char(' ') + prenom,
               message);
        counted();
        return false;
    }
    created(ImportKind::Patient);
    return true;
}

// CurrentUserKey from the source patient's user: found by name, or added; an empty or missing name gives
// no user (0).
void Run::importUser() {
    // Cleared first, so a patient whose user cannot be found or added carries no user rather than
    // the previous patient's.
    m_currentUser = 0;
    if (m_options.user) {
        m_currentUser = *m_options.user;
        return;
    }
    if (!sUsers) return;
    const QVariant fk =
        sPatient->hasField(QStringLiteral("FK_USE")) ? sPatient->value(QStringLiteral("FK_USE")) : QVariant();
    // The source row's FK_USE is found in the source user table; no key, or a key found nowhere,
    // leaves no user.
    if (fk.isNull() || !sUsers->find({QStringLiteral("PK_USE")}, {fk})) return;
    const QString name = sourceText(*sUsers, QStringLiteral("Nom"));
    if (name.trimmed().isEmpty()) return;
    // The name is tried as stored and then in upper case, so a source name written in lower case
    // still finds a target row stored in capitals.
    if (tUsers.locate({QStringLiteral("NOM")}, {name}) ||
        tUsers.locate({QStringLiteral("NOM")}, {name.toUpper()})) {
        ++m_summary[ImportKind::User].existing;
        m_currentUser = tUsers.asInteger(QStringLiteral("PK_USE"));
        return;
    }
    QString message;
    if (guarded(
            tUsers.name(), {&tUsers},
            [&] {
                tUsers.append();
                tUsers.setString(QStringLiteral("NOM"), name);
                if (sUsers->hasField(QStringLiteral("PASS_WD"))) {
                    // Paradox keeps the scrambled bytes; read through the code page they would change.
                    const auto* paradox = dynamic_cast<const legacy::ParadoxCursor*>(sUsers.get());
                    const QString stored =
                        paradox ? QString::fromLatin1(paradox->storedBytes(QStringLiteral("PASS_WD")))
                                : sourceText(*sUsers, QStringLiteral("PASS_WD"));
                    // A hash made by this suite is copied as it is; a password of the older programs is
                    // scrambled text, unscrambled once and hashed.
                    const QString value = stored.isEmpty() || stored.startsWith(QLatin1String("pbkdf2-"))
                                              ? stored
                                              : pelta::hashPassword(pelta::unscrambleLegacyPassword(stored));
                    // An empty stored password leaves PASS_WD unset in the new row.
                    if (!value.isEmpty()) tUsers.setString(QStringLiteral("PASS_WD"), value);
                }
                copyDate(tUsers, QStringLiteral("EXPIRE_DATE"), *sUsers, QStringLiteral("EXPIRE_DATE"));
                tUsers.post();
                m_currentUser = tUsers.asInteger(QStringLiteral("PK_USE"));
            },
            &message)) {
        created(ImportKind::User);
    } else {
        // A user that cannot be added leaves the rows of this patient without a user; in a
        // per-patient run the patient itself still goes on.
        m_currentUser = 0;
        failed(ImportKind::User, QStringLiteral("Ajout de l'utilisateur : ") + name, message);
    }
}

void Run::importExam() {
    // Reset so that nothing is ever written under the previous examination's key.
    m_examKey = 0;
    const ImportSummary before = m_summary;
    QString message;
    // Pathology and prescriber rows are guarded with the examination, since `lookUp` may add them
    // inside this work.
    const bool ok = guarded(
        tExamen.name(), {&tExamen, &tPath, &tPres},
        [&] {
            tExamen.append();
            tExamen.setInteger(QStringLiteral("FK_PAT"), m_patientKey);
            // Older sources name the examination date DATE instead of DATE_EXA.
            copyDate(tExamen, QStringLiteral("DATE_EXA"), *sExamen,
                     sExamen->hasField(QStringLiteral("DATE_EXA")) ? QStringLiteral("DATE_EXA")
                                                                   : QStringLiteral("DATE"));
            for (const char* f :
                 {"INTITULE", "POIDS", "TAILLE", "POINTURE", "PRESC", "NOTE", "FichierDataDos"})
                copyText(tExamen, *sExamen, QLatin1String(f));
            copyDate(tExamen, QStringLiteral("PRESCDT"), *sExamen, QStringLiteral("PRESCDT"));
            for (const char* f : {"FLAG1", "FLAG2", "VP"})
                copyInteger(tExamen, *sExamen, QLatin1String(f));
            tExamen.setInteger(QStringLiteral("FK_USE"), m_currentUser);
            if (m_examClasse)
                copyInteger(tExamen, *sExamen, QStringLiteral("CLASSE"));
            else
                tExamen.setValue(QStringLiteral("CLASSE"), m_patientClasseValue);
            const QVariant pth = sExamen->hasField(QStringLiteral("FK_PTH"))
                                     ? sExamen->value(QStringLiteral("FK_PTH"))
                                     : QVariant();
            // The pathology is copied by name: the source key leads to a source name, which is
            // found or added in the target.
            if (!pth.isNull() && sPath && sPath->find({QStringLiteral("PK_PTH")}, {pth})) {
                const QString nom = sourceText(*sPath, QStringLiteral("NOM"));
                if (!nom.isEmpty()) {
                    const int key = lookUp(
                        tPath, QString(), {QStringLiteral("NOM")}, {nom}, QStringLiteral("PK_PTH"),
                        [&] { tPath.setString(QStringLiteral("NOM"), nom); }, ImportKind::Pathology,
                        QStringLiteral("Ajout de la pathologie : ") + nom);
                    if (key != 0) tExamen.setInteger(QStringLiteral("FK_PTH"), key);
                }
            }
            const QVariant pre = sExamen->hasField(QStringLiteral("FK_PRE"))
                                     ? sExamen->value(QStringLiteral("FK_PRE"))
                                     : QVariant();
            if (!pre.isNull() && sPres && sPres->find({QStringLiteral("PK_PRE")}, {pre})) {
                const QString nom = sourceText(*sPres, QStringLiteral("NOM"));
                const QString prenom = sourceText(*sPres, QStringLiteral("PRENOM"));
                // A prescriber is matched on surname and first name together; one with both empty
                // is not copied, and FK_PRE then stays unset.
                if (!nom.isEmpty() || !prenom.isEmpty()) {
                    const int key = lookUp(
                        tPres, QString(), {QStringLiteral("NOM"), QStringLiteral("PRENOM")}, {nom, prenom},
                        QStringLiteral("PK_PRE"),
                        [&] {
                            for (const char* f : {"NOM", "PRENOM", "ADRESSE", "CP", "VILLE", "TEL"})
                                copyText(tPres, *sPres, QLatin1String(f));
                        },
                        ImportKind::Prescriber, QStringLiteral("Ajout du prescripteur : ") + nom);
                    if (key != 0) tExamen.setInteger(QStringLiteral("FK_PRE"), key);
                }
            }
            tExamen.post();
            m_examKey = tExamen.asInteger(QStringLiteral("PK_EXA"));
        },
        &message);
    if (!ok) {
        // Like the patient, the counts of rows undone with the examination are restored before the
        // failure is reported.
        m_summary = before; // the pathology and prescriber added for it went with it
        failed(ImportKind::Examination,
               QStringLiteral("Erreur à l'importation de l'examen : ") +
                   sourceText(*sExamen, QStringLiteral("PK_EXA")),
               message);
        counted();
        return;
    }
    created(ImportKind::Examination);
    // Measurements are read only for an examination that was written; a failed examination leaves
    // its measurements uncopied.
    sMesure->select({QStringLiteral("FK_EXA")}, {sExamen->value(QStringLiteral("PK_EXA"))});
    for (bool m = !sMesure->atEnd(); m; m = sMesure->next()) {
        stopIfCancelled();
        importMeasurement();
    }
}

// Copies the videos of a measurement under new names. Returns the two names for the row; `stored`
// receives the files written (removed again when the measurement fails).
QStringList Run::copyVideos(const QString& left, const QString& right, QStringList* stored) {
    // Both names start empty; a side stays empty when its video is not stored, and the row then
    // gets no name on that side.
    QStringList names{QString(), QString()};
    if (!m_videos) return names;
    practice::MediaStore media(m_home);
    const QStringList given{left.trimmed(), right.trimmed()};
    for (int i = 0; i < 2; ++i) {
        const QString& name = given[i];
        if (name.isEmpty()) continue;
        KindTally& tally = m_summary[ImportKind::Video];
        // A name that could lead out of the videos folder, such as "../x.avi", is counted as a
        // failure of the video.
        if (!practice::MediaStore::isPlainFileName(name)) {
            failed(ImportKind::Video,
                   QStringLiteral("Erreur à l'importation de la mesure : ") +
                       sourceText(*sMesure, QStringLiteral("PK_MES")),
                   QCoreApplication::translate(
                       "basetool::DatabaseImport",
                       "The video name %1 is refused: it leaves the folder of the videos")
                       .arg(name));
            continue;
        }
        // Without media settings a video cannot be stored, and it is counted as skipped rather
        // than failed.
        if (!media.hasSettings()) {
            ++tally.skipped;
            continue;
        }
        // The caller may refuse a video by returning a reason, which is then counted as a failure
        // of that video.
        if (m_options.videoWanted) {
            const QString why = m_options.videoWanted(name);
            if (!why.isEmpty()) {
                failed(ImportKind::Video,
                       QStringLiteral("Erreur à l'importation de la mesure : ") +
                           sourceText(*sMesure, QStringLiteral("PK_MES")),
                       why);
                continue;
            }
        }
        const QString path = practice::findFileNoCase(m_movies, name);
        // A name given with no file in the source videos folder is skipped.
        if (!QFileInfo(path).isFile()) {
            ++tally.skipped;
            continue;
        }
        QString error;
        const QString newName =
            m_options.moveVideos ? media.storeByMoving(path, &error) : media.store(path, &error);
        if (newName.isEmpty()) {
            failed(ImportKind::Video,
                   QStringLiteral("Erreur à l'importation de la mesure : ") +
                       sourceText(*sMesure, QStringLiteral("PK_MES")),
                   error);
            continue;
        }
        ++tally.created;
        names[i] = newName;
        *stored << QDir(media.moviesDir()).filePath(newName);
        m_allStored << stored->last();
    }
    return names;
}

void Run::importMeasurement() {
    // The type is trimmed and uppercased, so "c " counts as coupled. "W" is a posture measurement
    // whose FK_DAT names a Posturo record and which gets no Data row. "C" is coupled: it has a
    // Data row whose VP names its Posturo record. Any other type has a Data row only.
    const QString type = sourceText(*sMesure, QStringLiteral("TYPE")).trimmed().toUpper();
    const bool w = type == QLatin1String("W");
    const bool c = type == QLatin1String("C");
    const QVariant fkDat = sMesure->value(QStringLiteral("FK_DAT"));
    int posturoKey = 0;
    const ImportSummary before = m_summary;
    QStringList stored;
    QString message;
    const bool ok = guarded(
        tMesure.name(), {&tMesure, &tData, &tPosturo},
        [&] {
            if (!w) {
                // Every measurement but a posture one needs its Data record; a missing one is
                // raised as an error inside the guarded work, which fails the measurement.
                if (!sData->find({QStringLiteral("ID_Acq")}, {fkDat}))
                    throw legacy::LegacyError(sData->sourceName(), QStringLiteral("ID_Acq"),
                                              QCoreApplication::translate("basetool::DatabaseImport",
                                                                          "No measurement record %1 in %2")
                                                  .arg(fkDat.toString(), sData->sourceName()));
            }
            // Stage 1: the force-platform record of a coupled or posture measurement.
            if (w || c) {
                // For "W" the Posturo key is FK_DAT itself. For "C" it is the VP of the Data
                // record found above, so that find must come first.
                const QVariant key = w ? fkDat : sData->value(QStringLiteral("VP"));
                if (!sPosturo || !sPosturo->find({QStringLiteral("ID_Acq")}, {key}))
                    throw legacy::LegacyError(
                        QStringLiteral("Posturo"), QStringLiteral("ID_Acq"),
                        QCoreApplication::translate("basetool::DatabaseImport",
                                                    "No force-platform record %1 in the source")
                            .arg(key.toString()));
                tPosturo.append();
                for (const char* f : {"TypeAcq", "ID_Pla", "Frequence", "Duree", "TypePatient"})
                    copyInteger(tPosturo, *sPosturo, QLatin1String(f));
                for (const char* f : {"CodeType", "Situation", "Pointure"})
                    copyText(tPosturo, *sPosturo, QLatin1String(f));
                copyBlob(tPosturo, QStringLiteral("Data"), *sPosturo, QStringLiteral("Data"));
                copyText(tPosturo, QStringLiteral("TAILLE"), *sPosturo, QStringLiteral("TAILLE"));
                tPosturo.post();
                // The new Posturo key replaces the source one: it becomes the VP of a coupled Data
                // row, or the FK_DAT of a posture row.
                posturoKey = tPosturo.asInteger(QStringLiteral("ID_Acq"));
            }
            // Stage 2: the measurement record, byte for byte.
            int dataKey = 0;
            if (!w) {
                tData.append();
                for (const char* f : {"TypeAcq", "NbImages", "Frequence", "DimImage", "ID_Pla", "I1", "I2",
                                      "I3", "I4", "I5", "I6", "I7", "I8"})
                    copyInteger(tData, *sData, QLatin1String(f));
                copyFloat(tData, *sData, QStringLiteral("Poids"));
                copyBlob(tData, QStringLiteral("Data"), *sData, QStringLiteral("Data"));
                // A coupled row points at the Posturo record just copied; any other row keeps the
                // source VP as it is.
                if (c)
                    tData.setInteger(QStringLiteral("VP"), posturoKey);
                else
                    copyInteger(tData, *sData, QStringLiteral("VP"));
                // Sources without a ZIPPED field give Zipped 0.
                if (sData->hasField(QStringLiteral("ZIPPED")))
                    copyInteger(tData, QStringLiteral("Zipped"), *sData, QStringLiteral("ZIPPED"));
                else
                    tData.setInteger(QStringLiteral("Zipped"), 0);
                tData.post();
                dataKey = tData.asInteger(QStringLiteral("ID_Acq"));
            }
            // Stage 3: the row.
            tMesure.append();
            tMesure.setInteger(QStringLiteral("FK_EXA"), m_examKey);
            copyTime(tMesure, QStringLiteral("HEURE"), *sMesure, QStringLiteral("HEURE"));
            copyText(tMesure, *sMesure, QStringLiteral("NOTE"));
            copyText(tMesure, *sMesure, QStringLiteral("TYPE"));
            copyInteger(tMesure, *sMesure, QStringLiteral("NBIMAGE"));
            copyFloat(tMesure, *sMesure, QStringLiteral("DUREE"));
            copyFloat(tMesure, *sMesure, QStringLiteral("FREQUENCE"));
            copyLogical(tMesure, QStringLiteral("DIAGONALE"), *sMesure, QStringLiteral("DIAGONALE"));
            copyInteger(tMesure, *sMesure, QStringLiteral("FLAG1"));
            copyInteger(tMesure, *sMesure, QStringLiteral("FLAG2"));
            // A source video name is never kept: it names a file of the source's folder.
            const QStringList names =
                copyVideos(sourceText(*sMesure, QStringLiteral("Video_Left")),
                           sourceText(*sMesure, QStringLiteral("Video_Right")), &stored);
            if (!names[0].isEmpty()) tMesure.setString(QStringLiteral("Video_left"), names[0]);
            if (!names[1].isEmpty()) tMesure.setString(QStringLiteral("Video_right"), names[1]);
            tMesure.setInteger(QStringLiteral("FK_USE"), m_currentUser);
            // A coupled measurement of source type "C" ends up with FK_DAT as the new Data key and
            // that Data row's VP as the new Posturo key; a "W" row takes the new Posturo key
            // directly.
            tMesure.setInteger(QStringLiteral("FK_DAT"), w ? posturoKey : dataKey);
            tMesure.post();
        },
        &message);
    if (!ok) {
        // Videos stored for a measurement that was not written are removed, so no file is left
        // without a row.
        for (const QString& file : std::as_const(stored))
            QFile::remove(file);
        m_summary = before;
        failed(ImportKind::Measurement,
               QStringLiteral("Erreur à l'importation de la mesure : ") +
                   sourceText(*sMesure, QStringLiteral("PK_MES")),
               message);
        counted();
        return;
    }
    created(ImportKind::Measurement);
    // The norm is linked only after the measurement is counted, and a failure there leaves the
    // measurement in place. Coupled measurements get one only when `normForCoupled` is set.
    if ((w || (c && m_options.normForCoupled)) && sNorme && sPosturo) linkNorm(posturoKey);
}

// The target norm of the source norm `norm` stands on, found by name or added (guarded). Empty when the
// name is empty or the norm could not be written.
std::optional<int> Run::targetNorm(SourceCursor& norm, bool* added) {
    *added = false;
    const QString nom = sourceText(norm, QStringLiteral("NOM"));
    // A source norm without a name cannot be matched, so nothing is linked or translated for it.
    if (nom.isEmpty()) return std::nullopt;
    // Norms are matched by name only; their values are not compared.
    if (tNorme.locate({QStringLiteral("NOM")}, {nom})) {
        ++m_summary[ImportKind::Norm].existing;
        return tNorme.asInteger(QStringLiteral("PK_NORME"));
    }
    int key = 0;
    QString message;
    if (!guarded(
            tNorme.name(), {&tNorme},
            [&] {
                tNorme.append();
                tNorme.setString(QStringLiteral("NOM"), nom);
                // Every Float field of the target's norm table is copied from the source field of
                // the same name.
                for (const store::FieldDef& f : schema::practiceTable(QLatin1String(schema::kNorme))->fields)
                    if (f.type == store::FieldType::Float) copyFloat(tNorme, norm, f.name);
                tNorme.post();
                key = tNorme.asInteger(QStringLiteral("PK_NORME"));
            },
            &message)) {
        failed(ImportKind::Norm, QStringLiteral("Ajout de la norme : ") + nom, message);
        return std::nullopt;
    }
    *added = true;
    created(ImportKind::Norm);
    return key;
}

void Run::linkNorm(int posturoKey) {
    // `sPosturo` still stands on the record `importMeasurement` found, so FK_NORM is read from
    // that record; moving that cursor in between would read another record.
    const QVariant fk = sPosturo->hasField(QStringLiteral("FK_NORM"))
                            ? sPosturo->value(QStringLiteral("FK_NORM"))
                            : QVariant();
    if (fk.isNull() || !sNorme->find({QStringLiteral("PK_NORME")}, {fk})) return;
    bool added = false;
    const std::optional<int> key = targetNorm(*sNorme, &added);
    if (!key) return;
    QString message;
    if (!guarded(
            tPosturo.name(), {&tPosturo},
            [&] {
                // The new Posturo row is located again by its key before editing, since the table
                // may have moved since the measurement was written.
                if (!tPosturo.locate({QStringLiteral("ID_Acq")}, {posturoKey}))
                    throw store::StoreError(
                        store::InvalidState, tPosturo.name(),
                        QCoreApplication::translate("basetool::DatabaseImport",
                                                    "The force-platform record %1 is gone")
                            .arg(posturoKey));
                tPosturo.edit();
                tPosturo.setInteger(QStringLiteral("FK_NORM"), *key);
                tPosturo.post();
            },
            &message))
        failed(ImportKind::Norm,
               QStringLiteral("Ajout de la norme : ") + sourceText(*sNorme, QStringLiteral("NOM")), message);
}

void Run::importExercise() {
    // Date and time are copied as text, the same texts `run` compared to find an exercise already
    // present.
    QString message;
    if (guarded(
            tJeu.name(), {&tJeu},
            [&] {
                tJeu.append();
                tJeu.setInteger(QStringLiteral("FK_PAT"), m_patientKey);
                for (const char* f : {"DATE_JEU", "TIME", "NIVEAU", "SCORE", "NOTE"})
                    copyText(tJeu, *sJeu, QLatin1String(f));
                for (const char* f : {"TYPE", "Flag", "ID_Pla"})
                    copyInteger(tJeu, *sJeu, QLatin1String(f));
                copyBlob(tJeu, QStringLiteral("SURFACE"), *sJeu, QStringLiteral("SURFACE"));
                tJeu.setInteger(QStringLiteral("FK_USE"), m_currentUser);
                tJeu.post();
            },
            &message)) {
        created(ImportKind::Exercise);
    } else {
        failed(ImportKind::Exercise,
               QStringLiteral("Erreur à l'importation de l'exercice : ") +
                   sourceText(*sJeu, QStringLiteral("PK_JEU")),
               message);
        counted();
    }
}

void Run::importPractice() {
    QString message;
    const bool ok = guarded(
        tClefs.name(), {&tClefs},
        [&] {
            // The practice identification is the first source Clefs row; a source without one
            // fails this step.
            if (!sClefs || !sClefs->first())
                throw legacy::LegacyError(
                    sClefs->sourceName(), {},
                    QCoreApplication::translate("basetool::DatabaseImport",
                                                "La source n'a pas d'identification du cabinet"));
            // The target holds one identification row: the first row is edited, or one is appended
            // when the table is empty.
            tClefs.first();
            if (tClefs.eof())
                tClefs.append();
            else
                tClefs.edit();
            copyText(tClefs, QStringLiteral("Nom"), *sClefs, QStringLiteral("NOM"));
            copyText(tClefs, QStringLiteral("Adresse"), *sClefs, QStringLiteral("ADRESSE"));
            copyText(tClefs, QStringLiteral("Tel"), *sClefs, QStringLiteral("TEL"));
            // WEB, LOGO and MAIL are copied only from sources that have a WEB field.
            if (sClefs->hasField(QStringLiteral("WEB"))) {
                copyText(tClefs, QStringLiteral("WEB"), *sClefs, QStringLiteral("WEB"));
                copyText(tClefs, QStringLiteral("LOGO"), *sClefs, QStringLiteral("LOGO"));
                copyText(tClefs, QStringLiteral("MAIL"), *sClefs, QStringLiteral("MAIL"));
            }
            tClefs.post();
        },
        &message);
    if (ok) {
        created(ImportKind::Practice);
    } else {
        failed(ImportKind::Practice, QStringLiteral("Erreur à l'importation du cabinet médical : "), message);
    }
}

void Run::importProtocol() {
    // Read before the work, so the failure message can name the protocol.
    const QString code = sourceText(*sType, QStringLiteral("Code"));
    const ImportSummary before = m_summary;
    QString message;
    const bool ok = guarded(
        tType.name(), {&tType, &tNorme},
        [&] {
            // The source's norm keys mean nothing here: each is translated through its norm's name.
            QVariantList norms;
            // Sources without FK_NORM_1 give an empty list, and the new protocol then gets no norm
            // keys at all.
            if (sType->hasField(QStringLiteral("FK_NORM_1"))) {
                for (int i = 1; i <= 4; ++i) {
                    const QVariant k = sType->value(QStringLiteral("FK_NORM_%1").arg(i));
                    QVariant translated;
                    // A null or zero key stays null. Any other key is followed to its source norm,
                    // and that norm's name to a target norm (found or added), so a source key 7
                    // becomes the target key of the norm that key 7 names.
                    if (!k.isNull() && k.toInt() != 0 && sNorme &&
                        sNorme->find({QStringLiteral("PK_NORME")}, {k})) {
                        bool added = false;
                        if (const std::optional<int> t = targetNorm(*sNorme, &added)) translated = *t;
                    }
                    norms << translated;
                }
            }
            tType.append();
            copyText(tType, *sType, QStringLiteral("Code"));
            copyText(tType, *sType, QStringLiteral("Duree"));
            copyInteger(tType, *sType, QStringLiteral("Freq"));
            copyInteger(tType, *sType, QStringLiteral("Nb_Mesures"));
            for (int i = 1; i <= 4; ++i)
                copyText(tType, *sType, QStringLiteral("MES_%1").arg(i));
            // A norm that could not be translated leaves its FK_NORM field unset rather than
            // keeping the source key.
            for (int i = 0; i < norms.size(); ++i)
                if (!norms[i].isNull())
                    tType.setInteger(QStringLiteral("FK_NORM_%1").arg(i + 1), norms[i].toInt());
            tType.post();
        },
        &message);
    if (ok) {
        created(ImportKind::Protocol);
        return;
    }
    // A norm added for the protocol was undone with it, so its count is taken back before the
    // failure is reported.
    m_summary = before; // a norm added for it went with it
    failed(ImportKind::Protocol, QStringLiteral("Erreur à l'importation du protocole : ") + code, message);
}

} // namespace

// Copies patients with their examinations and measurements from a source the caller has opened,
// with neither the practice identification nor the protocols. The summary is cleared first, and
// the adult age and today's date are read at this call. The log goes to the home's log file only
// when `writeLog` is set; otherwise it only reports. Errors from building the run are caught and
// returned in `error`.
bool DatabaseImport::copyPatients(store::Database& target, const QString& home, SourceTables& source,
                                  const QString& movies, const CopyOptions& options, ImportSummary& summary,
                                  const ImportEvents& events, QString* error) {
    summary.clear();
    std::unique_ptr<ImportLog> log = options.writeLog ? std::make_unique<ImportLog>(home, events.report)
                                                      : std::make_unique<ImportLog>(events.report);
    // The user table is "User" when the source has it, and otherwise the target schema's users
    // table name.
    const QString userTable =
        source.has(QStringLiteral("User")) ? QStringLiteral("User") : QString::fromLatin1(schema::kUsers);
    QString message;
    bool ok = false;
    try {
        Run run(target, home, source, userTable, movies, basetool::adultAge(home), QDate::currentDate(),
                summary, events, *log, options);
        ok = run.run(false, false, &message);
    } catch (const legacy::LegacyError& e) {
        message = e.message();
    } catch (const store::StoreError& e) {
        message = e.message();
    }
    if (!ok && error) *error = message;
    return ok;
}

bool DatabaseImport::run(const ImportEvents& events, QString* error) {
    // The page first receives the empty summary, even when no source is open.
    d->summary.clear();
    if (events.counted) events.counted(d->summary);
    if (!d->source) {
        if (error)
            *error = QCoreApplication::translate("basetool::DatabaseImport",
                                                 "Aucune base de données source n'est ouverte");
        return false;
    }
    // This run always writes the log in the home folder.
    ImportLog log(m_home, events.report);
    QString message;
    bool ok = false;
    try {
        Run run(m_target, m_home, *d->source, d->userTable, d->movies, m_adultAge, m_today, d->summary,
                events, log);
        ok = run.run(m_importPractice, m_importProtocols, &message);
        // `ran` is set only when `Run` returned, whether it succeeded or not; a thrown store or
        // Paradox error leaves it false.
        d->ran = true;
    } catch (const legacy::LegacyError& e) {
        message = e.message();
    } catch (const store::StoreError& e) {
        message = e.message();
    }
    // The run's end is handed to `finishRun` whether it succeeded or not, with the message of any
    // failure.
    finishRun(log, d->summary, ok, message);
    if (!ok && error) *error = message;
    return ok;
}

} // namespace basetool
