/*
 * Chooses where tests keep their databases and runs a Qt Test object once per backend. scratchDir
 * and freshLocation build names from the process id, the time and a counter. runOnBackends sets
 * g_current before each run, and currentBackend reads it back for the test.
 */
#include "testbackend.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <cstdio>

namespace testsupport {
namespace {
Backend g_current = Backend::SQLite;

// For example "4321_12345678_0": the time modulo 100000000 keeps at most eight digits, and the
// counter separates calls in the same millisecond.
QString uniqueSuffix() {
    static QAtomicInt counter;
    return QStringLiteral("%1_%2_%3")
        .arg(QCoreApplication::applicationPid())
        .arg(QDateTime::currentMSecsSinceEpoch() % 100000000)
        .arg(counter.fetchAndAddOrdered(1));
}
} // namespace

QString scratchDir(const QString& prefix) {
    QString base = qEnvironmentVariable("PELTA_TEST_TMP");
    if (base.isEmpty()) base = QDir::tempPath() + QStringLiteral("/pelta-tests");
    const QString dir = QDir(base).filePath(prefix + QLatin1Char('_') + uniqueSuffix());
    // Clears any leftover of the same name before creating the directory.
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    return dir;
}

QString freshLocation(Backend backend, const QString& prefix) {
    // The DATA subdirectory itself is not created here.
    if (backend == Backend::SQLite) return QDir(scratchDir(prefix)).filePath(QStringLiteral("DATA"));
    QUrl url(qEnvironmentVariable("PELTA_TEST_PG_URL"));
    QUrlQuery query(url);
    // Replaces any schema already in the base URL; lower case matches how PostgreSQL folds names.
    query.removeAllQueryItems(QStringLiteral("schema"));
    query.addQueryItem(QStringLiteral("schema"), (prefix + QLatin1Char('_') + uniqueSuffix()).toLower());
    url.setQuery(query);
    return url.toString();
}

// Only checks that the variable is set, not that the server answers.
bool postgresAvailable(QString* why) {
    if (qEnvironmentVariableIsEmpty("PELTA_TEST_PG_URL")) {
        if (why)
            *why = QStringLiteral("PELTA_TEST_PG_URL is not set (scripts/test starts a throwaway server)");
        return false;
    }
    return true;
}

bool postgresRequired() {
    return qEnvironmentVariable("PELTA_REQUIRE_PG") == QLatin1String("1");
}

QList<Backend> backends() {
    QList<Backend> list{Backend::SQLite};
    // When required but unset, PostgreSQL is still listed so runOnBackends counts it as a failure
    // instead of dropping it.
    if (postgresAvailable() || postgresRequired()) list << Backend::PostgreSQL;
    return list;
}

QString backendName(Backend backend) {
    return backend == Backend::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

Backend currentBackend() {
    return g_current;
}

int runOnBackends(QObject& test, int argc, char** argv) {
    int failures = 0;
    for (Backend b : backends()) {
        QString why;
        if (b == Backend::PostgreSQL && !postgresAvailable(&why)) {
            std::fprintf(stderr, "FAIL: PostgreSQL tests required but not runnable: %s\n", qPrintable(why));
            ++failures;
            continue;
        }
        g_current = b;
        std::fprintf(stdout, "=== backend %s ===\n", qPrintable(backendName(b)));
        // qExec returns the number of failed tests, summed over all backends.
        failures += QTest::qExec(&test, argc, argv);
    }
    if (!postgresAvailable() && !postgresRequired())
        std::fprintf(stdout, "note: PostgreSQL runs skipped (PELTA_TEST_PG_URL not set)\n");
    return failures;
}

} // namespace testsupport
