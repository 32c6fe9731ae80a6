// A clinician's first day with the practice program, typed key by key into the real fields: weights with a
// decimal comma, implausible measures and dates, the required fields, the practice's e-mail and web site, the
// deletion of a patient, the keyboard of the pages and windows, the prescribers window, age and body-mass
// index, and the help pages.
#include "app_fixture.h"
#include "data_module.h"
#include "fake_engine.h"
#include "help_window.h"
#include "main_window.h"
#include "practice_dialog.h"
#include "record_page.h"
#include "reference_list.h"
#include "scripted_dialogs.h"
#include "startup.h"
#include "store/database.h"
#include "store/query.h"
#include "testbackend.h"
#include "typing.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

using namespace pelta;

namespace {

using apptest::scalar;

using apptest::typeText;

} // namespace

// Drives the real main window of the practice program through keystrokes, clicks and pastes, with
// a fake engine underneath and scripted dialogs that record messages and confirmations and play
// queued scripts for modal windows. init builds a new home and a new Startup before each test
// function and each data row, so the tests that count patients compare against only what they
// themselves added. A modal window is handled by queuing a script on ScriptedDialogs before the
// key or call that opens it; inside such a script, checks go through expectEqual into m_failures,
// which the test function compares to zero once the window has closed. What a validation stored is
// then read back with SQL through scalar.
class TestAppPatientEntry : public QObject {
    Q_OBJECT

    QString m_home;
    // Startup receives the engine by reference, so the engine must outlive it; cleanup destroys
    // the Startup before the engine for that reason.
    std::unique_ptr<FakeEngine> m_engine;
    // Each dialog the program opens takes the next queued script; refusals and notices land in
    // messages, deletion questions in confirmations, and confirmAnswers supplies the replies to
    // those questions.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<Startup> m_startup;
    // Counts mismatches found inside dialog scripts, which must return an int result and so cannot
    // use QCOMPARE; reset in init and checked after the window closes.
    int m_failures = 0;

    MainWindow* win() { return m_startup->window(); }
    DataModule* data() { return m_startup->data(); }
    // qobject_cast gives null when the named field is not a QLineEdit, which is why the note is
    // reached through field() and cast to QPlainTextEdit instead.
    QLineEdit* lineField(int page, const char* name) {
        return qobject_cast<QLineEdit*>(win()->field(page, QString::fromLatin1(name)));
    }
    // Counts stored patients only; rows still being edited on the page are not counted, which is
    // what the refusal checks depend on.
    int patients() { return scalar(data(), QStringLiteral("SELECT count(*) FROM Patient")).toInt(); }

    // F2, then every field typed key by key; F5 when asked.
    void typePatient(const QString& name, const QString& first, const QString& birth, const QString& weight,
                     const QString& shoe = QStringLiteral("42"), bool validate = true) {
        // F2 needs the patient page in front; editPage() of 0 then means a new patient is being
        // edited on page 0.
        win()->showPage(MainWindow::PatientPage);
        QTest::keyClick(win(), Qt::Key_F2);
        QCOMPARE(win()->editPage(), 0);
        // Dates are typed as eight digits in day, month, year order: "31022001" appears in
        // messages as 31/02/2001. The shoe size goes in before the weight.
        typeText(lineField(0, "NOM"), name);
        typeText(lineField(0, "PRENOM"), first);
        typeText(lineField(0, "BIRTHDT"), birth);
        typeText(lineField(0, "POINTURE"), shoe);
        typeText(lineField(0, "POIDS"), weight);
        // With validate false the record stays in edit mode so a test can add the height, paste,
        // or use Enter instead of F5.
        if (validate) QTest::keyClick(win(), Qt::Key_F5);
    }

    // The record refused with `message`, still in edit mode, nothing stored.
    void expectRefused(const QString& message) {
        // Only the last message is checked, so an earlier notice in the same test does not hide
        // the refusal.
        QVERIFY2(!m_dialogs->messages.isEmpty(), "no message");
        QVERIFY2(m_dialogs->messages.last().contains(message), qPrintable(m_dialogs->messages.last()));
        // The refusal must keep the record in edit mode on page 0 and leave the table empty.
        QCOMPARE(win()->editPage(), 0);
        QCOMPARE(patients(), 0);
    }

