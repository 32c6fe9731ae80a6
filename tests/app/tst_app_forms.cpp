// The patient and examination forms as a practitioner fills them, with the mouse and the clipboard: a new
// prescriber added from the examination, clicks into the middle of the number fields, names longer than
// their column, pasted tabs and line breaks, phone numbers; and a user's password typed twice.
#include "app_fixture.h"
#include "data_module.h"
#include "fake_engine.h"
#include "main_window.h"
#include "scripted_dialogs.h"
#include "startup.h"
#include "store/database.h"
#include "store/query.h"
#include "testbackend.h"
#include "typing.h"
#include "users.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolTip>

using namespace pelta;

namespace {

using apptest::scalar;

using apptest::typeText;

// Pastes through the system clipboard and Ctrl+V, not setText, so the field's own paste handling
// decides what is kept. The clipboard is shared by the whole application, so each paste replaces
// the previous text.
void paste(QLineEdit* field, const QString& text) {
    QApplication::clipboard()->setText(text);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

// A message box takes the focus from the field that asked, and gives it back when it closes.
class FocusTakingDialogs : public ScriptedDialogs {
public:
    // The answer is whatever ScriptedDialogs gives; only the focus changes. The asking field loses
    // focus and gets it back, so any code that runs when a field is left or entered runs again
    // around each question. If no widget had focus, none is given focus afterwards.
    bool confirm(QWidget* parent, const QString& text) override {
        QWidget* had = QApplication::focusWidget();
        if (had) had->clearFocus();
        const bool answer = ScriptedDialogs::confirm(parent, text);
        if (had) had->setFocus();
        return answer;
    }
};

// Read when the data rows are built, so expected texts use the separator of the default locale at
// that moment: "39" + point() + "5" is "39,5" under a French default and "39.5" under C.
QString point() {
    return QLocale().decimalPoint();
}

} // namespace

// Every test function and every data row gets a new home, engine, dialogs and Startup from init(),
// and cleanup() releases them.
class TestAppForms : public QObject {
    Q_OBJECT

    QString m_home;
    // Startup is given this engine by reference, so the engine must outlive m_startup; cleanup()
    // resets them in that order.
    std::unique_ptr<FakeEngine> m_engine;
    // Tests queue answers here (inputAnswers, scripts) and read back what was asked
    // (confirmations, messages).
    std::unique_ptr<FocusTakingDialogs> m_dialogs;
    std::unique_ptr<Startup> m_startup;

    MainWindow* win() { return m_startup->window(); }
    DataModule* data() { return m_startup->data(); }
    // qobject_cast gives nullptr when the named field is missing or is not a QLineEdit.
    QLineEdit* lineField(int page, const char* name) {
        return qobject_cast<QLineEdit*>(win()->field(page, QString::fromLatin1(name)));
    }
    // The SELECT has no WHERE clause, so the result only means something while the table holds the
    // single row the test created.
    QString stored(const char* table, const char* field) {
        return scalar(data(),
                      QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(field), QLatin1String(table)))
            .toString();
    }

    // F2 and the required fields of a patient, except those in `skip`.
    void startPatient(const QStringList& skip = {}) {
        // The patient page must be current so that F2 opens a new patient on edit page 0.
        win()->showPage(MainWindow::PatientPage);
        QTest::keyClick(win(), Qt::Key_F2);
        QCOMPARE(win()->editPage(), 0);
        // The birth date is typed as bare digits; the field shows it as "01/02/1980" (see
        // clickInTheMiddleThenType).
        const std::pair<const char*, const char*> fields[] = {{"NOM", "Martin"},
                                                              {"PRENOM", "Anne"},
                                                              {"BIRTHDT", "01021980"},
                                                              {"POINTURE", "38"},
                                                              {"POIDS", "61"}};
        // A skipped field stays empty, so the calling test can fill it in its own way, for example
        // by a click in its middle or by a paste.
        for (const auto& [name, text] : fields)
            if (!skip.contains(QLatin1String(name))) typeText(lineField(0, name), QString::fromLatin1(text));
    }

