// The tables the store tests work on, and a helper adding a patient.
#pragma once

#include "store/fielddef.h"
#include "store/table.h"

#include <QDate>

namespace storetest {

using namespace store;

// Patient has ten fields, an auto-increment key PK_PAT and one index. The index is unique over
// NOM, PRENOM and BIRTHDT, so a second patient with the same name, first name and birth date is
// refused when posted. The store tests build their key-violation and index-order cases on this
// index.
inline TableDef patientDef() {
    TableDef t;
    t.name = QStringLiteral("Patient");
    t.fields = {
        {QStringLiteral("PK_PAT"), FieldType::AutoInc, 0}, {QStringLiteral("FK_USE"), FieldType::Integer, 0},
        {QStringLiteral("NOM"), FieldType::Alpha, 30},     {QStringLiteral("PRENOM"), FieldType::Alpha, 30},
        {QStringLiteral("BIRTHDT"), FieldType::Date, 0},   {QStringLiteral("HEURE"), FieldType::Time, 0},
        {QStringLiteral("POIDS"), FieldType::Float, 0},    {QStringLiteral("ACTIF"), FieldType::Logical, 0},
        {QStringLiteral("NOTE"), FieldType::Memo, 0},      {QStringLiteral("SEXE"), FieldType::Alpha, 1}};
    t.primaryKey = {QStringLiteral("PK_PAT")};
    // Each index entry lists a name, its fields in order, and a unique flag as the third member.
    // Tests elsewhere add a fourth member for case-insensitive indexes.
    t.indexes = {{QStringLiteral("Patient_Existant"),
                  {QStringLiteral("NOM"), QStringLiteral("PRENOM"), QStringLiteral("BIRTHDT")},
                  true}};
    return t;
}

// The non-unique IDDate index orders exams by patient, then by date within each patient. The
// master-detail test reads the exams through it.
inline TableDef examDef() {
    TableDef t;
    t.name = QStringLiteral("Examen");
    t.fields = {{QStringLiteral("PK_EXA"), FieldType::AutoInc, 0},
                {QStringLiteral("FK_PAT"), FieldType::Integer, 0},
                {QStringLiteral("DATE_EXA"), FieldType::Date, 0},
                {QStringLiteral("INTITULE"), FieldType::Alpha, 60}};
    t.primaryKey = {QStringLiteral("PK_EXA")};
    t.indexes = {{QStringLiteral("IDDate"), {QStringLiteral("FK_PAT"), QStringLiteral("DATE_EXA")}, false}};
    return t;
}

// Data has only a primary key, an image count, a size and one BLOB field, which the byte
// round-trip tests write and read back.
inline TableDef dataDef() {
    TableDef t;
    t.name = QStringLiteral("Data");
    t.fields = {{QStringLiteral("ID_Acq"), FieldType::AutoInc, 0},
                {QStringLiteral("NbImages"), FieldType::Integer, 0},
                {QStringLiteral("DimImage"), FieldType::SmallInt, 0},
                {QStringLiteral("Data"), FieldType::Blob, 0}};
    t.primaryKey = {QStringLiteral("ID_Acq")};
    return t;
}

// The helper appends, sets only NOM, PRENOM and BIRTHDT, and posts, so every other field is null.
// The posted row stays current, which lets callers read PK_PAT right after the call. A failed post
// lets the StoreError escape to the caller.
inline void addPatient(Table& t, const QString& nom, const QString& prenom, const QDate& birth) {
    t.append();
    t.setString(QStringLiteral("NOM"), nom);
    t.setString(QStringLiteral("PRENOM"), prenom);
    t.setDate(QStringLiteral("BIRTHDT"), birth);
    t.post();
}

} // namespace storetest
