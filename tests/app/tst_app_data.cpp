// The data layer of the practice program: settings, users, record rules, deletion, reference lists, table
// checks and backup, on a practice home made by the program's own start-up code.
#include "app_fixture.h"
#include "app_settings.h"
#include "cities.h"
#include "data_module.h"
#include "database_backup.h"
#include "edit_lock.h"
#include "fake_engine.h"
#include "patient_service.h"
#include "practice/password_hash.h"
#include "practice_setup.h"
#include "raw_connection.h"
#include "record_deletion.h"
#include "record_lists.h"
#include "record_rules.h"
#include "reference_list.h"
#include "store/aliases.h"
#include "store/error.h"
#include "store/query.h"
#include "table_check.h"
#include "testbackend.h"
#include "users.h"
#include <practice/starter_lists.h>

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSet>
#include <QSqlQuery>
#include <QTest>

using namespace pelta;

namespace {

// Records each table-check callback as one string, in call order, so a test can compare the whole
// sequence at once. A flag is written as 1 or 0, so a successful rebuild of Patient reads "end
// Patient 1".
struct Observer : TableCheckObserver {
    QStringList events;
    void rebuildStarted(const QString& t) override { events << QStringLiteral("start ") + t; }
    void rebuildFinished(const QString& t, bool ok) override {
        events << QStringLiteral("end %1 %2").arg(t).arg(ok ? 1 : 0);
    }
    void mirrorRepaired(const QString& t, bool ok) override {
        events << QStringLiteral("mirror %1 %2").arg(t).arg(ok ? 1 : 0);
    }
};

// Writes raw bytes, so a settings file can hold lines no settings writer would produce. On an open
// failure, QVERIFY returns from this void helper: the test is marked failed, but the caller goes
// on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Returns the first column of the first row as an integer, or -1 when the query gives no row, so a
// missing row is never mistaken for a count of zero. Also used to read single values such as a
// patient's FK_PRO.
int count(store::Database& db, const QString& sql, const QVariantList& params = {}) {
    store::Query q = db.query(sql, params);
    return q.next() ? q.value(0).toInt() : -1;
}

} // namespace

// Qt Test runs the private slots in order, and a slot named X_data supplies the rows for slot X.
// Each slot that touches data builds its own scratch home, so no slot depends on another's
// leftovers.
class TestAppData : public QObject {
    Q_OBJECT

    std::unique_ptr<DataModule> openHome(const QString& home, TableCheckObserver* observer = nullptr) {
        // Reads pelta.ini from the home. A failed load is only warned about, so the module still
        // opens with whatever the settings object holds, which for a missing file is the defaults
        // checked in settingsDefaultsAndGarbage.
        AppSettings settings(home);
        QString error;
        if (!settings.load(&error)) qWarning("%s", qPrintable(error));
        auto data = std::make_unique<DataModule>();
        // When an observer is given, it receives the table checks run during opening. The returned
        // module keeps its connection until the pointer is reset, which is how later tests close
        // and reopen a home.
        data->open(settings, observer, {});
        return data;
    }

private slots:
    // Every default below is what the program runs on when no settings file exists yet, as a first
    // start in a new home does.
    void settingsDefaultsAndGarbage() {
        const QString home = testsupport::scratchDir(QStringLiteral("ini"));
        AppSettings missing(home);
        QString error;
        // A missing file is not an error: load succeeds, fileExisted reports false, and each
        // getter below gives its default.
        QVERIFY(missing.load(&error));
        QVERIFY(!missing.fileExisted());
        QCOMPARE(missing.createAlias(), true);
        QCOMPARE(missing.backupPeriod(), 1);
        QCOMPARE(missing.backupIndex(), 1);
        QCOMPARE(missing.videoSpeed(), 10);
        QCOMPARE(missing.linkEnabled(), false);

        // The file mixes a line without '=', control bytes, an entry with an empty key and a
        // lower-case section name. The readable entries around them must still be picked up.
        writeFile(QDir(home).filePath(QStringLiteral("pelta.ini")),
                  "garbage line without equals\n[main]\nlocktables=1\n\x01\x02 noise\n[OPTIONS]\n"
                  "CBLINK_CHECKED=True\nePhase1_Text=abc\n=novalue\n[Video]\nVideoSpeed=7\n");
        AppSettings s(home);
        QVERIFY(s.load(&error));
        QVERIFY(s.fileExisted());
        // "[main]" and "locktables" are written in lower case and still set lockTables, so section
        // and key names are matched without regard to case. "True" counts as on for linkEnabled.
        QCOMPARE(s.lockTables(), true);
        QCOMPARE(s.linkEnabled(), true);
        QCOMPARE(s.videoSpeed(), 7);
        int p1, p2, p3;
        s.phases(&p1, &p2, &p3);
        // ePhase1_Text holds "abc", which is not a number. The three phases come back as 33, 33
        // and 34, which add up to 100.
        QCOMPARE(QList<int>({p1, p2, p3}), QList<int>({33, 33, 34}));
        // Written under "Main"/"Patient" and read back under "MAIN"/"patient". Saving rewrites the
        // whole file, and the lockTables entry read from the original must survive it, as checked
        // at the end.
        s.setInteger("Main", "Patient", 42);
        QVERIFY(s.save(&error));
        AppSettings back(home);
        QVERIFY(back.load(&error));
        QCOMPARE(back.integer("MAIN", "patient", 0), 42);
        QCOMPARE(back.lockTables(), true);
    }

    // A backup is due only when backups are active and the index has reached the period. With
    // period 3 and index 2 it is one step short; inactive is never due.
    void backupDue_data() {
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("due");
        QTest::newRow("due") << true << 3 << 3 << true;
        QTest::newRow("not yet") << true << 3 << 2 << false;
        QTest::newRow("inactive") << false << 3 << 3 << false;
    }
    void backupDue() {
        QFETCH(bool, active);
        QFETCH(int, period);
        QFETCH(int, index);
        QFETCH(bool, due);
        QCOMPARE(AppSettings::backupDue(active, period, index), due);
    }

