// Letters and mailing: the placeholders merged in one pass, the values of the current records, letter
// models in UTF-8 and the older Windows-1252, the stock phrases of "courrier.ini", the mailing list chosen
// by pathology, prescriber and examination dates (both days included) on both database backends, and the
// "Courrier" page and "Publipostage" window driven by typing and clicks.
#include "app_fixture.h"
#include "data_module.h"
#include "fake_engine.h"
#include "letter_fields.h"
#include "letter_files.h"
#include "letter_page.h"
#include "letter_report.h"
#include "letter_values.h"
#include "mailing.h"
#include "mailing_window.h"
#include "main_window.h"
#include "printed_pdf.h"
#include "record_browser.h"
#include "scripted_dialogs.h"
#include "search_dialog.h"
#include "startup.h"
#include "store/database.h"
#include "store/table.h"
#include "testbackend.h"
#include "typing.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace pelta;
using namespace pelta::letters;

namespace {

// Gives back the marker "<unreadable>" instead of an empty array when the file cannot be opened. A
// missing or locked file then fails a comparison with expected contents, even when those contents
// are empty.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// True only when the file opens for writing, which truncates what was there, and every byte is
// written. A short write gives false, so the QVERIFY around each call stops the test before a
// half-written fixture is read.
bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Appends a row; returns the value of `key` (the row's auto-increment key).
int addRow(store::Database& db, const QString& table, const QVariantMap& values, const QString& key) {
    // The Table works on the program's own Database, so the row is visible to the code under test
    // without reopening anything.
    store::Table t(db, table);
    t.open();
    // A new row is appended, then each map entry is set by column name. Columns missing from the
    // map are left as the table gives them.
    t.append();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        t.setValue(it.key(), it.value());
    // post then flush, in the same order setPracticeName uses, before the key is read back.
    t.post();
    t.flush();
    // An empty key name skips reading any field and returns 0, for callers that need no key.
    return key.isEmpty() ? 0 : t.asInteger(key);
}

// Already formatted strings, not read from any database, for the merge cases. They include an
// accented name with an apostrophe, a 29 February birth date, and units already joined to height
// and weight. Data rows copy this value and change single fields, as the "tricky" row does.
LetterValues sampleValues() {
    LetterValues v;
    v.today = QStringLiteral("14/12/2026");
    v.patientName = QStringLiteral("Hélène O'Brien");
    v.birthDate = QStringLiteral("29/02/1960");
    v.patientAddress = QStringLiteral("3 rue des Lilas 75011 Paris");
    v.height = QStringLiteral("165 cm");
    v.weight = QStringLiteral("58 kg");
    v.shoeSize = QStringLiteral("38");
    v.prescription = QStringLiteral("02/12/2026");
    v.prescriber = QStringLiteral("Luc Martin");
    v.prescriberAddress = QStringLiteral("1 place d'Italie");
    v.prescriberCity = QStringLiteral("75013 Paris");
    return v;
}

// A practice's patients for the mailing list; names and keys of the rows added.
struct MailingFixture {
    // Display name to key, as returned by RowWriter::add. Tests turn a name from their data table
    // into the criterion key through these. Patient and examination keys are not kept.
    QHash<QString, int> pathology, prescriber;
};

} // namespace

// Lets QTest::addColumn and QFETCH carry these two structs in data tables. The macro must stand at
// global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(pelta::letters::LetterValues)
Q_DECLARE_METATYPE(pelta::letters::MailingRow)

class TestLetters : public QObject {
    Q_OBJECT

    QString m_home;
    // Startup is built on a reference to this engine, so the engine must outlive it. cleanup and
    // the restart in phrasesAddedDeletedAndKept reset m_startup before replacing the engine.
    std::unique_ptr<FakeEngine> m_engine;
    // Kept for the whole backend run. Tests enqueue scripts that receive the next dialog shown and
    // return its result code, and answers for input and confirmation questions. They read back the
    // messages and confirmations recorded; cleanup empties every queue.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    // Owns the main window and data module. The accessors below dereference it, so they are only
    // usable after start().
    std::unique_ptr<Startup> m_startup;

    // Valid only between start() and cleanup().
    MainWindow* win() { return m_startup->window(); }
    DataModule& data() { return *m_startup->data(); }
    // The letter page of the current main window; a restart gives a different page object.
    LetterPage* page() { return win()->letterPage(); }

    // A program on a fresh home with one patient (whose examination has a prescriber) made current.
    void start(const QByteArray& phraseFile = {}) {
        // A new engine for each start, holding record 100, the same number passed to addPatient
        // below.
        m_engine = std::make_unique<FakeEngine>();
        m_engine->records.insert(100, FakeMeasurement{0, 1, 50});
        // Each test gets its own home folder, so files written by one test are not read by the
        // next.
        m_home = apptest::freshHome(QStringLiteral("letters"));
        // Default and QByteArray() arguments are null, so no courrier.ini is written. A non-null
        // empty array would still create an empty file.
        if (!phraseFile.isNull())
            QVERIFY(writeBytes(QDir(m_home).filePath(QStringLiteral("courrier.ini")), phraseFile));
        apptest::addPatient(m_home, QStringLiteral("MARTIN"), QStringLiteral("Paul"), 1, 1, 100);
        // run must return Ready before the window is touched; a failed QCOMPARE here returns from
        // start, and the calling test stops there.
        m_startup = std::make_unique<Startup>(m_home, *m_engine);
        QCOMPARE(m_startup->run(), Startup::Ready);
        // A fixed size, so the phrase list and editor have real geometry for the clicks and item
        // rectangles used later.
        win()->resize(1100, 800);
        win()->show();
        // Mouse and key events from QTest reach the widgets only once the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(win()));
    }