    // Clicks at the centre of the field's rectangle, so the caret would land mid-field unless the
    // field moves it back to the start.
    void clickMiddle(QLineEdit* field) {
        QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
    }

private slots:
    // The window is shown and must be active: key clicks and focus changes, and the tooltip read
    // later, depend on it. Startup::run must return Ready or the test function stops here.
    void init() {
        m_engine = std::make_unique<FakeEngine>();
        m_dialogs = std::make_unique<FocusTakingDialogs>();
        m_home = apptest::freshHome(QStringLiteral("forms"));
        m_startup = std::make_unique<Startup>(m_home, *m_engine);
        QCOMPARE(m_startup->run(), Startup::Ready);
        win()->resize(1200, 800);
        win()->show();
        QVERIFY(QTest::qWaitForWindowActive(win()));
    }
    // The order matters: Startup holds a reference to the engine and is released first.
    void cleanup() {
        m_startup.reset();
        m_dialogs.reset();
        m_engine.reset();
    }

    // A prescriber typed in the examination and confirmed with Enter: one question, and the prescriber
    // stays chosen, on the screen and in the examination stored. One already in the list under the name
    // and first name given is chosen without a word.
    void prescriberAddedWithOneQuestion_data() {
        QTest::addColumn<bool>("alreadyListed");
        QTest::newRow("new prescriber") << false;
        QTest::newRow("listed under that first name") << true;
    }
    void prescriberAddedWithOneQuestion() {
        QFETCH(bool, alreadyListed);
        // With this row already present, the same answers must lead to the listed prescriber: the
        // test still expects one Pres row at the end.
        if (alreadyListed)
            data()->db().execute(
                QStringLiteral("INSERT INTO Pres (NOM, PRENOM) VALUES ('Dupuy Jean', 'Paul')"));
        startPatient();
        QTest::keyClick(win(), Qt::Key_F5);
        QCOMPARE(win()->editPage(), 1); // the new examination
        auto* box = qobject_cast<QComboBox*>(win()->field(1, QStringLiteral("FK_PRE")));
        QVERIFY(box);
        box->setFocus();
        QVERIFY(box->hasFocus() || box->lineEdit()->hasFocus());
        // Queued before typing so the name and first name are waiting when the add step asks for
        // them.
        m_dialogs->inputAnswers.enqueue({QStringLiteral("Dupuy Jean"), QStringLiteral("Paul")});
        typeText(box->lineEdit(), QStringLiteral("Dupuy Jean"));
        // Return triggers the question; FocusTakingDialogs moves the focus away and back around
        // it.
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        // In both data rows exactly one confirmation is expected, with the typed name quoted.
        QCOMPARE(m_dialogs->confirmations,
                 QStringList{QStringLiteral("Ajout du prescripteur : \"Dupuy Jean\"")});
        QCOMPARE(m_dialogs->messages, QStringList());
        // The combo shows NOM and PRENOM joined by a space: "Dupuy Jean" + "Paul".
        QCOMPARE(box->currentText(), QStringLiteral("Dupuy Jean Paul"));
        // Leaving the field and validating asks nothing more.
        QTest::keyClick(box->lineEdit(), Qt::Key_Tab);
        QTest::keyClick(win(), Qt::Key_F5);
        // -1 means nothing is in edit any more: F5 validated the examination.
        QCOMPARE(win()->editPage(), -1);
        QCOMPARE(m_dialogs->confirmations.size(), 1);
        QCOMPARE(m_dialogs->messages, QStringList());
        // One row in both data rows, so a prescriber listed beforehand is not added twice.
        QCOMPARE(scalar(data(), QStringLiteral("SELECT count(*) FROM Pres")).toInt(), 1);
        QCOMPARE(
            scalar(data(), QStringLiteral("SELECT p.PRENOM FROM Examen e JOIN Pres p ON p.PK_PRE = e.FK_PRE"))
                .toString(),
            QStringLiteral("Paul"));
    }

