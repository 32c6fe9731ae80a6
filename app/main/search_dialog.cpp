/*
 * Runs the "Chargement" dialog: three read-only grids (patients, their examinations, their
 * measurements) chained so that a new patient refills the examinations and a new examination
 * refills the measurements. The stacked details show the grid chosen last (`m_activeGrid`), with a
 * preview and playback of the measurement's images from the engine. `m_moving` is raised while the
 * code moves a grid's current row, so the row-changed handlers ignore moves they did not cause.
 * The dialog closes with a result code. applyChoice() then moves the data module to the chosen
 * rows, and restoreStart() moves it back to the rows current at opening.
 */
#include "search_dialog.h"

#include "record_browser.h"
#include "store_guard.h"

#include "data_module.h"
#include "dialogs.h"
#include "display_panel.h"
#include "engine_api.h"
#include "patient_list_model.h"
#include "record_deletion.h"
#include "record_lists.h"
#include "record_rules.h"
#include "translation/number_text.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelta {
namespace {

// Dates and times as the pages show them: dd/MM/yyyy and HH:mm:ss.
class DisplayDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // A 10-character text with '-' at index 4 is read as an ISO date. Text of 8 characters or more
    // with ':' at index 2 is cut to its first 8 characters. Doubles get one decimal.
    QString displayText(const QVariant& value, const QLocale& locale) const override {
        const QString text = value.toString();
        if (value.typeId() == QMetaType::QDate || (text.size() == 10 && text[4] == QLatin1Char('-')))
            return displayDate(QDate::fromString(text.left(10), Qt::ISODate));
        if (value.typeId() == QMetaType::QTime || (text.size() >= 8 && text[2] == QLatin1Char(':')))
            return text.left(8);
        if (value.typeId() == QMetaType::Double) return engine::shownNumber(value.toDouble(), 1);
        return QStyledItemDelegate::displayText(value, locale);
    }
};

// Every grid is read-only and selects one whole row at a time. Its rows are 22 pixels high and it
// has no row numbers.
QTableView* grid(QAbstractItemModel* model, QWidget* parent) {
    auto* v = new QTableView(parent);
    v->setModel(model);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->verticalHeader()->setVisible(false);
    v->verticalHeader()->setDefaultSectionSize(22);
    v->horizontalHeader()->setStretchLastSection(true);
    v->setAlternatingRowColors(true);
    v->setItemDelegate(new DisplayDelegate(v));
    return v;
}

// Type codes other than S, D and P are shown as they are.
QString typeName(const QString& type) {
    if (type == QLatin1String("S")) return QCoreApplication::translate("pelta::SearchDialog", "Statique");
    if (type == QLatin1String("D")) return QCoreApplication::translate("pelta::SearchDialog", "Dynamique");
    if (type == QLatin1String("P"))
        return QCoreApplication::translate("pelta::SearchDialog", "Posturologique");
    return type;
}

} // namespace

