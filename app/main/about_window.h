// "A propos de Pelta": program and engine versions and the platform name; at start-up it is the splash
// window with its progress gauge and "Chargement en cours ... Patientez S.V.P.".
#pragma once

#include <QDialog>

class QLabel;
class QCheckBox;
class QProgressBar;
class QPushButton;

namespace pelta {

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    // `engineVersion`: the engine version x 100 (0 or less: unknown).
    AboutWindow(int engineVersion, const QString& plateName, QWidget* parent = nullptr);
    void advance(int steps);
    int progress() const;
    // Hides the splash texts and the gauge and shows "&Ok".
    void endSplash();

private:
    QLabel* m_loading;
    QProgressBar* m_gauge;
    QPushButton* m_ok;
};

// "Cnil information": the notice about declaring the patient database. "&Ok" writes InfoCnil.
class CnilDialog : public QDialog {
    Q_OBJECT
public:
    explicit CnilDialog(QWidget* parent = nullptr);
    bool dontShowAgain() const;

private:
    QCheckBox* m_check;
};

} // namespace pelta
