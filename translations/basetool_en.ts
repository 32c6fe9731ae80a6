<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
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
    <name>basetool</name>
    <message>
        <source>%1, row %2: %3</source>
        <translation>%1, row %2: %3</translation>
    </message>
    <message>
        <source>cannot create the folder %1</source>
        <translation>cannot create the folder %1</translation>
    </message>
    <message>
        <source>cannot move %1 to %2</source>
        <translation>cannot move %1 to %2</translation>
    </message>
    <message>
        <source>%1: the table %2 is already in %3; nothing was converted</source>
        <translation>%1: the table %2 is already in %3; nothing was converted</translation>
    </message>
    <message>
        <source>; nothing was converted</source>
        <translation>; nothing was converted</translation>
    </message>
    <message>
        <source>; undoing the conversion failed too: </source>
        <translation>; undoing the conversion failed too: </translation>
    </message>
    <message>
        <source>; nothing was converted and the Paradox files stay where they are</source>
        <translation>; nothing was converted and the Paradox files stay where they are</translation>
    </message>
    <message>
        <source>the Paradox tables of %1 are converted into %2, but their files could not be put aside: %3</source>
        <translation>the Paradox tables of %1 are converted into %2, but their files could not be put aside: %3</translation>
    </message>
    <message>
        <source>%1 Mo</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>%1 ko</source>
        <translation>%1 KB</translation>
    </message>
</context>
<context>
    <name>basetool::AccessImport</name>
    <message>
        <source>The date of birth %1 is not a date</source>
        <translation>The date of birth %1 is not a date</translation>
    </message>
    <message>
        <source>%1 s at %2 Hz is not a sequence that can be stored</source>
        <translation>%1 s at %2 Hz is not a sequence that can be stored</translation>
    </message>
    <message>
        <source>The sequence number %1 of patient code %2 gives no file name that can be read</source>
        <translation>The sequence number %1 of patient code %2 gives no file name that can be read</translation>
    </message>
    <message numerus="yes">
        <source>%n line(s) of %1 could not be read and were skipped</source>
        <translation>
            <numerusform>%n line of %1 could not be read and was skipped</numerusform>
            <numerusform>%n lines of %1 could not be read and were skipped</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 holds %2 samples of %3; the measurement keeps %2</source>
        <translation>%1 holds %2 samples of %3; the measurement keeps %2</translation>
    </message>
    <message>
        <source>aucune table %1</source>
        <translation>no table %1</translation>
    </message>
    <message>
        <source>la table %1 n&apos;a pas ce champ</source>
        <translation>the table %1 has no such field</translation>
    </message>
    <message>
        <source>Aucun fichier Access (.mdb) n&apos;est choisi dans ce dossier</source>
        <translation>No Access file (.mdb) is chosen in this folder</translation>
    </message>
    <message>
        <source>Le fichier de séquences %1 ne peut pas être lu : %2</source>
        <translation>The sequence file %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>%1 ne contient aucun échantillon</source>
        <translation>%1 holds no sample</translation>
    </message>
    <message>
        <source>Aucun fichier Access n&apos;est ouvert</source>
        <translation>No Access file is open</translation>
    </message>
</context>
<context>
    <name>basetool::CommandLine</name>
    <message>
        <source>Base de données créée : </source>
        <translation>Database created: </translation>
    </message>
    <message>
        <source>Mise à jour de la table %1</source>
        <translation>Upgrading table %1</translation>
    </message>
    <message>
        <source>Table créée : %1</source>
        <translation>Table created: %1</translation>
    </message>
    <message>
        <source>Mise à jour terminée</source>
        <translation>Upgrade completed</translation>
    </message>
    <message>
        <source>Version des tables incompatible ! Veuillez faire la mise à jour de votre base de données.</source>
        <translation>Incompatible table version! Please upgrade your database.</translation>
    </message>
    <message>
        <source>basetool : --home demande un dossier
</source>
        <translation>basetool: --home needs a directory
</translation>
    </message>
    <message>
        <source>basetool : --database demande un dossier ou l&apos;adresse d&apos;un serveur