SearchDialog::SearchDialog(DataModule& data, EngineApi& engine, QWidget* parent)
    : QDialog(parent)
    , m_data(data)
    , m_engine(engine) {
    setWindowTitle(tr("Chargement"));
    resize(980, 640);
    m_lists = std::make_unique<RecordLists>(data.db());
    m_patientModel = new PatientListModel(data.db().sqlDatabase(), data.userFilter(), this);
    // Column 0 of both standard models holds the row's key. It is hidden below and read back by
    // selectExamRow and selectMeasureRow.
    m_examModel = new QStandardItemModel(0, 3, this);
    m_examModel->setHorizontalHeaderLabels({QString(), tr("Date"), tr("Titre")});
    m_measureModel = new QStandardItemModel(0, 6, this);
    m_measureModel->setHorizontalHeaderLabels(
        {QString(), tr("Heure"), tr("Type"), tr("Nb images"), tr("Durée"), tr("Fréquence")});
    m_patients = grid(m_patientModel, this);
    m_exams = grid(m_examModel, this);
    m_measures = grid(m_measureModel, this);
    m_exams->setColumnHidden(0, true);
    m_measures->setColumnHidden(0, true);
    // A read that fails says so in the message line, above the buttons.
    m_failure = new QLabel(this);
    m_failure->setObjectName(QStringLiteral("searchFailure"));
    m_failure->setTextFormat(Qt::PlainText);
    m_failure->setWordWrap(true);
    m_failure->setStyleSheet(QStringLiteral("color: #a00000;"));
    m_failure->setVisible(false);
    connect(m_patientModel, &PatientListModel::readFailed, this, &SearchDialog::showFailure);
    // The list model has already read once in its constructor, so a failure of that first read
    // would otherwise go unseen.
    showFailure(m_patientModel->lastFailure()); // the first reading of the list
    // Five short columns: all of them fit the width of the grid.
    m_measures->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_search = new QLineEdit(this);

    auto* layout = new QGridLayout(this);
    auto* patientBox = new QGroupBox(tr("Patients"), this);
    auto* pv = new QVBoxLayout(patientBox);
    pv->addWidget(new QLabel(tr("Nom du patient à rechercher"), patientBox));
    pv->addWidget(m_search);
    m_noMatch = new QLabel(patientBox);
    m_noMatch->setObjectName(QStringLiteral("searchNoMatch"));
    m_noMatch->setTextFormat(Qt::PlainText);
    m_noMatch->setWordWrap(true);
    m_noMatch->setVisible(false);
    pv->addWidget(m_noMatch);
    pv->addWidget(m_patients);
    auto* examBox = new QGroupBox(tr("Examens"), this);
    (new QVBoxLayout(examBox))->addWidget(m_exams);
    auto* measureBox = new QGroupBox(tr("Mesures"), this);
    (new QVBoxLayout(measureBox))->addWidget(m_measures);
    // The pages are added in grid order (patient 0, examination 1, measurement 2), so showDetails
    // can use the grid index as the page index.
    m_details = new QStackedWidget(this);
    m_patientDetails = new QLabel(this);
    m_examDetails = new QLabel(this);
    m_measureDetails = new QLabel(this);
    for (QLabel* l : {m_patientDetails, m_examDetails, m_measureDetails}) {
        l->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        l->setWordWrap(true);
        l->setTextFormat(Qt::PlainText);
    }
    m_details->addWidget(m_patientDetails);
    m_details->addWidget(m_examDetails);
    // The measurement: its details, the preview and the image buttons.
    auto* measurePage = new QWidget(this);
    auto* mv = new QVBoxLayout(measurePage);
    mv->setContentsMargins(0, 0, 0, 0);
    mv->addWidget(m_measureDetails);
    m_preview = new DisplayPanel(QString(), measurePage);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setMinimumSize(180, 240);
    // The panel calls drawPreview whenever it must be redrawn.
    m_preview->setRedraw([this] { drawPreview(); });
    mv->addWidget(m_preview, 1);
    auto* steps = new QHBoxLayout;
    auto tool = [this, measurePage](QStyle::StandardPixmap icon, const QString& tip) {
        auto* b = new QToolButton(measurePage);
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(tip);
        b->setAutoRaise(true);
        return b;
    };
    m_previous = tool(QStyle::SP_MediaSkipBackward, tr("Image précédente"));
    m_play = tool(QStyle::SP_MediaPlay, tr("Lecture"));
    m_next = tool(QStyle::SP_MediaSkipForward, tr("Image suivante"));
    steps->addStretch();
    for (QToolButton* b : {m_previous, m_play, m_next})
        steps->addWidget(b);
    steps->addStretch();
    mv->addLayout(steps);
    m_details->addWidget(measurePage);
    m_playback = new QTimer(this);
    // Playback advances one image every 100 ms, ten images a second, wrapping after the last.
    m_playback->setInterval(100);
    connect(m_playback, &QTimer::timeout, this, [this] { previewStep(1); });
    // A manual step stops playback first, so the timer does not move on from the chosen image.
    connect(m_previous, &QToolButton::clicked, this, [this] {
        stopPlayback();
        previewStep(-1);
    });
    connect(m_next, &QToolButton::clicked, this, [this] {
        stopPlayback();
        previewStep(1);
    });
    connect(m_play, &QToolButton::clicked, this, &SearchDialog::togglePlayback);
    auto* detailBox = new QGroupBox(tr("Détails"), this);
    (new QVBoxLayout(detailBox))->addWidget(m_details);
    layout->addWidget(patientBox, 0, 0, 2, 1);
    layout->addWidget(examBox, 0, 1);
    layout->addWidget(measureBox, 1, 1);
    layout->addWidget(detailBox, 0, 2, 2, 1);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 4);
    layout->setColumnStretch(2, 3);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* remove = buttons->addButton(tr("&Supprimer"), QDialogButtonBox::ActionRole);
    QPushButton* ok = buttons->addButton(tr("&Ok"), QDialogButtonBox::AcceptRole);
    QPushButton* quit = buttons->addButton(tr("&Quitter"), QDialogButtonBox::RejectRole);
    layout->addWidget(m_failure, 2, 0, 1, 3);
    layout->addWidget(buttons, 3, 0, 1, 3);
    connect(remove, &QPushButton::clicked, this, &SearchDialog::deleteActive);
    connect(ok, &QPushButton::clicked, this, [this] { done(Ok); });
    connect(quit, &QPushButton::clicked, this, [this] { done(Quit); });
    connect(m_search, &QLineEdit::textEdited, this, &SearchDialog::searchName);
    // A row made current by the user (click, arrow keys) makes its grid the one the details show.
    connect(m_patients->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) {
                // Moves made by moveCurrent come through here too. The flag keeps them from
                // reloading the chain or changing the details page.
                if (m_moving) return;
                showFailure(QString()); // a new choice: what failed before is no longer shown
                selectPatientRow(i.row());
                showDetails(0);
            });
    connect(m_exams->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) {
                if (m_moving) return;
                showFailure(QString()); // a new choice: what failed before is no longer shown
                selectExamRow(i.row());
                showDetails(1);
            });
    connect(m_measures->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) {
                if (m_moving) return;
                showFailure(QString()); // a new choice: what failed before is no longer shown
                selectMeasureRow(i.row());
                showDetails(2);
            });
    // A click on the row that is already current gives no row change, so clicks switch the details
    // page separately.
    connect(m_patients, &QTableView::clicked, this, [this] { showDetails(0); });
    connect(m_exams, &QTableView::clicked, this, [this] { showDetails(1); });
    connect(m_measures, &QTableView::clicked, this, [this] { showDetails(2); });
    connect(m_patients, &QTableView::doubleClicked, this, [this] { done(ChosePatient); });
    connect(m_exams, &QTableView::doubleClicked, this, [this] { done(ChoseExam); });
    connect(m_measures, &QTableView::doubleClicked, this, [this] { done(ChoseMeasure); });

    // Start on the current rows.
    // (The main window reads them before it opens this window: a failure here only means no start rows.)
    const CurrentKeys start = RecordBrowser(data).currentKeys().valueOr({});
    m_startPatient = start.patient;
    m_startExam = start.exam;
    m_startMeasure = start.measure;
    // Without a start patient, or when its key is not in the list (row below zero), the first row
    // is taken.
    const int row = m_startPatient ? m_patientModel->rowOfKey(m_startPatient) : 0;
    selectPatientRow(qMax(0, row));
    // The start examination and measurement are looked up only after selecting the patient,
    // because that is what fills their models.
    for (int r = 0; r < m_examModel->rowCount(); ++r)
        if (m_examModel->data(m_examModel->index(r, 0)).toInt() == m_startExam) selectExamRow(r);
    for (int r = 0; r < m_measureModel->rowCount(); ++r)
        if (m_measureModel->data(m_measureModel->index(r, 0)).toInt() == m_startMeasure) selectMeasureRow(r);
    showDetails(0);
    m_search->setFocus();
}

