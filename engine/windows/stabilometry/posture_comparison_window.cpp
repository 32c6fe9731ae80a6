/*
 * Shows two posture measurements side by side in a fixed grid built from one row table. Each row
 * names its two value fields, an optional Romberg ratio field, a unit kind and a function that
 * computes its value from a result and its measurement. The constructor lays out the fields from
 * the table; setMeasurements copies the measurements, computes their results and calls fill, which
 * writes every field from the same table. Rows, captions and field names therefore stay aligned by
 * index, and the two pictures, which point at the copied measurements, are repainted after each
 * fill.
 */
#include "posture_comparison_window.h"

#include "field_text.h"
#include "posture_picture.h"

#include <drawing_settings.h>
#include <host_notify.h>
#include <picture_context.h>
#include <session/engine_session.h>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace pelta::engine::windows {

namespace {

constexpr int kPrintKindComparison = 8;
constexpr int kControlsSlot = 35;

// A value of one measurement, or no value (a quotient whose divisor is 0).
struct Value {
    double v = 0;
    bool ok = true;
};
// The result is missing when the divisor is 0 or either operand is not finite; for example, a path
// of 500 over a surface of 250 gives 2.
Value quotient(double a, double b) {
    if (b == 0 || !std::isfinite(b) || !std::isfinite(a)) return {0, false};
    return {a / b, true};
}

enum class Unit { None, Length, Area, Speed };

// One row of the grid: field gets "1" and "2" appended for the two columns, ratio is used as it
// stands, unit picks the unit label, and value yields the number for one measurement.
struct Row {
    const char* field; // without its column digit
    const char* ratio; // nullptr: no ratio
    Unit unit;
    std::function<Value(const TResultPosturo&, const TAcqui&)> value;
};

// Built once on the first call; its order fixes the grid rows, the captions in retranslate and the
// names returned by fieldNames.
const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        {"edXAvg", nullptr, Unit::Length,
         [](const TResultPosturo& r, const TAcqui&) { return Value{r.MeanX}; }},
        {"edYAvg", nullptr, Unit::Length,
         [](const TResultPosturo& r, const TAcqui&) { return Value{r.MeanY}; }},
        {"edX0", nullptr, Unit::Length,
         [](const TResultPosturo& r, const TAcqui&) { return Value{r.FirstX}; }},
        {"edY0", nullptr, Unit::Length,
         [](const TResultPosturo& r, const TAcqui&) { return Value{r.FirstY}; }},
        {"edLong", "edRLength", Unit::Length,
         [](const TResultPosturo& r, const TAcqui&) { return Value{r.PathLength}; }},
        // The path over the duration N / Frequence (no duration without images or rate).
        {"edLengthTime", "edRLT", Unit::Speed,
         [](const TResultPosturo& r, const TAcqui& m) {
             // A zero rate leaves no duration, so the value is missing. Otherwise, for example,
             // 1500 images at 50 give 30, and a path of 600 over that duration gives 20; a
             // duration of 0 images is caught by quotient.
             if (!(m.Rate != 0)) return Value{0, false};
             return quotient(r.PathLength, m.NbImages / double(m.Rate));
         }},
        {"EdSurf", "edRSurf", Unit::Area,
         [](const TResultPosturo& r, const TAcqui&) { return Value{r.SurfaceColumns}; }},
        {"edLS", "edRLS", Unit::None,
         [](const TResultPosturo& r, const TAcqui&) { return quotient(r.PathLength, r.SurfaceColumns); }},
        {"edVMoy", nullptr, Unit::Speed,
         [](const TResultPosturo& r, const TAcqui&) { return Value{r.MeanSpeed}; }},
        {"edLatVitMoy", nullptr, Unit::Speed,
         [](const TResultPosturo& r, const TAcqui&) { return Value{r.MeanSpeedX}; }},
        {"edAntVitMoy", nullptr, Unit::Speed,
         [](const TResultPosturo& r, const TAcqui&) { return Value{r.MeanSpeedY}; }},
        {"edLatType", nullptr, Unit::Length,
         [](const TResultPosturo& r, const TAcqui&) { return Value{r.DeviationX}; }},
        {"edAntType", nullptr, Unit::Length,
         [](const TResultPosturo& r, const TAcqui&) { return Value{r.DeviationY}; }},
        {"edRectArea", "edRRectArea", Unit::Area,
         [](const TResultPosturo& r, const TAcqui&) { return Value{r.SurfaceRectangle}; }},
        {"edEnvArea", "edREnvArea", Unit::Area,
         [](const TResultPosturo& r, const TAcqui&) { return Value{r.SurfaceEnvelope}; }},
        {"edRMSArea", "edRRMSArea", Unit::Area,
         [](const TResultPosturo& r, const TAcqui&) { return Value{r.SurfaceCircle}; }},
        {"edLES", "edRLSE", Unit::None,
         [](const TResultPosturo& r, const TAcqui&) { return quotient(r.PathLength, r.SurfaceEnvelope); }},
    };
    return table;
}

} // namespace

