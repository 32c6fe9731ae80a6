// "Options de configuration": display, colours, users, backup and walking phases. The window lives as long
// as the main window; it reads its settings from PELTA.INI when created and writes them back when the
// program closes, and pushes its values into the engine.
#pragma once

#include "captions.h"

#include <QDialog>
#include <QMap>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace pelta {

class AppSettings;
class DataModule;
class EngineApi;

class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    OptionsDialog(AppSettings& settings, DataModule& data, EngineApi& engine, QWidget* parent = nullptr);

    // Reads the stored options and sends them to the engine (once, at start-up).
    void initialise();
    // Refreshes what the window shows each time it opens: the engine's filter, the counts and sizes.
    void activate();
    // "&Quitter": sends the values to the engine and closes with OK.
    void quit();
    // Writes the window's options into the settings (not to disk).
    void saveSettings();

    int currentUser() const { return m_currentUser; }
    void setCurrentUser(int key);
    int animationInterval() const;
    bool userFilterAllowed() const;

    // "Taille DB :": "< 1 mo" below 1000 KB, "%5.1f Mo" of KB / 1000, "%5.1f Go" of KB / 1000000.
    static QString formatSize(qint64 bytes);

    QCheckBox* check(const QString& name) const;
    QRadioButton* radio(const QString& name) const;
    QLineEdit* edit(const QString& name) const;
    QSpinBox* spin(const QString& name) const;
    QSlider* speed() const { return m_speed; }
    QComboBox* userList() const { return m_users; }
    QLabel* countLabel(int which) const { return m_counts[which]; } // 0 patients ... 4 videos

signals:
    void userChanged(int key);
    void displayChanged();
    // The backup period changed: the count of closes starts again from 0.
    void backupCountReset();

protected:
    void changeEvent(QEvent* e) override;

private:
    Captions m_captions;
    void sendResolution();
    void sendDisplay();
    void phaseLeft();
    void fillUsers();
    void swatchClicked(int slot);

    AppSettings& m_settings;
    DataModule& m_data;
    EngineApi& m_engine;
    QTabWidget* m_tabs;
    QMap<QString, QCheckBox*> m_checks;
    QMap<QString, QRadioButton*> m_radios;
    QMap<QString, QLineEdit*> m_edits;
    QMap<QString, QSpinBox*> m_spins;
    QMap<int, QPushButton*> m_swatches;
    QSlider* m_speed;
    QComboBox* m_users;
    QLineEdit* m_currentUserField;
    QComboBox* m_system;
    QComboBox* m_pressure;
    QLabel* m_counts[5];
    int m_currentUser = 1;
    int m_userAtOpen = 1;
};

} // namespace pelta
