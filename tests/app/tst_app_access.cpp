// Access to the medical records when the practice asks for it: the login box at start-up, the password of
// another user before the options switch to that user, and the lock after the idle time, which keeps an edit
// in progress. Off by default.
#include "app_fixture.h"
#include "app_settings.h"
#include "data_module.h"
#include "devices_dialog.h"
#include "fake_engine.h"
#include "idle_lock.h"
#include "login_dialog.h"
#include "main_window.h"
#include "options_dialog.h"
#include "scripted_dialogs.h"
#include "search_dialog.h"
#include "startup.h"
#include "store/query.h"
#include "testbackend.h"
#include "users.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

using namespace pelta;

class TestAppAccess : public QObject {
    Q_OBJECT

    QString m_home;
    std::unique_ptr<FakeEngine> m_engine;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<Startup> m_startup;
    int m_marie = 0;
    int m_failures = 0;

    MainWindow* win() { return m_startup->window(); }
    DataModule* data() { return m_startup->data(); }

    template <typename A, typename B> void expectEqual(const A& a, const B& b, const char* what) {
        if (!(a == b)) {
            ++m_failures;
            qWarning("%s differs", what);
        }
    }

    // The practice asks for passwords (as the options window stores it) and has a second user, MARIE.
    void askForPasswords(bool on) {
        AppSettings settings(m_home);
        QVERIFY(settings.load(nullptr));
        settings.setWordBool("Options", "cbAskPassword_Checked", on);
        settings.setInteger("Options", "LockMinutes_Value", 3);
        QVERIFY(settings.save(nullptr));
    }

    // A login box script: the password typed key by key, then Enter.
    static std::function<int(QDialog*)> typePassword(const QString& password, int* user = nullptr,
                                                     const QString& userName = {}) {
        return [=](QDialog* d) {
            auto* login = static_cast<LoginDialog*>(d);
            login->show(); // Enter presses the default button of a window shown
            if (!userName.isEmpty())
                login->userList()->setCurrentIndex(login->userList()->findText(userName));
            if (user) *user = login->userKey();
            QTest::keyClicks(login->passwordField(), password);
            QTest::keyClick(login->passwordField(), Qt::Key_Return);
            return login->result();
        };
    }

    void start(Startup::Outcome expected) {
        m_startup = std::make_unique<Startup>(m_home, *m_engine);
        QCOMPARE(m_startup->run(), expected);
    }

private slots:
    void init() {
        m_engine = std::make_unique<FakeEngine>();
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_home = apptest::freshHome(QStringLiteral("access"));
        // MARIE is added by a first run of the program, as the users window would.
        start(Startup::Ready);
        Users users(data()->db(), data()->tUsers());
        QCOMPARE(users.create(QStringLiteral("Marie"), QStringLiteral("s3cret.1")).kind, UserResult::Done);
        m_marie = data()->tUsers().asInteger(QStringLiteral("PK_USE"));
        m_startup.reset();
        m_failures = 0;
    }
    void cleanup() {
        m_startup.reset();
        m_dialogs.reset();
        m_engine.reset();
    }