</source>
        <translation>basetool: --database needs a directory or a server URL
</translation>
    </message>
    <message>
        <source>basetool : --threshold demande un nombre entier de centaines d&apos;octets
</source>
        <translation>basetool: --threshold needs a whole number of hundreds of bytes
</translation>
    </message>
    <message>
        <source>basetool : %1 demande une valeur
</source>
        <translation>basetool: %1 needs a value
</translation>
    </message>
    <message>
        <source>basetool : %1 demande une source
</source>
        <translation>basetool: %1 needs a source
</translation>
    </message>
    <message>
        <source>basetool : commande inconnue %1
</source>
        <translation>basetool: unknown command %1
</translation>
    </message>
    <message>
        <source>Écriture du fichier de la base de données...</source>
        <translation>Writing the database file...</translation>
    </message>
    <message>
        <source>Conversion de %1 : %2 / %3 lignes</source>
        <translation>Converting %1: %2 / %3 rows</translation>
    </message>
    <message numerus="yes">
        <source>%n table(s) Paradox convertie(s) ; leurs fichiers sont gardés dans %1</source>
        <translation>
            <numerusform>%n Paradox table converted; its files are kept in %1</numerusform>
            <numerusform>%n Paradox tables converted; their files are kept in %1</numerusform>
        </translation>
    </message>
    <message>
        <source>la base de données est mise à jour, mais pas son miroir : </source>
        <translation>the database is upgraded but not its mirror: </translation>
    </message>
    <message>
        <source>Usage : basetool [--home DOSSIER] [--database EMPLACEMENT] commande...
  create_bd  crée le dossier du cabinet avec une base de données neuve et son miroir
  summary    liste les tables de la table des versions et la version de la base
  update_bd_pelta, upgrade
             met la base de données et son miroir à la version courante
  zip_data   compresse les images des grands enregistrements de mesures brutes
             (--threshold T : enregistrements de plus de T x 100 octets, 200 par défaut)
  import SOURCE
             importe une autre base de données du cabinet : un dossier Paradox, un dossier de
             cabinet ou l&apos;adresse d&apos;un serveur (--with-practice, --with-protocols)
  import_access SOURCE
             importe le fichier Access de l&apos;ancien produit de posturologie (--patients-only,
             --user NOM ; --sequences DOSSIER sur les tables d&apos;une base de données store)
  import_recording FICHIER... --patient CLÉ
             importe des enregistrements d&apos;autres systèmes (.lst, .asf, .csv, .xls) dans un
             nouvel examen du patient (--foot left|right : le pied des enregistrements)
  no_ihm     s&apos;arrête après les commandes qui le précèdent
EMPLACEMENT est un dossier ou une adresse postgresql://utilisateur@hôte:port/base?schema=NOM.
</source>
        <translation>Usage: basetool [--home DIR] [--database LOCATION] command...
  create_bd  create the practice home with a fresh database and its mirror
  summary    list the tables of the version table and the database version
  update_bd_pelta, upgrade
             bring the database and its mirror to the current version
  zip_data   compress the images of the large raw measurement records
             (--threshold T: records above T x 100 bytes, 200 by default)
  import SOURCE
             import another practice database: a Paradox directory, a practice home
             or a server URL (--with-practice, --with-protocols)
  import_access SOURCE
             import the Access file of the older posture product (--patients-only,
             --user NAME; --sequences DIR over tables of a store database)
  import_recording FILE... --patient KEY
             import other systems&apos; recordings (.lst, .asf, .csv, .xls) into a new
             examination of the patient (--foot left|right: the recordings&apos; foot)
  no_ihm     end after the commands before it
LOCATION is a directory or a postgresql://user@host:port/database?schema=NAME URL.
</translation>
    </message>
    <message>
        <source>basetool : --patient demande la clé d&apos;un patient
</source>
        <translation>basetool: --patient needs a patient&apos;s key
</translation>
    </message>
    <message>
        <source>basetool : --foot demande left ou right
</source>
        <translation>basetool: --foot needs left or right
</translation>
    </message>
    <message>
        <source>basetool : import_recording demande --patient CLÉ