SearchDialog::~SearchDialog() = default;

int SearchDialog::patientRow() const {
    return m_patients->currentIndex().row();
}

void SearchDialog::searchName(const QString& text) {
    // An empty patient list takes no search, and the no-match line stays as it was.
    if (m_patientModel->rowCount() == 0) return;
    showFailure(QString());
    const QString typed = text.trimmed();
    bool failed = false;
    const int row = m_patientModel->matchingRow(typed, &failed);
    // Nothing is chosen when no patient matches: Enter then opens no one.
    const bool none = row < 0 && !failed;
    m_noMatch->setText(none ? tr("Aucun patient ne commence par « %1 »").arg(typed) : QString());
    m_noMatch->setVisible(none);
    selectPatientRow(row);
    // The details follow the patient found, whichever grid was clicked last.
    showDetails(0);
}

void SearchDialog::moveCurrent(QTableView* view, int row, int column) {
    QItemSelectionModel* selection = view->selectionModel();
    if (row < 0) {
        // Clearing an already empty selection is skipped, which avoids signals for nothing.
        if (!selection->currentIndex().isValid() && !selection->hasSelection()) return;
        const QScopedValueRollback<bool> moving(m_moving, true);
        selection->clear();
        return;
    }
    const QModelIndex i = view->model()->index(row, column);
    // A row that is already current and selected is left alone: no signals and no scrolling.
    if (selection->currentIndex().row() == row && selection->isRowSelected(row)) return;
    // The selection model's signals go through, so that the grid repaints the row it leaves: one row only
    // ever looks selected.
    const QScopedValueRollback<bool> moving(m_moving, true);
    selection->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(i, QAbstractItemView::PositionAtCenter);
}

