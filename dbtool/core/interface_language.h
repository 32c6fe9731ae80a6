// basetool speaks the interface language of the practice home it works on ([Main] Language of its settings
// file): its own texts, Qt's texts and the numbers it shows.
#pragma once

#include <QStringList>

namespace basetool {

// The practice home named by --home in `arguments` (the default home without it), as the commands resolve it.
QString homeOfArguments(const QStringList& arguments);

// Installs the translation of basetool and of Qt's texts for the interface language of `home`, and makes its
// locale the default one. A home without readable settings is French (the source language). Returns the
// language number installed. For the program's start only: it changes the whole application.
int installInterfaceLanguage(const QString& home);

} // namespace basetool
