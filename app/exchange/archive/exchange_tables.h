// The tables of an exchange archive: the practice's patient, examination, measurement, measurement-record and
// force-platform tables under names starting with "Tmp", and beside them the names the rows' keys stand for
// (profession, pathology, prescriber, norm). An archive holds them in one SQLite file, or, when written by
// the older program, as Paradox tables "Tmp*.DB".
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace exchange {

// Format of the archives this program writes, in their manifest. An archive of a newer format is refused.
inline constexpr int kArchiveFormat = 1;
// The SQLite file inside an archive, and the manifest (JSON: format, counts).
inline constexpr const char* kTablesEntry = "TmpExchange.sqlite";
inline constexpr const char* kManifestEntry = "manifest.json";

// Practice table (lower case, as "patient") -> exchange table ("TmpPat").
const QHash<QString, QString>& exchangeNames();
// The tables an archive cannot do without (TmpPat, TmpExa, TmpMes, TmpData).
QStringList requiredExchangeTables();

} // namespace exchange
