// The store made to fail on demand, on both backends: its lock bookkeeping, its own metadata tables, the
// read-back of a post, a key sequence, rows failing midway, a connection that cannot prepare itself. Each
// failure must reach the caller as a StoreError naming the table (or the file or server), never as success,
// as "Locked", as "not locked" or as a silent move. Also the one rule for a pending edit before a move.
#include "raw_connection.h"
#include "store/aliases.h"
#include "store/database.h"
#include "store/error.h"
#include "store/query.h"
#include "store/table.h"
#include "store_faults.h"
#include "store_tables.h"
#include "testbackend.h"

#include <QSqlQuery>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <memory>

using namespace store;
using namespace storetest;

using testsupport::currentBackend;

namespace {

bool onPostgres() {
    return currentBackend() == testsupport::Backend::PostgreSQL;
}

// Runs `operation`, which must throw a StoreError; returns it (a default one after a recorded failure).
StoreError expectStoreError(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const StoreError& e) {
        return e;
    } catch (const std::exception& e) {
        QTest::qFail(qPrintable(QStringLiteral("not a StoreError: %1").arg(QString::fromUtf8(e.what()))),
                     __FILE__, __LINE__);
        return StoreError(0, {}, {});
    }
    QTest::qFail("the operation reported success", __FILE__, __LINE__);
    return StoreError(0, {}, {});
}

} // namespace

class TestStoreFaults : public QObject {
    Q_OBJECT

    QString m_location;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<RawConnection> m_raw;

private slots:
    void init() {
        m_location = testsupport::freshLocation(currentBackend(), QStringLiteral("faults"));
        aliases::add(QStringLiteral("FAULTS"), m_location);
        m_db = std::make_unique<Database>(QStringLiteral("FAULTS"), QStringLiteral("DB"));
        m_db->connect(Database::OpenMode::Create);
        m_db->createTable(patientDef());
        m_db->createTable(examDef());
        m_raw = std::make_unique<RawConnection>(m_location);
    }
    void cleanup() {
        m_db.reset();
        m_raw.reset();
    }

    // The lock bookkeeping fails (its table renamed away on SQLite, the server session ended on PostgreSQL):
    // every lock operation says so, naming the table; none answers "Locked", "not locked" or success.
    void lockBookkeepingFailuresAreErrors_data() {
        QTest::addColumn<int>("operation");
        QTest::newRow("lockTable") << 0;
        QTest::newRow("unlockTable") << 1;
        QTest::newRow("isLockedByOther") << 2;
        QTest::newRow("post checks the write lock") << 3;
        QTest::newRow("remove checks the write lock") << 4;
        QTest::newRow("open") << 5;
        QTest::newRow("open exclusively") << 6;
        QTest::newRow("close") << 7;
        QTest::newRow("emptyTable") << 8;
    }
    void lockBookkeepingFailuresAreErrors() {
        QFETCH(int, operation);
        auto table = std::make_unique<Table>(*m_db, QStringLiteral("Patient"));
        table->open();
        addPatient(*table, QStringLiteral("Martin"), QStringLiteral("Paul"), QDate(1970, 3, 4));
        if (operation == 1) m_db->lockTable(QStringLiteral("Patient"));
        if (operation == 3) table->append();
        if (onPostgres())
            m_raw->killSessionOf(*m_db);
        else
            m_raw->renameTable(QStringLiteral("_store_locks"), QStringLiteral("_store_locks_gone"));

        Table second(*m_db, QStringLiteral("Patient"));
        const StoreError e = expectStoreError([&] {
            switch (operation) {
            case 0:
                m_db->lockTable(QStringLiteral("Patient"));
                break;
            case 1:
                m_db->unlockTable(QStringLiteral("Patient"));
                break;
            case 2:
                (void)m_db->isLockedByOther(QStringLiteral("Patient"));
                break;
            case 3:
                table->setString(QStringLiteral("NOM"), QStringLiteral("Durand"));
                table->post();
                break;
            case 4:
                table->remove();
                break;
            case 5:
                second.open();
                break;
            case 6:
                second.open(Table::OpenMode::Exclusive);
                break;
            case 7:
                table->close();
                break;
            case 8:
                m_db->emptyTable(QStringLiteral("Patient"));
                break;
            }
        });
        QVERIFY2(e.code() == SqlError, qPrintable(e.message())); // not Locked, nor TableNotFound
        QVERIFY2(e.message().contains(QLatin1String("Patient")), qPrintable(e.message()));
        QCOMPARE(e.object(), QStringLiteral("Patient"));
        if (operation == 7) QVERIFY(!table->isOpen()); // closed all the same
        if (!onPostgres() && operation != 7) {
            // Nothing was written past the failed check.
            m_raw->renameTable(QStringLiteral("_store_locks_gone"), QStringLiteral("_store_locks"));
            QCOMPARE(m_db->recordCount(QStringLiteral("Patient")), 1);
        }
    }

