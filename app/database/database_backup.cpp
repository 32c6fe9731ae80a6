/*
 * Copies the practice database into a backup directory by one of two paths, chosen from the
 * location. An embedded SQLite database is copied page by page through the SQLite online backup
 * API into a .part file. A server is dumped by pg_dump into pelta.sql.part, through a runner that
 * callers can replace. In both paths the finished partial file is renamed over the previous backup
 * only after the copy succeeded. A failed backup step or dump removes the partial file, and errors
 * are returned in BackupResult rather than thrown.
 */
#include "database_backup.h"

#include <QCoreApplication>

#include "schema/locations.h"
#include "store/database.h"
#include "store/masked_location.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>
#include <QUrlQuery>
#include <sqlite3.h>

namespace pelta {
namespace {

BackupResult backupSqlite(const QString& sourceFile, const QString& target) {
    BackupResult r;
    r.file = QDir(target).filePath(QLatin1String(store::kDatabaseFileName));
    const QString temporary = r.file + QStringLiteral(".part");
    // Deletes a .part file left by an earlier run, so the copy starts from an empty file.
    QFile::remove(temporary);
    sqlite3* src = nullptr;
    sqlite3* dst = nullptr;
    // Fills r with the message plus SQLite's own error text when a handle exists; r.ok stays
    // false.
    auto fail = [&](const QString& what, sqlite3* db) {
        r.ok = false;
        r.error = QStringLiteral("%1: %2").arg(what, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString());
        return r;
    };
    // The source is opened read-only. SQLite usually returns a handle even when opening fails,
    // which is why src is closed on this path too.
    if (sqlite3_open_v2(QFile::encodeName(sourceFile).constData(), &src, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        fail(QCoreApplication::translate("pelta::DatabaseBackup", "Cannot open the database %1")
                 .arg(sourceFile),
             src);
        sqlite3_close(src);
        return r;
    }
    // A read waits up to 5 seconds for a lock held by another connection before it reports busy.
    sqlite3_busy_timeout(src, 5000);
    if (sqlite3_open_v2(QFile::encodeName(temporary).constData(), &dst,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        fail(QCoreApplication::translate("pelta::DatabaseBackup", "Cannot create the backup %1")
                 .arg(temporary),
             dst);
        sqlite3_close(dst);
        sqlite3_close(src);
        return r;
    }
    sqlite3_backup* backup = sqlite3_backup_init(dst, "main", src, "main");
    int rc = SQLITE_ERROR;
    if (backup) {
        do {
            // Copies 256 pages per step. BUSY or LOCKED means another connection holds the source,
            // so the loop sleeps 20 ms and retries. It stops on SQLITE_DONE or any other code, and
            // backup_finish releases the backup object in every case.
            rc = sqlite3_backup_step(backup, 256);
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(20);
        } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        sqlite3_backup_finish(backup);
    }
    // rc stays SQLITE_ERROR when sqlite3_backup_init failed, so that case is reported here too,
    // with dst's error text.
    if (rc != SQLITE_DONE) {
        fail(QCoreApplication::translate("pelta::DatabaseBackup", "Backup of %1 into %2 failed")
                 .arg(sourceFile, temporary),
             dst);
        sqlite3_close(dst);
        sqlite3_close(src);
        QFile::remove(temporary);
        return r;
    }
    sqlite3_close(dst);
    sqlite3_close(src);
    // QFile::rename does not overwrite an existing file, so the previous backup is removed just
    // before the rename.
    QFile::remove(r.file);
    if (!QFile::rename(temporary, r.file)) {
        r.error = QCoreApplication::translate("pelta::DatabaseBackup", "Cannot rename %1 to %2")
                      .arg(temporary, r.file);
        return r;
    }
    r.ok = true;
    return r;
}

// A line of a PostgreSQL password file matching every server, database and user: the dump makes one
// connection, to the server of its URL. ":" and "\" in the password are escaped as the file format asks.
QByteArray passwordLine(const QString& password) {
    QString escaped = password;
    // Backslashes are escaped before colons, so the backslashes added for colons are not doubled:
    // a:b\c becomes *:*:*:*:a\:b\\c.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char(':'), QLatin1String("\\:"));
    return QByteArrayLiteral("*:*:*:*:") + escaped.toUtf8() + '\n';
}

BackupResult backupServer(const QString& url, const QString& target, const ProgramRunner& runner) {
    BackupResult r;
    // The URL with its password masked; only the message about an unreadable address uses it.
    const QString shown = store::maskedLocation(url);
    const QUrl u(url);
    if (!u.isValid()) {
        r.error = QCoreApplication::translate("pelta::DatabaseBackup", "The server address %1 cannot be read")
                      .arg(shown);
        return r;
    }
    // pg_dump is looked for on PATH only.
    const QString pgDump = QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
    if (pgDump.isEmpty()) {
        r.error = QCoreApplication::translate(
                      "pelta::DatabaseBackup",
                      "pg_dump is not installed: the server %1 cannot be backed up from here")
                      .arg(u.host());
        return r;
    }
    // The server, its database and its user, without the password and the schema.
    QUrl connection = u;
    connection.setPassword(QString());
    connection.setQuery(QString());
    r.file = QDir(target).filePath(QStringLiteral("pelta.sql"));
    const QString partial = r.file + QStringLiteral(".part");
    ProgramRun run;
    run.program = pgDump;
    // --no-password: pg_dump fails rather than waiting for a password typed on a terminal.
    run.arguments = QStringList{QStringLiteral("--file=") + partial, QStringLiteral("--no-owner"),
                                QStringLiteral("--no-password")};
    const QString schemaName = QUrlQuery(u).queryItemValue(QStringLiteral("schema"), QUrl::FullyDecoded);
    if (!schemaName.isEmpty()) run.arguments << QStringLiteral("--schema=") + schemaName;
    run.arguments << QStringLiteral("--dbname=") + connection.toString(QUrl::FullyEncoded);
    run.environment = QProcessEnvironment::systemEnvironment();
    // The password file lives as long as this function; QTemporaryFile creates it readable by its owner
    // only, and removes it.
    QTemporaryFile passwordFile(QDir(QDir::tempPath()).filePath(QStringLiteral("pelta-pgpass-XXXXXX")));
    const QString password = u.password(QUrl::FullyDecoded);
    // Without a password in the URL, no password file is written and pg_dump receives the
    // inherited environment unchanged, PGPASSWORD included.
    if (!password.isEmpty()) {
        if (!passwordFile.open() ||
            !passwordFile.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
            passwordFile.write(passwordLine(password)) < 0 || !passwordFile.flush()) {
            r.error = QCoreApplication::translate("pelta::DatabaseBackup",
                                                  "Cannot write the password file for pg_dump: %1")
                          .arg(passwordFile.errorString());
            return r;
        }
        // Closed so that the line is on disk before pg_dump reads it; the QTemporaryFile object
        // still deletes the file when this function returns.
        passwordFile.close();
        run.environment.remove(QStringLiteral("PGPASSWORD")); // it would take precedence over the file
        run.environment.insert(QStringLiteral("PGPASSFILE"), passwordFile.fileName());
    }
    QString failure;
    // An empty runner falls back to runProgram.
    if (!(runner ? runner : ProgramRunner(runProgram))(run, &failure)) {
        r.error = QCoreApplication::translate("pelta::DatabaseBackup", "pg_dump of the server %1 failed: %2")
                      .arg(u.host(), failure);
        QFile::remove(partial);
        return r;
    }
    // Follows the same order as the SQLite path: the old dump is removed, then the partial one is
    // renamed.
    QFile::remove(r.file);
    r.ok = QFile::rename(partial, r.file);
    if (!r.ok)
        r.error =
            QCoreApplication::translate("pelta::DatabaseBackup", "Cannot rename the backup %1").arg(r.file);
    return r;
}

} // namespace

bool runProgram(const ProgramRun& run, QString* error) {
    QProcess p;
    p.setProcessEnvironment(run.environment);
    p.start(run.program, run.arguments);
    // waitForFinished also returns false when the program could not start, so errorString() covers
    // both a start failure and the 600000 ms (ten-minute) timeout. The process is then killed and
    // given 5 seconds to end.
    if (!p.waitForFinished(600000)) {
        if (error) *error = p.errorString();
        p.kill();
        p.waitForFinished(5000);
        return false;
    }
    // A crash or any non-zero exit code counts as failure, with the program's trimmed standard
    // error as the message.
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return true;
    if (error) *error = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return false;
}

BackupResult backupDatabase(const QString& location, const QString& targetDirectory,
                            const ProgramRunner& runner) {
    // mkpath also succeeds when the directory already exists, so only a directory that cannot be
    // created stops the backup.
    if (!QDir().mkpath(targetDirectory)) {
        BackupResult r;
        r.error =
            QCoreApplication::translate("pelta::DatabaseBackup", "Cannot create the backup directory %1")
                .arg(targetDirectory);
        return r;
    }
    if (schema::isServerLocation(location)) return backupServer(location, targetDirectory, runner);
    // For SQLite the location is a directory, and the database file inside it has the same name as
    // the backup file.
    return backupSqlite(QDir(location).filePath(QLatin1String(store::kDatabaseFileName)), targetDirectory);
}

} // namespace pelta
