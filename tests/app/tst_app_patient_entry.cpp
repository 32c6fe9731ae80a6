// A clinician's first day with the practice program, typed key by key into the real fields: weights with a
// decimal comma, implausible measures and dates, the required fields, the practice's e-mail and web site, and
// the deletion of a patient.
#include "app_fixture.h"
#include "data_module.h"
#include "fake_engine.h"
#include "main_window.h"
#include "practice_dialog.h"
#include "scripted_dialogs.h"
#include "startup.h"
#include "store/database.h"
#include "store/query.h"
#include "testbackend.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace pelta;

namespace {

QVariant scalar(DataModule* data, const QString& sql, const QVariantList& params = {}) {
    store::Query q = data->db().query(sql, params);
    return q.next() ? q.value(0) : QVariant();
}

// QTest::keyClicks for any text: a character outside ASCII ("é") is sent as the key a French keyboard has
// for it, with its text.
void typeText(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
}

} // namespace

class TestAppPatientEntry : public QObject {
    Q_OBJECT

    QString m_home;
    std::unique_ptr<FakeEngine> m_engine;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<Startup> m_startup;
    int m_failures = 0;

    MainWindow* win() { return m_startup->window(); }
    DataModule* data() { return m_startup->data(); }
    QLineEdit* lineField(int page, const char* name) {
        return qobject_cast<QLineEdit*>(win()->field(page, QString::fromLatin1(name)));
    }
    int patients() { return scalar(data(), QStringLiteral("SELECT count(*) FROM Patient")).toInt(); }

    // F2, then every field typed key by key; F5 when asked.
    void typePatient(const QString& name, const QString& first, const QString& birth, const QString& weight,
                     const QString& shoe = QStringLiteral("42"), bool validate = true) {
        win()->showPage(MainWindow::PatientPage);
        QTest::keyClick(win(), Qt::Key_F2);
        QCOMPARE(win()->editPage(), 0);
        typeText(lineField(0, "NOM"), name);
        typeText(lineField(0, "PRENOM"), first);
        typeText(lineField(0, "BIRTHDT"), birth);
        typeText(lineField(0, "POINTURE"), shoe);
        typeText(lineField(0, "POIDS"), weight);
        if (validate) QTest::keyClick(win(), Qt::Key_F5);
    }

    // The record refused with `message`, still in edit mode, nothing stored.
    void expectRefused(const QString& message) {
        QVERIFY2(!m_dialogs->messages.isEmpty(), "no message");
        QVERIFY2(m_dialogs->messages.last().contains(message), qPrintable(m_dialogs->messages.last()));
        QCOMPARE(win()->editPage(), 0);
        QCOMPARE(patients(), 0);
    }

    template <typename A, typename B> void expectEqual(const A& a, const B& b, const char* what) {
        if (!(a == b)) {
            ++m_failures;
            qWarning("%s differs", what);
        }
    }

private slots:
    void init() {
        m_engine = std::make_unique<FakeEngine>();
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_home = apptest::freshHome(QStringLiteral("entry"));
        m_startup = std::make_unique<Startup>(m_home, *m_engine);
        QCOMPARE(m_startup->run(), Startup::Ready);
        m_failures = 0;
    }
    void cleanup() {
        m_startup.reset();
        m_dialogs.reset();
        m_engine.reset();
    }

