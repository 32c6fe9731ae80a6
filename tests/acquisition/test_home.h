// Practice homes for the acquisition tests: a fresh database, the engine settings of one plate, and the
// driver libraries copied into the home (the last place the engine looks) when asked.
#pragma once
#include <acquisition.h>

#include <QString>
#include <QStringList>

namespace acqtest {

struct Home {
    QString dir;
    QString alias;
};

// A new home with a fresh database (a copy of one made once per process) and PELTABOX.INI holding `[PLATE]
// Interface`, `NAME` and the extra lines (full "Section/Key=value" entries).  `libraries` are copied in:
// "sensolink", "platestub", or "nosymbol:<file name>" for the library without driver functions under that
// name.
Home makeHome(const QString& interfaceName, const QString& plateName, const QStringList& libraries,
              const QStringList& extra = {});
// Writes the stub board's settings file and points $PLATESTUB_CONFIG at it.
void configureStub(const QString& dir, const QString& scene, int frequency = 100, int loseInitAfter = 0);
// Starts the engine on the home (a new library load first); returns the start result.
int startEngine(const Home& home);
// The engine log of the home.
QString readLog(const Home& home);
// Identifiers of the measurement table's records.
QList<int> dataIds();
// The engine as the library sets it up (results calculator, acquisition layer).
void installEngine();

} // namespace acqtest
