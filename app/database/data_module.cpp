/*
 * Owns the connections to the practice database and its mirror, and the table cursors opened on
 * them. open() runs in a fixed order: it reads the main settings and defines the aliases, connects
 * both databases and runs the table checks. It then makes sure an ADMIN user exists, creates the
 * optional search and list indexes, and opens and links the cursors. A store or module failure
 * during connecting, checking or opening closes everything before the error is rethrown. close()
 * releases the cursors before the connections, and both open() and the destructor go through
 * closeQuietly(), so an earlier session is dropped first.
 */
#include "data_module.h"

#include "app_settings.h"
#include "group_list_indexes.h"
#include "patient_search.h"
#include "schema/locations.h"
#include "schema/tables.h"
#include "store/aliases.h"
#include "store/error.h"
#include "table_check.h"

#include "store/query.h"

#include <practice/database_location.h>
#include <practice/files.h>

#include <QDate>
#include <QDir>
#include <exception>

namespace pelta {
namespace {

// Opens the table before choosing an index; a null index leaves the table in its default order.
std::unique_ptr<store::Table> openTable(store::Database& db, const char* name, const char* index = nullptr) {
    auto t = std::make_unique<store::Table>(db, QString::fromLatin1(name));
    t->open();
    if (index) t->setIndexName(QString::fromLatin1(index));
    return t;
}

} // namespace

DataModule::DataModule() = default;

DataModule::~DataModule() {
    // A connection that fails while it closes (its lock bookkeeping cannot be cleared, the server went away)
    // is given up: a closed session holds nothing, and the store drops a dead process's locks.
    closeQuietly();
}

QStringList DataModule::checkedTables() {
    return {QString::fromLatin1(schema::kPatient), QString::fromLatin1(schema::kExamen),
            QString::fromLatin1(schema::kMesure),  QString::fromLatin1(schema::kProf),
            QString::fromLatin1(schema::kPres),    QString::fromLatin1(schema::kPath),
            QString::fromLatin1(schema::kUsers),   QString::fromLatin1(schema::kData)};
}

void DataModule::open(const AppSettings& settings, TableCheckObserver* observer,
                      const std::function<void(int)>& progress) {
    // Drops any previous session, so open() may be called again on an open module.
    closeQuietly();
    m_home = settings.home();
    practice::MainSettings main;
    QString error;
    if (!practice::readMainSettings(m_home, &main, &error)) throw DataModuleError(error);
    // The alias flag comes from AppSettings rather than from the values readMainSettings read, so
    // [Main] CreateAlias (true when missing) decides.
    main.createAlias = settings.createAlias();
    if (!practice::defineMainAlias(m_home, main, &m_location, &error)) throw DataModuleError(error);
    const QString mirrorAlias = QString::fromLatin1(schema::kMirrorAlias);
    // The mirror alias is removed before it is added, so a repeated open() points it at the
    // current location.
    store::aliases::remove(mirrorAlias);
    store::aliases::add(mirrorAlias, schema::mirrorLocationOf(m_location));

    try {
        m_db = std::make_unique<store::Database>(main.aliasName, QStringLiteral("pelta99-DB"));
        m_db->connect();
        if (progress) progress(10);
        m_mirror = std::make_unique<store::Database>(mirrorAlias, QStringLiteral("pelta99-DBBackup"));
        // Unlike the main database, the mirror is connected with OpenMode::Create.
        m_mirror->connect(store::Database::OpenMode::Create);
        TableChecker checker(*m_db, *m_mirror,
                             practice::findFileNoCase(m_home, QStringLiteral("DBERROR.TXT")), observer);
        // Data is checked on its own first, and it is the only table whose failed check stops the
        // open. The results of the later checks are not tested, including Data's second pass
        // through checkedTables().
        if (!checker.check(QString::fromLatin1(schema::kData)))
            throw DataModuleError(QStringLiteral("La table Data ne peut pas être reconstruite."));
        checker.checkMirror();
        for (const QString& table : checkedTables())
            checker.check(table);

        // The protected administrator must exist (a rebuilt users table may have lost it). The query ends
        // here: SQLite changes no index while a statement of the connection still reads.
        if (store::Query admin =
                m_db->query(QStringLiteral("SELECT count(*) FROM USERS WHERE upper(NOM)='ADMIN'"));
            admin.next() && admin.value(0).toInt() == 0) {
            // Only the name and an expiry date far in the future are set on the new row.
            store::Table users(*m_db, QString::fromLatin1(schema::kUsers));
            users.open();
            users.append();
            users.setString(QStringLiteral("NOM"), QStringLiteral("ADMIN"));
            users.setDate(QStringLiteral("EXPIRE_DATE"), QDate(2050, 1, 1));
            users.post();
            users.flush();
        }

        // The search window's index; a database that refuses it is searched by reading the table.
        QString indexError;
        // A refused index only logs a warning, and the open goes on.
        if (!ensurePatientSearchIndex(m_db->sqlDatabase(), &indexError))
            qWarning("patient search index not created: %s", qPrintable(indexError));
        // The indexes of the lists by prescriber, pathology and profession; without them the lists read
        // the tables.
        if (!ensureGroupListIndexes(m_db->sqlDatabase(), &indexError))
            qWarning("list indexes not created: %s", qPrintable(indexError));

        m_tPat = openTable(*m_db, schema::kPatient, schema::kIdxPatientExistant);
        m_tExa = openTable(*m_db, schema::kExamen, schema::kIdxExamenByDate);
        // tExa follows tPat by matching its FK_PAT to the patient's PK_PAT. tMes follows tExa in
        // the same way, through FK_EXA and PK_EXA.
        m_tExa->setMasterLink(m_tPat.get(), {QStringLiteral("FK_PAT")}, {QStringLiteral("PK_PAT")});
        m_tMes = openTable(*m_db, schema::kMesure, schema::kIdxMesureByTime);
        // NULL types are named explicitly because TYPE<>'C' alone is not true for NULL in SQL.
        m_tMes->setFilter(QStringLiteral("TYPE<>'C' OR TYPE IS NULL"));
        m_tMes->setFiltered(true);
        m_tMes->setMasterLink(m_tExa.get(), {QStringLiteral("FK_EXA")}, {QStringLiteral("PK_EXA")});
        m_tPat2 = openTable(*m_db, schema::kPatient);
        m_tExa2 = openTable(*m_db, schema::kExamen);
        m_tMes2 = openTable(*m_db, schema::kMesure);
        m_tData = openTable(*m_db, schema::kData);
        m_tProf = openTable(*m_db, schema::kProf, schema::kIdxProfession);
        m_tPath = openTable(*m_db, schema::kPath, schema::kIdxPathologie);
        m_tPres = openTable(*m_db, schema::kPres, schema::kIdxPrescripteur);
        m_tUsers = openTable(*m_db, schema::kUsers);
        m_tVille = openTable(*m_db, schema::kVille);
        m_tClefs = openTable(*m_db, schema::kClefs);
    } catch (const store::StoreError& e) {
        closeQuietly();
        throw DataModuleError(e.message());
    } catch (const DataModuleError&) {
        closeQuietly();
        throw;
    }
    // Set only after every step succeeded; close() clears it first.
    m_open = true;
}

void DataModule::close() {
    m_open = false;
    // Details before their masters.
    m_tMes.reset();
    m_tExa.reset();
    m_tPat.reset();
    m_tPat2.reset();
    m_tExa2.reset();
    m_tMes2.reset();
    m_tData.reset();
    m_tProf.reset();
    m_tPath.reset();
    m_tPres.reset();
    m_tUsers.reset();
    m_tVille.reset();
    m_tClefs.reset();
    // Both connections are closed whatever happens to the first; the first failure is reported.
    std::exception_ptr failure;
    // The mirror is disconnected before the main database. A throw from one is kept and the loop
    // goes on, so the other one is still disconnected.
    for (store::Database* db : {m_mirror.get(), m_db.get()}) {
        if (!db) continue;
        try {
            db->disconnect();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    // Both handles are reset even after a failure, so a later open() starts from nothing.
    m_mirror.reset();
    m_db.reset();
    // Only the first failure is rethrown; a second one is dropped.
    if (failure) std::rethrow_exception(failure);
}

void DataModule::closeQuietly() noexcept {
    try {
        close();
    } catch (const std::exception& e) {
        // Both catch clauses only log, which keeps the noexcept promise for the destructor and for
        // open().
        qWarning("closing the practice database: %s", e.what());
    } catch (...) {
        qWarning("closing the practice database failed");
    }
}

void DataModule::setUserFilter(int userKey) {
    m_userFilter = userKey;
    // m_tPat must be open. A key of 0 or below removes the filter, and a positive key is bound as
    // the FK_USE parameter. In either case the cursor moves to the first row of the new set.
    if (userKey > 0) {
        m_tPat->setFilter(QStringLiteral("FK_USE=?"), {userKey});
        m_tPat->setFiltered(true);
    } else {
        m_tPat->setFiltered(false);
    }
    m_tPat->first();
}

} // namespace pelta