    // Another connection keeps the database (SQLite) or the table (PostgreSQL) locked past a short wait:
    // writes fail naming the table, as SqlError, not as the store's own Locked; once free, they go through.
    void busyDatabaseIsAnErrorNotALockState() {
        Table t(*m_db, QStringLiteral("Patient"));
        t.open();
        QSqlQuery wait(m_db->sqlDatabase());
        QVERIFY(wait.exec(onPostgres() ? QStringLiteral("SET lock_timeout = '100ms'")
                                       : QStringLiteral("PRAGMA busy_timeout = 100")));
        m_raw->exec(QStringLiteral("BEGIN"));
        m_raw->exec(onPostgres() ? QStringLiteral("LOCK TABLE patient IN EXCLUSIVE MODE")
                                 : QStringLiteral("INSERT INTO _store_indexes VALUES ('x', 'x', 'x', 0)"));
        t.append();
        t.setString(QStringLiteral("NOM"), QStringLiteral("Attente"));
        StoreError e = expectStoreError([&] { t.post(); });
        QCOMPARE(e.code(), int(SqlError));
        QVERIFY2(e.message().contains(QLatin1String("Patient")), qPrintable(e.message()));
        QCOMPARE(int(t.state()), int(Table::State::Insert));
        if (!onPostgres()) { // the lock bookkeeping is in the same file
            e = expectStoreError([&] { m_db->lockTable(QStringLiteral("Patient")); });
            QCOMPARE(e.code(), int(SqlError));
            QVERIFY2(e.message().contains(QLatin1String("Patient")), qPrintable(e.message()));
            Table second(*m_db, QStringLiteral("Patient"));
            e = expectStoreError([&] { second.open(); });
            QCOMPARE(e.code(), int(SqlError));
            QVERIFY2(e.message().contains(QLatin1String("Patient")), qPrintable(e.message()));
        }
        m_raw->exec(QStringLiteral("ROLLBACK"));
        t.post();
        QCOMPARE(m_db->recordCount(QStringLiteral("Patient")), 1);
    }

    // A transaction whose commit fails (a deferred key check) is undone: the connection is not left inside
    // it, and the next transaction starts cleanly.
    void failedCommitUndoesTheTransaction() {
        if (onPostgres()) {
            m_raw->exec(
                QStringLiteral("CREATE TABLE visite (\"_rid\" BIGINT GENERATED ALWAYS AS IDENTITY UNIQUE, "
                               "fk_pat INTEGER REFERENCES patient (pk_pat) DEFERRABLE INITIALLY DEFERRED)"));
        } else {
            m_raw->exec(QStringLiteral("CREATE TABLE Visite (FK_PAT INTEGER REFERENCES Patient (PK_PAT) "
                                       "DEFERRABLE INITIALLY DEFERRED)"));
            QSqlQuery on(m_db->sqlDatabase());
            QVERIFY(on.exec(QStringLiteral("PRAGMA foreign_keys = ON")));
        }
        Table v(*m_db, QStringLiteral("Visite"));
        v.open();
        m_db->transaction();
        v.append();
        v.setInteger(QStringLiteral("FK_PAT"), 999); // no such patient: refused at commit
        v.post();
        const StoreError e = expectStoreError([&] { m_db->commit(); });
        QVERIFY2(e.message().contains(m_db->description()), qPrintable(e.message()));
        QVERIFY(!m_db->inTransaction());
        m_db->transaction();
        v.append();
        v.setValue(QStringLiteral("FK_PAT"), QVariant());
        v.post();
        m_db->commit();
        QCOMPARE(m_db->recordCount(QStringLiteral("Visite")), 1);
    }

