// A workbook read back by a reader other than the one that wrote it: python3-openpyxl, through a short script
// that prints every sheet's cells as JSON.
#pragma once

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <map>

namespace exporttest {

struct Sheets {
    QString error;                      // why the workbook could not be read; empty when it was
    QStringList names;                  // in workbook order
    std::map<QString, QJsonArray> rows; // per sheet: rows of cells (numbers, strings, null)
};

inline Sheets readWorkbook(const QString& path) {
    static const char* script = R"(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1], read_only=True, data_only=True)
out = {"names": book.sheetnames, "rows": {}}
for ws in book.worksheets:
    out["rows"][ws.title] = [list(r) for r in ws.iter_rows(values_only=True)]
json.dump(out, sys.stdout)
)";
    Sheets s;
    QProcess p;
    // The system's interpreter, where the Debian package puts openpyxl.
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
                               ? QStringLiteral("/usr/bin/python3")
                               : QStringLiteral("python3");
    p.start(python, {QStringLiteral("-c"), QString::fromLatin1(script), path});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        s.error = QStringLiteral("openpyxl could not read %1 (python3-openpyxl is needed): %2")
                      .arg(path, QString::fromLocal8Bit(p.readAllStandardError()));
        return s;
    }
    const QJsonObject root = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    for (const QJsonValue& n : root.value(QStringLiteral("names")).toArray())
        s.names << n.toString();
    const QJsonObject rows = root.value(QStringLiteral("rows")).toObject();
    for (auto it = rows.begin(); it != rows.end(); ++it)
        s.rows[it.key()] = it.value().toArray();
    return s;
}

} // namespace exporttest
