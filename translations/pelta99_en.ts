<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="fr_FR">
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
</context>
</TS>
