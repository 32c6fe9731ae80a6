// The start of the practice program, step by step: settings, one instance per practice home, splash,
// database version, data module with its table checks, engine and main window, the other long-lived
// windows, the CNIL notice.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <memory>

namespace pelta {

class AppSettings;
class DataModule;
class EngineApi;
class InstanceChannel;
class MainWindow;

class Startup {
    Q_DECLARE_TR_FUNCTIONS(pelta::Startup)

public:
    // `engine` outlives the Startup.
    Startup(const QString& home, EngineApi& engine);
    ~Startup();

    enum Outcome { Ready, AlreadyRunning, Failed };
    // Runs every step up to the message loop. Ready: window() is shown. AlreadyRunning: the first instance
    // was asked to come forward, nothing else was touched. Failed: a message was shown, or the login box
    // asked for by the options was left (exit code 5); exitCode() tells why.
    Outcome run();
    // On a new home (no database yet), first ask which devices the practice works with (an installed
    // program does; the build tree and the tests start on simulated devices). "&Quitter" ends the start
    // before anything is made (exit code 6).
    void askDevicesOnNewHome(bool ask) { m_askDevices = ask; }
    int exitCode() const { return m_exitCode; }
    MainWindow* window() const { return m_window.get(); }
    DataModule* data() const { return m_data.get(); }
    AppSettings* settings() const { return m_settings.get(); }
    InstanceChannel* channel() const { return m_channel.get(); }
    const QString& home() const { return m_home; }

private:
    QString m_home;
    EngineApi& m_engine;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<DataModule> m_data;
    std::unique_ptr<InstanceChannel> m_channel;
    std::unique_ptr<MainWindow> m_window;
    int m_exitCode = 0;
    bool m_askDevices = false;
};

// The command line: pelta99 [--home DIR] [--devices simulated] [--check-start]. Returns the exit status.
int runPelta(int argc, char** argv);

} // namespace pelta