void SearchDialog::selectPatientRow(int row) {
    // Rows past the end count as no row.
    if (row >= m_patientModel->rowCount()) row = -1;
    const int key = m_patientModel->keyAt(row);
    // A row without a key clears the selection instead of leaving a row highlighted.
    moveCurrent(m_patients, key ? row : -1, 0);
    // The same nonzero patient does not reload the examinations. deleteActive sets `m_patient` to
    // -1 to force that reload.
    if (key == m_patient && key != 0) return;
    m_patient = key;
    patientChanged();
}

template <typename R> bool SearchDialog::report(const R& result) {
    if (!result.ok()) showFailure(result.message());
    return result.ok();
}

void SearchDialog::showFailure(const QString& message) {
    m_failure->setText(message);
    m_failure->setVisible(!message.isEmpty());
}

QString SearchDialog::noMatchText() const {
    // isVisibleTo reads the label's own visibility, so the result holds even when the dialog
    // itself is not shown.
    return m_noMatch->isVisibleTo(this) ? m_noMatch->text() : QString();
}

QString SearchDialog::failureText() const {
    return m_failure->text();
}

void SearchDialog::patientChanged() {
    // No patient gives an empty list without any read. A failed read shows its message and leaves
    // the grid empty.
    const pelta::Result<QList<ExamRow>> exams =
        m_patient > 0 ? m_lists->examsOf(m_patient) : QList<ExamRow>();
    report(exams);
    m_examModel->removeRows(0, m_examModel->rowCount());
    for (const ExamRow& e : exams.valueOr({})) {
        QList<QStandardItem*> row;
        for (const QVariant& v : {QVariant(e.key), QVariant(e.date), QVariant(e.title)}) {
            auto* item = new QStandardItem;
            item->setData(v, Qt::DisplayRole);
            row << item;
        }
        m_examModel->appendRow(row);
    }
    // Resetting `m_exam` makes selectExamRow treat the first row as new, so the measurements are
    // reloaded even when the first examination has the same key as before. With no rows, row -1
    // still goes on to clear the measurements.
    m_exam = 0;
    selectExamRow(m_examModel->rowCount() > 0 ? 0 : -1);
    if (m_activeGrid == 0) showDetails(0);
}

void SearchDialog::selectExamRow(int row) {
    if (row >= m_examModel->rowCount()) row = -1;
    const int key = row >= 0 ? m_examModel->data(m_examModel->index(row, 0)).toInt() : 0;
    moveCurrent(m_exams, row, 1);
    // The same examination on a real row reloads nothing.
    if (key == m_exam && row >= 0) return;
    m_exam = key;
    examChanged();
    if (m_activeGrid == 1) showDetails(1);
}

void SearchDialog::examChanged() {
    const pelta::Result<QList<MeasureRow>> measures =
        m_exam > 0 ? m_lists->measuresOf(m_exam) : QList<MeasureRow>();
    report(measures);
    m_measureModel->removeRows(0, m_measureModel->rowCount());
    for (const MeasureRow& m : measures.valueOr({})) {
        QList<QStandardItem*> row;
        for (const QVariant& v : {QVariant(m.key), QVariant(m.time), QVariant(typeName(m.type)),
                                  QVariant(m.images), QVariant(m.duration), QVariant(m.frequency)}) {
            auto* item = new QStandardItem;
            item->setData(v, Qt::DisplayRole);
            row << item;
        }
        m_measureModel->appendRow(row);
    }
    // Clears the key so the measurement chosen next is taken from the new list.
    m_measure = 0;
    selectMeasureRow(m_measureModel->rowCount() > 0 ? 0 : -1);
}