    // A click anywhere in an empty number or date field types from its start; what is shown and stored is
    // what was typed, without the blanks or the lone decimal point of a half-typed size.
    void clickInTheMiddleThenType_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown"); // after validation
        QTest::addColumn<QString>("stored");
        QTest::newRow("height") << "TAILLE"
                                << "168"
                                << "168"
                                << "168";
        QTest::newRow("shoe size") << "POINTURE"
                                   << "39"
                                   << "39"
                                   << "39";
        // A trailing lone point is dropped: "39." is shown and stored as "39".
        QTest::newRow("shoe size with its point") << "POINTURE"
                                                  << "39."
                                                  << "39"
                                                  << "39";
        QTest::newRow("half shoe size") << "POINTURE"
                                        << "39.5"
                                        << "39" + point() + "5"
                                        << "39" + point() + "5";
        // A comma typed where a point is expected gives the same result as "39.5".
        QTest::newRow("half shoe size, comma") << "POINTURE"
                                               << "39,5"
                                               << "39" + point() + "5"
                                               << "39" + point() + "5";
        // The date column comes back as a QDate and is compared as ISO text: "01021980" gives
        // "1980-02-01".
        QTest::newRow("birth date") << "BIRTHDT"
                                    << "01021980"
                                    << "01/02/1980"
                                    << "1980-02-01";
    }
    void clickInTheMiddleThenType() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        // The field under test is skipped so it is still empty when clicked.
        startPatient({field});
        QLineEdit* edit = lineField(0, qPrintable(field));
        clickMiddle(edit);
        typeText(edit, typed);
        // No underscore may remain in the displayed text after typing.
        QVERIFY2(!edit->displayText().contains(QLatin1Char('_')), qPrintable(edit->displayText()));
        // From the patient in edit, F5 validates it and opens a new examination, hence edit page
        // 1.
        QTest::keyClick(win(), Qt::Key_F5);
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join(QLatin1Char('|'))));
        QCOMPARE(win()->editPage(), 1);
        QCOMPARE(lineField(0, qPrintable(field))->displayText(), shown);
        const QVariant value = scalar(data(), QStringLiteral("SELECT %1 FROM Patient").arg(field));
        QCOMPARE(value.typeId() == QMetaType::QDate ? value.toDate().toString(Qt::ISODate) : value.toString(),
                 stored);
    }

    // A name typed or pasted past its column stops at the column's length and says so.
    void fullFieldSaysSo_data() {
        QTest::addColumn<bool>("pasted");
        QTest::newRow("typed") << false;
        QTest::newRow("pasted") << true;
    }
    // Both rows type or paste the same 38-character name; only the first 30 characters may remain.
    void fullFieldSaysSo() {
        QFETCH(bool, pasted);
        startPatient({QStringLiteral("NOM")});
        QLineEdit* name = lineField(0, "NOM");
        const QString longName = QStringLiteral("De La Rochefoucauld-Montbazon-Guéméné");
        QVERIFY(longName.size() > 30);
        if (pasted)
            paste(name, longName);
        else
            typeText(name, longName);
        QCOMPARE(name->text(), longName.left(30));
        const QString said = QStringLiteral("Au plus 30 caractères dans ce champ");
        // The same sentence must appear both in the status bar and as the current tooltip.
        QCOMPARE(win()->statusBar()->currentMessage(), said);
        QCOMPARE(QToolTip::text(), said);
        QTest::keyClick(win(), Qt::Key_F5);
        // The truncated text is what gets stored, not the full name.
        QCOMPARE(stored("Patient", "NOM"), longName.left(30));
    }

    // Pasted text keeps no tab or line break in a one-line field; a phone number keeps digits, spaces and
    // + . - ( ), typed or pasted.
    void oneLineAndPhoneFields_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // The tab becomes a space and the trailing "\r\n" disappears: "Anne\tMarie\r\n" gives
        // "Anne Marie".
        QTest::newRow("name with a tab and a line break") << "PRENOM"
                                                          << "Anne\tMarie\r\n"
                                                          << ""
                                                          << "Anne Marie";
        QTest::newRow("address of two lines") << "ADRESSE"
                                              << "12 rue\nde la Paix"
                                              << ""
                                              << "12 rue de la Paix";
        // "Tél : " is removed, and the tab inside the number is dropped rather than turned into a
        // space: "45\t67" becomes "4567".
        QTest::newRow("phone pasted with words") << "TELOFF"
                                                 << "Tél : +33 (0)1.23-45\t67 89"
                                                 << ""
                                                 << "+33 (0)1.23-4567 89";
        // Only the letters go; the spaces on both sides of "ab" stay, which leaves two spaces
        // between "12" and "34".
        QTest::newRow("phone typed with letters") << "TELPRV"
                                                  << ""
                                                  << "06 12 ab 34"
                                                  << "06 12  34";
    }
    void oneLineAndPhoneFields() {
        QFETCH(QString, field);
        QFETCH(QString, pasted);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        startPatient({field});
        QLineEdit* edit = lineField(0, qPrintable(field));
        // Rows with nothing to paste only type, and rows with nothing to type only paste.
        if (!pasted.isEmpty()) paste(edit, pasted);
        typeText(edit, typed);
        // The screen text is compared after trimming, while the stored value must match exactly.
        QCOMPARE(edit->text().trimmed(), stored);
        QTest::keyClick(win(), Qt::Key_F5);
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join(QLatin1Char('|'))));
        QCOMPARE(scalar(data(), QStringLiteral("SELECT %1 FROM Patient").arg(field)).toString(), stored);
    }

    // A new user's password is typed twice; "Ok" with two different typings keeps the window open with a
    // word of why, and stores nothing.
    void passwordTypedTwice() {
        // Both locals are captured by reference in the second script and read after openUsers()
        // returns; -1 stays if that script never reaches its Ok click.
        int firstTry = -1;
        QString problem;
        // Answers the first window: F2 opens the new-user form, which takes the next queued script
        // before this one returns Accepted.
        m_dialogs->scripts.enqueue([](QDialog* d) {
            QTest::keyClick(d, Qt::Key_F2);
            return int(QDialog::Accepted);
        });
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            d->show();
            auto* name = d->findChild<QLineEdit*>(QStringLiteral("userName"));
            auto* password = d->findChild<QLineEdit*>(QStringLiteral("userPassword"));
            auto* again = d->findChild<QLineEdit*>(QStringLiteral("userPasswordAgain"));
            auto* buttons = d->findChild<QDialogButtonBox*>();
            // A missing widget rejects the form, which then fails the checks after openUsers().
            if (!name || !password || !again || !buttons) return int(QDialog::Rejected);
            QAbstractButton* ok = nullptr;
            for (QAbstractButton* b : buttons->buttons())
                if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole) ok = b;
            if (!ok) return int(QDialog::Rejected);
            QTest::keyClicks(name, QStringLiteral("durand"));
            QTest::keyClicks(password, QStringLiteral("secret.1"));
            QTest::keyClicks(again, QStringLiteral("secret.2"));
            QTest::mouseClick(ok, Qt::LeftButton);
            firstTry = d->result();
            problem = d->findChild<QLabel*>(QStringLiteral("userPasswordProblem"))->text();
            d->grab().save(QDir(testsupport::scratchDir(QStringLiteral("shots")))
                               .filePath(QStringLiteral("forms_password_twice.png")));
            // Typed without clearing first, so the two typings match only if the form emptied the
            // repeated field after the refused Ok.
            QTest::keyClicks(again, QStringLiteral("secret.1"));
            QTest::mouseClick(ok, Qt::LeftButton);
            return d->result();
        });
        win()->openUsers();
        QCOMPARE(firstTry, 0);
        QVERIFY2(problem.contains(QStringLiteral("mots de passe")), qPrintable(problem));
        // The name was typed as "durand" but is looked up as 'DURAND', so the form is expected to
        // store it in upper case.
        const int key =
            scalar(data(), QStringLiteral("SELECT PK_USE FROM USERS WHERE NOM = 'DURAND'")).toInt();
        QVERIFY(key > 0);
        // Both passwords are checked against the stored user: the second typing must match and the
        // first must not.
        Users users(data()->db(), data()->tUsers());
        QVERIFY(users.passwordMatches(key, QStringLiteral("secret.1")));
        QVERIFY(!users.passwordMatches(key, QStringLiteral("secret.2")));
    }

    // The forms for the eye.
    void screenshots() {
        const QString dir = testsupport::scratchDir(QStringLiteral("shots"));
        startPatient({QStringLiteral("NOM")});
        // Typed past the column, so the shot shows the truncated name and its notice.
        typeText(lineField(0, "NOM"), QStringLiteral("De La Rochefoucauld-Montbazon-Guéméné"));
        QVERIFY(win()->grab().save(QDir(dir).filePath(QStringLiteral("forms_patient_full_name.png"))));
        // F5 validates the patient and opens the examination page for the second shot.
        QTest::keyClick(win(), Qt::Key_F5);
        QVERIFY(win()->grab().save(QDir(dir).filePath(QStringLiteral("forms_exam.png"))));
        qInfo("screenshots in %s", qPrintable(dir));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestAppForms test;
    return testsupport::runOnBackends(test, argc, argv);
}
#include "tst_app_forms.moc"