</source>
        <translation>basetool: import_recording needs --patient KEY
</translation>
    </message>
</context>
<context>
    <name>basetool::CompressEngine</name>
    <message>
        <source>Compression terminée</source>
        <translation>Compression completed</translation>
    </message>
    <message>
        <source>Table Data not found in the %1</source>
        <translation>Table Data not found in the %1</translation>
    </message>
    <message>
        <source>Champ Zipped non trouvé</source>
        <translation>Field Zipped not found</translation>
    </message>
    <message>
        <source>- la compression ne redonne pas les images</source>
        <translation>- the compression does not give back the images</translation>
    </message>
    <message>
        <source>- modifié par un autre poste, laissé tel quel</source>
        <translation>- changed by another workstation, left as it is</translation>
    </message>
    <message>
        <source>Enregistrements compressés : %1 sur %2</source>
        <translation>Records compressed: %1 of %2</translation>
    </message>
    <message>
        <source>Place gagnée : %1 (les images occupaient %2, elles occupent %3)</source>
        <translation>Space gained: %1 (the images took %2, they now take %3)</translation>
    </message>
</context>
<context>
    <name>basetool::CompressWindow</name>
    <message>
        <source>Compression</source>
        <translation>Compression</translation>
    </message>
    <message>
        <source>Compression de la base de données</source>
        <translation>Database compression</translation>
    </message>
    <message>
        <source>La compression d&apos;une base de données importante peut prendre plusieurs minutes et ce processus ne peut pas être interrompu !</source>
        <translation>Compressing a large database can take several minutes and the process cannot be interrupted!</translation>
    </message>
    <message>
        <source>Compte rendu :</source>
        <translation>Report:</translation>
    </message>
    <message>
        <source>Compression en cours ... Patientez S.V.P.</source>
        <translation>Compressing ... Please wait.</translation>
    </message>
    <message>
        <source>Taille min de compression (en ko) :</source>
        <translation>Minimum size to compress (KB):</translation>
    </message>
    <message>
        <source>&amp;Compresser</source>
        <translation>&amp;Compress</translation>
    </message>
    <message>
        <source>&amp;Quitter</source>
        <translation>&amp;Quit</translation>
    </message>
</context>
<context>
    <name>basetool::DatabaseImport</name>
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
    <name>basetool::DbImportWizard</name>
    <message>
        <source>Patient(s) :</source>
        <translation>Patient(s):</translation>
    </message>
    <message>
        <source>Examen(s) :</source>
        <translation>Examination(s):</translation>
    </message>
    <message>
        <source>Mesure(s) :</source>
        <translation>Measurement(s):</translation>
    </message>
    <message>
        <source>Prescripteur(s) :</source>
        <translation>Prescriber(s):</translation>
    </message>
    <message>
        <source>Utilisateur(s) :</source>
        <translation>User(s):</translation>
    </message>
    <message>
        <source>Profession(s) :</source>
        <translation>Profession(s):</translation>
    </message>
    <message>
        <source>Pathologie(s) :</source>
        <translation>Pathology(ies):</translation>
    </message>
    <message>
        <source>Norme(s) :</source>
        <translation>Norm(s):</translation>
    </message>
    <message>
        <source>Exercice(s) :</source>
        <translation>Exercise(s):</translation>
    </message>
    <message>
        <source>Protocole(s) :</source>
        <translation>Protocol(s):</translation>
    </message>
    <message>
        <source>Assistant pour l&apos;importation d&apos;une base de données</source>
        <translation>Database import wizard</translation>
    </message>
    <message>
        <source>Importation d&apos;une base de données PARADOX</source>
        <translation>Import of a PARADOX database</translation>
    </message>
    <message>
        <source>Base de données à importer :</source>
        <translation>Database to import:</translation>
    </message>
    <message>
        <source>&amp;Suivant &gt;</source>
        <translation>&amp;Next &gt;</translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Import de la base de données :</source>
        <translation>Importing the database:</translation>
    </message>
    <message>
        <source>Contenu de la base de données :</source>
        <translation>Contents of the database:</translation>
    </message>
    <message>
        <source>L&apos;importation d&apos;une base de données importante peut prendre plusieurs minutes et ce processus ne peut pas être interrompu !</source>
        <translation>Importing a large database may take several minutes and cannot be interrupted!</translation>
    </message>
    <message>
        <source>Les vidéos ne seront pas importées !</source>
        <translation>The videos will not be imported!</translation>
    </message>
    <message>
        <source>Importer le cabinet médical</source>
        <translation>Import the practice identification</translation>
    </message>
    <message>
        <source>Importer les protocoles</source>
        <translation>Import the protocols</translation>
    </message>
    <message>
        <source>&lt; &amp;Précédent</source>
        <translation>&lt; &amp;Previous</translation>
    </message>
    <message>
        <source>&amp;Commencer</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>Patient(s) existant(s) :</source>
        <translation>Existing patient(s):</translation>
    </message>
    <message>
        <source>Connection à la base de données %1 impossible</source>
        <translation>Cannot connect to the database %1</translation>
    </message>