    // The first start of an installed program on a new home asks which devices the practice works with.
    // "&Quitter" makes nothing; the simulated devices put "(démonstration)" in the title; the practice's own
    // plate and port, chosen and typed in the window, go into the home and the options name them.
    void firstStartAsksForTheDevices() {
        const auto firstStart = [this](const QString& home, std::function<int(QDialog*)> answer) {
            m_dialogs->scripts.enqueue(std::move(answer));
            m_startup = std::make_unique<Startup>(home, *m_engine);
            m_startup->askDevicesOnNewHome(true);
            return m_startup->run();
        };
        const QString left = testsupport::scratchDir(QStringLiteral("first-start-left"));
        QCOMPARE(firstStart(left, [](QDialog*) { return int(QDialog::Rejected); }), Startup::Failed);
        QCOMPARE(m_startup->exitCode(), 6);
        QVERIFY(!QFileInfo::exists(left + QStringLiteral("/DATA")));
        m_startup.reset();

        const QString demo = testsupport::scratchDir(QStringLiteral("first-start-demo"));
        QCOMPARE(firstStart(demo,
                            [](QDialog* d) {
                                d->show();
                                QTest::keyClick(d, Qt::Key_Return); // "&Ok" on the simulated devices
                                return d->result();
                            }),
                 Startup::Ready);
        QVERIFY2(win()->windowTitle().startsWith(QStringLiteral("pelta (démonstration)")),
                 qPrintable(win()->windowTitle()));
        QCOMPARE(win()->options()->findChild<QLabel*>(QStringLiteral("lbDevices"))->text(),
                 QStringLiteral("Appareils simulés"));
        m_startup.reset();

        const QString own = testsupport::scratchDir(QStringLiteral("first-start-own"));
        QCOMPARE(firstStart(own,
                            [](QDialog* d) {
                                auto* q = static_cast<DevicesDialog*>(d);
                                q->show();
                                // On the round button: the rest of the row does not take the click.
                                QTest::mouseClick(q->ownChoice(), Qt::LeftButton, {},
                                                  QPoint(6, q->ownChoice()->height() / 2));
                                q->plateList()->setCurrentText(QStringLiteral("WIN_SL"));
                                q->interfaceList()->setCurrentText(QStringLiteral("USB"));
                                QTest::keyClicks(q->portField(), QStringLiteral("/dev/ttyUSB0"));
                                QTest::keyClick(q->portField(), Qt::Key_Return);
                                return q->result();
                            }),
                 Startup::Ready);
        QCOMPARE(win()->windowTitle(), QStringLiteral("pelta"));
        QCOMPARE(win()->options()->findChild<QLabel*>(QStringLiteral("lbDevices"))->text(),
                 QStringLiteral("Plate-forme WIN_SL (USB), plate-forme de force : /dev/ttyUSB0"));
    }

    // Off by default: the program starts without a login box and never locks.
    void offByDefault() {
        start(Startup::Ready);
        QVERIFY(m_dialogs->messages.isEmpty());
        QVERIFY(win()->idleLock());
        QVERIFY(!win()->idleLock()->isOn());
        QVERIFY(!win()->idleLock()->timer()->isActive());
    }