    // "ALTER TABLE t ADD a …, ADD b …" adds all its fields or none.
    void alterAddingSeveralFieldsIsAllOrNothing() {
        QVERIFY_THROWS_EXCEPTION(
            StoreError, m_db->execute(QStringLiteral("ALTER TABLE Examen ADD LIEU CHAR(20), ADD SALLE")));
        QVERIFY(!m_db->tableDef(QStringLiteral("Examen")).field(QStringLiteral("LIEU")));
        m_db->execute(QStringLiteral("ALTER TABLE Examen ADD LIEU CHAR(20), ADD SALLE INTEGER"));
        QVERIFY(m_db->tableDef(QStringLiteral("Examen")).field(QStringLiteral("SALLE")));
    }

    // The store's own tables fail (renamed away behind its back): the operations that read or write them
    // fail naming the table and the bookkeeping table, and change nothing.
    void metadataFailuresAreErrorsAndChangeNothing_data() {
        QTest::addColumn<QString>("metadata");
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("postgresOnly");
        const QString indexes = QStringLiteral("_store_indexes"), names = QStringLiteral("_store_names");
        QTest::newRow("createTable, indexes") << indexes << 0 << QStringLiteral("Visite") << false;
        QTest::newRow("dropTable, indexes") << indexes << 1 << QStringLiteral("Examen") << false;
        QTest::newRow("renameTable, indexes") << indexes << 2 << QStringLiteral("Examen") << false;
        QTest::newRow("renameField, indexes") << indexes << 3 << QStringLiteral("Examen") << false;
        QTest::newRow("createIndex, indexes") << indexes << 4 << QStringLiteral("Examen") << false;
        QTest::newRow("open, indexes") << indexes << 5 << QStringLiteral("Examen") << false;
        QTest::newRow("createTable, names") << names << 0 << QStringLiteral("Visite") << true;
        QTest::newRow("dropTable, names") << names << 1 << QStringLiteral("Examen") << true;
        QTest::newRow("renameTable, names") << names << 2 << QStringLiteral("Examen") << true;
        QTest::newRow("addField, names") << names << 6 << QStringLiteral("Examen") << true;
        QTest::newRow("open, names") << names << 5 << QStringLiteral("Examen") << true;
        QTest::newRow("tableNames, names") << names << 7 << QString() << true;
    }
    void metadataFailuresAreErrorsAndChangeNothing() {
        QFETCH(QString, metadata);
        QFETCH(int, operation);
        QFETCH(QString, table);
        QFETCH(bool, postgresOnly);
        if (postgresOnly && !onPostgres()) QSKIP("SQLite keeps the spelling of names itself");
        const QString gone = metadata + QStringLiteral("_gone");
        m_raw->renameTable(metadata, gone);
        Table examen(*m_db, QStringLiteral("Examen"));
        const StoreError e = expectStoreError([&] {
            switch (operation) {
            case 0: {
                TableDef visite = examDef();
                visite.name = QStringLiteral("Visite");
                m_db->createTable(visite);
                break;
            }
            case 1:
                m_db->dropTable(QStringLiteral("Examen"));
                break;
            case 2:
                m_db->renameTable(QStringLiteral("Examen"), QStringLiteral("ExamenOld"));
                break;
            case 3:
                m_db->renameField(QStringLiteral("Examen"), QStringLiteral("DATE_EXA"),
                                  QStringLiteral("Le_Jour"));
                break;
            case 4:
                m_db->createIndex(QStringLiteral("Examen"),
                                  {QStringLiteral("Intitule"), {QStringLiteral("INTITULE")}});
                break;
            case 5:
                examen.open();
                break;
            case 6:
                m_db->addField(QStringLiteral("Examen"), {QStringLiteral("LIEU"), FieldType::Alpha, 20});
                break;
            case 7:
                (void)m_db->tableNames();
                break;
            }
        });
        QVERIFY2(e.code() == SqlError, qPrintable(e.message()));
        if (!table.isEmpty()) QVERIFY2(e.message().contains(table), qPrintable(e.message()));
        QVERIFY2(e.message().contains(metadata), qPrintable(e.message()));

        // Once the bookkeeping is back, everything is as before the failed operation.
        m_raw->renameTable(gone, metadata);
        QVERIFY(!m_db->tableExists(QStringLiteral("Visite")));
        QVERIFY(!m_db->tableExists(QStringLiteral("ExamenOld")));
        const TableDef def = m_db->tableDef(QStringLiteral("Examen"));
        QCOMPARE(def.name, QStringLiteral("Examen"));
        QCOMPARE(def.fields.size(), examDef().fields.size());
        QCOMPARE(def.fields.at(2).name, QStringLiteral("DATE_EXA"));
        QCOMPARE(def.indexes.size(), 1);
        QCOMPARE(def.indexes.at(0).fields, examDef().indexes.at(0).fields);
    }

