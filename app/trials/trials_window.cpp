/*
 * Builds a dialog where the user ticks stored measurements, hands the ticked ones to
 * summariseTrials, and shows the outcome as a chart, two pictures and an index table. The
 * constructor creates every widget with empty texts and ends with retranslate, which fills every
 * text and runs again on each language change. compute stores the engine's answer in m_outcome and
 * sets m_computed. showSummary, showCurve and fillTable draw only while shown() holds, and
 * otherwise clear their widget. problemText rebuilds the ticked list from the list widget, so it
 * reads the trial indices in m_outcome as positions among the current ticks.
 */
#include "trials_window.h"

#include "engine_api.h"
#include "trial_picture.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace pelta {

using namespace engine::trials;

namespace {

// The curves offered, in the order of the engine's curves.
const char* const kCurveNames[kCurveCount] = {
    QT_TRANSLATE_NOOP("pelta::TrialsWindow", "Force"),
    QT_TRANSLATE_NOOP("pelta::TrialsWindow", "Surface"),
    QT_TRANSLATE_NOOP("pelta::TrialsWindow", "Pression maximale"),
    QT_TRANSLATE_NOOP("pelta::TrialsWindow", "Pression moyenne"),
    QT_TRANSLATE_NOOP("pelta::TrialsWindow", "Progression du centre de pression"),
    QT_TRANSLATE_NOOP("pelta::TrialsWindow", "Centre de pression, écart à l'axe"),
};
// Row labels of the index table, one per engine index in the engine's order. QT_TRANSLATE_NOOP
// only marks them for translation; tr() in retranslate turns each into the text shown.
const char* const kIndexNames[kIndexCount] = {
    QT_TRANSLATE_NOOP("pelta::TrialsWindow", "Intégrale pression-temps"),
    QT_TRANSLATE_NOOP("pelta::TrialsWindow", "Intégrale force-temps"),
    QT_TRANSLATE_NOOP("pelta::TrialsWindow", "Temps de contact"),
    QT_TRANSLATE_NOOP("pelta::TrialsWindow", "Taux de charge du premier pic"),
    QT_TRANSLATE_NOOP("pelta::TrialsWindow", "Indice d'arche"),
    QT_TRANSLATE_NOOP("pelta::TrialsWindow", "Indice d'excursion du centre de pression"),
};

QString number(double v, int decimals) {
    return QLocale().toString(v, 'f', decimals);
}

// Decimals that keep about three significant digits of a value.
int decimalsFor(double v) {
    // Uses the absolute value so negative values get the same decimals as positive ones, e.g.
    // 123.4 gets 0 decimals, 12.34 gets 1, 1.234 gets 2 and 0.1234 gets 3.
    const double a = std::abs(v);
    if (a >= 100) return 0;
    if (a >= 10) return 1;
    if (a >= 1) return 2;
    return 3;
}

} // namespace

