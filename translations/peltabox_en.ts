<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="fr_FR">
<context>
    <name>Acquisition</name>
    <message>
        <source>Attention...</source>
        <translation>Warning...</translation>
    </message>
    <message>
        <source>La plate-forme ne répond plus !</source>
        <translation>The platform is no longer responding!</translation>
    </message>
    <message>
        <source>Aucun appui sur la plate-forme !</source>
        <translation>No load on the platform!</translation>
    </message>
    <message>
        <source>Attente pied gauche</source>
        <translation>Waiting for the left foot</translation>
    </message>
    <message>
        <source>Attente pied droit</source>
        <translation>Waiting for the right foot</translation>
    </message>
    <message>
        <source>Cliquer pour continuer ...</source>
        <translation>Click to continue ...</translation>
    </message>
    <message>
        <source>L&apos;acquisition est-elle correcte ?</source>
        <translation>Is the acquisition correct?</translation>
    </message>
    <message>
        <source>Erreur init. Webcam</source>
        <translation>Webcam initialisation error</translation>
    </message>
</context>
<context>
    <name>AcquisitionParameters</name>
    <message>
        <source>Paramètre hors limite</source>
        <translation>Parameter out of range</translation>
    </message>
    <message>
        <source>Erreur</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>La fréquence doit être supérieure à zéro !</source>
        <translation>The frequency must be greater than zero!</translation>
    </message>
    <message>
        <source>La durée doit être supérieure à zéro !</source>
        <translation>The duration must be greater than zero!</translation>
    </message>
    <message>
        <source>La fréquence maximale est limitée à </source>
        <translation>The maximum frequency is limited to </translation>
    </message>
</context>
<context>
    <name>CoupledAcquisition</name>
    <message>
        <source>Erreur init plate KIRO</source>
        <translation>Pressure plate initialisation error</translation>
    </message>
    <message>
        <source>Erreur init plate POSTURO</source>
        <translation>Force platform initialisation error</translation>
    </message>
    <message>
        <source>Erreur Paramètres incorrects</source>
        <translation>Error: incorrect parameters</translation>
    </message>
    <message>
        <source>Erreur traitement data</source>
        <translation>Error processing the data</translation>
    </message>
    <message>
        <source>Erreur inattendue: </source>
        <translation>Unexpected error: </translation>
    </message>
    <message>
        <source>Erreur inattendue </source>
        <translation>Unexpected error </translation>
    </message>
    <message>
        <source>Erreur</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>DriverBinding</name>
    <message>
        <source>Sensolink load error</source>
        <translation>Sensolink load error</translation>
    </message>
    <message>
        <source> : erreur chargement - load error</source>
        <translation> : load error</translation>
    </message>
    <message>
        <source>%1 introuvable<byte value="xd"/>
%1 load error</source>
        <translation>%1 not found<byte value="xd"/>
%1 load error</translation>
    </message>
    <message>
        <source>Type interface inconnue<byte value="xd"/>
unkown interface type</source>
        <translation>Unknown interface type<byte value="xd"/>
unkown interface type</translation>
    </message>
</context>
<context>
    <name>EngineSession</name>
    <message>
        <source>Please find the file &quot;PELTABOX.INI&quot; and place it in the &quot;PELTABOX.DLL&quot; directory.</source>
        <translation>Please find the file &quot;PELTABOX.INI&quot; and place it in the practice home.</translation>
    </message>
    <message>
        <source>Unknow Plate Interface - Interface inconnue : </source>
        <translation>Unknown plate interface: </translation>
    </message>
    <message>
        <source>Unknow Plateform - Plateforme inconnue</source>
        <translation>Unknown platform</translation>
    </message>
</context>
<context>
    <name>EngineSettings</name>
    <message>
        <source>PELTABOX.INI : [%1] NBImgMax = %2 dépasse les %3 images qu&apos;un enregistrement peut contenir ; %3 est utilisé.</source>
        <translation>PELTABOX.INI: [%1] NBImgMax = %2 exceeds the %3 images a recording can hold; %3 is used.</translation>
    </message>
</context>
<context>
    <name>GraphExport</name>
    <message>
        <source>Le fichier &quot;%1&quot; n&apos;a pas pu être écrit : %2</source>
        <translation>The file &quot;%1&quot; could not be written: %2</translation>
    </message>
