/*
 * Parses basetool's arguments in two passes, then runs the commands they name. The first loop
 * stores every option in a member and queues the command words, so an option applies to every
 * command wherever it stands. The second loop runs the queued commands in order and stops at the
 * first nonzero status or at no_ihm. Commands that take a source carry it in the same queued
 * string, after a newline. The summary, upgrade, compression and import commands locate the
 * practice database through the home's main settings. Exit status 2 marks a malformed command line
 * and 1 a failed command.
 */
#include "command_line.h"

#include "command_result.h"
#include "compress_engine.h"
#include "paradox_conversion.h"
#include "schema/fresh_database.h"
#include "schema/locations.h"
#include "schema/version_table.h"
#include "store/aliases.h"

#include "store/database.h"
#include "store/error.h"
#include "store/masked_location.h"
#include "summary_command.h"
#include "upgrade_engine.h"
#include "upgrade_log.h"
#include <QCoreApplication>

#include "import_command.h"
#include "recording_import.h"

#include <practice/database_location.h>
#include <practice/home.h>
#include <practice/practice_creation.h>
#include <practice/practice_home.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <functional>
#include <memory>

namespace basetool {
namespace {

// QT_TRANSLATE_NOOP only marks the text for translation in the basetool::CommandLine context and
// keeps it untranslated. Every use passes it through QCoreApplication::translate with that same
// context.
const char* const kUsage = QT_TRANSLATE_NOOP(
    "basetool::CommandLine",
    "Usage : basetool [--home DOSSIER] [--database EMPLACEMENT] commande...\n"
    "  create_bd  crée le dossier du cabinet avec une base de données neuve et son miroir\n"
    "  summary    liste les tables de la table des versions et la version de la base\n"
    "  update_bd_pelta, upgrade\n"
    "             met la base de données et son miroir à la version courante\n"
    "  zip_data   compresse les images des grands enregistrements de mesures brutes\n"
    "             (--threshold T : enregistrements de plus de T x 100 octets, 200 par défaut)\n"
    "  import SOURCE\n"
    "             importe une autre base de données du cabinet : un dossier Paradox, un dossier de\n"
    "             cabinet ou l'adresse d'un serveur (--with-practice, --with-protocols)\n"
    "  import_access SOURCE\n"
    "             importe le fichier Access de l'ancien produit de posturologie (--patients-only,\n"
    "             --user NOM ; --sequences DOSSIER sur les tables d'une base de données store)\n"
    "  import_recording FICHIER... --patient CLÉ\n"
    "             importe des enregistrements d'autres systèmes (.lst, .asf, .csv, .xls) dans un\n"
    "             nouvel examen du patient (--foot left|right : le pied des enregistrements)\n"
    "  no_ihm     s'arrête après les commandes qui le précèdent\n"
    "EMPLACEMENT est un dossier ou une adresse postgresql://utilisateur@hôte:port/base?schema=NOM.\n");

} // namespace

// The arguments are only stored here; run() parses them.
CommandLine::CommandLine(QStringList arguments)
    : m_arguments(std::move(arguments)) {}

int CommandLine::run(QTextStream& out, QTextStream& err) {
    // Command words in the order given. The import, import_access and import_recording entries
    // hold their source or files after a newline, e.g. "import\n/mnt/old".
    QStringList commands;
    // The --home value is held aside and resolved only after every argument is read, so its
    // position among the commands does not matter.
    QString homeOption;
    for (qsizetype i = 0; i < m_arguments.size(); ++i) {
        const QString& arg = m_arguments[i];
        // Reads the value of option `name` either from the next argument ("--home DIR", consumed
        // by advancing i) or from after the '=' ("--home=DIR"). It returns false when the value is
        // missing or empty, e.g. "--home=" or a bare "--home" as the last argument. The caller has
        // already checked that arg has one of these two forms.
        auto optionValue = [&](const QString& name, QString* value) {
            if (arg == name) {
                if (i + 1 >= m_arguments.size() || m_arguments[i + 1].isEmpty()) return false;
                *value = m_arguments[++i];
                return true;
            }
            *value = arg.mid(name.size() + 1);
            return !value->isEmpty();
        };
        if (arg == QLatin1String("--home") || arg.startsWith(QLatin1String("--home="))) {
            if (!optionValue(QStringLiteral("--home"), &homeOption)) {
                err << QCoreApplication::translate("basetool::CommandLine",
                                                   "basetool : --home demande un dossier\n")
                    << QCoreApplication::translate("basetool::CommandLine", kUsage);
                return 2;
            }
        } else if (arg == QLatin1String("--database") || arg.startsWith(QLatin1String("--database="))) {
            if (!optionValue(QStringLiteral("--database"), &m_database)) {
                err << QCoreApplication::translate(
                           "basetool::CommandLine",
                           "basetool : --database demande un dossier ou l'adresse d'un serveur\n")
                    << QCoreApplication::translate("basetool::CommandLine", kUsage);
                return 2;
            }
        } else if (arg == QLatin1String("--threshold") || arg.startsWith(QLatin1String("--threshold="))) {
            QString value;
            bool ok = optionValue(QStringLiteral("--threshold"), &value);
            // toInt clears ok for text that is not a number, so "--threshold=abc" and
            // "--threshold=" both end with status 2. The value 0 is accepted; negative values are
            // not.
            const int threshold = ok ? value.toInt(&ok) : 0;
            if (!ok || threshold < 0) {
                err << QCoreApplication::translate(
                           "basetool::CommandLine",
                           "basetool : --threshold demande un nombre entier de centaines d'octets\n")
                    << QCoreApplication::translate("basetool::CommandLine", kUsage);
                return 2;
            }
            m_threshold = threshold;
        } else if (arg == QLatin1String("--patient") || arg.startsWith(QLatin1String("--patient="))) {
            QString value;
            bool ok = optionValue(QStringLiteral("--patient"), &value);
            // Patient keys must be positive: 0, negative numbers and text that is not a number are
            // rejected.
            const int key = ok ? value.toInt(&ok) : 0;
            if (!ok || key <= 0) {
                err << QCoreApplication::translate("basetool::CommandLine",
                                                   "basetool : --patient demande la clé d'un patient\n")
                    << QCoreApplication::translate("basetool::CommandLine", kUsage);
                return 2;
            }
            m_patient = key;
        } else if (arg == QLatin1String("--foot") || arg.startsWith(QLatin1String("--foot="))) {
            // Only the exact lower-case words left and right pass; any other value ends the run
            // with status 2.
            if (!optionValue(QStringLiteral("--foot"), &m_foot) ||
                (m_foot != QLatin1String("left") && m_foot != QLatin1String("right"))) {
                err << QCoreApplication::translate("basetool::CommandLine",
                                                   "basetool : --foot demande left ou right\n")
                    << QCoreApplication::translate("basetool::CommandLine", kUsage);
                return 2;
            }
        } else if (arg.compare(QLatin1String("import_recording"), Qt::CaseInsensitive) == 0) {
            QStringList files;
            // The files run up to the next option, or the next command word that names no file.
            static const QStringList commandWords{"create_bd",     "summary",          "update_bd_pelta",
                                                  "upgrade",       "zip_data",         "import",
                                                  "import_access", "import_recording", "no_ihm"};
            while (i + 1 < m_arguments.size() && !m_arguments[i + 1].startsWith(QLatin1String("--")) &&
                   !(commandWords.contains(m_arguments[i + 1].toLower()) &&
                     !QFileInfo::exists(m_arguments[i + 1])))
                files << m_arguments[++i];
            if (files.isEmpty()) {
                err << QCoreApplication::translate("basetool::CommandLine",
                                                   "basetool : %1 demande une source\n")
                           .arg(arg.toLower())
                    << QCoreApplication::translate("basetool::CommandLine", kUsage);
                return 2;
            }
            // The files are joined by newlines after the command word, and the second loop splits
            // them back.
            commands.append(QStringLiteral("import_recording\n") + files.join(QLatin1Char('\n')));
        } else if (arg == QLatin1String("--with-practice")) {
            m_withPractice = true;
        } else if (arg == QLatin1String("--with-protocols")) {
            m_withProtocols = true;
        } else if (arg == QLatin1String("--patients-only")) {
            m_patientsOnly = true;
        } else if (arg == QLatin1String("--user") || arg.startsWith(QLatin1String("--user=")) ||
                   arg == QLatin1String("--sequences") || arg.startsWith(QLatin1String("--sequences="))) {
            // One branch serves both options; the option's name picks the member that receives the
            // value.
            const bool user = arg.startsWith(QLatin1String("--user"));
            if (!optionValue(user ? QStringLiteral("--user") : QStringLiteral("--sequences"),
                             user ? &m_importUser : &m_sequences)) {
                err << QCoreApplication::translate("basetool::CommandLine",
                                                   "basetool : %1 demande une valeur\n")
                           .arg(user ? QStringLiteral("--user") : QStringLiteral("--sequences"))
                    << QCoreApplication::translate("basetool::CommandLine", kUsage);
                return 2;
            }
        } else if (arg.compare(QLatin1String("import"), Qt::CaseInsensitive) == 0 ||
                   arg.compare(QLatin1String("import_access"), Qt::CaseInsensitive) == 0) {
            // Unlike the option values, the source is always the next argument, even one that
            // starts with "--".
            if (i + 1 >= m_arguments.size() || m_arguments[i + 1].isEmpty()) {
                err << QCoreApplication::translate("basetool::CommandLine",
                                                   "basetool : %1 demande une source\n")
                           .arg(arg.toLower())
                    << QCoreApplication::translate("basetool::CommandLine", kUsage);
                return 2;
            }
            // The command word is lower-cased, but the source is kept exactly as typed.
            commands.append(arg.toLower() + QLatin1Char('\n') + m_arguments[++i]);
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            out << QCoreApplication::translate("basetool::CommandLine", kUsage);
            return 0;
        } else {
            // Any other word, including unknown ones and misspelled options, is queued in lower
            // case. It is rejected only when the second loop reaches it, after the commands before
            // it have already run.
            commands.append(arg.toLower());
        }
    }
    // Resolved once, with the --home value or an empty string when none was given.
    m_home = practice::resolveHome(homeOption);

    for (const QString& command : commands) {
        int status = 0;
        // no_ihm ends the run with success, so the commands after it never run.
        if (command == QLatin1String("no_ihm")) {
            return 0;
        } else if (command == QLatin1String("create_bd")) {
            status = createDatabase(out, err);
        } else if (command == QLatin1String("summary")) {
            status = summary(out, err);
        } else if (command == QLatin1String("update_bd_pelta") || command == QLatin1String("upgrade")) {
            status = upgrade(out, err);
        } else if (command == QLatin1String("zip_data")) {
            status = compress(out, err);
        } else if (command.startsWith(QLatin1String("import_recording\n"))) {
            // mid(1) drops the command word and keeps only the file list.
            status = importRecordings(command.split(QLatin1Char('\n')).mid(1), out, err);
        } else if (command.startsWith(QLatin1String("import\n")) ||
                   command.startsWith(QLatin1String("import_access\n"))) {
            // Everything after the first newline is the source, so the source is taken whole.
            const qsizetype cut = command.indexOf(QLatin1Char('\n'));
            // "import\n" never starts with "import_access", so the prefix alone tells the two
            // kinds of import apart.
            status = importDatabase(command.mid(cut + 1), command.startsWith(QLatin1String("import_access")),
                                    out, err);
        } else {
            err << QCoreApplication::translate("basetool::CommandLine", "basetool : commande inconnue %1\n")
                       .arg(command)
                << QCoreApplication::translate("basetool::CommandLine", kUsage);
            return 2;
        }
        // The first failing command ends the run with its own status.
        if (status != 0) return status;
    }
    return 0;
}

int CommandLine::createDatabase(QTextStream& out, QTextStream& err) {
    // The new practice as the practice program makes it: its first professions and pathologies, its backup
    // and movies folders, simulated devices.
    practice::CreatedPractice created;
    QString error;
    // The --database value is passed as given, possibly empty, and `created` receives the location
    // that was actually used.
    if (!practice::createPracticeHome(m_home, m_database, &created, &error)) {
        err << "basetool: create_bd: " << error << "\n";
        return 1;
    }
    out << QCoreApplication::translate("basetool::CommandLine", "Base de données créée : ")
        << store::maskedLocation(created.location) << "\n";
    return 0;
}

int CommandLine::summary(QTextStream& out, QTextStream& err) {
    practice::MainSettings settings;
    QString location, error;
    // defineMainAlias runs only after the settings were read; either failure leaves its message in
    // `error`.
    if (!practice::readMainSettings(m_home, &settings, &error) ||
        !practice::defineMainAlias(m_home, settings, &location, &error)) {
        err << "basetool: " << error << "\n";
        return 1;
    }
    store::Database db(settings.aliasName, QStringLiteral("basetool-summary"));
    try {
        // MustExist: summary never creates a database, and a missing one is reported as an error.
        db.connect(store::Database::OpenMode::MustExist);
    } catch (const store::StoreError& e) {
        err << "basetool: summary: " << e.message() << "\n";
        return 1;
    }
    UpgradeLog log(m_home);
    SummaryCommand command(db, &log);
    const CommandResult result = command.run();
    // Warnings are printed before the result is checked, so they appear even when the summary
    // fails.
    for (const QString& warning : command.warnings())
        err << "basetool: " << warning << "\n";
    if (!result.ok) {
        err << "basetool: summary: " << result.error << "\n";
        return 1;
    }
    out << SummaryCommand::format(command.summary());
    return 0;
}

namespace {

// The practice database as the home's settings locate it, connected; nullptr with a message on `err`.
// `mayCreate(location)` true: the database is created when missing (a home copied from an older workstation
// whose DATA holds only Paradox tables).
std::unique_ptr<store::Database> openPractice(const QString& home, const QString& connection,
                                              const char* command, QString* location, QTextStream& err,
                                              const std::function<bool(const QString&)>& mayCreate = {}) {
    practice::MainSettings settings;
    QString error;
    if (!practice::readMainSettings(home, &settings, &error) ||
        !practice::defineMainAlias(home, settings, location, &error)) {
        err << "basetool: " << error << "\n";
        return nullptr;
    }
    // The connection name comes from the caller, so each command opens the database under its own
    // name.
    auto db = std::make_unique<store::Database>(settings.aliasName, connection);
    try {
        // mayCreate is called only when one was given. Its answer for the resolved location
        // chooses between creating a missing database and failing on one.
        db->connect(mayCreate && mayCreate(*location) ? store::Database::OpenMode::Create
                                                      : store::Database::OpenMode::MustExist);
    } catch (const store::StoreError& e) {
        err << "basetool: " << command << ": " << e.message() << "\n";
        return nullptr;
    }
    return db;
}

// The mirror holds structure copies of the main tables: after an upgrade they take the current layout.
bool upgradeMirror(const QString& location, QString* error) {
    // The alias is removed, then added again, so that it points at the mirror derived from this
    // practice's location whatever it held before.
    const QString alias = QString::fromLatin1(schema::kMirrorAlias);
    store::aliases::remove(alias);
    store::aliases::add(alias, schema::mirrorLocationOf(location));
    store::Database mirror(alias, QStringLiteral("basetool-mirror"));
    try {
        // Opened in Create mode, then createMirror gives its tables the current layout.
        mirror.connect(store::Database::OpenMode::Create);
        schema::createMirror(mirror);
    } catch (const store::StoreError& e) {
        *error = e.message();
        return false;
    }
    return true;
}

} // namespace

int CommandLine::upgrade(QTextStream& out, QTextStream& err) {
    QString location;
    // Server locations never hold Paradox tables, so only folder locations are checked for them.
    const auto holdsParadox = [](const QString& where) {
        return !schema::isServerLocation(where) && holdsParadoxTables(where);
    };
    const auto db =
        openPractice(m_home, QStringLiteral("basetool-upgrade"), "upgrade", &location, err, holdsParadox);
    if (!db) return 1;
    // The conversion runs before the upgrade engine, so the converted tables then go through the
    // same upgrade as the rest.
    if (holdsParadox(location)) {
        ParadoxConversionReport report;
        const CommandResult converted = convertParadoxData(
            location, *db,
            [&out, written = QElapsedTimer()](const QString& file, qint64 done, qint64 total) mutable {
                if (total < 0) { // the converted tables go into the database file: a line a second
                    // A call made less than a second after the last printed line, e.g. 400 ms
                    // later, prints nothing.
                    if (written.isValid() && written.elapsed() < 1000) return;
                    written.start();
                    out << QCoreApplication::translate("basetool::CommandLine",
                                                       "Écriture du fichier de la base de données...")
                        << "\n";
                    // Flushed at each line so that progress shows while a long conversion is still
                    // running.
                    out.flush();
                    return;
                }
                out << QCoreApplication::translate("basetool::CommandLine",
                                                   "Conversion de %1 : %2 / %3 lignes")
                           .arg(QDir::toNativeSeparators(file))
                           .arg(done)
                           .arg(total)
                    << "\n";
                out.flush();
            },
            &report);
        if (!converted.ok) {
            err << "basetool: upgrade: " << converted.error << "\n";
            return 1;
        }
        // %n picks the singular or plural form from the number of converted tables.
        out << QCoreApplication::translate(
                   "basetool::CommandLine",
                   "%n table(s) Paradox convertie(s) ; leurs fichiers sont gardés dans %1", nullptr,
                   int(report.tables.size()))
                   .arg(QDir::toNativeSeparators(report.keptIn))
            << "\n";
    }
    UpgradeLog log(m_home);
    UpgradeEngine engine(*db, &log);
    const CommandResult result = engine.run();
    if (!result.ok) {
        err << "basetool: upgrade: " << result.error << "\n";
        return 1;
    }
    for (const QString& entry : engine.entries())
        out << QCoreApplication::translate("basetool::CommandLine", "Mise à jour de la table %1").arg(entry)
            << "\n";
    for (const QString& table : engine.createdTables())
        out << QCoreApplication::translate("basetool::CommandLine", "Table créée : %1").arg(table) << "\n";
    QString error;
    // The mirror is rebuilt only after the engine succeeds. If that fails, the command still
    // returns 1 although the database itself is already upgraded.
    if (!upgradeMirror(location, &error)) {
        err << "basetool: upgrade: "
            << QCoreApplication::translate("basetool::CommandLine",
                                           "la base de données est mise à jour, mais pas son miroir : ")
            << error << "\n";
        return 1;
    }
    out << QCoreApplication::translate("basetool::CommandLine", "Mise à jour terminée") << "\n";
    return 0;
}

int CommandLine::importRecordings(const QStringList& files, QTextStream& out, QTextStream& err) {
    // Checked here rather than during parsing because --patient may stand anywhere on the line. A
    // missing key returns 2, as a command-line error, even if earlier commands have already run.
    if (m_patient <= 0) {
        err << QCoreApplication::translate("basetool::CommandLine",
                                           "basetool : import_recording demande --patient CLÉ\n")
            << QCoreApplication::translate("basetool::CommandLine", kUsage);
        return 2;
    }
    QString location;
    const auto db =
        openPractice(m_home, QStringLiteral("basetool-recordings"), "import_recording", &location, err);
    if (!db) return 1;
    pelta::interchange::ImportRequest request;
    request.files = files;
    request.patient = m_patient;
    // Without --foot, request.foot keeps its default; parsing has ensured that any value given is
    // left or right.
    if (!m_foot.isEmpty())
        request.foot = m_foot == QLatin1String("left") ? pelta::interchange::Foot::Left
                                                       : pelta::interchange::Foot::Right;
    try {
        // The import result is turned into text by RecordingImport::report; an ImportFailure makes
        // the command return 1.
        out << pelta::interchange::RecordingImport::report(pelta::interchange::importRecordings(*db, request))
            << "\n";
    } catch (const pelta::interchange::ImportFailure& e) {
        err << "basetool: import_recording: " << e.message() << "\n";
        return 1;
    }
    return 0;
}

int CommandLine::importDatabase(const QString& source, bool access, QTextStream& out, QTextStream& err) {
    const char* name = access ? "import_access" : "import";
    QString location;
    const auto db = openPractice(m_home, QStringLiteral("basetool-import"), name, &location, err);
    if (!db) return 1;
    // A summary run without a log only reads the database version. The import is refused before
    // any data is touched when that run fails or finds a version below kCurrentVersionNumber.
    SummaryCommand version(*db, nullptr);
    if (!version.run().ok || version.summary().databaseVersion < schema::kCurrentVersionNumber) {
        err << "basetool: " << name << ": "
            << QCoreApplication::translate(
                   "basetool::CommandLine",
                   "Version des tables incompatible ! Veuillez faire la mise à jour de "
                   "votre base de données.")
            << "\n";
        return 1;
    }
    // Every import flag is passed on, whichever kind of import runs.
    ImportCommandOptions options;
    options.practice = m_withPractice;
    options.protocols = m_withProtocols;
    options.patientsOnly = m_patientsOnly;
    options.user = m_importUser;
    options.sequences = m_sequences;
    return access ? runAccessImportCommand(*db, m_home, source, options, out, err)
                  : runDatabaseImportCommand(*db, m_home, source, options, out, err);
}

int CommandLine::compress(QTextStream& out, QTextStream& err) {
    QString location;
    const auto db = openPractice(m_home, QStringLiteral("basetool-compress"), "zip_data", &location, err);
    if (!db) return 1;
    // The log is opened under the name COMPRESS.log rather than UpgradeLog's default name.
    UpgradeLog log(m_home, QStringLiteral("COMPRESS.log"));
    CompressEngine engine(*db, &log);
    engine.setThreshold(m_threshold);
    const CommandResult result = engine.run();
    // The detail lines are printed even when the run fails, so records already handled are still
    // reported. The summary lines exist only after a complete run.
    for (const QString& line : engine.report().lines)
        out << line << "\n";
    if (!result.ok) {
        err << "basetool: zip_data: " << result.error << "\n";
        return 1;
    }
    for (const QString& line : engine.report().summary)
        out << line << "\n";
    out << CompressEngine::finishedText() << "\n";
    return 0;
}

} // namespace basetool