    // Patients with examinations by pathology, prescriber and date, for the mailing list.
    MailingFixture addMailingPatients() {
        // Rows go through the program's own database, on whichever backend the run uses.
        apptest::RowWriter rows(data().db());
        MailingFixture f;
        // The third name holds quotes, % and _, so the criteria and printing tests show these
        // characters are matched as plain text. For example, only DUBOIS comes back for it.
        for (const char* name : {"Hallux valgus", "Pied plat", "O'Brien \"%_\" syndrome"})
            f.pathology.insert(QString::fromUtf8(name),
                               rows.add(QStringLiteral("Path"),
                                        {{QStringLiteral("NOM"), QString::fromUtf8(name)}},
                                        QStringLiteral("PK_PTH")));
        // Both prescribers get the first name Anne, so the window lists "LEROY Anne" and the test
        // can find it by text.
        for (const char* name : {"LEROY", "BLANC"})
            f.prescriber.insert(QString::fromUtf8(name),
                                rows.add(QStringLiteral("Pres"),
                                         {{QStringLiteral("NOM"), QString::fromUtf8(name)},
                                          {QStringLiteral("PRENOM"), QStringLiteral("Anne")}},
                                         QStringLiteral("PK_PRE")));
        // One line per examination; a patient's row is created on the patient's first examination
        // only.
        struct Exam {
            const char* patient;
            QDate date;
            const char* pathology;
            const char* prescriber;
        };
        // ÉVRARD has three examinations of one pathology: one line.
        const Exam exams[] = {{"ÉVRARD", {2003, 2, 1}, "Hallux valgus", "LEROY"},
                              {"ÉVRARD", {2003, 2, 10}, "Hallux valgus", "LEROY"},
                              {"ÉVRARD", {2003, 2, 28}, "Hallux valgus", "LEROY"},
                              {"BERNARD", {2003, 1, 31}, "Pied plat", "LEROY"},
                              {"CARON", {2003, 2, 28}, "Pied plat", "BLANC"},
                              {"DUBOIS", {2003, 3, 1}, "O'Brien \"%_\" syndrome", "LEROY"},
                              {"ADAM", {2003, 2, 15}, "Pied plat", "LEROY"}};
        // Patient name to key, so ÉVRARD's three examinations share one patient row.
        QHash<QString, int> patients;
        // Two addresses carry a semicolon with quotes and a line break, to reach the quoting of
        // the mailing file; every other patient gets "1 rue A".
        const QHash<QString, QString> addresses = {
            {QStringLiteral("ADAM"), QStringLiteral("12, rue \"Haute\"; bât. B")},
            {QStringLiteral("BERNARD"), QStringLiteral("Le Clos\nchemin des Vignes")}};
        for (const Exam& e : exams) {
            const QString name = QString::fromUtf8(e.patient);
            // The first examination of a name adds the patient, with FK_USE 1 like the examination
            // rows.
            if (!patients.contains(name))
                patients.insert(name, rows.add(QStringLiteral("Patient"),
                                               {{QStringLiteral("NOM"), name},
                                                {QStringLiteral("PRENOM"), QStringLiteral("Zoé")},
                                                {QStringLiteral("ADRESSE"),
                                                 addresses.value(name, QStringLiteral("1 rue A"))},
                                                {QStringLiteral("CP"), QStringLiteral("75001")},
                                                {QStringLiteral("VILLE"), QStringLiteral("Paris")},
                                                {QStringLiteral("FK_USE"), 1}},
                                               QStringLiteral("PK_PAT")));
            // Foreign keys are looked up by name in the maps filled above. A name missing from a
            // map would give 0.
            rows.add(QStringLiteral("Examen"),
                     {{QStringLiteral("FK_PAT"), patients.value(name)},
                      {QStringLiteral("DATE_EXA"), e.date},
                      {QStringLiteral("FK_PTH"), f.pathology.value(QString::fromUtf8(e.pathology))},
                      {QStringLiteral("FK_PRE"), f.prescriber.value(QString::fromUtf8(e.prescriber))},
                      {QStringLiteral("FK_USE"), 1}},
                     QStringLiteral("PK_EXA"));
        }
        // Only the pathology and prescriber maps go back; the patients are reached through the
        // database.
        return f;
    }

    // Chooses the prescriber LEROY and February 2003 as a user does, with a wrong date typed first.
    void driveMailingWindow(MailingWindow* w, const QString& out) {
        // The window must be shown, activated and confirmed active before focus and Tab checks
        // mean anything. QTRY_COMPARE retries until the window manager catches up.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTRY_COMPARE(QApplication::activeWindow(), w);
        // Presets: all patients, end date today, lists on their first entries and hidden.
        QVERIFY(w->criterion(0)->isChecked());
        // The end date starts on today, read back through the window's own parser.
        QCOMPARE(MailingWindow::dateOf(w->toDate()->text()), QDate::currentDate());
        // Criterion 2 is the prescriber choice, matching kind 2 in mailingCriteria; its list stays
        // hidden until that button is clicked.
        QVERIFY(!w->prescribers()->isVisible());
        w->criterion(2)->click();
        QVERIFY(w->prescribers()->isVisible());
        QCOMPARE(w->prescribers()->currentIndex(), 0);
        // Entries read "NOM PRENOM", so LEROY is found as "LEROY Anne".
        w->prescribers()->setCurrentIndex(w->prescribers()->findText(QStringLiteral("LEROY Anne")));
        // Turns on the date filter so the two date fields take part.
        w->byDate()->click();
        // A date that is none says so when the field is left; the window stays open on Ok.
        w->fromDate()->setFocus();
        // selectAll before typing, so the digits replace the preset text rather than insert into
        // it.
        w->fromDate()->selectAll();
        // Only digits are typed; the field's mask adds the slashes, as the next check shows. The
        // 31st of February is no date.
        QTest::keyClicks(w->fromDate(), QStringLiteral("31022003"));
        QCOMPARE(w->fromDate()->text(), QStringLiteral("31/02/2003"));
        // On failure, reports which widget holds focus and which window is active, since focus is
        // what the Tab check depends on.
        QVERIFY2(w->fromDate()->hasFocus(),
                 qPrintable(QStringLiteral("%1 in %2")
                                .arg(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                                 : QStringLiteral("none"),
                                     QApplication::activeWindow() ? QApplication::activeWindow()->objectName()
                                                                  : QStringLiteral("none"))));
        // Leaving the field shows the date message once, yet focus still moves on to the end date.
        QTest::keyClick(w->fromDate(), Qt::Key_Tab);
        QVERIFY(w->toDate()->hasFocus());
        QCOMPARE(m_dialogs->messages, QStringList{"Format de date incorrect"});
        // Ok with the bad date shows the message a second time, keeps the window open and leaves
        // the output file with its old contents.
        w->okButton()->click();
        QCOMPARE(m_dialogs->messages.size(), 2);
        QCOMPARE(m_dialogs->messages.last(), QStringLiteral("Format de date incorrect"));
        QVERIFY(w->isVisible());
        QCOMPARE(readAll(out), QByteArray("old contents\n"));
        // The French dates typed day first.
        w->fromDate()->setFocus();
        w->fromDate()->selectAll();
        // 01022003 and 28022003 give 1 to 28 February, both days included.
        QTest::keyClicks(w->fromDate(), QStringLiteral("01022003"));
        w->toDate()->setFocus();
        w->toDate()->selectAll();
        QTest::keyClicks(w->toDate(), QStringLiteral("28022003"));
        // The script captures these locals by reference. This is sound because it runs inside the
        // okButton click below, while they still exist.
        QString suffix;
        // The file dialog's default suffix is recorded, then out is chosen and the dialog
        // accepted, as a user would.
        m_dialogs->scripts.enqueue([&](QDialog* f) {
            auto* files = static_cast<QFileDialog*>(f);
            suffix = files->defaultSuffix();
            files->selectFile(out);
            return int(QDialog::Accepted);
        });
        w->okButton()->click();
        // The dialog proposes .txt files, and the window closes once the file is written.
        QCOMPARE(suffix, QStringLiteral("txt"));
        QVERIFY(!w->isVisible());
    }