    // A renamed field is renamed in the index definitions that use it: the index stays usable.
    void renamedFieldFollowsInItsIndexes() {
        m_db->renameField(QStringLiteral("Examen"), QStringLiteral("DATE_EXA"), QStringLiteral("Le_Jour"));
        QCOMPARE(m_db->tableDef(QStringLiteral("Examen")).indexes.at(0).fields,
                 (QStringList{QStringLiteral("FK_PAT"), QStringLiteral("Le_Jour")}));
        Table t(*m_db, QStringLiteral("Examen"));
        t.open();
        t.setIndexName(QStringLiteral("IDDate"));
        for (int day : {3, 1, 2}) {
            t.append();
            t.setInteger(QStringLiteral("FK_PAT"), 1);
            t.setDate(QStringLiteral("Le_Jour"), QDate(2024, 1, day));
            t.post();
        }
        t.first();
        QCOMPARE(t.asDate(QStringLiteral("Le_Jour")), QDate(2024, 1, 1));
    }

    // A post whose row is gone when read back fails naming the table; the cursor does not jump to the first
    // row. The same for an edit of a row that another connection deleted.
    void postedRowThatCannotBeReadBackIsAnError() {
        Table t(*m_db, QStringLiteral("Patient"));
        t.open();
        addPatient(t, QStringLiteral("Alpha"), QStringLiteral("a"), QDate(1970, 1, 1));
        m_raw->deleteOnInsert(QStringLiteral("Patient"), QStringLiteral("NOM"), QStringLiteral("Vanishing"));
        t.append();
        t.setString(QStringLiteral("NOM"), QStringLiteral("Vanishing"));
        const StoreError e = expectStoreError([&] { t.post(); });
        QCOMPARE(e.code(), int(SqlError));
        QVERIFY2(e.message().contains(QLatin1String("Patient")), qPrintable(e.message()));
        QCOMPARE(t.asString(QStringLiteral("NOM")), QStringLiteral("Vanishing")); // not the first row
        QCOMPARE(int(t.state()), int(Table::State::Browse));
    }

