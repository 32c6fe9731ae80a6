// A practice home with a fresh database for the tests of the practice program.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <map>
#include <memory>

namespace pelta {
class DataModule;
}
namespace store {
class Database;
class Table;
} // namespace store

namespace apptest {

// A new practice home made by the program's own start-up code (settings, database, mirror), with its
// database on the backend of testsupport::currentBackend(). The first home of a backend in this process is
// made by that code; the next ones are its copies (the files with the home's own path in the settings, and on
// a server a database copied from the first one's), so each test starts from the same new home without
// building its database again. Each copy has its database of its own; the aliases of the practice and of
// its mirror name the new home's, as after the program's own creation. Stops the test program (qFatal)
// when a home cannot be made.
QString freshHome(const QString& prefix);
// The database location of a practice home (a directory or a server URL).
QString databaseOf(const QString& home);

// Adds a patient with `exams` examinations of `measures` measurements each; returns PK_PAT. The measurement
// records are numbered from `firstRecord`.
int addPatient(const QString& home, const QString& name, const QString& firstName, int exams, int measures,
               int firstRecord);

// A patient for addPatients(): as addPatient()'s arguments.
struct NewPatient {
    QString name, firstName;
    int exams = 0, measures = 0, firstRecord = 1;
};
// Adds the patients in order through one connection; returns their PK_PAT in the same order.
QList<int> addPatients(const QString& home, const QList<NewPatient>& patients);

// Appends rows on `db` through tables kept open while it lives (each table opened once rather than once per
// row); each row is posted and flushed at once, as the program writes it.
class RowWriter {
public:
    explicit RowWriter(store::Database& db);
    ~RowWriter();
    // Appends a row to `table`; returns the value of `key` (the row's auto-increment key), 0 without one.
    // Throws the store's errors.
    int add(const QString& table, const QVariantMap& values, const QString& key = {});

private:
    store::Database& m_db;
    std::map<QString, std::unique_ptr<store::Table>> m_tables;
};

// The first column of the first row of `sql` on the program's database (a null value when there is no row).
QVariant scalar(pelta::DataModule* data, const QString& sql, const QVariantList& params = {});

} // namespace apptest