</context>
<context>
    <name>LiveViews</name>
    <message>
        <source>Positionnez le patient en appui bi-podal !</source>
        <translation>Have the patient stand on both feet!</translation>
    </message>
</context>
<context>
    <name>MeasureTool</name>
    <message>
        <source>Surf.</source>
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
        <source>Temps</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Longueur</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>Pression</source>
        <translation>Pressure</translation>
    </message>
</context>
<context>
    <name>OpenExport</name>
    <message>
        <source>Pied gauche</source>
        <translation>Left foot</translation>
    </message>
    <message>
        <source>Pied droit</source>
        <translation>Right foot</translation>
    </message>
    <message>
        <source>Moitié gauche</source>
        <translation>Left half</translation>
    </message>
    <message>
        <source>Moitié droite</source>
        <translation>Right half</translation>
    </message>
    <message>
        <source>La mesure %1 n&apos;existe pas.</source>
        <translation>Measurement %1 does not exist.</translation>
    </message>
    <message>
        <source>La mesure %1 ne peut pas être lue (erreur %2).</source>
        <translation>Measurement %1 cannot be read (error %2).</translation>
    </message>
    <message>
        <source>La mesure %1 ne porte aucune charge : elle n&apos;a ni courbe ni résultat à exporter.</source>
        <translation>Measurement %1 carries no load: it has no curve and no result to export.</translation>
    </message>
    <message>
        <source>Le fichier %1 ne peut pas être écrit : %2</source>
        <translation>The file %1 cannot be written: %2</translation>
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
        <source>Statique</source>
        <translation>Static</translation>
    </message>
    <message>
        <source>Dynamique</source>
        <translation>Dynamic</translation>
    </message>
    <message>
        <source>Posture</source>
        <translation>Posture</translation>
    </message>
    <message>
        <source>Couplée</source>
        <translation>Coupled</translation>
    </message>
    <message>
        <source>Mesure</source>
        <translation>Measurement</translation>
    </message>
    <message>
        <source>Élément</source>
        <translation>Item</translation>
    </message>
    <message>
        <source>Valeur</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Identifiant</source>
        <translation>Identifier</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Images enregistrées</source>
        <translation>Recorded images</translation>
    </message>
    <message>
        <source>Fréquence</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>images/s</source>
        <translation>images/s</translation>
    </message>
    <message>
        <source>Fréquence des échantillons de force</source>
        <translation>Force sample rate</translation>
    </message>
    <message>
        <source>échantillons/s</source>
        <translation>samples/s</translation>
    </message>
    <message>
        <source>Colonnes</source>
        <translation>Columns</translation>
    </message>
    <message>
        <source>Lignes</source>
        <translation>Rows</translation>
    </message>
    <message>
        <source>Pas en X</source>
        <translation>Pitch in X</translation>
    </message>
    <message>
        <source>Pas en Y</source>
        <translation>Pitch in Y</translation>
    </message>
    <message>
        <source>Poids</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Seuil</source>
        <translation>Threshold</translation>
    </message>
    <message>
        <source>Unité de pression</source>
        <translation>Pressure unit</translation>
    </message>
    <message>
        <source>Unité de surface</source>
        <translation>Surface unit</translation>
    </message>
    <message>
        <source>Résultats</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>Pied</source>
        <translation>Foot</translation>
    </message>
    <message>
        <source>Zone</source>
        <translation>Zone</translation>
    </message>
    <message>
        <source>Surface de contact</source>
        <translation>Contact area</translation>
    </message>
    <message>
        <source>Pression maximale</source>
        <translation>Peak pressure</translation>
    </message>
    <message>
        <source>Force maximale</source>
        <translation>Peak force</translation>
    </message>
    <message>
        <source>Intégrale pression–temps</source>
        <translation>Pressure–time integral</translation>
    </message>
    <message>
        <source>Intégrale force–temps</source>
        <translation>Force–time integral</translation>
    </message>
    <message>
        <source>Temps de contact</source>
        <translation>Contact time</translation>
    </message>
    <message>
        <source>Début du contact</source>
        <translation>Contact start</translation>
    </message>
    <message>
        <source>Indices</source>
        <translation>Indices</translation>
    </message>
    <message>
        <source>Taux de charge du premier pic</source>
        <translation>Loading rate of the first peak</translation>
    </message>
    <message>
        <source>Force du premier pic</source>
        <translation>First peak force</translation>
    </message>
    <message>
        <source>Indice d&apos;arche</source>
        <translation>Arch index</translation>
    </message>
    <message>
        <source>Indice d&apos;excursion du centre de pression</source>
        <translation>Centre-of-pressure excursion index</translation>
    </message>
    <message>
        <source>Excursion du centre de pression</source>
        <translation>Centre-of-pressure excursion</translation>
    </message>
    <message>
        <source>Largeur de l&apos;empreinte au tiers distal</source>
        <translation>Footprint width at the distal third</translation>
    </message>
    <message>
        <source>Indice</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Fréquence moyenne</source>
        <translation>Mean frequency</translation>
    </message>
    <message>
        <source>Distance moyenne au centre</source>
        <translation>Mean distance from the centre</translation>
    </message>
    <message>
        <source>Ellipse de prédiction à 95 % : demi-axe a</source>
        <translation>95 % prediction ellipse: semi-axis a</translation>
    </message>
    <message>
        <source>Ellipse de prédiction à 95 % : demi-axe b</source>
        <translation>95 % prediction ellipse: semi-axis b</translation>
    </message>
    <message>
        <source>Ellipse de prédiction à 95 % : angle</source>
        <translation>95 % prediction ellipse: angle</translation>
    </message>
    <message>
        <source>Ellipse de prédiction à 95 % : surface</source>
        <translation>95 % prediction ellipse: area</translation>
    </message>
    <message>
        <source>Ellipse de confiance : demi-axe a</source>
        <translation>Confidence ellipse: semi-axis a</translation>
    </message>
    <message>
        <source>Ellipse de confiance : demi-axe b</source>
        <translation>Confidence ellipse: semi-axis b</translation>
    </message>
    <message>
        <source>Ellipse de confiance : surface</source>
        <translation>Confidence ellipse: area</translation>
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
        <source>Pression moyenne</source>
        <translation>Mean pressure</translation>
    </message>
    <message>
        <source>Centre de pression</source>
        <translation>Centre of pressure</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Temps</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Ligne \ colonne</source>
        <translation>Row \ column</translation>
    </message>
    <message>
        <source>Maximum %1</source>
        <translation>Maximum %1</translation>
    </message>
    <message>
        <source>Image maximale</source>
        <translation>Maximum image</translation>
    </message>
    <message>
        <source>Échantillons</source>
        <translation>Samples</translation>
    </message>
    <message>
        <source>capteurs</source>
        <translation>sensors</translation>
    </message>
    <message>
        <source>Échantillon</source>
        <translation>Sample</translation>
    </message>
    <message>
        <source>Centre de pression X</source>
        <translation>Centre of pressure X</translation>
    </message>
    <message>
        <source>Centre de pression Y</source>
        <translation>Centre of pressure Y</translation>
    </message>
    <message>
        <source>Centre de pression gauche X</source>
        <translation>Left centre of pressure X</translation>
    </message>
    <message>
        <source>Centre de pression gauche Y</source>
        <translation>Left centre of pressure Y</translation>
    </message>
    <message>
        <source>Centre de pression droit X</source>
        <translation>Right centre of pressure X</translation>
    </message>
    <message>
        <source>Centre de pression droit Y</source>
        <translation>Right centre of pressure Y</translation>
    </message>
    <message>
        <source>Plateforme de force X</source>
        <translation>Force platform X</translation>
    </message>
    <message>
        <source>Plateforme de force Y</source>
        <translation>Force platform Y</translation>
    </message>
    <message>
        <source>La mesure %1 ne peut pas être lue : son enregistrement de la plateforme de force manque ou n&apos;est pas ouvert.</source>
        <translation>Measurement %1 cannot be read: its force platform record is missing or not open.</translation>
    </message>
    <message>
        <source>aucune charge enregistrée : ni résultats, ni courbes, ni image maximale</source>
        <translation>no load recorded: no results, curves or maximum picture</translation>
    </message>
