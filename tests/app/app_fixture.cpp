#include "app_fixture.h"

#include "data_module.h"
#include "store/query.h"

#include "practice_setup.h"
#include "store/aliases.h"
#include "store/database.h"
#include "store/table.h"
#include "testbackend.h"

#include <practice/database_location.h>
#include <schema/locations.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

namespace apptest {

namespace {

using testsupport::Backend;

// The schema of the practice in the databases of the server's homes (each home has a database of its own).
const char* const kServerSchema = "practice";

// The server of the PostgreSQL tests (PELTA_TEST_PG_URL) with `database` as its database and the practice's
// schema.
QString serverLocation(const QString& database) {
    QUrl url(qEnvironmentVariable("PELTA_TEST_PG_URL"));
    QUrlQuery query(url);
    query.removeAllQueryItems(QStringLiteral("schema"));
    query.addQueryItem(QStringLiteral("schema"), QString::fromLatin1(kServerSchema));
    url.setQuery(query);
    url.setPath(QLatin1Char('/') + database);
    return url.toString();
}

// The fixture's own connection to the database that PELTA_TEST_PG_URL names, where it creates and drops the
// databases of the homes.
QSqlDatabase serverAdmin() {
    const QString name = QStringLiteral("apptest-server-admin");
    if (QSqlDatabase::contains(name)) return QSqlDatabase::database(name);
    const QUrl url(qEnvironmentVariable("PELTA_TEST_PG_URL"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(url.host());
    db.setPort(url.port(5432));
    db.setDatabaseName(url.path().mid(1).isEmpty() ? QStringLiteral("postgres") : url.path().mid(1));
    db.setUserName(url.userName());
    db.setPassword(url.password());
    if (!db.open()) qFatal("test server %s: %s", qPrintable(url.host()), qPrintable(db.lastError().text()));
    return db;
}

// The databases this process made on the server, dropped when it ends (the server is a throwaway one, and a
// database per home would otherwise fill its disk over a whole suite).
QStringList& serverDatabases() {
    static QStringList names;
    return names;
}

void dropServerDatabases() {
    {
        QSqlQuery q(serverAdmin());
        for (const QString& name : std::as_const(serverDatabases()))
            q.exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name));
    }
    serverDatabases().clear();
    QSqlDatabase::database(QStringLiteral("apptest-server-admin"), false).close();
    QSqlDatabase::removeDatabase(QStringLiteral("apptest-server-admin"));
}

// Creates the database `name` on the server, a copy of `templateName` when given.
void createServerDatabase(const QString& name, const QString& templateName = {}) {
    if (serverDatabases().isEmpty()) qAddPostRoutine(dropServerDatabases);
    QSqlQuery q(serverAdmin());
    QString sql = QStringLiteral("CREATE DATABASE \"%1\"").arg(name);
    if (!templateName.isEmpty()) sql += QStringLiteral(" TEMPLATE \"%1\"").arg(templateName);
    if (!q.exec(sql)) qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    serverDatabases() << name;
}

// A name no other home of the server has (lower case, as the server keeps unquoted names).
QString newServerDatabaseName(const QString& prefix) {
    const QUrl url(testsupport::freshLocation(Backend::PostgreSQL, prefix));
    const QString name = QUrlQuery(url).queryItemValue(QStringLiteral("schema"));
    // The server would cut a longer name, and the copies would not find their template.
    if (name.size() > 63) qFatal("database name %s: longer than the server keeps", qPrintable(name));
    return name;
}

// The first new home of a backend, made by the program's code; never given to a test, only copied.
struct TemplateHome {
    QString dir;
    QString database; // on the server: the database the copies are made from
};

const TemplateHome& templateHome(Backend backend, const QString& prefix) {
    static TemplateHome homes[2];
    TemplateHome& t = homes[backend == Backend::SQLite ? 0 : 1];
    if (!t.dir.isEmpty()) return t;
    t.dir = testsupport::scratchDir(prefix + QStringLiteral("_template"));
    QString location;
    if (backend == Backend::PostgreSQL) {
        t.database = newServerDatabaseName(prefix + QStringLiteral("_template"));
        createServerDatabase(t.database);
        location = serverLocation(t.database);
    }
    QString error;
    if (!pelta::ensurePracticeHome(t.dir, &error, location)) qFatal("practice home: %s", qPrintable(error));
    return t;
}

// Copies the files of `from` into `to`, folders included.
void copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    const QDir source(from);
    for (const QFileInfo& entry :
         source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir())
            copyTree(entry.filePath(), target);
        else if (!QFile::copy(entry.filePath(), target))
            qFatal("cannot copy %s to %s", qPrintable(entry.filePath()), qPrintable(target));
    }
}

