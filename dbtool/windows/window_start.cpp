/*
 * Decides whether basetool opens its window and, if so, opens the practice database and runs the
 * main window. startsWithWindow says yes only when every argument is a value option. runMainWindow
 * resolves the home, reads its settings, defines the database alias and connects, then runs the Qt
 * event loop. It returns 1 on any failure before the loop.
 */
#include "window_start.h"

#include "main_window.h"
#include "paradox_conversion.h"
#include "store/database.h"
#include "store/error.h"

#include <practice/database_location.h>
#include <practice/home.h>
#include <schema/locations.h>

#include <QApplication>
#include <QMessageBox>

namespace basetool {
namespace {

// Options that take a value, given either as the next argument or after '='.
const QStringList kValueOptions{QStringLiteral("--home"), QStringLiteral("--database"),
                                QStringLiteral("--threshold")};

// Returns the first --home value in either spelling; mid(7) skips the seven characters of
// "--home=". Returns empty when the option is absent or is the last argument.
QString homeOption(const QStringList& arguments) {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--home") && i + 1 < arguments.size()) return arguments[i + 1];
        if (arguments[i].startsWith(QLatin1String("--home="))) return arguments[i].mid(7);
    }
    return {};
}

} // namespace

bool startsWithWindow(const QStringList& arguments) {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (kValueOptions.contains(arg)) {
            // Skips the option's value so it is never taken for a command, e.g. in "--home run"
            // the word run is not checked; a trailing option with no value simply ends the loop.
            ++i;
            continue;
        }
        if (std::any_of(kValueOptions.begin(), kValueOptions.end(),
                        [&](const QString& o) { return arg.startsWith(o + QLatin1Char('=')); }))
            continue;
        return false; // a command, or --help
    }
    return true;
}

int runMainWindow(const QStringList& arguments) {
    const QString home = practice::resolveHome(homeOption(arguments));
    practice::MainSettings settings;
    QString location, error;
    // The message box shows whatever error text the failing call left.
    if (!practice::readMainSettings(home, &settings, &error) ||
        !practice::defineMainAlias(home, settings, &location, &error)) {
        QMessageBox::critical(nullptr, QStringLiteral("basetool"), error);
        return 1;
    }
    store::Database db(settings.aliasName, QStringLiteral("basetool"));
    try {
        // A home copied from an older workstation may hold only its Paradox tables: the database is then
        // created empty, and the upgrade brings the tables in.
        const bool paradox = !schema::isServerLocation(location) && holdsParadoxTables(location);
        db.connect(paradox ? store::Database::OpenMode::Create : store::Database::OpenMode::MustExist);
    } catch (const store::StoreError& e) {
        QMessageBox::critical(nullptr, QStringLiteral("basetool"), e.message());
        return 1;
    }
    MainWindow window(db, home);
    window.show();
    // The database and window live in this frame until the event loop returns its exit status.
    return QApplication::exec();
}

} // namespace basetool