</context>
<context>
    <name>TAcqui</name>
    <message>
        <source>Acqui not loaded : </source>
        <translation>Measurement not loaded: </translation>
    </message>
    <message>
        <source>Function         :</source>
        <translation>Function:         </translation>
    </message>
    <message>
        <source>Acqui ID         :</source>
        <translation>Measurement ID:   </translation>
    </message>
    <message>
        <source>Acqui Type       :</source>
        <translation>Measurement type: </translation>
    </message>
    <message>
        <source>Acqui NbImg      :</source>
        <translation>Image count:      </translation>
    </message>
    <message>
        <source>Invalid img nr : </source>
        <translation>Invalid image number: </translation>
    </message>
    <message>
        <source>Function       :</source>
        <translation>Function:           </translation>
    </message>
    <message>
        <source>Acqui ID       :</source>
        <translation>Measurement ID:     </translation>
    </message>
    <message>
        <source>Acqui type     :</source>
        <translation>Measurement type:   </translation>
    </message>
    <message>
        <source>Acqui NbImg    :</source>
        <translation>Image count:        </translation>
    </message>
</context>
<context>
    <name>TPlate</name>
    <message>
        <source>La plate-forme %1 (%2) de la table Plates décrit %3 x %4 capteurs : une image en compte au plus %5.</source>
        <translation>Platform %1 (%2) of the Plates table describes %3 x %4 sensors: an image has at most %5.</translation>
    </message>
