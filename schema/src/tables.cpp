/*
 * Describes each table of the practice database as a store::TableDef: its name, its fields in
 * physical order, its primary key fields and its named indexes. Small helpers turn a field name
 * into a FieldDef of one type; only alpha fields carry a size, the others pass 0. Each table has
 * its own builder. practiceTables() calls the builders once into a static list in creation order,
 * and practiceTable() searches that list without regard to case and returns pointers into it.
 */
#include "schema/tables.h"

namespace schema {
namespace {

using store::FieldDef;
using store::FieldType;
using store::IndexDef;
using store::TableDef;

// Every AutoInc field below is its table's primary key, and code that appends rows, such as
// addStarterLists, leaves it unset.
FieldDef autoInc(const char* name) {
    return {name, FieldType::AutoInc, 0};
}
FieldDef integer(const char* name) {
    return {name, FieldType::Integer, 0};
}
FieldDef smallInt(const char* name) {
    return {name, FieldType::SmallInt, 0};
}
FieldDef number(const char* name) {
    return {name, FieldType::Float, 0};
}
FieldDef date(const char* name) {
    return {name, FieldType::Date, 0};
}
FieldDef time(const char* name) {
    return {name, FieldType::Time, 0};
}
FieldDef logical(const char* name) {
    return {name, FieldType::Logical, 0};
}
// The size is the maximum length in characters. For example, Plates.Name is 20, matching the limit
// noted for plate names.
FieldDef alpha(const char* name, int size) {
    return {name, FieldType::Alpha, size};
}
FieldDef memo(const char* name) {
    return {name, FieldType::Memo, 0};
}
FieldDef blob(const char* name) {
    return {name, FieldType::Blob, 0};
}

TableDef patient() {
    // The unique Patient_Existant index rejects a second patient with the same NOM, PRENOM and
    // BIRTHDT.
    return {kPatient,
            {autoInc("PK_PAT"),    integer("FK_USE"),    alpha("DOSSIER", 15), date("DATE_PAT"),
             alpha("NOM", 30),     alpha("PRENOM", 30),  date("BIRTHDT"),      alpha("BIRTHPLACE", 30),
             alpha("SEXE", 1),     alpha("ADRESSE", 60), alpha("CP", 15),      alpha("VILLE", 30),
             alpha("TELOFF", 30),  alpha("TELPRV", 30),  integer("FK_PRO"),    memo("NOTE"),
             alpha("POINTURE", 6), alpha("POIDS", 6),    alpha("TAILLE", 6),   alpha("FLAG", 1),
             integer("FLAG1"),     integer("FLAG2"),     integer("CLASSE")},
            {"PK_PAT"},
            {{kIdxPatientExistant, {"NOM", "PRENOM", "BIRTHDT"}, true}}};
}

TableDef examen() {
    // FK_PAT, FK_PRE and FK_PTH hold keys of Patient, Pres and Path as plain integers with no
    // declared constraint. References must therefore be counted or moved before a lookup row is
    // deleted.
    return {kExamen,
            {autoInc("PK_EXA"), integer("FK_USE"), date("DATE_EXA"), integer("FK_PAT"), alpha("INTITULE", 60),
             alpha("POIDS", 6), alpha("TAILLE", 6), alpha("POINTURE", 6), integer("FK_PRE"), date("PRESCDT"),
             alpha("PRESC", 60), memo("NOTE"), integer("FK_PTH"), alpha("FichierDataDos", 12),
             integer("FLAG1"), integer("FLAG2"), integer("VP"), integer("CLASSE")},
            {"PK_EXA"},
            {{kIdxExamenByDate, {"FK_PAT", "DATE_EXA"}, false}, {kIdxExamenByPatient, {"FK_PAT"}, false}}};
}

TableDef mesure() {
    return {kMesure,
            {autoInc("PK_MES"), time("HEURE"), memo("NOTE"), alpha("TYPE", 1), integer("NBIMAGE"),
             number("DUREE"), number("FREQUENCE"), integer("FK_EXA"), integer("FK_USE"), integer("FK_DAT"),
             logical("DIAGONALE"), integer("FLAG1"), integer("FLAG2"), alpha("Video_left", 64),
             alpha("Video_right", 64)},
            {"PK_MES"},
            {{kIdxMesureByTime, {"FK_EXA", "HEURE"}, false}, {kIdxMesureByExamen, {"FK_EXA"}, false}}};
}

// The engine's measurement records; Data holds the image stream, raw or zlib-compressed (Zipped = 1).
TableDef data() {
    return {kData,
            {autoInc("ID_Acq"), smallInt("TypeAcq"), smallInt("NbImages"), smallInt("Frequence"),
             smallInt("DimImage"), integer("ID_Pla"), number("Poids"), blob("Data"), integer("VP"),
             integer("I1"), integer("I2"), integer("I3"), integer("I4"), integer("I5"), integer("I6"),
             integer("I7"), integer("I8"), integer("Zipped")},
            {"ID_Acq"},
            {}};
}

TableDef prof() {
    // The Profession existante index is not unique, so the layout allows duplicate names;
    // addStarterLists checks for a name before appending it.
    return {kProf, {autoInc("PK_PRO"), alpha("Nom", 60)}, {"PK_PRO"}, {{kIdxProfession, {"Nom"}, false}}};
}

TableDef pres() {
    return {kPres,
            {autoInc("PK_PRE"), alpha("NOM", 30), alpha("PRENOM", 30), alpha("IDENT", 15),
             alpha("ADRESSE", 60), alpha("CP", 15), alpha("VILLE", 30), alpha("TEL", 30)},
            {"PK_PRE"},
            {{kIdxPrescripteur, {"NOM", "PRENOM"}, false}}};
}

TableDef path() {
    return {kPath, {autoInc("PK_PTH"), alpha("NOM", 60)}, {"PK_PTH"}, {{kIdxPathologie, {"NOM"}, false}}};
}

// PASS_WD holds a salted one-way hash of the password, which needs more than 30 characters.
TableDef users() {
    return {kUsers,
            {autoInc("PK_USE"), alpha("NOM", 30), alpha("PASS_WD", 128), date("EXPIRE_DATE")},
            {"PK_USE"},
            {{kIdxUtilisateur, {"NOM"}, false}}};
}

TableDef ville() {
    return {kVille, {autoInc("PK_Ville"), alpha("NOM_Ville", 30), alpha("CP", 15)}, {"PK_Ville"}, {}};
}

// Identification of the practice: a single row.
TableDef clefs() {
    // The key list is empty, so Clefs has no primary key, and nothing in the layout limits it to
    // one row.
    return {kClefs,
            {alpha("Nom", 120), alpha("Adresse", 255), alpha("Tel", 255), alpha("LOGO", 255),
             alpha("MAIL", 50), alpha("WEB", 30)},
            {},
            {}};
}

TableDef plates() {
    // ID_Pla is a plain integer, because fillPlates writes the kinds 1-9 explicitly. The unique
    // ID_Pla index rejects a second row of the same kind.
    return {kPlates,
            {integer("ID_Pla"), alpha("Name", 20), smallInt("Param"), smallInt("NbCol"), smallInt("NbLig"),
             number("PasX"), number("PasY")},
            {"ID_Pla"},
            {{kIdxPlateKind, {"ID_Pla"}, true}, {kIdxPlateName, {"Name"}, false}}};
}

// Reference curves of the dynamic curves: the rows of one Type, in ID order, are the successive points.
TableDef refValue() {
    return {kRefValue, {autoInc("ID"), smallInt("Type"), number("MinVal"), number("MaxVal")}, {"ID"}, {}};
}

// Force-platform records of coupled measurements.
TableDef posturo() {
    return {kPosturo,
            {autoInc("ID_Acq"), integer("TypeAcq"), smallInt("ID_Pla"), alpha("CodeType", 30),
             integer("Duree"), smallInt("Frequence"), smallInt("TypePatient"), alpha("Situation", 10),
             blob("Data"), alpha("Pointure", 6), integer("FK_NORM"), alpha("TAILLE", 6), integer("FK_STIMU")},
            {"ID_Acq"},
            {}};
}

// Scratch table of the step-by-step walking mode.
TableDef tmpStep() {
    return {
        kTmpStep, {autoInc("ID_Acq"), integer("NbImages"), integer("Pied"), blob("Data")}, {"ID_Acq"}, {}};
}

TableDef version() {
    // NomTable is the key, so each table has at most one version row; table names stored there are
    // limited to 32 characters.
    return {kVersion, {alpha("NomTable", 32), number("Version")}, {"NomTable"}, {}};
}

// Exercises of a patient.
TableDef jeu() {
    // DATE_JEU and TIME are alpha fields of 10 and 8 characters rather than date and time fields.
    // The uniqueness of IDJeu therefore applies to their text.
    return {kJeu,
            {autoInc("PK_JEU"), alpha("DATE_JEU", 10), alpha("TIME", 8), integer("FK_PAT"), smallInt("TYPE"),
             alpha("NIVEAU", 30), alpha("SCORE", 6), alpha("NOTE", 50), integer("Flag"), blob("SURFACE"),
             integer("FK_USE"), integer("ID_Pla")},
            {"PK_JEU"},
            {{kIdxJeu, {"FK_PAT", "DATE_JEU", "TIME"}, true, true},
             {kIdxJeuNiveau, {"FK_PAT", "NIVEAU"}, false, true},
             {kIdxJeuByPatient, {"FK_PAT"}, false}}};
}

// Reference norms of stabilometry: minimum, maximum and mean of ten parameters.
TableDef norme() {
    TableDef def{
        kNorme, {autoInc("PK_NORME"), alpha("NOM", 30)}, {"PK_NORME"}, {{kIdxNorme, {"NOM"}, false}}};
    for (const char* parameter :
         {"SURF", "LONG", "XMoy", "YMoy", "LFS", "VarVit", "VFY", "ROMBERG", "AN02X", "AN02Y"}) {
        // Each parameter gives three Float fields in the order _Min, _Max, _Moy: SURF_Min,
        // SURF_Max, SURF_Moy, then LONG_Min and so on. That makes 10 x 3 = 30 fields after
        // PK_NORME and NOM, 32 in all.
        for (const char* ending : {"_Min", "_Max", "_Moy"})
            def.fields.append({QString::fromLatin1(parameter) + QLatin1String(ending), FieldType::Float, 0});
    }
    return def;
}

// Protocols of the posture side.
TableDef type() {
    return {kType,
            {autoInc("PK_TYPE"), alpha("Code", 30), alpha("Duree", 5), integer("Freq"),
             smallInt("Nb_Mesures"), alpha("MES_1", 10), alpha("MES_2", 10), alpha("MES_3", 10),
             alpha("MES_4", 10), integer("FK_NORM_1"), integer("FK_NORM_2"), integer("FK_NORM_3"),
             integer("FK_NORM_4")},
            {"PK_TYPE"},
            {{kIdxProtocole, {"Code"}, true, true}}}; // "abc" and "ABC" are one protocol
}

} // namespace

const QList<store::TableDef>& practiceTables() {
    // The list is initialised once, on the first call. practiceTable hands out pointers to its
    // elements, so it must not be changed after construction.
    static const QList<TableDef> tables{patient(), examen(),  mesure(),  data(),  prof(),   pres(),
                                        path(),    users(),   ville(),   clefs(), plates(), refValue(),
                                        posturo(), tmpStep(), version(), jeu(),   norme(),  type()};
    return tables;
}

const store::TableDef* practiceTable(const QString& name) {
    // The name passes through store::tableNameOf before the comparison, which ignores case, so
    // "patient" finds Patient.
    const QString wanted = store::tableNameOf(name);
    for (const TableDef& def : practiceTables()) {
        if (def.name.compare(wanted, Qt::CaseInsensitive) == 0) return &def;
    }
    return nullptr;
}

} // namespace schema
