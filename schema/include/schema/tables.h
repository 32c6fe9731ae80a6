// The tables of the practice database: fields in physical order with their types and lengths, primary keys
// and the named secondary indexes that the programs select by name.
#pragma once

#include "store/fielddef.h"

#include <QList>
#include <QString>

namespace schema {

// Table names, without extension. Names compare without regard to case everywhere in the suite.
inline constexpr const char* kPatient = "Patient";
inline constexpr const char* kExamen = "Examen";
inline constexpr const char* kMesure = "Mesure";
inline constexpr const char* kData = "Data";
inline constexpr const char* kProf = "Prof";
inline constexpr const char* kPres = "Pres";
inline constexpr const char* kPath = "Path";
inline constexpr const char* kUsers = "USERS";
inline constexpr const char* kVille = "Ville";
inline constexpr const char* kClefs = "Clefs";
inline constexpr const char* kPlates = "Plates";
inline constexpr const char* kRefValue = "RefValue";
inline constexpr const char* kPosturo = "Posturo";
inline constexpr const char* kTmpStep = "TmpStep";
inline constexpr const char* kVersion = "Version";
inline constexpr const char* kJeu = "Jeu";
inline constexpr const char* kNorme = "Norme";
inline constexpr const char* kType = "Type";

// Named indexes.
inline constexpr const char* kIdxPatientExistant = "Patient_Existant";   // NOM, PRENOM, BIRTHDT; unique
inline constexpr const char* kIdxExamenByDate = "IDDate";                // FK_PAT, DATE_EXA
inline constexpr const char* kIdxExamenByPatient = "FK_PAT";             // FK_PAT
inline constexpr const char* kIdxMesureByTime = "IDHeure";               // FK_EXA, HEURE
inline constexpr const char* kIdxMesureByExamen = "FK_EXA";              // FK_EXA
inline constexpr const char* kIdxProfession = "Profession existante";    // Nom
inline constexpr const char* kIdxPathologie = "Pathologie existante";    // NOM
inline constexpr const char* kIdxPrescripteur = "Prescripteur existant"; // NOM, PRENOM
inline constexpr const char* kIdxUtilisateur = "Utilisateur existant";   // NOM
inline constexpr const char* kIdxNorme = "Norme existante";              // NOM
inline constexpr const char* kIdxJeu = "IDJeu";                          // FK_PAT, DATE_JEU, TIME; unique, no case
inline constexpr const char* kIdxJeuNiveau = "IDNiveau";                 // FK_PAT, NIVEAU
inline constexpr const char* kIdxJeuByPatient = "FK_PAT";                // FK_PAT
inline constexpr const char* kIdxProtocole = "Protocole existant";       // Code; unique, no case
inline constexpr const char* kIdxPlateKind = "ID_Pla";                   // ID_Pla; unique
inline constexpr const char* kIdxPlateName = "Name";                     // Name

// Every table of a database at the current version, in creation order. The list is built once and lives for
// the whole program; the reference stays valid.
const QList<store::TableDef>& practiceTables();

// The layout of one table of practiceTables(), found without regard to case (a ".DB" extension is accepted).
// Returns nullptr for a name that is not a practice table; the pointer stays valid for the whole program.
const store::TableDef* practiceTable(const QString& name);

} // namespace schema