</context>
<context>
    <name>TfmParamDyn</name>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TimeMarks</name>
    <message>
        <source>T1</source>
        <translation>T1</translation>
    </message>
    <message>
        <source>T2</source>
        <translation>T2</translation>
    </message>
    <message>
        <source>T3</source>
        <translation>T3</translation>
    </message>
    <message>
        <source>T4</source>
        <translation>T4</translation>
    </message>
    <message>
        <source>Ph1</source>
        <translation>Ph1</translation>
    </message>
    <message>
        <source>Ph2</source>
        <translation>Ph2</translation>
    </message>
    <message>
        <source>Ph3</source>
        <translation>Ph3</translation>
    </message>
</context>
<context>
    <name>WalkingSteps</name>
    <message>
        <source>Export completed successfully.</source>
        <translation>Export completed successfully.</translation>
    </message>
    <message>
        <source>Draw Error : </source>
        <translation>Draw Error : </translation>
    </message>
    <message>
        <source>Acquisition dynamique</source>
        <translation>Dynamic acquisition</translation>
    </message>
    <message>
        <source>Fréquence (Hz)</source>
        <translation>Frequency (Hz)</translation>
    </message>
    <message>
        <source>Durée (s)</source>
        <translation>Duration (s)</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Frames</translation>
    </message>
    <message>
        <source>Erreur</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Paramètre hors limite</source>
        <translation>Parameter out of range</translation>
    </message>
    <message>
        <source>La fréquence doit être supérieure à zéro !</source>
        <translation>The frequency must be greater than zero!</translation>
    </message>
    <message>
        <source>La durée doit être supérieure à zéro !</source>
        <translation>The duration must be greater than zero!</translation>
    </message>
</context>
<context>
    <name>pelta::engine</name>
    <message>
        <source>Unable to find 2nd record
Enregistrement 2 introuvable</source>
        <translation>Unable to find 2nd record
Enregistrement 2 introuvable</translation>
    </message>
</context>
<context>
    <name>pelta::engine::TfmMsgBox</name>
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
    <name>pelta::engine::acquisition::TfmParamDyn</name>
    <message>
        <source>Paramètres d&apos;acquisition</source>
        <translation>Acquisition settings</translation>
    </message>
    <message>
        <source>Personnalisée</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>Lente</source>
        <translation>Slow</translation>
    </message>
    <message>
        <source>Normale</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Rapide</source>
        <translation>Fast</translation>
    </message>
    <message>
        <source>Course</source>
        <translation>Running</translation>
    </message>
    <message>
        <source>Enregistrement vidéo</source>
        <translation>Video recording</translation>
    </message>
    <message>
        <source>Faites descendre le patient de la plateforme</source>
        <translation>Ask the patient to step off the platform</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Fréquence (Hz)</source>
        <translation>Frequency (Hz)</translation>
    </message>
    <message>
        <source>Durée (s)</source>
        <translation>Duration (s)</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Frames</translation>
    </message>
    <message>
        <source>Erreur</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>pelta::engine::acquisition::TfmParamPos</name>
    <message>
        <source>Paramètres d&apos;acquisition</source>
        <translation>Acquisition settings</translation>
    </message>
    <message>
        <source>Facteur de moyennage</source>
        <translation>Averaging factor</translation>
    </message>
    <message>
        <source>Durée (s)</source>
        <translation>Duration (s)</translation>
    </message>
    <message>
        <source>Fréquence (Hz)</source>
        <translation>Frequency (Hz)</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Frames</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>Maximum</translation>
    </message>
