<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="fr_FR">
<context>
    <name>Interchange</name>
    <message>
        <source>classeur Excel illisible (FreeXL %1)</source>
        <translation>unreadable Excel workbook (FreeXL %1)</translation>
    </message>
    <message>
        <source>le classeur n&apos;a pas de feuille</source>
        <translation>the workbook has no sheet</translation>
    </message>
    <message>
        <source>la première feuille est vide</source>
        <translation>the first sheet is empty</translation>
    </message>
    <message>
        <source>unité et taille des capteurs absentes du fichier : N/cm², capteurs de 5,08 × 7,62 mm</source>
        <translation>unit and sensor size not in the file: N/cm², sensors of 5.08 × 7.62 mm</translation>
    </message>
    <message>
        <source>un seul pied par fichier est lu</source>
        <translation>only one foot per file is read</translation>
    </message>
    <message>
        <source>dimension du rectangle illisible</source>
        <translation>unreadable rectangle size</translation>
    </message>
    <message>
        <source>aucune image dans la feuille</source>
        <translation>no picture in the sheet</translation>
    </message>
    <message>
        <source>l&apos;en-tête ne donne pas le pied, son rectangle et sa fréquence</source>
        <translation>the header does not give the foot, its rectangle and its rate</translation>
    </message>
    <message>
        <source>rectangle de %1 colonnes dans une feuille de %2</source>
        <translation>rectangle of %1 columns in a sheet of %2</translation>
    </message>
    <message>
        <source>cellule « Frame K (T ms) » attendue</source>
        <translation>cell “Frame K (T ms)” expected</translation>
    </message>
    <message>
        <source>image %1 attendue, image %2 trouvée</source>
        <translation>picture %1 expected, picture %2 found</translation>
    </message>
    <message>
        <source>plus de %1 images : enregistrement trop long</source>
        <translation>more than %1 pictures: recording too long</translation>
    </message>
    <message>
        <source>l&apos;image %1 est incomplète</source>
        <translation>picture %1 is incomplete</translation>
    </message>
    <message>
        <source>valeur illisible en colonne %1 : « %2 »</source>
        <translation>unreadable value in column %1: “%2”</translation>
    </message>
    <message>
        <source>format inconnu : « .%1 »</source>
        <translation>unknown format: “.%1”</translation>
    </message>
    <message>
        <source>taille de matrice impossible : %1</source>
        <translation>impossible matrix size: %1</translation>
    </message>
    <message>
        <source>la taille de la matrice change d&apos;une page à l&apos;autre</source>
        <translation>the matrix size changes from one page to another</translation>
    </message>
    <message>
        <source>ligne des numéros de colonnes attendue</source>
        <translation>line of column numbers expected</translation>
    </message>
    <message>
        <source>l&apos;en-tête ne donne pas la matrice, la taille des capteurs et le temps par image</source>
        <translation>the header does not give the matrix, the sensor size and the time per picture</translation>
    </message>
    <message>
        <source>numéro de colonne hors de la matrice de %1 colonnes : « %2 »</source>
        <translation>column number outside the matrix of %1 columns: “%2”</translation>
    </message>
    <message>
        <source>ligne inattendue après la fin de l&apos;image %1</source>
        <translation>unexpected line after the end of picture %1</translation>
    </message>
    <message>
        <source>%1 valeurs attendues sur la ligne des forces, %2 trouvées</source>
        <translation>%1 values expected on the force line, %2 found</translation>
    </message>
    <message>
        <source>numéro de ligne hors de la matrice de %1 lignes : « %2 »</source>
        <translation>row number outside the matrix of %1 rows: “%2”</translation>
    </message>
    <message>
        <source>%1 valeurs attendues, %2 trouvées</source>
        <translation>%1 values expected, %2 found</translation>
    </message>
    <message>
        <source>force de ligne illisible : « %1 »</source>
        <translation>unreadable row force: “%1”</translation>
    </message>
    <message>
        <source>aucune image dans le fichier</source>
        <translation>no picture in the file</translation>
    </message>
    <message>
        <source>les forces imprimées (%1 N) ne correspondent pas aux pressions (somme × surface : %2)</source>
        <translation>the printed forces (%1 N) do not match the pressures (sum × area: %2)</translation>
    </message>
    <message>
        <source>aucune charge : unité indéterminée</source>
        <translation>no load: unit undetermined</translation>
    </message>
    <message>
        <source>espacement illisible : « %1 »</source>
        <translation>unreadable spacing: “%1”</translation>
    </message>
    <message>
        <source>pas de données (ASCII_DATA manquant)</source>
        <translation>no data (ASCII_DATA missing)</translation>
    </message>
    <message>
        <source>clé %1 absente de l&apos;en-tête</source>
        <translation>key %1 missing from the header</translation>
    </message>
    <message>
        <source>%1 invalide : « %2 »</source>
        <translation>invalid %1: “%2”</translation>
    </message>
    <message>
        <source>SECONDS_PER_FRAME invalide : « %1 »</source>
        <translation>invalid SECONDS_PER_FRAME: “%1”</translation>
    </message>
    <message>
        <source>unité inconnue : « %1 »</source>
        <translation>unknown unit: “%1”</translation>
    </message>
    <message>
        <source>%1 images annoncées, %2 au plus</source>
        <translation>%1 pictures announced, %2 at most</translation>
    </message>
    <message>
        <source>ligne « Frame » attendue : « %1 »</source>
        <translation>“Frame” line expected: “%1”</translation>
    </message>
    <message>
        <source>plus d&apos;images que les %1 annoncées</source>
        <translation>more pictures than the %1 announced</translation>
    </message>
    <message>
        <source>%1 cellules attendues (COLS), %2 trouvées</source>
        <translation>%1 cells expected (COLS), %2 found</translation>
    </message>
    <message>
        <source>l&apos;image commencée ligne %1 n&apos;a que %2 lignes sur %3</source>
        <translation>the picture begun on line %1 has only %2 rows of %3</translation>
    </message>
    <message>
        <source>%1 images annoncées par l&apos;en-tête, %2 trouvées</source>
        <translation>%1 pictures announced by the header, %2 found</translation>
    </message>
    <message>
        <source>impossible d&apos;ouvrir le fichier (%1)</source>
        <translation>cannot open the file (%1)</translation>
    </message>
    <message>
        <source>le fichier est vide</source>
        <translation>the file is empty</translation>
    </message>
</context>
<context>
    <name>RecordingImport</name>
    <message>
        <source>%1:0: enregistrement trop grand pour la mémoire</source>
        <translation>%1:0: recording too large for the memory</translation>
    </message>
    <message>
        <source>%1:0: %2 x %3 capteurs : une image en compte au plus %4</source>
        <translation>%1:0: %2 x %3 sensors: a picture holds at most %4</translation>
    </message>
    <message>
        <source>%1:0: le fichier ne donne pas la taille des capteurs</source>
        <translation>%1:0: the file does not give the sensor size</translation>
    </message>
    <message>
        <source>%1:0: aucune image</source>
        <translation>%1:0: no picture</translation>
    </message>
    <message>
        <source>Patient %1 inconnu : rien n&apos;est importé.</source>
        <translation>Unknown patient %1: nothing is imported.</translation>
    </message>
    <message>
        <source>Importé de %1</source>
        <translation>Imported from %1</translation>
    </message>
    <message>
        <source>Aucun fichier à importer.</source>
        <translation>No file to import.</translation>
    </message>
    <message>
        <source>%1:0: l&apos;enregistrement ne tient pas dans une mesure</source>
        <translation>%1:0: the recording does not fit in a measurement</translation>
    </message>
    <message>
        <source>Base de données : %1 ; rien n&apos;est importé.</source>
        <translation>Database: %1; nothing is imported.</translation>
    </message>
    <message>
        <source>Échec de l&apos;importation : %1 ; rien n&apos;est importé.</source>
        <translation>Import failed: %1; nothing is imported.</translation>
    </message>
    <message>
        <source>Enregistrements importés</source>
        <translation>Imported recordings</translation>
    </message>
    <message>
        <source>(choisi)</source>
        <translation>(chosen)</translation>
    </message>
    <message>
        <source>(d&apos;après le fichier)</source>
        <translation>(as the file says)</translation>
    </message>
    <message>
        <source>(d&apos;après le nom du fichier)</source>
        <translation>(as the file name says)</translation>
    </message>
    <message>
        <source>(supposé : le fichier ne le dit pas)</source>
        <translation>(assumed: the file does not say)</translation>
    </message>
    <message numerus="yes">
        <source>%1 (%2) : %n image(s) de %3 x %4 capteurs de %5 x %6 mm</source>
        <translation>
            <numerusform>%1 (%2): %n picture of %3 x %4 sensors of %5 x %6 mm</numerusform>
            <numerusform>%1 (%2): %n pictures of %3 x %4 sensors of %5 x %6 mm</numerusform>
        </translation>
    </message>
    <message>
        <source>pied gauche</source>
        <translation>left foot</translation>
    </message>
    <message>
        <source>pied droit</source>
        <translation>right foot</translation>
    </message>
    <message>
        <source>  mesure statique %1</source>
        <translation>  static measurement %1</translation>
    </message>
    <message>
        <source>  mesure dynamique %1, %2 %3 (l&apos;autre pied est vide)</source>
        <translation>  dynamic measurement %1, %2 %3 (the other foot is empty)</translation>
    </message>
    <message>
        <source>  plate-forme %1 créée pour cette grille</source>
        <translation>  platform %1 created for this grid</translation>
    </message>
    <message>
        <source>  plate-forme %1 (grille déjà connue)</source>
        <translation>  platform %1 (grid already known)</translation>
    </message>
    <message>
        <source>  pressions en %1 : 1 pas = %2 g/cm², pic %3 g/cm² enregistré à 255</source>
        <translation>  pressures in %1: 1 step = %2 g/cm², peak %3 g/cm² stored as 255</translation>
    </message>
    <message>
        <source>  valeurs brutes (%1) sans pression absolue : 1 pas = %2 unités ; les pressions de la mesure valent 0</source>
        <translation>  raw values (%1) without absolute pressure: 1 step = %2 units; the measurement&apos;s pressures are 0</translation>
    </message>
    <message>
        <source>  gardées : %1 valeurs ; écrêtées à 255 : %2 ; non nulles arrondies à 0 : %3 ; hors du contour (enregistrées à 0) : %4</source>
        <translation>  kept: %1 values; clipped at 255: %2; non-zero rounded to 0: %3; outside the outline (stored as 0): %4</translation>
    </message>
    <message>
        <source>  fréquence : %1 images/s, enregistrée %2 images/s</source>
        <translation>  rate: %1 pictures/s, stored as %2 pictures/s</translation>
    </message>
    <message>
        <source>  fréquence : %1 images/s</source>
        <translation>  rate: %1 pictures/s</translation>
    </message>
    <message>
        <source>  fréquence inconnue : enregistrée 0</source>
        <translation>  rate unknown: stored as 0</translation>
    </message>
    <message numerus="yes">
        <source>Examen %1 du patient %2 : %n mesure(s) importée(s)</source>
        <translation>
            <numerusform>Examination %1 of patient %2: %n measurement imported</numerusform>
            <numerusform>Examination %1 of patient %2: %n measurements imported</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>basetool::DatabaseImport</name>
    <message>
        <source>Aucune base de données n&apos;est choisie</source>
        <translation>No database is chosen</translation>
    </message>
    <message>
        <source>Le dossier %1 n&apos;existe pas</source>
        <translation>The folder %1 does not exist</translation>
    </message>
    <message>
        <source>%1 ne contient pas les huit tables d&apos;une base de données du cabinet</source>
        <translation>%1 does not hold the eight tables of a practice database</translation>
    </message>
    <message>
        <source>%1 montre %2 des tables d&apos;une base de données du cabinet au lieu de huit</source>
        <translation>%1 shows %2 of the tables of a practice database instead of eight</translation>
    </message>
    <message>
        <source>%1 ne contient aucune base de données du cabinet</source>
        <translation>%1 holds no practice database</translation>
    </message>
    <message>
        <source>%1 est la base de données courante</source>
        <translation>%1 is the current database</translation>
    </message>
    <message>
        <source>The video name %1 is refused: it leaves the folder of the videos</source>
        <translation>The video name %1 is refused: it leaves the folder of the videos</translation>
    </message>
    <message>
        <source>No measurement record %1 in %2</source>
        <translation>No measurement record %1 in %2</translation>
    </message>
    <message>
        <source>No force-platform record %1 in the source</source>
        <translation>No force-platform record %1 in the source</translation>
    </message>
    <message>
        <source>The force-platform record %1 is gone</source>
        <translation>The force-platform record %1 is gone</translation>
    </message>
    <message>
        <source>La source n&apos;a pas d&apos;identification du cabinet</source>
        <translation>The source has no practice identification</translation>
    </message>
    <message>
        <source>Aucune base de données source n&apos;est ouverte</source>
        <translation>No source database is open</translation>
    </message>
    <message>
        <source>Importation annulée</source>
        <translation>Import cancelled</translation>
    </message>
</context>
<context>
    <name>basetool::SourceTables</name>
    <message>
        <source>Le dossier %1 n&apos;existe pas</source>
        <translation>The directory %1 does not exist</translation>
    </message>
</context>
<context>
    <name>exchange::ArchiveExport</name>
    <message>
        <source>Structure de table inconnue : %1</source>
        <translation>Unknown table structure: %1</translation>
    </message>
    <message>
        <source>Le patient %1 n&apos;existe pas</source>
        <translation>Patient %1 does not exist</translation>
    </message>
    <message>
        <source>L&apos;examen %1 n&apos;est pas un examen du patient</source>
        <translation>Examination %1 is not one of the patient&apos;s</translation>
    </message>
    <message>
        <source>Impossible de créer %1 : %2</source>
        <translation>Cannot create %1: %2</translation>
    </message>
    <message>
        <source>Impossible d&apos;ajouter %1 : %2</source>
        <translation>Cannot add %1: %2</translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire %1 : %2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
    <message>
        <source>L&apos;archive écrite est illisible : %1</source>
        <translation>The archive written is unreadable: %1</translation>
    </message>
    <message>
        <source>Une table d&apos;échange manque dans l&apos;archive écrite</source>
        <translation>An exchange table is missing from the archive written</translation>
    </message>
    <message>
        <source>Le fichier de destination doit finir par .PLX</source>
        <translation>The destination file must end with .PLX</translation>
    </message>
    <message>
        <source>%1 est un dossier</source>
        <translation>%1 is a folder</translation>
    </message>
    <message>
        <source>Impossible de créer un dossier temporaire : %1</source>
        <translation>Cannot create a temporary folder: %1</translation>
    </message>
    <message>
        <source>Une table d&apos;échange n&apos;a pas pu être fermée</source>
        <translation>An exchange table could not be closed</translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire dans %1 : %2</source>
        <translation>Cannot write in %1: %2</translation>
    </message>
    <message>
        <source>Exportation annulée</source>
        <translation>Export cancelled</translation>
    </message>