</context>
<context>
    <name>basetool::ImportCommand</name>
    <message>
        <source>Progression : %1 / %2 patients</source>
        <translation>Progress: %1 / %2 patients</translation>
    </message>
    <message>
        <source>Connection à la base de données %1 impossible</source>
        <translation>Cannot connect to the database %1</translation>
    </message>
    <message>
        <source>Aucun utilisateur nommé %1</source>
        <translation>No user named %1</translation>
    </message>
</context>
<context>
    <name>basetool::ImportLog</name>
    <message>
        <source>Import stopped: %1</source>
        <translation>Import stopped: %1</translation>
    </message>
</context>
<context>
    <name>basetool::ImportRunPage</name>
    <message>
        <source>Importation en cours ... Patientez S.V.P.</source>
        <translation>Import in progress... Please wait.</translation>
    </message>
    <message>
        <source>Compte rendu :</source>
        <translation>Report:</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>basetool::ImportSummary</name>
    <message>
        <source>patients</source>
        <translation>patients</translation>
    </message>
    <message>
        <source>professions</source>
        <translation>professions</translation>
    </message>
    <message>
        <source>pathologies</source>
        <translation>pathologies</translation>
    </message>
    <message>
        <source>examens</source>
        <translation>examinations</translation>
    </message>
    <message>
        <source>mesures</source>
        <translation>measurements</translation>
    </message>
    <message>
        <source>prescripteurs</source>
        <translation>prescribers</translation>
    </message>
    <message>
        <source>utilisateurs</source>
        <translation>users</translation>
    </message>
    <message>
        <source>exercices</source>
        <translation>exercises</translation>
    </message>
    <message>
        <source>normes</source>
        <translation>norms</translation>
    </message>
    <message>
        <source>protocoles</source>
        <translation>protocols</translation>
    </message>
    <message>
        <source>identification du cabinet</source>
        <translation>practice identification</translation>
    </message>
    <message>
        <source>vidéos</source>
        <translation>videos</translation>
    </message>
    <message>
        <source>Bilan de l&apos;importation :</source>
        <translation>Summary of the import:</translation>
    </message>
    <message>
        <source>%1 : %2 créé(s), %3 déjà présent(s), %4 ignoré(s), %5 en échec</source>
        <translation>%1: created %2, found existing %3, skipped %4, failed %5</translation>
    </message>
    <message>
        <source>échec (%1) : %2</source>
        <translation>failed (%1): %2</translation>
    </message>
