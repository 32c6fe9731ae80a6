// The data module of the practice program: the connection to the practice database and its mirror, and the
// cursors every window works on. Opening checks the tables and rebuilds damaged ones from the mirror.
#pragma once

#include "store/database.h"
#include "store/table.h"

#include <QString>
#include <functional>
#include <memory>

namespace pelta {

class AppSettings;
class TableCheckObserver;

// Raised when the database cannot be opened; message() is what the program shows before it ends.
class DataModuleError : public std::runtime_error {
public:
    explicit DataModuleError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

class DataModule {
public:
    DataModule();
    ~DataModule(); // disconnects; never throws (a failure to close is only logged)
    DataModule(const DataModule&) = delete;
    DataModule& operator=(const DataModule&) = delete;

    // Defines the aliases as the settings say, connects, checks the tables (Data first, then the mirror as a
    // whole, then the practice tables and Data again) and opens the cursors. `progress` receives the
    // progress steps of the splash window (may be empty); `observer` is told of rebuilds (may be null).
    // Throws DataModuleError with the message to show when the database cannot be used; the module is then
    // closed.
    void open(const AppSettings& settings, TableCheckObserver* observer,
              const std::function<void(int)>& progress);
    // Closes the cursors and the connections. Throws store::StoreError when the table locks could not be
    // released; the module is closed all the same.
    void close();
    bool isOpen() const { return m_open; }
    // close(), a failure only logged.
    void closeQuietly() noexcept;

    store::Database& db() { return *m_db; }
    store::Database& mirror() { return *m_mirror; }
    const QString& location() const { return m_location; }
    const QString& home() const { return m_home; }

    // Current patient, examination (detail of the patient, by date) and measurement (detail of the
    // examination, by time, without the "C" rows).
    store::Table& tPat() { return *m_tPat; }
    store::Table& tExa() { return *m_tExa; }
    store::Table& tMes() { return *m_tMes; }
    // Independent cursors by primary key.
    store::Table& tPat2() { return *m_tPat2; }
    store::Table& tExa2() { return *m_tExa2; }
    store::Table& tMes2() { return *m_tMes2; }
    store::Table& tData() { return *m_tData; }
    // Lookups of the main window and of the reference-list windows, by name.
    store::Table& tProf() { return *m_tProf; }
    store::Table& tPath() { return *m_tPath; }
    store::Table& tPres() { return *m_tPres; }
    // Users: the current row of tUsers is the current user.
    store::Table& tUsers() { return *m_tUsers; }
    store::Table& tVille() { return *m_tVille; }
    store::Table& tClefs() { return *m_tClefs; }

    // The patient list shows only the rows of one user (0: every row).
    void setUserFilter(int userKey);
    int userFilter() const { return m_userFilter; }

    // The protected tables, in the order they are checked.
    static QStringList checkedTables();

private:
    std::unique_ptr<store::Database> m_db, m_mirror;
    std::unique_ptr<store::Table> m_tPat, m_tExa, m_tMes, m_tPat2, m_tExa2, m_tMes2, m_tData, m_tProf,
        m_tPath, m_tPres, m_tUsers, m_tVille, m_tClefs;
    QString m_location, m_home;
    int m_userFilter = 0;
    bool m_open = false;
};

} // namespace pelta