    // Only the name column, in the order the rows came, so a comparison checks both the set and
    // the sort.
    static QStringList namesOf(const QList<MailingRow>& rows) {
        QStringList names;
        for (const MailingRow& r : rows)
            names << r.name;
        return names;
    }

private slots:
    // Once per backend: the previous service goes first (its destructor restores the default one).
    void initTestCase() {
        m_dialogs.reset();
        m_dialogs = std::make_unique<ScriptedDialogs>();
    }
    // The startup goes before the engine it refers to. Leftover scripts and answers are dropped so
    // they cannot answer the next test's dialogs.
    void cleanup() {
        m_startup.reset();
        m_engine.reset();
        m_dialogs->messages.clear();
        m_dialogs->confirmations.clear();
        m_dialogs->scripts.clear();
        m_dialogs->inputAnswers.clear();
        m_dialogs->confirmAnswers.clear();
    }

    // ---- the merge ------------------------------------------------------------------------------------

    void placeholdersMergedOnce_data() {
        // Each row gives a letter, the values and the exact merged text.
        QTest::addColumn<QString>("letter");
        QTest::addColumn<LetterValues>("values");
        QTest::addColumn<QString>("merged");
        const LetterValues v = sampleValues();
        // Every occurrence of a placeholder is replaced, not only the first.
        QTest::newRow("today twice") << "Paris, le [ Date du jour ]\n…\nFait le [ Date du jour ]" << v
                                     << "Paris, le 14/12/2026\n…\nFait le 14/12/2026";
        // One of each placeholder; each value is copied as given, with no unit or formatting
        // added.
        QTest::newRow("every placeholder")
            << "[ Nom / Prénom patient ] né(e) le [ Date de naissance patient ], [ Adresse patient ], "
               "[ Taille patient ], [ Poids patient ], pointure [ Pointure patient ]. Prescription du "
               "[ Date de la prescription ] par [ Prescripteur ], [ Adresse Prescripteur ] [ CP Ville "
               "Prescripteur ]"
            << v
            << "Hélène O'Brien né(e) le 29/02/1960, 3 rue des Lilas 75011 Paris, 165 cm, 58 kg, pointure 38. "
               "Prescription du 02/12/2026 par Luc Martin, 1 place d'Italie 75013 Paris";
        // Placeholders need no space between them.
        QTest::newRow("adjacent, no space")
            << "[ Prescripteur ][ Prescripteur ]" << v << "Luc MartinLuc Martin";
        // Values that hold placeholder text test the single pass. Merged text is not scanned
        // again, so "[ Date du jour ]" as a name stays literal. The "[" ending the address does
        // not join with the next placeholder either.
        LetterValues tricky = v;
        tricky.patientName = QStringLiteral("[ Date du jour ]");
        tricky.prescriberAddress = QStringLiteral("[ Prescripteur ] [");
        QTest::newRow("a value holding a placeholder stays as typed")
            << "[ Nom / Prénom patient ] / [ Adresse Prescripteur ] / [ Date du jour ]" << tricky
            << "[ Date du jour ] / [ Prescripteur ] [ / 14/12/2026";
        // Only the exact spelling and spacing match. In "[[ Pointure patient ]]" only the inner
        // placeholder is replaced, giving "[38]"; the other brackets stay as written.
        QTest::newRow("case counts, other brackets kept")
            << "[ date du jour ] [Date du jour] [ Date du jour [ [[ Pointure patient ]]" << v
            << "[ date du jour ] [Date du jour] [ Date du jour [ [38]";
        // Separator lines pass through unchanged, and empty values leave nothing behind. For
        // example, the height placeholder followed by "." gives only ".".
        QTest::newRow("separator lines and empty values")
            << separatorLine() + "\n[ Taille patient ]." << LetterValues{} << separatorLine() + "\n.";
        // An empty letter merges to an empty text.
        QTest::newRow("empty letter") << QString() << v << QString();
    }
    void placeholdersMergedOnce() {
        QFETCH(QString, letter);
        QFETCH(LetterValues, values);
        QFETCH(QString, merged);
        QCOMPARE(mergeLetter(letter, values), merged);
    }