</context>
<context>
    <name>basetool::MainWindow</name>
    <message>
        <source>Avant toute manipulation sur votre base de données il est conseillé de faire une sauvegarde de ladite base.</source>
        <translation>Before any operation on your database, you are advised to make a backup of it.</translation>
    </message>
    <message>
        <source>&amp;Mise à jour de la Base</source>
        <translation>&amp;Database upgrade</translation>
    </message>
    <message>
        <source>&amp;Importation d&apos;une Base</source>
        <translation>&amp;Import a database</translation>
    </message>
    <message>
        <source>&amp;Quitter</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>&amp;Fichiers</source>
        <translation>&amp;Files</translation>
    </message>
    <message>
        <source>Mise à jour de la base</source>
        <translation>Database upgrade</translation>
    </message>
    <message>
        <source>Compression de la base</source>
        <translation>Database compression</translation>
    </message>
    <message>
        <source>&amp;Importations</source>
        <translation>&amp;Imports</translation>
    </message>
    <message>
        <source>Importation d&apos;une base de données</source>
        <translation>Import a database</translation>
    </message>
    <message>
        <source>Importation des patients d&apos;une base Statura Access</source>
        <translation>Import the patients of a Statura Access database</translation>
    </message>
    <message>
        <source>Importation d&apos;une base Statura Access</source>
        <translation>Import a Statura Access database</translation>
    </message>
    <message>
        <source>Version des tables incompatible ! Veuillez faire la mise à jour de votre base de données.</source>
        <translation>Incompatible table version! Please upgrade your database.</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message numerus="yes">
        <source>%n table(s) Paradox convertie(s) ; leurs fichiers sont conservés dans %1</source>
        <translation>
            <numerusform>%n Paradox table converted; its files are kept in %1</numerusform>
            <numerusform>%n Paradox tables converted; their files are kept in %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>basetool::MdbImportWizard</name>
    <message>
        <source>Assistant pour l&apos;importation d&apos;une base de données</source>
        <translation>Database import wizard</translation>
    </message>
    <message>
        <source>Importation des patients d&apos;une base ACCESS</source>
        <translation>Import of the patients of an ACCESS database</translation>
    </message>
    <message>
        <source>Importation d&apos;une base de données ACCESS</source>
        <translation>Import of an ACCESS database</translation>
    </message>
    <message>
        <source>Base de données à importer :</source>
        <translation>Database to import:</translation>
    </message>
    <message>
        <source>&amp;Suivant &gt;</source>
        <translation>&amp;Next &gt;</translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Définissez l&apos;utilisateur courant :</source>
        <translation>Choose the current user:</translation>
    </message>
    <message>
        <source>Nom</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>&lt; &amp;Précédent</source>
        <translation>&lt; &amp;Previous</translation>
    </message>
    <message>
        <source>Import de la base de données :</source>
        <translation>Importing the database:</translation>
    </message>
    <message>
        <source>Utilisateur courant :</source>
        <translation>Current user:</translation>
    </message>
    <message>
        <source>Contenu de la base de données :</source>
        <translation>Contents of the database:</translation>
    </message>
    <message>
        <source>Patient(s) :</source>
        <translation>Patient(s):</translation>
    </message>
    <message>
        <source>Mesure(s) :</source>
        <translation>Measurement(s):</translation>
    </message>
    <message>
        <source>Type(s) :</source>
        <translation>Type(s):</translation>
    </message>
    <message>
        <source>Exercice(s) :</source>
        <translation>Exercise(s):</translation>
    </message>
    <message>
        <source>L&apos;importation d&apos;une base de données importante peut prendre plusieurs minutes et ce processus ne peut pas être interrompu !</source>
        <translation>Importing a large database may take several minutes and cannot be interrupted!</translation>
    </message>
    <message>
        <source>L&apos;importation d&apos;un patient n&apos;est possible que si les champs NOM, PRENOM et DATE de NAISSANCE sont renseignés !</source>
        <translation>A patient can only be imported when the SURNAME, FIRST NAME and DATE of BIRTH fields are filled in!</translation>
    </message>
    <message>
        <source>&amp;Commencer</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>Norme(s) :</source>
        <translation>Norm(s):</translation>
    </message>
    <message>
        <source>Patient(s) existant(s) :</source>
        <translation>Existing patient(s):</translation>
    </message>
    <message>
        <source>Connection à la base de données %1 impossible</source>
        <translation>Cannot connect to the database %1</translation>
    </message>
    <message>
        <source>Choisissez le dossier du fichier Access (.mdb) à importer</source>
        <translation>Choose the folder of the Access file (.mdb) to import</translation>
    </message>
    <message>
        <source>Aucun fichier Access (.mdb) dans ce dossier</source>
        <translation>No Access file (.mdb) in this folder</translation>
    </message>