// dp1_ and dp2_ take references to m1_ and m2_, which are declared before them and so already
// exist; these pictures never draw the measuring tool's items.
TfmPostComp::TfmPostComp(QWidget* parent)
    : QDialog(parent)
    , heading1_(new QLabel(this))
    , heading2_(new QLabel(this))
    , closedLabel_(new QLabel(this))
    , openLabel_(new QLabel(this))
    , romberg_(new QLabel(this))
    , dp1_(new PosturePicture(m1_, kModeNormal, false, this))
    , dp2_(new PosturePicture(m2_, kModeNormal, false, this))
    , btnPrint_(new QPushButton(this))
    , btnClose_(new QPushButton(this)) {
    setObjectName(QStringLiteral("TfmPostComp"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(792, 428);
    dp1_->setObjectName(QStringLiteral("dp1"));
    dp2_->setObjectName(QStringLiteral("dp2"));
    dp1_->setFixedSize(150, 150);
    dp2_->setFixedSize(150, 150);
    btnPrint_->setObjectName(QStringLiteral("btnPrint"));
    btnClose_->setObjectName(QStringLiteral("btnClose"));
    btnPrint_->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    btnClose_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    QFont bold = font();
    bold.setBold(true);
    for (QLabel* l : {heading1_, heading2_, romberg_, closedLabel_, openLabel_}) {
        l->setFont(bold);
        l->setAlignment(Qt::AlignCenter);
    }

    // The field background is read from colour slot 35 once, here.
    const QColor background = drawingSettings(session()).colours.color(kControlsSlot);
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(1);
    grid->setHorizontalSpacing(6);
    grid->addWidget(heading1_, 0, 1);
    grid->addWidget(heading2_, 0, 2);
    grid->addWidget(romberg_, 0, 4);
    // Every field is read-only and limited to ten characters, the same as kFieldLength in
    // fieldText; each one is appended to fields_, which field searches by object name.
    auto makeField = [&](const QString& name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setReadOnly(true);
        e->setMaxLength(10);
        e->setFixedWidth(90);
        e->setAlignment(Qt::AlignRight);
        e->setStyleSheet(QStringLiteral("background: %1;").arg(background.name()));
        fields_ << e;
        return e;
    };
    // Row 0 holds the headings; the columns are caption, first value, second value, unit and
    // ratio.
    int r = 1;
    for (const Row& row : rows()) {
        auto* label = new QLabel(this);
        auto* unit = new QLabel(this);
        rowLabels_ << label;
        unitLabels_ << unit;
        grid->addWidget(label, r, 0);
        grid->addWidget(makeField(QString::fromLatin1(row.field) + QLatin1Char('1')), r, 1);
        grid->addWidget(makeField(QString::fromLatin1(row.field) + QLatin1Char('2')), r, 2);
        grid->addWidget(unit, r, 3);
        // Rows without a ratio leave column 4 empty.
        if (row.ratio) grid->addWidget(makeField(QString::fromLatin1(row.ratio)), r, 4);
        ++r;
    }
    auto* pictures = new QVBoxLayout;
    pictures->addWidget(closedLabel_);
    pictures->addWidget(dp1_, 0, Qt::AlignHCenter);
    pictures->addWidget(openLabel_);
    pictures->addWidget(dp2_, 0, Qt::AlignHCenter);
    pictures->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnPrint_);
    buttons->addWidget(btnClose_);
    pictures->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(pictures);

    connect(btnPrint_, &QPushButton::clicked, this, &TfmPostComp::requestPrint);
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::accept);
    retranslate();
}

TfmPostComp::~TfmPostComp() = default;

