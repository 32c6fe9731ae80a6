/*
 * Builds the Qt windows of an acquisition run: the dynamic and posture parameter dialogs, which
 * edit their own copy of the parameters and validate it on OK, and the progress window, whose
 * cancel button sets stopRequested in the run flags. WidgetRunWindows creates each window at its
 * first use and keeps it, so values entered in one run reappear in the next.
 * installAcquisitionWindows() hands one static instance to Acquisition. Each parameter dialog
 * recomputes its parameters from the edits on every change, and the image count label shows that
 * result.
 */
#include "acquisition_windows.h"

#include <message_box.h>
#include <messages/user_messages.h>
#include <session/engine_session.h>
#include <tool_placement.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace pelta::engine::acquisition {

namespace {

// Digits, "." and "," only.
QValidator* numberValidator(QObject* parent) {
    // The pattern allows both decimal separators but not their number or placement, so text like
    // "1.2.3" passes and still has to be parsed afterwards.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), parent);
}

// An edit read as an integer: `empty` when empty, 0 when unreadable.
int readInteger(const QString& text, int empty) {
    // Example: " 42 " gives 42, "" gives `empty`, and "4.5" gives 0 because toInt rejects a
    // decimal point.
    const QString t = text.trimmed();
    if (t.isEmpty()) return empty;
    bool ok = false;
    const int v = t.toInt(&ok);
    return ok ? v : 0;
}

// A duration edit: "," read as ".", rounded to whole seconds; false when unreadable.
bool readDuration(const QString& text, int& seconds) {
    // Example: "2,5" becomes "2.5" and rounds to 3, since lround rounds halves away from zero. For
    // "abc", `seconds` is left unchanged.
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok) seconds = static_cast<int>(std::lround(v));
    return ok;
}

void showError(const QString& caption, const QString& text) {
    UserMessages::show(caption, text);
}

// OK is the default button, but Return in the parameter edits is taken by their event filter
// before it can accept the dialog.
QHBoxLayout* okCancel(QDialog* dialog) {
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("btOk"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QCoreApplication::translate("TfmParamDyn", "Annuler"), dialog);
    cancel->setObjectName(QStringLiteral("btCancel"));
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

} // namespace