// Widgets are only created and laid out here; their texts stay empty until the retranslate call at
// the end.
TrialsWindow::TrialsWindow(EngineApi& engine, QList<TrialCandidate> candidates, int currentExam,
                           QWidget* parent)
    : QDialog(parent)
    , m_engine(engine)
    , m_candidates(std::move(candidates)) {
    setObjectName(QStringLiteral("TrialsWindow"));
    // Engine pressures are in g/cm², which keep factor 1 in the default case. Codes 1 and 2 select
    // a multiplier applied only when displaying, e.g. 1000 g/cm² shows as 98.07 kPa or 14.22 psi.
    switch (m_engine.unitPressure()) {
    case 1:
        m_pressureFactor = 0.09807;
        m_pressureUnit = QStringLiteral("kPa");
        break;
    case 2:
        m_pressureFactor = 0.01422;
        m_pressureUnit = QStringLiteral("psi");
        break;
    // Any other code keeps the factor of 1 from the member initialiser.
    default:
        m_pressureUnit = QStringLiteral("g/cm²");
    }

    m_listTitle = new QLabel(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("trialList"));
    // Counts the items ticked so far so that no more than kMaxTrials start ticked; later dynamic
    // measurements of the same exam start unticked.
    int ticked = 0;
    for (const TrialCandidate& c : m_candidates) {
        auto* item = new QListWidgetItem(m_list);
        // Items can be checked but not selected; their texts are set later in retranslate.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // Only type "D" candidates of currentExam are pre-ticked, in list order.
        const bool tick = c.exam == currentExam && c.type == QLatin1String("D") && ticked < kMaxTrials;
        ticked += tick ? 1 : 0;
        item->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
    }
    m_compute = new QPushButton(this);
    m_compute->setObjectName(QStringLiteral("compute"));
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("close"));
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: #b00000"));

    m_curveTitle = new QLabel(this);
    m_curve = new QComboBox(this);
    m_curve->setObjectName(QStringLiteral("curve"));
    // Empty placeholders in engine order, so a combo index equals the engine curve index that
    // showCurve uses; retranslate sets their texts.
    for (int i = 0; i < kCurveCount; ++i)
        m_curve->addItem(QString());
    // The view takes the new chart, and showCurve clears and reuses this single chart each time.
    m_chart = new QChartView(new QChart, this);
    m_chart->setObjectName(QStringLiteral("curveChart"));
    m_chart->setRenderHint(QPainter::Antialiasing);
    m_chart->setMinimumSize(480, 280);
    m_leftTitle = new QLabel(this);
    m_rightTitle = new QLabel(this);
    m_leftTitle->setAlignment(Qt::AlignCenter);
    m_rightTitle->setAlignment(Qt::AlignCenter);
    m_left = new TrialPicture(this);
    m_left->setObjectName(QStringLiteral("leftPicture"));
    m_right = new TrialPicture(this);
    m_right->setObjectName(QStringLiteral("rightPicture"));
    // One row per engine index, then a stance-duration row and a foot-axis-angle row; the columns
    // are left foot, right foot and symmetry index.
    m_table = new QTableWidget(kIndexCount + 2, 3, this);
    m_table->setObjectName(QStringLiteral("indexTable"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->setWordWrap(false);

    auto* choiceBox = new QWidget(this);
    choiceBox->setMaximumWidth(330);
    m_listTitle->setWordWrap(true);
    auto* choice = new QVBoxLayout(choiceBox);
    choice->setContentsMargins(0, 0, 0, 0);
    choice->addWidget(m_listTitle);
    choice->addWidget(m_list, 1);
    choice->addWidget(m_compute);
    choice->addWidget(m_message);
    choice->addWidget(m_close);

    // The chart above the table in the middle, the two turned pictures side by side on the right.
    auto* curveRow = new QHBoxLayout;
    curveRow->addWidget(m_curveTitle);
    curveRow->addWidget(m_curve, 1);
    auto* middle = new QVBoxLayout;
    middle->addLayout(curveRow);
    middle->addWidget(m_chart, 3);
    middle->addWidget(m_table, 2);
    auto* pictures = new QGridLayout;
    pictures->addWidget(m_leftTitle, 0, 0);
    pictures->addWidget(m_rightTitle, 0, 1);
    pictures->addWidget(m_left, 1, 0);
    pictures->addWidget(m_right, 1, 1);
    pictures->setRowStretch(1, 1);

    // Stretch factors 2:6:2 give the chart and table most of the width.
    auto* all = new QHBoxLayout(this);
    all->addWidget(choiceBox, 2);
    all->addLayout(middle, 6);
    all->addLayout(pictures, 2);

    // The lambda drops compute's bool result, which the clicked signal has no use for.
    connect(m_compute, &QPushButton::clicked, this, [this] { compute(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    // Changing the curve redraws only the chart; the table and pictures stay as they are.
    connect(m_curve, &QComboBox::currentIndexChanged, this, [this] { showCurve(); });
    resize(1280, 860);
    // Fills every text now, since all widgets were created without one.
    retranslate();
}

// Indices outside the list are ignored, and every item whose index is absent is unticked. Nothing
// is recomputed here.
void TrialsWindow::choose(const QList<int>& indices) {
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(indices.contains(i) ? Qt::Checked : Qt::Unchecked);
}

bool TrialsWindow::compute() {
    // Ticked candidates in list order; problemText reads the engine's trial indices as positions
    // in a list built the same way.
    QList<TrialCandidate> chosen;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked) chosen.append(m_candidates[i]);
    // summariseTrials returns its outcome directly, so the event loop waits for it; the wait
    // cursor marks that pause.
    setCursor(Qt::WaitCursor);
    m_outcome = summariseTrials(m_engine, chosen);
    // From now on shown() depends only on m_outcome.ok(), and retranslate also refreshes the
    // message.
    m_computed = true;
    unsetCursor();
    m_message->setText(problemText());
    // A failed outcome also goes through showSummary, which then clears the pictures, chart and
    // table.
    showSummary();
    return m_outcome.ok();
}

QString TrialsWindow::message() const {
    return m_message->text();
}

// The words for what is wrong with the choice; empty when it was summarised.
QString TrialsWindow::problemText() const {
    QList<TrialCandidate> chosen;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked) chosen.append(m_candidates[i]);
    auto name = [&](int index) {
        // An out-of-range index, e.g. -1, gives an empty name instead of reading past the list.
        if (index < 0 || index >= chosen.size()) return QString();
        const TrialCandidate& c = chosen[index];
        return tr("la mesure de %1 de l'examen du %2")
            .arg(QLocale().toString(c.time, QLocale::ShortFormat),
                 QLocale().toString(c.examDate, QLocale::ShortFormat));
    };
    // An unreadable measurement is reported before any problem of the check; a negative value
    // means every measurement was read.
    if (m_outcome.unreadable >= 0)
        return tr("Impossible de lire %1 : elle n'est pas utilisée.").arg(name(m_outcome.unreadable));
    const Check& check = m_outcome.summary.check;
    switch (check.problem) {
    case Problem::None:
        return {};
    case Problem::TooFew:
        // %1 receives kMinTrials and %2 the number of ticked measurements.
        return tr("Cochez au moins %1 mesures dynamiques (%2 cochée(s)).").arg(kMinTrials).arg(chosen.size());
    case Problem::TooMany:
        return tr("Cochez au plus %1 mesures dynamiques (%2 cochées).").arg(kMaxTrials).arg(chosen.size());
    case Problem::TwoExaminations:
        return tr("Les essais doivent venir d'un même examen : %1 appartient à un autre examen que la "
                  "première "
                  "mesure cochée.")
            .arg(name(check.trial));
    case Problem::NotDynamic:
        return tr("%1 n'est pas une mesure dynamique : seules les marches se comparent.")
            .arg(name(check.trial));
    case Problem::NoLeftFoot:
        return tr("%1 n'a pas de pied gauche (aucun appui dans ses images du pied gauche).")
            .arg(name(check.trial));
    case Problem::NoRightFoot:
        return tr("%1 n'a pas de pied droit (aucun appui dans ses images du pied droit).")
            .arg(name(check.trial));
    }
    // Reached only for a problem value outside the listed cases.
    return {};
}

void TrialsWindow::showSummary() {
    const bool ok = shown();
    const Summary& s = m_outcome.summary;
    // Both pictures share one colour scale: top is the largest mean-maximum value over both feet,
    // so equal pressures look alike on the left and right. With no summary, empty pictures with
    // top 0 clear them.
    double top = 0;
    if (ok)
        for (const AlignedPicture* p : {&s.left.meanMaximum, &s.right.meanMaximum})
            for (double v : p->values)
                top = std::max(top, v);
    m_left->setPicture(ok ? s.left.meanMaximum : AlignedPicture{}, top);
    m_right->setPicture(ok ? s.right.meanMaximum : AlignedPicture{}, top);
    showCurve();
    fillTable();
}

void TrialsWindow::showCurve() {
    QChart* chart = m_chart->chart();
    // Clears the previous drawing so that switching curves never stacks series or axes.
    chart->removeAllSeries();
    for (QAbstractAxis* a : chart->axes())
        chart->removeAxis(a);
    // Index -1 (no current item) falls back to the first curve.
    const int curve = std::max(m_curve->currentIndex(), 0);
    // With no summary, the chart stays empty and untitled.
    if (!shown()) {
        chart->setTitle(QString());
        return;
    }
    // Only the two pressure curves are converted to the chosen pressure unit; the other curves
    // keep the engine's values.
    const bool pressure = curve == kPeakPressure || curve == kMeanPressure;
    const double factor = pressure ? m_pressureFactor : 1.0;
    QString unit;
    switch (curve) {
    case kForce:
        unit = QStringLiteral("N");
        break;
    case kSurface:
        unit = QStringLiteral("cm²");
        break;
    case kPeakPressure:
    case kMeanPressure:
        unit = m_pressureUnit;
        break;
    // The remaining curves, the centre-of-pressure ones, are distances in mm.
    default:
        unit = QStringLiteral("mm");
    }
    chart->setTitle(tr("%1 : moyenne ± écart type de %2 essais")
                        .arg(tr(kCurveNames[curve]))
                        .arg(m_outcome.summary.trials));
    auto* x = new QValueAxis;
    x->setRange(0, 100);
    x->setTitleText(tr("Appui (%)"));
    x->setLabelFormat(QStringLiteral("%d"));
    auto* y = new QValueAxis;
    y->setTitleText(unit);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // Both limits start at 0, so the axis always includes zero, e.g. a force band from 200 to 800
    // gives lo 0 and hi 800.
    double lo = 0, hi = 0;
    const struct {
        const FootSummary* foot;
        QColor colour;
        QString name;
    } feet[] = {{&m_outcome.summary.left, QColor(Qt::red), tr("Pied gauche")},
                {&m_outcome.summary.right, QColor(Qt::darkBlue), tr("Pied droit")}};
    for (const auto& f : feet) {
        // b.sd is read at the same positions as b.mean.
        const Band& b = f.foot->curves[size_t(curve)];
        auto* mean = new QLineSeries;
        auto* upper = new QLineSeries;
        auto* lowerSeries = new QLineSeries;
        mean->setName(f.name);
        upper->setName(tr("%1 ± écart type").arg(f.name));
        // Sample i is placed at i·100/(kCurvePoints−1) percent of stance, so the first point sits
        // at 0 % and the last at 100 %; if kCurvePoints were 101, each step would be 1 %. The loop
        // never reads past the band's own length.
        for (int i = 0; i < kCurvePoints && i < int(b.mean.size()); ++i) {
            const double m = b.mean[size_t(i)] * factor, d = b.sd[size_t(i)] * factor;
            mean->append(i * 100.0 / (kCurvePoints - 1), m);
            upper->append(i * 100.0 / (kCurvePoints - 1), m + d);
            lowerSeries->append(i * 100.0 / (kCurvePoints - 1), m - d);
            lo = std::min(lo, m - d);
            hi = std::max(hi, m + d);
        }
        mean->setPen(QPen(f.colour, 2));
        // The dashed lines mark mean + sd and mean − sd in the foot's colour.
        upper->setPen(QPen(f.colour, 1, Qt::DashLine));
        lowerSeries->setPen(QPen(f.colour, 1, Qt::DashLine));
        for (QLineSeries* series : {mean, upper, lowerSeries}) {
            chart->addSeries(series);
            series->attachAxis(x);
            series->attachAxis(y);
        }
        // The lower series has no name and its legend marker is hidden, so each foot shows one
        // entry for the mean and one for the ± band.
        chart->legend()->markers(lowerSeries).first()->setVisible(false);
    }
    // Pads 5 % of the span on each side, e.g. lo 0 and hi 800 give an axis from −40 to 840. When
    // hi equals lo the span is zero, and the range falls back to lo to lo + 1 so the axis is never
    // empty.
    const double margin = (hi - lo) * 0.05;
    y->setRange(lo - margin, hi + margin > lo - margin ? hi + margin : lo + 1);
}

void TrialsWindow::fillTable() {
    // clearContents keeps the header labels set by retranslate; with no summary the table stays
    // blank.
    m_table->clearContents();
    if (!shown()) return;
    const Summary& s = m_outcome.summary;
    auto put = [this](int row, int column, const QString& text) {
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignCenter);
        m_table->setItem(row, column, item);
    };
    // A count of zero or less means the foot gave no value, shown as "-". Decimals follow the mean
    // so that mean and sd line up, e.g. 12.345 ± 0.678 shows as 12.3 ± 0.7.
    auto meanSd = [](double mean, double sd, int count) {
        if (count <= 0) return QStringLiteral("-");
        const int d = decimalsFor(mean);
        return QStringLiteral("%1 ± %2").arg(number(mean, d), number(sd, d));
    };
    for (int i = 0; i < kIndexCount; ++i) {
        const Symmetry& sym = s.symmetry[size_t(i)];
        // Of the indices, only the pressure-time integral is converted to the chosen pressure
        // unit.
        const double f = i == kPressureTimeIntegral ? m_pressureFactor : 1.0;
        put(i, 0, meanSd(sym.leftMean * f, sym.leftSd * f, sym.leftCount));
        put(i, 1, meanSd(sym.rightMean * f, sym.rightSd * f, sym.rightCount));
        // A value that rounds to zero is shown without its sign.
        const double si = std::abs(sym.index) < 0.05 ? 0.0 : sym.index;
        // An invalid index shows "-". Otherwise it gets one decimal and a percent sign, e.g. 4.56
        // becomes 4.6 %.
        put(i, 2, sym.valid ? QStringLiteral("%1 %").arg(number(si, 1)) : QStringLiteral("-"));
    }
    // Stance durations take the trial count as their count, so they show "-" when there are no
    // trials.
    put(kIndexCount, 0, meanSd(s.left.stanceMean, s.left.stanceSd, s.trials));
    put(kIndexCount, 1, meanSd(s.right.stanceMean, s.right.stanceSd, s.trials));
    put(kIndexCount, 2, QStringLiteral("-"));
    // Mean and sample standard deviation (n−1 divisor) of the per-trial axis angles, where a
    // single angle gives sd 0, e.g. angles 8, 10 and 12 give 10 ± 2.
    auto angles = [](const std::vector<double>& a) {
        double m = 0, ss = 0;
        for (double v : a)
            m += v;
        m /= double(a.size());
        for (double v : a)
            ss += (v - m) * (v - m);
        return std::pair{m, a.size() > 1 ? std::sqrt(ss / double(a.size() - 1)) : 0.0};
    };
    const auto [la, lsd] = angles(s.left.axisAngles);
    const auto [ra, rsd] = angles(s.right.axisAngles);
    // Angles always use one decimal, unlike the adaptive decimals of the rows above.
    put(kIndexCount + 1, 0, QStringLiteral("%1 ± %2").arg(number(la, 1), number(lsd, 1)));
    put(kIndexCount + 1, 1, QStringLiteral("%1 ± %2").arg(number(ra, 1), number(rsd, 1)));
    put(kIndexCount + 1, 2, QStringLiteral("-"));
}

// Runs from the constructor and on each language change, and rewrites every visible text: list
// items, combo items, headers, the message and the chart.
void TrialsWindow::retranslate() {
    setWindowTitle(tr("Plusieurs essais"));
    m_listTitle->setText(tr("Mesures dynamiques à comparer (de 2 à 10, d'un même examen) :"));
    // Bounded by both counts, though the list was built from m_candidates, so they match.
    for (int i = 0; i < m_list->count() && i < m_candidates.size(); ++i) {
        const TrialCandidate& c = m_candidates[i];
        // Known type codes become words; any other code is shown as it stands.
        QString text = tr("%1 %2 - %3")
                           .arg(QLocale().toString(c.examDate, QLocale::ShortFormat),
                                c.time.toString(QStringLiteral("HH:mm")),
                                c.type == QLatin1String("D")   ? tr("dynamique")
                                : c.type == QLatin1String("S") ? tr("statique")
                                : c.type == QLatin1String("P") ? tr("posture")
                                                               : c.type);
        if (!c.note.trimmed().isEmpty()) text += QStringLiteral(" - ") + c.note.trimmed();
        m_list->item(i)->setText(text);
        m_list->item(i)->setToolTip(
            c.examTitle.trimmed().isEmpty() ? text : c.examTitle.trimmed() + QStringLiteral("\n") + text);
    }
    m_compute->setText(tr("&Calculer"));
    m_close->setText(tr("&Fermer"));
    m_curveTitle->setText(tr("Courbe :"));
    for (int i = 0; i < kCurveCount; ++i)
        m_curve->setItemText(i, tr(kCurveNames[i]));
    m_leftTitle->setText(tr("Pied gauche\nimage maximale moyenne\nsur l'axe du pied"));
    m_rightTitle->setText(tr("Pied droit\nimage maximale moyenne\nsur l'axe du pied"));
    m_table->setHorizontalHeaderLabels({tr("Pied gauche"), tr("Pied droit"), tr("Indice de symétrie")});
    QStringList rows;
    // Units follow index order; an empty unit, for the fifth index, drops the parenthesis from its
    // label.
    const QString units[kIndexCount] = {m_pressureUnit + QStringLiteral("·s"),
                                        QStringLiteral("N·s"),
                                        QStringLiteral("s"),
                                        QStringLiteral("N/s"),
                                        QString(),
                                        QStringLiteral("%")};
    for (int i = 0; i < kIndexCount; ++i)
        rows << (units[i].isEmpty() ? tr(kIndexNames[i])
                                    : QStringLiteral("%1 (%2)").arg(tr(kIndexNames[i]), units[i]));
    // These are the two extra rows from the constructor's kIndexCount + 2.
    rows << tr("Durée d'appui (s)") << tr("Angle de l'axe du pied (°)");
    m_table->setVerticalHeaderLabels(rows);
    // The message is regenerated in the new language only after a compute; before that it stays
    // empty.
    if (m_computed) m_message->setText(problemText());
    // Redraws the chart so its title and axis texts change language; the constructor's call finds
    // no summary and leaves the chart blank.
    showCurve();
}

void TrialsWindow::changeEvent(QEvent* e) {
    // Only LanguageChange triggers retranslate, and every event still reaches
    // QDialog::changeEvent.
    if (e->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(e);
}

} // namespace pelta
