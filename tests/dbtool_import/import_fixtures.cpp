/*
 * Builds the databases the import tests work on and reads them back. makeTarget creates a practice
 * home through practice::createPractice and connects its database. makeSource creates an empty
 * database at a fresh location, and both register an alias numbered from one shared counter.
 * addRow and fieldOf write and read single rows through store::Table, and writeAsParadox dumps
 * each table of a database as a Paradox file. createAccessShapedTables and posLines produce tables
 * and sequence text in the older posture product's shape.
 */
#include "import_fixtures.h"

#include "paradox_practice.h"
#include "store/aliases.h"
#include "store/table.h"

#include <practice/practice_creation.h>

#include <QDir>

namespace importtest {
namespace {
// Shared by both prefixes, so TARGET_1, SOURCE_2, TARGET_3 and so on never give two databases the
// same alias in one process.
int g_aliases = 0; // alias names of one test program; never shared between threads

QString newAlias(const QString& prefix) {
    return QStringLiteral("%1_%2").arg(prefix).arg(++g_aliases);
}
} // namespace

TargetHome makeTarget(testsupport::Backend backend) {
    TargetHome t;
    t.home = testsupport::scratchDir(QStringLiteral("import-home"));
    practice::CreatedPractice created;
    QString error;
    // For SQLite an empty location is passed and createPractice chooses one; the location it
    // reports is what the alias points to. A failed creation stops the whole program through
    // qFatal.
    const QString location = backend == testsupport::Backend::SQLite
                                 ? QString()
                                 : testsupport::freshLocation(backend, QStringLiteral("tgt"));
    if (!practice::createPractice(t.home, location, &created, &error)) qFatal("%s", qPrintable(error));
    t.location = created.location;
    const QString alias = newAlias(QStringLiteral("TARGET"));
    store::aliases::add(alias, t.location);
    t.db = std::make_unique<store::Database>(alias, alias);
    // The practice database already exists, so it is connected without Create.
    t.db->connect();
    return t;
}

SourceDb makeSource(testsupport::Backend backend, const QString& prefix) {
    SourceDb s;
    s.location = testsupport::freshLocation(backend, prefix);
    const QString alias = newAlias(QStringLiteral("SOURCE"));
    store::aliases::add(alias, s.location);
    s.db = std::make_unique<store::Database>(alias, alias);
    // Create mode, because nothing exists yet at the new location.
    s.db->connect(store::Database::OpenMode::Create);
    return s;
}

int addRow(store::Database& db, const QString& table, const QVariantMap& values) {
    store::Table t(db, table);
    t.open();
    t.append();
    for (auto it = values.begin(); it != values.end(); ++it)
        t.setValue(it.key(), it.value());
    t.post();
    // After post the row holds its generated key, read from the first autoincrement field of the
    // table definition. A table with none yields 0.
    for (const store::FieldDef& f : t.definition().fields)
        if (f.type == store::FieldType::AutoInc) return t.asInteger(f.name);
    return 0;
}

qint64 rows(store::Database& db, const QString& table) {
    return db.recordCount(table);
}

QVariant fieldOf(store::Database& db, const QString& table, const QString& keyField, const QVariant& key,
                 const QString& field) {
    store::Table t(db, table);
    t.open();
    // A missing row gives the text "<no row>" rather than a null, so a comparison against an
    // expected value fails and shows that text.
    if (!t.locate({keyField}, {key})) return QStringLiteral("<no row>");
    const store::FieldDef* f = t.definition().field(field);
    // BLOB fields come back as bytes. A null field comes back as an invalid QVariant, which
    // compares equal to QVariant().
    if (f && f->type == store::FieldType::Blob) return t.asBlob(field);
    return t.isNull(field) ? QVariant() : t.value(field);
}

bool writeAsParadox(store::Database& db, const QString& dir) {
    using namespace testsupport;
    // One file per table, named upper-case plus .DB (table Mesure becomes MESURE.DB), keyed by as
    // many fields as the primary key has. Nulls go in as invalid QVariants and BLOBs as bytes. The
    // first failed write returns false and leaves the files already written.
    QDir().mkpath(dir);
    for (const QString& name : db.tableNames()) {
        const store::TableDef def = db.tableDef(name);
        const QList<ParadoxFieldSpec> fields = paradoxFields(def);
        ParadoxWriter writer(fields, int(def.primaryKey.size()));
        store::Table t(db, name);
        t.open();
        for (; !t.eof(); t.next()) {
            QVariantList row;
            for (const store::FieldDef& f : def.fields)
                row << (t.isNull(f.name)                   ? QVariant()
                        : f.type == store::FieldType::Blob ? QVariant(t.asBlob(f.name))
                                                           : t.value(f.name));
            writer.addRow(row);
        }
        if (!writer.write(QDir(dir).filePath(name.toUpper() + QStringLiteral(".DB")))) return false;
    }
    return true;
}

void createAccessShapedTables(store::Database& db) {
    using store::FieldDef;
    using store::FieldType;
    // Every text column is Alpha, of the given size.
    auto text = [](const char* n, int size) { return FieldDef{QLatin1String(n), FieldType::Alpha, size}; };
    db.createTable(
        {QStringLiteral("Patients"),
         {text("Code_Patient", 5), text("Nom_Patient", 30), text("Prenom_Patient", 30),
          text("Adresse1_Patient", 30), text("Adresse2_Patient", 30), text("Ville_Patient", 50),
          text("CodePostal_Patient", 5), text("Telephone1_Patient", 15), text("Telephone2_Patient", 15),
          text("Sexe_Patient", 1), text("Classe_Patient", 1), text("Date_Naissance_Patient", 10),
          text("Poids_Patient", 5), text("Pointure_Patient", 5), text("Taille_Patient", 5),
          text("Commentaire_Patient", 100)},
         {QStringLiteral("Code_Patient")},
         {}});
    db.createTable({QStringLiteral("Sequences"),
                    {text("Code_Patient", 5), text("Num_Sequence", 50), text("Type_Sequence", 30),
                     text("Frequence_Sequence", 10), text("Duree_Sequence", 10), text("Date_Sequence", 50),
                     text("Heure_Sequence", 50), text("Commentaire_Sequence", 200)},
                    {},
                    {}});
    db.createTable({QStringLiteral("Exercices"),
                    {text("Code_Patient", 5), text("Type_Jeu", 3), text("Code_Jeu", 25),
                     FieldDef{QStringLiteral("Date_Exercice"), FieldType::DateTime, 0},
                     FieldDef{QStringLiteral("Heure_Exercice"), FieldType::DateTime, 0},
                     FieldDef{QStringLiteral("Performance_Exercice"), FieldType::Integer, 0},
                     text("Commentaire_Exercice", 200)},
                    {},
                    {}});
    store::TableDef types{QStringLiteral("Types"),
                          {text("Code_Type_Acquisition", 30), text("Type_Yeux", 2),
                           text("Frequence_Type_Acquisition", 50), text("Duree_Type_Acquisition", 50)},
                          {},
                          {}};
    // Ten measures times three bounds make 30 Float columns, for example Type_Surface_Min,
    // Type_Surface_Max and Type_Surface_Normal.
    for (const char* p :
         {"Moyen_X", "Moyen_Y", "Surface", "Longueur", "LFS", "Romberg", "Variance", "VFY", "AN02X", "AN02Y"})
        for (const char* e : {"_Min", "_Max", "_Normal"})
            types.fields << FieldDef{QStringLiteral("Type_") + QLatin1String(p) + QLatin1String(e),
                                     FieldType::Float, 0};
    db.createTable(types);
}

// Line i holds x = i*0.5 and y = -i*0.25 with two decimals and a CRLF. For example, i = 3 gives
// "1.50,-0.75".
QByteArray posLines(int lines) {
    QByteArray text;
    for (int i = 0; i < lines; ++i)
        text += QByteArray::number(i * 0.5, 'f', 2) + ',' + QByteArray::number(-i * 0.25, 'f', 2) + "\r\n";
    return text;
}

} // namespace importtest