</context>
<context>
    <name>pelta::engine::acquisition::TfmProgress</name>
    <message>
        <source>Progression</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Numéro d&apos;image :</source>
        <translation>Frame number:</translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>pelta::engine::windows::CurveChart</name>
    <message>
        <source>Min. Ref.</source>
        <translation>Min. Ref.</translation>
    </message>
    <message>
        <source>Max. Ref.</source>
        <translation>Max. Ref.</translation>
    </message>
    <message>
        <source>Temps (ms)</source>
        <translation>Time (ms)</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Frames</translation>
    </message>
</context>
<context>
    <name>pelta::engine::windows::SharePieChart</name>
    <message>
        <source>AV</source>
        <translation>FR</translation>
    </message>
    <message>
        <source>AR</source>
        <translation>RE</translation>
    </message>
    <message>
        <source>G</source>
        <translation>L</translation>
    </message>
    <message>
        <source>D</source>
        <translation>R</translation>
    </message>
</context>
<context>
    <name>pelta::engine::windows::SwayChart</name>
    <message>
        <source>&amp;Copier dans le presse-papier</source>
        <translation>&amp;Copy to the clipboard</translation>
    </message>
    <message>
        <source>&amp;Enregistrer dans un fichier</source>
        <translation>&amp;Save to a file</translation>
    </message>
    <message>
        <source>Enregistrer</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Bitmap (*.bmp)</source>
        <translation>Bitmap (*.bmp)</translation>
    </message>
</context>
<context>
    <name>pelta::engine::windows::Tfm3D</name>
    <message>
        <source>Profondeur</source>
        <translation>Depth</translation>
    </message>
    <message>
        <source>Hauteur</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Fil de fer</source>
        <translation>Wireframe</translation>
    </message>
    <message>
        <source>&amp;Animer</source>
        <translation>&amp;Animate</translation>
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
        <source>Rotation à gauche</source>
        <translation>Turn left</translation>
    </message>
    <message>
        <source>Rotation à droite</source>
        <translation>Turn right</translation>
    </message>
    <message>
        <source>&amp;Copier dans le presse-papier</source>
        <translation>&amp;Copy to the clipboard</translation>
    </message>
    <message>
        <source>&amp;Enregistrer dans un fichier</source>
        <translation>&amp;Save to a file</translation>
    </message>
    <message>
        <source>Enregistrer</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Bitmap (*.bmp)</source>
        <translation>Bitmap (*.bmp)</translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire le fichier %1</source>
        <translation>Cannot write the file %1</translation>
    </message>
</context>
<context>
    <name>pelta::engine::windows::TfmElectro</name>
    <message>
        <source>Electro-Stabilogramme</source>
        <translation>Electro-stabilogram</translation>
    </message>
    <message>
        <source>DEVIATION ANTERO-POSTERO</source>
        <translation>ANTERO-POSTERIOR DEVIATION</translation>
    </message>
    <message>
        <source>DEVIATION LATERO-LATERALE</source>
        <translation>LATERAL DEVIATION</translation>
    </message>
    <message>
        <source>Echelle</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>Alarme visuelle</source>
        <translation>Visual alarm</translation>
    </message>
    <message>
        <source>Vitesse</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Alarme sonore</source>
        <translation>Sound alarm</translation>
    </message>
    <message>
        <source>&amp;Commencer</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>&amp;RAZ</source>
        <translation>&amp;Reset</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>&amp;Fermer</source>
        <translation>&amp;Close</translation>
    </message>