    // Accepted are digits with at most one decimal separator, comma or point. Refused are a second
    // separator, zero, an empty text, letters, a sign and any other symbol.
    void weights_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::newRow("comma") << "72,5" << true;
        QTest::newRow("point") << "72.5" << true;
        QTest::newRow("whole") << "80" << true;
        QTest::newRow("two commas") << "72,5,3" << false;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("letters") << "7a" << false;
        QTest::newRow("negative") << "-3" << false;
        QTest::newRow("percent") << "70%" << false;
    }
    void weights() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        double v = 0;
        QCOMPARE(parseWeight(text, &v), ok);
        // These three key checks do not depend on the row and run for every weight. A typed point
        // becomes a comma, while a comma and any other key pass through unchanged.
        QCOMPARE(filterWeightKey(QLatin1Char('.')), QChar(QLatin1Char(',')));
        QCOMPARE(filterWeightKey(QLatin1Char(',')), QChar(QLatin1Char(',')));
        QCOMPARE(filterWeightKey(QLatin1Char('e')), QChar(QLatin1Char('e'))); // left for the check to refuse
    }

    // The rules a patient record passes before it is stored, as the fields show what was typed (masks
    // included). "Today" is 01/06/2026; an empty `message` means accepted.
    void patientChecks_data() {
        // "system" picks the measure system: 0 is kilograms and centimetres. As the
        // body-mass-index figures further down show, 1 is pounds and feet and 2 is pounds and
        // inches.
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QString>("shoe");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QDate>("created");
        QTest::addColumn<int>("system");
        QTest::addColumn<QString>("message");
        // The file is made one month before "today", so a birth date can fall between the two and
        // must be refused for coming after the file.
        const QDate may(2026, 5, 1);
        const QString weightMsg = QStringLiteral("Format incorrect pour le poids du patient");
        // "42,_" is the shoe mask with its decimal place left blank, which is accepted.
        QTest::newRow("plain") << "72,5"
                               << "01/02/1980"
                               << "42,_"
                               << "175" << may << 0 << "";
        // Blanks around the weight are trimmed. A height mask left empty ("___") counts as no
        // height, not as a bad one.
        QTest::newRow("blanks around") << " 72.5 "
                                       << "01/02/1980"
                                       << "42,5"
                                       << "___" << may << 0 << "";
        // The bounds 1 and 400 kg are both accepted; 0,5 and 401 just outside them are refused.
        QTest::newRow("1 kg") << "1"
                              << "01/02/1980"
                              << "42,_"
                              << "" << may << 0 << "";
        QTest::newRow("400 kg") << "400"
                                << "01/02/1980"
                                << "42,_"
                                << "" << may << 0 << "";
        QTest::newRow("0,5 kg") << "0,5"
                                << "01/02/1980"
                                << "42,_"
                                << "" << may << 0 << weightMsg;
        QTest::newRow("401 kg") << "401"
                                << "01/02/1980"
                                << "42,_"
                                << "" << may << 0 << weightMsg;
        QTest::newRow("725 kg") << "725"
                                << "01/02/1980"
                                << "42,_"
                                << "" << may << 0 << weightMsg;
        // The weight 725 that is refused in kilograms passes in system 2, where it is read as
        // pounds. The shoe text "9_,5" also passes there, while "9_,_" fails in system 0 (the
        // "shoe 9" row).
        QTest::newRow("725 lb") << "725"
                                << "01/02/1980"
                                << "9_,5"
                                << "" << may << 2 << "";
        // The weight format needs digits on both sides of a separator, only one separator, no
        // exponent and no blank inside. Each of these rows breaks one of those rules.
        QTest::newRow("two separators") << "72,5,3"
                                        << "01/02/1980"
                                        << "42,_"
                                        << "" << may << 0 << weightMsg;
        QTest::newRow("no units") << ",5"
                                  << "01/02/1980"
                                  << "42,_"
                                  << "" << may << 0 << weightMsg;
        QTest::newRow("no decimals") << "72."
                                     << "01/02/1980"
                                     << "42,_"
                                     << "" << may << 0 << weightMsg;
        QTest::newRow("exponent") << "1e3"
                                  << "01/02/1980"
                                  << "42,_"
                                  << "" << may << 0 << weightMsg;
        QTest::newRow("blank inside") << "72 5"
                                      << "01/02/1980"
                                      << "42,_"
                                      << "" << may << 0 << weightMsg;
        QTest::newRow("3 m tall") << "72"
                                  << "01/02/1980"
                                  << "42,_"
                                  << "300" << may << 0
                                  << "Format incorrect pour la taille du patient : de 30 à 250 cm";
        // "2__" reads as 2 cm, under the 30 cm floor. Only the start of the message is compared
        // here.
        QTest::newRow("2 cm tall") << "72"
                                   << "01/02/1980"
                                   << "42,_"
                                   << "2__" << may << 0 << "Format incorrect pour la taille";
        // In system 1 the height counts in feet: 9 is over the 8 ft ceiling.
        QTest::newRow("9 ft tall") << "72"
                                   << "01/02/1980"
                                   << "9_,_"
                                   << "9__" << may << 1 << "de 1 à 8 ft";
        // In system 0 "9_,_" is shoe size 9, under the floor of 15.
        QTest::newRow("shoe 9") << "72"
                                << "01/02/1980"
                                << "9_,_"
                                << "" << may << 0
                                << "Format incorrect pour la pointure du patient : de 15 à 55";
        QTest::newRow("shoe 60") << "72"
                                 << "01/02/1980"
                                 << "60,_"
                                 << "" << may << 0 << "pointure";
        // An empty shoe mask is not a range error. It is reported as a missing required field.
        QTest::newRow("shoe blank") << "72"
                                    << "01/02/1980"
                                    << "__,_"
                                    << "" << may << 0 << "obligatoires";
        QTest::newRow("31 February") << "72"
                                     << "31/02/2001"
                                     << "42,_"
                                     << "" << may << 0 << "Date incorrecte";
        // With no creation date, today's date is the only upper limit on the birth date.
        QTest::newRow("born in 2030")
            << "72"
            << "01/01/2030"
            << "42,_"
            << "" << QDate() << 0 << "La date de naissance 01/01/2030 est postérieure à la date du jour";
        QTest::newRow("born after the file")
            << "72"
            << "15/05/2026"
            << "42,_"
            << "" << may << 0 << "postérieure à la date de création du dossier (01/05/2026)";
        // A birth on the day the file was made is accepted, together with shoe size 15, the lowest
        // size the rules allow.
        QTest::newRow("born the day the file was made") << "3,2"
                                                        << "01/05/2026"
                                                        << "15,_"
                                                        << "50" << may << 0 << "";
    }
    void patientChecks() {
        QFETCH(QString, weight);
        QFETCH(QString, birth);
        QFETCH(QString, shoe);
        QFETCH(QString, height);
        QFETCH(QDate, created);
        QFETCH(int, system);
        QFETCH(QString, message);
        // The name and first name hold an apostrophe and an accented letter. Only the typed fields
        // and the system vary between rows.
        PatientEntry e{QStringLiteral("O'BRIEN"),
                       QStringLiteral("Hélène"),
                       weight,
                       birth,
                       shoe,
                       height,
                       created,
                       system};
        // "Today" is passed in, so the date rules never depend on the machine's clock.
        const Status s = PatientService::check(e, QDate(2026, 6, 1));
        // For an accepted row the expected text is empty, and contains("") always holds. For a
        // refused row, the expected text need only be part of the status message.
        QCOMPARE(s.ok(), message.isEmpty());
        QVERIFY2(s.message().contains(message), qPrintable(s.message()));
    }

    // Dates are typed day/month/year. A fully empty mask is valid and gives a null date (nothing
    // typed), while a partly typed mask is an error.
    void dates_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QDate>("date");
        QTest::newRow("valid") << "29/02/2000" << true << QDate(2000, 2, 29);
        QTest::newRow("31 February") << "31/02/2001" << false << QDate();
        QTest::newRow("month 13") << "12/13/2000" << false << QDate();
        QTest::newRow("empty mask") << "__/__/____" << true << QDate();
        QTest::newRow("half typed") << "12/0_/____" << false << QDate();
    }
    void dates() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QDate, date);
        QDate d;
        QCOMPARE(parseDisplayDate(text, &d), ok);
        // The parsed date is compared only on success, where an empty mask must leave it null.
        if (ok) QCOMPARE(d, date);
    }

    void requiredPatientData() {
        // The entry is built from its first five fields only; the height, creation date and system
        // take their defaults.
        PatientEntry e{QStringLiteral("DUPONT"), QStringLiteral("Jean"), QStringLiteral("70"),
                       QStringLiteral("01/01/1970"), QStringLiteral("42,0")};
        // Name, first name, weight, birth date and shoe size are present, so the entry passes.
        // Replacing either the shoe size or the birth date with its empty mask makes it fail.
        QVERIFY(patientRequiredPresent(e));
        PatientEntry noShoe = e;
        noShoe.shoeSize = QStringLiteral("__,_");
        QVERIFY(!patientRequiredPresent(noShoe));
        PatientEntry noBirth = e;
        noBirth.birthDate = QStringLiteral("__/__/____");
        QVERIFY(!patientRequiredPresent(noBirth));
    }

    // Whole years (a birthday on 29 February comes on 1 March), and the body-mass index in each measure
    // system; nothing for what cannot be worked out.
    void ageAndBodyMassIndex_data() {
        // ageOn returns -1 both for a birth after the day and for a missing birth date. So -1
        // means "no age", while 0 is a real age on the day of birth.
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("age");
        QTest::newRow("day before the birthday") << QDate(1980, 6, 15) << QDate(2024, 6, 14) << 43;
        QTest::newRow("on the birthday") << QDate(1980, 6, 15) << QDate(2024, 6, 15) << 44;
        // A 29 February birthday in a year without one: on 28 February the age is still 22, and it
        // becomes 23 on 1 March.
        QTest::newRow("29 February, 28th") << QDate(2000, 2, 29) << QDate(2023, 2, 28) << 22;
        QTest::newRow("29 February, 1 March") << QDate(2000, 2, 29) << QDate(2023, 3, 1) << 23;
        QTest::newRow("born today") << QDate(2024, 1, 1) << QDate(2024, 1, 1) << 0;
        QTest::newRow("born later") << QDate(2024, 1, 2) << QDate(2024, 1, 1) << -1;
        QTest::newRow("no birth date") << QDate() << QDate(2024, 1, 1) << -1;
    }
    void ageAndBodyMassIndex() {
        QFETCH(QDate, birth);
        QFETCH(QDate, day);
        QFETCH(int, age);
        QCOMPARE(ageOn(birth, day), age);
        // 72.5 kg, 1.80 m; 160 lb, 70 in; 160 lb, 6 ft.
        QCOMPARE(qRound(bodyMassIndex(72.5, 180, 0) * 10), 224);
        // The kilogram case: 72.5 / 1.80² ≈ 22.38, which is 224 once multiplied by ten and
        // rounded. In pounds and inches, 703 × 160 / 70² ≈ 22.96, which rounds to 230.
        QCOMPARE(qRound(bodyMassIndex(160, 70, 2) * 10), 230);
        // In system 1 the height is in feet: 6 ft is 72 in, and 703 × 160 / 72² ≈ 21.70, which
        // gives 217.
        QCOMPARE(qRound(bodyMassIndex(160, 6, 1) * 10), 217);
        // A zero height and a weight outside the accepted range (725 kg) both give 0, the
        // "nothing" result.
        QCOMPARE(bodyMassIndex(72.5, 0, 0), 0.0);
        QCOMPARE(bodyMassIndex(725, 180, 0), 0.0);
    }

    // A new home starts with common professions and podiatric pathologies; they are ordinary entries: one
    // deleted stays deleted when the home is opened again.
    void starterLists() {
        const QString home = apptest::freshHome(QStringLiteral("starter"));
        auto data = openHome(home);
        ReferenceList prof(data->db(), ReferenceKind::Profession);
        ReferenceList path(data->db(), ReferenceKind::Pathology);
        QStringList professions, pathologies;
        // valueOr({}) turns a failed read into an empty list. The size comparison below then
        // fails, instead of the test stopping on a bad value.
        const auto profEntries = prof.entries().valueOr({});
        const auto pathEntries = path.entries().valueOr({});
        for (const auto& e : profEntries)
            professions << e.second;
        for (const auto& e : pathEntries)
            pathologies << e.second;
        // Each starter entry is present exactly once: the counts match the starter lists, and the
        // named samples are among them.
        QCOMPARE(professions.size(), practice::starterProfessions().size());
        QCOMPARE(pathologies.size(), practice::starterPathologies().size());
        for (const char* p : {"Retraité", "Enseignant", "Sportif"})
            QVERIFY2(professions.contains(QString::fromUtf8(p)), p);
        for (const char* p : {"Hallux valgus", "Fasciite plantaire", "Névrome de Morton", "Pied plat"})
            QVERIFY2(pathologies.contains(QString::fromUtf8(p)), p);
        // Both changes go through the ordinary list calls. find is trusted to have returned a key
        // here.
        QVERIFY(prof.remove(prof.find(QStringLiteral("Sportif")).value()));
        QVERIFY(
            path.rename(path.find(QStringLiteral("Pied plat")).value(), QStringLiteral("Pied plat valgus")));
        // The module is closed before the start-up code runs again on the existing home, as it
        // would at the next launch of the program.
        data.reset();
        QString error;
        QVERIFY2(ensurePracticeHome(home, &error), qPrintable(error));
        data = openHome(home);
        ReferenceList again(data->db(), ReferenceKind::Profession);
        // find gives 0 for a name not in the list. The deleted starter entry is not put back, and
        // the renamed one is not added again under its old name.
        QCOMPARE(again.find(QStringLiteral("Sportif")).value(), 0);
        QCOMPARE(again.entries().value().size(), practice::starterProfessions().size() - 1);
        ReferenceList pathAgain(data->db(), ReferenceKind::Pathology);
        QCOMPARE(pathAgain.find(QStringLiteral("Pied plat")).value(), 0);
        QVERIFY(pathAgain.find(QStringLiteral("Pied plat valgus")).value() > 0);
    }

    void passwords() {
        // The hash must not contain the password text, and the test requires it to fit in 128
        // characters.
        const QString h = hashPassword(QStringLiteral("s3cret."));
        QVERIFY(!h.contains(QLatin1String("s3cret")));
        QVERIFY(h.size() <= 128);
        QVERIFY(verifyPassword(QStringLiteral("s3cret."), h));
        QVERIFY(!verifyPassword(QStringLiteral("s3cret"), h));
        QVERIFY(hashPassword(QStringLiteral("s3cret.")) != h); // salted
        // The older scrambling: first character lowered by 30, second raised by 50.
        QCOMPARE(unscrambleLegacyPassword(QString::fromLatin1(QByteArray("\x43\x64"))), QStringLiteral("a2"));
    }

    void users() {
        const QString home = apptest::freshHome(QStringLiteral("users"));
        auto data = openHome(home);
        Users users(data->db(), data->tUsers());
        // create stores the name in upper case and the password only as a hash that verifyPassword
        // accepts. The users table's cursor is left on the new row.
        QCOMPARE(users.create(QStringLiteral("dupont"), QStringLiteral("ab")).kind, UserResult::Done);
        QCOMPARE(data->tUsers().asString(QStringLiteral("NOM")), QStringLiteral("DUPONT"));
        QVERIFY(verifyPassword(QStringLiteral("ab"), data->tUsers().asString(QStringLiteral("PASS_WD"))));
        // The same name in any case, or empty, is refused.
        QCOMPARE(users.create(QStringLiteral("Dupont"), {}).message, QString::fromUtf8(kMsgUserExists));
        // An empty name is refused with the same message as a name that already exists.
        QCOMPARE(users.create(QString(), {}).message, QString::fromUtf8(kMsgUserExists));
        // The key is kept for the patient-reference check further down.
        const int dupont = data->tUsers().asInteger(QStringLiteral("PK_USE"));

        // Modifying without a new password keeps the stored one.
        const QString stored = data->tUsers().asString(QStringLiteral("PASS_WD"));
        QCOMPARE(users.modifyCurrent(QStringLiteral("durand"), QString()).kind, UserResult::Done);
        QCOMPARE(data->tUsers().asString(QStringLiteral("NOM")), QStringLiteral("DURAND"));
        QCOMPARE(data->tUsers().asString(QStringLiteral("PASS_WD")), stored);
        // Renaming to a name already in use (the administrator, in lower case here) is refused
        // with the reference message, not the user one.
        QCOMPARE(users.modifyCurrent(QStringLiteral("admin"), QString()).message,
                 QString::fromUtf8(kMsgReferenceExists));

        // Key 1 is the administrator in a fresh home. Both renaming and removing it are refused
        // with the protection message.
        QVERIFY(users.moveTo(1));
        QVERIFY(users.currentIsAdmin());
        QCOMPARE(users.modifyCurrent(QStringLiteral("BOSS"), QString()).message,
                 QString::fromUtf8(kMsgAdminProtected));
        QCOMPARE(users.removeCurrent().message, QString::fromUtf8(kMsgAdminProtected));

        // A user referred to by a patient stays.
        apptest::addPatient(home, QStringLiteral("A"), QStringLiteral("B"), 0, 0, 1);
        // Every patient now points at DUPONT's key (since renamed DURAND), so removal is refused.
        // Pointing the patients back at key 1 frees the user, and removal then succeeds.
        data->db().execute(QStringLiteral("UPDATE Patient SET FK_USE=?"), {dupont});
        QVERIFY(users.moveTo(dupont));
        QCOMPARE(users.removeCurrent().message, QString::fromUtf8(kMsgReferenceInUse));
        data->db().execute(QStringLiteral("UPDATE Patient SET FK_USE=1"));
        QCOMPARE(users.removeCurrent().kind, UserResult::Done);
        // Only the administrator is left.
        QCOMPARE(count(data->db(), QStringLiteral("SELECT count(*) FROM USERS")), 1);
    }

    void deletionCascade() {
        const QString home = apptest::freshHome(QStringLiteral("cascade"));
        // The victim's engine records are expected to be numbered from 100 and the other patient's
        // from 200, so the engine must receive exactly 100 to 105.
        const int victim =
            apptest::addPatient(home, QStringLiteral("MARTIN"), QStringLiteral("Paul"), 2, 3, 100);
        const int other =
            apptest::addPatient(home, QStringLiteral("ZOLA"), QStringLiteral("Emile"), 1, 1, 200);
        auto data = openHome(home);
        // A hidden "C" row of the victim's first examination.
        data->db().execute(
            QStringLiteral("INSERT INTO Mesure (FK_EXA, TYPE, FK_DAT) SELECT min(PK_EXA), 'C', 999 "
                           "FROM Examen WHERE FK_PAT=?"),
            {victim});
        // deletePatient acts on the patient cursor's current row, so the cursor is moved to the
        // victim first.
        QVERIFY(data->tPat().locate({QStringLiteral("PK_PAT")}, {victim}));
        FakeEngine engine;
        RecordDeletion(*data, engine).deletePatient();
        QCOMPARE(engine.deleted.size(), 6);
        QCOMPARE(QSet<int>(engine.deleted.begin(), engine.deleted.end()),
                 QSet<int>({100, 101, 102, 103, 104, 105}));
        QCOMPARE(count(data->db(), QStringLiteral("SELECT count(*) FROM Examen WHERE FK_PAT=?"), {victim}),
                 0);
        // The other patient's single measurement remains. The type C row is also still counted,
        // and its 999 never reached the engine.
        QCOMPARE(count(data->db(), QStringLiteral("SELECT count(*) FROM Mesure WHERE TYPE<>'C'")), 1);
        QCOMPARE(count(data->db(), QStringLiteral("SELECT count(*) FROM Mesure WHERE TYPE='C'")), 1);
        QCOMPARE(count(data->db(), QStringLiteral("SELECT count(*) FROM Patient WHERE PK_PAT=?"), {other}),
                 1);
    }

    void deletionLockedLeavesEverything() {
        const QString home = apptest::freshHome(QStringLiteral("locked"));
        const int victim =
            apptest::addPatient(home, QStringLiteral("MARTIN"), QStringLiteral("Paul"), 2, 2, 100);
        auto data = openHome(home);
        // A second connection under another name stands for another workstation and holds the lock
        // on Examen.
        store::Database other(QStringLiteral("PELTAQOR"), QStringLiteral("other-workstation"));
        other.connect();
        other.lockTable(QStringLiteral("Examen"));
        QVERIFY(data->tPat().locate({QStringLiteral("PK_PAT")}, {victim}));
        FakeEngine engine;
        bool locked = false;
        try {
            RecordDeletion(*data, engine).deletePatient();
        } catch (const store::StoreError& e) {
            // Only a StoreError carrying the Locked code counts. Any other error leaves the flag
            // false and fails the test.
            locked = e.code() == store::Locked;
        }
        QVERIFY(locked);
        // The lock stops the deletion before anything is removed: no engine record, none of the
        // four measurements or two examinations, and the cursor still on the victim.
        QVERIFY(engine.deleted.isEmpty());
        QCOMPARE(count(data->db(), QStringLiteral("SELECT count(*) FROM Mesure")), 4);
        QCOMPARE(count(data->db(), QStringLiteral("SELECT count(*) FROM Examen")), 2);
        QCOMPARE(data->tPat().asInteger(QStringLiteral("PK_PAT")), victim);
        // The other workstation releases its lock once the checks are done.
        other.unlockTable(QStringLiteral("Examen"));
    }

    // The engine refuses to delete a record: the deletion stops there and says why. Records go before the
    // rows that point at them, so no row is left pointing at a deleted record: what was deleted is gone
    // whole, the refused measurement and those not reached stay whole, with their examination and patient.
    void deletionStopsAtARefusedRecord() {
        const QString home = apptest::freshHome(QStringLiteral("refused"));
        const int victim =
            apptest::addPatient(home, QStringLiteral("MARTIN"), QStringLiteral("Paul"), 2, 3, 100);
        auto data = openHome(home);
        QVERIFY(data->tPat().locate({QStringLiteral("PK_PAT")}, {victim}));
        FakeEngine engine;
        // 104 is one of the victim's records, and the fake engine answers kEngineDeleteFailed for
        // it.
        const int refused = 104;
        engine.deleteResults.insert(refused, kEngineDeleteFailed);
        // The refusal does not throw here: it comes back as an incomplete outcome carrying the
        // message and the count of kept measurements.
        const RecordDeletion::Outcome outcome = RecordDeletion(*data, engine).deletePatient();
        QVERIFY(!outcome.complete());
        QVERIFY2(outcome.message.contains(QStringLiteral("database is locked")), qPrintable(outcome.message));
        // The refused attempt is the last id the engine saw; each id before it was deleted.
        QCOMPARE(engine.deleted.last(), refused);
        const QList<int> gone = engine.deleted.mid(0, engine.deleted.size() - 1);
        // For example, if four records went before 104, two measurements are kept: the refused one
        // and the one never reached.
        QCOMPARE(outcome.keptMeasurements, 6 - int(gone.size()));
        // Every row left points at a record the engine still has, and every deleted record's row is gone.
        QSqlQuery rows(data->db().sqlDatabase());
        QVERIFY(rows.exec(QStringLiteral("SELECT FK_DAT FROM Mesure")));
        QSet<int> left;
        while (rows.next())
            left.insert(rows.value(0).toInt());
        QCOMPARE(left.size(), outcome.keptMeasurements);
        for (int id : gone)
            QVERIFY(!left.contains(id));
        QVERIFY(left.contains(refused));
        // An examination whose measurements are all gone went; the others and the patient stay.
        QCOMPARE(count(data->db(), QStringLiteral("SELECT count(*) FROM Examen WHERE FK_PAT=?"), {victim}),
                 count(data->db(), QStringLiteral("SELECT count(DISTINCT FK_EXA) FROM Mesure")));
        QCOMPARE(count(data->db(), QStringLiteral("SELECT count(*) FROM Patient WHERE PK_PAT=?"), {victim}),
                 1);
        QCOMPARE(data->tPat().asInteger(QStringLiteral("PK_PAT")), victim);
        // The service shows the message.
        FakeEngine again;
        again.deleteResults.insert(refused, kEngineDeleteFailed);
        // A fresh fake engine is used, since the first one's list is already filled. The service's
        // remove must report the deletion's own message unchanged.
        EditLock lock(*data, false);
        QCOMPARE(PatientService(*data, lock).remove(again).message(), outcome.message);
    }

    // The rows' transaction fails after the engine deleted the records: no row is deleted, and deleting again
    // (the engine has none of those records any more) completes the deletion.
    void deletionCompletedBySecondAttempt() {
        const QString home = apptest::freshHome(QStringLiteral("again"));
        const int victim =
            apptest::addPatient(home, QStringLiteral("MARTIN"), QStringLiteral("Paul"), 2, 2, 100);
        auto data = openHome(home);
        // A second, raw connection to the same database makes deletes on Examen fail with this
        // text.
        RawConnection raw(apptest::databaseOf(home));
        raw.refuseDeletes(QStringLiteral("Examen"), QStringLiteral("disque plein (essai)"));
        QVERIFY(data->tPat().locate({QStringLiteral("PK_PAT")}, {victim}));
        FakeEngine engine;
        bool failed = false;
        try {
            RecordDeletion(*data, engine).deletePatient();
        } catch (const store::StoreError& e) {
            // The error only counts if it carries the text of the refused write.
            failed = QString::fromUtf8(e.what()).contains(QStringLiteral("disque plein (essai)"));
        }
        QVERIFY(failed);
        // The engine deleted all four records before the row transaction failed, yet every row and
        // the patient stay: the rows go in one transaction.
        QCOMPARE(engine.deleted.size(), 4);
        QCOMPARE(count(data->db(), QStringLiteral("SELECT count(*) FROM Mesure")), 4);
        QCOMPARE(count(data->db(), QStringLiteral("SELECT count(*) FROM Examen")), 2);
        QCOMPARE(data->tPat().asInteger(QStringLiteral("PK_PAT")), victim);
        raw.allowWrites(QStringLiteral("Examen"));
        // For each id already removed, the fake engine now answers -1. The second attempt must
        // treat that as already deleted and go on to remove the rows.
        for (int id : std::as_const(engine.deleted))
            engine.deleteResults.insert(id, -1); // the engine has them no more
        QVERIFY(RecordDeletion(*data, engine).deletePatient().complete());
        QCOMPARE(count(data->db(), QStringLiteral("SELECT count(*) FROM Mesure")), 0);
        QCOMPARE(count(data->db(), QStringLiteral("SELECT count(*) FROM Examen")), 0);
        QCOMPARE(count(data->db(), QStringLiteral("SELECT count(*) FROM Patient WHERE PK_PAT=?"), {victim}),
                 0);
    }

    void referenceLists() {
        const QString home = apptest::freshHome(QStringLiteral("refs"));
        const int pat = apptest::addPatient(home, QStringLiteral("MARTIN"), QStringLiteral("Paul"), 1, 0, 1);
        auto data = openHome(home);
        ReferenceList prof(data->db(), ReferenceKind::Profession);
        // The name holds quotes, apostrophes, a percent sign and a semicolon. It must be stored
        // and found back exactly as typed, and Patient must still exist afterwards.
        const QString tricky = QStringLiteral("Pédicure \"50%\" d'O'Neil; DROP TABLE Patient");
        const int a = prof.add(tricky).value();
        const int b = prof.add(QStringLiteral("Danseur")).value();
        QCOMPARE(prof.find(tricky).value(), a);
        data->db().execute(QStringLiteral("UPDATE Patient SET FK_PRO=? WHERE PK_PAT=?"), {a, pat});
        QCOMPARE(prof.referenceCount(a).value(), 1);
        // Each referring patient is listed as its name and first name.
        QCOMPARE(prof.referringRows(a).value(),
                 QList<QStringList>({{QStringLiteral("MARTIN"), QStringLiteral("Paul")}}));
        // The references to a move to b, then a is removed. With 0 as the replacement, the
        // reference is cleared to 0.
        QVERIFY(prof.replaceAndDelete(a, b));
        QCOMPARE(prof.find(tricky).value(), 0);
        QCOMPARE(count(data->db(), QStringLiteral("SELECT FK_PRO FROM Patient WHERE PK_PAT=?"), {pat}), b);
        QVERIFY(prof.replaceAndDelete(b, 0));
        QCOMPARE(count(data->db(), QStringLiteral("SELECT FK_PRO FROM Patient WHERE PK_PAT=?"), {pat}), 0);

        ReferenceList path(data->db(), ReferenceKind::Pathology);
        const int p = path.add(QStringLiteral("Hallux valgus")).value();
        // The only examination (the patient has one) now refers to p, and its row in the list ends
        // with "Examen 1".
        data->db().execute(QStringLiteral("UPDATE Examen SET FK_PTH=?"), {p});
        QCOMPARE(path.referringRows(p).value().size(), 1);
        QCOMPARE(path.referringRows(p).value().first().last(), QStringLiteral("Examen 1"));

        // rememberCity returns true when it adds the pair and false when the pair is already
        // known. The city is kept exactly once, with its quotes and percent sign intact.
        QVERIFY(rememberCity(data->db(), QStringLiteral("75001"), QStringLiteral("Paris \"1er\" 100%")));
        QVERIFY(!rememberCity(data->db(), QStringLiteral("75001"), QStringLiteral("Paris \"1er\" 100%")));
        QCOMPARE(citiesOfPostcode(data->db(), QStringLiteral("75001")), QStringList{"Paris \"1er\" 100%"});
    }

    void damagedTableIsRebuilt() {
        const QString home = apptest::freshHome(QStringLiteral("rebuild"));
        apptest::addPatient(home, QStringLiteral("MARTIN"), QStringLiteral("Paul"), 1, 0, 1);
        {
            // The database is damaged through its own alias and connection before the module opens
            // it. The block closes that connection first.
            store::aliases::add(QStringLiteral("DAMAGE"), apptest::databaseOf(home));
            store::Database db(QStringLiteral("DAMAGE"), QStringLiteral("damage"));
            db.connect();
            // The patient table loses a field, and the users table disappears.
            QSqlQuery q(db.sqlDatabase());
            QVERIFY(q.exec(QStringLiteral("ALTER TABLE Patient DROP COLUMN CLASSE")));
            db.dropTable(QStringLiteral("USERS"));
        }
        Observer observer;
        auto data = openHome(home, &observer);
        // Patient is checked before USERS, and each rebuild reports its start and a successful
        // end.
        QCOMPARE(observer.events,
                 QStringList({"start Patient", "end Patient 1", "start USERS", "end USERS 1"}));
        // The rebuild keeps the patient row and restores the dropped CLASSE field. USERS comes
        // back with its ADMIN row, and DBERROR.TXT is written in the home.
        QCOMPARE(count(data->db(), QStringLiteral("SELECT count(*) FROM Patient")), 1);
        QVERIFY(data->db().tableDef(QStringLiteral("Patient")).field(QStringLiteral("CLASSE")));
        QCOMPARE(count(data->db(), QStringLiteral("SELECT count(*) FROM USERS WHERE NOM='ADMIN'")), 1);
        QVERIFY(QFile::exists(QDir(home).filePath(QStringLiteral("DBERROR.TXT"))));
        // A second opening finds nothing to do.
        data.reset();
        Observer quiet;
        data = openHome(home, &quiet);
        // The second opening reports no events, since the tables now match.
        QVERIFY(quiet.events.isEmpty());
    }

    void backupOfLiveDatabase() {
        const QString home = apptest::freshHome(QStringLiteral("backup"));
        apptest::addPatient(home, QStringLiteral("MARTIN"), QStringLiteral("Paul"), 1, 1, 1);
        auto data = openHome(home);
        // A write that is still uncommitted on the live connection. The backup must copy the
        // committed state, and the rollback afterwards keeps MARTIN in the live data.
        data->db().transaction(); // a write in progress on the live connection
        data->db().execute(QStringLiteral("UPDATE Patient SET NOM='X'"));
        const QString target = QDir(home).filePath(QStringLiteral("save"));
        // The backup is taken from the database's location, not from the module's open connection.
        // The result carries ok, an error text and the file written.
        const BackupResult r = backupDatabase(data->location(), target);
        data->db().rollback();
        QVERIFY2(r.ok, qPrintable(r.error));
        // On PostgreSQL the result is a text dump: it must hold MARTIN and not the uncommitted X
        // as a tab-delimited field.
        if (testsupport::currentBackend() == testsupport::Backend::PostgreSQL) {
            QFile dump(r.file);
            QVERIFY(dump.open(QIODevice::ReadOnly));
            const QByteArray sql = dump.readAll();
            QVERIFY(sql.contains("MARTIN"));
            QVERIFY(!sql.contains("\tX\t"));
            return;
        }
        // On the other backends the target opens as a database under its own alias, passes the
        // integrity check and holds the committed name.
        store::aliases::add(QStringLiteral("SAVED"), target);
        store::Database saved(QStringLiteral("SAVED"), QStringLiteral("saved"));
        saved.connect();
        QVERIFY(saved.integrityProblems().isEmpty());
        QCOMPARE(count(saved, QStringLiteral("SELECT count(*) FROM Patient WHERE NOM='MARTIN'")), 1);
    }

    // The reads of the search, earlier-examinations and comparison windows and of the prescriber window come
    // back as failures naming what could not be read when a table is gone, never as empty lists or "no".
    // A row deleted by another workstation is a failure too, and nothing is written for it.
    void servicesReportFailedReads() {
        const QString home = apptest::freshHome(QStringLiteral("reads"));
        const int pat = apptest::addPatient(home, QStringLiteral("MARTIN"), QStringLiteral("Paul"), 2, 1, 1);
        auto data = openHome(home);
        const RecordLists lists(data->db());
        // The patient was added with two examinations and one measurement each.
        const QList<ExamRow> exams = lists.examsOf(pat).value();
        QCOMPARE(exams.size(), 2);
        const QList<MeasureRow> measures = lists.measuresOf(exams.last().key).value();
        QCOMPARE(measures.size(), 1);
        // "Diagonale" is read by key, whichever examination the cursors show (the first one).
        data->db().execute(QStringLiteral("UPDATE Mesure SET DIAGONALE=? WHERE PK_MES=?"),
                           {true, measures.first().key});
        // The diagonal flag is read by the measurement's key: true for the updated one, false for
        // the one in the other examination.
        QCOMPARE(lists.diagonal(measures.first().key).value(), true);
        QCOMPARE(lists.diagonal(lists.measuresOf(exams.first().key).value().first().key).value(), false);

        ReferenceList pres(data->db(), ReferenceKind::Prescriber);
        // add with a name and first name returns the new key. prescriber returns the row's fields
        // keyed by column name.
        const int garnier = pres.add(QStringLiteral("GARNIER"), QStringLiteral("Luc")).value();
        QHash<QString, QString> fields = pres.prescriber(garnier).value();
        QCOMPARE(fields.value(QStringLiteral("PRENOM")), QStringLiteral("Luc"));
        fields[QStringLiteral("VILLE")] = QStringLiteral("Lyon");
        QVERIFY(pres.savePrescriber(garnier, fields));
        QCOMPARE(pres.prescriber(garnier).value().value(QStringLiteral("VILLE")), QStringLiteral("Lyon"));
        // The row is deleted behind the service, as another workstation would. Reading it then
        // fails, and saving fails with a message and inserts nothing, so Pres stays empty.
        data->db().execute(QStringLiteral("DELETE FROM Pres WHERE PK_PRE=?"), {garnier});
        QVERIFY(!pres.prescriber(garnier).ok());
        QVERIFY(!pres.savePrescriber(garnier, fields).message().isEmpty());
        QCOMPARE(count(data->db(), QStringLiteral("SELECT count(*) FROM Pres")), 0);
        ReferenceList prof(data->db(), ReferenceKind::Profession);
        // Renaming or reading an unknown key (987654) is a failure with a message, not a silent
        // no-op.
        QVERIFY(!prof.rename(987654, QStringLiteral("Danseur")).message().isEmpty());
        QVERIFY(!lists.measure(987654).ok());

        // Tables gone behind the program's back.
        QSqlQuery q(data->db().sqlDatabase());
        // The tables are renamed so that each read hits a missing table, and they are renamed back
        // at the end.
        for (const char* table : {"Mesure", "Examen", "Pres", "Prof"})
            QVERIFY2(q.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %1_gone").arg(QLatin1String(table))),
                     qPrintable(q.lastError().text()));
        // Returns an empty string only when the result failed with a message naming the table, in
        // any case. Otherwise it returns "succeeded" or the actual message, so a failing QCOMPARE
        // shows what came back.
        const auto failedNaming = [](const auto& result, const char* table) {
            if (result.ok()) return QStringLiteral("succeeded");
            return result.message().contains(QLatin1String(table), Qt::CaseInsensitive) ? QString()
                                                                                        : result.message();
        };
        QCOMPARE(failedNaming(lists.examsOf(pat), "Examen"), QString());
        QCOMPARE(failedNaming(lists.exam(exams.first().key), "Examen"), QString());
        QCOMPARE(failedNaming(lists.measuresOf(exams.last().key), "Mesure"), QString());
        QCOMPARE(failedNaming(lists.measure(measures.first().key), "Mesure"), QString());
        QCOMPARE(failedNaming(lists.diagonal(measures.first().key), "Mesure"), QString());
        QCOMPARE(failedNaming(pres.entries(), "Pres"), QString());
        QCOMPARE(failedNaming(pres.prescriber(1), "Pres"), QString());
        QCOMPARE(failedNaming(pres.find(QStringLiteral("GARNIER"), QStringLiteral("Luc")), "Pres"),
                 QString());
        // Adding to a missing Prof table fails too, naming the table.
        QCOMPARE(failedNaming(prof.add(QStringLiteral("Danseur")), "Prof"), QString());
        for (const char* table : {"Mesure", "Examen", "Pres", "Prof"})
            QVERIFY(q.exec(QStringLiteral("ALTER TABLE %1_gone RENAME TO %1").arg(QLatin1String(table))));
    }

    // Closing a data module whose connection cannot clear its lock bookkeeping is reported by close() and
    // swallowed by the destructor (a destructor that throws ends the program).
    void destructorNeverThrows() {
        if (testsupport::currentBackend() == testsupport::Backend::PostgreSQL)
            QSKIP("the server drops a session's locks itself: closing has no bookkeeping to fail");
        const QString home = apptest::freshHome(QStringLiteral("close"));
        auto data = openHome(home);
        QSqlQuery q(data->db().sqlDatabase());
        // The lock bookkeeping table is renamed away, so closing has nothing to clear its locks
        // in.
        QVERIFY(q.exec(QStringLiteral("ALTER TABLE _store_locks RENAME TO _store_locks_gone")));
        // Drops the query, so no result stays attached when the module closes the connection.
        q = QSqlQuery();
        data.reset(); // would end the program if the failure escaped
        // Reopening still works after the close that failed, and the module reports itself open.
        data = openHome(home);
        QVERIFY(data->isOpen());
        QSqlQuery again(data->db().sqlDatabase());
        // A new name is needed because _store_locks_gone is left over from the first rename.
        QVERIFY(again.exec(QStringLiteral("ALTER TABLE _store_locks RENAME TO _store_locks_gone2")));
        again = QSqlQuery();
        bool thrown = false;
        try {
            // An explicit close must throw the StoreError, yet leave the module reported as
            // closed.
            data->close();
        } catch (const store::StoreError&) {
            thrown = true;
        }
        QVERIFY(thrown);
        QVERIFY(!data->isOpen());
    }
};

// A QCoreApplication must exist before Qt Test and Qt SQL are used. runOnBackends runs the same
// test object once per backend, and its result is the exit status.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TestAppData test;
    return testsupport::runOnBackends(test, argc, argv);
}
#include "tst_app_data.moc"