void SearchDialog::selectMeasureRow(int row) {
    if (row >= m_measureModel->rowCount()) row = -1;
    // Unlike the other two grids, the measurement key is always taken again, without a same-key
    // check.
    m_measure = row >= 0 ? m_measureModel->data(m_measureModel->index(row, 0)).toInt() : 0;
    moveCurrent(m_measures, row, 1);
    if (m_activeGrid == 2) showDetails(2);
}

Status SearchDialog::applyChoice() {
    // No patient chosen gives success without moving the data module.
    if (!m_patient) return {};
    const pelta::Result<int> found = RecordBrowser(m_data).select(m_patient, m_exam, m_measure);
    return found ? Status() : Status(found.failure());
}

void SearchDialog::showDetails(int gridIndex) {
    m_activeGrid = gridIndex;
    m_details->setCurrentIndex(gridIndex);
    // Leaving the measurement page stops playback, so the timer does not run while the preview is
    // hidden.
    if (gridIndex != 2) stopPlayback();
    if (gridIndex == 0) {
        const pelta::Result<PatientDetails> p =
            m_patient > 0 ? m_lists->patient(m_patient) : pelta::Result<PatientDetails>(Failure());
        if (m_patient > 0) report(p);
        if (p)
            m_patientDetails->setText(tr("N° Dossier : %1\nNom : %2\nPrénom : %3\nDate de nais. : %4\n"
                                         "Date de création : %5")
                                          .arg(QString::number(p.value().key), p.value().name,
                                               p.value().firstName, displayDate(p.value().birthDate),
                                               displayDate(p.value().created)));
        else
            m_patientDetails->clear();
    } else if (gridIndex == 1) {
        const pelta::Result<ExamRow> e =
            m_exam > 0 ? m_lists->exam(m_exam) : pelta::Result<ExamRow>(Failure());
        if (m_exam > 0) report(e);
        if (e)
            m_examDetails->setText(tr("Date : %1\nTitre : %2\nNote : %3")
                                       .arg(displayDate(e.value().date), e.value().title, e.value().note));
        else
            m_examDetails->clear();
    } else {
        const pelta::Result<MeasureRow> m =
            m_measure > 0 ? m_lists->measure(m_measure) : pelta::Result<MeasureRow>(Failure());
        if (m_measure > 0) report(m);
        if (m) {
            QString text = tr("Type de mesure : %1\n%2").arg(typeName(m.value().type), m.value().note);
            if (m.value().hasVideo) text += tr("\nVidéo");
            const int id = m.value().record;
            const int type = id > 0 ? m_engine.type(id) : -1;
            // Only static, dynamic and posture records are previewed. Any other type, or no record
            // (type -1), gets the hint and a blank preview.
            if (type < PB_TYPE_STATIC || type > PB_TYPE_POSTURE)
                text += tr("\n\nSelectionnez une mesure Statique, Dynamique ou Posturale");
            m_measureDetails->setText(text);
            startPreview(type >= PB_TYPE_STATIC && type <= PB_TYPE_POSTURE ? id : 0);
        } else {
            m_measureDetails->clear();
            startPreview(0);
        }
    }
}

QString SearchDialog::detailText() const {
    const QLabel* labels[] = {m_patientDetails, m_examDetails, m_measureDetails};
    // The page index is bounded to 0..2 before indexing the three labels.
    return labels[qBound(0, m_details->currentIndex(), 2)]->text();
}

void SearchDialog::startPreview(int id) {
    stopPlayback();
    m_previewId = 0;
    m_previewImage = m_previewLast = 0;
    if (id > 0) {
        const int count = m_engine.imageCount(id);
        // Static and dynamic records open on their image count (for a dynamic record the left foot's
        // summary), posture records on the image after the last one, their summary.
        const int last = m_engine.type(id) == PB_TYPE_POSTURE ? count + 1 : count;
        // A record without images keeps `m_previewId` at 0, so drawing and stepping do nothing.
        if (count > 0) {
            m_previewId = id;
            m_previewImage = m_previewLast = last;
        }
    }
    // With a single image there is nothing to step through or play, so the three buttons are
    // disabled.
    for (QToolButton* b : {m_previous, m_play, m_next})
        b->setEnabled(m_previewLast > 1);
    drawPreview();
}