</context>
<context>
    <name>pelta::engine::windows::TfmExportGraphData</name>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Nom de fichier</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Choisir le fichier</source>
        <translation>Choose the file</translation>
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
        <source>Fichiers texte (*.TXT);;Fichiers CSV (*.csv)</source>
        <translation>Text files (*.TXT);;CSV files (*.csv)</translation>
    </message>
    <message>
        <source>Export completed successfully.</source>
        <translation>Export completed successfully.</translation>
    </message>
</context>
<context>
    <name>pelta::engine::windows::TfmFFT</name>
    <message>
        <source>DEVIATION ANTERO-POSTERO</source>
        <translation>ANTERO-POSTERIOR SWAY</translation>
    </message>
    <message>
        <source>DEVIATION LATERO-LATERALE</source>
        <translation>MEDIO-LATERAL SWAY</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>3D</source>
        <translation>3D</translation>
    </message>
    <message>
        <source>Logarithme</source>
        <translation>Logarithm</translation>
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
        <source>Exporter les &amp;séries</source>
        <translation>Export the &amp;series</translation>
    </message>
</context>
<context>
    <name>pelta::engine::windows::TfmGraphDyn</name>
    <message>
        <source>Pied gauche</source>
        <translation>Left foot</translation>
    </message>
    <message>
        <source>Pied droit</source>
        <translation>Right foot</translation>
    </message>
    <message>
        <source>Surface</source>
        <translation>Surface</translation>
    </message>
    <message>
        <source>P. moyenne</source>
        <translation>Mean P.</translation>
    </message>
    <message>
        <source>P. Maximale</source>
        <translation>Peak P.</translation>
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
        <source>Libellés</source>
        <translation>Labels</translation>
    </message>
    <message>
        <source>Diagonale</source>
        <translation>Diagonal</translation>
    </message>
    <message>
        <source>3D</source>
        <translation>3D</translation>
    </message>
    <message>
        <source>Abscisses</source>
        <translation>Horizontal axis</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Frames</translation>
    </message>
    <message>
        <source>Temps (ms)</source>
        <translation>Time (ms)</translation>
    </message>
    <message>
        <source>Epaisseur</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Références</source>
        <translation>References</translation>
    </message>
    <message>
        <source>G</source>
        <translation>L</translation>
    </message>
    <message>
        <source>D</source>
        <translation>R</translation>
    </message>
    <message>
        <source>RAZ phases</source>
        <translation>Reset phases</translation>
    </message>
    <message>
        <source>Pourcentages</source>
        <translation>Percentages</translation>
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
        <source>&amp;Copier dans le presse-papier</source>
        <translation>&amp;Copy to the clipboard</translation>
    </message>
    <message>
        <source>&amp;Enregistrer dans un fichier</source>
        <translation>&amp;Save to a file</translation>
    </message>
    <message>
        <source>E&amp;xporter les séries</source>
        <translation>E&amp;xport the series</translation>
    </message>
    <message>
        <source>Enregistrer</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Bitmap (*.bmp)</source>
        <translation>Bitmap (*.bmp)</translation>
    </message>
</context>
<context>
    <name>pelta::engine::windows::TfmGraphDynLR</name>
    <message>
        <source>Pied gauche</source>
        <translation>Left foot</translation>
    </message>
    <message>
        <source>Pied droit</source>
        <translation>Right foot</translation>
    </message>
    <message>
        <source>Surface</source>
        <translation>Surface</translation>
    </message>
    <message>
        <source>Pression moyenne</source>
        <translation>Mean pressure</translation>
    </message>
    <message>
        <source>Pression maximale</source>
        <translation>Peak pressure</translation>
    </message>
    <message>
        <source>Epaisseur</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>3D</source>
        <translation>3D</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Frames</translation>
    </message>
    <message>
        <source>Temps (ms)</source>
        <translation>Time (ms)</translation>
    </message>
    <message>
        <source>Abscisses</source>
        <translation>Horizontal axis</translation>
    </message>
    <message>
        <source>&amp;Imprimer</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>&amp;Fermer</source>
        <translation>&amp;Close</translation>
    </message>
