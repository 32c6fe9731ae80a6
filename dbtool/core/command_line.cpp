#include "command_line.h"

#include "command_result.h"

#include <QCoreApplication>
#include "store/database.h"
#include "store/error.h"
#include "summary_command.h"
#include "upgrade_log.h"

#include <practice/database_location.h>
#include <practice/home.h>
#include <practice/practice_creation.h>

namespace basetool {
namespace {

const char* const kUsage =
    QT_TRANSLATE_NOOP("basetool::CommandLine",
                      "Usage: basetool [--home DIR] [--database LOCATION] command...\n"
                      "  create_bd  create the practice home with a fresh database and its mirror\n"
                      "  summary    list the tables of the version table and the database version\n"
                      "  no_ihm     end after the commands before it\n"
                      "LOCATION is a directory or a postgresql://user@host:port/database?schema=NAME URL.\n");

} // namespace

CommandLine::CommandLine(QStringList arguments)
    : m_arguments(std::move(arguments)) {}

int CommandLine::run(QTextStream& out, QTextStream& err) {
    QStringList commands;
    QString homeOption;
    for (qsizetype i = 0; i < m_arguments.size(); ++i) {
        const QString& arg = m_arguments[i];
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
                                                   "basetool: --home needs a directory\n")
                    << QCoreApplication::translate("basetool::CommandLine", kUsage);
                return 2;
            }
        } else if (arg == QLatin1String("--database") || arg.startsWith(QLatin1String("--database="))) {
            if (!optionValue(QStringLiteral("--database"), &m_database)) {
                err << QCoreApplication::translate("basetool::CommandLine",
                                                   "basetool: --database needs a directory or a server URL\n")
                    << QCoreApplication::translate("basetool::CommandLine", kUsage);
                return 2;
            }
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            out << QCoreApplication::translate("basetool::CommandLine", kUsage);
            return 0;
        } else {
            commands.append(arg.toLower());
        }
    }
    m_home = practice::resolveHome(homeOption);

    for (const QString& command : commands) {
        int status = 0;
        if (command == QLatin1String("no_ihm")) {
            return 0;
        } else if (command == QLatin1String("create_bd")) {
            status = createDatabase(out, err);
        } else if (command == QLatin1String("summary")) {
            status = summary(out, err);
        } else if (command == QLatin1String("update_bd_plantigo") || command == QLatin1String("zip_data")) {
            err << QCoreApplication::translate("basetool::CommandLine",
                                               "basetool: %1 is not available in this version\n")
                       .arg(command);
            status = 1;
        } else {
            err << QCoreApplication::translate("basetool::CommandLine", "basetool: unknown command %1\n")
                       .arg(command)
                << QCoreApplication::translate("basetool::CommandLine", kUsage);
            return 2;
        }
        if (status != 0) return status;
    }
    return 0;
}

int CommandLine::createDatabase(QTextStream& out, QTextStream& err) {
    practice::CreatedPractice created;
    QString error;
    if (!practice::createPractice(m_home, m_database, &created, &error)) {
        err << "basetool: create_bd: " << error << "\n";
        return 1;
    }
    out << QCoreApplication::translate("basetool::CommandLine", "Base de données créée : ") << created.location
        << "\n";
    return 0;
}

int CommandLine::summary(QTextStream& out, QTextStream& err) {
    practice::MainSettings settings;
    QString location, error;
    if (!practice::readMainSettings(m_home, &settings, &error) ||
        !practice::defineMainAlias(m_home, settings, &location, &error)) {
        err << "basetool: " << error << "\n";
        return 1;
    }
    store::Database db(settings.aliasName, QStringLiteral("basetool-summary"));
    try {
        db.connect(store::Database::OpenMode::MustExist);
    } catch (const store::StoreError& e) {
        err << "basetool: summary: " << e.message() << "\n";
        return 1;
    }
    UpgradeLog log(m_home);
    SummaryCommand command(db, &log);
    const CommandResult result = command.run();
    for (const QString& warning : command.warnings())
        err << "basetool: " << warning << "\n";
    if (!result.ok) {
        err << "basetool: summary: " << result.error << "\n";
        return 1;
    }
    out << SummaryCommand::format(command.summary());
    return 0;
}

} // namespace basetool
