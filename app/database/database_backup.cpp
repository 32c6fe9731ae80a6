#include "database_backup.h"

#include <QCoreApplication>

#include "schema/locations.h"
#include "store/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <sqlite3.h>

namespace pelta {
namespace {

BackupResult backupSqlite(const QString& sourceFile, const QString& target) {
    BackupResult r;
    r.file = QDir(target).filePath(QLatin1String(store::kDatabaseFileName));
    const QString temporary = r.file + QStringLiteral(".part");
    QFile::remove(temporary);
    sqlite3* src = nullptr;
    sqlite3* dst = nullptr;
    auto fail = [&](const QString& what, sqlite3* db) {
        r.ok = false;
        r.error = QStringLiteral("%1: %2").arg(what, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString());
        return r;
    };
    if (sqlite3_open_v2(QFile::encodeName(sourceFile).constData(), &src, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        fail(QCoreApplication::translate("pelta::DatabaseBackup", "Cannot open the database %1")
                 .arg(sourceFile),
             src);
        sqlite3_close(src);
        return r;
    }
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
            rc = sqlite3_backup_step(backup, 256);
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(20);
        } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        sqlite3_backup_finish(backup);
    }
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
    QFile::remove(r.file);
    if (!QFile::rename(temporary, r.file)) {
        r.error = QCoreApplication::translate("pelta::DatabaseBackup", "Cannot rename %1 to %2")
                      .arg(temporary, r.file);
        return r;
    }
    r.ok = true;
    return r;
}

BackupResult backupServer(const QString& url, const QString& target) {
    BackupResult r;
    const QString pgDump = QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
    if (pgDump.isEmpty()) {
        r.error = QCoreApplication::translate(
                      "pelta::DatabaseBackup",
                      "pg_dump is not installed: the server %1 cannot be backed up from here")
                      .arg(QUrl(url).host());
        return r;
    }
    const QUrl u(url);
    QUrl connection = u;
    connection.setQuery(QString());
    r.file = QDir(target).filePath(QStringLiteral("pelta.sql"));
    QProcess p;
    QStringList args{QStringLiteral("--file=") + r.file + QStringLiteral(".part"),
                     QStringLiteral("--no-owner")};
    const QString query = u.query();
    const int at = query.indexOf(QLatin1String("schema="));
    if (at >= 0) args << QStringLiteral("--schema=") + query.mid(at + 7).section(QLatin1Char('&'), 0, 0);
    args << connection.toString();
    p.start(pgDump, args);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        r.error = QCoreApplication::translate("pelta::DatabaseBackup", "pg_dump of the server %1 failed: %2")
                      .arg(u.host(), QString::fromLocal8Bit(p.readAllStandardError()).trimmed());
        QFile::remove(r.file + QStringLiteral(".part"));
        return r;
    }
    QFile::remove(r.file);
    r.ok = QFile::rename(r.file + QStringLiteral(".part"), r.file);
    if (!r.ok)
        r.error =
            QCoreApplication::translate("pelta::DatabaseBackup", "Cannot rename the backup %1").arg(r.file);
    return r;
}

} // namespace

BackupResult backupDatabase(const QString& location, const QString& targetDirectory) {
    if (!QDir().mkpath(targetDirectory)) {
        BackupResult r;
        r.error =
            QCoreApplication::translate("pelta::DatabaseBackup", "Cannot create the backup directory %1")
                .arg(targetDirectory);
        return r;
    }
    if (schema::isServerLocation(location)) return backupServer(location, targetDirectory);
    return backupSqlite(QDir(location).filePath(QLatin1String(store::kDatabaseFileName)), targetDirectory);
}

} // namespace pelta