    void editOfARowDeletedElsewhereFails() {
        Table t(*m_db, QStringLiteral("Patient"));
        t.open();
        addPatient(t, QStringLiteral("Alpha"), QStringLiteral("a"), QDate(1970, 1, 1));
        addPatient(t, QStringLiteral("Beta"), QStringLiteral("b"), QDate(1970, 1, 1));
        Database other(QStringLiteral("FAULTS"), QStringLiteral("OTHER"));
        other.connect();
        t.edit();
        t.setString(QStringLiteral("PRENOM"), QStringLiteral("changed"));
        other.execute(QStringLiteral("DELETE FROM Patient WHERE NOM = ?"), {QStringLiteral("Beta")});
        const StoreError e = expectStoreError([&] { t.post(); });
        QCOMPARE(e.code(), int(InvalidState));
        QVERIFY2(e.message().contains(QLatin1String("Patient")), qPrintable(e.message()));
        QCOMPARE(int(t.state()), int(Table::State::Edit)); // the entry stays
        QCOMPARE(t.asString(QStringLiteral("NOM")), QStringLiteral("Beta"));
        QCOMPARE(m_db->recordCount(QStringLiteral("Patient")), 1);
    }

    // The bytes of a row deleted elsewhere are not read as "no bytes".
    void blobOfARowDeletedElsewhereIsAnError() {
        m_db->createTable(dataDef());
        Table t(*m_db, QStringLiteral("Data"));
        t.open();
        t.append();
        t.setBlob(QStringLiteral("Data"), QByteArray(1000, 'x'));
        t.post();
        t.refresh(); // the bytes are read again when asked
        m_db->execute(QStringLiteral("DELETE FROM Data"));
        const StoreError e = expectStoreError([&] { (void)t.asBlob(QStringLiteral("Data")); });
        QCOMPARE(e.code(), int(InvalidState));
        QVERIFY2(e.message().contains(QLatin1String("Data")), qPrintable(e.message()));
    }