    // At start-up: a wrong password is refused and asked again, the right one opens the program as that
    // user; leaving the box ends the start.
    void loginAtStart() {
        askForPasswords(true);
        int chosen = 0;
        // A refused password leaves the box open: the same box takes the second try.
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            auto* login = static_cast<LoginDialog*>(d);
            login->show();
            login->userList()->setCurrentIndex(login->userList()->findText(QStringLiteral("MARIE")));
            QTest::keyClicks(login->passwordField(), QStringLiteral("wrong"));
            QTest::keyClick(login->passwordField(), Qt::Key_Return);
            expectEqual(login->result(), int(QDialog::Rejected), "wrong password refused");
            expectEqual(login->passwordField()->text(), QString(), "password emptied");
            QTest::keyClicks(login->passwordField(), QStringLiteral("s3cret.1"));
            QTest::keyClick(login->passwordField(), Qt::Key_Return);
            chosen = login->userKey();
            return login->result();
        });
        start(Startup::Ready);
        QCOMPARE(m_failures, 0);
        QCOMPARE(m_dialogs->messages, QStringList{QStringLiteral("Mot de passe incorrect !")});
        QCOMPARE(chosen, m_marie);
        QCOMPARE(win()->options()->currentUser(), m_marie);
        QVERIFY(win()->idleLock()->isOn());
        QCOMPARE(win()->idleLock()->timer()->interval(), 3 * 60 * 1000);
        m_startup.reset();

        // "&Quitter" in the box: the program does not start.
        m_dialogs->scripts.enqueue([](QDialog* d) {
            d->reject();
            return d->result();
        });
        start(Startup::Failed);
        QCOMPARE(m_startup->exitCode(), 5);
    }

    // Switching user in the options asks that user's password; without it the user stays.
    void switchingUserAsksItsPassword() {
        askForPasswords(true);
        m_dialogs->scripts.enqueue(typePassword(QString())); // ADMIN has no password yet
        start(Startup::Ready);
        const int admin = win()->options()->currentUser();
        QVERIFY(admin != m_marie);
        auto chooseMarie = [&](std::function<int(QDialog*)> login) {
            m_dialogs->scripts.enqueue([&, login](QDialog* d) {
                auto* options = static_cast<OptionsDialog*>(d);
                options->show();
                QComboBox* users = options->userList();
                users->setFocus();
                // The user list, answered with the keyboard: the next entry after ADMIN is MARIE.
                m_dialogs->scripts.prepend(login);
                QTest::keyClick(users, Qt::Key_Down);
                options->hide();
                return int(QDialog::Accepted);
            });
            win()->openOptions();
        };
        chooseMarie([](QDialog* d) {
            auto* login = static_cast<LoginDialog*>(d);
            login->show();
            QTest::keyClicks(login->passwordField(), QStringLiteral("nope"));
            QTest::keyClick(login->passwordField(), Qt::Key_Return);
            d->reject(); // "&Annuler" after the refusal
            return d->result();
        });
        QCOMPARE(win()->options()->currentUser(), admin);
        QCOMPARE(win()->options()->userList()->currentData().toInt(), admin);
        QCOMPARE(m_dialogs->messages, QStringList{QStringLiteral("Mot de passe incorrect !")});
        chooseMarie(typePassword(QStringLiteral("s3cret.1")));
        QCOMPARE(win()->options()->currentUser(), m_marie);
        QVERIFY(m_dialogs->scripts.isEmpty());
    }

    // A window left open above the main window (here the search window, on a patient) is covered too, and
    // stays covered when it is resized; after the password it shows again as it was.
    void idleLockCoversOpenWindows() {
        askForPasswords(true);
        apptest::addPatient(m_home, QStringLiteral("Durand"), QStringLiteral("Anne"), 1, 1, 1);
        m_dialogs->scripts.enqueue(
            typePassword(QStringLiteral("s3cret.1"), nullptr, QStringLiteral("MARIE")));
        start(Startup::Ready);
        // Only what a cover shows can be seen at a point of a locked window.
        auto covered = [](QWidget* window) {
            auto* cover =
                window->findChild<QWidget*>(QStringLiteral("lockCover"), Qt::FindDirectChildrenOnly);
            if (!cover || !cover->isVisible() || cover->geometry() != window->rect()) return false;
            for (const QPoint at :
                 {window->rect().center(), QPoint(5, 5), window->rect().bottomRight() - QPoint(5, 5)}) {
                QWidget* shown = window->childAt(at);
                if (shown != cover && !cover->isAncestorOf(shown)) return false;
            }
            return true;
        };
        QString detailsWhileLocked;
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            auto* search = static_cast<SearchDialog*>(d);
            search->resize(900, 600);
            search->show();
            expectEqual(QTest::qWaitForWindowExposed(search), true, "search window shown");
            detailsWhileLocked = search->detailText();
            m_dialogs->scripts.enqueue([&, search](QDialog* login) {
                expectEqual(covered(win()), true, "main window covered");
                expectEqual(covered(search), true, "search window covered");
                search->resize(1000, 700);
                QApplication::processEvents();
                expectEqual(covered(search), true, "search window covered after a resize");
                return typePassword(QStringLiteral("s3cret.1"))(login);
            });
            QMetaObject::invokeMethod(win()->idleLock()->timer(), "timeout");
            expectEqual(search->findChild<QWidget*>(QStringLiteral("lockCover")) == nullptr, true,
                        "search window uncovered");
            expectEqual(search->isVisible(), true, "search window still open");
            expectEqual(search->detailText(), detailsWhileLocked, "same patient shown");
            return int(SearchDialog::Quit);
        });
        QTest::keyClick(win(), Qt::Key_F3);
        QCOMPARE(m_failures, 0);
        QVERIFY(m_dialogs->scripts.isEmpty());
        QVERIFY(detailsWhileLocked.contains(QStringLiteral("Durand")));
        QVERIFY(!win()->idleLock()->isLocked());
    }

    // After the idle time the window is covered and asks the password; the new patient being typed is still
    // there afterwards and can be validated.
    void idleLockKeepsTheEdit() {
        askForPasswords(true);
        m_dialogs->scripts.enqueue(
            typePassword(QStringLiteral("s3cret.1"), nullptr, QStringLiteral("MARIE")));
        start(Startup::Ready);
        win()->showPage(MainWindow::PatientPage);
        QTest::keyClick(win(), Qt::Key_F2);
        auto* name = qobject_cast<QLineEdit*>(win()->field(0, QStringLiteral("NOM")));
        QTest::keyClicks(name, QStringLiteral("Lefevre"));
        QWidget* cover = nullptr;
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            cover = win()->findChild<QWidget*>(QStringLiteral("lockCover"));
            expectEqual(cover && cover->isVisible(), true, "window covered");
            expectEqual(cover && cover->geometry() == win()->rect(), true, "whole window covered");
            auto* login = static_cast<LoginDialog*>(d);
            login->show();
            expectEqual(login->userKey(), m_marie, "the current user's password");
            expectEqual(login->userList()->isEnabled(), false, "no other user");
            // Escape does not take the lock away.
            QTest::keyClick(login, Qt::Key_Escape);
            expectEqual(login->result(), int(QDialog::Rejected), "still asking");
            QTest::keyClicks(login->passwordField(), QStringLiteral("wrong"));
            QTest::keyClick(login->passwordField(), Qt::Key_Return);
            return login->result();
        });
        m_dialogs->scripts.enqueue(typePassword(QStringLiteral("s3cret.1")));
        QMetaObject::invokeMethod(win()->idleLock()->timer(), "timeout");
        QCOMPARE(m_failures, 0);
        QVERIFY(m_dialogs->scripts.isEmpty());
        QCOMPARE(m_dialogs->messages, QStringList{QStringLiteral("Mot de passe incorrect !")});
        QVERIFY(!win()->findChild<QWidget*>(QStringLiteral("lockCover")));
        QVERIFY(!win()->idleLock()->isLocked());
        QVERIFY(win()->idleLock()->timer()->isActive());
        QCOMPARE(win()->editPage(), 0);
        QCOMPARE(name->text(), QStringLiteral("Lefevre"));
        QTest::keyClicks(qobject_cast<QLineEdit*>(win()->field(0, QStringLiteral("PRENOM"))),
                         QStringLiteral("Anne"));
        QTest::keyClicks(qobject_cast<QLineEdit*>(win()->field(0, QStringLiteral("BIRTHDT"))),
                         QStringLiteral("01021980"));
        QTest::keyClicks(qobject_cast<QLineEdit*>(win()->field(0, QStringLiteral("POINTURE"))),
                         QStringLiteral("38"));
        QTest::keyClicks(qobject_cast<QLineEdit*>(win()->field(0, QStringLiteral("POIDS"))),
                         QStringLiteral("61,5"));
        QTest::keyClick(win(), Qt::Key_F5);
        store::Query q = data()->db().query(QStringLiteral("SELECT NOM, POIDS FROM Patient"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Lefevre"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("61,5"));
    }

    // The login box, for the eye.
    void screenshot() {
        start(Startup::Ready);
        const QString dir = testsupport::scratchDir(QStringLiteral("shots"));
        LoginDialog login(*data(), LoginDialog::Purpose::Start, 1, win());
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        QTest::keyClicks(login.passwordField(), QStringLiteral("abc"));
        QVERIFY(login.grab().save(QDir(dir).filePath(QStringLiteral("login.png"))));
        qInfo("screenshot in %s", qPrintable(dir));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestAppAccess test;
    return testsupport::runOnBackends(test, argc, argv);
}
#include "tst_app_access.moc"