void TfmPostComp::retranslate() {
    setWindowTitle(tr("Comparaison des données posturologiques"));
    romberg_->setText(tr("Romberg"));
    closedLabel_->setText(tr("Fermés"));
    openLabel_->setText(tr("Ouverts"));
    // The captions follow rows() order; captions.value(i) gives an empty caption for any row past
    // the end of this list.
    const QStringList captions = {tr("X Moyen"),     tr("Y Moyen"),         tr("X0"),
                                  tr("Y0"),          tr("Longueur"),        tr("Long./Durée"),
                                  tr("Surface"),     tr("Long./Surface"),   tr("Vit. Moy. Quad."),
                                  tr("Vit. Lat."),   tr("Vit. Ant."),       tr("Var. Lat."),
                                  tr("Var. Ant."),   tr("Surface rect."),   tr("Surface env."),
                                  tr("Surface RMS"), tr("Long./Surf. env.")};
    const Units& u = session().units;
    for (qsizetype i = 0; i < rowLabels_.size(); ++i) {
        rowLabels_[i]->setText(captions.value(i));
        const Unit unit = rows()[static_cast<size_t>(i)].unit;
        // Unit::None rows, which are the two length-over-surface quotients, show no unit.
        unitLabels_[i]->setText(unit == Unit::Length  ? u.traceLengthLabel
                                : unit == Unit::Area  ? u.traceAreaLabel
                                : unit == Unit::Speed ? u.traceSpeedLabel
                                                      : QString());
    }
    btnPrint_->setText(tr("&Imprimer"));
    btnClose_->setText(tr("&Fermer"));
}

void TfmPostComp::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}

int TfmPostComp::load(int32_t first, int32_t second, const QString& firstCaption,
                      const QString& secondCaption) {
    TAcqui a, b;
    // The second measurement is not loaded if the first fails; both are loaded into locals and are
    // copied into the window only if setMeasurements accepts them.
    if (session().loadPrivate(first, a) < 0 || session().loadPrivate(second, b) < 0) return -1;
    return setMeasurements(a, b, firstCaption, secondCaption);
}

int TfmPostComp::setMeasurements(const TAcqui& first, const TAcqui& second, const QString& firstCaption,
                                 const QString& secondCaption) {
    // On refusal nothing changes, so the previous results, fields and headings remain.
    if (first.Kind != kPosture || second.Kind != kPosture || !first.Loaded || !second.Loaded) return -1;
    m1_ = first;
    m2_ = second;
    const Units& u = session().units;
    // The session's length and surface factors scale the results, so the fields show values in the
    // session's units.
    const PosturoUnits units{u.lengthUnitFactor, u.surfaceUnitFactor};
    result1_ = std::make_unique<TResultPosturo>(m1_, units);
    result2_ = std::make_unique<TResultPosturo>(m2_, units);
    // The parameters must be computed before fill reads them; fill is reached only here, after
    // both results exist.
    result1_->computeParameters();
    result2_->computeParameters();
    heading1_->setText(firstCaption);
    heading2_->setText(secondCaption);
    fill();
    return 1;
}

void TfmPostComp::fill() {
    for (const Row& row : rows()) {
        // Each row's function receives both the result and the copied measurement; the
        // length-over-time row needs the measurement for its image count and rate.
        const Value a = row.value(*result1_, m1_), b = row.value(*result2_, m2_);
        const QString name = QString::fromLatin1(row.field);
        field(name + QLatin1Char('1'))->setText(a.ok ? fieldText(a.v) : QStringLiteral("#"));
        field(name + QLatin1Char('2'))->setText(b.ok ? fieldText(b.v) : QStringLiteral("#"));
        // A ratio needs both values. ratioText still gives "#" when the second value is 0; for
        // example, 30 and 20 give 150 percent.
        if (row.ratio)
            field(QString::fromLatin1(row.ratio))
                ->setText(a.ok && b.ok ? ratioText(a.v, b.v) : QStringLiteral("#"));
    }
    // The pictures point at m1_ and m2_, so repainting them is enough to show the new
    // measurements.
    dp1_->update();
    dp2_->update();
}

// A linear search over all fields, value and ratio fields alike.
QLineEdit* TfmPostComp::field(const QString& name) const {
    for (QLineEdit* e : fields_)
        if (e->objectName() == name) return e;
    return nullptr;
}

// The names come in pairs in row order, first column then second: edXAvg1, edXAvg2 … edLES2, 34
// names in all.
QStringList TfmPostComp::fieldNames() const {
    QStringList out;
    for (const Row& row : rows())
        out << QString::fromLatin1(row.field) + QLatin1Char('1')
            << QString::fromLatin1(row.field) + QLatin1Char('2');
    return out;
}

// Only the eight rows that carry a ratio contribute a name.
QStringList TfmPostComp::ratioFieldNames() const {
    QStringList out;
    for (const Row& row : rows())
        if (row.ratio) out << QString::fromLatin1(row.ratio);
    return out;
}

void TfmPostComp::requestPrint() {
    // Hands the host print kind 8, together with this window and its print button.
    askHostToPrint(this, btnPrint_, kPrintKindComparison, 0);
}

} // namespace pelta::engine::windows
