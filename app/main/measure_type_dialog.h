// The window "Type de mesure": static, dynamic or posture, and whether a dynamic measurement is a multiple
// one.
#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLabel;

namespace pelta {

class MeasureTypeDialog : public QDialog {
    Q_OBJECT
public:
    // `engineSettings`: the engine's settings file, whose [PLATE] NAME tells whether the plate records steps
    // and whose [Dynamic] Multiple gives the box its first state and receives its last one when the window
    // closes (nothing is read or written when the file is missing or not given, or the plate records no
    // steps).
    explicit MeasureTypeDialog(QWidget* parent = nullptr, const QString& engineSettings = {});

    // 0 static (preselected), 1 dynamic, 2 posture: the acquisition type of the engine.
    int type() const;
    void setType(int type);
    // Only a dynamic measurement on a plate that records steps can be multiple; on another plate the box
    // stays disabled and reasonLabel() says why.
    bool multiple() const;
    QCheckBox* multipleBox() const { return m_multiple; }
    QLabel* reasonLabel() const { return m_reason; }
    // Whether the plate of this settings name (PELTABOX.INI [PLATE] NAME) records separate steps.
    static bool plateRecordsSteps(const QString& plate);

    void done(int result) override;

private:
    QString m_engineSettings;
    QButtonGroup* m_types;
    QCheckBox* m_multiple;
    QLabel* m_reason;
    bool m_stepPlate = false;
};

} // namespace pelta