// Replaces `from` by `to` in the settings files of `home` (which hold the home's path and its database).
void replaceInSettings(const QString& home, const QString& from, const QString& to) {
    const QStringList settings = QDir(home).entryList({QStringLiteral("*.ini"), QStringLiteral("*.INI")},
                                                      QDir::Files | QDir::CaseSensitive);
    for (const QString& name : settings) {
        QFile file(QDir(home).filePath(name));
        if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(file.fileName()));
        QByteArray text = file.readAll();
        file.close();
        text.replace(from.toUtf8(), to.toUtf8());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
            qFatal("cannot write %s", qPrintable(file.fileName()));
    }
}

} // namespace

QString freshHome(const QString& prefix) {
    const Backend backend = testsupport::currentBackend();
    const TemplateHome& t = templateHome(backend, prefix);
    const QString home = testsupport::scratchDir(prefix);
    copyTree(t.dir, home);
    replaceInSettings(home, t.dir, home);
    QString database;
    if (backend == Backend::PostgreSQL) {
        database = newServerDatabaseName(prefix);
        createServerDatabase(database, t.database);
        replaceInSettings(home, serverLocation(t.database), serverLocation(database));
    }
    // The aliases as the program's creation leaves them: the practice's and its mirror's on this home.
    practice::MainSettings settings;
    QString location, error;
    if (!practice::readMainSettings(home, &settings, &error) ||
        !practice::defineMainAlias(home, settings, &location, &error))
        qFatal("practice home: %s", qPrintable(error));
    if (backend == Backend::PostgreSQL && location != serverLocation(database))
        qFatal("practice home %s: unexpected database %s", qPrintable(home), qPrintable(location));
    store::aliases::remove(QString::fromLatin1(schema::kMirrorAlias));
    store::aliases::add(QString::fromLatin1(schema::kMirrorAlias), schema::mirrorLocationOf(location));
    return home;
}

QString databaseOf(const QString& home) {
    practice::MainSettings settings;
    practice::readMainSettings(home, &settings, nullptr);
    return practice::practiceDatabaseLocation(home, settings);
}

int addPatient(const QString& home, const QString& name, const QString& firstName, int exams, int measures,
               int firstRecord) {
    return addPatients(home, {{name, firstName, exams, measures, firstRecord}}).value(0);
}

QList<int> addPatients(const QString& home, const QList<NewPatient>& patients) {
    store::aliases::add(QStringLiteral("FIXTURE"), databaseOf(home));
    QList<int> keys;
    {
        store::Database db(QStringLiteral("FIXTURE"), QStringLiteral("fixture"));
        db.connect();
        store::Table pat(db, QStringLiteral("Patient")), exa(db, QStringLiteral("Examen")),
            mes(db, QStringLiteral("Mesure"));
        pat.open();
        exa.open();
        mes.open();
        for (const NewPatient& p : patients) {
            pat.append();
            pat.setString(QStringLiteral("NOM"), p.name);
            pat.setString(QStringLiteral("PRENOM"), p.firstName);
            pat.setDate(QStringLiteral("BIRTHDT"), QDate(1970, 1, 1));
            pat.setString(QStringLiteral("POIDS"), QStringLiteral("70"));
            pat.setString(QStringLiteral("POINTURE"), QStringLiteral("42"));
            pat.setInteger(QStringLiteral("FK_USE"), 1);
            pat.post();
            const int key = pat.asInteger(QStringLiteral("PK_PAT"));
            keys << key;
            int record = p.firstRecord;
            for (int e = 0; e < p.exams; ++e) {
                exa.append();
                exa.setInteger(QStringLiteral("FK_PAT"), key);
                exa.setDate(QStringLiteral("DATE_EXA"), QDate(2020, 1, 1).addDays(e));
                exa.setString(QStringLiteral("INTITULE"), QStringLiteral("Examen %1").arg(e + 1));
                exa.setString(QStringLiteral("POIDS"), QStringLiteral("70"));
                exa.post();
                const int exaKey = exa.asInteger(QStringLiteral("PK_EXA"));
                for (int m = 0; m < p.measures; ++m) {
                    mes.append();
                    mes.setInteger(QStringLiteral("FK_EXA"), exaKey);
                    mes.setTime(QStringLiteral("HEURE"), QTime(10, m));
                    mes.setString(QStringLiteral("TYPE"), QStringLiteral("S"));
                    mes.setInteger(QStringLiteral("FK_DAT"), record++);
                    mes.setInteger(QStringLiteral("NBIMAGE"), 10);
                    mes.post();
                }
            }
        }
        pat.flush();
    }
    return keys;
}

RowWriter::RowWriter(store::Database& db)
    : m_db(db) {}

RowWriter::~RowWriter() = default;

int RowWriter::add(const QString& table, const QVariantMap& values, const QString& key) {
    std::unique_ptr<store::Table>& t = m_tables[table];
    if (!t) {
        t = std::make_unique<store::Table>(m_db, table);
        t->open();
    }
    t->append();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        t->setValue(it.key(), it.value());
    t->post();
    t->flush();
    return key.isEmpty() ? 0 : t->asInteger(key);
}

QVariant scalar(pelta::DataModule* data, const QString& sql, const QVariantList& params) {
    store::Query q = data->db().query(sql, params);
    return q.next() ? q.value(0) : QVariant();
}

} // namespace apptest
