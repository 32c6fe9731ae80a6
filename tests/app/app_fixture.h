// A practice home with a fresh database for the tests of the practice program.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace pelta {
class DataModule;
}

namespace apptest {

// A new practice home made by the program's own start-up code (settings, database, mirror), with its
// database on the backend of testsupport::currentBackend().
QString freshHome(const QString& prefix);
// The database location of a practice home (a directory or a server URL).
QString databaseOf(const QString& home);

// Adds a patient with `exams` examinations of `measures` measurements each; returns PK_PAT. The measurement
// records are numbered from `firstRecord`.
int addPatient(const QString& home, const QString& name, const QString& firstName, int exams, int measures,
               int firstRecord);

// The first column of the first row of `sql` on the program's database (a null value when there is no row).
QVariant scalar(pelta::DataModule* data, const QString& sql, const QVariantList& params = {});

} // namespace apptest
