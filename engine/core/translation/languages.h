#pragma once
#include <QLocale>
#include <QString>
#include <QStringList>

namespace pelta::engine {

// The suite's interface language numbers (stored in PELTA.INI [Main] Language and passed to PBTranslate)
// and the Qt locale each stands for.  French is the source language of every text: its numbers install no
// translation.
struct LanguageEntry {
    int number;
    QLocale::Language language;
    QLocale::Territory territory;
    const char* name; // the language's own name, for the language choice
};

// Every known number, in the order the language choice lists them.
const QList<LanguageEntry>& languageTable();
// The entry of `number`; nullptr for a number the table does not know.
const LanguageEntry* findLanguage(int number);
// The locale of `number`; an unknown number (0, the default of an empty settings file, included) is French.
QLocale localeForLanguage(int number);
// True when `number` shows the source texts (French, or a number the table does not know).
bool isSourceLanguage(int number);
// The font character set of the language: 128 (Shift-JIS) for Japanese, 0 (ANSI) otherwise.
int characterSetForLanguage(int number);

// Translations are .qm files named "<component>_<locale>.qm" ("peltabox_en.qm") in a "translations"
// folder.  Folders searched, first match wins: `home`/translations when a home is given, the program's
// folder/translations, then the build's translation folder.
QStringList translationDirectories(const QString& home = {});

// Installs the translator of `component` for `language` into the application, replacing (and removing)
// the one installed before for that component.  The source language installs nothing.  Returns true when
// the texts now come out in that language; false when no application exists or no .qm file was found or
// loaded — the texts then stay French and the reason is logged (warning category "pelta.translation").
bool installTranslation(const QString& component, int language, const QString& home = {});
// The language last installed (or asked) for `component`; 12 (French) before any call.
int installedLanguage(const QString& component);

// Makes `language` the interface language of the whole program, beside the translations of its components:
// the locale of the language becomes the application's default QLocale (numbers shown on screen take its
// decimal separator, see number_text.h), and Qt's own texts (file and print dialogs, standard buttons) are
// translated with Qt's translation of that language ("qtbase"), replacing the one installed before. A
// program calls it at start-up and when its interface language changes; a library never does. Returns false
// when Qt's translation was not found (Qt's texts then stay English, and the reason is logged); the locale
// is set in any case.
bool installInterfaceLocale(int language);

} // namespace pelta::engine
