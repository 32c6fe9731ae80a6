// Where tests put their databases: a fresh directory for SQLite, or a fresh schema on the throwaway
// PostgreSQL server that scripts/test starts (PELTA_TEST_PG_URL).
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace testsupport {

enum class Backend { SQLite, PostgreSQL };

// A new empty scratch directory under PELTA_TEST_TMP (or the system's temporary directory). It stays after
// the test for inspection; scripts clean build trees as a whole.
QString scratchDir(const QString& prefix);

// A new database location on `backend`: a fresh directory, or the server URL with a fresh schema.
QString freshLocation(Backend backend, const QString& prefix);

// True when PostgreSQL tests can run. When they cannot and PELTA_REQUIRE_PG=1, `why` says so and the caller
// must fail rather than skip.
bool postgresAvailable(QString* why = nullptr);
bool postgresRequired();

// The backends a test program runs on: SQLite always, PostgreSQL when available (or required).
QList<Backend> backends();
QString backendName(Backend backend);

// Runs a Qt Test object once per backend, with the current backend readable through currentBackend().
// Returns non-zero when any run failed, or when PostgreSQL is required and missing.
int runOnBackends(QObject& test, int argc, char** argv);
Backend currentBackend();

} // namespace testsupport