    // The prescription date is the examination's; the patient's creation date only stands in when the
    // examination has none. The prescriber is the examination's.
    void valuesOfTheCurrentRecords_data() {
        // An invalid date stands for an examination without PRESCDT.
        QTest::addColumn<QDate>("prescribed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("examination's date") << QDate(2026, 11, 30) << "30/11/2026";
        QTest::newRow("none: the patient's file date") << QDate() << "05/01/2024";
    }
    void valuesOfTheCurrentRecords() {
        QFETCH(QDate, prescribed);
        QFETCH(QString, expected);
        // start() gives the program's database; the rows below are added beside its own patient.
        start();
        store::Database& db = data().db();
        // NOM Martin and PRENOM Luc are expected back as "Luc Martin", first name first.
        const int pres = addRow(db, QStringLiteral("Pres"),
                                {{QStringLiteral("NOM"), QStringLiteral("Martin")},
                                 {QStringLiteral("PRENOM"), QStringLiteral("Luc")},
                                 {QStringLiteral("ADRESSE"), QStringLiteral("1 place d'Italie")},
                                 {QStringLiteral("CP"), QStringLiteral("75013")},
                                 {QStringLiteral("VILLE"), QStringLiteral("Paris")}},
                                QStringLiteral("PK_PRE"));
        // No height column is set, and the birth date is a leap day. DATE_PAT, 5 January 2024, is
        // the date expected when the examination has no prescription date.
        const int patient = addRow(db, QStringLiteral("Patient"),
                                   {{QStringLiteral("NOM"), QStringLiteral("O'Brien")},
                                    {QStringLiteral("PRENOM"), QStringLiteral("Hélène")},
                                    {QStringLiteral("BIRTHDT"), QDate(1960, 2, 29)},
                                    {QStringLiteral("DATE_PAT"), QDate(2024, 1, 5)},
                                    {QStringLiteral("ADRESSE"), QStringLiteral("3 rue des Lilas")},
                                    {QStringLiteral("CP"), QStringLiteral("75011")},
                                    {QStringLiteral("VILLE"), QStringLiteral("Paris")},
                                    {QStringLiteral("POIDS"), QStringLiteral("58")},
                                    {QStringLiteral("POINTURE"), QStringLiteral("38")}},
                                   QStringLiteral("PK_PAT"));
        // The examination date, 1 December 2026, is neither expected result. The prescription
        // value can therefore not come from DATE_EXA.
        QVariantMap exam = {{QStringLiteral("FK_PAT"), patient},
                            {QStringLiteral("DATE_EXA"), QDate(2026, 12, 1)},
                            {QStringLiteral("FK_PRE"), pres}};
        // The column is left out entirely rather than set to a null date.
        if (prescribed.isValid()) exam.insert(QStringLiteral("PRESCDT"), prescribed);
        const int examKey = addRow(db, QStringLiteral("Examen"), exam, QStringLiteral("PK_EXA"));

        // A fixed today and a French locale make the expected strings independent of the clock and
        // of the machine's settings.
        LetterContext c;
        c.patient = patient;
        c.exam = examKey;
        c.today = QDate(2026, 12, 14);
        c.locale = QLocale(QLocale::French, QLocale::France);
        const Result<LetterValues> read = readLetterValues(db, c);
        QVERIFY2(read.ok(), qPrintable(read.message()));
        const LetterValues& v = read.value();
        QCOMPARE(v.prescription, expected);
        QCOMPARE(v.today, QStringLiteral("14/12/2026"));
        QCOMPARE(v.patientName, QStringLiteral("Hélène O'Brien"));
        QCOMPARE(v.birthDate, QStringLiteral("29/02/1960"));
        // Street, postcode and city are joined with single spaces.
        QCOMPARE(v.patientAddress, QStringLiteral("3 rue des Lilas 75011 Paris"));
        // The unit is added to a stored number: "58" becomes "58 kg".
        QCOMPARE(v.weight, QStringLiteral("58 kg"));
        QCOMPARE(v.height, QString()); // no height: no unit alone
        QCOMPARE(v.shoeSize, QStringLiteral("38"));
        // The prescriber's city line joins postcode and city, as the patient address does.
        QCOMPARE(v.prescriber, QStringLiteral("Luc Martin"));
        QCOMPARE(v.prescriberAddress, QStringLiteral("1 place d'Italie"));
        QCOMPARE(v.prescriberCity, QStringLiteral("75013 Paris"));
    }

    // ---- files ----------------------------------------------------------------------------------------

    void modelsReadAndWritten_data() {
        // The bytes written to the model file, and the text readModel must give.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text"); // null: refused
        QTest::newRow("UTF-8") << QByteArray("Chère Hélène,\n[ Date du jour ] – 20 €\n")
                               << "Chère Hélène,\n[ Date du jour ] – 20 €\n";
        // The UTF-8 byte-order mark is dropped and Windows line ends become "\n".
        QTest::newRow("UTF-8 with mark, Windows line ends")
            << QByteArray("\xEF\xBB\xBFL'examen\r\nest fini.\r\n") << "L'examen\nest fini.\n";
        // Older models are read as Windows-1252; the expected text shows the result.
        QTest::newRow("Windows-1252 of older models")
            << QByteArray("Ch\xE8re H\xE9l\xE8ne, \x80 \x96 \x9C\x75vre\r\n") << "Chère Hélène, € – œuvre\n";
        // The explicit length keeps the bytes after the first zero, which the plain constructor
        // would stop at.
        QTest::newRow("binary") << QByteArray("PK\x03\x04\x00\x00garbage", 14) << QString();
        // Control bytes in otherwise plain text are enough to refuse the file.
        QTest::newRow("control bytes") << QByteArray("text\x01\x02") << QString();
        // An empty file is read as empty text, not refused.
        QTest::newRow("empty") << QByteArray() << "";
    }
    void modelsReadAndWritten() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        // Every row writes to the same path; writeBytes truncates, so no earlier row's bytes
        // remain.
        const QDir dir(testsupport::scratchDir(QStringLiteral("models")));
        const QString path = dir.filePath(QStringLiteral("model.ltr"));
        QVERIFY(writeBytes(path, bytes));
        const Result<QString> read = readModel(path);
        // For a refused file, the message must name the file.
        if (text.isNull()) {
            QVERIFY(!read.ok());
            QVERIFY2(read.message().contains(QLatin1String("model.ltr")), qPrintable(read.message()));
            return;
        }
        QVERIFY2(read.ok(), qPrintable(read.message()));
        QCOMPARE(read.value(), text);
        // Written back as UTF-8, read again the same.
        const QString copy = dir.filePath(QStringLiteral("copy.ltr"));
        // writeText adds no byte-order mark and keeps "\n" line ends, since its bytes must equal
        // text.toUtf8() exactly.
        QVERIFY(writeText(copy, read.value()).ok());
        QCOMPARE(readAll(copy), text.toUtf8());
        // What was written reads back the same text.
        QCOMPARE(readModel(copy).value(), text);
    }

