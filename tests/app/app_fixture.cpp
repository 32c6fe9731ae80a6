#include "app_fixture.h"

#include "data_module.h"
#include "store/query.h"

#include "practice_setup.h"
#include "store/aliases.h"
#include "store/database.h"
#include "store/table.h"
#include "testbackend.h"

#include <practice/database_location.h>

#include <QDate>
#include <QDir>
#include <QTest>

namespace apptest {

QString freshHome(const QString& prefix) {
    const QString home = testsupport::scratchDir(prefix);
    const QString database = testsupport::currentBackend() == testsupport::Backend::PostgreSQL
                                 ? testsupport::freshLocation(testsupport::Backend::PostgreSQL, prefix)
                                 : QString();
    QString error;
    if (!pelta::ensurePracticeHome(home, &error, database)) qFatal("practice home: %s", qPrintable(error));
    return home;
}

QString databaseOf(const QString& home) {
    practice::MainSettings settings;
    practice::readMainSettings(home, &settings, nullptr);
    return practice::practiceDatabaseLocation(home, settings);
}

int addPatient(const QString& home, const QString& name, const QString& firstName, int exams, int measures,
               int firstRecord) {
    store::aliases::add(QStringLiteral("FIXTURE"), databaseOf(home));
    int key = 0;
    {
        store::Database db(QStringLiteral("FIXTURE"), QStringLiteral("fixture"));
        db.connect();
        store::Table pat(db, QStringLiteral("Patient")), exa(db, QStringLiteral("Examen")),
            mes(db, QStringLiteral("Mesure"));
        pat.open();
        exa.open();
        mes.open();
        pat.append();
        pat.setString(QStringLiteral("NOM"), name);
        pat.setString(QStringLiteral("PRENOM"), firstName);
        pat.setDate(QStringLiteral("BIRTHDT"), QDate(1970, 1, 1));
        pat.setString(QStringLiteral("POIDS"), QStringLiteral("70"));
        pat.setString(QStringLiteral("POINTURE"), QStringLiteral("42"));
        pat.setInteger(QStringLiteral("FK_USE"), 1);
        pat.post();
        key = pat.asInteger(QStringLiteral("PK_PAT"));
        int record = firstRecord;
        for (int e = 0; e < exams; ++e) {
            exa.append();
            exa.setInteger(QStringLiteral("FK_PAT"), key);
            exa.setDate(QStringLiteral("DATE_EXA"), QDate(2020, 1, 1).addDays(e));
            exa.setString(QStringLiteral("INTITULE"), QStringLiteral("Examen %1").arg(e + 1));
            exa.setString(QStringLiteral("POIDS"), QStringLiteral("70"));
            exa.post();
            const int exaKey = exa.asInteger(QStringLiteral("PK_EXA"));
            for (int m = 0; m < measures; ++m) {
                mes.append();
                mes.setInteger(QStringLiteral("FK_EXA"), exaKey);
                mes.setTime(QStringLiteral("HEURE"), QTime(10, m));
                mes.setString(QStringLiteral("TYPE"), QStringLiteral("S"));
                mes.setInteger(QStringLiteral("FK_DAT"), record++);
                mes.setInteger(QStringLiteral("NBIMAGE"), 10);
                mes.post();
            }
        }
        pat.flush();
    }
    return key;
}

QVariant scalar(pelta::DataModule* data, const QString& sql, const QVariantList& params) {
    store::Query q = data->db().query(sql, params);
    return q.next() ? q.value(0) : QVariant();
}

} // namespace apptest
