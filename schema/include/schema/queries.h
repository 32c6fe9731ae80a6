// Statement texts of the practice database, in the local SQL dialect of the store (double-quoted literals,
// ||, upper, like). Lines are joined with "\n". Values that come from a user or from a row are never pasted
// into these texts: where a statement needs one, it carries a '?' placeholder and the value is bound.
#pragma once

namespace schema::queries {

// Examinations per pathology; the statistics replace the text before running it, this is its initial form.
inline constexpr const char* kStatCpt = "SELECT Path.Nom As Item, Count(Examen.FK_PTH) AS Cpt\n"
                                        "FROM Examen INNER JOIN Path ON Examen.FK_PTH = Path.PK_PTH\n"
                                        "GROUP BY Path.Nom;";

// Printed list of prescribers with their patients.
inline constexpr const char* kListPres =
    "SELECT DISTINCT Pres.Nom || ' ' || Pres.Prenom AS PresName, Pres.Ident as Identification, Pres.Adresse, "
    "Pres.Cp, Pres.Ville, Pres.Tel, Patient.Nom || ' ' || Patient.Prenom AS PatName, Patient.BirthDt\n"
    "FROM (Pres INNER JOIN Examen ON Pres.PK_PRE = Examen.FK_PRE) INNER JOIN Patient ON Examen.FK_PAT = "
    "Patient.PK_PAT\n"
    "WHERE ((Not (Pres.Nom) Is Null))\n"
    "ORDER BY PresName, PatName;";

// Printed list of pathologies with their patients.
inline constexpr const char* kListPath =
    "SELECT DISTINCT Path.Nom, Patient.Nom || ' ' || Patient.Prenom AS PatName, Patient.BirthDT\n"
    "FROM (Path INNER JOIN Examen ON Path.PK_PTH = Examen.FK_PTH) INNER JOIN Patient ON Examen.FK_PAT = "
    "Patient.PK_PAT\n"
    "WHERE ((Not (Path.Nom) Is Null))\n"
    "ORDER BY Path.Nom, PatName;";

// Printed list of professions with their patients.
inline constexpr const char* kListProf =
    "SELECT Prof.Nom, Patient.Nom || ' ' || Patient.Prenom As PatName, Patient.BirthDT\n"
    "FROM Prof INNER JOIN Patient ON Prof.PK_PRO = Patient.FK_PRO\n"
    "WHERE ((Not (Prof.Nom) Is Null))\n"
    "ORDER BY Prof.Nom, PatName;";

// City entry of the address: cities of a postcode; the key of a (postcode, city) pair. Bind CP, then
// NOM_Ville.
inline constexpr const char* kCitiesOfPostcode = "select NOM_Ville from VILLE where CP=?";
inline constexpr const char* kCityKey = "select PK_Ville from ville where CP=? and NOM_Ville=?";

// Reference counts before a lookup row is deleted: the prefix is followed by the key, as the placeholder '?'
// (bind the key).
inline constexpr const char* kCountPatientsOfProfession = "Select count(*) From Patient Where FK_Pro=";
inline constexpr const char* kCountExamensOfPathologie = "Select count(*) From Examen Where FK_PTH=";
inline constexpr const char* kCountExamensOfPrescripteur = "Select count(*) From Examen Where FK_Pre=";
inline constexpr const char* kCountPatientsOfUser = "Select count(*) From Patient Where FK_USE=";

// Moving the references of a lookup row to another row: the prefix is followed by the new key as '?', then
// the condition on the old key (" WHERE FK_PRO=?" and so on), both bound.
inline constexpr const char* kMovePatientsProfession = "UPDATE patient SET FK_PRO=";
inline constexpr const char* kMoveExamensPathologie = "UPDATE examen SET FK_PTH=";
inline constexpr const char* kMoveExamensPrescripteur = "UPDATE examen SET FK_PRE=";

} // namespace schema::queries
