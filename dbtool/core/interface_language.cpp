/*
 * Finds the practice home from the command line and sets the application's language from that
 * home's settings.
 */
#include "interface_language.h"

#include "translation/languages.h"

#include <practice/database_location.h>
#include <practice/home.h>

namespace basetool {

QString homeOfArguments(const QStringList& arguments) {
    QString home;
    // The last --home wins; a trailing --home with no value after it is ignored.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--home") && i + 1 < arguments.size())
            home = arguments[++i];
        else if (arguments[i].startsWith(QLatin1String("--home=")))
            home = arguments[i].mid(7);
    }
    // An empty home is passed through so resolveHome supplies the default one.
    return practice::resolveHome(home);
}

int installInterfaceLanguage(const QString& home) {
    practice::MainSettings settings;
    QString error;
    // Unreadable settings fall back to language 12, the same default readMainSettings uses.
    const int language = practice::readMainSettings(home, &settings, &error) ? settings.language : 12;
    pelta::engine::installTranslation(QStringLiteral("basetool"), language, home);
    pelta::engine::installInterfaceLocale(language);
    return language;
}

} // namespace basetool
