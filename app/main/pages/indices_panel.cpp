/*
 * Shows a measurement's per-foot indices and its sway indices in a grid of read-only labels. The
 * constructor builds the grid from two static row tables. showMeasurement asks measurementIndices
 * for the values, and only when the measurement, unit or filter changed. retranslate writes the
 * captions and puts the pressure unit into them. fill writes each value through indexText, reading
 * m_values under keys "left.<key>", "right.<key>" and "sway.<key>". The caption and field hashes
 * are filled once in the constructor and only read afterwards.
 */
#include "indices_panel.h"

#include "open_formats.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>

namespace pelta {

namespace {

// One row: the engine's key (without the foot), its caption, a scale to the shown unit and the decimals.
struct Row {
    // Used as the hash key for captions and fields, as part of object names, and, after a "left.",
    // "right." or "sway." prefix, as the key into the engine's values.
    const char* key;
    const char* caption;
    double scale;
    int decimals;
};
// Each entry becomes grid rows 1 to 6 in this order, with two value fields named "<key>Left" and
// "<key>Right". Only the first caption has "%1", which retranslate replaces with the pressure
// unit.
const Row kFootRows[] = {
    {"PressureTimeIntegral", QT_TRANSLATE_NOOP("pelta::IndicesPanel", "Intégrale pression–temps (%1·s)"), 1,
     1},
    {"ForceTimeIntegral", QT_TRANSLATE_NOOP("pelta::IndicesPanel", "Intégrale force–temps (N·s)"), 1, 1},
    {"ContactTime", QT_TRANSLATE_NOOP("pelta::IndicesPanel", "Temps de contact (ms)"), 1000, 0},
    {"LoadingRate", QT_TRANSLATE_NOOP("pelta::IndicesPanel", "Taux de charge (N/s)"), 1, 0},
    {"ArchIndex", QT_TRANSLATE_NOOP("pelta::IndicesPanel", "Indice d'arche"), 1, 3},
    {"ExcursionIndex", QT_TRANSLATE_NOOP("pelta::IndicesPanel", "Excursion du centre de pression (%)"), 1, 1},
};
// These rows come after the foot rows, at rows 7 to 9. Each has one field that spans both foot
// columns and is shown only for a measurement with sway values.
const Row kSwayRows[] = {
    {"MeanFrequency", QT_TRANSLATE_NOOP("pelta::IndicesPanel", "Fréquence moyenne (Hz)"), 1, 3},
    {"PredictionArea", QT_TRANSLATE_NOOP("pelta::IndicesPanel", "Ellipse de prédiction à 95 % (mm²)"), 1, 1},
    {"ConfidenceArea", QT_TRANSLATE_NOOP("pelta::IndicesPanel", "Ellipse de confiance (mm²)"), 1, 1},
};

// Any unit other than 1 or 2 gives g/cm². That includes the initial m_unit of -1, so the captions
// built by the constructor read g/cm².
QString unitLabel(int unit) {
    switch (unit) {
    case 1:
        return QStringLiteral("kPa");
    case 2:
        return QStringLiteral("psi");
    default:
        return QStringLiteral("g/cm²");
    }
}

// The object name is "idx" plus the field name, for example "idxContactTimeRight". The label is
// parented to the panel, which owns it.
QLabel* valueLabel(QWidget* parent, const QString& name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QStringLiteral("idx") + name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(56);
    return l;
}

} // namespace

IndicesPanel::IndicesPanel(QWidget* parent)
    : QGroupBox(parent) {
    setObjectName(QStringLiteral("indicesPanel"));
    m_grid = new QGridLayout(this);
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(2);
    // retranslate and fill dereference m_captions.value(key) without a check, so every key they
    // use must be inserted through this lambda.
    auto caption = [&](const QString& key, int row, int column) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("idxCaption") + key);
        m_captions.insert(key, l);
        m_grid->addWidget(l, row, column);
    };
    // Row 0 is the header. Column 0 holds the index captions, and columns 1 and 2 hold the left
    // and right values.
    caption(QStringLiteral("Left"), 0, 1);
    caption(QStringLiteral("Right"), 0, 2);
    int row = 1;
    for (const Row& r : kFootRows) {
        const QString key = QString::fromLatin1(r.key);
        caption(key, row, 0);
        for (const char* foot : {"Left", "Right"}) {
            const QString name = key + QLatin1String(foot);
            QLabel* v = valueLabel(this, name);
            m_fields.insert(name, v);
            // The column comes from the foot's first letter: "Left" goes to 1 and "Right" goes to
            // 2.
            m_grid->addWidget(v, row, foot[0] == 'L' ? 1 : 2);
        }
        ++row;
    }
    for (const Row& r : kSwayRows) {
        const QString key = QString::fromLatin1(r.key);
        caption(key, row, 0);
        QLabel* v = valueLabel(this, key);
        m_fields.insert(key, v);
        // The field spans one row and two columns, so a sway value sits under both foot headers.
        m_grid->addWidget(v, row, 1, 1, 2);
        ++row;
    }
    // With m_values still empty, fill hides the sway rows until a measurement that has them is
    // shown.
    retranslate();
    fill();
}

