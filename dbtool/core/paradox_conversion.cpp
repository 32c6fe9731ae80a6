#include "paradox_conversion.h"

#include "legacy/legacy_error.h"
#include "legacy/paradox_table.h"
#include "schema/tables.h"
#include "store/database.h"
#include "store/error.h"
#include "store/fielddef.h"
#include "store/table.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <memory>
#include <vector>

namespace basetool {
namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("basetool::ParadoxConversion", text);
}

// The .DB files of `dataDir`, sorted by name.
QStringList paradoxTableFiles(const QString& dataDir) {
    QStringList files;
    for (const QString& name : QDir(dataDir).entryList(QDir::Files, QDir::Name))
        if (name.endsWith(QLatin1String(".db"), Qt::CaseInsensitive)) files << name;
    return files;
}

store::FieldType storeType(legacy::ParadoxType type) {
    using legacy::ParadoxType;
    switch (type) {
    case ParadoxType::Alpha:
        return store::FieldType::Alpha;
    case ParadoxType::Date:
        return store::FieldType::Date;
    case ParadoxType::Short:
        return store::FieldType::SmallInt;
    case ParadoxType::Long:
        return store::FieldType::Integer;
    case ParadoxType::Currency:
    case ParadoxType::Number:
    case ParadoxType::Bcd:
        return store::FieldType::Float;
    case ParadoxType::Logical:
        return store::FieldType::Logical;
    case ParadoxType::Memo:
    case ParadoxType::FormattedMemo:
        return store::FieldType::Memo;
    case ParadoxType::Blob:
    case ParadoxType::Ole:
    case ParadoxType::Graphic:
    case ParadoxType::Bytes:
        return store::FieldType::Blob;
    case ParadoxType::Time:
        return store::FieldType::Time;
    case ParadoxType::Timestamp:
        return store::FieldType::DateTime;
    case ParadoxType::AutoInc:
        return store::FieldType::AutoInc;
    }
    return store::FieldType::Memo;
}

// The store table for a Paradox table: same name, fields and primary key (its first key fields). The store
// gives an auto-increment field its own counter only as the sole primary key; elsewhere it keeps its values
// as an integer.
store::TableDef tableDefOf(const legacy::ParadoxTable& table) {
    store::TableDef def;
    def.name = store::tableNameOf(QFileInfo(table.path()).fileName());
    const QList<legacy::ParadoxField>& fields = table.fields();
    for (int i = 0; i < table.primaryKeyFieldCount() && i < fields.size(); ++i)
        def.primaryKey << fields[i].name;
    for (const legacy::ParadoxField& f : fields) {
        store::FieldDef field{f.name, storeType(f.type), 0};
        if (field.type == store::FieldType::Alpha) field.size = f.size;
        const bool soleKey =
            def.primaryKey.size() == 1 && def.primaryKey.first().compare(f.name, Qt::CaseInsensitive) == 0;
        if (field.type == store::FieldType::AutoInc && !soleKey) field.type = store::FieldType::Integer;
        def.fields << field;
    }
    return def;
}

// The older programs stored the users' passwords scrambled byte by byte: those bytes are kept as they are
// (one character per byte), not read through the table's code page, so that the upgrade can unscramble them.
bool isScrambledPassword(const store::TableDef& def, const legacy::ParadoxField& field) {
    return field.type == legacy::ParadoxType::Alpha &&
           field.name.compare(QLatin1String("PASS_WD"), Qt::CaseInsensitive) == 0 &&
           (def.name.compare(QLatin1String("User"), Qt::CaseInsensitive) == 0 ||
            def.name.compare(QLatin1String("Users"), Qt::CaseInsensitive) == 0);
}

QString rawText(const legacy::ParadoxTable& source, qint64 row, const legacy::ParadoxField& field) {
    const QByteArray record = source.rawRecord(row);
    QByteArray bytes = record.mid(field.offset, field.width);
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0) bytes.truncate(end);
    return QString::fromLatin1(bytes);
}

