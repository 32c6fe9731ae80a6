// The main window of basetool: the version, the advice to back up, and the upgrade, compression and import
// functions behind their version gates.
#pragma once

#include "window_messages.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QTimer;

namespace store {
class Database;
}

namespace basetool {

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // `db` (the practice database) outlives the window; `home` holds the logs and the settings files.
    MainWindow(store::Database& db, const QString& home, QWidget* parent = nullptr);

    void setMessageHook(MessageHook hook) { m_messages = std::move(hook); }

    QAction* upgradeAction() const { return m_upgradeAction; }
    QAction* compressAction() const { return m_compressAction; }
    QAction* importAction() const { return m_importAction; }
    QAction* importPatientsAction() const { return m_importPatientsAction; }
    QAction* hiddenImportAction() const { return m_hiddenImportAction; }
    // Keyboard shortcuts (Shift+J) are taken during the first five seconds only.
    bool acceptsShortcuts() const { return m_keyPreview; }

    // The version gates: true when the database version allows the function, else the message is shown.
    bool allowCompression();
    bool allowImport();

    // The text shown when the version is too old for a function.
    static QString incompatibleVersionText();

public slots:
    void openUpgrade();
    void openCompression();
    void openImport();
    void openAccessPatientsImport();
    void openAccessImport();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int databaseVersion();
    bool gate(int minimum);

    store::Database& m_db;
    QString m_home;
    QAction* m_upgradeAction;
    QAction* m_compressAction;
    QAction* m_importAction;
    QAction* m_importPatientsAction;
    QAction* m_hiddenImportAction;
    QTimer* m_previewTimer;
    int m_ticks = 0;
    bool m_keyPreview = true;
    MessageHook m_messages;
};

} // namespace basetool