void SearchDialog::drawPreview() {
    // A hidden panel is blanked instead of drawn.
    if (m_previewId <= 0 || !m_preview->isVisible()) {
        m_preview->blank();
        return;
    }
    m_engine.initDraw(m_preview, m_preview->rect());
    // A negative draw result ends playback and blanks the panel, instead of retrying every tick.
    if (m_engine.draw(m_previewId, m_previewImage, PB_FOOT_LEFT, PB_MODE_PREVIEW) < 0) {
        stopPlayback();
        m_preview->blank();
    }
}

void SearchDialog::previewStep(int delta) {
    if (m_previewId <= 0 || m_previewLast < 1) return;
    // Images 1 .. last, wrapping at both ends.
    m_previewImage = (m_previewImage - 1 + delta % m_previewLast + m_previewLast) % m_previewLast + 1;
    drawPreview();
}

void SearchDialog::togglePlayback() {
    if (isPlaying()) {
        stopPlayback();
    } else if (m_previewId > 0 && m_previewLast > 1) {
        m_playback->start();
        m_play->setIcon(style()->standardIcon(QStyle::SP_MediaPause));
        m_play->setToolTip(tr("Pause"));
    }
}

bool SearchDialog::isPlaying() const {
    return m_playback->isActive();
}

void SearchDialog::stopPlayback() {
    m_playback->stop();
    m_play->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    m_play->setToolTip(tr("Lecture"));
}

void SearchDialog::deleteActive() {
    // Move the data module to the chosen rows, then delete with the main window's cascade.
    const pelta::Result<int> found = RecordBrowser(m_data).select(m_patient, m_exam, m_measure);
    if (!found) {
        dialogs().inform(this, found.message());
        return;
    }
    // Zero means there is no row to delete, so nothing is asked.
    if (found.value() == 0) return;
    // The question follows the grid chosen last: patient, examination or measurement.
    const char* question =
        m_activeGrid == 0
            ? QT_TR_NOOP("Voulez-vous supprimer ce patient, les examens et les mesures associés ?")
        : m_activeGrid == 1 ? QT_TR_NOOP("Voulez-vous supprimer cet examen et les mesures associées ?")
                            : QT_TR_NOOP("Voulez-vous supprimer cette mesure ?");
    // When an examination is deleted and a measurement is current, that measurement's record type
    // is checked. A coupled one stops the deletion with a message.
    if (m_activeGrid == 1 && m_measure) {
        // A coupled measurement comes from outside software, which keeps it.
        const pelta::Result<MeasureRow> m = m_lists->measure(m_measure);
        if (!m) {
            dialogs().inform(this, m.message());
            return;
        }
        if (m_engine.type(m.value().record) == PB_TYPE_COUPLED) {
            dialogs().inform(this, tr("Ce patient est issu d'un logiciel externe! Vous devez le supprimer "
                                      "dans ce logiciel !"));
            return;
        }
    }
    if (!dialogs().confirm(this, tr(question))) return;
    const Status deleted = deletionStatus(attempt([&] {
        RecordDeletion deletion(m_data, m_engine);
        if (m_activeGrid == 0) return deletion.deletePatient();
        if (m_activeGrid == 1) return deletion.deleteExamination();
        return deletion.deleteMeasurement();
    }));
    // A failed deletion is shown, but the list is reloaded in either case.
    if (!deleted) dialogs().inform(this, deleted.message());
    const int row = qMax(0, m_patients->currentIndex().row());
    m_patientModel->reload();
    // -1 differs from any key, so selectPatientRow reloads the examinations even when the same
    // patient ends up on the kept row.
    m_patient = -1;
    // The old row is clamped to the new count. An empty list gives -1, which clears the selection.
    selectPatientRow(qMin(row, m_patientModel->rowCount() - 1));
}

Status SearchDialog::restoreStart() {
    // Without a start patient there is nothing to go back to: success with no move.
    if (!m_startPatient) return {};
    const pelta::Result<int> found =
        RecordBrowser(m_data).select(m_startPatient, m_startExam, m_startMeasure);
    return found ? Status() : Status(found.failure());
}

} // namespace pelta