</context>
<context>
    <name>exchange::ArchiveImport</name>
    <message>
        <source>Une entrée de l&apos;archive n&apos;a pas de nom</source>
        <translation>An entry of the archive has no name</translation>
    </message>
    <message>
        <source>Nom d&apos;entrée refusé : %1</source>
        <translation>Entry name refused: %1</translation>
    </message>
    <message>
        <source>Nom d&apos;entrée absolu refusé : %1</source>
        <translation>Absolute entry name refused: %1</translation>
    </message>
    <message>
        <source>Entrée %1 illisible : %2</source>
        <translation>Entry %1 unreadable: %2</translation>
    </message>
    <message>
        <source>Lien refusé : %1</source>
        <translation>Link refused: %1</translation>
    </message>
    <message>
        <source>Nom présent deux fois dans l&apos;archive : %1</source>
        <translation>Name found twice in the archive: %1</translation>
    </message>
    <message>
        <source>Entrée chiffrée refusée : %1</source>
        <translation>Encrypted entry refused: %1</translation>
    </message>
    <message>
        <source>Taille déclarée démesurée : %1</source>
        <translation>Absurd declared size: %1</translation>
    </message>
    <message>
        <source>Taux de compression démesuré : %1</source>
        <translation>Absurd compression ratio: %1</translation>
    </message>
    <message>
        <source>Taille totale déclarée démesurée</source>
        <translation>Absurd total declared size</translation>
    </message>
    <message>
        <source>Impossible de lire %1 : %2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>Impossible d&apos;extraire %1 : %2</source>
        <translation>Cannot extract %1: %2</translation>
    </message>
    <message>
        <source>Entrée %1 endommagée : %2</source>
        <translation>Entry %1 damaged: %2</translation>
    </message>
    <message>
        <source>Entrée %1 plus longue que déclarée</source>
        <translation>Entry %1 longer than declared</translation>
    </message>
    <message>
        <source>Entrée %1 tronquée</source>
        <translation>Entry %1 truncated</translation>
    </message>
    <message>
        <source>Impossible de préparer les tables d&apos;échange</source>
        <translation>Cannot prepare the exchange tables</translation>
    </message>
    <message>
        <source>Une table d&apos;échange manque ou est illisible : TmpPat</source>
        <translation>An exchange table is missing or unreadable: TmpPat</translation>
    </message>
    <message>
        <source>Une table d&apos;échange manque ou est illisible : %1</source>
        <translation>An exchange table is missing or unreadable: %1</translation>
    </message>
    <message>
        <source>L&apos;archive doit contenir un patient, elle en contient %1</source>
        <translation>The archive must hold one patient; it holds %1</translation>
    </message>
    <message>
        <source>Le manifeste de l&apos;archive est illisible</source>
        <translation>The archive&apos;s manifest is unreadable</translation>
    </message>
    <message>
        <source>L&apos;archive vient d&apos;une version plus récente du programme</source>
        <translation>The archive comes from a newer version of the program</translation>
    </message>
    <message>
        <source>Les tables d&apos;échange ne correspondent pas au manifeste</source>
        <translation>The exchange tables do not match the manifest</translation>
    </message>
    <message>
        <source>Le fichier %1 n&apos;existe pas</source>
        <translation>File %1 does not exist</translation>
    </message>
    <message>
        <source>Le fichier doit finir par .PLX</source>
        <translation>The file must end with .PLX</translation>
    </message>
    <message>
        <source>Archive illisible : %1</source>
        <translation>Unreadable archive: %1</translation>
    </message>
    <message>
        <source>Impossible de créer un dossier temporaire : %1</source>
        <translation>Cannot create a temporary folder: %1</translation>
    </message>
    <message>
        <source>Place insuffisante pour extraire l&apos;archive</source>
        <translation>Not enough space to extract the archive</translation>
    </message>
    <message>
        <source>L&apos;archive contient %1 entrées</source>
        <translation>The archive holds %1 entries</translation>
    </message>
    <message>
        <source>Importation annulée</source>
        <translation>Import cancelled</translation>
    </message>
</context>
<context>
    <name>exchange::ExportWizard</name>
    <message>
        <source>Assistant pour l&apos;exportation</source>
        <translation>Export wizard</translation>
    </message>
    <message>
        <source>Choix du patient</source>
        <translation>Choice of the patient</translation>
    </message>
    <message>
        <source>Recherche</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Choix de l&apos;examen</source>
        <translation>Choice of the examination</translation>
    </message>
    <message>
        <source>Cochez les examens à exporter :</source>
        <translation>Check the examinations to export:</translation>
    </message>
    <message>
        <source>Choix de la destination</source>
        <translation>Choice of the destination</translation>
    </message>
    <message>
        <source>Fichier de destination</source>
        <translation>Destination file</translation>
    </message>
    <message>
        <source>&lt; &amp;Précédent</source>
        <translation>&lt; &amp;Previous</translation>
    </message>
    <message>
        <source>&amp;Suivant &gt;</source>
        <translation>&amp;Next &gt;</translation>
    </message>
    <message>
        <source>&amp;Exporter</source>
        <translation>&amp;Export</translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Choisissez un patient</source>
        <translation>Choose a patient</translation>
    </message>
    <message>
        <source>Fichiers échange Pelta (*.PLX)</source>
        <translation>Pelta exchange files (*.PLX)</translation>
    </message>
    <message>
        <source>Cochez au moins un examen</source>
        <translation>Check at least one examination</translation>
    </message>
    <message>
        <source>Echec à l&apos;exportation !</source>
        <translation>Export failed!</translation>
    </message>
    <message>
        <source>Export réussi dans le fichier</source>
        <translation>Export succeeded into the file</translation>
    </message>
    <message>
        <source>%1 examen(s)</source>
        <translation>%1 examination(s)</translation>
    </message>
    <message>
        <source>%1 mesure(s)</source>
        <translation>%1 measurement(s)</translation>
    </message>
</context>
<context>
    <name>exchange::ImportWindow</name>
    <message>
        <source>Importation examens</source>
        <translation>Import examinations</translation>
    </message>
    <message>
        <source>Fichier à importer</source>
        <translation>File to import</translation>
    </message>
    <message>
        <source>&amp;Importer</source>
        <translation>&amp;Import</translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Fichiers échange Pelta (*.PLX)</source>
        <translation>Pelta exchange files (*.PLX)</translation>
    </message>
    <message>
        <source>Echec à l&apos;importation !</source>
        <translation>Import failed!</translation>
    </message>
    <message>
        <source>Importation réussie !</source>
        <translation>Import succeeded!</translation>
    </message>
    <message>
        <source>%1 examen(s)</source>
        <translation>%1 examination(s)</translation>
    </message>
    <message>
        <source>%1 mesure(s)</source>
        <translation>%1 measurement(s)</translation>
    </message>
</context>
<context>
    <name>pelta::AboutWindow</name>
    <message>
        <source>A propos de %1</source>
        <translation>About %1</translation>
    </message>
    <message>
        <source>Chargement en cours ... Patientez S.V.P.</source>
        <translation>Loading ... Please wait.</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
</context>
<context>
    <name>pelta::AnalysisPages</name>
    <message>
        <source>La fenêtre des courbes ne peut pas recevoir cette mesure.</source>
        <translation>The curve window cannot take this measurement.</translation>
    </message>
    <message>
        <source>Répartition des pressions : erreur %1</source>
        <translation>Pressure distribution: error %1</translation>
    </message>
    <message>
        <source>Enregistrer dans un fichier</source>
        <translation>Save to a file</translation>
    </message>
    <message>
        <source>Images bitmap (*.bmp);;Images JPEG (*.jpg)</source>
        <translation>Bitmap images (*.bmp);;JPEG images (*.jpg)</translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire le fichier %1</source>
        <translation>Cannot write the file %1</translation>
    </message>
    <message>
        <source>Export réussi dans le fichier</source>
        <translation>Export written to the file</translation>
    </message>
    <message>
        <source>Exportation impossible (code %1)</source>
        <translation>Export failed (code %1)</translation>
    </message>
    <message>
        <source>Courbes</source>
        <translation>Curves</translation>
    </message>
    <message>
        <source>Comparaison de mesures</source>
        <translation>Compare measurements</translation>
    </message>
    <message>
        <source>Superposition Pmax, Pmoy, Surface</source>
        <translation>Overlay Pmax, Pmean, Area</translation>
    </message>
    <message>
        <source>Superposition pied gauche / pied droit</source>
        <translation>Overlay left foot / right foot</translation>
    </message>
    <message>
        <source>Analyse par zones</source>
        <translation>Zone analysis</translation>
    </message>
    <message>
        <source>Réinitialiser les courbes</source>
        <translation>Reset the curves</translation>
    </message>
    <message>
        <source>Spectre</source>
        <translation>Spectrum</translation>
    </message>
    <message>
        <source>Copier dans le presse-papier</source>
        <translation>Copy to the clipboard</translation>
    </message>
    <message>
        <source>Exporter les séries</source>
        <translation>Export the series</translation>
    </message>
    <message>
        <source>Exports matrix</source>
        <translation>Export matrix</translation>
    </message>
    <message>
        <source>Envoyer par Mail</source>
        <translation>Send by e-mail</translation>
    </message>
    <message>
        <source>La vue 3D demande OpenGL, qui n&apos;est pas disponible sur cet ordinateur.</source>
        <translation>The 3D view needs OpenGL, which is not available on this computer.</translation>
    </message>
    <message>
        <source>Cette mesure ne peut pas être lue (code %1).</source>
        <translation>This measurement cannot be read (code %1).</translation>
    </message>
    <message>
        <source>Pour comparer cette mesure posturologique, placez-en une autre dans un deuxième cadre : sélectionnez le cadre, puis Recherche (F3).</source>
        <translation>To compare this posture measurement, put another one in a second frame: select the frame, then Search (F3).</translation>
    </message>
</context>
<context>
    <name>pelta::CheckMessages</name>
    <message>
        <source>La table %1 doit-être contrôlée.</source>
        <translation>The table %1 must be checked.</translation>
    </message>
    <message>
        <source>Un problème a été détecté dans la table %1 !

Notez le nom de la table et contactez le service technique.</source>
        <translation>A problem was found in the table %1!

Note the name of the table and contact technical support.</translation>
    </message>
    <message>
        <source>Table repared %1 %2</source>
        <translation>Table repaired %1 %2</translation>
    </message>
</context>
<context>
    <name>pelta::CnilDialog</name>
    <message>
        <source>INFORMATION</source>
        <translation>INFORMATION</translation>
    </message>
    <message>
        <source>Conformément à la loi n° 78-17 du 6 janvier 1978 relative à l&apos;informatique, aux fichiers et aux libertés (articles 26, 34 et 40), le fichier des patients tenu avec ce logiciel doit être déclaré auprès de la Commission Nationale de l&apos;Informatique et des Libertés (CNIL).

CNIL
8, rue Vivienne - CS 30223
75083 Paris Cedex 02
Téléphone : 01 53 73 22 22
Télécopie : 01 53 73 22 00</source>
        <translation>Under French law no. 78-17 of 6 January 1978 on information technology, files and freedoms (articles 26, 34 and 40), the patient file kept with this software must be declared to the Commission Nationale de l&apos;Informatique et des Libertés (CNIL).

CNIL
8, rue Vivienne - CS 30223
75083 Paris Cedex 02
Telephone: +33 1 53 73 22 22
Fax: +33 1 53 73 22 00</translation>
    </message>
    <message>
        <source>Ne plus afficher ce message</source>
        <translation>Do not show this message again</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>pelta::ComparePage</name>
    <message>
        <source>2 cadres</source>
        <translation>2 frames</translation>
    </message>
    <message>
        <source>4 cadres</source>
        <translation>4 frames</translation>
    </message>
    <message>
        <source>Comparaison données posturographiques</source>
        <translation>Compare posturography data</translation>
    </message>
    <message>
        <source>Reset &gt;&gt;</source>
        <translation>Reset &gt;&gt;</translation>
    </message>
    <message>
        <source>&lt;&lt; Reset</source>
        <translation>&lt;&lt; Reset</translation>
    </message>
    <message>
        <source>Surface : %1   P.Max. : %2   P.Moy. : %3</source>
        <translation>Area: %1   P.Max.: %2   P.Mean: %3</translation>
    </message>
    <message>
        <source>Recherche</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Imprimer</source>
        <translation>Print</translation>
    </message>
</context>
<context>
    <name>pelta::DatabaseBackup</name>
    <message>
        <source>Cannot open the database %1</source>
        <translation>Cannot open the database %1</translation>
    </message>
    <message>
        <source>Cannot create the backup %1</source>
        <translation>Cannot create the backup %1</translation>
    </message>
    <message>
        <source>Backup of %1 into %2 failed</source>
        <translation>Backup of %1 into %2 failed</translation>
    </message>
    <message>
        <source>Cannot rename %1 to %2</source>
        <translation>Cannot rename %1 to %2</translation>
    </message>
    <message>
        <source>pg_dump is not installed: the server %1 cannot be backed up from here</source>
        <translation>pg_dump is not installed: the server %1 cannot be backed up from here</translation>
    </message>
    <message>
        <source>pg_dump of the server %1 failed: %2</source>
        <translation>pg_dump of the server %1 failed: %2</translation>
    </message>
    <message>
        <source>Cannot rename the backup %1</source>
        <translation>Cannot rename the backup %1</translation>
    </message>
    <message>
        <source>Cannot create the backup directory %1</source>
        <translation>Cannot create the backup directory %1</translation>
    </message>
    <message>
        <source>The server address %1 cannot be read</source>
        <translation>The server address %1 cannot be read</translation>
    </message>
    <message>
        <source>Cannot write the password file for pg_dump: %1</source>
        <translation>Cannot write the password file for pg_dump: %1</translation>
    </message>
</context>
<context>
    <name>pelta::DeletionWizard</name>
    <message>
        <source>Assistant pour la suppression %1</source>
        <translation>Wizard for the deletion %1</translation>
    </message>
    <message>
        <source>Options possibles :</source>
        <translation>Possible options:</translation>
    </message>
    <message>
        <source>Recherche</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>&lt; &amp;Précédent</source>
        <translation>&lt; &amp;Previous</translation>
    </message>
    <message>
        <source>&amp;Suivant &gt;</source>
        <translation>&amp;Next &gt;</translation>
    </message>
    <message>
        <source>&amp;Terminer</source>
        <translation>&amp;Finish</translation>
    </message>
    <message>
        <source>&amp;Fermer</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Choisissez une nouvelle référence</source>
        <translation>Choose a new reference</translation>
    </message>
    <message>
        <source>

Cliquez sur terminer pour effectuer le changement.</source>
        <translation>

Click Finish to make the change.</translation>
    </message>
    <message>
        <source>Echec ... </source>
        <translation>Failed ... </translation>
    </message>
    <message>
        <source>Opération réussie ...</source>
        <translation>Operation successful ...</translation>
    </message>
</context>
<context>
    <name>pelta::DetailPage</name>
    <message>
        <source>Cadrage de l&apos;empreinte</source>
        <translation>Footprint framing</translation>
    </message>
    <message>
        <source>Haut</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>Gauche</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Centrer</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>Droite</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Bas</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>Rotation gauche</source>
        <translation>Rotate left</translation>
    </message>
    <message>
        <source>Rotation droite</source>
        <translation>Rotate right</translation>
    </message>
    <message>
        <source>Recherche</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Imprimer</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Mesure</source>
        <translation>Measure</translation>
    </message>
    <message>
        <source>3D</source>
        <translation>3D</translation>
    </message>
    <message>
        <source>Répartition des pressions</source>
        <translation>Pressure distribution</translation>
    </message>
    <message>
        <source>Analyse de la trace</source>
        <translation>Trace analysis</translation>
    </message>
    <message>
        <source>Graphiques</source>
        <translation>Charts</translation>
    </message>
    <message>
        <source>Mosaïque</source>
        <translation>Mosaic</translation>
    </message>
    <message>
        <source>Enregistre l&apos;image</source>
        <translation>Save the image</translation>
    </message>
    <message>
        <source>Apri DTM Imago</source>
        <translation>Apri DTM Imago</translation>
    </message>
    <message>
        <source>Apri DTM 3D</source>
        <translation>Apri DTM 3D</translation>
    </message>
    <message>
        <source>Pied gauche</source>
        <translation>Left foot</translation>
    </message>
    <message>
        <source>Pied droit</source>
        <translation>Right foot</translation>
    </message>
    <message>
        <source>Avant</source>
        <translation>Front</translation>
    </message>
    <message>
        <source>Arrière</source>
        <translation>Rear</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Surface (cm²)</source>
        <translation>Area (cm²)</translation>
    </message>
    <message>
        <source>Poussée (%)</source>
        <translation>Thrust (%)</translation>
    </message>
    <message>
        <source>Répartition (%)</source>
        <translation>Distribution (%)</translation>
    </message>
    <message>
        <source>Poids (Kg)</source>
        <translation>Weight (kg)</translation>
    </message>
    <message>
        <source>Surface</source>
        <translation>Area</translation>
    </message>
    <message>
        <source>P.Max.</source>
        <translation>P.Max.</translation>
    </message>
    <message>
        <source>P.Moy.</source>
        <translation>P.Mean</translation>
    </message>
    <message>
        <source>Curseur</source>
        <translation>Cursor</translation>
    </message>
    <message>
        <source>Temps</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Longueur</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>L/S</source>
        <translation>L/S</translation>
    </message>
    <message>
        <source>Vit.Lat.</source>
        <translation>Sp.Lat.</translation>
    </message>
    <message>
        <source>Vit.Ant.</source>
        <translation>Sp.Ant.</translation>
    </message>
    <message>
        <source>Var.Lat.</source>
        <translation>Var.Lat.</translation>
    </message>
    <message>
        <source>Var.Ant.</source>
        <translation>Var.Ant.</translation>
    </message>
    <message>
        <source>Vit.Moy.Q.</source>
        <translation>Mean sp.</translation>
    </message>
    <message>
        <source>X average</source>
        <translation>X average</translation>
    </message>
    <message>
        <source>Y average</source>
        <translation>Y average</translation>
    </message>
</context>
<context>
    <name>pelta::DevicesDialog</name>
    <message>
        <source>Appareils simulés : démonstration, aucune mesure n&apos;est celle d&apos;un patient</source>
        <translation>Simulated devices: a demonstration, no measurement is a patient&apos;s</translation>
    </message>
    <message>
        <source>Les appareils du cabinet</source>
        <translation>The practice&apos;s own devices</translation>
    </message>
    <message>
        <source>Premier démarrage</source>
        <translation>First start</translation>
    </message>
    <message>
        <source>Pelta crée le dossier du cabinet :
