// Structure of a table as the store creates it: fields in physical order, primary key, named indexes.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace store {

enum class FieldType {
    AutoInc,  // 32-bit key assigned by the table on append; readable right after post
    Integer,  // 32-bit signed
    SmallInt, // 16-bit signed
    Float,    // double
    Date,
    Time,
    DateTime,
    Logical,
    Alpha, // text of at most `size` characters: longer text is cut at `size` on write
    Memo,  // text of any length
    Blob,  // bytes of any length, returned exactly
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::Integer;
    int size = 0; // characters of an Alpha field; 0 otherwise
};

struct IndexDef {
    QString name;       // the name callers select the index by, e.g. "Patient_Existant"
    QStringList fields; // key fields in order
    bool unique = false;
    bool caseInsensitive = false; // text keys compare and order without regard to case
};

struct TableDef {
    QString name;            // table name without extension, e.g. "Patient"
    QList<FieldDef> fields;  // physical order
    QStringList primaryKey;  // empty: no primary key
    QList<IndexDef> indexes; // named secondary indexes

    const FieldDef* field(const QString& fieldName) const; // case-insensitive; nullptr when absent
};

// "Patient.DB", "patient.db" and "Patient" all name the table "Patient".
QString tableNameOf(const QString& fileOrTableName);

} // namespace store