    // A file that cannot be written fails with its name and leaves what was there.
    void unwritablePathsFail() {
        // Two unwritable paths: a folder named like a text file, and a file under folders that do
        // not exist.
        const QDir dir(testsupport::scratchDir(QStringLiteral("unwritable")));
        QVERIFY(dir.mkpath(QStringLiteral("folder.txt")));
        const QString missingFolder = dir.filePath(QStringLiteral("no/such/folder/letter.txt"));
        for (const QString& path : {dir.filePath(QStringLiteral("folder.txt")), missingFolder}) {
            const Status s = writeText(path, QStringLiteral("lettre"));
            QVERIFY(!s.ok());
            // The path in the message uses the platform's separators.
            QVERIFY2(s.message().contains(QDir::toNativeSeparators(path)), qPrintable(s.message()));
            // The mailing writer and the model reader fail on the same paths.
            QVERIFY(!writeMailingFile(path, {MailingRow{1, QStringLiteral("A")}}).ok());
            QVERIFY(!readModel(path).ok());
        }
        // After the failures the folder is still a folder, no missing folder was created, and no
        // file, hidden ones included, was left in the scratch folder.
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder.txt"))).isDir());
        QVERIFY(!QFileInfo::exists(missingFolder));
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void phrasesOfTheIniFile_data() {
        // Raw bytes of courrier.ini and the phrases expected from its [Perso] section.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("phrases");
        QTest::newRow("three") << QByteArray(
                                      "[Perso]\nnbPhrases=3\n0=Bonjour\n1=Cordialement,\n2=Chère consœur\n")
                               << QStringList{"Bonjour", "Cordialement,", "Chère consœur"};
        // A count larger than the keys present gives only the keys that exist, not 5000 entries.
        QTest::newRow("count of 5000, three keys")
            << QByteArray("[Perso]\nnbPhrases=5000\n0=a\n1=b\n2=c\n") << QStringList{"a", "b", "c"};
        // A negative or non-numeric count gives no phrases, and the read still succeeds.
        QTest::newRow("negative count") << QByteArray("[Perso]\nnbPhrases=-3\n0=a\n") << QStringList{};
        QTest::newRow("count not a number")
            << QByteArray("[Perso]\nnbPhrases=beaucoup\n0=a\n") << QStringList{};
        // Section and key names match regardless of case, and a missing key 1 is skipped, not read
        // as empty.
        QTest::newRow("a key missing")
            << QByteArray("[PERSO]\nNBPHRASES=3\n0=a\n2=c\n") << QStringList{"a", "c"};
        // The count stands before the [Perso] header, so it is not the section's. Nothing is read,
        // and the stray bytes cause no failure.
        QTest::newRow("garbage lines")
            << QByteArray("\x01\x02 ]]][[\n=\nnbPhrases=2\n[Perso]\n0=x\n") << QStringList{};
        // Bytes that are not UTF-8 are read as Latin-1.
        QTest::newRow("Latin-1 of older files")
            << QByteArray("[Perso]\nnbPhrases=1\n0=Ch\xE8re\n") << QStringList{"Chère"};
    }
    void phrasesOfTheIniFile() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, phrases);
        const QString path =
            QDir(testsupport::scratchDir(QStringLiteral("phrases"))).filePath(QStringLiteral("courrier.ini"));
        QVERIFY(writeBytes(path, file));
        const Result<PhraseFile> read = readPhrases(path);
        QVERIFY2(read.ok(), qPrintable(read.message()));
        // exists is true whenever the file is there, even when it gives no phrases.
        QVERIFY(read.value().exists);
        QCOMPARE(read.value().phrases, phrases);
    }

    // The phrases reach the file only when it exists; a shorter list leaves nothing of the longer one.
    void phrasesWrittenOnlyToAnExistingFile() {
        const QDir dir(testsupport::scratchDir(QStringLiteral("phrases")));
        const QString path = dir.filePath(QStringLiteral("courrier.ini"));
        // Starts true, so the false seen after the call was set by writePhrases.
        bool written = true;
        // With no file, the write succeeds but reports nothing written and creates no file. A
        // later read says the file does not exist.
        QVERIFY(writePhrases(path, {QStringLiteral("perdue")}, &written).ok());
        QVERIFY(!written);
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(readPhrases(path).ok() && !readPhrases(path).value().exists);

        // An unrelated section is written first, to check it survives the rewrites.
        QVERIFY(writeBytes(path, "[Autre]\ncle=valeur\n"));
        // Semicolons and equals signs inside a phrase must come back unchanged.
        QVERIFY(writePhrases(path, {QStringLiteral("a"), QStringLiteral("b ; c = d"), QStringLiteral("é")},
                             &written)
                    .ok());
        QVERIFY(written);
        QCOMPARE(readPhrases(path).value().phrases, (QStringList{"a", "b ; c = d", "é"}));
        // The written flag is optional. A one-phrase list after three leaves only "z"; no keys of
        // the longer list remain.
        QVERIFY(writePhrases(path, {QStringLiteral("z")}).ok());
        QCOMPARE(readPhrases(path).value().phrases, QStringList{"z"});
        // Other sections of the file are kept.
        QVERIFY(readAll(path).contains("cle=valeur"));
    }

    // ---- mailing ---------------------------------------------------------------------------------------