// Fields the upgrade steps rename, by their older names: an index of the practice on the newer name is built
// on the older one, and follows the field when the upgrade renames it.
QString olderFieldName(const QString& table, const QString& field) {
    if (table.compare(QLatin1String("Patient"), Qt::CaseInsensitive) == 0 &&
        field.compare(QLatin1String("DATE_PAT"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("DATE");
    if (table.compare(QLatin1String("Examen"), Qt::CaseInsensitive) == 0 &&
        field.compare(QLatin1String("DATE_EXA"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("DATE");
    return {};
}

// Copies the rows of `source` into the new table `def` in primary order.
void copyRows(const legacy::ParadoxTable& source, const store::TableDef& def, store::Database& db,
              const QString& file, const ParadoxProgress& progress) {
    db.createTable(def);
    store::Table target(db, def.name);
    target.open(store::Table::OpenMode::Exclusive);
    const qint64 total = source.rowCount();
    if (progress) progress(file, 0, total);
    QElapsedTimer sinceReport;
    sinceReport.start();
    const QList<legacy::ParadoxField>& fields = source.fields();
    for (qint64 row = 0; row < total; ++row) {
        target.append();
        for (int i = 0; i < fields.size(); ++i) {
            const QVariant value = source.value(row, i);
            if (value.isNull()) continue;
            if (isScrambledPassword(def, fields[i]))
                target.setValue(fields[i].name, rawText(source, row, fields[i]));
            else
                target.setValue(fields[i].name, fields[i].isBlob() ? QVariant(source.blob(row, i)) : value);
        }
        try {
            target.post();
        } catch (const store::StoreError& e) {
            throw store::StoreError(
                e.code(), e.object(),
                tr("%1, row %2: %3").arg(QDir::toNativeSeparators(file)).arg(row + 1).arg(e.message()));
        }
        if (progress && sinceReport.elapsed() >= 500) {
            progress(file, row + 1, total);
            sinceReport.restart();
        }
    }
    target.close();
    // The secondary indexes lived in files of their own that are not read: those the practice defines for
    // this table are built again, when the table has their fields.
    for (const store::TableDef& known : schema::practiceTables()) {
        if (known.name.compare(def.name, Qt::CaseInsensitive) != 0) continue;
        for (store::IndexDef index : known.indexes) {
            bool hasFields = true;
            for (QString& f : index.fields) {
                if (def.field(f)) continue;
                const QString older = olderFieldName(def.name, f);
                if (!older.isEmpty() && def.field(older))
                    f = older;
                else
                    hasFields = false;
            }
            if (hasFields) db.createIndex(def.name, index);
        }
    }
    if (progress) progress(file, total, total);
}

// Files that belong to the Paradox tables: those sharing a table's name, whatever their extension, and the
// network control and lock files the engine left.
QStringList paradoxFiles(const QString& dataDir, const QStringList& tableFiles) {
    QStringList bases;
    for (const QString& f : tableFiles)
        bases << QFileInfo(f).completeBaseName().toLower();
    static const QStringList controlFiles{QStringLiteral("pdoxusrs.net"), QStringLiteral("pdoxusrs.lck"),
                                          QStringLiteral("paradox.lck"), QStringLiteral("pdoxusrs.ctl")};
    QStringList files;
    for (const QString& name : QDir(dataDir).entryList(QDir::Files, QDir::Name)) {
        const QString lower = name.toLower();
        if (lower == QLatin1String(store::kDatabaseFileName) ||
            lower.startsWith(QLatin1String("pelta.sqlite")))
            continue;
        if (bases.contains(QFileInfo(lower).completeBaseName()) || controlFiles.contains(lower))
            files << name;
    }
    return files;
}

// Moves the Paradox files into a new folder "paradox-<date>" of `dataDir` (with "-2", "-3"… when one of that
// day exists). Returns the folder, or an empty string with `error` set.
QString keepParadoxFiles(const QString& dataDir, const QStringList& tableFiles, QString* error) {
    QDir data(dataDir);
    const QString base = QStringLiteral("paradox-") + QDate::currentDate().toString(Qt::ISODate);
    QString folder = base;
    for (int n = 2; data.exists(folder); ++n)
        folder = base + QStringLiteral("-%1").arg(n);
    if (!data.mkdir(folder)) {
        *error = tr("cannot create the folder %1").arg(QDir::toNativeSeparators(data.filePath(folder)));
        return {};
    }
    for (const QString& name : paradoxFiles(dataDir, tableFiles)) {
        const QString to = data.filePath(folder + QLatin1Char('/') + name);
        if (!QFile::rename(data.filePath(name), to)) {
            *error = tr("cannot move %1 to %2")
                         .arg(QDir::toNativeSeparators(data.filePath(name)), QDir::toNativeSeparators(to));
            return {};
        }
    }
    return data.filePath(folder);
}

} // namespace

bool holdsParadoxTables(const QString& dataDir) {
    return !paradoxTableFiles(dataDir).isEmpty();
}

CommandResult convertParadoxData(const QString& dataDir, store::Database& db, const ParadoxProgress& progress,
                                 ParadoxConversionReport* report) {
    const QStringList files = paradoxTableFiles(dataDir);
    const QDir data(dataDir);
    ParadoxConversionReport done;
    std::vector<std::unique_ptr<legacy::ParadoxTable>> tables;
    QList<store::TableDef> defs;
    try {
        for (const QString& file : files) {
            tables.push_back(std::make_unique<legacy::ParadoxTable>(data.filePath(file)));
            defs << tableDefOf(*tables.back());
            if (db.tableExists(defs.last().name))
                return CommandResult::failure(tr("%1: the table %2 is already in %3; nothing was converted")
                                                  .arg(QDir::toNativeSeparators(data.filePath(file)),
                                                       defs.last().name, db.description()));
        }
    } catch (const legacy::LegacyError& e) {
        return CommandResult::failure(e.message() + tr("; nothing was converted"));
    } catch (const store::StoreError& e) {
        return CommandResult::failure(e.message() + tr("; nothing was converted"));
    }

    const auto restoreCopy = qScopeGuard([&db] {
        try {
            db.setAutoCheckpoint(true);
        } catch (const store::StoreError&) {
            // The connection is gone: the next one copies as usual.
        }
    });
    try {
        // The commit of a large conversion would copy the whole log into the database file without a word
        // of progress: the copy is made after it, with progress.
        db.setAutoCheckpoint(false);
        db.transaction();
    } catch (const store::StoreError& e) {
        return CommandResult::failure(e.message());
    }
    QString failure;
    try {
        for (std::size_t i = 0; i < tables.size(); ++i) {
            copyRows(*tables[i], defs[qsizetype(i)], db, data.filePath(files[qsizetype(i)]), progress);
            done.tables << defs[qsizetype(i)].name;
            done.rows += tables[i]->rowCount();
        }
        db.commit();
    } catch (const legacy::LegacyError& e) {
        failure = e.message();
    } catch (const store::StoreError& e) {
        failure = e.message();
    }
    if (!failure.isEmpty()) {
        try {
            if (db.inTransaction()) db.rollback();
        } catch (const store::StoreError& e) {
            return CommandResult::failure(failure + tr("; undoing the conversion failed too: ") +
                                          e.message());
        }
        return CommandResult::failure(
            failure + tr("; nothing was converted and the Paradox files stay where they are"));
    }

    try {
        db.checkpoint([&progress] {
            if (progress) progress(QString(), -1, -1);
        });
    } catch (const store::StoreError&) {
        // The converted tables are committed in the log, which the database reads as its own; a later commit
        // copies it into the file.
    }

    // Free the files before moving them.
    tables.clear();
    QString error;
    done.keptIn = keepParadoxFiles(dataDir, files, &error);
    if (report) *report = done;
    if (done.keptIn.isEmpty())
        return CommandResult::failure(
            tr("the Paradox tables of %1 are converted into %2, but their files could not be put aside: %3")
                .arg(QDir::toNativeSeparators(dataDir), db.description(), error));
    return CommandResult::success();
}

} // namespace basetool