QLabel* IndicesPanel::field(const QString& name) const {
    // Returns nullptr for a name that no row produced.
    return m_fields.value(name);
}

void IndicesPanel::showMeasurement(int id, int pressureUnit, int filter) {
    // The initial m_unit and m_filter are -1, so the first call with a unit from 0 to 2 always
    // gets past this check.
    if (id == m_id && pressureUnit == m_unit && filter == m_filter) return;
    m_id = id;
    m_unit = pressureUnit;
    m_filter = filter;
    // An id of 0 or below gives an empty hash without asking the engine.
    m_values = id > 0 ? measurementIndices(id) : QHash<QString, double>();
    // Captions are rewritten here because the pressure–time caption carries the unit that may have
    // just changed.
    retranslate();
    fill();
}

void IndicesPanel::clearMeasurement() {
    // Only m_id is reset. Showing the same measurement again after a clear therefore passes the
    // change check and queries again.
    m_id = 0;
    m_values.clear();
    fill();
}

void IndicesPanel::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) {
        // Both the captions and the value texts are rewritten in the new language.
        retranslate();
        fill();
    }
    QGroupBox::changeEvent(e);
}

void IndicesPanel::retranslate() {
    setTitle(tr("Indices"));
    m_captions.value(QStringLiteral("Left"))->setText(tr("Gauche"));
    m_captions.value(QStringLiteral("Right"))->setText(tr("Droit"));
    for (const Row& r : kFootRows) {
        QString text = tr(r.caption);
        // With m_unit 1, for example, "%1·s" becomes "kPa·s". A translation without "%1" is used
        // as it stands.
        if (text.contains(QLatin1String("%1"))) text = text.arg(unitLabel(m_unit));
        m_captions.value(QString::fromLatin1(r.key))->setText(text);
    }
    for (const Row& r : kSwayRows)
        m_captions.value(QString::fromLatin1(r.key))->setText(tr(r.caption));
}

void IndicesPanel::fill() {
    const auto text = [&](const QString& key, const Row& r) {
        return indexText(m_values, key, r.scale, r.decimals);
    };
    for (const Row& r : kFootRows) {
        const QString key = QString::fromLatin1(r.key);
        // A value stored as "left.ArchIndex" goes to the field "ArchIndexLeft".
        m_fields.value(key + QLatin1String("Left"))->setText(text(QStringLiteral("left.") + key, r));
        m_fields.value(key + QLatin1String("Right"))->setText(text(QStringLiteral("right.") + key, r));
    }
    // The sway's rows only where they apply (a coupled measurement).
    const bool sway = m_values.contains(QStringLiteral("sway.MeanFrequency"));
    for (const Row& r : kSwayRows) {
        const QString key = QString::fromLatin1(r.key);
        m_fields.value(key)->setText(text(QStringLiteral("sway.") + key, r));
        // The field and its caption are hidden together, so no caption stands without its value.
        m_fields.value(key)->setVisible(sway);
        m_captions.value(key)->setVisible(sway);
    }
}

} // namespace pelta