</context>
<context>
    <name>pelta::engine::windows::TfmGraphDynSP</name>
    <message>
        <source>&amp;RAZ phases</source>
        <translation>&amp;Reset phases</translation>
    </message>
    <message>
        <source>Pourcentages</source>
        <translation>Percentages</translation>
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
        <source>Pied gauche</source>
        <translation>Left foot</translation>
    </message>
    <message>
        <source>Pied droit</source>
        <translation>Right foot</translation>
    </message>
    <message>
        <source>Surface</source>
        <translation>Surface</translation>
    </message>
    <message>
        <source>Pression moyenne</source>
        <translation>Mean pressure</translation>
    </message>
    <message>
        <source>Pression maximale</source>
        <translation>Peak pressure</translation>
    </message>
</context>
<context>
    <name>pelta::engine::windows::TfmLive</name>
    <message>
        <source>Centres de gravité</source>
        <translation>Centres of pressure</translation>
    </message>
    <message>
        <source>&amp;Commencer</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>&amp;RAZ</source>
        <translation>&amp;Reset</translation>
    </message>
    <message>
        <source>RAZ &amp;limites</source>
        <translation>Reset &amp;limits</translation>
    </message>
    <message>
        <source>&amp;Fermer</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Alarme sonore</source>
        <translation>Sound alarm</translation>
    </message>
    <message>
        <source>CG gauche et droite</source>
        <translation>Left and right centres</translation>
    </message>
    <message>
        <source>Lignes</source>
        <translation>Lines</translation>
    </message>
</context>
<context>
    <name>pelta::engine::windows::TfmPostComp</name>
    <message>
        <source>Comparaison des données posturologiques</source>
        <translation>Comparison of the posturology data</translation>
    </message>
    <message>
        <source>Romberg</source>
        <translation>Romberg</translation>
    </message>
    <message>
        <source>Fermés</source>
        <translation>Closed</translation>
    </message>
    <message>
        <source>Ouverts</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>X Moyen</source>
        <translation>Mean X</translation>
    </message>
    <message>
        <source>Y Moyen</source>
        <translation>Mean Y</translation>
    </message>
    <message>
        <source>X0</source>
        <translation>X0</translation>
    </message>
    <message>
        <source>Y0</source>
        <translation>Y0</translation>
    </message>
    <message>
        <source>Longueur</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Long./Durée</source>
        <translation>Length/Duration</translation>
    </message>
    <message>
        <source>Surface</source>
        <translation>Surface</translation>
    </message>
    <message>
        <source>Long./Surface</source>
        <translation>Length/Surface</translation>
    </message>
    <message>
        <source>Vit. Moy. Quad.</source>
        <translation>Quad. Mean Speed</translation>
    </message>
    <message>
        <source>Vit. Lat.</source>
        <translation>Lat. Speed</translation>
    </message>
    <message>
        <source>Vit. Ant.</source>
        <translation>A-P Speed</translation>
    </message>
    <message>
        <source>Var. Lat.</source>
        <translation>Lat. Dev.</translation>
    </message>
    <message>
        <source>Var. Ant.</source>
        <translation>A-P Dev.</translation>
    </message>
    <message>
        <source>Surface rect.</source>
        <translation>Rect. surface</translation>
    </message>
    <message>
        <source>Surface env.</source>
        <translation>Env. surface</translation>
    </message>
    <message>
        <source>Surface RMS</source>
        <translation>RMS surface</translation>
    </message>
    <message>
        <source>Long./Surf. env.</source>
        <translation>Length/Env. surf.</translation>
    </message>
    <message>
        <source>&amp;Imprimer</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>&amp;Fermer</source>
        <translation>&amp;Close</translation>
    </message>