%1

Avec quels appareils travaillez-vous ?</source>
        <translation>Pelta is creating the practice folder:
%1

Which devices do you work with?</translation>
    </message>
    <message>
        <source>Plate-forme</source>
        <translation>Platform</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>Interface</translation>
    </message>
    <message>
        <source>Port de la plate-forme de force</source>
        <translation>Force platform port</translation>
    </message>
    <message>
        <source>Les options de configuration disent ensuite quels appareils sont utilisés.</source>
        <translation>The configuration options then say which devices are in use.</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Quitter</source>
        <translation>&amp;Quit</translation>
    </message>
</context>
<context>
    <name>pelta::Dialogs</name>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source> Confirmation...</source>
        <translation> Confirmation...</translation>
    </message>
    <message>
        <source>&amp;Oui</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Non</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>pelta::EarlierExamsDialog</name>
    <message>
        <source>Examens antérieurs</source>
        <translation>Earlier examinations</translation>
    </message>
    <message>
        <source>Nom : %1    Prénom : %2    Date de nais. : %3</source>
        <translation>Name: %1    First name: %2    Date of birth: %3</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Titre</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Imprimer</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>&amp;Fermer</source>
        <translation>&amp;Close</translation>
    </message>
</context>
<context>
    <name>pelta::ExamRecordPage</name>
    <message>
        <source>Examens antérieurs</source>
        <translation>Earlier examinations</translation>
    </message>
    <message>
        <source>Examen</source>
        <translation>Examination</translation>
    </message>
    <message>
        <source>Nom</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Prénom</source>
        <translation>First name</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Utilisateur</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Titre</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Pathologie</source>
        <translation>Pathology</translation>
    </message>
    <message>
        <source>Mesures</source>
        <translation>Measurements</translation>
    </message>
    <message>
        <source>Prescription</source>
        <translation>Prescription</translation>
    </message>
    <message>
        <source>Prescripteur</source>
        <translation>Prescriber</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Voulez-vous supprimer cet examen et les mesures associées ?</source>
        <translation>Do you want to delete this examination and its measurements?</translation>
    </message>
    <message>
        <source>Texte</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Plusieurs essais</source>
        <translation>Several trials</translation>
    </message>
</context>
<context>
    <name>pelta::HelpWindow</name>
    <message>
        <source>qrc:/help/aide.html</source>
        <translation>qrc:/help/help.html</translation>
    </message>
    <message>
        <source>Sommaire</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>&amp;Fermer</source>
        <translation>&amp;Close</translation>
    </message>
</context>
<context>
    <name>pelta::IdleLock</name>
    <message>
        <source>Programme verrouillé</source>
        <translation>Program locked</translation>
    </message>
</context>
<context>
    <name>pelta::IndicesPanel</name>
    <message>
        <source>Intégrale pression–temps (%1·s)</source>
        <translation>Pressure–time integral (%1·s)</translation>
    </message>
    <message>
        <source>Intégrale force–temps (N·s)</source>
        <translation>Force–time integral (N·s)</translation>
    </message>
    <message>
        <source>Temps de contact (ms)</source>
        <translation>Contact time (ms)</translation>
    </message>
    <message>
        <source>Taux de charge (N/s)</source>
        <translation>Loading rate (N/s)</translation>
    </message>
    <message>
        <source>Indice d&apos;arche</source>
        <translation>Arch index</translation>
    </message>
    <message>
        <source>Excursion du centre de pression (%)</source>
        <translation>Centre-of-pressure excursion (%)</translation>
    </message>
    <message>
        <source>Fréquence moyenne (Hz)</source>
        <translation>Mean frequency (Hz)</translation>
    </message>
    <message>
        <source>Ellipse de prédiction à 95 % (mm²)</source>
        <translation>95 % prediction ellipse (mm²)</translation>
    </message>
    <message>
        <source>Ellipse de confiance (mm²)</source>
        <translation>Confidence ellipse (mm²)</translation>
    </message>
    <message>
        <source>Indices</source>
        <translation>Indices</translation>
    </message>
    <message>
        <source>Gauche</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Droit</source>
        <translation>Right</translation>
    </message>
</context>
<context>
    <name>pelta::IsopressureWindow</name>
    <message>
        <source>Isopressions</source>
        <translation>Isopressures</translation>
    </message>
    <message>
        <source>Défaut</source>
        <translation>Default</translation>
    </message>
</context>
<context>
    <name>pelta::KeptRecordingBox</name>
    <message>
        <source>statique</source>
        <translation>static</translation>
    </message>
    <message>
        <source>dynamique</source>
        <translation>dynamic</translation>
    </message>
    <message>
        <source>posturologique</source>
        <translation>posture</translation>
    </message>
    <message>
        <source>couplée</source>
        <translation>coupled</translation>
    </message>
    <message>
        <source>de type inconnu</source>
        <translation>of unknown type</translation>
    </message>
    <message>
        <source>Une mesure %1 prise le %2 n&apos;a pas pu être stockée dans la base de données :
%3</source>
        <translation>A measurement (%1) taken on %2 could not be stored in the database:
%3</translation>
    </message>
    <message>
        <source>Elle appartient à l&apos;examen du %1 de %2.
Voulez-vous l&apos;enregistrer maintenant ?</source>
        <translation>It belongs to the examination of %1 of %2.
Do you want to store it now?</translation>
    </message>
    <message>
        <source>L&apos;examen auquel elle appartenait n&apos;existe plus : elle ne peut pas être enregistrée.</source>
        <translation>The examination it belonged to no longer exists: it cannot be stored.</translation>
    </message>
    <message>
        <source>&amp;Enregistrer</source>
        <translation>&amp;Store</translation>
    </message>
    <message>
        <source>&amp;Plus tard</source>
        <translation>&amp;Later</translation>
    </message>
    <message>
        <source>&amp;Supprimer</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Voulez-vous supprimer définitivement cette mesure ?</source>
        <translation>Do you want to delete this measurement for good?</translation>
    </message>
</context>
<context>
    <name>pelta::KeptRecordings</name>
    <message>
        <source>L&apos;examen de cette mesure n&apos;existe plus : elle ne peut pas être enregistrée.</source>
        <translation>The examination of this measurement no longer exists: it cannot be stored.</translation>
    </message>
    <message>
        <source>La mesure conservée n&apos;a pas pu être relue (code %1).</source>
        <translation>The kept measurement could not be read back (code %1).</translation>
    </message>
    <message>
        <source>La mesure n&apos;a pas pu être stockée : %1</source>
        <translation>The measurement could not be stored: %1</translation>
    </message>
    <message>
        <source>La mesure conservée est introuvable.</source>
        <translation>The kept measurement cannot be found.</translation>
    </message>
</context>
<context>
    <name>pelta::LanguageDialog</name>
    <message>
        <source>Langue</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>pelta::LineBoxes</name>
    <message>
        <source>C</source>
        <translation>C</translation>
    </message>
    <message>
        <source>Ligne de marche</source>
        <translation>Gait line</translation>
    </message>
    <message>
        <source>M</source>
        <translation>M</translation>
    </message>
    <message>
        <source>Ligne des maxima</source>
        <translation>Line of maxima</translation>
    </message>
    <message>
        <source>Ph</source>
        <translation>Ph</translation>
    </message>
    <message>
        <source>Phases de la marche</source>
        <translation>Walking phases</translation>
    </message>
</context>
<context>
    <name>pelta::ListWindow</name>
    <message>
        <source>Rechercher</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Nouveau</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Modifier</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>Supprimer</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>&amp;Fermer</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Nouveau (F2)</source>
        <translation>New (F2)</translation>
    </message>
    <message>
        <source>Modifier (F3)</source>
        <translation>Modify (F3)</translation>
    </message>
    <message>
        <source>Supprimer (F4)</source>
        <translation>Delete (F4)</translation>
    </message>
    <message>
        <source>Fermer (F5 ou Echap)</source>
        <translation>Close (F5 or Esc)</translation>
    </message>
</context>
<context>
    <name>pelta::LoginDialog</name>
    <message>
        <source>Session verrouillée</source>
        <translation>Session locked</translation>
    </message>
    <message>
        <source>Connexion</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>Le programme a été verrouillé après une période d&apos;inactivité.
Tapez votre mot de passe pour reprendre là où vous en étiez.</source>
        <translation>The program was locked after a period of inactivity.
Type your password to carry on where you left off.</translation>
    </message>
    <message>
        <source>Utilisateur</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Mot de passe</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Quitter</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Mot de passe incorrect !</source>
        <translation>Wrong password!</translation>
    </message>
</context>
<context>
    <name>pelta::MainWindow</name>
    <message>
        <source>Patient</source>
        <translation>Patient</translation>
    </message>
    <message>
        <source>Examen</source>
        <translation>Examination</translation>
    </message>
    <message>
        <source>Mesure</source>
        <translation>Measurement</translation>
    </message>
    <message>
        <source>Analyse détaillée</source>
        <translation>Detailed analysis</translation>
    </message>
    <message>
        <source>Comparaison</source>
        <translation>Comparison</translation>
    </message>
    <message>
        <source>Rapport</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Courrier</source>
        <translation>Letters</translation>
    </message>
    <message>
        <source>&amp;Fichiers</source>
        <translation>&amp;Files</translation>
    </message>
    <message>
        <source>&amp;Utilisateurs</source>
        <translation>&amp;Users</translation>
    </message>
    <message>
        <source>&amp;Prescripteurs</source>
        <translation>&amp;Prescribers</translation>
    </message>
    <message>
        <source>Pat&amp;hologies</source>
        <translation>Pat&amp;hologies</translation>
    </message>
    <message>
        <source>Pro&amp;fessions</source>
        <translation>Pro&amp;fessions</translation>
    </message>
    <message>
        <source>&amp;Quitter</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>&amp;Utilitaires</source>
        <translation>U&amp;tilities</translation>
    </message>
    <message>
        <source>Exportation examens</source>
        <translation>Export examinations</translation>
    </message>
    <message>
        <source>Importation examens</source>
        <translation>Import examinations</translation>
    </message>
    <message>
        <source>&amp;Publipostage</source>
        <translation>&amp;Mail merge</translation>
    </message>
    <message>
        <source>&amp;Maintenance</source>
        <translation>&amp;Maintenance</translation>
    </message>
    <message>
        <source>&amp;Internet</source>
        <translation>&amp;Internet</translation>
    </message>
    <message>
        <source>&amp;Statistiques</source>
        <translation>&amp;Statistics</translation>
    </message>
    <message>
        <source>Graphiques</source>
        <translation>Charts</translation>
    </message>
    <message>
        <source>Pathologies</source>
        <translation>Pathologies</translation>
    </message>
    <message>
        <source>Prescripteurs</source>
        <translation>Prescribers</translation>
    </message>
    <message>
        <source>Pointures</source>
        <translation>Shoe sizes</translation>
    </message>
    <message>
        <source>Professions</source>
        <translation>Professions</translation>
    </message>
    <message>
        <source>Listes</source>
        <translation>Lists</translation>
    </message>
    <message>
        <source>Patients par &amp;prescripteur</source>
        <translation>Patients by &amp;prescriber</translation>
    </message>
    <message>
        <source>Patients par pat&amp;hologie</source>
        <translation>Patients by pat&amp;hology</translation>
    </message>
    <message>
        <source>Patients par pro&amp;fession</source>
        <translation>Patients by pro&amp;fession</translation>
    </message>
    <message>
        <source>&amp;Configuration</source>
        <translation>&amp;Configuration</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>&amp;Cabinet médical</source>
        <translation>&amp;Medical practice</translation>
    </message>
    <message>
        <source>Langue</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>&amp;Aide</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Sommaire</source>
        <translation>&amp;Contents</translation>
    </message>
    <message>
        <source>&amp;Rechercher</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>&amp;A propos</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>Mode édition activé ... Vous devez valider ou annuler !</source>
        <translation>Edit mode active ... You must validate or cancel!</translation>
    </message>
    <message>
        <source>Selectionnez une mesure Statique, Dynamique ou Posturale</source>
        <translation>Select a static, dynamic or postural measurement</translation>
    </message>
    <message>
        <source>Carte interface introuvable ou plate-forme absente ou défectueuse !</source>
        <translation>Interface card not found, or platform missing or faulty!</translation>
    </message>
    <message>
        <source>Erreur DLL PeltaBox code : %1</source>
        <translation>PeltaBox library error, code: %1</translation>
    </message>
    <message>
        <source>Voulez-vous quitter ?</source>
        <translation>Do you want to quit?</translation>
    </message>
    <message>
        <source>Sauvegarde en cours ... Patientez</source>
        <translation>Backup in progress ... Please wait</translation>
    </message>
    <message>
        <source>(démonstration)</source>
        <translation>(demonstration)</translation>
    </message>
    <message>
        <source>Importer des enregistrements…</source>
        <translation>Import recordings…</translation>
    </message>
</context>
<context>
    <name>pelta::MeasureRecordPage</name>
    <message>
        <source>Mesure</source>
        <translation>Measurement</translation>
    </message>
    <message>
        <source>Nom</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Prénom</source>
        <translation>First name</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Titre</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Heure</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Nombre d&apos;images</source>
        <translation>Number of images</translation>
    </message>
    <message>
        <source>Durée</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Fréquence</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>Utilisateur</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Acquisition</source>
        <translation>Acquisition</translation>
    </message>
    <message>
        <source>Ac&amp;quisition</source>
        <translation>Ac&amp;quisition</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Test de la plateforme</source>
        <translation>Platform test</translation>
    </message>
    <message>
        <source>Visualisation temps réel</source>
        <translation>Live view</translation>
    </message>
    <message>
        <source>Electro-Stabilogramme</source>
        <translation>Electro-stabilogram</translation>
    </message>
    <message>
        <source>Panneau d&apos;acquisition</source>
        <translation>Acquisition panel</translation>
    </message>
    <message>
        <source>Voulez-vous supprimer cette mesure ?</source>
        <translation>Do you want to delete this measurement?</translation>
    </message>
    <message>
        <source>Kinora</source>
        <translation>Kinora</translation>
    </message>
    <message>
        <source>Le programme Kinora est introuvable :
%1</source>
        <translation>The Kinora program cannot be found:
%1</translation>
    </message>
    <message>
        <source>Le programme Kinora n&apos;a pas pu être lancé :
%1</source>
        <translation>The Kinora program could not be started:
%1</translation>
    </message>
    <message>
        <source>Compression et enregistrement des vidéos en cours ... Patientez</source>
        <translation>Compressing and saving the videos ... Please wait</translation>
    </message>
    <message>
        <source>Vidéo</source>
        <translation>Video</translation>
    </message>
</context>
<context>
    <name>pelta::MeasureTypeDialog</name>
    <message>
        <source>Type de mesure</source>
        <translation>Measurement type</translation>
    </message>
    <message>
        <source>Statique</source>
        <translation>Static</translation>
    </message>
    <message>
        <source>Dynamique</source>
        <translation>Dynamic</translation>
    </message>
    <message>
        <source>Posturologique</source>
        <translation>Postural</translation>
    </message>
    <message>
        <source>Multiple</source>
        <translation>Multiple</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Multiple : la plate-forme %1 n&apos;enregistre pas de pas séparés ; l&apos;acquisition multiple demande une plate-forme USB (VYR4848S ou WIN_SL).</source>
        <translation>Multiple: the %1 platform does not record separate steps; a multiple recording needs a USB platform (VYR4848S or WIN_SL).</translation>
    </message>
</context>
<context>
    <name>pelta::MeasurementService</name>
    <message>
        <source>L&apos;examen et la mesure doivent être créé le même jour !</source>
        <translation>The examination and the measurement must be created on the same day!</translation>
    </message>
</context>
<context>
    <name>pelta::ModeButtons</name>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Isopression</source>
        <translation>Isopressure</translation>
    </message>
    <message>
        <source>Durée de contact</source>
        <translation>Contact duration</translation>
    </message>
    <message>
        <source>Durée x Pression</source>
        <translation>Duration x Pressure</translation>
    </message>
    <message>
        <source>Centre de pression</source>
        <translation>Centre of pressure</translation>
    </message>
    <message>
        <source>Pourcentages</source>
        <translation>Percentages</translation>
    </message>
