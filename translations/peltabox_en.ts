<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="fr_FR">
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
</TS>