</context>
<context>
    <name>pelta::engine::windows::TfmPosturo</name>
    <message>
        <source>Temps</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>N° Image</source>
        <translation>Image no.</translation>
    </message>
    <message>
        <source>C de G</source>
        <translation>C of P</translation>
    </message>
    <message>
        <source>Moyen</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>X0, Y0</source>
        <translation>X0, Y0</translation>
    </message>
    <message>
        <source>Longueur</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Surface</source>
        <translation>Surface</translation>
    </message>
    <message>
        <source>Long./Surface</source>
        <translation>Length/Surface</translation>
    </message>
    <message>
        <source>Vit. Moy. Quad.</source>
        <translation>Mean speed</translation>
    </message>
    <message>
        <source>Vit. Lat.</source>
        <translation>Lat. speed</translation>
    </message>
    <message>
        <source>Vit. Ant.</source>
        <translation>Ant. speed</translation>
    </message>
    <message>
        <source>Var. Lat.</source>
        <translation>Lat. dev.</translation>
    </message>
    <message>
        <source>Var. Ant.</source>
        <translation>Ant. dev.</translation>
    </message>
    <message>
        <source>&amp;Zoom X 1</source>
        <translation>&amp;Zoom X 1</translation>
    </message>
    <message>
        <source>Lignes</source>
        <translation>Lines</translation>
    </message>
    <message>
        <source>Capteurs</source>
        <translation>Sensors</translation>
    </message>
    <message>
        <source>Axe plateforme</source>
        <translation>Platform axis</translation>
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
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>&amp;Copier dans le presse-papier</source>
        <translation>&amp;Copy to the clipboard</translation>
    </message>
    <message>
        <source>&amp;Enregistrer dans un fichier</source>
        <translation>&amp;Save to a file</translation>
    </message>
    <message>
        <source>Enregistrer</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Bitmap (*.bmp)</source>
        <translation>Bitmap (*.bmp)</translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire le fichier %1</source>
        <translation>Cannot write the file %1</translation>
    </message>
</context>
<context>
    <name>pelta::engine::windows::TfmRepart</name>
    <message>
        <source>Pied gauche</source>
        <translation>Left foot</translation>
    </message>
    <message>
        <source>Pied droit</source>
        <translation>Right foot</translation>
    </message>
    <message>
        <source>&amp;Fermer</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>&amp;Imprimer</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Colonnes</source>
        <translation>Columns</translation>
    </message>
    <message>
        <source>&amp;Copier</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>E&amp;xporter les séries</source>
        <translation>E&amp;xport the series</translation>
    </message>
</context>
<context>
    <name>pelta::engine::windows::TfmSelSensor</name>
    <message>
        <source>Maintenance</source>
        <translation>Maintenance</translation>
    </message>
    <message>
        <source>Uniquement pour Pelta</source>
        <translation>Pelta only</translation>
    </message>
</context>
<context>
    <name>pelta::engine::windows::TfmStabilo</name>
    <message>
        <source>Etendue</source>
        <translation>Range</translation>
    </message>
    <message>
        <source>Ecart moyen</source>
        <translation>Mean deviation</translation>
    </message>
    <message>
        <source>Vitesse moyenne</source>
        <translation>Mean speed</translation>
    </message>
    <message>
        <source>Longueur trace</source>
        <translation>Trace length</translation>
    </message>
    <message>
        <source>Surface trace</source>
        <translation>Trace surface</translation>
    </message>
    <message>
        <source>L/S</source>
        <translation>L/S</translation>
    </message>
    <message>
        <source>Vitesse moyenne quad.</source>
        <translation>Quad. mean speed</translation>
    </message>
    <message>
        <source>DEVIATION ANTERO-POSTERO</source>
        <translation>ANTERO-POSTERIOR SWAY</translation>
    </message>
    <message>
        <source>DEVIATION LATERO-LATERALE</source>
        <translation>MEDIO-LATERAL SWAY</translation>
    </message>
    <message>
        <source>INSTABILITE POSTURALE</source>
        <translation>POSTURAL INSTABILITY</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Images</translation>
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
        <source>&amp;Imprimer</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>&amp;Fermer</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>N° Image</source>
        <translation>Image No.</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Exporter la série</source>
        <translation>Export the series</translation>
    </message>
</context>
<context>
    <name>pelta::engine::windows::TfmToolMes</name>
    <message>
        <source>Mesures</source>
        <translation>Measurements</translation>
    </message>
    <message>
        <source>Longueur</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Surface</source>
        <translation>Area</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>Pression</source>
        <translation>Pressure</translation>
    </message>
    <message>
        <source>Commentaire</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>Zone</source>
        <translation>Zone</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Coord.</source>
        <translation>Coord.</translation>
    </message>
    <message>
        <source>Résultats</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>Mémoire</source>
        <translation>Memory</translation>
    </message>
    <message>
        <source>Effacer &amp;tout</source>
        <translation>Clear &amp;all</translation>
    </message>
    <message>
        <source>&amp;Effacer</source>
        <translation>&amp;Clear</translation>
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