</context>
<context>
    <name>pelta::MosaicWindow</name>
    <message>
        <source>|&lt;</source>
        <translation>|&lt;</translation>
    </message>
    <message>
        <source>&lt;</source>
        <translation>&lt;</translation>
    </message>
    <message>
        <source>&gt;</source>
        <translation>&gt;</translation>
    </message>
    <message>
        <source>&gt;|</source>
        <translation>&gt;|</translation>
    </message>
    <message>
        <source>Zoom +</source>
        <translation>Zoom +</translation>
    </message>
    <message>
        <source>Zoom -</source>
        <translation>Zoom -</translation>
    </message>
    <message>
        <source>Imprimer</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>PBDrawMulti error code </source>
        <translation>PBDrawMulti error code </translation>
    </message>
</context>
<context>
    <name>pelta::MultipleDynamicWindow</name>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>&amp;Fermer</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Acquisition dynamique multiple</source>
        <translation>Multiple dynamic acquisition</translation>
    </message>
    <message>
        <source>Courbes</source>
        <translation>Curves</translation>
    </message>
    <message>
        <source>Force</source>
        <translation>Force</translation>
    </message>
    <message>
        <source>Surface</source>
        <translation>Surface</translation>
    </message>
    <message>
        <source>Pmax</source>
        <translation>Pmax</translation>
    </message>
    <message>
        <source>Pmoy</source>
        <translation>Pmean</translation>
    </message>
    <message>
        <source>Recherche d&apos;un pas ...</source>
        <translation>Looking for a step ...</translation>
    </message>
    <message>
        <source>Pied gauche</source>
        <translation>Left foot</translation>
    </message>
    <message>
        <source>Pied droit</source>
        <translation>Right foot</translation>
    </message>
    <message>
        <source>&amp;Valider</source>
        <translation>&amp;Validate</translation>
    </message>
    <message>
        <source>&amp;Imprimer</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>&amp;Quitter</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>Cette plate-forme n&apos;enregistre pas de pas : acquisition multiple impossible.</source>
        <translation>This platform records no steps: no multiple acquisition.</translation>
    </message>
    <message>
        <source>Supprimer</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Il faut au moins un pied gauche et un pied droit</source>
        <translation>At least one left foot and one right foot are needed</translation>
    </message>
    <message>
        <source>Voulez-vous quitter ?</source>
        <translation>Do you want to quit?</translation>
    </message>
</context>
<context>
    <name>pelta::NavigationBar</name>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>Première image</source>
        <translation>First image</translation>
    </message>
    <message>
        <source>Image précédente</source>
        <translation>Previous image</translation>
    </message>
    <message>
        <source>Animer</source>
        <translation>Animate</translation>
    </message>
    <message>
        <source>Image suivante</source>
        <translation>Next image</translation>
    </message>
    <message>
        <source>G</source>
        <translation>G</translation>
    </message>
    <message>
        <source>Image globale</source>
        <translation>Global image</translation>
    </message>
    <message>
        <source>Pied gauche</source>
        <translation>Left foot</translation>
    </message>
    <message>
        <source>Pied droit</source>
        <translation>Right foot</translation>
    </message>
</context>
<context>
    <name>pelta::NotYetAvailable</name>
    <message>
        <source>Pas encore disponible</source>
        <translation>Not available yet</translation>
    </message>
</context>
<context>
    <name>pelta::OpenFormatExport</name>
    <message>
        <source>Exporter aux formats ouverts (XLSX, CSV)…</source>
        <translation>Export in open formats (XLSX, CSV)…</translation>
    </message>
    <message>
        <source>Exporter la mesure</source>
        <translation>Export the measurement</translation>
    </message>
    <message>
        <source>mesure-%1.xlsx</source>
        <translation>measurement-%1.xlsx</translation>
    </message>
    <message>
        <source>Classeur Excel (*.xlsx)</source>
        <translation>Excel workbook (*.xlsx)</translation>
    </message>
    <message>
        <source>La mesure %1 n&apos;a pas pu être exportée.</source>
        <translation>Measurement %1 could not be exported.</translation>
    </message>
    <message>
        <source>Fichiers écrits :
%1</source>
        <translation>Files written:
%1</translation>
    </message>
</context>
<context>
    <name>pelta::OptionsDialog</name>
    <message>
        <source>Options de configuration</source>
        <translation>Configuration options</translation>
    </message>
    <message>
        <source>Résolution</source>
        <translation>Resolution</translation>
    </message>
    <message>
        <source>Normale cercles</source>
        <translation>Normal circles</translation>
    </message>
    <message>
        <source>Double cercles</source>
        <translation>Double circles</translation>
    </message>
    <message>
        <source>Double carrés pleins</source>
        <translation>Double filled squares</translation>
    </message>
    <message>
        <source>Quadruple carrés pleins</source>
        <translation>Quadruple filled squares</translation>
    </message>
    <message>
        <source>Octuple cercles pleins</source>
        <translation>Octuple filled circles</translation>
    </message>
    <message>
        <source>Vitesse d&apos;animation</source>
        <translation>Animation speed</translation>
    </message>
    <message>
        <source>Affichage</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>Unités</source>
        <translation>Units</translation>
    </message>
    <message>
        <source>métrique</source>
        <translation>metric</translation>
    </message>
    <message>
        <source>anglo-saxon</source>
        <translation>imperial</translation>
    </message>
    <message>
        <source>Système de mesure</source>
        <translation>Measurement system</translation>
    </message>
    <message>
        <source>Unité de pression</source>
        <translation>Pressure unit</translation>
    </message>
    <message>
        <source>Plate forme USB</source>
        <translation>USB platform</translation>
    </message>
    <message>
        <source>Seuil de filtrage</source>
        <translation>Filter threshold</translation>
    </message>
    <message>
        <source>Tension Electrode</source>
        <translation>Electrode voltage</translation>
    </message>
    <message>
        <source>Tension Offset</source>
        <translation>Offset voltage</translation>
    </message>
    <message>
        <source>Centrage Auto</source>
        <translation>Auto centring</translation>
    </message>
    <message>
        <source>Générales</source>
        <translation>General</translation>
    </message>
    <message>
        <source>&amp;Initialiser</source>
        <translation>&amp;Reset</translation>
    </message>
    <message>
        <source>Initialise les couleurs par défaut</source>
        <translation>Resets the default colours</translation>
    </message>
    <message>
        <source>Initialisation des couleurs par défaut ?</source>
        <translation>Reset the default colours?</translation>
    </message>
    <message>
        <source>Couleurs</source>
        <translation>Colours</translation>
    </message>
    <message>
        <source>Utilisateur courant :</source>
        <translation>Current user:</translation>
    </message>
    <message>
        <source>Utilisateurs</source>
        <translation>Users</translation>
    </message>
    <message>
        <source>Répertoire de sauvergarde</source>
        <translation>Backup folder</translation>
    </message>
    <message>
        <source>Fréquence des sauvegardes</source>
        <translation>Backup frequency</translation>
    </message>
    <message>
        <source>Base de données</source>
        <translation>Database</translation>
    </message>
    <message>
        <source>Nombre de patients :</source>
        <translation>Number of patients:</translation>
    </message>
    <message>
        <source>Nombre d&apos;examens :</source>
        <translation>Number of examinations:</translation>
    </message>
    <message>
        <source>Nombre de mesures :</source>
        <translation>Number of measurements:</translation>
    </message>
    <message>
        <source>Taille DB :</source>
        <translation>Database size:</translation>
    </message>
    <message>
        <source>Taille des vidéos :</source>
        <translation>Size of the videos:</translation>
    </message>
    <message>
        <source>Sauvegarde</source>
        <translation>Backup</translation>
    </message>
    <message>
        <source>Phase taligrade</source>
        <translation>Heel phase</translation>
    </message>
    <message>
        <source>Phase digitigrade</source>
        <translation>Toe phase</translation>
    </message>
    <message>
        <source>Phase plantigrade</source>
        <translation>Flat-foot phase</translation>
    </message>
    <message>
        <source>Phase de la marche</source>
        <translation>Gait phases</translation>
    </message>
    <message>
        <source>&amp;Quitter</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>&lt; 1 mo</source>
        <translation>&lt; 1 MB</translation>
    </message>
    <message>
        <source>%1 Mo</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>%1 Go</source>
        <translation>%1 GB</translation>
    </message>
    <message>
        <source>Légende des couleurs</source>
        <translation>Colour legend</translation>
    </message>
    <message>
        <source>Activer le couplage avec un logiciel externe</source>
        <translation>Enable the link with external software</translation>
    </message>
    <message>
        <source>Statique</source>
        <translation>Static</translation>
    </message>
    <message>
        <source>Dynamique</source>
        <translation>Dynamic</translation>
    </message>
    <message>
        <source>Afficher les chiffres 1,2 et 3</source>
        <translation>Show the figures 1, 2 and 3</translation>
    </message>
    <message>
        <source>Afficher les contours</source>
        <translation>Show the outlines</translation>
    </message>
    <message>
        <source>Image globale en fond</source>
        <translation>Whole picture in the background</translation>
    </message>
    <message>
        <source>Filtrer les données par utilisateur</source>
        <translation>Filter the data by user</translation>
    </message>
    <message>
        <source>Demander le mot de passe au démarrage</source>
        <translation>Ask for the password at start-up</translation>
    </message>
    <message>
        <source>Verrouiller après (minutes) :</source>
        <translation>Lock after (minutes):</translation>
    </message>
    <message>
        <source>Fond des images</source>
        <translation>Picture background</translation>
    </message>
    <message>
        <source>Textes</source>
        <translation>Texts</translation>
    </message>
    <message>
        <source>Axes</source>
        <translation>Axes</translation>
    </message>
    <message>
        <source>Isopressions : contour</source>
        <translation>Isopressures: outline</translation>
    </message>
    <message>
        <source>Isopressions : zone 1</source>
        <translation>Isopressures: zone 1</translation>
    </message>
    <message>
        <source>Isopressions : zone 2</source>
        <translation>Isopressures: zone 2</translation>
    </message>
    <message>
        <source>Isopressions : zone 3</source>
        <translation>Isopressures: zone 3</translation>
    </message>
    <message>
        <source>Courbes : graph 1</source>
        <translation>Curves: graph 1</translation>
    </message>
    <message>
        <source>Courbes : graph 2</source>
        <translation>Curves: graph 2</translation>
    </message>
    <message>
        <source>Courbes : graph 3</source>
        <translation>Curves: graph 3</translation>
    </message>
    <message>
        <source>Courbes : graph 4</source>
        <translation>Curves: graph 4</translation>
    </message>
    <message>
        <source>Dynamique : ligne de marche (GaitLine)</source>
        <translation>Dynamic: gait line (GaitLine)</translation>
    </message>
    <message>
        <source>Dynamique : ligne des maxima (MaxLine)</source>
        <translation>Dynamic: line of maxima (MaxLine)</translation>
    </message>
    <message>
        <source>Dynamique : image globale en fond</source>
        <translation>Dynamic: global image in the background</translation>
    </message>
    <message>
        <source>Positionneur</source>
        <translation>Positioner</translation>
    </message>
    <message>
        <source>Pressions plantaires : niveau %1 sur 20</source>
        <translation>Plantar pressures: level %1 of 20</translation>
    </message>
    <message>
        <source>Appareils</source>
        <translation>Devices</translation>
    </message>
    <message>
        <source>Appareils simulés</source>
        <translation>Simulated devices</translation>
    </message>
    <message>
        <source>Plate-forme %1 (%2), plate-forme de force : %3</source>
        <translation>Platform %1 (%2), force platform: %3</translation>
    </message>
</context>
<context>
    <name>pelta::PatientListModel</name>
    <message>
        <source>Nom</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Prénom</source>
        <translation>First name</translation>
    </message>
    <message>
        <source>La liste des patients ne peut pas être lue : %1</source>
        <translation>The patient list cannot be read: %1</translation>
    </message>
</context>
<context>
    <name>pelta::PatientRecordPage</name>
    <message>
        <source>Imprimer la fiche de ce patient</source>
        <translation>Print this patient&apos;s card</translation>
    </message>
    <message>
        <source>Imprimer la liste des patients</source>
        <translation>Print the patient list</translation>
    </message>
    <message>
        <source>Identité</source>
        <translation>Identity</translation>
    </message>
    <message>
        <source>Masculin</source>
        <translation>Male</translation>
    </message>
    <message>
        <source>Féminin</source>
        <translation>Female</translation>
    </message>
    <message>
        <source>N° Dossier</source>
        <translation>File no.</translation>
    </message>
    <message>
        <source>Création</source>
        <translation>Created</translation>
    </message>
    <message>
        <source>Nom</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Prénom</source>
        <translation>First name</translation>
    </message>
    <message>
        <source>Date de nais.</source>
        <translation>Date of birth</translation>
    </message>
    <message>
        <source>Lieu de nais.</source>
        <translation>Place of birth</translation>
    </message>
    <message>
        <source>Sexe</source>
        <translation>Sex</translation>
    </message>
    <message>
        <source>Profession</source>
        <translation>Profession</translation>
    </message>
    <message>
        <source>Utilisateur</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Mensurations</source>
        <translation>Body measures</translation>
    </message>
    <message>
        <source>Adresse</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Code postal</source>
        <translation>Postcode</translation>
    </message>
    <message>
        <source>Ville</source>
        <translation>City</translation>
    </message>
    <message>
        <source>Téléphone</source>
        <translation>Telephone</translation>
    </message>
    <message>
        <source>Bureau</source>
        <translation>Work</translation>
    </message>
    <message>
        <source>Privé</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Copier dans le presse-papier</source>
        <translation>Copy to the clipboard</translation>
    </message>
    <message>
        <source>Ce patient est issu d&apos;un logiciel externe! Souhaitez-vous quand même modifier ce patient ?</source>
        <translation>This patient comes from external software! Do you still want to modify this patient?</translation>
    </message>
    <message>
        <source>Ce patient est issu d&apos;un logiciel externe! Souhaitez-vous quand même supprimer ce patient ?</source>
        <translation>This patient comes from external software! Do you still want to delete this patient?</translation>
    </message>
    <message>
        <source>Voulez-vous supprimer ce patient, les examens et les mesures associés ?</source>
        <translation>Do you want to delete this patient with their examinations and measurements?</translation>
    </message>
    <message>
        <source>En gras et en rouge : champs obligatoires</source>
        <translation>In bold red: required fields</translation>
    </message>
    <message>
        <source>%1 %2, né(e) le %3 (dossier n° %4)</source>
        <translation>%1 %2, born %3 (file no. %4)</translation>
    </message>
    <message numerus="yes">
        <source>%n examen(s)</source>
        <translation>
            <numerusform>%n examination</numerusform>
            <numerusform>%n examinations</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n mesure(s)</source>
        <translation>
            <numerusform>%n measurement</numerusform>
            <numerusform>%n measurements</numerusform>
        </translation>
    </message>
    <message>
        <source>Le patient %1 %2 a été supprimé.</source>
        <translation>The patient %1 %2 has been deleted.</translation>
    </message>
    <message>
        <source>Il n&apos;y a plus de patient.</source>
        <translation>There are no more patients.</translation>
    </message>
    <message>
        <source>Patient affiché : %1 %2, né(e) le %3 (dossier n° %4)</source>
        <translation>Patient shown: %1 %2, born %3 (file no. %4)</translation>
    </message>
    <message>
        <source>Âge</source>
        <translation>Age</translation>
    </message>
    <message>
        <source>IMC</source>
        <translation>BMI</translation>
    </message>
    <message>
        <source>Indice de masse corporelle (kg/m²)</source>
        <translation>Body-mass index (kg/m²)</translation>
    </message>
    <message numerus="yes">
        <source>%n an(s)</source>
        <translation>
            <numerusform>%n year</numerusform>
            <numerusform>%n years</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>pelta::PracticeDialog</name>
    <message>
        <source>Identification du cabinet médical</source>
        <translation>Practice identification</translation>
    </message>
    <message>
        <source>Nom Cabinet</source>
        <translation>Practice name</translation>
    </message>
    <message>
        <source>Adresse</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Téléphone</source>
        <translation>Telephone</translation>
    </message>
    <message>
        <source>E-mail :</source>
        <translation>E-mail:</translation>
    </message>
    <message>
        <source>Site Web :</source>
        <translation>Web site:</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>cabinet@exemple.fr</source>
        <translation>practice@example.com</translation>
    </message>
    <message>
        <source>www.exemple.fr</source>
        <translation>www.example.com</translation>
    </message>