</context>
<context>
    <name>basetool::ParadoxProgress</name>
    <message>
        <source>Conversion des tables Paradox</source>
        <translation>Converting the Paradox tables</translation>
    </message>
    <message>
        <source>Table %1 : %2 / %3 lignes</source>
        <translation>Table %1: %2 / %3 rows</translation>
    </message>
    <message>
        <source>Écriture de la base de données...</source>
        <translation>Writing the database...</translation>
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
    <name>basetool::SummaryCommand</name>
    <message>
        <source>The version table is missing from the %1</source>
        <translation>The version table is missing from the %1</translation>
    </message>
    <message>
        <source>Table	Version 	Nb. d&apos;enregistrements	Nb. de champs
</source>
        <translation>Table	Version 	Records	Fields
</translation>
    </message>
    <message>
        <source>Version de la base : </source>
        <translation>Database version: </translation>
    </message>
    <message>
        <source>-1 (table Patient ou Examen absente)</source>
        <translation>-1 (table Patient or Examen missing)</translation>
    </message>
</context>
<context>
    <name>basetool::UpgradeEngine</name>
    <message>
        <source>The version table is missing from the %1</source>
        <translation>The version table is missing from the %1</translation>
    </message>
    <message>
        <source>Table non trouvée</source>
        <translation>Table not found</translation>
    </message>
    <message>
        <source>Mise à jour de la table %1 : %2</source>
        <translation>Upgrading table %1: %2</translation>
    </message>
    <message>
        <source>Mise à jour annulée, la base est inchangée : %1</source>
        <translation>Upgrade cancelled, the database is unchanged: %1</translation>
    </message>
    <message>
        <source>Mise à jour de la table </source>
        <translation>Upgrading table </translation>
    </message>
    <message>
        <source>Table créée : %1</source>
        <translation>Table created: %1</translation>
    </message>
    <message>
        <source>The database does not have the layout of version 2.3 after the upgrade: %1</source>
        <translation>The database does not have the layout of version 2.3 after the upgrade: %1</translation>
    </message>
    <message>
        <source>Table %1 cannot be rebuilt: its field %2 is not part of the layout</source>
        <translation>Table %1 cannot be rebuilt: its field %2 is not part of the layout</translation>
    </message>
    <message>
        <source>Cannot copy the rows of table %1</source>
        <translation>Cannot copy the rows of table %1</translation>
    </message>
    <message>
        <source>Cannot set the key of table %1</source>
        <translation>Cannot set the key of table %1</translation>
    </message>
</context>
<context>
    <name>basetool::UpgradeLog</name>
    <message>
        <source>Cannot write the log %1: %2</source>
        <translation>Cannot write the log %1: %2</translation>
    </message>
</context>
<context>
    <name>basetool::UpgradeWindow</name>
    <message>
        <source>Mise à jour</source>
        <translation>Upgrade</translation>
    </message>
    <message>
        <source>Mise à jour de la base de données</source>
        <translation>Database upgrade</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>Table</translation>
    </message>
    <message>
        <source>Version </source>
        <translation>Version </translation>
    </message>
    <message>
        <source>Nb. d&apos;enregistrements</source>
        <translation>No. of records</translation>
    </message>
    <message>
        <source>Nb. de champs</source>
        <translation>No. of fields</translation>
    </message>
    <message>
        <source>&amp;Mise à jour</source>
        <translation>&amp;Upgrade</translation>
    </message>
    <message>
        <source>&amp;Quitter</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>Mise à jour terminée</source>
        <translation>Upgrade completed</translation>
    </message>
    <message>
        <source>Mise à jour de la base de données...</source>
        <translation>Upgrading the database...</translation>
    </message>
    <message>
        <source>Mise à jour de la table %1</source>
        <translation>Upgrading table %1</translation>
    </message>
    <message>
        <source>Base déjà à jour</source>
        <translation>Database already up to date</translation>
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