    void mailingCriteria_data() {
        // kind 0 is all patients, 1 a pathology, 2 a prescriber. key is a name looked up in the
        // fixture maps, and a null from date means no date filter.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("names");
        const QDate none;
        // Without dates every patient with an examination comes once, MARTIN from start()
        // included.
        QTest::newRow("all patients")
            << 0 << "" << none << none
            << QStringList{"ADAM", "BERNARD", "CARON", "DUBOIS", "MARTIN", "ÉVRARD"};
        // BERNARD (31 January) and DUBOIS (1 March) are outside the period. ÉVRARD's 1 February
        // and CARON's 28 February are inside, so both ends count.
        QTest::newRow("all, February, both days included")
            << 0 << "" << QDate(2003, 2, 1) << QDate(2003, 2, 28) << QStringList{"ADAM", "CARON", "ÉVRARD"};
        // CARON's 28 February examination is BLANC's, so only LEROY's patients in the period
        // remain.
        QTest::newRow("prescriber, 1 to 28 February")
            << 2 << "LEROY" << QDate(2003, 2, 1) << QDate(2003, 2, 28) << QStringList{"ADAM", "ÉVRARD"};
        // from equal to to selects that single day.
        QTest::newRow("prescriber, one day")
            << 2 << "BLANC" << QDate(2003, 2, 28) << QDate(2003, 2, 28) << QStringList{"CARON"};
        // ÉVRARD's three Hallux valgus examinations give one line.
        QTest::newRow("pathology, three examinations: once")
            << 1 << "Hallux valgus" << none << none << QStringList{"ÉVRARD"};
        QTest::newRow("pathology with quotes, % and _")
            << 1 << "O'Brien \"%_\" syndrome" << none << none << QStringList{"DUBOIS"};
        // BERNARD's Pied plat examination falls the day before the period and is left out.
        QTest::newRow("pathology, day before the period")
            << 1 << "Pied plat" << QDate(2003, 2, 1) << QDate(2003, 3, 1) << QStringList{"ADAM", "CARON"};
        // A valid query that matches nothing gives an empty list, not an error.
        QTest::newRow("no one") << 2 << "BLANC" << QDate(2003, 3, 1) << QDate(2003, 12, 31) << QStringList{};
    }
    void mailingCriteria() {
        QFETCH(int, kind);
        QFETCH(QString, key);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, names);
        start();
        const MailingFixture f = addMailingPatients();
        MailingCriteria c;
        c.kind = MailingCriteria::Kind(kind);
        // For kind 0 the name is empty, and the prescriber map gives 0 for it.
        c.key = kind == 1 ? f.pathology.value(key) : f.prescriber.value(key);
        // The date filter is on exactly when the row gives a from date.
        c.byDate = from.isValid();
        c.from = from;
        c.to = to;
        const Result<QList<MailingRow>> rows = mailingRows(data().db(), c);
        QVERIFY2(rows.ok(), qPrintable(rows.message()));
        // By name as the database orders it (É after the unaccented capitals on both backends).
        QStringList got = namesOf(rows.value());
        QCOMPARE(got, names);
    }

    // A missing start date, or a start after the end, is refused with the same text the window
    // shows.
    void mailingDatesRefused() {
        start();
        MailingCriteria c;
        c.byDate = true;
        for (const auto& [from, to] :
             {std::pair{QDate(), QDate(2003, 2, 1)}, std::pair{QDate(2003, 2, 2), QDate(2003, 2, 1)}}) {
            c.from = from;
            c.to = to;
            const Result<QList<MailingRow>> rows = mailingRows(data().db(), c);
            QVERIFY(!rows.ok());
            QCOMPARE(rows.message(), QStringLiteral("Format de date incorrect"));
        }
    }

    void mailingLines_data() {
        // Each MailingRow becomes one line: name, first name, address, postcode and city,
        // separated by semicolons.
        QTest::addColumn<MailingRow>("row");
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << MailingRow{1, "DURAND", "Éric", "3 rue des Lilas", "75011", "Paris"}
                               << "DURAND;Éric;3 rue des Lilas;75011;Paris";
        // A field holding a semicolon is wrapped in double quotes.
        QTest::newRow("semicolon") << MailingRow{1, "A", "B", "12; bât. B", "1", "X"}
                                   << "A;B;\"12; bât. B\";1;X";
        // Double quotes inside a field are doubled and the field is quoted. Empty fields still get
        // their separators.
        QTest::newRow("quotes") << MailingRow{1, "L'\"Ours\"", "B", "", "", ""} << "\"L'\"\"Ours\"\"\";B;;;";
        // A line break inside a field is kept inside the quotes.
        QTest::newRow("line break") << MailingRow{1, "A", "B", "Le Clos\nchemin", "1", "X"}
                                    << "A;B;\"Le Clos\nchemin\";1;X";
        // % and _ are written as they are.
        QTest::newRow("% and _ stay") << MailingRow{1, "100%_", "", "", "", ""} << "100%_;;;;";
    }
    void mailingLines() {
        QFETCH(MailingRow, row);
        QFETCH(QString, line);
        QCOMPARE(mailingLine(row), line);
    }

    // The window: criteria chosen with clicks, dates typed in their masks, the file asked for and written.
    void mailingWindowWritesTheFile() {
        start();
        addMailingPatients();
        // The output file already holds text, so the test can show it unchanged after the failed
        // Ok and replaced after the accepted one.
        const QString out = QDir(m_home).filePath(QStringLiteral("Nouveau.txt"));
        QVERIFY(writeBytes(out, "old contents\n"));
        // Runs when openMailing shows the window as a dialog, and drives it fully before giving
        // back the window's own result.
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            driveMailingWindow(static_cast<MailingWindow*>(d), out);
            return d->result();
        });
        win()->openMailing();
        // Exactly the two date messages from the first, invalid attempt; the accepted run adds
        // none.
        QCOMPARE(m_dialogs->messages.size(), 2);
        // Only ADAM and ÉVRARD are written, each line ending in "\n". ADAM's address is quoted
        // with its inner quotes doubled.
        QCOMPARE(
            QString::fromUtf8(readAll(out)),
            QStringLiteral(
                "ADAM;Zoé;\"12, rue \"\"Haute\"\"; bât. B\";75001;Paris\nÉVRARD;Zoé;1 rue A;75001;Paris\n"));
    }

    // The window's "Imprimer": the patients by pathology.
    void mailingWindowPrintsThePatientsByPathology() {
        // Pathologies come from addMailingPatients; nothing needs choosing before printing.
        start();
        addMailingPatients();
        QList<documents::Report> printed;
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            auto* w = static_cast<MailingWindow*>(d);
            // The sink collects the report instead of printing it, so the test can turn it into a
            // PDF itself.
            w->setReportSink([&](const documents::Report& r) { printed << r; });
            w->findChild<QPushButton*>(QStringLiteral("btnPrint"))->click();
            // Printing happens inside the window; Rejected then closes it without writing a file.
            return int(QDialog::Rejected);
        });
        win()->openMailing();
        QCOMPARE(printed.size(), 1);
        // The captured report is written to PDF and read back as text.
        const lettertest::PrintedPdf pdf = lettertest::printToPdf(printed[0], QStringLiteral("by_pathology"));
        QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
        for (const char* expected : {"Liste des patients par pathologie", "Hallux valgus", "ÉVRARD Zoé",
                                     "Pied plat", "ADAM Zoé", "O'Brien \"%_\" syndrome", "DUBOIS Zoé"})
            QVERIFY2(pdf.text.contains(QString::fromUtf8(expected)), expected);
        // ÉVRARD's three examinations of one pathology: one line.
        QCOMPARE(pdf.text.count(QStringLiteral("ÉVRARD Zoé")), 1);
    }

    // ---- the page --------------------------------------------------------------------------------------

    // Typed text, a placeholder inserted at the caret by a double-click, the letter produced for the
    // current patient and saved as text; the model saved with its placeholders and opened again.
    void letterTypedProducedAndSaved() {
        // The letter page must be shown so the editor is visible and can take typed keys and
        // focus.
        start();
        QVERIFY(win()->showPage(MainWindow::LetterPage));
        QPlainTextEdit* editor = page()->editor();
        QVERIFY(editor->isVisible());
        editor->setFocus();
        apptest::typeText(editor, QStringLiteral("Chère consœur, voici l'examen de  ."));
        // The caret between the two spaces: the placeholder goes there, the caret then ends the text.
        QTextCursor cursor = editor->textCursor();
        // The caret goes after the first of the two spaces before ".", so the insertion shows it
        // lands at the caret, not at the end.
        cursor.setPosition(int(editor->toPlainText().indexOf(QStringLiteral("  ."))) + 1);
        editor->setTextCursor(cursor);
        QListWidget* list = page()->phraseList();
        // Row 2 of the phrase list is expected to be the patient-name placeholder.
        QListWidgetItem* name = list->item(2);
        QCOMPARE(name->text(), QStringLiteral("[ Nom / Prénom patient ]"));
        const QRect r = list->visualItemRect(name);
        QVERIFY(!r.isEmpty());
        // A single click first selects the item, then the double-click inserts it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(editor->toPlainText(),
                 QStringLiteral("Chère consœur, voici l'examen de [ Nom / Prénom patient ] ."));
        // After insertion the caret is at the end and focus is back in the editor. The keyClicks
        // below therefore append to the text.
        QCOMPARE(editor->textCursor().position(), int(editor->toPlainText().size()));
        QVERIFY(editor->hasFocus());
        QTest::keyClicks(editor, QStringLiteral(" Le [ Date du jour ]"));

        QString error;
        // The produced letter is merged with the current patient, MARTIN Paul, who appears as
        // "Paul MARTIN".
        const QString produced = page()->producedLetter(&error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // QLocale() is the default set in main, so today's date is formatted as the page formats
        // it.
        const QString today = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
        QCOMPARE(produced, QStringLiteral("Chère consœur, voici l'examen de Paul MARTIN . Le ") + today);

        const QString letter = QDir(m_home).filePath(QStringLiteral("lettre.txt"));
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            static_cast<QFileDialog*>(d)->selectFile(letter);
            return int(QDialog::Accepted);
        });
        // The merged letter is saved, and its UTF-8 bytes must equal the produced text.
        page()->button(QStringLiteral("SpeedButton1"))->click();
        QCOMPARE(QString::fromUtf8(readAll(letter)), produced);

        // The model is saved in the page's model folder.
        const QString model = QDir(page()->modelFolder()).filePath(QStringLiteral("nouveau.ltr"));
        QString suffix, proposed;
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            auto* files = static_cast<QFileDialog*>(d);
            suffix = files->defaultSuffix();
            // The file the dialog proposes before the script picks one.
            proposed = QFileInfo(files->selectedFiles().value(0)).fileName();
            files->selectFile(model);
            return int(QDialog::Accepted);
        });
        page()->button(QStringLiteral("B_Lettre_Save"))->click();
        QCOMPARE(suffix, QStringLiteral("ltr"));
        QCOMPARE(proposed, QStringLiteral("nouveau.ltr"));
        const QString typed = editor->toPlainText();
        // The model keeps its placeholders: the file holds the typed text, not the merged one.
        QCOMPARE(QString::fromUtf8(readAll(model)), typed);

        // "Nouveau" empties the editor, so the load below must bring the text back from the file.
        page()->button(QStringLiteral("B_Lettre_raz"))->click();
        QCOMPARE(editor->toPlainText(), QString());
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            static_cast<QFileDialog*>(d)->selectFile(model);
            return int(QDialog::Accepted);
        });
        page()->button(QStringLiteral("B_Lettre_Load"))->click();
        QCOMPARE(editor->toPlainText(), typed);

        // A binary file leaves the letter as it was and says why.
        const QString binary = QDir(m_home).filePath(QStringLiteral("image.ltr"));
        // The explicit length keeps the zero bytes at the end.
        QVERIFY(writeBytes(binary, QByteArray("\x89PNG\r\n\x1A\n\x00\x00", 10)));
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            static_cast<QFileDialog*>(d)->selectFile(binary);
            return int(QDialog::Accepted);
        });
        page()->button(QStringLiteral("B_Lettre_Load"))->click();
        // The refused file leaves the letter unchanged and shows one message naming the file.
        QCOMPARE(editor->toPlainText(), typed);
        QCOMPARE(m_dialogs->messages.size(), 1);
        QVERIFY(m_dialogs->messages.constFirst().contains(QLatin1String("image.ltr")));

        // The font chosen becomes the letter's.
        m_dialogs->scripts.enqueue([](QDialog* d) {
            // The script sets the dialog's font and accepts it; the page then gives that font to
            // the editor.
            QFont f(QStringLiteral("Serif"), 17);
            static_cast<QFontDialog*>(d)->setCurrentFont(f);
            return int(QDialog::Accepted);
        });
        page()->button(QStringLiteral("B_Courrier_Font"))->click();
        QCOMPARE(editor->font().pointSize(), 17);
    }

    // Every button says what it does.
    void buttonsHaveTheirHints() {
        start();
        // Object name of each tool button and the tooltip it must show.
        const QHash<QString, QString> hints = {{"B_Lettre_raz", "Nouveau"},
                                               {"B_Lettre_Load", "Ouvrir un modèle"},
                                               {"B_Lettre_Save", "Enregistrer le modèle"},
                                               {"SpeedButton1", "Enregistrer le courrier"},
                                               {"B_Courrier_New", "Ajout d'une phrase type"},
                                               {"B_Courrier_Del", "Supprimer"},
                                               {"B_Courrier_Font", "Police du courrier"},
                                               {"B_Lettre_Print", "Imprimer le courrier"}};
        for (auto it = hints.cbegin(); it != hints.cend(); ++it) {
            QToolButton* b = page()->button(it.key());
            QVERIFY2(b, qPrintable(it.key()));
            QCOMPARE(b->toolTip(), it.value());
        }
        // At start every tool button is enabled except delete, since no user phrase is selected
        // yet.
        for (QToolButton* b : page()->findChildren<QToolButton*>())
            QVERIFY2(b->isEnabled() || b->objectName() == QLatin1String("B_Courrier_Del"),
                     qPrintable(b->objectName()));
    }

    // "Imprimer le courrier": the produced letter under the practice's header, continued over the pages it
    // takes.
    void letterPrinted() {
        start();
        // The practice name goes into Clefs before the page prints, since the header shows it.
        lettertest::setPracticeName(data().db(), QStringLiteral("Cabinet de podologie du Parc"));
        QVERIFY(win()->showPage(MainWindow::LetterPage));
        QList<documents::Report> printed;
        // The sink collects the report instead of printing.
        page()->setReportSink([&](const documents::Report& r) { printed << r; });
        QString letter = QStringLiteral("Chère consœur,\nJ'ai examiné [ Nom / Prénom patient ] ce jour.\n");
        // 70 numbered lines between the opening and the closing make the letter take two pages.
        for (int i = 1; i <= 70; ++i)
            letter += QStringLiteral("Ligne %1 de la lettre.\n").arg(i);
        letter += QStringLiteral("Bien confraternellement.");
        page()->editor()->setPlainText(letter);
        page()->button(QStringLiteral("B_Lettre_Print"))->click();
        QCOMPARE(printed.size(), 1);
        // Two pages for this letter; the header appears on each, as the count of 2 below shows.
        QCOMPARE(int(printed[0].pages.size()), 2);
        const lettertest::PrintedPdf pdf = lettertest::printToPdf(printed[0], QStringLiteral("letter"));
        QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
        for (const char* expected :
             {"Cabinet de podologie du Parc", "J'ai examiné Paul MARTIN ce jour.", "Ligne 1 de la",
              "Ligne 70 de la lettre.", "Bien confraternellement.", "page 2 / 2"})
            QVERIFY2(pdf.text.contains(QString::fromUtf8(expected)), expected);
        // No placeholder text is left in the printed letter.
        QVERIFY(!pdf.text.contains(QLatin1String("[ Nom")));
        QCOMPARE(pdf.text.count(QLatin1String("Cabinet de podologie du Parc")), 2);
    }

    // A line wider than the page is wrapped at the words, a word wider than the line is cut.
    void letterLinesWrapped() {
        // wrapLetter takes the text, a font and a width of 40.
        const QFont font(QStringLiteral("Sans Serif"), 12);
        // The blank line must come out as an empty line. The 200-character word cannot fit and
        // must be cut over several lines.
        const QStringList lines = wrapLetter(QStringLiteral("un deux trois quatre cinq six sept\n\n") +
                                                 QString(200, QLatin1Char('x')),
                                             font, 40);
        QVERIFY(lines.size() > 4);
        QVERIFY(lines.contains(QString()));
        // Joined and stripped of spaces, the lines give the input without its line breaks and
        // spaces, so no character is lost or repeated.
        QCOMPARE(lines.join(QString()).remove(QLatin1Char(' ')),
                 QStringLiteral("undeuxtroisquatrecinqsixsept") + QString(200, QLatin1Char('x')));
        // Each line stays below 60 characters, so the long word was cut and not left whole.
        for (const QString& l : lines)
            QVERIFY2(l.size() < 60, qPrintable(l));
    }

    // The fixed items cannot be deleted; the user's phrases can, after the question; the list reaches
    // "courrier.ini" at the end of the program when the file is there, and only then.
    void phrasesAddedDeletedAndKept_data() {
        // Run with and without a courrier.ini, which decides whether the list is saved at the end.
        QTest::addColumn<bool>("fileExists");
        QTest::newRow("with courrier.ini") << true;
        QTest::newRow("without") << false;
    }
    void phrasesAddedDeletedAndKept() {
        QFETCH(bool, fileExists);
        start(fileExists ? QByteArray("[Perso]\nnbPhrases=1\n0=Bien confraternellement,\n") : QByteArray());
        QListWidget* list = page()->phraseList();
        QToolButton* del = page()->button(QStringLiteral("B_Courrier_Del"));
        // The list starts with the fixed items, plus the phrase read from the file when there is
        // one.
        QCOMPARE(list->count(), kFixedItemCount + (fileExists ? 1 : 0));
        for (int i = 0; i < kFixedItemCount; ++i) {
            // On each fixed item delete is disabled, so clicking it does nothing and asks no
            // question.
            list->setCurrentRow(i);
            QVERIFY2(!del->isEnabled(), qPrintable(list->item(i)->text()));
            del->click();
        }
        QCOMPARE(list->count(), kFixedItemCount + (fileExists ? 1 : 0));
        QVERIFY(m_dialogs->confirmations.isEmpty());

        // Three clicks on "Ajout": two answers add phrases after any read from the file; the empty
        // third answer is a cancel and adds nothing.
        m_dialogs->inputAnswers.enqueue({QStringLiteral("Chère consœur, cher confrère,")});
        m_dialogs->inputAnswers.enqueue({QStringLiteral("À revoir dans 6 mois")});
        m_dialogs->inputAnswers.enqueue({}); // cancelled
        for (int i = 0; i < 3; ++i)
            page()->button(QStringLiteral("B_Courrier_New"))->click();
        QStringList expected = fileExists ? QStringList{"Bien confraternellement,"} : QStringList{};
        expected << "Chère consœur, cher confrère,"
                 << "À revoir dans 6 mois";
        QCOMPARE(page()->userPhrases(), expected);

        // Selects the first phrase added, which comes after the file's phrase when there is one.
        list->setCurrentRow(kFixedItemCount + (fileExists ? 1 : 0));
        QVERIFY(del->isEnabled());
        // A refusal keeps the phrase. The second click, with no answer queued, removes it.
        m_dialogs->confirmAnswers.enqueue(false);
        del->click();
        QCOMPARE(page()->userPhrases(), expected);
        del->click();
        // The removed phrase sits after the file's phrase, if any, hence index 1 or 0.
        expected.removeAt(fileExists ? 1 : 0);
        QCOMPARE(page()->userPhrases(), expected);
        QCOMPARE(m_dialogs->confirmations.value(0),
                 QStringLiteral("Voulez-vous supprimer la phrase sélectionnée ?"));

        page()->editor()->setPlainText(QStringLiteral("Dernière lettre [ Date du jour ]"));
        // Closing the window saves the letter to Default.ltr, and the phrases only when
        // courrier.ini existed; neither write shows a message.
        win()->close();
        const QString ini = QDir(m_home).filePath(QStringLiteral("courrier.ini"));
        QCOMPARE(QFileInfo::exists(ini), fileExists);
        if (fileExists) QCOMPARE(readPhrases(ini).value().phrases, expected);
        QCOMPARE(QString::fromUtf8(readAll(QDir(m_home).filePath(QStringLiteral("Default.ltr")))),
                 QStringLiteral("Dernière lettre [ Date du jour ]"));
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join(QLatin1Char('|'))));

        // The next start reads what was written.
        m_startup.reset();
        m_engine = std::make_unique<FakeEngine>();
        m_engine->records.insert(100, FakeMeasurement{0, 1, 50});
        m_startup = std::make_unique<Startup>(m_home, *m_engine);
        QCOMPARE(m_startup->run(), Startup::Ready);
        // The new start reads the saved phrases back; without the file none were kept.
        QCOMPARE(page()->userPhrases(), fileExists ? expected : QStringList{});
    }

    // A record chosen through the search window clears the letter; leaving the window does not.
    void searchChoiceClearsTheLetter_data() {
        // The code the search window returns, and whether the letter must then be empty.
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("patient chosen") << int(SearchDialog::ChosePatient) << true;
        QTest::newRow("examination chosen") << int(SearchDialog::ChoseExam) << true;
        QTest::newRow("left") << int(SearchDialog::Quit) << false;
    }
    void searchChoiceClearsTheLetter() {
        QFETCH(int, result);
        QFETCH(bool, cleared);
        start();
        QVERIFY(win()->showPage(MainWindow::LetterPage));
        page()->editor()->setPlainText(QStringLiteral("Cher [ Prescripteur ],"));
        // The script answers the search window at once with the row's result code.
        m_dialogs->scripts.enqueue([result](QDialog*) { return result; });
        win()->openSearch();
        QCOMPARE(page()->editor()->toPlainText().isEmpty(), cleared);
    }
};

// A QApplication is needed before any widget is made.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The French default locale makes QLocale() in the tests format dates as the program does.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    TestLetters test;
    // runOnBackends runs the whole test object on each database backend, calling initTestCase
    // again for each one.
    return testsupport::runOnBackends(test, argc, argv);
}
#include "tst_letters.moc"