</context>
<context>
    <name>pelta::PracticeIdentity</name>
    <message>
        <source>Adresse e-mail incorrecte : %1 ... Corrigez S.V.P. !</source>
        <translation>Incorrect e-mail address: %1 ... Please correct it!</translation>
    </message>
    <message>
        <source>Adresse du site Web incorrecte (%1 caractères au plus, sans espace) : %2 ... Corrigez S.V.P. !</source>
        <translation>Incorrect web site address (at most %1 characters, no spaces): %2 ... Please correct it!</translation>
    </message>
    <message>
        <source>Le nom, l&apos;adresse ou le téléphone du cabinet est trop long ... Corrigez S.V.P. !</source>
        <translation>The practice&apos;s name, address or telephone number is too long ... Please correct it!</translation>
    </message>
    <message>
        <source>Cette base de données ne peut pas enregistrer l&apos;e-mail et le site Web : mettez-la à jour avec l&apos;outil de maintenance.</source>
        <translation>This database cannot store the e-mail address and the web site: upgrade it with the maintenance tool.</translation>
    </message>
</context>
<context>
    <name>pelta::RecordBrowser</name>
    <message>
        <source>Téléphone Privé : </source>
        <translation>Home telephone: </translation>
    </message>
    <message>
        <source>Téléphone Bureau : </source>
        <translation>Work telephone: </translation>
    </message>
    <message>
        <source>Date de nais. : </source>
        <translation>Date of birth: </translation>
    </message>
    <message>
        <source>Lieu de nais. : </source>
        <translation>Place of birth: </translation>
    </message>
    <message>
        <source>Poids : </source>
        <translation>Weight: </translation>
    </message>
    <message>
        <source>Taille : </source>
        <translation>Height: </translation>
    </message>
    <message>
        <source>Pointure : </source>
        <translation>Shoe size: </translation>
    </message>
</context>
<context>
    <name>pelta::RecordDeletion</name>
    <message>
        <source>code %1</source>
        <translation>code %1</translation>
    </message>
    <message>
        <source>La mesure n&apos;a pas pu être supprimée : l&apos;enregistrement de la mesure n&apos;a pas pu être effacé (%1).
La mesure est conservée.</source>
        <translation>The measurement could not be deleted: its recording could not be erased (%1).
The measurement is kept.</translation>
    </message>
    <message>
        <source>La suppression s&apos;est arrêtée : l&apos;enregistrement d&apos;une mesure n&apos;a pas pu être effacé (%1).
Cette mesure et celles qui restaient à supprimer sont conservées, avec leur examen et leur patient.</source>
        <translation>The deletion stopped: the recording of a measurement could not be erased (%1).
That measurement and those still to be deleted are kept, with their examination and patient.</translation>
    </message>
</context>
<context>
    <name>pelta::RecordLists</name>
    <message>
        <source>Le patient %1 n&apos;existe plus.</source>
        <translation>Patient %1 no longer exists.</translation>
    </message>
    <message>
        <source>L&apos;examen %1 n&apos;existe plus.</source>
        <translation>Examination %1 no longer exists.</translation>
    </message>
    <message>
        <source>La mesure %1 n&apos;existe plus.</source>
        <translation>Measurement %1 no longer exists.</translation>
    </message>
</context>
<context>
    <name>pelta::RecordPage</name>
    <message>
        <source>Pointure</source>
        <translation>Shoe size</translation>
    </message>
    <message>
        <source>Poids</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Taille</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Nouveau</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Recherche</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Modifier</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>Valider</source>
        <translation>Validate</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Supprimer</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Prescripteurs</source>
        <translation>Prescribers</translation>
    </message>
    <message>
        <source>Nom</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Prénom</source>
        <translation>First name</translation>
    </message>
    <message>
        <source>Champ obligatoire</source>
        <translation>Required field</translation>
    </message>
    <message>
        <source>F2</source>
        <translation>F2</translation>
    </message>
    <message>
        <source>F3</source>
        <translation>F3</translation>
    </message>
    <message>
        <source>F4</source>
        <translation>F4</translation>
    </message>
    <message>
        <source>F5 ou Entrée</source>
        <translation>F5 or Enter</translation>
    </message>
    <message>
        <source>F6 ou Echap</source>
        <translation>F6 or Esc</translation>
    </message>
    <message>
        <source>F7</source>
        <translation>F7</translation>
    </message>
    <message>
        <source>Au plus %1 caractères dans ce champ</source>
        <translation>At most %1 characters in this field</translation>
    </message>
</context>
<context>
    <name>pelta::RecordRules</name>
    <message>
        <source>Le nom, le prénom, la date de naissance et le poids du patient sont obligatoires !</source>
        <translation>The patient&apos;s name, first name, date of birth and weight are required!</translation>
    </message>
    <message>
        <source>Format incorrect pour le poids du patient ... Corrigez S.V.P. !</source>
        <translation>Wrong format for the patient&apos;s weight ... Please correct it!</translation>
    </message>
    <message>
        <source>Patient existant ... Annuler les modifications et rechercher le patient !</source>
        <translation>Existing patient ... Cancel the changes and search for the patient!</translation>
    </message>
    <message>
        <source>Date incorrecte : %1 ... Corrigez S.V.P. !</source>
        <translation>Wrong date: %1 ... Please correct it!</translation>
    </message>
    <message>
        <source>Format incorrect pour la taille du patient : de %1 à %2 %3 ... Corrigez S.V.P. !</source>
        <translation>Incorrect format for the patient&apos;s height: from %1 to %2 %3 ... Please correct it!</translation>
    </message>
    <message>
        <source>Format incorrect pour la pointure du patient : de %1 à %2 ... Corrigez S.V.P. !</source>
        <translation>Incorrect format for the patient&apos;s shoe size: from %1 to %2 ... Please correct it!</translation>
    </message>
    <message>
        <source>La date de naissance %1 est postérieure à la date du jour ... Corrigez S.V.P. !</source>
        <translation>The birth date %1 is after today&apos;s date ... Please correct it!</translation>
    </message>
    <message>
        <source>La date de naissance %1 est postérieure à la date de création du dossier (%2) ... Corrigez S.V.P. !</source>
        <translation>The birth date %1 is after the file&apos;s creation date (%2) ... Please correct it!</translation>
    </message>
</context>
<context>
    <name>pelta::RecordingImportWindow</name>
    <message>
        <source>Importer des enregistrements</source>
        <translation>Import recordings</translation>
    </message>
    <message>
        <source>Patient : %1</source>
        <translation>Patient: %1</translation>
    </message>
    <message>
        <source>Choisissez d&apos;abord un patient.</source>
        <translation>Choose a patient first.</translation>
    </message>
    <message>
        <source>&amp;Ajouter...</source>
        <translation>&amp;Add...</translation>
    </message>
    <message>
        <source>&amp;Retirer</source>
        <translation>&amp;Remove</translation>
    </message>
    <message>
        <source>Pied :</source>
        <translation>Foot:</translation>
    </message>
    <message>
        <source>d&apos;après le fichier</source>
        <translation>as the file says</translation>
    </message>
    <message>
        <source>gauche</source>
        <translation>left</translation>
    </message>
    <message>
        <source>droit</source>
        <translation>right</translation>
    </message>
    <message>
        <source>&amp;Importer</source>
        <translation>&amp;Import</translation>
    </message>
    <message>
        <source>&amp;Fermer</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Enregistrements d&apos;autres systèmes</source>
        <translation>Other systems&apos; recordings</translation>
    </message>
    <message>
        <source>Enregistrements (*.lst *.asf *.csv *.xls);;Tous les fichiers (*)</source>
        <translation>Recordings (*.lst *.asf *.csv *.xls);;All files (*)</translation>
    </message>
    <message>
        <source>Rien n&apos;est importé.</source>
        <translation>Nothing is imported.</translation>
    </message>
</context>
<context>
    <name>pelta::ReferenceDialog</name>
    <message>
        <source>Prescripteur</source>
        <translation>Prescriber</translation>
    </message>
    <message>
        <source>Nom</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Prénom</source>
        <translation>First name</translation>
    </message>
    <message>
        <source>Identification</source>
        <translation>Identification</translation>
    </message>
    <message>
        <source>Adresse</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Code postal</source>
        <translation>Postcode</translation>
    </message>
    <message>
        <source>Ville</source>
        <translation>City</translation>
    </message>
    <message>
        <source>Téléphone</source>
        <translation>Telephone</translation>
    </message>
    <message>
        <source>Valider</source>
        <translation>Validate</translation>
    </message>
    <message>
        <source>Prescripteurs</source>
        <translation>Prescribers</translation>
    </message>
    <message>
        <source>Référence existante !</source>
        <translation>Existing reference!</translation>
    </message>
</context>
<context>
    <name>pelta::ReferenceList</name>
    <message>
        <source>Professions</source>
        <translation>Professions</translation>
    </message>
    <message>
        <source>Ajout de la profession</source>
        <translation>Adding the profession</translation>
    </message>
    <message>
        <source>d&apos;une profession</source>
        <translation>of a profession</translation>
    </message>
    <message>
        <source>La profession :</source>
        <translation>The profession:</translation>
    </message>
    <message>
        <source>est référencé par les patients :</source>
        <translation>is referred to by the patients:</translation>
    </message>
    <message>
        <source>Supprimer la profession et en définir une autre pour les patients concernés.</source>
        <translation>Delete the profession and set another one for the patients concerned.</translation>
    </message>
    <message>
        <source>Supprimer la profession, les patients concernés n&apos;auront plus de profession.</source>
        <translation>Delete the profession; the patients concerned will have no profession.</translation>
    </message>
    <message>
        <source>Choix d&apos;une nouvelle profession :</source>
        <translation>Choice of a new profession:</translation>
    </message>
    <message>
        <source>La profession &quot;%1&quot; va être supprimée.</source>
        <translation>The profession &quot;%1&quot; will be deleted.</translation>
    </message>
    <message>
        <source>Les patients concernés vont être associés à la profession &quot;%1&quot;.</source>
        <translation>The patients concerned will be given the profession &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Les patients concernés n&apos;auront plus de profession.</source>
        <translation>The patients concerned will have no profession.</translation>
    </message>
    <message>
        <source>Pathologies</source>
        <translation>Pathologies</translation>
    </message>
    <message>
        <source>Ajout de la pathologie</source>
        <translation>Adding the pathology</translation>
    </message>
    <message>
        <source>d&apos;une pathologie</source>
        <translation>of a pathology</translation>
    </message>
    <message>
        <source>La pathologie :</source>
        <translation>The pathology:</translation>
    </message>
    <message>
        <source>est référencé par les patients et les examens suivants :</source>
        <translation>is referred to by the following patients and examinations:</translation>
    </message>
    <message>
        <source>Supprimer la pathologie et en définir une autre pour les examens concernés.</source>
        <translation>Delete the pathology and set another one for the examinations concerned.</translation>
    </message>
    <message>
        <source>Supprimer la pathologie, les examens concernés n&apos;auront plus de pathologie.</source>
        <translation>Delete the pathology; the examinations concerned will have no pathology.</translation>
    </message>
    <message>
        <source>Choix d&apos;une nouvelle pathologie :</source>
        <translation>Choice of a new pathology:</translation>
    </message>
    <message>
        <source>La pathologie &quot;%1&quot; va être supprimée.</source>
        <translation>The pathology &quot;%1&quot; will be deleted.</translation>
    </message>
    <message>
        <source>Les examens concernés vont être associés à la pathologie &quot;%1&quot;.</source>
        <translation>The examinations concerned will be given the pathology &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Les examens concernés n&apos;auront plus de pathologie.</source>
        <translation>The examinations concerned will have no pathology.</translation>
    </message>
    <message>
        <source>Prescripteurs</source>
        <translation>Prescribers</translation>
    </message>
    <message>
        <source>Ajout du prescripteur</source>
        <translation>Adding the prescriber</translation>
    </message>
    <message>
        <source>d&apos;un prescripteur</source>
        <translation>of a prescriber</translation>
    </message>
    <message>
        <source>Le prescripteur :</source>
        <translation>The prescriber:</translation>
    </message>
    <message>
        <source>Supprimer le prescripteur et en définir un autre pour les examens concernés.</source>
        <translation>Delete the prescriber and set another one for the examinations concerned.</translation>
    </message>
    <message>
        <source>Supprimer le prescripteur, les examens concernés n&apos;auront plus de prescripteur.</source>
        <translation>Delete the prescriber; the examinations concerned will have no prescriber.</translation>
    </message>
    <message>
        <source>Choix d&apos;un nouveau prescripteur :</source>
        <translation>Choice of a new prescriber:</translation>
    </message>
    <message>
        <source>Le prescripteur &quot;%1&quot; va être supprimé.</source>
        <translation>The prescriber &quot;%1&quot; will be deleted.</translation>
    </message>
    <message>
        <source>Les examens concernés vont être associés au prescripteur &quot;%1&quot;.</source>
        <translation>The examinations concerned will be given the prescriber &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Les examens concernés n&apos;auront plus de prescripteur.</source>
        <translation>The examinations concerned will have no prescriber.</translation>
    </message>
    <message>
        <source>Référence introuvable : un autre poste l&apos;a peut-être supprimée.</source>
        <translation>Reference not found: another workstation may have deleted it.</translation>
    </message>
</context>
<context>
    <name>pelta::ReportPrinting</name>
    <message>
        <source>Impossible de créer le graphique !</source>
        <translation>Cannot create the chart!</translation>
    </message>
</context>
<context>
    <name>pelta::SearchDialog</name>
    <message>
        <source>Statique</source>
        <translation>Static</translation>
    </message>
    <message>
        <source>Dynamique</source>
        <translation>Dynamic</translation>
    </message>
    <message>
        <source>Posturologique</source>
        <translation>Postural</translation>
    </message>
    <message>
        <source>Chargement</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Patients</source>
        <translation>Patients</translation>
    </message>
    <message>
        <source>Nom du patient à rechercher</source>
        <translation>Name of the patient to search for</translation>
    </message>
    <message>
        <source>Examens</source>
        <translation>Examinations</translation>
    </message>
    <message>
        <source>Mesures</source>
        <translation>Measurements</translation>
    </message>
    <message>
        <source>Image précédente</source>
        <translation>Previous image</translation>
    </message>
    <message>
        <source>Lecture</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>Image suivante</source>
        <translation>Next image</translation>
    </message>
    <message>
        <source>Détails</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>&amp;Supprimer</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Quitter</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Titre</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Heure</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Nb images</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>Durée</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Fréquence</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>N° Dossier : %1
Nom : %2
Prénom : %3
Date de nais. : %4
Date de création : %5</source>
        <translation>File no.: %1
Name: %2
First name: %3
Date of birth: %4
Created on: %5</translation>
    </message>
    <message>
        <source>Date : %1
Titre : %2
Note : %3</source>
        <translation>Date: %1
Title: %2
Note: %3</translation>
    </message>
    <message>
        <source>Type de mesure : %1
%2</source>
        <translation>Measurement type: %1
%2</translation>
    </message>
    <message>
        <source>
Vidéo</source>
        <translation>
Video</translation>
    </message>
    <message>
        <source>

Selectionnez une mesure Statique, Dynamique ou Posturale</source>
        <translation>

Select a static, dynamic or postural measurement</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Voulez-vous supprimer ce patient, les examens et les mesures associés ?</source>
        <translation>Do you want to delete this patient with their examinations and measurements?</translation>
    </message>
    <message>
        <source>Voulez-vous supprimer cet examen et les mesures associées ?</source>
        <translation>Do you want to delete this examination and its measurements?</translation>
    </message>
    <message>
        <source>Voulez-vous supprimer cette mesure ?</source>
        <translation>Do you want to delete this measurement?</translation>
    </message>
    <message>
        <source>Ce patient est issu d&apos;un logiciel externe! Vous devez le supprimer dans ce logiciel !</source>
        <translation>This patient comes from external software! You must delete it in that software!</translation>
    </message>
    <message>
        <source>Aucun patient ne commence par « %1 »</source>
        <translation>No patient starts with “%1”</translation>
    </message>
</context>
<context>
    <name>pelta::SeriesExport</name>
    <message>
        <source>La mesure ne peut pas être lue.</source>
        <translation>The measurement cannot be read.</translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire le fichier %1</source>
        <translation>Cannot write the file %1</translation>
    </message>
</context>
<context>
    <name>pelta::Startup</name>
    <message>
        <source>Fichier de configuration absent Pelta.ini</source>
        <translation>Settings file Pelta.ini missing</translation>
    </message>
    <message>
        <source>Fichier de configuration absent PeltaBox.ini</source>
        <translation>Settings file PeltaBox.ini missing</translation>
    </message>
    <message>
        <source>Le répertoire de sauvegarde n&apos;existe pas</source>
        <translation>The backup folder does not exist</translation>
    </message>
    <message>
        <source>Pelta already running !</source>
        <translation>Pelta already running!</translation>
    </message>
    <message>
        <source>Erreur de version de Base de donnée
<byte value="xd"/>Fermez Pelta et Lancez l&apos;utilitaire basetool (Code: %1)</source>
        <translation>Database version error
