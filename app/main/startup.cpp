/*
 * Runs the practice program's start in a fixed order, and each failing step ends it with its own
 * exit code. A new home is prepared first, then the settings and engine files are checked, with
 * messages that do not stop the start. A second instance hands over to the first through the
 * instance channel. The database version, data module and main window follow behind a splash that
 * each step advances. runPelta parses the command line, builds the engine and the Startup, and
 * closes the engine on the way out whenever a main window was made.
 */
#include "startup.h"

#include "about_window.h"
#include "app_settings.h"
#include "check_messages.h"
#include "data_module.h"
#include "devices_dialog.h"
#include "dialogs.h"
#include "engine_api.h"
#include "instance_channel.h"
#include "login_dialog.h"
#include "main_window.h"
#include "options_dialog.h"
#include "practice_setup.h"
#include "schema/locations.h"
#include "table_check.h"
#include "translation/languages.h"
#include "unstored_recording.h"
#include "wait_window.h"

#include <practice/devices_in_use.h>
#include <practice/files.h>
#include <practice/home.h>
#include <practice/ini_file.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#include <QTextStream>
#include <QTimer>

#include <optional>

namespace pelta {

Startup::Startup(const QString& home, EngineApi& engine)
    : m_home(home)
    , m_engine(engine) {}

// The main window holds references to the data module, so it goes first; the data module then goes
// before the channel and the settings.
Startup::~Startup() {
    m_window.reset();
    m_data.reset();
}

Startup::Outcome Startup::run() {
    QString error;
    // The engine works in the same practice home.
    qputenv("PELTA_HOME", QFile::encodeName(m_home));
    // A home without a DATA entry counts as new: it is set up before the settings are read.
    if (!QFileInfo::exists(QDir(m_home).filePath(QStringLiteral("DATA")))) {
        // Stays empty when devices are not asked for, so only ensurePracticeHome runs.
        std::optional<practice::DevicesInUse> devices;
        if (m_askDevices) {
            DevicesDialog question(m_home);
            if (dialogs().run(&question) != QDialog::Accepted) {
                // Nothing has been created on the home yet when the question is left.
                m_exitCode = 6;
                return Failed;
            }
            devices = question.devices();
        }
        if (!ensurePracticeHome(m_home, &error) ||
            (devices && !devices->simulated && !practice::useRealDevices(m_home, *devices, &error))) {
            dialogs().error(nullptr, error, programCaption());
            m_exitCode = 1;
            return Failed;
        }
    }

    // 1. Settings.
    m_settings = std::make_unique<AppSettings>(m_home);
    // A failed load, a missing settings file, a missing engine file or a missing backup folder
    // each shows a message, and the start goes on.
    if (!m_settings->load(&error)) dialogs().error(nullptr, error, programCaption());
    if (!m_settings->fileExisted())
        dialogs().error(nullptr, tr("Fichier de configuration absent Pelta.ini"), programCaption());
    const QString engineIni =
        practice::findFileNoCase(m_home, QString::fromLatin1(practice::kEngineSettingsFile));
    if (!QFileInfo::exists(engineIni))
        dialogs().error(nullptr, tr("Fichier de configuration absent PeltaBox.ini"), programCaption());
    if (!QFileInfo(m_settings->backupDirectory()).isDir())
        dialogs().error(nullptr, tr("Le répertoire de sauvegarde n'existe pas"), programCaption());
    // The program's texts in the interface language of the settings (French needs nothing).
    engine::installTranslation(QStringLiteral("pelta99"), m_settings->language(), m_home);
    // Its numbers and Qt's own dialogs in that language too.
    engine::installInterfaceLocale(m_settings->language());
    practice::IniFile engineSettings;
    // The load result is not checked; plateName only feeds the splash.
    engineSettings.load(engineIni, nullptr);
    const QString plateName = engineSettings.text(QStringLiteral("PLATE"), QStringLiteral("Name"));

    // 2. One instance per practice home.
    switch (InstanceChannel::send(m_home, "raise", 2000)) {
    case InstanceChannel::Reach::Answered:
        return AlreadyRunning;
    case InstanceChannel::Reach::NoAnswer:
        dialogs().error(nullptr, tr("Pelta already running !"), programCaption());
        return AlreadyRunning;
    case InstanceChannel::Reach::NoInstance:
        break;
    }
    m_channel = std::make_unique<InstanceChannel>();
    // Listening only after the check lets a later start find this instance.
    m_channel->listen(m_home);

    // 3-4. Title, hourglass, splash.
    QApplication::setApplicationName(QStringLiteral("pelta"));
    // Every failure below that shows a message restores the cursor first, so the message is not
    // shown under the hourglass.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    AboutWindow splash(m_engine.version(), plateName);
    splash.show();
    splash.advance(5);
    QApplication::processEvents();

    // 5. Database version.
    const int version =
        m_engine.checkDbVersion(QString::fromLatin1(schema::kMainAlias), m_settings->createAlias());
    // A negative value is an error code from the engine; it is shown to the user, and the start
    // ends with exit code 2.
    if (version < 0) {
        QApplication::restoreOverrideCursor();
        dialogs().error(nullptr,
                        tr("Erreur de version de Base de donnée\n\rFermez Pelta et Lancez l'utilitaire "
                           "basetool (Code: %1)")
                            .arg(version),
                        programCaption());
        m_exitCode = 2;
        return Failed;
    }

    // 6. Data module.
    CheckMessages checks;
    m_data = std::make_unique<DataModule>();
    try {
        // open reports failure by throwing DataModuleError (exit code 3); the lambda forwards the
        // module's own progress steps to the splash.
        m_data->open(*m_settings, &checks, [&splash](int steps) { splash.advance(steps); });
    } catch (const DataModuleError& e) {
        QApplication::restoreOverrideCursor();
        dialogs().error(nullptr, e.message(), programCaption());
        m_exitCode = 3;
        return Failed;
    }
    splash.advance(15);

    // 7. Main window and engine.
    m_window = std::make_unique<MainWindow>(*m_settings, *m_data, m_engine);
    // A negative result ends the start with exit code 4 and no message here.
    if (m_window->initResult() < 0) {
        QApplication::restoreOverrideCursor();
        m_exitCode = 4;
        return Failed;
    }
    splash.advance(10);
    m_window->setDemonstration(practice::devicesInUse(m_home).simulated);
    // The window is the context object, so this connection goes away with the window.
    QObject::connect(m_channel.get(), &InstanceChannel::raiseRequested, m_window.get(), [w = m_window.get()] {
        w->showNormal();
        w->raise();
        w->activateWindow();
    });
    m_channel->setMessageHandler(
        [w = QPointer<MainWindow>(m_window.get())](int message, const QList<qint64>& p) {
            return w ? w->answerOutsideMessage(message, p) : QByteArray("error closing");
        });

    // 8. The other long-lived windows.
    splash.advance(30);
    m_window->createLongLivedWindows();
    splash.advance(30);

    // 9-10. Splash away, the login box when the practice asks for passwords, CNIL notice, window shown.
    splash.endSplash();
    QApplication::restoreOverrideCursor();
    if (m_settings->askPassword()) {
        // The splash is hidden so the login box is not covered by it.
        splash.hide();
        LoginDialog login(*m_data, LoginDialog::Purpose::Start, m_engine.lastUser());
        // Leaving the login box ends the start with exit code 5; an accepted login passes the user
        // key to the options window when there is one.
        if (dialogs().run(&login) != QDialog::Accepted) {
            m_exitCode = 5;
            return Failed;
        }
        if (OptionsDialog* options = m_window->options()) options->setCurrentUser(login.userKey());
    }
    // Setting the size before maximizing gives the window a restored size to return to.
    m_window->resize(1280, 1024);
    m_window->showMaximized();
    // Shown only when the InfoCnil flag is set and the interface language is 3; the flag is saved
    // as the opposite of the box's "don't show again".
    if (m_settings->infoCnil() && m_settings->language() == 3) {
        CnilDialog cnil(m_window.get());
        dialogs().run(&cnil);
        m_settings->setFlag("Main", "InfoCnil", !cnil.dontShowAgain());
    }
    // 11. Recordings the database refused before, which the engine kept: offered for storing now.
    if (offerKeptRecordings(m_window.get(), *m_data, m_engine) > 0) m_window->refreshRecords();
    return Ready;
}

int runPelta(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pelta"));
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption homeOption(QStringLiteral("home"), Startup::tr("Practice home"),
                                  QStringLiteral("DIR"));
    parser.addOption(homeOption);
    QCommandLineOption devicesOption(QStringLiteral("devices"),
                                     Startup::tr("On a new practice home, use these devices without asking "
                                                 "(\"simulated\")"),
                                     QStringLiteral("simulated"));
    parser.addOption(devicesOption);
    QCommandLineOption checkOption(
        QStringLiteral("check-start"),
        Startup::tr("Start, print the devices in use once the main window is shown, "
                    "and quit (an installation check)"));
    parser.addOption(checkOption);
    parser.process(app);
    // "simulated" is the only value --devices accepts; anything else ends with status 64 before
    // any window or engine exists.
    if (parser.isSet(devicesOption) && parser.value(devicesOption) != QLatin1String("simulated")) {
        QTextStream(stderr) << Startup::tr("pelta99: --devices takes \"simulated\"") << Qt::endl;
        return 64;
    }
    const QString home = practice::resolveHome(parser.value(homeOption));
    // The home folder is made before the engine and the Startup use it.
    QDir().mkpath(home);
    std::unique_ptr<EngineApi> engine = createPeltaboxEngine();
    Startup startup(home, *engine);
    // However the program ends (quit, a start that failed after the engine began, --check-start), the engine
    // closes its tables here, while Qt's database drivers are loaded: left to the end of the process, its
    // session would close them after Qt is gone, and the exit would crash.
    const auto closeEngine = qScopeGuard([&startup, &engine] {
        // A window exists only once run reached step 7, so earlier failures and AlreadyRunning do
        // not call exit().
        if (startup.window()) engine->exit();
    });
    // An installed program (share/pelta beside its folder) does not decide for the practice which devices a
    // new home uses; the build tree starts on simulated ones.
    const QDir programs(QCoreApplication::applicationDirPath());
    // The devices question is asked only when --devices is absent and share/pelta sits beside the
    // program's folder.
    startup.askDevicesOnNewHome(!parser.isSet(devicesOption) &&
                                programs.exists(QStringLiteral("../share/pelta")));
    switch (startup.run()) {
    case Startup::AlreadyRunning:
        return 0;
    case Startup::Failed:
        return startup.exitCode();
    case Startup::Ready:
        break;
    }
    if (parser.isSet(checkOption)) {
        // A zero-delay timer runs once the message loop has started, after the maximized window
        // has been shown.
        QTimer::singleShot(0, &app, [&startup] {
            const practice::DevicesInUse d = practice::devicesInUse(startup.home());
            QTextStream(stdout) << "pelta99: main window shown: "
                                << (startup.window() && startup.window()->isVisible() ? "yes" : "no")
                                << "\npelta99: title: " << startup.window()->windowTitle()
                                << "\npelta99: plate: " << d.plateName << " on " << d.interfaceName
                                << (d.simulated ? " (simulated)" : "") << Qt::endl;
            // exit(), not quit(): quit() first asks the windows to close, and the main window asks the user.
            QCoreApplication::exit(0);
        });
    }
    return app.exec();
}

} // namespace pelta
