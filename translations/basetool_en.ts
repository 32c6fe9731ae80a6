<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>basetool::CommandLine</name>
    <message>
        <source>Usage: basetool [--home DIR] [--database LOCATION] command...
  create_bd  create the practice home with a fresh database and its mirror
  summary    list the tables of the version table and the database version
  no_ihm     end after the commands before it
LOCATION is a directory or a postgresql://user@host:port/database?schema=NAME URL.
</source>
        <translation>Usage: basetool [--home DIR] [--database LOCATION] command...
  create_bd  create the practice home with a fresh database and its mirror
  summary    list the tables of the version table and the database version
  no_ihm     end after the commands before it
LOCATION is a directory or a postgresql://user@host:port/database?schema=NAME URL.
</translation>
    </message>
    <message>
        <source>basetool: --home needs a directory
</source>
        <translation>basetool: --home needs a directory
</translation>
    </message>
    <message>
        <source>basetool: --database needs a directory or a server URL
</source>
        <translation>basetool: --database needs a directory or a server URL
</translation>
    </message>
    <message>
        <source>basetool: %1 is not available in this version
</source>
        <translation>basetool: %1 is not available in this version
</translation>
    </message>
    <message>
        <source>basetool: unknown command %1
</source>
        <translation>basetool: unknown command %1
</translation>
    </message>
    <message>
        <source>Base de données créée : </source>
        <translation>Database created: </translation>
    </message>
</context>
<context>
    <name>basetool::CreateDatabaseCommand</name>
    <message>
        <source>Cannot create the practice home %1</source>
        <translation>Cannot create the practice home %1</translation>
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
    <name>basetool::UpgradeLog</name>
    <message>
        <source>Cannot write the log %1: %2</source>
        <translation>Cannot write the log %1: %2</translation>
    </message>
</context>
</TS>