<byte value="xd"/>Close Pelta and run the basetool utility (Code: %1)</translation>
    </message>
    <message>
        <source>Practice home</source>
        <translation>Practice home</translation>
    </message>
    <message>
        <source>On a new practice home, use these devices without asking (&quot;simulated&quot;)</source>
        <translation>On a new practice home, use these devices without asking (&quot;simulated&quot;)</translation>
    </message>
    <message>
        <source>Start, print the devices in use once the main window is shown, and quit (an installation check)</source>
        <translation>Start, print the devices in use once the main window is shown, and quit (an installation check)</translation>
    </message>
    <message>
        <source>pelta99: --devices takes &quot;simulated&quot;</source>
        <translation>pelta99: --devices takes &quot;simulated&quot;</translation>
    </message>
</context>
<context>
    <name>pelta::StoreGuard</name>
    <message>
        <source>La table %1 est verrouillée par un autre poste de travail.
Réessayez dans un instant ou annulez les modifications.</source>
        <translation>The table %1 is locked by another workstation.
Try again in a moment or cancel the changes.</translation>
    </message>
    <message>
        <source>Erreur inattendue.</source>
        <translation>Unexpected error.</translation>
    </message>
</context>
<context>
    <name>pelta::TrialsWindow</name>
    <message>
        <source>Force</source>
        <translation>Force</translation>
    </message>
    <message>
        <source>Surface</source>
        <translation>Surface</translation>
    </message>
    <message>
        <source>Pression maximale</source>
        <translation>Peak pressure</translation>
    </message>
    <message>
        <source>Pression moyenne</source>
        <translation>Mean pressure</translation>
    </message>
    <message>
        <source>Progression du centre de pression</source>
        <translation>Centre of pressure progression</translation>
    </message>
    <message>
        <source>Centre de pression, écart à l&apos;axe</source>
        <translation>Centre of pressure, distance from the axis</translation>
    </message>
    <message>
        <source>Intégrale pression-temps</source>
        <translation>Pressure-time integral</translation>
    </message>
    <message>
        <source>Intégrale force-temps</source>
        <translation>Force-time integral</translation>
    </message>
    <message>
        <source>Temps de contact</source>
        <translation>Contact time</translation>
    </message>
    <message>
        <source>Taux de charge du premier pic</source>
        <translation>Loading rate of the first peak</translation>
    </message>
    <message>
        <source>Indice d&apos;arche</source>
        <translation>Arch index</translation>
    </message>
    <message>
        <source>Indice d&apos;excursion du centre de pression</source>
        <translation>Centre of pressure excursion index</translation>
    </message>
    <message>
        <source>la mesure de %1 de l&apos;examen du %2</source>
        <translation>the measurement of %1 in the examination of %2</translation>
    </message>
    <message>
        <source>Impossible de lire %1 : elle n&apos;est pas utilisée.</source>
        <translation>Unable to read %1: it is not used.</translation>
    </message>
    <message>
        <source>Cochez au moins %1 mesures dynamiques (%2 cochée(s)).</source>
        <translation>Tick at least %1 dynamic measurements (%2 ticked).</translation>
    </message>
    <message>
        <source>Cochez au plus %1 mesures dynamiques (%2 cochées).</source>
        <translation>Tick at most %1 dynamic measurements (%2 ticked).</translation>
    </message>
    <message>
        <source>Les essais doivent venir d&apos;un même examen : %1 appartient à un autre examen que la première mesure cochée.</source>
        <translation>The trials must come from one examination: %1 belongs to another examination than the first measurement ticked.</translation>
    </message>
    <message>
        <source>%1 n&apos;est pas une mesure dynamique : seules les marches se comparent.</source>
        <translation>%1 is not a dynamic measurement: only walks can be compared.</translation>
    </message>
    <message>
        <source>%1 n&apos;a pas de pied gauche (aucun appui dans ses images du pied gauche).</source>
        <translation>%1 has no left foot (no load in its left-foot images).</translation>
    </message>
    <message>
        <source>%1 n&apos;a pas de pied droit (aucun appui dans ses images du pied droit).</source>
        <translation>%1 has no right foot (no load in its right-foot images).</translation>
    </message>
    <message>
        <source>%1 : moyenne ± écart type de %2 essais</source>
        <translation>%1: mean ± standard deviation of %2 trials</translation>
    </message>
    <message>
        <source>Appui (%)</source>
        <translation>Stance (%)</translation>
    </message>
    <message>
        <source>Pied gauche</source>
        <translation>Left foot</translation>
    </message>
    <message>
        <source>Pied droit</source>
        <translation>Right foot</translation>
    </message>
    <message>
        <source>%1 ± écart type</source>
        <translation>%1 ± standard deviation</translation>
    </message>
    <message>
        <source>Plusieurs essais</source>
        <translation>Several trials</translation>
    </message>
    <message>
        <source>Mesures dynamiques à comparer (de 2 à 10, d&apos;un même examen) :</source>
        <translation>Dynamic measurements to compare (2 to 10, of one examination):</translation>
    </message>
    <message>
        <source>%1 %2 - %3</source>
        <translation>%1 %2 - %3</translation>
    </message>
    <message>
        <source>dynamique</source>
        <translation>dynamic</translation>
    </message>
    <message>
        <source>statique</source>
        <translation>static</translation>
    </message>
    <message>
        <source>posture</source>
        <translation>posture</translation>
    </message>
    <message>
        <source>&amp;Calculer</source>
        <translation>&amp;Compute</translation>
    </message>
    <message>
        <source>&amp;Fermer</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Courbe :</source>
        <translation>Curve:</translation>
    </message>
    <message>
        <source>Pied gauche
image maximale moyenne
sur l&apos;axe du pied</source>
        <translation>Left foot
mean maximum picture
on the foot axis</translation>
    </message>
    <message>
        <source>Pied droit
image maximale moyenne
sur l&apos;axe du pied</source>
        <translation>Right foot
mean maximum picture
on the foot axis</translation>
    </message>
    <message>
        <source>Indice de symétrie</source>
        <translation>Symmetry index</translation>
    </message>
    <message>
        <source>Durée d&apos;appui (s)</source>
        <translation>Stance time (s)</translation>
    </message>
    <message>
        <source>Angle de l&apos;axe du pied (°)</source>
        <translation>Foot axis angle (°)</translation>
    </message>
</context>
<context>
    <name>pelta::UnstoredRecordingBox</name>
    <message>
        <source>L&apos;enregistrement de la mesure n&apos;a pas pu être stocké dans la base de données :
%1</source>
        <translation>The recording of the measurement could not be stored in the database:
%1</translation>
    </message>
    <message>
        <source>Il est conservé et vous sera proposé au prochain démarrage. Vous pouvez aussi réessayer maintenant.</source>
        <translation>It is kept and will be offered to you at the next start. You can also try again now.</translation>
    </message>
    <message>
        <source>Il n&apos;a pas pu être conservé non plus.</source>
        <translation>It could not be kept either.</translation>
    </message>
    <message>
        <source>&amp;Réessayer</source>
        <translation>&amp;Retry</translation>
    </message>
    <message>
        <source>&amp;Fermer</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>La mesure conservée n&apos;a pas pu être relue (code %1).</source>
        <translation>The kept measurement could not be read back (code %1).</translation>
    </message>
</context>
<context>
    <name>pelta::UserEntryDialog</name>
    <message>
        <source>Utilisateurs</source>
        <translation>Users</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Nom</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Mot de passe</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Mot de passe (à nouveau)</source>
        <translation>Password (again)</translation>
    </message>
    <message>
        <source>Les deux mots de passe diffèrent.</source>
        <translation>The two passwords differ.</translation>
    </message>
</context>
<context>
    <name>pelta::Users</name>
    <message>
        <source>Utilisateur déjà existant</source>
        <translation>User already exists</translation>
    </message>
    <message>
        <source>Référence existante !</source>
        <translation>Existing reference!</translation>
    </message>
    <message>
        <source>Impossible de changer ou d&apos;effacer ADMIN</source>
        <translation>ADMIN cannot be changed or deleted</translation>
    </message>
    <message>
        <source>Cette référence est en cours d&apos;utilisation ... Suppression impossible !</source>
        <translation>This reference is in use ... It cannot be deleted!</translation>
    </message>
</context>
<context>
    <name>pelta::UsersDialog</name>
    <message>
        <source>Utilisateurs</source>
        <translation>Users</translation>
    </message>
</context>
<context>
    <name>pelta::VideoPageHost</name>
    <message>
        <source>Vidéo</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Associer une vidéo</source>
        <translation>Attach a video</translation>
    </message>
</context>
<context>
    <name>pelta::documents::ExamReports</name>
    <message>
        <source>Pied gauche</source>
        <translation>Left foot</translation>
    </message>
    <message>
        <source>Pied droit</source>
        <translation>Right foot</translation>
    </message>
    <message>
        <source>Age :</source>
        <translation>Age:</translation>
    </message>
    <message>
        <source>Poids :</source>
        <translation>Weight:</translation>
    </message>
    <message>
        <source>Taille :</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>Pointure :</source>
        <translation>Shoe size:</translation>
    </message>
    <message>
        <source>Prescription :</source>
        <translation>Prescription:</translation>
    </message>
    <message>
        <source>Pathologie :</source>
        <translation>Pathology:</translation>
    </message>
    <message>
        <source>Prescripteur :</source>
        <translation>Prescriber:</translation>
    </message>
    <message>
        <source>Profession :</source>
        <translation>Profession:</translation>
    </message>
    <message>
        <source>Surface :</source>
        <translation>Surface:</translation>
    </message>
    <message>
        <source>P. maximale :</source>
        <translation>Peak pressure:</translation>
    </message>
    <message>
        <source>P. moyenne :</source>
        <translation>Mean pressure:</translation>
    </message>
    <message>
        <source>Avant</source>
        <translation>Front</translation>
    </message>
    <message>
        <source>Arrière</source>
        <translation>Rear</translation>
    </message>
    <message>
        <source>Poussée :</source>
        <translation>Thrust:</translation>
    </message>
    <message>
        <source>Répartition :</source>
        <translation>Distribution:</translation>
    </message>
    <message>
        <source>Poussée totale :</source>
        <translation>Total thrust:</translation>
    </message>
    <message>
        <source>Impossible de créer l&apos;image : %1</source>
        <translation>Cannot create the picture: %1</translation>
    </message>
    <message>
        <source>La mesure %1 ne peut pas être chargée.</source>
        <translation>Measurement %1 cannot be loaded.</translation>
    </message>
    <message>
        <source>Analyse statique</source>
        <translation>Static analysis</translation>
    </message>
    <message>
        <source>empreinte</source>
        <translation>footprint</translation>
    </message>
    <message>
        <source>échelle des couleurs</source>
        <translation>colour scale</translation>
    </message>
    <message>
        <source>Analyse dynamique</source>
        <translation>Dynamic analysis</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Ligne de marche</source>
        <translation>Gait line</translation>
    </message>
    <message>
        <source>Ligne des maxima</source>
        <translation>Line of maxima</translation>
    </message>
    <message>
        <source>Temps :</source>
        <translation>Time:</translation>
    </message>
    <message>
        <source>Analyse posturologique</source>
        <translation>Posture analysis</translation>
    </message>
    <message>
        <source>Longueur trace :</source>
        <translation>Trace length:</translation>
    </message>
    <message>
        <source>Surface trace :</source>
        <translation>Trace surface:</translation>
    </message>
    <message>
        <source>Longueur/Surface :</source>
        <translation>Length/Surface:</translation>
    </message>
    <message>
        <source>Surface enveloppe :</source>
        <translation>Envelope surface:</translation>
    </message>
    <message>
        <source>Surface rectangle :</source>
        <translation>Rectangle surface:</translation>
    </message>
    <message>
        <source>Surface RMS :</source>
        <translation>RMS surface:</translation>
    </message>
    <message>
        <source>Long./Surf. Env. :</source>
        <translation>Length/Env. surface:</translation>
    </message>
    <message>
        <source>Long./Durée :</source>
        <translation>Length/Duration:</translation>
    </message>
    <message>
        <source>Vit. Moy. Quad. :</source>
        <translation>Root mean square speed:</translation>
    </message>
    <message>
        <source>Vit.Lat.:</source>
        <translation>Lat. speed:</translation>
    </message>
    <message>
        <source>Vit.Ant.:</source>
        <translation>A-P speed:</translation>
    </message>
    <message>
        <source>Var.Lat.:</source>
        <translation>Lat. variance:</translation>
    </message>
    <message>
        <source>Var.Ant.:</source>
        <translation>A-P variance:</translation>
    </message>
    <message>
        <source>X moy. :</source>
        <translation>Mean X:</translation>
    </message>
    <message>
        <source>Y moy. :</source>
        <translation>Mean Y:</translation>
    </message>
    <message>
        <source>X0 :</source>
        <translation>X0:</translation>
    </message>
    <message>
        <source>Y0 :</source>
        <translation>Y0:</translation>
    </message>
    <message>
        <source>Les valeurs du tracé ne peuvent pas être calculées.</source>
        <translation>The trace values cannot be computed.</translation>
    </message>
    <message>
        <source>tracé</source>
        <translation>trace</translation>
    </message>
    <message>
        <source>Comparaison dynamique</source>
        <translation>Dynamic comparison</translation>
    </message>
    <message>
        <source>Comparaison</source>
        <translation>Comparison</translation>
    </message>
    <message>
        <source>Mosaïque</source>
        <translation>Mosaic</translation>
    </message>
    <message>
        <source>mosaïque</source>
        <translation>mosaic</translation>
    </message>
    <message>
        <source>Images %1 à %2</source>
        <translation>Images %1 to %2</translation>
    </message>
    <message>
        <source>Courbes dynamiques</source>
        <translation>Dynamic curves</translation>
    </message>
    <message>
        <source>Comparaison des courbes</source>
        <translation>Comparison of curves</translation>
    </message>
    <message>
        <source>Stabilogramme</source>
        <translation>Stabilogram</translation>
    </message>
    <message>
        <source>Antéro-postérieur</source>
        <translation>Antero-posterior</translation>
    </message>
    <message>
        <source>Latéral</source>
        <translation>Lateral</translation>
    </message>
    <message>
        <source>Instabilité posturale</source>
        <translation>Postural instability</translation>
    </message>
    <message>
        <source>Répartition des charges</source>
        <translation>Load distribution</translation>
    </message>
    <message>
        <source>Empreinte</source>
        <translation>Footprint</translation>
    </message>
    <message>
        <source>Profil des colonnes</source>
        <translation>Column profile</translation>
    </message>
    <message>
        <source>Répartition gauche</source>
        <translation>Left distribution</translation>
    </message>
    <message>
        <source>Répartition droite</source>
        <translation>Right distribution</translation>
    </message>
    <message>
        <source>Surface, P. moyenne et P. maximale</source>
        <translation>Surface, mean and peak pressure</translation>
    </message>
    <message>
        <source>Superposition</source>
        <translation>Superposition</translation>
    </message>
    <message>
        <source>Pied gauche et pied droit</source>
        <translation>Left and right foot</translation>
    </message>
    <message>
        <source>Surface</source>
        <translation>Surface</translation>
    </message>
    <message>
        <source>P. moyenne</source>
        <translation>Mean pressure</translation>
    </message>
    <message>
        <source>P. maximale</source>
        <translation>Peak pressure</translation>
    </message>
    <message>
        <source>Analyse spectrale</source>
        <translation>Spectral analysis</translation>
    </message>
    <message>
        <source>Vue 3D</source>
        <translation>3D view</translation>
    </message>
    <message>
        <source>Comparaison posturologique</source>
        <translation>Posture comparison</translation>
    </message>
    <message>
        <source>Fiche vidéo</source>
        <translation>Video sheet</translation>
    </message>
    <message>
        <source>Temps vidéo :</source>
        <translation>Video time:</translation>
    </message>
    <message>
        <source>Image :</source>
        <translation>Image:</translation>
    </message>
    <message>
        <source>Vitesse</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>%1 : %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>La vue 3D n&apos;est pas disponible sur cet ordinateur.</source>
        <translation>The 3D view is not available on this computer.</translation>
    </message>
