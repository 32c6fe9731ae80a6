// The "Indices" panel of the detail page: the published indices of the measurement shown, per foot
// (pressure– and force–time integrals, contact time, loading rate, arch index, centre-of-pressure excursion
// index) and, for a coupled measurement, of the sway (mean frequency, prediction and confidence ellipses).
#pragma once

#include <QGroupBox>
#include <QHash>

class QGridLayout;
class QLabel;

namespace pelta {

class IndicesPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit IndicesPanel(QWidget* parent = nullptr);

    // Shows the indices of measurement `id` with pressures in the engine's unit `pressureUnit` (0 g/cm²,
    // 1 kPa, 2 psi), computed with the noise filter `filter` (what decides a loaded sensor).  The engine is
    // asked again only when one of them changed.
    void showMeasurement(int id, int pressureUnit, int filter = 0);
    // Empties the panel (no measurement shown).
    void clearMeasurement();
    // The value field of an index: "ArchIndexLeft", "ContactTimeRight", "MeanFrequency" …
    QLabel* field(const QString& name) const;

protected:
    void changeEvent(QEvent* e) override;

private:
    void retranslate();
    void fill();

    QGridLayout* m_grid = nullptr;
    QHash<QString, QLabel*> m_fields;
    QHash<QString, QLabel*> m_captions;
    QHash<QString, double> m_values;
    int m_id = 0, m_unit = -1, m_filter = -1;
};

} // namespace pelta