TfmParamDyn::TfmParamDyn(const DynamicParameters& initial, QWidget* parent)
    : QDialog(parent)
    , p_(initial) {
    setObjectName(QStringLiteral("fmParamDyn"));
    setWindowTitle(tr("Paramètres d'acquisition"));
    type_ = new QComboBox(this);
    type_->setObjectName(QStringLiteral("cbType"));
    type_->addItems({tr("Personnalisée"), tr("Lente"), tr("Normale"), tr("Rapide"), tr("Course")});
    // The combo index is the walk type itself; typeChanged passes the index straight to
    // chooseType, so the item order must follow the walk type numbering.
    type_->setCurrentIndex(p_.walkType);
    frequency_ = new QLineEdit(QString::number(p_.frequency), this);
    frequency_->setObjectName(QStringLiteral("edFreq"));
    frequency_->setValidator(numberValidator(frequency_));
    duration_ = new QLineEdit(QString::number(p_.duration), this);
    duration_->setObjectName(QStringLiteral("edDuration"));
    // Three characters cap a whole-second duration at 999.
    duration_->setMaxLength(3);
    duration_->setValidator(numberValidator(duration_));
    images_ = new QLabel(this);
    images_->setObjectName(QStringLiteral("lbImages"));
    video_ = new QCheckBox(tr("Enregistrement vidéo"), this);
    video_->setObjectName(QStringLiteral("cbVideo"));
    blink_ = new QLabel(tr("Faites descendre le patient de la plateforme"), this);
    blink_->setObjectName(QStringLiteral("lbDescend"));
    auto* form = new QFormLayout;
    typeLabel_ = new QLabel(tr("Type"), this);
    form->addRow(typeLabel_, type_);
    form->addRow(tr("Fréquence (Hz)"), frequency_);
    form->addRow(tr("Durée (s)"), duration_);
    form->addRow(tr("Images"), images_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(blink_);
    layout->addLayout(form);
    layout->addWidget(video_);
    layout->addLayout(okCancel(this));
    // With the filter installed, Return in these edits moves the focus instead of pressing OK (see
    // eventFilter).
    for (QLineEdit* e : {frequency_, duration_})
        e->installEventFilter(this);
    // The signals are connected only after the initial values are set, so setCurrentIndex above
    // does not run typeChanged and replace the stored frequency with a preset.
    connect(type_, &QComboBox::currentIndexChanged, this, &TfmParamDyn::typeChanged);
    connect(frequency_, &QLineEdit::textEdited, this, &TfmParamDyn::frequencyEdited);
    // The maximum is checked while typing (textEdited), and the full validation through
    // setFrequency runs when editing finishes.
    connect(frequency_, &QLineEdit::editingFinished, this, &TfmParamDyn::frequencyLeft);
    connect(duration_, &QLineEdit::textEdited, this, [this] { recompute(); });
    // The label blinks while the window is open: shown 800 ms, hidden 250 ms.
    blinkTimer_.setSingleShot(true);
    // The single-shot timer is restarted with a delay chosen by the new visibility, which gives
    // the uneven 800/250 ms blink.
    connect(&blinkTimer_, &QTimer::timeout, this, [this] {
        blink_->setVisible(!blink_->isVisible());
        blinkTimer_.start(blink_->isVisible() ? 800 : 250);
    });
    showFrequencyEditable();
    recompute();
}

// The box is checked only when video is available, so an unavailable camera clears p_.video at the
// recompute below.
void TfmParamDyn::prepare(bool videoChecked, bool videoAvailable, bool hideType) {
    video_->setEnabled(videoAvailable);
    video_->setChecked(videoAvailable && videoChecked);
    type_->setVisible(!hideType);
    typeLabel_->setVisible(!hideType);
    recompute();
}

bool TfmParamDyn::eventFilter(QObject* watched, QEvent* event) {
    // Only Return and Enter are consumed here; every other event goes on to QDialog.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The dialog is reused across runs, so each showing restarts the blink with the label visible and
// recomputes from the current edits.
void TfmParamDyn::showEvent(QShowEvent* event) {
    blink_->setVisible(true);
    blinkTimer_.start(800);
    recompute();
    QDialog::showEvent(event);
}

void TfmParamDyn::hideEvent(QHideEvent* event) {
    // Stopping the timer keeps a hidden, reused dialog from toggling its label.
    blinkTimer_.stop();
    QDialog::hideEvent(event);
}

void TfmParamDyn::showFrequencyEditable() {
    // Only the custom walk type lets the frequency be typed; preset types show it read-only on the
    // button colour.
    const bool custom = p_.walkType == kWalkCustom;
    frequency_->setReadOnly(!custom);
    QPalette pal = frequency_->palette();
    pal.setColor(QPalette::Base, custom ? QColor(Qt::white) : palette().color(QPalette::Button));
    frequency_->setPalette(pal);
}

void TfmParamDyn::typeChanged(int type) {
    p_.chooseType(type);
    frequency_->setText(QString::number(p_.frequency));
    showFrequencyEditable();
    recompute();
}

void TfmParamDyn::frequencyEdited(const QString& text) {
    // An emptied edit is rewritten as "0", so readInteger below reads 0 and never the preset
    // fallback.
    if (text.trimmed().isEmpty()) frequency_->setText(QStringLiteral("0"));
    const int value = readInteger(frequency_->text(), p_.presets[kWalkNormal]);
    // The maximum is enforced at once: with freqMax 100, typing 150 shows the error and puts
    // lastFrequency back into the edit.
    if (value > p_.freqMax) {
        showError(tr("Erreur"), frequencyMaxText(p_.freqMax));
        frequency_->setText(QString::number(p_.lastFrequency));
    }
    recompute();
}

void TfmParamDyn::frequencyLeft() {
    QString error;
    // If setFrequency refuses the value, the edit shows lastFrequency again. The error text it
    // fills is not displayed here.
    if (!p_.setFrequency(readInteger(frequency_->text(), p_.presets[kWalkNormal]), &error))
        frequency_->setText(QString::number(p_.lastFrequency));
    recompute();
}

void TfmParamDyn::recompute() {
    // The frequency is always taken from the edit; text that is blank after trimming falls back to
    // the normal walk preset.
    p_.frequency = readInteger(frequency_->text(), p_.presets[kWalkNormal]);
    int seconds = 0;
    // An unreadable duration leaves p_.duration and the image count label as they were.
    if (readDuration(duration_->text(), seconds)) {
        p_.duration = seconds;
        p_.recompute();
        images_->setText(QString::number(p_.imagesPerFoot));
    }
    p_.video = video_->isChecked();
}

void TfmParamDyn::accept() {
    frequencyLeft(); // OK takes the focus from the frequency edit: the typed frequency is taken
    recompute();
    QString caption, error;
    // validate supplies both the caption and the message for the box.
    if (!p_.validate(&caption, &error)) {
        showError(caption, error);
        return; // the window stays
    }
    QDialog::accept();
}

TfmParamPos::TfmParamPos(const PostureParameters& initial, QWidget* parent)
    : QDialog(parent)
    , p_(initial) {
    setObjectName(QStringLiteral("fmParamPos"));
    setWindowTitle(tr("Paramètres d'acquisition"));
    // Only the factor and duration are edited; frequency and maximum are labels fixed at
    // construction.
    factor_ = new QLineEdit(QString::number(p_.factor), this);
    factor_->setObjectName(QStringLiteral("edFactor"));
    factor_->setValidator(numberValidator(factor_));
    duration_ = new QLineEdit(QString::number(p_.duration), this);
    duration_->setObjectName(QStringLiteral("edDuration"));
    duration_->setValidator(numberValidator(duration_));
    images_ = new QLabel(this);
    images_->setObjectName(QStringLiteral("lbImages"));
    frequency_ = new QLabel(QString::number(p_.baseFrequency), this);
    maximum_ = new QLabel(QString::number(p_.maxImages), this);
    auto* form = new QFormLayout;
    form->addRow(tr("Facteur de moyennage"), factor_);
    form->addRow(tr("Durée (s)"), duration_);
    form->addRow(tr("Fréquence (Hz)"), frequency_);
    form->addRow(tr("Images"), images_);
    form->addRow(tr("Maximum"), maximum_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(okCancel(this));
    // textChanged also fires on changes made by code, not only on typing.
    connect(factor_, &QLineEdit::textChanged, this, [this] { recompute(); });
    connect(duration_, &QLineEdit::textChanged, this, [this] { recompute(); });
    recompute();
}

void TfmParamPos::recompute() {
    // An empty factor keeps the current value; unreadable text sets it to 0.
    p_.factor = readInteger(factor_->text(), p_.factor);
    int seconds = 0;
    if (readDuration(duration_->text(), seconds)) p_.duration = seconds;
    p_.recompute();
    images_->setText(QString::number(p_.images));
}

void TfmParamPos::accept() {
    recompute();
    QString caption, error;
    if (!p_.validate(&caption, &error)) {
        showError(caption, error);
        return;
    }
    QDialog::accept();
}

TfmProgress::TfmProgress(RunFlags& flags, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("fmProgress"));
    setWindowTitle(tr("Progression"));
    auto* caption = new QLabel(tr("Numéro d'image :"), this);
    counter_ = new QLabel(this);
    counter_->setObjectName(QStringLiteral("lbCounter"));
    bar_ = new QProgressBar(this);
    auto* cancel = new QPushButton(tr("&Annuler"), this);
    cancel->setObjectName(QStringLiteral("btCancel"));
    // The lambda holds `flags` by reference, so the flags must outlive the window. Cancelling only
    // sets the flag; the dialog itself stays open.
    connect(cancel, &QPushButton::clicked, this, [&flags] { flags.stopRequested = true; });
    auto* row = new QHBoxLayout;
    row->addWidget(caption);
    row->addWidget(counter_, 1);
    video_ = new QLabel(this);
    video_->setObjectName(QStringLiteral("lbVideo"));
    video_->setAlignment(Qt::AlignCenter);
    video_->setFixedHeight(160);
    video_->hide();
    videoTimer_ = new QTimer(this);
    // A 66 ms interval asks for about 15 pictures a second.
    videoTimer_->setInterval(66);
    connect(videoTimer_, &QTimer::timeout, this, [this] { showPicture(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(video_);
    layout->addLayout(row);
    layout->addWidget(bar_);
    layout->addWidget(cancel, 0, Qt::AlignCenter);
    setFixedHeight(170);
}

void TfmProgress::startVideo(std::function<QImage()> latest) {
    latest_ = std::move(latest);
    // The window grows from 170 to 330 pixels to make room for the 160-pixel picture area.
    setFixedHeight(330);
    video_->show();
    videoTimer_->start();
}

void TfmProgress::stopVideo() {
    videoTimer_->stop();
    // The callback is dropped with the timer stopped, and showPicture returns early without it.
    latest_ = nullptr;
    video_->clear();
    video_->hide();
    setFixedHeight(170);
}

void TfmProgress::showPicture() {
    if (!latest_) return;
    const QImage picture = latest_();
    // A null picture, such as when nothing has been captured yet, leaves the previous pixmap on
    // screen.
    if (picture.isNull()) return;
    video_->setPixmap(QPixmap::fromImage(
        picture.scaled(video_->width(), video_->height(), Qt::KeepAspectRatio, Qt::FastTransformation)));
}

void TfmProgress::start(int total) {
    bar_->setRange(0, total);
    bar_->setValue(0);
    // The counter starts at "1 / total" while the bar starts at 0.
    counter_->setText(QStringLiteral("1 / ") + QString::number(total));
    // Sizing and placement happen only when the window is hidden, so a window already shown keeps
    // its place.
    if (!isVisible()) {
        // Beside the picture the run draws into, its title whole.
        setMinimumWidth(std::max(minimumWidth(), titleBarWidth(this)));
        adjustSize();
        placeBeside(this, static_cast<QWidget*>(session().drawingWindow));
    }
    show();
}

void TfmProgress::advance(int image, int total) {
    bar_->setValue(image);
    counter_->setText(QString::number(image) + QStringLiteral(" / ") + QString::number(total));
}

namespace {

// The windows of the runs, created at their first use and kept with their values.
class WidgetRunWindows final : public RunWindows {
public:
    bool available() const override {
        // Windows are offered only with a display and on the application's thread, where Qt
        // widgets have to be created and run.
        if (!displayAvailable()) return false;
        return QThread::currentThread() == qApp->thread();
    }
    bool dynamicParameters(DynamicParameters& p, bool videoAvailable, bool hideType) override {
        // The dialog is built from the first parameters only; later calls keep the dialog's own
        // values and use `p` only for p.video.
        if (!dyn_) dyn_ = std::make_unique<TfmParamDyn>(p);
        dyn_->prepare(p.video, videoAvailable, hideType);
        if (dyn_->exec() != QDialog::Accepted) return false;
        // When the dialog is cancelled, `p` is left untouched.
        p = dyn_->parameters();
        return true;
    }
    bool postureParameters(PostureParameters& p) override {
        // As with the dynamic window, later calls ignore `p` and reopen with the values kept from
        // the last run.
        if (!pos_) pos_ = std::make_unique<TfmParamPos>(p);
        if (pos_->exec() != QDialog::Accepted) return false;
        p = pos_->parameters();
        return true;
    }
    void showProgress(int total) override {
        // The progress window is bound to the acquisition singleton's flags, so its cancel button
        // stops that run.
        if (!progress_) progress_ = std::make_unique<TfmProgress>(Acquisition::instance().flags);
        progress_->start(total);
    }
    void setProgress(int image, int total) override {
        if (progress_) progress_->advance(image, total);
    }
    void hideProgress() override {
        if (progress_) progress_->hide();
    }
    void showVideo(std::function<QImage()> latest) override {
        if (!progress_) progress_ = std::make_unique<TfmProgress>(Acquisition::instance().flags);
        progress_->startVideo(std::move(latest));
    }
    void hideVideo() override {
        if (progress_) progress_->stopVideo();
    }

private:
    std::unique_ptr<TfmParamDyn> dyn_;
    std::unique_ptr<TfmParamPos> pos_;
    std::unique_ptr<TfmProgress> progress_;
};

} // namespace

void installAcquisitionWindows() {
    // A function-local static lives until the program ends, so the pointer given to Acquisition
    // stays valid.
    static WidgetRunWindows windows;
    Acquisition::setRunWindows(&windows);
}

} // namespace pelta::engine::acquisition