</context>
<context>
    <name>pelta::documents::IndicesSection</name>
    <message>
        <source>Indices</source>
        <translation>Indices</translation>
    </message>
    <message>
        <source>Arrière-pied</source>
        <translation>Rearfoot</translation>
    </message>
    <message>
        <source>Médio-pied</source>
        <translation>Midfoot</translation>
    </message>
    <message>
        <source>Avant-pied</source>
        <translation>Forefoot</translation>
    </message>
    <message>
        <source>Orteils</source>
        <translation>Toes</translation>
    </message>
    <message>
        <source>Pied entier</source>
        <translation>Whole foot</translation>
    </message>
    <message>
        <source>Pied gauche</source>
        <translation>Left foot</translation>
    </message>
    <message>
        <source>Pied droit</source>
        <translation>Right foot</translation>
    </message>
    <message>
        <source>Intégrale pression–temps (%1·s)</source>
        <translation>Pressure–time integral (%1·s)</translation>
    </message>
    <message>
        <source>Intégrale force–temps (N·s)</source>
        <translation>Force–time integral (N·s)</translation>
    </message>
    <message>
        <source>Temps de contact (ms)</source>
        <translation>Contact time (ms)</translation>
    </message>
    <message>
        <source>Taux de charge (N/s) :</source>
        <translation>Loading rate (N/s):</translation>
    </message>
    <message>
        <source>Indice d&apos;arche :</source>
        <translation>Arch index:</translation>
    </message>
    <message>
        <source>Excursion du centre de pression (%) :</source>
        <translation>Centre-of-pressure excursion (%):</translation>
    </message>
    <message>
        <source>Fréquence moyenne (Hz) :</source>
        <translation>Mean frequency (Hz):</translation>
    </message>
    <message>
        <source>Ellipse de prédiction à 95 % (mm²) :</source>
        <translation>95 % prediction ellipse (mm²):</translation>
    </message>
    <message>
        <source>Ellipse de confiance (mm²) :</source>
        <translation>Confidence ellipse (mm²):</translation>
    </message>
</context>
<context>
    <name>pelta::documents::RealSize</name>
    <message>
        <source>210 mm/297 mm - A4 Portrait</source>
        <translation>210 mm/297 mm - A4 Portrait</translation>
    </message>
    <message>
        <source>297 mm/210 mm - A4 Paysage</source>
        <translation>297 mm/210 mm - A4 Landscape</translation>
    </message>
    <message>
        <source>297 mm/420 mm - A3 Portrait</source>
        <translation>297 mm/420 mm - A3 Portrait</translation>
    </message>
    <message>
        <source>340 mm/340 mm - Personnalisé</source>
        <translation>340 mm/340 mm - Custom</translation>
    </message>
</context>
<context>
    <name>pelta::documents::RealSizeWindow</name>
    <message>
        <source>Cadrage de l&apos;impression taille réelle</source>
        <translation>Framing of the real-size print</translation>
    </message>
    <message>
        <source>Format papier</source>
        <translation>Paper format</translation>
    </message>
    <message>
        <source>Largeur page (mm)</source>
        <translation>Page width (mm)</translation>
    </message>
    <message>
        <source>Hauteur page (mm)</source>
        <translation>Page height (mm)</translation>
    </message>
    <message>
        <source>Taille plate-forme</source>
        <translation>Platform size</translation>
    </message>
    <message>
        <source>&amp;Imprimer</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>&amp;Fermer</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Pointures</source>
        <translation>Shoe sizes</translation>
    </message>
    <message>
        <source>Impossible de créer l&apos;image de l&apos;empreinte.</source>
        <translation>Cannot create the picture of the footprint.</translation>
    </message>
</context>
<context>
    <name>pelta::documents::RecordReports</name>
    <message>
        <source>Fiche patient</source>
        <translation>Patient card</translation>
    </message>
    <message>
        <source>Nom :</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Prénom :</source>
        <translation>First name:</translation>
    </message>
    <message>
        <source>Adresse :</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>Code postal :</source>
        <translation>Postcode:</translation>
    </message>
    <message>
        <source>Ville :</source>
        <translation>City:</translation>
    </message>
    <message>
        <source>Date de nais. :</source>
        <translation>Date of birth:</translation>
    </message>
    <message>
        <source>Lieu de naissance :</source>
        <translation>Place of birth:</translation>
    </message>
    <message>
        <source>Tél. Privé :</source>
        <translation>Private tel.:</translation>
    </message>
    <message>
        <source>Tél. Prof. :</source>
        <translation>Work tel.:</translation>
    </message>
    <message>
        <source>Profession :</source>
        <translation>Profession:</translation>
    </message>
    <message>
        <source>Sexe :</source>
        <translation>Sex:</translation>
    </message>
    <message>
        <source>Taille :</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>Poids :</source>
        <translation>Weight:</translation>
    </message>
    <message>
        <source>Pointure :</source>
        <translation>Shoe size:</translation>
    </message>
    <message>
        <source>Liste des patients</source>
        <translation>List of patients</translation>
    </message>
    <message>
        <source>Nom</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Prénom</source>
        <translation>First name</translation>
    </message>
    <message>
        <source>Date de nais.</source>
        <translation>Date of birth</translation>
    </message>
    <message>
        <source>Age</source>
        <translation>Age</translation>
    </message>
    <message>
        <source>Ville</source>
        <translation>City</translation>
    </message>
    <message>
        <source>Téléphone</source>
        <translation>Telephone</translation>
    </message>
    <message>
        <source>Examens antérieurs</source>
        <translation>Earlier examinations</translation>
    </message>
</context>
<context>
    <name>pelta::documents::Report</name>
    <message>
        <source>Tél. : </source>
        <translation>Tel.: </translation>
    </message>
    <message>
        <source>page %1 / %2</source>
        <translation>page %1 / %2</translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire le fichier %1.</source>
        <translation>Cannot write the file %1.</translation>
    </message>
    <message>
        <source>Patient introuvable (%1).</source>
        <translation>Patient not found (%1).</translation>
    </message>
    <message>
        <source>Mesure introuvable (%1).</source>
        <translation>Measurement not found (%1).</translation>
    </message>
    <message>
        <source>Examen introuvable (%1).</source>
        <translation>Examination not found (%1).</translation>
    </message>
    <message>
        <source>La plate-forme de la mesure est inconnue.</source>
        <translation>The measurement&apos;s platform is unknown.</translation>
    </message>
    <message>
        <source>ans</source>
        <translation>years</translation>
    </message>
</context>
<context>
    <name>pelta::documents::ReportPreview</name>
    <message>
        <source>Aperçu avant impression</source>
        <translation>Print preview</translation>
    </message>
    <message>
        <source>Enregistrer en PDF</source>
        <translation>Save as PDF</translation>
    </message>
    <message>
        <source>Documents PDF (*.pdf)</source>
        <translation>PDF documents (*.pdf)</translation>
    </message>
    <message>
        <source>Aucune imprimante n&apos;est installée.</source>
        <translation>No printer is installed.</translation>
    </message>
    <message>
        <source>L&apos;impression a échoué sur %1.</source>
        <translation>Printing failed on %1.</translation>
    </message>
</context>
<context>
    <name>pelta::documents::VideoSheet</name>
    <message>
        <source>Aucune vidéo n&apos;est associée à cette mesure.</source>
        <translation>No video is attached to this measurement.</translation>
    </message>
    <message>
        <source>Le fichier vidéo est introuvable : %1</source>
        <translation>The video file cannot be found: %1</translation>
    </message>
    <message>
        <source>L&apos;image de la vidéo à cette position ne peut pas être lue.</source>
        <translation>The video picture at this position cannot be read.</translation>
    </message>
    <message>
        <source>Mesure introuvable (%1).</source>
        <translation>Measurement not found (%1).</translation>
    </message>
    <message>
        <source>Le nom de la vidéo n&apos;est pas un nom de fichier : %1</source>
        <translation>The video&apos;s name is not a file name: %1</translation>
    </message>
</context>
<context>
    <name>pelta::letters::Files</name>
    <message>
        <source>Impossible de lire le fichier %1</source>
        <translation>Cannot read the file %1</translation>
    </message>
    <message>
        <source>Le fichier %1 n&apos;est pas un modèle de lettre : il est trop grand.</source>
        <translation>The file %1 is not a letter template: it is too large.</translation>
    </message>
    <message>
        <source>Le fichier %1 n&apos;est pas un modèle de lettre : il ne contient pas de texte.</source>
        <translation>The file %1 is not a letter template: it holds no text.</translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire le fichier %1</source>
        <translation>Cannot write the file %1</translation>
    </message>
</context>
<context>
    <name>pelta::letters::LetterPage</name>
    <message>
        <source>Nouveau</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Ouvrir</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Ouvrir un modèle</source>
        <translation>Open a template</translation>
    </message>
    <message>
        <source>Modèle</source>
        <translation>Template</translation>
    </message>
    <message>
        <source>Enregistrer le modèle</source>
        <translation>Save the template</translation>
    </message>
    <message>
        <source>Enregistrer</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Enregistrer le courrier</source>
        <translation>Save the letter</translation>
    </message>
    <message>
        <source>Imprimer</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Imprimer le courrier</source>
        <translation>Print the letter</translation>
    </message>
    <message>
        <source>Police</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Police du courrier</source>
        <translation>Letter font</translation>
    </message>
    <message>
        <source>Ajouter</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Ajout d&apos;une phrase type</source>
        <translation>Add a stock phrase</translation>
    </message>
    <message>
        <source>Supprimer</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Champs / Phrases types</source>
        <translation>Fields / Stock phrases</translation>
    </message>
    <message>
        <source>Modèle de lettre (*.ltr)</source>
        <translation>Letter template (*.ltr)</translation>
    </message>
    <message>
        <source>Fichier texte (*.txt)</source>
        <translation>Text file (*.txt)</translation>
    </message>
    <message>
        <source>Phrase :</source>
        <translation>Phrase:</translation>
    </message>
    <message>
        <source>Voulez-vous supprimer la phrase sélectionnée ?</source>
        <translation>Do you want to delete the selected phrase?</translation>
    </message>
    <message>
        <source>Courrier</source>
        <translation>Letter</translation>
    </message>
</context>
<context>
    <name>pelta::letters::MailingWindow</name>
    <message>
        <source>Publipostage</source>
        <translation>Mail merge</translation>
    </message>
    <message>
        <source> Critères </source>
        <translation> Criteria </translation>
    </message>
    <message>
        <source>Tous les patients</source>
        <translation>All patients</translation>
    </message>
    <message>
        <source>Par pathologie</source>
        <translation>By pathology</translation>
    </message>
    <message>
        <source>Par prescripteur</source>
        <translation>By prescriber</translation>
    </message>
    <message>
        <source>Par date d&apos;examen :</source>
        <translation>By examination date:</translation>
    </message>
    <message>
        <source>au</source>
        <translation>to</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Imprimer</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Format de date incorrect</source>
        <translation>Incorrect date format</translation>
    </message>
    <message>
        <source>Aucune pathologie n&apos;est choisie.</source>
        <translation>No pathology is chosen.</translation>
    </message>
    <message>
        <source>Aucun prescripteur n&apos;est choisi.</source>
        <translation>No prescriber is chosen.</translation>
    </message>
    <message>
        <source>Fichier texte (*.txt)</source>
        <translation>Text file (*.txt)</translation>
    </message>
</context>
<context>
    <name>pelta::link::CommandFiles</name>
    <message>
        <source>Lecture impossible du fichier de commandes %1</source>
        <translation>Cannot read the command file %1</translation>
    </message>
    <message>
        <source>Le fichier de commandes %1 ne peut pas être vidé</source>
        <translation>The command file %1 cannot be emptied</translation>
    </message>
</context>
<context>
    <name>pelta::link::CommandRunner</name>
    <message>
        <source>Ce patient existe avec une autre date de naissance. OUI pour mettre à jour la date de naissance ou NON pour créer un autre patient</source>
        <translation>This patient exists with another birth date. YES to update the birth date or NO to create another patient</translation>
    </message>
    <message>
        <source>Introuvable : </source>
        <translation>Not found: </translation>
    </message>
</context>
<context>
    <name>pelta::link::Pictures</name>
    <message>
        <source>Directory création error: </source>
        <translation>Directory creation error: </translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire l&apos;image %1</source>
        <translation>Cannot write the picture %1</translation>
    </message>
    <message>
        <source>L&apos;application d&apos;imagerie est introuvable : %1</source>
        <translation>The imaging application cannot be found: %1</translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire le fichier %1</source>
        <translation>Cannot write the file %1</translation>
    </message>
    <message>
        <source>L&apos;application d&apos;imagerie ne peut pas être lancée : %1</source>
        <translation>The imaging application cannot be started: %1</translation>
    </message>
</context>
<context>
    <name>pelta::reportpage::ReportComposition</name>
    <message>
        <source>Rapport</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Impossible de créer l&apos;image : %1</source>
        <translation>Cannot create the picture: %1</translation>
    </message>
    <message>
        <source>Pied gauche</source>
        <translation>Left foot</translation>
    </message>
    <message>
        <source>Pied droit</source>
        <translation>Right foot</translation>
    </message>
</context>
<context>
    <name>pelta::reportpage::ReportModel</name>
    <message>
        <source>Impossible de lire le modèle %1.</source>
        <translation>Cannot read the template %1.</translation>
    </message>
    <message>
        <source>Le fichier %1 n&apos;est pas un modèle de rapport.</source>
        <translation>The file %1 is not a report template.</translation>
    </message>
    <message>
        <source>Emplacement inconnu « %1 » ignoré.</source>
        <translation>Unknown placeholder &quot;%1&quot; ignored.</translation>
    </message>
    <message>
        <source>Élément inconnu « %1 » à l&apos;emplacement %2 ignoré.</source>
        <translation>Unknown element &quot;%1&quot; at placeholder %2 ignored.</translation>
    </message>
    <message>
        <source>L&apos;élément %1 ne tient pas à l&apos;emplacement %2 : ignoré.</source>
        <translation>Element %1 does not fit at placeholder %2: ignored.</translation>
    </message>
    <message>
        <source>Impossible d&apos;enregistrer le modèle %1.</source>
        <translation>Cannot save the template %1.</translation>
    </message>
</context>
<context>
    <name>pelta::reportpage::ReportPage</name>
    <message>
        <source>Cartographie des pressions</source>
        <translation>Pressure map</translation>
    </message>
    <message>
        <source>Isopressions</source>
        <translation>Isopressures</translation>
    </message>
    <message>
        <source>Statique 3D</source>
        <translation>Static 3D</translation>
    </message>
    <message>
        <source>PG</source>
        <translation>LF</translation>
    </message>
    <message>
        <source>PD</source>
        <translation>RF</translation>
    </message>
    <message>
        <source>Isopressions PG</source>
        <translation>Isopressures LF</translation>
    </message>
    <message>
        <source>Isopressions PD</source>
        <translation>Isopressures RF</translation>
    </message>
    <message>
        <source>Contour PG</source>
        <translation>Contour LF</translation>
    </message>
    <message>
        <source>Contour PD</source>
        <translation>Contour RF</translation>
    </message>
    <message>
        <source>Temps de contact PG</source>
        <translation>Contact time LF</translation>
    </message>
    <message>
        <source>Temps de contact PD</source>
        <translation>Contact time RF</translation>
    </message>
    <message>
        <source>Impulse PG</source>
        <translation>Impulse LF</translation>
    </message>
    <message>
        <source>Impulse PD</source>
        <translation>Impulse RF</translation>
    </message>
    <message>
        <source>Surface PG/PD</source>
        <translation>Surface LF/RF</translation>
    </message>
    <message>
        <source>Pmoy PG/PD</source>
        <translation>Mean P LF/RF</translation>
    </message>
    <message>
        <source>Pmax PG/PD</source>
        <translation>Max P LF/RF</translation>
    </message>
    <message>
        <source>Superposition Surf, Pmoy, Pmax</source>
        <translation>Overlay Surf, Mean P, Max P</translation>
    </message>
    <message>
        <source>Déviation Latéro/Latérale</source>
        <translation>Lateral deviation</translation>
    </message>
    <message>
        <source>Déviation Antéro/Postéro</source>
        <translation>Antero-posterior deviation</translation>
    </message>
    <message>
        <source>Instabilité posturale</source>
        <translation>Postural instability</translation>
    </message>
    <message>
        <source>Modèle de rapport Dynamique (*.DynRpt)</source>
        <translation>Dynamic report template (*.DynRpt)</translation>
    </message>
    <message>
        <source>Modèle de rapport Posturo (*.PosRpt)</source>
        <translation>Posture report template (*.PosRpt)</translation>
    </message>
    <message>
        <source>Modèle de rapport Statique (*.StaRpt)</source>
        <translation>Static report template (*.StaRpt)</translation>
    </message>
    <message>
        <source>Nouveau</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Nouveau rapport vide</source>
        <translation>New empty report</translation>
    </message>
    <message>
        <source>Ouvrir un modèle</source>
        <translation>Open a template</translation>
    </message>
    <message>
        <source>Ouvrir un modèle de rapport</source>
        <translation>Open a report template</translation>
    </message>
    <message>
        <source>Enregistrer le modèle</source>
        <translation>Save the template</translation>
    </message>
    <message>
        <source>Enregistrer le modèle de rapport</source>
        <translation>Save the report template</translation>
    </message>
    <message>
        <source>Imprimer</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Imprimer le rapport</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>Choisissez une mesure : les éléments du rapport dépendent de son type.</source>
        <translation>Choose a measurement: the report&apos;s elements depend on its type.</translation>
    </message>
    <message>
        <source>Éléments</source>
        <translation>Elements</translation>
    </message>
    <message>
        <source>Cet élément ne tient pas à cet emplacement : placez-le plus à gauche.</source>
        <translation>This element does not fit here: place it further left.</translation>
    </message>
    <message>
        <source>Supprimer</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Modifier...</source>
        <translation>Edit...</translation>
    </message>
    <message>
        <source>Charger une image...</source>
        <translation>Load a picture...</translation>
    </message>
    <message>
        <source>Note libre...</source>
        <translation>Free note...</translation>
    </message>
    <message>
        <source>Modifier</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Légende :</source>
        <translation>Caption:</translation>
    </message>
    <message>
        <source>Note libre</source>
        <translation>Free note</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Charger une image</source>
        <translation>Load a picture</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.bmp *.gif *.svg)</source>
        <translation>Pictures (*.png *.jpg *.jpeg *.bmp *.gif *.svg)</translation>
    </message>
    <message>
        <source>Impossible de lire l&apos;image %1.</source>
        <translation>Cannot read the picture %1.</translation>
    </message>
    <message>
        <source>Le modèle %1 n&apos;a pas été repris en entier :</source>
        <translation>The template %1 was not taken in full:</translation>
    </message>
    <message>
        <source>Le rapport est vide : placez-y des éléments avant de l&apos;imprimer.</source>
        <translation>The report is empty: place elements on it before printing.</translation>
    </message>
    <message>
        <source>Non disponible pour une mesure couplée</source>
        <translation>Not available for a coupled measurement</translation>
    </message>
    <message>
        <source>Le modèle %1 est fait pour un autre type de mesure (%2).</source>
        <translation>The template %1 is made for another type of measurement (%2).</translation>
    </message>