    template <typename A, typename B> void expectEqual(const A& a, const B& b, const char* what) {
        // Logs which check differed without stopping, so the script can still return a result and
        // close its window.
        if (!(a == b)) {
            ++m_failures;
            qWarning("%s differs", what);
        }
    }

private slots:
    // Runs before every test function and every data row, so each row starts from a new home, a
    // new Startup and a zero failure count.
    void init() {
        m_engine = std::make_unique<FakeEngine>();
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_home = apptest::freshHome(QStringLiteral("entry"));
        m_startup = std::make_unique<Startup>(m_home, *m_engine);
        QCOMPARE(m_startup->run(), Startup::Ready);
        m_failures = 0;
    }
    void cleanup() {
        // Reverse of the construction order in init: the Startup, which uses both the engine and
        // the dialogs, goes first.
        m_startup.reset();
        m_dialogs.reset();
        m_engine.reset();
    }

    // A French weight is stored as meant, on the patient and on the examination that follows; names with
    // accents and apostrophes are kept.
    void decimalCommaWeights_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("stored");
        // Typed text and the text the database then holds; the weight keeps the comma form
        // whatever separator was typed.
        QTest::newRow("comma") << "72,5"
                               << "72,5";
        // A point typed as separator is stored with a comma: "72.5" becomes "72,5".
        QTest::newRow("point") << "72.5"
                               << "72,5";
        // A zero decimal is kept as typed, "71,0" and not "71".
        QTest::newRow("comma zero") << "71,0"
                                    << "71,0";
        QTest::newRow("whole") << "80"
                               << "80";
    }
    void decimalCommaWeights() {
        QFETCH(QString, keys);
        QFETCH(QString, stored);
        // Accented letters and an apostrophe in the names must survive both typing and storage.
        typePatient(QStringLiteral("O'Brien"), QStringLiteral("Hélène"), QStringLiteral("01021980"), keys);
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join(QLatin1Char('|'))));
        QCOMPARE(scalar(data(), QStringLiteral("SELECT POIDS FROM Patient")).toString(), stored);
        QCOMPARE(scalar(data(), QStringLiteral("SELECT NOM FROM Patient")).toString(),
                 QStringLiteral("O'Brien"));
        QCOMPARE(scalar(data(), QStringLiteral("SELECT PRENOM FROM Patient")).toString(),
                 QStringLiteral("Hélène"));
        // The new examination takes the weight; changed there with a comma, it is kept as typed.
        QCOMPARE(win()->editPage(), 1);
        // Validating a new patient opens a new examination on page 1 with the patient's weight
        // already in its field.
        QCOMPARE(lineField(1, "POIDS")->text(), stored);
        // The field is prefilled, so it is emptied before "73,5" is typed, otherwise the keys
        // would be added to the old text.
        lineField(1, "POIDS")->clear();
        typeText(lineField(1, "POIDS"), QStringLiteral("73,5"));
        QTest::keyClick(win(), Qt::Key_F5);
        // The examination weight must go through with its comma and no message, just as on the
        // patient.
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join(QLatin1Char('|'))));
        QCOMPARE(scalar(data(), QStringLiteral("SELECT POIDS FROM Examen")).toString(),
                 QStringLiteral("73,5"));
    }

    // What a user may type or paste that is not a plausible patient: a clear message, the record in edit
    // mode with what was typed, nothing stored; once corrected it goes through.
    void badInputStaysInEditMode_data() {
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QString>("weight"); // typed
        // The weight field is pasted into only when this column is not empty; the row with a paste
        // leaves the typed weight empty.
        QTest::addColumn<QString>("pasted"); // pasted into the weight field when not empty
        QTest::addColumn<QString>("shoe");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("message");
        // Every malformed or implausible weight gets this one message, whatever the fault in it.
        const QString weight =
            QStringLiteral("Format incorrect pour le poids du patient ... Corrigez S.V.P. !");
        // Two decimal separators in one weight.
        QTest::newRow("two separators") << "01021980"
                                        << "72,5,3"
                                        << ""
                                        << "42"
                                        << "" << weight;
        // A decimal part with nothing before the separator.
        QTest::newRow("no units") << "01021980"
                                  << ",5"
                                  << ""
                                  << "42"
                                  << "" << weight;
        // A separator with no decimals after it.
        QTest::newRow("no decimals") << "01021980"
                                     << "72."
                                     << ""
                                     << "42"
                                     << "" << weight;
        // Exponent notation is not read as a number here.
        QTest::newRow("exponent") << "01021980"
                                  << "1e3"
                                  << ""
                                  << "42"
                                  << "" << weight;
        // A well-formed number that is refused as a weight: 725 gets the same message as the
        // malformed ones.
        QTest::newRow("725 kg") << "01021980"
                                << "725"
                                << ""
                                << "42"
                                << "" << weight;
        // Paste goes past what key-by-key typing would filter; the check at validation must still
        // catch the space in "7 2,5".
        QTest::newRow("pasted with spaces") << "01021980"
                                            << ""
                                            << "7 2,5"
                                            << "42"
                                            << "" << weight;
        // A date made of valid digits that does not exist; the message repeats it as 31/02/2001.
        QTest::newRow("31 February") << "31022001"
                                     << "72"
                                     << ""
                                     << "42"
                                     << ""
                                     << "Date incorrecte : 31/02/2001";
        QTest::newRow("born in 2030") << "01012030"
                                      << "72"
                                      << ""
                                      << "42"
                                      << ""
                                      << "La date de naissance 01/01/2030 est postérieure à la date du jour";
        // A height of 300 is refused; only the part of the message naming the patient's height is
        // matched.
        QTest::newRow("3 m tall") << "01021980"
                                  << "72"
                                  << ""
                                  << "42"
                                  << "300"
                                  << "taille du patient";
        // A shoe size of 9 is refused; only the part naming the shoe size is matched.
        QTest::newRow("shoe size 9") << "01021980"
                                     << "72"
                                     << ""
                                     << "9"
                                     << ""
                                     << "pointure du patient";
    }
    void badInputStaysInEditMode() {
        QFETCH(QString, birth);
        QFETCH(QString, weight);
        QFETCH(QString, pasted);
        QFETCH(QString, shoe);
        QFETCH(QString, height);
        QFETCH(QString, message);
        // A 200-character name full of quotes rides along: the field keeps what it can hold, nothing else.
        const QString name = QStringLiteral("O'Brien \"l'Ancien\" ") + QString(181, QLatin1Char('x'));
        // validate is false so the height and the paste go in before F5.
        typePatient(name, QStringLiteral("Hélène"), birth, weight, shoe, false);
        typeText(lineField(0, "TAILLE"), height);
        if (!pasted.isEmpty()) {
            // The paste goes through the clipboard and Ctrl+V on the focused field, the way a user
            // does it.
            QApplication::clipboard()->setText(pasted);
            lineField(0, "POIDS")->setFocus();
            QTest::keyClick(lineField(0, "POIDS"), Qt::Key_V, Qt::ControlModifier);
            // The field itself accepts the pasted text unchanged; only validation refuses it.
            QCOMPARE(lineField(0, "POIDS")->text(), pasted);
        }
        QTest::keyClick(win(), Qt::Key_F5);
        expectRefused(message);
        // Exactly one message: the long name brings no second one.
        QCOMPARE(m_dialogs->messages.size(), 1);
        QCOMPARE(lineField(0, "NOM")->text(), name.left(30));
        // Corrected, the same record goes through.
        for (const char* f : {"BIRTHDT", "POIDS", "POINTURE", "TAILLE"})
            lineField(0, f)->clear();
        // The date and the shoe size are typed from the first position once the fields have been
        // emptied.
        lineField(0, "BIRTHDT")->setCursorPosition(0);
        typeText(lineField(0, "BIRTHDT"), QStringLiteral("01021980"));
        lineField(0, "POINTURE")->setCursorPosition(0);
        typeText(lineField(0, "POINTURE"), QStringLiteral("42"));
        typeText(lineField(0, "POIDS"), QStringLiteral("72,5"));
        QTest::keyClick(win(), Qt::Key_F5);
        // Still the single message from the refusal: the corrected record goes through without a
        // new one.
        QCOMPARE(m_dialogs->messages.size(), 1);
        QCOMPARE(patients(), 1);
        // The stored name is the same 30 characters the field showed.
        QCOMPARE(scalar(data(), QStringLiteral("SELECT NOM FROM Patient")).toString(), name.left(30));
        QCOMPARE(scalar(data(), QStringLiteral("SELECT POIDS FROM Patient")).toString(),
                 QStringLiteral("72,5"));
    }

    // A birth date after the day the file was made (an older file being corrected) is refused.
    void birthAfterTheFileIsRefused() {
        // A patient stored directly in the database, then given a file creation date of 1 March
        // 2021.
        const int pat =
            apptest::addPatient(m_home, QStringLiteral("MARTIN"), QStringLiteral("Paul"), 0, 0, 1);
        // Without a WHERE clause every row changes, here the single patient just added.
        data()->db().execute(QStringLiteral("UPDATE Patient SET DATE_PAT=?"), {QDate(2021, 3, 1)});
        QVERIFY(win()->selectRecords(pat, 0, 0));
        // F4 modifies the selected patient.
        QTest::keyClick(win(), Qt::Key_F4);
        QCOMPARE(win()->editPage(), 0);
        lineField(0, "BIRTHDT")->clear();
        lineField(0, "BIRTHDT")->setCursorPosition(0);
        // 2 March 2021 is one day after the file was made, so the birth date is refused even
        // though it lies in the past.
        typeText(lineField(0, "BIRTHDT"), QStringLiteral("02032021"));
        QTest::keyClick(win(), Qt::Key_F5);
        QCOMPARE(m_dialogs->messages,
                 QStringList{QStringLiteral("La date de naissance 02/03/2021 est postérieure à la date de "
                                            "création du dossier (01/03/2021) ... Corrigez S.V.P. !")});
        QCOMPARE(win()->editPage(), 0);
        // The stored birth date keeps the value addPatient gave it; the refused date never reaches
        // the table.
        QCOMPARE(scalar(data(), QStringLiteral("SELECT BIRTHDT FROM Patient")).toDate(), QDate(1970, 1, 1));
    }

    // Every field the patient cannot be saved without is marked, label and field; the others are not; the
    // message names the required fields as it always did.
    void requiredFieldsAreMarked() {
        const QStringList required{"NOM", "PRENOM", "BIRTHDT", "POIDS", "POINTURE"};
        // Three fields that are not required are checked too, so marking everything would fail.
        for (const char* f :
             {"NOM", "PRENOM", "BIRTHDT", "POIDS", "POINTURE", "BIRTHPLACE", "TAILLE", "CP"}) {
            QWidget* field = win()->field(0, QString::fromLatin1(f));
            QVERIFY(field);
            const bool wanted = required.contains(QString::fromLatin1(f));
            QCOMPARE(field->property("required").toBool(), wanted);
            QLabel* label = nullptr;
            // A field's label is the QLabel whose buddy it is; the last match is kept.
            for (QLabel* l : win()->findChildren<QLabel*>())
                if (l->buddy() == field) label = l;
            QVERIFY2(label, f);
            QCOMPARE(label->property("required").toBool(), wanted);
            // Required labels are shown in bold through their style sheet, the others are not.
            QCOMPARE(label->styleSheet().contains(QLatin1String("bold")), wanted);
        }
        auto* legend = win()->findChild<QLabel*>(QStringLiteral("requiredLegend"));
        QVERIFY(legend && legend->text().contains(QStringLiteral("obligatoires")));
        // An empty shoe size leaves one required field empty.
        typePatient(QStringLiteral("DUPONT"), QStringLiteral("Jean"), QStringLiteral("01021980"),
                    QStringLiteral("72"), QString());
        // The message names the name, first name, birth date and weight only, even though the shoe
        // size is the field left empty.
        QCOMPARE(m_dialogs->messages,
                 QStringList{QStringLiteral(
                     "Le nom, le prénom, la date de naissance et le poids du patient sont obligatoires !")});
        QCOMPARE(win()->editPage(), 0);
        QCOMPARE(patients(), 0);
    }

    // The practice's e-mail and web site are typed, stored in Clefs, shown again; a malformed e-mail is
    // refused with nothing stored.
    void practiceMailAndWeb() {
        // Queues a script for the practice window, then opens it; the script fills the name,
        // e-mail and web site and compares save() with what is expected.
        auto typeInto = [this](const QString& mail, const QString& web, bool expectSaved) {
            // Copying mail, web and expectSaved keeps them valid after typeInto returns.
            m_dialogs->scripts.enqueue([=, this](QDialog* d) {
                auto* w = static_cast<PracticeDialog*>(d);
                expectEqual(w->mailField()->isEnabled(), true, "mail enabled");
                expectEqual(w->webField()->isEnabled(), true, "web enabled");
                w->nameField()->clear();
                typeText(w->nameField(), QStringLiteral("Cabinet d'Hélène"));
                w->mailField()->clear();
                typeText(w->mailField(), mail);
                w->webField()->clear();
                typeText(w->webField(), web);
                expectEqual(w->save(), expectSaved, "saved");
                // The result handed back stands for how the window closed: accepted only when the
                // save is expected to succeed.
                return int(expectSaved ? QDialog::Accepted : QDialog::Rejected);
            });
            win()->openPractice();
        };
        typeInto(QStringLiteral("contact@cabinet-o-brien.fr"), QStringLiteral("www.cabinet-o-brien.fr"),
                 true);
        QCOMPARE(m_failures, 0);
        QCOMPARE(scalar(data(), QStringLiteral("SELECT MAIL FROM Clefs")).toString(),
                 QStringLiteral("contact@cabinet-o-brien.fr"));
        QCOMPARE(scalar(data(), QStringLiteral("SELECT WEB FROM Clefs")).toString(),
                 QStringLiteral("www.cabinet-o-brien.fr"));
        // A malformed e-mail with a well-formed web site: the whole save is refused.
        typeInto(QStringLiteral("contact@"), QStringLiteral("www.autre.fr"), false);
        QCOMPARE(m_failures, 0);
        QVERIFY2(
            m_dialogs->messages.last().startsWith(QStringLiteral("Adresse e-mail incorrecte : contact@")),
            qPrintable(m_dialogs->messages.last()));
        // The web site of the refused attempt is not stored either; the first one remains.
        QCOMPARE(scalar(data(), QStringLiteral("SELECT WEB FROM Clefs")).toString(),
                 QStringLiteral("www.cabinet-o-brien.fr"));
        // Opened again, the window shows what is stored.
        m_dialogs->scripts.enqueue([this](QDialog* d) {
            auto* w = static_cast<PracticeDialog*>(d);
            expectEqual(w->mailField()->text(), QStringLiteral("contact@cabinet-o-brien.fr"), "mail shown");
            expectEqual(w->webField()->text(), QStringLiteral("www.cabinet-o-brien.fr"), "web shown");
            expectEqual(w->nameField()->text(), QStringLiteral("Cabinet d'Hélène"), "name shown");
            return int(QDialog::Rejected);
        });
        win()->openPractice();
        QCOMPARE(m_failures, 0);
    }

    // The deletion names the patient and what goes with it; afterwards the program says who is shown.
    void deletionNamesThePatient() {
        // Added first, this patient is the one left to show after the second is deleted.
        apptest::addPatient(m_home, QStringLiteral("ARNAUD"), QStringLiteral("Luc"), 0, 0, 1);
        const int victim =
            apptest::addPatient(m_home, QStringLiteral("O'BRIEN"), QStringLiteral("Hélène"), 2, 3, 100);
        QVERIFY(win()->selectRecords(victim, 0, 0));
        // The first F7 is answered no.
        m_dialogs->confirmAnswers.enqueue(false);
        QTest::keyClick(win(), Qt::Key_F7);
        // One question was asked; its text is checked part by part.
        QCOMPARE(m_dialogs->confirmations.size(), 1);
        const QString question = m_dialogs->confirmations.first();
        for (const QString& part :
             {QStringLiteral("Voulez-vous supprimer ce patient, les examens et les mesures "
                             "associés ?"),
              QStringLiteral("O'BRIEN Hélène, né(e) le 01/01/1970"),
              QStringLiteral("2 examen(s), 6 mesure(s)")})
            QVERIFY2(question.contains(part), qPrintable(question));
        // Answered no: both patients remain and no notice follows.
        QCOMPARE(patients(), 2);
        QVERIFY(m_dialogs->messages.isEmpty());

        // No answer is queued this time, and the deletion goes through.
        QTest::keyClick(win(), Qt::Key_F7);
        QCOMPARE(patients(), 1);
        QCOMPARE(m_dialogs->messages.size(), 1);
        const QString after = m_dialogs->messages.first();
        QVERIFY2(after.contains(QStringLiteral("Le patient O'BRIEN Hélène a été supprimé.")),
                 qPrintable(after));
        // The notice names the patient now shown, and the page indeed shows that patient.
        QVERIFY2(after.contains(QStringLiteral("Patient affiché : ARNAUD Luc")), qPrintable(after));
        QCOMPARE(lineField(0, "NOM")->text(), QStringLiteral("ARNAUD"));

        // Deleting the last patient leaves none, and the notice says so.
        QTest::keyClick(win(), Qt::Key_F7);
        QCOMPARE(patients(), 0);
        QVERIFY2(m_dialogs->messages.last().contains(QStringLiteral("Il n'y a plus de patient.")),
                 qPrintable(m_dialogs->messages.last()));
    }

    // In the real confirmation window, Enter (the default button) deletes nothing.
    void enterInTheDeletionWindowKeepsThePatient() {
        const int pat =
            apptest::addPatient(m_home, QStringLiteral("MARTIN"), QStringLiteral("Paul"), 1, 1, 1);
        QVERIFY(win()->selectRecords(pat, 0, 0));
        QString defaultText;
        bool seen = false;
        // The real confirmation window is modal, so the F7 key press does not return until the
        // window closes; this timer runs inside that window's event loop.
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // seen makes the timer act once: it reads the default button and presses Return only
            // on the first modal window found.
            if (!box || seen) return;
            seen = true;
            for (QPushButton* b : box->findChildren<QPushButton*>())
                if (b->isDefault()) defaultText = b->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        poll->start(20);
        // With no scripted dialogs set, the program opens its real windows; the scripted ones are
        // set back right after.
        setDialogs(nullptr); // the real windows
        QTest::keyClick(win(), Qt::Key_F7);
        setDialogs(m_dialogs.get());
        poll->stop();
        delete poll;
        QVERIFY(seen);
        // Return presses the default button, "&Annuler", so the patient stays and the engine is
        // asked to delete nothing.
        QCOMPARE(defaultText, QStringLiteral("&Annuler"));
        QCOMPARE(patients(), 1);
        QVERIFY(m_engine->deleted.isEmpty());
    }

    // Enter validates and Escape cancels the page being edited; in the note Enter makes a new line and
    // Ctrl+Enter validates.
    void enterValidatesEscapeCancels() {
        typePatient(QStringLiteral("Lefèvre"), QStringLiteral("Anne"), QStringLiteral("01021980"),
                    QStringLiteral("61,5"), QStringLiteral("38"), false);
        // Return in a field of the page validates it as F5 would.
        QTest::keyClick(lineField(0, "POIDS"), Qt::Key_Return);
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join(QLatin1Char('|'))));
        QCOMPARE(patients(), 1);
        // The examination that follows: Escape drops it.
        QCOMPARE(win()->editPage(), 1);
        typeText(lineField(1, "INTITULE"), QStringLiteral("Bilan"));
        // Escape drops the examination being edited: no edit page left and no examination row.
        QTest::keyClick(lineField(1, "INTITULE"), Qt::Key_Escape);
        QCOMPARE(win()->editPage(), -1);
        QCOMPARE(scalar(data(), QStringLiteral("SELECT count(*) FROM Examen")).toInt(), 0);
        // Modified again, a note of two lines, then Ctrl+Enter.
        win()->showPage(MainWindow::PatientPage);
        // F4 modifies the patient just stored.
        QTest::keyClick(win(), Qt::Key_F4);
        auto* note = qobject_cast<QPlainTextEdit*>(win()->field(0, QStringLiteral("NOTE")));
        note->setFocus();
        typeText(note, QStringLiteral("Semelles"));
        // In the note, Return inserts a line break and the page stays in edit mode.
        QTest::keyClick(note, Qt::Key_Return);
        QCOMPARE(win()->editPage(), 0);
        typeText(note, QStringLiteral("depuis 2020"));
        // Ctrl+Return validates from inside the note; the stored text holds the line break.
        QTest::keyClick(note, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(win()->editPage(), -1);
        QCOMPARE(scalar(data(), QStringLiteral("SELECT NOTE FROM Patient")).toString(),
                 QStringLiteral("Semelles\ndepuis 2020"));
    }

    // Each tool-bar button names its keys in its tool tip.
    void toolbarTooltipsNameTheKeys() {
        // Button b on each page is expected to name key F2 to F7, button 0 being F2.
        const char* keys[] = {"F2", "F3", "F4", "F5", "F6", "F7"};
        for (int page = 0; page < 3; ++page)
            for (int b = 0; b < 6; ++b) {
                const QString tip = win()->findChildren<RecordPage*>().value(page)->button(b)->toolTip();
                QVERIFY2(tip.contains(QLatin1String(keys[b])), qPrintable(tip));
            }
        // The validate button, index 3, also names Enter; the cancel button, index 4, names
        // Escape.
        QVERIFY(win()->findChildren<RecordPage*>().value(0)->button(3)->toolTip().contains(
            QStringLiteral("Entrée")));
        QVERIFY(win()->findChildren<RecordPage*>().value(0)->button(4)->toolTip().contains(
            QStringLiteral("Echap")));
    }

    // Tab goes through the patient page as it is laid out, note included and out of it.
    void tabFollowsTheLayout() {
        win()->resize(1100, 760);
        // Focus and Tab need a shown and active window, unlike the other tests.
        win()->show();
        QVERIFY(QTest::qWaitForWindowActive(win()));
        win()->showPage(MainWindow::PatientPage);
        QTest::keyClick(win(), Qt::Key_F2);
        QWidget* at = win()->field(0, QStringLiteral("NOM"));
        // The focus reaches NOM after F2, possibly after some events, hence the waiting compare.
        QTRY_COMPARE(QApplication::focusWidget(), at);
        QStringList visited;
        // Fifteen presses: fourteen named stops in layout order, then one more to leave the note.
        for (int i = 0; i < 15; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* w = QApplication::focusWidget();
            // An editable combo box hands the focus to its line.
            if (w && qobject_cast<QComboBox*>(w->parentWidget())) w = w->parentWidget();
            visited << (w ? w->objectName() : QStringLiteral("?"));
        }
        // The fifteenth stop is compared with itself, so only the fourteen before it are fixed; it
        // is checked below to be outside the note.
        QCOMPARE(visited,
                 (QStringList{"PRENOM", "BIRTHDT", "BIRTHPLACE", "SEXE", "FK_PRO", "POINTURE", "POIDS",
                              "TAILLE", "ADRESSE", "CP", "cityBox", "TELOFF", "TELPRV", "NOTE"}) +
                     QStringList{visited.last()});
        QVERIFY(visited.last() != QLatin1String("NOTE"));
    }

    // The practice's address: Tab goes on to the telephone, Ctrl+Enter makes a new line, Enter is "&Ok".
    void practiceAddressKeys() {
        // The practice window is shown and waited on because focus and Tab behave only in an
        // active window.
        m_dialogs->scripts.enqueue([this](QDialog* d) {
            auto* w = static_cast<PracticeDialog*>(d);
            w->show();
            expectEqual(QTest::qWaitForWindowActive(w), true, "active");
            w->addressField()->setFocus();
            w->addressField()->clear();
            typeText(w->addressField(), QStringLiteral("3 rue d'Hélène"));
            // In the address, Ctrl+Return inserts a line break, the opposite of the note on the
            // patient page.
            QTest::keyClick(w->addressField(), Qt::Key_Return, Qt::ControlModifier);
            typeText(w->addressField(), QStringLiteral("75011 Paris"));
            // Tab leaves the address for the telephone field instead of inserting a tab character.
            QTest::keyClick(w->addressField(), Qt::Key_Tab);
            expectEqual(QApplication::focusWidget(), static_cast<QWidget*>(w->phoneField()), "Tab leaves");
            expectEqual(w->addressField()->toPlainText(), QStringLiteral("3 rue d'Hélène\n75011 Paris"),
                        "two lines");
            w->addressField()->setFocus();
            // Plain Return in the address accepts the window, as its "&Ok" button would.
            QTest::keyClick(w->addressField(), Qt::Key_Return);
            expectEqual(w->result(), int(QDialog::Accepted), "Enter is Ok");
            return w->result();
        });
        win()->openPractice();
        QCOMPARE(m_failures, 0);
        // The stored address keeps the two lines typed.
        QCOMPARE(scalar(data(), QStringLiteral("SELECT Adresse FROM Clefs")).toString(),
                 QStringLiteral("3 rue d'Hélène\n75011 Paris"));
    }

    // Prescribers: "Valider" (or Enter in a field) stores the row and the window stays open; the fields
    // show a whole address and an RPPS number; the free text of the prescription has its label.
    void prescriberWindow() {
        // A prescriber exists before the window opens.
        ReferenceList(data()->db(), ReferenceKind::Prescriber)
            .add(QStringLiteral("GARNIER"), QStringLiteral("Luc"));
        const QString address = QStringLiteral("Cabinet médical du Parc, 128 bis avenue Jean-Jaurès");
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            d->show();
            expectEqual(QTest::qWaitForWindowActive(d), true, "active");
            auto* ident = d->findChild<QLineEdit*>(QStringLiteral("IDENT"));
            auto* street = d->findChild<QLineEdit*>(QStringLiteral("ADRESSE"));
            auto* phone = d->findChild<QLineEdit*>(QStringLiteral("TEL"));
            typeText(ident, QStringLiteral("10101234567"));
            typeText(street, address);
            // The RPPS number must fit with 8 pixels to spare, and the address field must be at
            // least three quarters as wide as the whole address text.
            expectEqual(ident->width() >= ident->fontMetrics().horizontalAdvance(ident->text()) + 8, true,
                        "RPPS shown whole");
            expectEqual(street->width() >= street->fontMetrics().horizontalAdvance(address) * 3 / 4, true,
                        "address wide");
            // "Valider" stores the row but leaves the window open.
            d->findChild<QPushButton*>(QStringLiteral("validatePrescriber"))->click();
            expectEqual(d->isVisible(), true, "open after Valider");
            typeText(phone, QStringLiteral("01 23 45 67 89"));
            // Return in a field stores as well and keeps the window open.
            QTest::keyClick(phone, Qt::Key_Return);
            expectEqual(d->isVisible(), true, "open after Enter");
            // The script hides the window itself and returns a result.
            d->hide();
            return int(QDialog::Accepted);
        });
        win()->openReferenceList(2);
        QCOMPARE(m_failures, 0);
        QCOMPARE(scalar(data(), QStringLiteral("SELECT IDENT FROM Pres")).toString(),
                 QStringLiteral("10101234567"));
        QCOMPARE(scalar(data(), QStringLiteral("SELECT ADRESSE FROM Pres")).toString(), address);
        QCOMPARE(scalar(data(), QStringLiteral("SELECT TEL FROM Pres")).toString(),
                 QStringLiteral("01 23 45 67 89"));
        // The free text of the prescription, on page 1, must have a label whose buddy it is and
        // whose text is not empty.
        QWidget* text = win()->field(1, QStringLiteral("PRESC"));
        QLabel* label = nullptr;
        for (QLabel* l : win()->findChildren<QLabel*>())
            if (l->buddy() == text) label = l;
        QVERIFY(label && !label->text().isEmpty());
    }

    // Age and body-mass index beside the weight and height follow what is typed.
    void ageAndBmiFollowTheFields() {
        const QDate today = QDate::currentDate();
        // Forty years ago plus one day: the birthday comes tomorrow, so the age must read 39, not
        // 40.
        const QDate birth = today.addYears(-40).addDays(1); // 40 tomorrow
        typePatient(QStringLiteral("Lefèvre"), QStringLiteral("Anne"),
                    birth.toString(QStringLiteral("ddMMyyyy")), QStringLiteral("72,5"), QStringLiteral("38"),
                    false);
        auto* age = win()->findChild<QLabel*>(QStringLiteral("patientAge"));
        auto* bmi = win()->findChild<QLabel*>(QStringLiteral("patientBmi"));
        QVERIFY(age && bmi);
        QCOMPARE(age->text(), QStringLiteral("39 an(s)"));
        // No height typed yet, so no index is shown.
        QCOMPARE(bmi->text(), QString());
        typeText(lineField(0, "TAILLE"), QStringLiteral("180"));
        // 72,5 kg at 1,80 m gives 72.5 / 3.24 = 22.376, shown with one decimal in the locale's
        // form.
        QCOMPARE(bmi->text(), QLocale().toString(22.4, 'f', 1));
        lineField(0, "POIDS")->clear();
        typeText(lineField(0, "POIDS"), QStringLiteral("725"));
        // A weight of 725, refused on validation, also clears the index.
        QCOMPARE(bmi->text(), QString());
    }

    // "Aide" -> "Sommaire" opens the help pages shipped with the program.
    void helpContents() {
        QAction* contents = win()->findChild<QAction*>(QStringLiteral("actHelpContents"));
        QVERIFY(contents && contents->isEnabled());
        QString shown;
        QUrl source;
        // The script captures the text and the source of the help browser, then closes the window.
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            auto* help = static_cast<HelpWindow*>(d);
            shown = help->browser()->toPlainText();
            source = help->browser()->source();
            return int(QDialog::Rejected);
        });
        contents->trigger();
        // The qrc scheme shows the pages come from the program's own resources.
        QCOMPARE(source.scheme(), QStringLiteral("qrc"));
        for (const char* part : {"Patient", "Examen", "Mesure", "Chargement", "prescripteurs", "F5"})
            QVERIFY2(shown.contains(QString::fromUtf8(part)), part);
        QVERIFY(QFile::exists(QStringLiteral(":/help/help.html")));
    }

    // Pictures of the patient page (refused weight, required fields marked) and of the practice window.
    void screenshots() {
        const QString dir = testsupport::scratchDir(QStringLiteral("shots"));
        win()->resize(1100, 760);
        // A malformed weight with F5, so the picture shows the page in edit mode after the
        // refusal.
        typePatient(QStringLiteral("O'Brien"), QStringLiteral("Hélène"), QStringLiteral("01021980"),
                    QStringLiteral("72,5,3"), QStringLiteral("42"), false);
        typeText(lineField(0, "TAILLE"), QStringLiteral("168"));
        QTest::keyClick(win(), Qt::Key_F5);
        QVERIFY(win()->grab().save(QDir(dir).filePath(QStringLiteral("patient_page.png"))));
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            auto* w = static_cast<PracticeDialog*>(d);
            typeText(w->nameField(), QStringLiteral("Cabinet d'Hélène"));
            typeText(w->mailField(), QStringLiteral("contact@cabinet.fr"));
            typeText(w->webField(), QStringLiteral("www.cabinet.fr"));
            // The picture of the practice window is taken while its script still has it open.
            expectEqual(w->grab().save(QDir(dir).filePath(QStringLiteral("practice.png"))), true, "saved");
            return int(QDialog::Rejected);
        });
        win()->openPractice();
        QCOMPARE(m_failures, 0);
        qInfo("screenshots in %s", qPrintable(dir));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestAppPatientEntry test;
    // The test object is handed to testsupport::runOnBackends, whose return value is the exit
    // status.
    return testsupport::runOnBackends(test, argc, argv);
}
#include "tst_app_patient_entry.moc"