    // An explicit auto-increment key whose sequence cannot follow: the post fails naming the table and
    // nothing is stored, in a transaction of its own or inside the caller's (which stays usable).
    void explicitKeyWhoseSequenceCannotFollowIsNotStored_data() {
        QTest::addColumn<bool>("inTransaction");
        QTest::newRow("alone") << false;
        QTest::newRow("inside a transaction") << true;
    }
    void explicitKeyWhoseSequenceCannotFollowIsNotStored() {
        QFETCH(bool, inTransaction);
        if (!onPostgres()) QSKIP("SQLite keeps auto-increment keys without a sequence");
        m_raw->exec(QStringLiteral("ALTER TABLE patient ALTER COLUMN pk_pat SET MAXVALUE 100"));
        Table t(*m_db, QStringLiteral("Patient"));
        t.open();
        if (inTransaction) m_db->transaction();
        t.append();
        t.setInteger(QStringLiteral("PK_PAT"), 500); // beyond what the sequence may reach
        t.setString(QStringLiteral("NOM"), QStringLiteral("Import"));
        const StoreError e = expectStoreError([&] { t.post(); });
        QVERIFY2(e.message().contains(QLatin1String("Patient")), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QLatin1String("sequence")), qPrintable(e.message()));
        QCOMPARE(int(t.state()), int(Table::State::Insert));
        QCOMPARE(m_db->recordCount(QStringLiteral("Patient")), 0);
        t.setInteger(QStringLiteral("PK_PAT"), 50);
        t.post();
        addPatient(t, QStringLiteral("Next"), QStringLiteral("n"), QDate(2000, 1, 1));
        QCOMPARE(t.asInteger(QStringLiteral("PK_PAT")), 51); // handed out past the imported key
        if (inTransaction) m_db->commit();
        QCOMPARE(m_db->recordCount(QStringLiteral("Patient")), 2);
    }

    // A row that fails midway through a read (an expression overflowing on it) is an error, not the end of
    // the rows, for a table cursor and for local SQL.
    void rowFailingMidwayIsAnErrorNotTheEnd() {
        Table t(*m_db, QStringLiteral("Patient"));
        t.open();
        for (const char* n : {"A", "B", "C"})
            addPatient(t, QLatin1String(n), QStringLiteral("x"), QDate(2000, 1, 1));
        m_db->execute(QStringLiteral("UPDATE Patient SET FK_USE = 1"));
        // The smallest integer of the column: its absolute value overflows.
        m_raw->exec(onPostgres()
                        ? QStringLiteral("UPDATE patient SET fk_use = -2147483648 WHERE nom = 'C'")
                        : QStringLiteral("UPDATE Patient SET FK_USE = -9223372036854775807 - 1 WHERE "
                                         "NOM = 'C'"));
        t.setFilter(QStringLiteral("abs(FK_USE) > 0"));
        const StoreError e = expectStoreError([&] { t.setFiltered(true); });
        QVERIFY2(e.message().contains(QLatin1String("Patient")), qPrintable(e.message()));
        const StoreError q = expectStoreError([&] {
            store::Query rows =
                m_db->query(QStringLiteral("SELECT NOM, abs(FK_USE) AS A FROM Patient ORDER BY NOM"));
            while (rows.next()) {
            }
        });
        QVERIFY2(q.message().contains(QLatin1String("Patient")), qPrintable(q.message()));
        QVERIFY2(q.message().contains(m_db->description()), qPrintable(q.message()));
    }

    // A database file another connection keeps locked past the busy wait (15 s) is in use, not damaged.
    void busyFileAtConnectIsNotReportedDamaged() {
        if (onPostgres()) QSKIP("a server has no file to lock");
        const QString dir = testsupport::scratchDir(QStringLiteral("busy"));
        RawConnection holder(dir);
        holder.exec(QStringLiteral("PRAGMA journal_mode=DELETE")); // readers wait for a writer
        holder.exec(QStringLiteral("CREATE TABLE t (x INTEGER)"));
        holder.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        holder.exec(QStringLiteral("INSERT INTO t VALUES (1)"));
        aliases::add(QStringLiteral("BUSY"), dir);
        Database busy(QStringLiteral("BUSY"));
        const StoreError e = expectStoreError([&] { busy.connect(); });
        QCOMPARE(e.code(), int(DatabaseUnavailable));
        QVERIFY2(e.message().contains(QLatin1String(kDatabaseFileName)), qPrintable(e.message()));
        QVERIFY(!busy.isConnected());
        holder.exec(QStringLiteral("ROLLBACK"));
        busy.connect();
        QVERIFY(busy.isConnected());
    }

    // A connection that cannot prepare its bookkeeping fails naming the server and stays disconnected: a
    // second connect() tries again instead of pretending to be connected.
    void failedConnectLeavesTheDatabaseDisconnected() {
        if (!onPostgres()) QSKIP("provoked through the rights of a server role");
        const QString role = QStringLiteral("store_clerk_%1").arg(QCoreApplication::applicationPid());
        const QString schema = QUrlQuery(QUrl(m_location)).queryItemValue(QStringLiteral("schema"));
        m_raw->exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
        m_raw->exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(role));
        m_raw->exec(QStringLiteral("CREATE SCHEMA %1_empty").arg(schema));
        m_raw->exec(QStringLiteral("GRANT USAGE ON SCHEMA %1_empty TO %2").arg(schema, role)); // no CREATE
        QUrl url(m_location);
        url.setUserName(role);
        QUrlQuery query(url);
        query.removeAllQueryItems(QStringLiteral("schema"));
        query.addQueryItem(QStringLiteral("schema"), schema + QStringLiteral("_empty"));
        url.setQuery(query);
        aliases::add(QStringLiteral("CLERK"), url.toString());
        {
            Database clerk(QStringLiteral("CLERK"));
            for (int attempt = 0; attempt < 2; ++attempt) {
                const StoreError e = expectStoreError([&] { clerk.connect(); });
                QVERIFY2(e.message().contains(QLatin1String("server")), qPrintable(e.message()));
                QVERIFY2(e.message().contains(QLatin1String("_store_")), qPrintable(e.message()));
                QVERIFY(!clerk.isConnected());
            }
        }
        m_raw->exec(QStringLiteral("DROP SCHEMA %1_empty").arg(schema));
        m_raw->exec(QStringLiteral("DROP ROLE %1").arg(role));
    }

    // Every move treats a pending edit alike: posted when a field was set, dropped when none was; a post
    // that fails stops the move and keeps the entry.
    void everyMoveTreatsAPendingEditAlike_data() {
        QTest::addColumn<int>("move");
        const char* names[] = {"first",  "last",    "next",    "prior",  "findKey", "findNearest",
                               "locate", "gotoRow", "refresh", "append", "flush",   "setIndexName"};
        for (int i = 0; i < int(std::size(names)); ++i)
            QTest::newRow(names[i]) << i;
    }
    void everyMoveTreatsAPendingEditAlike() {
        QFETCH(int, move);
        Table t(*m_db, QStringLiteral("Patient"));
        t.open();
        addPatient(t, QStringLiteral("Alpha"), QStringLiteral("a"), QDate(1970, 1, 1));
        const qint64 alpha = t.rowId();
        addPatient(t, QStringLiteral("Beta"), QStringLiteral("b"), QDate(1971, 1, 1));
        auto doMove = [&] {
            switch (move) {
            case 0:
                t.first();
                break;
            case 1:
                t.last();
                break;
            case 2:
                t.next();
                break;
            case 3:
                t.prior();
                break;
            case 4:
                t.findKey({1});
                break;
            case 5:
                t.findNearest({1});
                break;
            case 6:
                t.locate({QStringLiteral("NOM")}, {QStringLiteral("Alpha")});
                break;
            case 7:
                t.gotoRow(alpha);
                break;
            case 8:
                t.refresh();
                break;
            case 9:
                t.append();
                t.cancel();
                break;
            case 10:
                t.flush();
                break;
            case 11:
                t.setIndexName(QStringLiteral("Patient_Existant"));
                break;
            }
        };
        // A new row with a field set is posted.
        t.append();
        t.setString(QStringLiteral("NOM"), QStringLiteral("Gamma"));
        t.setDate(QStringLiteral("BIRTHDT"), QDate(1972, 1, 1));
        doMove();
        QCOMPARE(int(t.state()), int(Table::State::Browse));
        QCOMPARE(m_db->recordCount(QStringLiteral("Patient")), 3);
        // A change to the current row is posted.
        t.first();
        t.edit();
        t.setString(QStringLiteral("PRENOM"), QStringLiteral("changed"));
        doMove();
        QCOMPARE(int(t.state()), int(Table::State::Browse));
        {
            store::Query q = m_db->query(QStringLiteral("SELECT count(*) FROM Patient WHERE PRENOM = ?"),
                                         {QStringLiteral("changed")});
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 1);
        }
        // A new row with nothing set is dropped.
        t.append();
        doMove();
        QCOMPARE(int(t.state()), int(Table::State::Browse));
        QCOMPARE(m_db->recordCount(QStringLiteral("Patient")), 3);
        // A new row that cannot be posted stops the move; the entry stays for correction.
        t.append();
        t.setString(QStringLiteral("NOM"), QStringLiteral("Beta"));
        t.setString(QStringLiteral("PRENOM"), QStringLiteral("b"));
        t.setDate(QStringLiteral("BIRTHDT"), QDate(1971, 1, 1));
        const StoreError e = expectStoreError(doMove);
        QCOMPARE(e.code(), int(KeyViolation));
        QCOMPARE(int(t.state()), int(Table::State::Insert));
        QCOMPARE(t.asString(QStringLiteral("NOM")), QStringLiteral("Beta"));
        QCOMPARE(m_db->recordCount(QStringLiteral("Patient")), 3);
    }
};

int runStoreFaultTests(int argc, char** argv) {
    TestStoreFaults test;
    return testsupport::runOnBackends(test, argc, argv);
}

#include "tst_store_faults.moc"
