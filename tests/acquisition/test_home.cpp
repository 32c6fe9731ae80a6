/*
 * Builds throwaway practice homes under a scratch root for the acquisition tests. Each home gets
 * its own folder and alias, a copy of a database built once per process, a PELTABOX.INI made from
 * the plate settings plus extra lines, and copies of the driver libraries it asks for.
 * configureStub writes the stub board's settings and exports their path. startEngine exports the
 * home, then loads and starts the engine session on it. readLog and dataIds inspect the result, so
 * makeHome must come before startEngine.
 */
#include "test_home.h"

#include <results/results.h>
#include <session/engine_session.h>

#include <schema/fresh_database.h>
#include <store/aliases.h>
#include <store/database.h>
#include <store/table.h>

#include <QDir>
#include <QFile>
#include <QUuid>

using namespace pelta::engine;

namespace acqtest {

namespace {
// The root is $PELTA_TEST_TMP when it is set, otherwise the system temp folder, with "acquisition"
// below it.
QString scratchRoot() {
    return QDir(qEnvironmentVariable("PELTA_TEST_TMP", QDir::tempPath()))
        .filePath(QStringLiteral("acquisition"));
}
// A home folder whose DATA holds a fresh database, made once per process: each home's database is a copy
// of its files (the connection that made it is closed).
const QString& freshDatabaseDir() {
    // A static local is initialised once, so the schema is built only on the first call and every
    // later call returns the same folder.
    static const QString dir = [] {
        const QString d = QDir(scratchRoot()).filePath(QUuid::createUuid().toString(QUuid::Id128));
        QDir().mkpath(d + QStringLiteral("/DATA"));
        const QString alias =
            QStringLiteral("ACQ_FRESH_") + QUuid::createUuid().toString(QUuid::Id128).left(8);
        store::aliases::add(alias, d + QStringLiteral("/DATA"));
        {
            store::Database db(alias, QStringLiteral("maker_") + alias);
            db.connect(store::Database::OpenMode::Create);
            schema::createFreshDatabase(db);
            db.disconnect();
        }
        // The alias only served to create the files; each home registers its own alias over its
        // own copy.
        store::aliases::remove(alias);
        return d;
    }();
    return dir;
}
void copyLibrary(const QString& from, const QString& to) {
    // QFile::copy does not overwrite an existing file, so the old copy is removed first.
    QFile::remove(to);
    QFile::copy(from, to);
}
} // namespace

void installEngine() {
    acquisition::installAcquisition();
}

Home makeHome(const QString& interfaceName, const QString& plateName, const QStringList& libraries,
              const QStringList& extra) {
    Home h;
    h.dir = QDir(scratchRoot()).filePath(QUuid::createUuid().toString(QUuid::Id128));
    QDir().mkpath(h.dir + QStringLiteral("/DATA"));
    // Only the first 8 of the UUID's 32 hex digits are kept, so two aliases clash only if those 8
    // match.
    h.alias = QStringLiteral("ACQ_") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    store::aliases::add(h.alias, h.dir + QStringLiteral("/DATA"));
    const QDir fresh(freshDatabaseDir() + QStringLiteral("/DATA"));
    for (const QString& file : fresh.entryList(QDir::Files))
        if (!QFile::copy(fresh.filePath(file), h.dir + QStringLiteral("/DATA/") + file))
            qFatal("cannot copy a fresh database into %s", qPrintable(h.dir));
    // QMap keeps its keys sorted, so sections come out alphabetically (DYNAMIC before PLATE), and
    // repeated sections merge into one.
    QMap<QString, QStringList> sections;
    sections[QStringLiteral("PLATE")] << QStringLiteral("Interface=") + interfaceName
                                      << QStringLiteral("NAME=") + plateName;
    for (const QString& e : extra) {
        // The entry is split at its first slash: "DYNAMIC/FreqNorm=20" gives section DYNAMIC and
        // line "FreqNorm=20".
        const int slash = e.indexOf(QLatin1Char('/'));
        sections[e.left(slash)] << e.mid(slash + 1);
    }
    QFile ini(h.dir + QStringLiteral("/PELTABOX.INI"));
    // If the file cannot be opened, the home is returned without settings.
    if (ini.open(QIODevice::WriteOnly | QIODevice::Text)) {
        for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
            ini.write(("[" + it.key() + "]\n").toUtf8());
            for (const QString& line : it.value())
                ini.write((line + QStringLiteral("\n")).toUtf8());
        }
    }
    // Unknown names are skipped; "nosymbol:" is 9 characters, so "nosymbol:libsensolink.so"
    // installs the symbol-less library as libsensolink.so.
    for (const QString& lib : libraries) {
        if (lib == QLatin1String("sensolink"))
            copyLibrary(QStringLiteral(PELTA_SENSOLINK_LIB), h.dir + QStringLiteral("/libsensolink.so"));
        else if (lib == QLatin1String("platestub"))
            copyLibrary(QStringLiteral(PELTA_PLATESTUB_LIB), h.dir + QStringLiteral("/libplatestub.so"));
        else if (lib.startsWith(QLatin1String("nosymbol:")))
            copyLibrary(QStringLiteral(PELTA_NOSYMBOL_LIB), h.dir + QLatin1Char('/') + lib.mid(9));
    }
    return h;
}

void configureStub(const QString& dir, const QString& scene, int frequency, int loseInitAfter) {
    const QString path = dir + QStringLiteral("/platestub.ini");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Text))
        f.write(QStringLiteral("[Plate]\nScene=%1\nSeed=3\nFrequency=%2\nLoseInitAfter=%3\n")
                    .arg(scene)
                    .arg(frequency)
                    .arg(loseInitAfter)
                    .toUtf8());
    // The variable is set even when the write failed, so the stub then reads whatever is at that
    // path.
    qputenv("PLATESTUB_CONFIG", path.toUtf8());
}

int startEngine(const Home& home) {
    EngineSession& s = EngineSession::instance();
    // The simulated devices find what the engine asks of the patient in the home that the environment
    // names, as a host names it.
    qputenv("PELTA_HOME", QFile::encodeName(home.dir));
    s.load(home.dir);
    // load must precede init so the session reads this home's settings; the caller gets init's
    // code unchanged.
    return s.init(nullptr, home.alias, 0);
}

QString readLog(const Home& home) {
    QFile f(home.dir + QStringLiteral("/_peltabox.log"));
    // A missing log reads as an empty string.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QList<int> dataIds() {
    QList<int> ids;
    store::Table* t = session().dataTable();
    // Without a measurement table the list is empty.
    if (!t) return ids;
    for (t->first(); !t->eof(); t->next())
        ids << t->asInteger(QStringLiteral("ID_Acq"));
    return ids;
}

} // namespace acqtest
