/*
 * Maps a store table definition to the Paradox field specs that ParadoxWriter takes, and lays out
 * a row's values in that same field order.
 */
#include "paradox_practice.h"

namespace testsupport {

QList<ParadoxFieldSpec> paradoxFields(const store::TableDef& def) {
    QList<ParadoxFieldSpec> fields;
    for (const store::FieldDef& f : def.fields) {
        // A field type with no case below stays Long with size 0.
        quint8 type = paradox::Long;
        int size = 0;
        switch (f.type) {
        case store::FieldType::AutoInc:
            type = paradox::AutoInc;
            break;
        case store::FieldType::Integer:
            type = paradox::Long;
            break;
        case store::FieldType::SmallInt:
            type = paradox::Short;
            break;
        case store::FieldType::Float:
            type = paradox::Number;
            break;
        case store::FieldType::Date:
            type = paradox::Date;
            break;
        case store::FieldType::Time:
            type = paradox::Time;
            break;
        case store::FieldType::DateTime:
            type = paradox::Timestamp;
            break;
        case store::FieldType::Logical:
            type = paradox::Logical;
            break;
        case store::FieldType::Alpha:
            type = paradox::Alpha;
            size = f.size;
            break;
        case store::FieldType::Memo:
            type = paradox::Memo;
            // 20 bytes: ParadoxWriter keeps the first 10 bytes of the value in the record and uses
            // the last 10 for the .MB pointer, the length and a modifier.
            size = 20;
            break;
        case store::FieldType::Blob:
            type = paradox::Blob;
            size = 20;
            break;
        }
        fields << ParadoxFieldSpec{f.name, type, size};
    }
    return fields;
}

QVariantList paradoxRow(const store::TableDef& def, const QVariantMap& values) {
    QVariantList row;
    row.reserve(def.fields.size());
    for (const store::FieldDef& f : def.fields)
        row << values.value(f.name);
    return row;
}

} // namespace testsupport