</context>
<context>
    <name>pelta::statistics::ListWindow</name>
    <message>
        <source>Liste des patients par prescripteur</source>
        <translation>Patients by prescriber</translation>
    </message>
    <message>
        <source>Liste des patients par pathologie</source>
        <translation>Patients by pathology</translation>
    </message>
    <message>
        <source>Liste des patients par profession</source>
        <translation>Patients by profession</translation>
    </message>
    <message>
        <source>Imprimer</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>&amp;Fermer</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Filtre :</source>
        <translation>Filter:</translation>
    </message>
    <message>
        <source>Prescripteur</source>
        <translation>Prescriber</translation>
    </message>
    <message>
        <source>Identification</source>
        <translation>Identification</translation>
    </message>
    <message>
        <source>Adresse</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>CP</source>
        <translation>Postcode</translation>
    </message>
    <message>
        <source>Ville</source>
        <translation>City</translation>
    </message>
    <message>
        <source>Téléphone</source>
        <translation>Telephone</translation>
    </message>
    <message>
        <source>Patient</source>
        <translation>Patient</translation>
    </message>
    <message>
        <source>Date de naissance</source>
        <translation>Date of birth</translation>
    </message>
    <message>
        <source>Pathologie</source>
        <translation>Pathology</translation>
    </message>
    <message>
        <source>Profession</source>
        <translation>Profession</translation>
    </message>
</context>
<context>
    <name>pelta::statistics::StatisticsWindow</name>
    <message>
        <source>Hommes et femmes</source>
        <translation>Men and women</translation>
    </message>
    <message>
        <source>Hommes</source>
        <translation>Men</translation>
    </message>
    <message>
        <source>Femmes</source>
        <translation>Women</translation>
    </message>
    <message>
        <source>Patients</source>
        <translation>Patients</translation>
    </message>
    <message>
        <source>Pathologies</source>
        <translation>Pathologies</translation>
    </message>
    <message>
        <source>Pointures</source>
        <translation>Shoe sizes</translation>
    </message>
    <message>
        <source>Prescripteurs</source>
        <translation>Prescribers</translation>
    </message>
    <message>
        <source>Professions</source>
        <translation>Professions</translation>
    </message>
    <message>
        <source>Nombre de patients</source>
        <translation>Number of patients</translation>
    </message>
    <message>
        <source>Nombre d&apos;examens</source>
        <translation>Number of examinations</translation>
    </message>
    <message>
        <source>Nombre de mesures</source>
        <translation>Number of measurements</translation>
    </message>
    <message>
        <source>Graphique</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>Liste</source>
        <translation>List</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>3D</source>
        <translation>3D</translation>
    </message>
    <message>
        <source>Libellés</source>
        <translation>Labels</translation>
    </message>
    <message>
        <source>Pourcentages</source>
        <translation>Percentages</translation>
    </message>
    <message>
        <source>Colorier</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Imprimer</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>&amp;Fermer</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Nombre</source>
        <translation>Number</translation>
    </message>
</context>
<context>
    <name>pelta::video</name>
    <message>
        <source>Caméra simulée</source>
        <translation>Simulated camera</translation>
    </message>
</context>
<context>
    <name>pelta::videos</name>
    <message>
        <source>La vidéo %1 n&apos;a pas pu être compressée : %2</source>
        <translation>The video %1 could not be compressed: %2</translation>
    </message>
    <message>
        <source>La vidéo %1 ne peut pas être lue : %2</source>
        <translation>The video %1 cannot be read: %2</translation>
    </message>
</context>
<context>
    <name>pelta::videos::CaptureSettingsDialog</name>
    <message>
        <source>Format...</source>
        <translation>Format...</translation>
    </message>
    <message>
        <source>Source...</source>
        <translation>Source...</translation>
    </message>
    <message>
        <source>Paramètre de capture Vidéo</source>
        <translation>Video capture settings</translation>
    </message>
    <message>
        <source>15 img/s</source>
        <translation>15 img/s</translation>
    </message>
    <message>
        <source>30 img/s</source>
        <translation>30 img/s</translation>
    </message>
    <message>
        <source>60 img/s</source>
        <translation>60 img/s</translation>
    </message>
    <message>
        <source>Test de compression</source>
        <translation>Compression test</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Périphérique</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Vitesse</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Pas de dossier pour le test</source>
        <translation>No folder for the test</translation>
    </message>
    <message>
        <source>Le périphérique ne s&apos;ouvre pas : %1</source>
        <translation>The device does not open: %1</translation>
    </message>
    <message>
        <source>La compression a échoué : %1</source>
        <translation>The compression failed: %1</translation>
    </message>
    <message>
        <source>%1 images, %2 Ko compressées en %3 Ko en %4 ms</source>
        <translation>%1 images, %2 KB compressed into %3 KB in %4 ms</translation>
    </message>
    <message>
        <source>Format vidéo</source>
        <translation>Video format</translation>
    </message>
    <message>
        <source>Source vidéo</source>
        <translation>Video source</translation>
    </message>
    <message>
        <source>Aucun réglage</source>
        <translation>No setting</translation>
    </message>
</context>
<context>
    <name>pelta::videos::CompressionDialog</name>
    <message>
        <source>Compression vidéo</source>
        <translation>Video compression</translation>
    </message>
    <message>
        <source>Aucune</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Compresseur</source>
        <translation>Compressor</translation>
    </message>
    <message>
        <source>Qualité</source>
        <translation>Quality</translation>
    </message>
</context>
<context>
    <name>pelta::videos::VideoPage</name>
    <message>
        <source>Associer</source>
        <translation>Attach</translation>
    </message>
    <message>
        <source>Associer une vidéo</source>
        <translation>Attach a video</translation>
    </message>
    <message>
        <source>Enregistrer</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>Enregistrer une vidéo</source>
        <translation>Record a video</translation>
    </message>
    <message>
        <source>Arrêter</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Arrêter l&apos;enregistrement</source>
        <translation>Stop the recording</translation>
    </message>
    <message>
        <source>Paramètres</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Paramètres de capture Vidéo</source>
        <translation>Video capture settings</translation>
    </message>
    <message>
        <source>Imprimer</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Lire en boucle</source>
        <translation>Play in a loop</translation>
    </message>
    <message>
        <source>Taille Initiale</source>
        <translation>Initial size</translation>
    </message>
    <message>
        <source>Synchroniser la vidéo</source>
        <translation>Synchronise the video</translation>
    </message>
    <message>
        <source>Première image</source>
        <translation>First image</translation>
    </message>
    <message>
        <source>Précédent</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>Animer</source>
        <translation>Animate</translation>
    </message>
    <message>
        <source>Suivant</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Fin</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Réglage fin de la vitesse</source>
        <translation>Fine speed adjustment</translation>
    </message>
    <message>
        <source>Vitesse Animation</source>
        <translation>Animation speed</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Lecture</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>Le fichier n&apos;existe pas. Voulez vous supprimer la référence</source>
        <translation>The file does not exist. Do you want to delete the reference</translation>
    </message>
    <message>
        <source>Durée (ms): </source>
        <translation>Duration (ms): </translation>
    </message>
    <message>
        <source>Fréq d&apos;img (img/s) : </source>
        <translation>Frame rate (img/s) : </translation>
    </message>
    <message>
        <source>Un film existe pour cette mesure. Confirmez l&apos;effacement</source>
        <translation>A video exists for this measurement. Confirm its deletion</translation>
    </message>
    <message>
        <source>Vidéo Avi (*.avi *.AVI);;Vidéo Wmv (*.wmv *.WMV);;Autres vidéos (*.mp4 *.mkv *.mov *.mpg *.asf)</source>
        <translation>AVI video (*.avi *.AVI);;WMV video (*.wmv *.WMV);;Other videos (*.mp4 *.mkv *.mov *.mpg *.asf)</translation>
    </message>
    <message>
        <source>Le périphérique de capture ne s&apos;ouvre pas : %1</source>
        <translation>The capture device does not open: %1</translation>
    </message>
    <message>
        <source>Cliquez sur Oui pour démarrer l&apos;enregistrement</source>
        <translation>Click Yes to start recording</translation>
    </message>
    <message>
        <source>Imprimer la fiche vidéo</source>
        <translation>Print the video sheet</translation>
    </message>
</context>
<context>
    <name>pelta::videos::VideoWaitWindow</name>
    <message>
        <source>Compression et enregistrement des vidéos en cours ... Patientez</source>
        <translation>Compressing and saving the videos ... Please wait</translation>
    </message>
    <message>
        <source>Vidéo</source>
        <translation>Video</translation>
    </message>
</context>
<context>
    <name>pelta::zones::TfrmAnalZone</name>
    <message>
        <source>Analyse par zones</source>
        <translation>Zone analysis</translation>
    </message>
    <message>
        <source>Pied gauche</source>
        <translation>Left foot</translation>
    </message>
    <message>
        <source>Pied droit</source>
        <translation>Right foot</translation>
    </message>
    <message>
        <source>Imprimer</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Force (N)</source>
        <translation>Force (N)</translation>
    </message>
    <message>
        <source>Surface (cm²)</source>
        <translation>Area (cm²)</translation>
    </message>
    <message>
        <source>PMoy</source>
        <translation>PMean</translation>
    </message>
    <message>
        <source>Pmax</source>
        <translation>Pmax</translation>
    </message>
    <message>
        <source>Poids :</source>
        <translation>Weight:</translation>
    </message>
    <message>
        <source>Taille :</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>Pointure :</source>
        <translation>Shoe size:</translation>
    </message>
    <message>
        <source>Prescription :</source>
        <translation>Prescription:</translation>
    </message>
    <message>
        <source>Pathologie :</source>
        <translation>Pathology:</translation>
    </message>
    <message>
        <source>Age :</source>
        <translation>Age:</translation>
    </message>
    <message>
        <source>PIED GAUCHE</source>
        <translation>LEFT FOOT</translation>
    </message>
    <message>
        <source>PIED DROIT</source>
        <translation>RIGHT FOOT</translation>
    </message>
</context>
<context>
    <name>practice</name>
    <message>
        <source>Information BDE : alias %1 non trouvé !</source>
        <translation>BDE information: alias %1 not found!</translation>
    </message>
    <message>
        <source>A database file already exists and cannot be used; nothing was changed: %1</source>
        <translation>A database file already exists and cannot be used; nothing was changed: %1</translation>
    </message>
    <message>
        <source>A database already exists in the %1; nothing was changed</source>
        <translation>A database already exists in the %1; nothing was changed</translation>
    </message>
    <message>
        <source>The database was created but not its mirror: %1</source>
        <translation>The database was created but not its mirror: %1</translation>
    </message>
    <message>
        <source>Cannot create the practice home %1</source>
        <translation>Cannot create the practice home %1</translation>
    </message>
    <message>
        <source>Impossible de créer le dossier %1</source>
        <translation>Cannot create the folder %1</translation>
    </message>
</context>
<context>
    <name>practice::IniFile</name>
    <message>
        <source>Cannot read the settings file %1: %2</source>
        <translation>Cannot read the settings file %1: %2</translation>
    </message>
    <message>
        <source>not a settings file</source>
        <translation>not a settings file</translation>
    </message>
    <message>
        <source>Cannot write a settings file that has no name</source>
        <translation>Cannot write a settings file that has no name</translation>
    </message>
    <message>
        <source>Cannot write the settings file %1</source>
        <translation>Cannot write the settings file %1</translation>
    </message>
    <message>
        <source>Cannot write the settings file %1: %2</source>
        <translation>Cannot write the settings file %1: %2</translation>
    </message>
</context>
<context>
    <name>practice::MediaStore</name>
    <message>
        <source>%1 is missing from %2: the video is not stored</source>
        <translation>%1 is missing from %2: the video is not stored</translation>
    </message>
    <message>
        <source>The video %1 cannot be read</source>
        <translation>The video %1 cannot be read</translation>
    </message>
    <message>
        <source>The video %1 has no extension of three letters or digits</source>
        <translation>The video %1 has no extension of three letters or digits</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made</source>
        <translation>The folder %1 cannot be made</translation>
    </message>
    <message>
        <source>The video %1 cannot be copied to %2</source>
        <translation>The video %1 cannot be copied to %2</translation>
    </message>
    <message>
        <source>No free number for a video in %1</source>
        <translation>No free number for a video in %1</translation>
    </message>
</context>
<context>
    <name>practice::StarterLists</name>
    <message>
        <source>Agriculteur</source>
        <translation>Farmer</translation>
    </message>
    <message>
        <source>Artisan</source>
        <translation>Craftsman</translation>
    </message>
    <message>
        <source>Cadre</source>
        <translation>Manager</translation>
    </message>
    <message>
        <source>Commerçant</source>
        <translation>Shopkeeper</translation>
    </message>
    <message>
        <source>Employé de bureau</source>
        <translation>Office worker</translation>
    </message>
    <message>
        <source>Enseignant</source>
        <translation>Teacher</translation>
    </message>
    <message>
        <source>Etudiant</source>
        <translation>Student</translation>
    </message>
    <message>
        <source>Infirmier</source>
        <translation>Nurse</translation>
    </message>
    <message>
        <source>Ouvrier</source>
        <translation>Manual worker</translation>
    </message>
    <message>
        <source>Retraité</source>
        <translation>Retired</translation>
    </message>
    <message>
        <source>Sans profession</source>
        <translation>No occupation</translation>
    </message>
    <message>
        <source>Sportif</source>
        <translation>Athlete</translation>
    </message>
    <message>
        <source>Entorse de la cheville</source>
        <translation>Ankle sprain</translation>
    </message>
    <message>
        <source>Epine calcanéenne</source>
        <translation>Heel spur</translation>
    </message>
    <message>
        <source>Fasciite plantaire</source>
        <translation>Plantar fasciitis</translation>
    </message>
    <message>
        <source>Hallux valgus</source>
        <translation>Hallux valgus</translation>
    </message>
    <message>
        <source>Inégalité de longueur des membres inférieurs</source>
        <translation>Leg length discrepancy</translation>
    </message>
    <message>
        <source>Lombalgie</source>
        <translation>Low back pain</translation>
    </message>
    <message>
        <source>Métatarsalgie</source>
        <translation>Metatarsalgia</translation>
    </message>
    <message>
        <source>Névrome de Morton</source>
        <translation>Morton&apos;s neuroma</translation>
    </message>
    <message>
        <source>Orteils en griffe</source>
        <translation>Claw toes</translation>
    </message>
    <message>
        <source>Pied creux</source>
        <translation>High-arched foot</translation>
    </message>
    <message>
        <source>Pied diabétique</source>
        <translation>Diabetic foot</translation>
    </message>
    <message>
        <source>Pied plat</source>
        <translation>Flat foot</translation>
    </message>
    <message>
        <source>Tendinopathie d&apos;Achille</source>
        <translation>Achilles tendinopathy</translation>
    </message>
</context>
</TS>