    // A French weight is stored as meant, on the patient and on the examination that follows; names with
    // accents and apostrophes are kept.
    void decimalCommaWeights_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("stored");
        QTest::newRow("comma") << "72,5"
                               << "72,5";
        QTest::newRow("point") << "72.5"
                               << "72,5";
        QTest::newRow("comma zero") << "71,0"
                                    << "71,0";
        QTest::newRow("whole") << "80"
                               << "80";
    }
    void decimalCommaWeights() {
        QFETCH(QString, keys);
        QFETCH(QString, stored);
        typePatient(QStringLiteral("O'Brien"), QStringLiteral("Hélène"), QStringLiteral("01021980"), keys);
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join(QLatin1Char('|'))));
        QCOMPARE(scalar(data(), QStringLiteral("SELECT POIDS FROM Patient")).toString(), stored);
        QCOMPARE(scalar(data(), QStringLiteral("SELECT NOM FROM Patient")).toString(),
                 QStringLiteral("O'Brien"));
        QCOMPARE(scalar(data(), QStringLiteral("SELECT PRENOM FROM Patient")).toString(),
                 QStringLiteral("Hélène"));
        // The new examination takes the weight; changed there with a comma, it is kept as typed.
        QCOMPARE(win()->editPage(), 1);
        QCOMPARE(lineField(1, "POIDS")->text(), stored);
        lineField(1, "POIDS")->clear();
        typeText(lineField(1, "POIDS"), QStringLiteral("73,5"));
        QTest::keyClick(win(), Qt::Key_F5);
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join(QLatin1Char('|'))));
        QCOMPARE(scalar(data(), QStringLiteral("SELECT POIDS FROM Examen")).toString(),
                 QStringLiteral("73,5"));
    }

    // What a user may type or paste that is not a plausible patient: a clear message, the record in edit
    // mode with what was typed, nothing stored; once corrected it goes through.
    void badInputStaysInEditMode_data() {
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QString>("weight"); // typed
        QTest::addColumn<QString>("pasted"); // pasted into the weight field when not empty
        QTest::addColumn<QString>("shoe");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("message");
        const QString weight =
            QStringLiteral("Format incorrect pour le poids du patient ... Corrigez S.V.P. !");
        QTest::newRow("two separators") << "01021980"
                                        << "72,5,3"
                                        << ""
                                        << "42"
                                        << "" << weight;
        QTest::newRow("no units") << "01021980"
                                  << ",5"
                                  << ""
                                  << "42"
                                  << "" << weight;
        QTest::newRow("no decimals") << "01021980"
                                     << "72."
                                     << ""
                                     << "42"
                                     << "" << weight;
        QTest::newRow("exponent") << "01021980"
                                  << "1e3"
                                  << ""
                                  << "42"
                                  << "" << weight;
        QTest::newRow("725 kg") << "01021980"
                                << "725"
                                << ""
                                << "42"
                                << "" << weight;
        QTest::newRow("pasted with spaces") << "01021980"
                                            << ""
                                            << "7 2,5"
                                            << "42"
                                            << "" << weight;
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
        QTest::newRow("3 m tall") << "01021980"
                                  << "72"
                                  << ""
                                  << "42"
                                  << "300"
                                  << "taille du patient";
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
        typePatient(name, QStringLiteral("Hélène"), birth, weight, shoe, false);
        typeText(lineField(0, "TAILLE"), height);
        if (!pasted.isEmpty()) {
            QApplication::clipboard()->setText(pasted);
            lineField(0, "POIDS")->setFocus();
            QTest::keyClick(lineField(0, "POIDS"), Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(lineField(0, "POIDS")->text(), pasted);
        }
        QTest::keyClick(win(), Qt::Key_F5);
        expectRefused(message);
        QCOMPARE(m_dialogs->messages.size(), 1);
        QCOMPARE(lineField(0, "NOM")->text(), name.left(30));
        // Corrected, the same record goes through.
        for (const char* f : {"BIRTHDT", "POIDS", "POINTURE", "TAILLE"})
            lineField(0, f)->clear();
        lineField(0, "BIRTHDT")->setCursorPosition(0);
        typeText(lineField(0, "BIRTHDT"), QStringLiteral("01021980"));
        lineField(0, "POINTURE")->setCursorPosition(0);
        typeText(lineField(0, "POINTURE"), QStringLiteral("42"));
        typeText(lineField(0, "POIDS"), QStringLiteral("72,5"));
        QTest::keyClick(win(), Qt::Key_F5);
        QCOMPARE(m_dialogs->messages.size(), 1);
        QCOMPARE(patients(), 1);
        QCOMPARE(scalar(data(), QStringLiteral("SELECT NOM FROM Patient")).toString(), name.left(30));
        QCOMPARE(scalar(data(), QStringLiteral("SELECT POIDS FROM Patient")).toString(),
                 QStringLiteral("72,5"));
    }

    // A birth date after the day the file was made (an older file being corrected) is refused.
    void birthAfterTheFileIsRefused() {
        const int pat =
            apptest::addPatient(m_home, QStringLiteral("MARTIN"), QStringLiteral("Paul"), 0, 0, 1);
        data()->db().execute(QStringLiteral("UPDATE Patient SET DATE_PAT=?"), {QDate(2021, 3, 1)});
        QVERIFY(win()->selectRecords(pat, 0, 0));
        QTest::keyClick(win(), Qt::Key_F4);
        QCOMPARE(win()->editPage(), 0);
        lineField(0, "BIRTHDT")->clear();
        lineField(0, "BIRTHDT")->setCursorPosition(0);
        typeText(lineField(0, "BIRTHDT"), QStringLiteral("02032021"));
        QTest::keyClick(win(), Qt::Key_F5);
        QCOMPARE(m_dialogs->messages,
                 QStringList{QStringLiteral("La date de naissance 02/03/2021 est postérieure à la date de "
                                            "création du dossier (01/03/2021) ... Corrigez S.V.P. !")});
        QCOMPARE(win()->editPage(), 0);
        QCOMPARE(scalar(data(), QStringLiteral("SELECT BIRTHDT FROM Patient")).toDate(), QDate(1970, 1, 1));
    }

    // Every field the patient cannot be saved without is marked, label and field; the others are not; the
    // message names the required fields as it always did.
    void requiredFieldsAreMarked() {
        const QStringList required{"NOM", "PRENOM", "BIRTHDT", "POIDS", "POINTURE"};
        for (const char* f :
             {"NOM", "PRENOM", "BIRTHDT", "POIDS", "POINTURE", "BIRTHPLACE", "TAILLE", "CP"}) {
            QWidget* field = win()->field(0, QString::fromLatin1(f));
            QVERIFY(field);
            const bool wanted = required.contains(QString::fromLatin1(f));
            QCOMPARE(field->property("required").toBool(), wanted);
            QLabel* label = nullptr;
            for (QLabel* l : win()->findChildren<QLabel*>())
                if (l->buddy() == field) label = l;
            QVERIFY2(label, f);
            QCOMPARE(label->property("required").toBool(), wanted);
            QCOMPARE(label->styleSheet().contains(QLatin1String("bold")), wanted);
        }
        auto* legend = win()->findChild<QLabel*>(QStringLiteral("requiredLegend"));
        QVERIFY(legend && legend->text().contains(QStringLiteral("obligatoires")));
        typePatient(QStringLiteral("DUPONT"), QStringLiteral("Jean"), QStringLiteral("01021980"),
                    QStringLiteral("72"), QString());
        QCOMPARE(m_dialogs->messages,
                 QStringList{QStringLiteral(
                     "Le nom, le prénom, la date de naissance et le poids du patient sont obligatoires !")});
        QCOMPARE(win()->editPage(), 0);
        QCOMPARE(patients(), 0);
    }

    // The practice's e-mail and web site are typed, stored in Clefs, shown again; a malformed e-mail is
    // refused with nothing stored.
    void practiceMailAndWeb() {
        auto typeInto = [this](const QString& mail, const QString& web, bool expectSaved) {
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
        typeInto(QStringLiteral("contact@"), QStringLiteral("www.autre.fr"), false);
        QCOMPARE(m_failures, 0);
        QVERIFY2(
            m_dialogs->messages.last().startsWith(QStringLiteral("Adresse e-mail incorrecte : contact@")),
            qPrintable(m_dialogs->messages.last()));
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
        apptest::addPatient(m_home, QStringLiteral("ARNAUD"), QStringLiteral("Luc"), 0, 0, 1);
        const int victim =
            apptest::addPatient(m_home, QStringLiteral("O'BRIEN"), QStringLiteral("Hélène"), 2, 3, 100);
        QVERIFY(win()->selectRecords(victim, 0, 0));
        m_dialogs->confirmAnswers.enqueue(false);
        QTest::keyClick(win(), Qt::Key_F7);
        QCOMPARE(m_dialogs->confirmations.size(), 1);
        const QString question = m_dialogs->confirmations.first();
        for (const QString& part :
             {QStringLiteral("Voulez-vous supprimer ce patient, les examens et les mesures "
                             "associés ?"),
              QStringLiteral("O'BRIEN Hélène, né(e) le 01/01/1970"),
              QStringLiteral("2 examen(s), 6 mesure(s)")})
            QVERIFY2(question.contains(part), qPrintable(question));
        QCOMPARE(patients(), 2);
        QVERIFY(m_dialogs->messages.isEmpty());

        QTest::keyClick(win(), Qt::Key_F7);
        QCOMPARE(patients(), 1);
        QCOMPARE(m_dialogs->messages.size(), 1);
        const QString after = m_dialogs->messages.first();
        QVERIFY2(after.contains(QStringLiteral("Le patient O'BRIEN Hélène a été supprimé.")),
                 qPrintable(after));
        QVERIFY2(after.contains(QStringLiteral("Patient affiché : ARNAUD Luc")), qPrintable(after));
        QCOMPARE(lineField(0, "NOM")->text(), QStringLiteral("ARNAUD"));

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
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!box || seen) return;
            seen = true;
            for (QPushButton* b : box->findChildren<QPushButton*>())
                if (b->isDefault()) defaultText = b->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        poll->start(20);
        setDialogs(nullptr); // the real windows
        QTest::keyClick(win(), Qt::Key_F7);
        setDialogs(m_dialogs.get());
        poll->stop();
        delete poll;
        QVERIFY(seen);
        QCOMPARE(defaultText, QStringLiteral("&Annuler"));
        QCOMPARE(patients(), 1);
        QVERIFY(m_engine->deleted.isEmpty());
    }

    // Pictures of the patient page (refused weight, required fields marked) and of the practice window.
    void screenshots() {
        const QString dir = testsupport::scratchDir(QStringLiteral("shots"));
        win()->resize(1100, 760);
        typePatient(QStringLiteral("O'Brien"), QStringLiteral("Hélène"), QStringLiteral("01021980"),
                    QStringLiteral("72,5,3"));
        QVERIFY(win()->grab().save(QDir(dir).filePath(QStringLiteral("patient_page.png"))));
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            auto* w = static_cast<PracticeDialog*>(d);
            typeText(w->nameField(), QStringLiteral("Cabinet d'Hélène"));
            typeText(w->mailField(), QStringLiteral("contact@cabinet.fr"));
            typeText(w->webField(), QStringLiteral("www.cabinet.fr"));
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
    return testsupport::runOnBackends(test, argc, argv);
}
#include "tst_app_patient_entry.moc"
