/*
 * Maps the suite's language numbers to Qt locales and installs translators into the running
 * application. Each component gets its own translator, recorded in a function-static hash so that
 * a later call for the same component first removes the one before; the Qt library's own texts
 * have a separate single translator. French numbers and unknown numbers are the source language
 * and install nothing. Every install needs an application instance, since translators are parented
 * to it and registered with it.
 */
#include "languages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QTranslator>

Q_LOGGING_CATEGORY(lcTranslation, "pelta.translation")

namespace pelta::engine {

namespace {

// One per component: the translator currently installed, if any, and the language last asked for
// it.
struct Installed {
    // Owned by the application, so that it goes with it.
    QPointer<QTranslator> translator;
    int language = 12;
};

QHash<QString, Installed>& installedSlot() {
    // A function-local static is built on first use, so calls made during other static
    // initialisation still find it.
    static QHash<QString, Installed> installed;
    return installed;
}

} // namespace

const QList<LanguageEntry>& languageTable() {
    static const QList<LanguageEntry> table = {
        {12, QLocale::French, QLocale::France, "Français"},
        {3, QLocale::French, QLocale::France, "Français (France)"},
        {9, QLocale::English, QLocale::UnitedKingdom, "English"},
        {7, QLocale::Japanese, QLocale::Japan, "日本語"},
    };
    return table;
}

const LanguageEntry* findLanguage(int number) {
    for (const LanguageEntry& e : languageTable())
        if (e.number == number) return &e;
    return nullptr;
}

QLocale localeForLanguage(int number) {
    const LanguageEntry* e = findLanguage(number);
    // Any number missing from the table, 0 for example, falls back to French (France).
    return e ? QLocale(e->language, e->territory) : QLocale(QLocale::French, QLocale::France);
}

bool isSourceLanguage(int number) {
    // True for both French numbers, 12 and 3, and for every unknown number.
    return localeForLanguage(number).language() == QLocale::French;
}

int characterSetForLanguage(int number) {
    return localeForLanguage(number).language() == QLocale::Japanese ? 128 : 0;
}

QStringList translationDirectories(const QString& home) {
    QStringList dirs;
    const auto add = [&dirs](const QString& dir) {
        // Empty folders and repeats are dropped while the first-seen order is kept, so the search
        // order stays as added.
        if (!dir.isEmpty() && !dirs.contains(dir)) dirs << dir;
    };
    if (!home.isEmpty()) add(QDir(home).filePath(QStringLiteral("translations")));
    // Without an application the program's folder is not known, so only the home and build folders
    // are searched.
    if (QCoreApplication::instance()) {
        const QDir programs(QCoreApplication::applicationDirPath());
        add(programs.filePath(QStringLiteral("translations")));
        // An installed program: bin/ and share/pelta/translations under one prefix.
        add(QDir::cleanPath(programs.filePath(QStringLiteral("../share/pelta/translations"))));
    }
#ifdef PELTA_BUILD_TRANSLATIONS_DIR
    add(QStringLiteral(PELTA_BUILD_TRANSLATIONS_DIR));
#endif
    return dirs;
}

bool installTranslation(const QString& component, int language, const QString& home) {
    // operator[] creates the component's entry on first use.
    Installed& slot = installedSlot()[component];
    // QPointer is null when the translator is already gone with the application. Removing the old
    // one first means a failed install leaves the French source texts, not the previous language.
    if (slot.translator) {
        QCoreApplication::removeTranslator(slot.translator);
        delete slot.translator;
    }
    // Recorded before any outcome, so installedLanguage reports the language asked for even when
    // loading fails.
    slot.language = language;
    if (isSourceLanguage(language)) return true;
    if (!QCoreApplication::instance()) {
        qCWarning(lcTranslation, "%s: no application to translate into language %d", qPrintable(component),
                  language);
        return false;
    }
    const QLocale locale = localeForLanguage(language);
    const QStringList dirs = translationDirectories(home);
    auto* translator = new QTranslator(QCoreApplication::instance());
    for (const QString& dir : dirs) {
        // Tries the locale's UI language names in this folder, e.g. "peltabox_en_GB.qm" then
        // "peltabox_en.qm"; the first folder holding a match wins.
        if (translator->load(locale, component, QStringLiteral("_"), dir)) {
            QCoreApplication::installTranslator(translator);
            slot.translator = translator;
            return true;
        }
    }
    // No folder held a file: the translator was never installed and is freed here, leaving the
    // slot empty.
    delete translator;
    qCWarning(lcTranslation, "%s: no translation for language %d (%s) in %s; the texts stay French",
              qPrintable(component), language, qPrintable(locale.name()),
              qPrintable(dirs.join(QStringLiteral(", "))));
    return false;
}

int installedLanguage(const QString& component) {
    const auto it = installedSlot().constFind(component);
    return it == installedSlot().constEnd() ? 12 : it->language;
}

bool installInterfaceLocale(int language) {
    const QLocale locale = localeForLanguage(language);
    // Set before anything can fail, so the locale changes even when Qt's translation is missing.
    QLocale::setDefault(locale);
    // Qt's texts are written in English: every other language needs Qt's translation, French included.
    static QPointer<QTranslator> qtTexts;
    if (qtTexts) {
        QCoreApplication::removeTranslator(qtTexts);
        delete qtTexts;
    }
    // The previous Qt translator is already removed, and English needs none.
    if (locale.language() == QLocale::English) return true;
    if (!QCoreApplication::instance()) return false;
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), dir)) {
        QCoreApplication::installTranslator(translator);
        qtTexts = translator;
        return true;
    }
    delete translator;
    qCWarning(lcTranslation, "no translation of Qt's texts for %s in %s; they stay English",
              qPrintable(locale.name()), qPrintable(dir));
    return false;
}

} // namespace pelta::engine
