// The comparison window "TfmPostComp": two posture measurements side by side (eyes closed, eyes open) with
// their trace parameters and, under "Romberg", the ratios of the first to the second in percent.
#pragma once

#include <record/acqui.h>
#include <stabilometry/result_posturo.h>

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pelta::engine::windows {

class PosturePicture;

class TfmPostComp : public QDialog {
    Q_OBJECT
public:
    explicit TfmPostComp(QWidget* parent = nullptr);
    ~TfmPostComp() override;

    // Loads both measurements into the window's own objects (the engine's current measurement is not
    // changed) and fills the fields: 1; −1 when either does not load or is not a posture measurement.
    int load(int32_t first, int32_t second, const QString& firstCaption, const QString& secondCaption);
    int setMeasurements(const TAcqui& first, const TAcqui& second, const QString& firstCaption,
                        const QString& secondCaption);

    // A value field (edXAvg1 … edLES2) or a ratio field (edRLength …) by name; nullptr for another name.
    QLineEdit* field(const QString& name) const;
    QStringList fieldNames() const;
    QStringList ratioFieldNames() const;
    QLabel* heading(int column) const { return column == 1 ? heading1_ : heading2_; }
    PosturePicture* picture(int column) const { return column == 1 ? dp1_ : dp2_; }
    const TResultPosturo& result(int column) const { return column == 1 ? *result1_ : *result2_; }
    // "&Imprimer": the host prints (kind 8) while this waits.
    void requestPrint();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void fill();

    TAcqui m1_, m2_;
    std::unique_ptr<TResultPosturo> result1_, result2_;
    QLabel* heading1_;
    QLabel* heading2_;
    QLabel* closedLabel_;
    QLabel* openLabel_;
    QLabel* romberg_;
    QList<QLabel*> rowLabels_;
    QList<QLabel*> unitLabels_;
    QList<QLineEdit*> fields_;
    PosturePicture* dp1_;
    PosturePicture* dp2_;
    QPushButton* btnPrint_;
    QPushButton* btnClose_;
};

} // namespace pelta::engine::windows
