/*
 * A dialog for the mailing list. Three radio buttons choose all patients, a pathology or a
 * prescriber, the last two each showing their drop-down list, and a check box adds a period typed
 * in two masked date fields. accept turns the widgets into MailingCriteria through criteria,
 * checks them, asks for a text file and writes the rows there, closing only when the write
 * succeeds. Print sends a patient list report to the sink when one is set, otherwise to the
 * preview, and the captions are translated again on each language change.
 */
#include "mailing_window.h"

#include "data_module.h"
#include "dialogs.h"
#include "letter_files.h"
#include "patient_list_report.h"
#include "report_preview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace pelta::letters {
namespace {

constexpr const char* kContext = "pelta::letters::MailingWindow";

// Two digits, two digits and four digits between slashes, with a space shown for each unfilled
// place.
QLineEdit* dateField(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setInputMask(QStringLiteral("99/99/9999; "));
    return e;
}

// A field with no digit counts as empty: the mask's slashes and blanks alone ask for no date.
bool holdsDigits(const QString& text) {
    for (const QChar c : text)
        if (c.isDigit()) return true;
    return false;
}

// A failed read leaves the box empty; otherwise its first entry is chosen, and each entry's data
// is the key that criteria reads.
void fill(QComboBox* box, const Result<QList<Choice>>& choices) {
    if (!choices) return;
    for (const Choice& c : choices.value())
        box->addItem(c.name, c.key);
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
}

} // namespace

MailingWindow::MailingWindow(DataModule& data, QWidget* parent)
    : QDialog(parent)
    , m_data(data) {
    setObjectName(QStringLiteral("fmPublipostage"));
    m_captions.windowTitle(this, kContext,
                           QT_TRANSLATE_NOOP("pelta::letters::MailingWindow", "Publipostage"));
    QGroupBox* criteria =
        m_captions.group(kContext, QT_TRANSLATE_NOOP("pelta::letters::MailingWindow", " Critères "));
    auto* grid = new QGridLayout(criteria);
    const char* names[] = {QT_TRANSLATE_NOOP("pelta::letters::MailingWindow", "Tous les patients"),
                           QT_TRANSLATE_NOOP("pelta::letters::MailingWindow", "Par pathologie"),
                           QT_TRANSLATE_NOOP("pelta::letters::MailingWindow", "Par prescripteur")};
    // The three buttons share the group box as parent, so Qt's auto-exclusivity keeps one checked
    // at a time; each toggle updates which list shows.
    for (int i = 0; i < 3; ++i) {
        auto* r = m_captions.text(new QRadioButton(criteria), kContext, names[i]);
        r->setObjectName(QStringLiteral("rbCritere%1").arg(i));
        grid->addWidget(r, i, 0);
        m_criteria << r;
        connect(r, &QRadioButton::toggled, this, &MailingWindow::updateCriteria);
    }
    m_pathologies = new QComboBox(criteria);
    m_pathologies->setObjectName(QStringLiteral("cbPathologie"));
    m_prescribers = new QComboBox(criteria);
    m_prescribers->setObjectName(QStringLiteral("cbPrescripteur"));
    grid->addWidget(m_pathologies, 1, 1);
    grid->addWidget(m_prescribers, 2, 1);

    m_byDate = m_captions.text(new QCheckBox(this), kContext,
                               QT_TRANSLATE_NOOP("pelta::letters::MailingWindow", "Par date d'examen :"));
    m_byDate->setObjectName(QStringLiteral("cbParDate"));
    m_from = dateField(this, "edDateDebut");
    m_to = dateField(this, "edDateFin");
    // The end of the period starts at today, in the same day/month/year form as the mask.
    m_to->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // The filter catches the fields' focus-out to check what was typed.
    for (QLineEdit* e : {m_from, m_to})
        e->installEventFilter(this);
    auto* dates = new QHBoxLayout;
    dates->addWidget(m_byDate);
    dates->addWidget(m_from);
    dates->addWidget(m_captions.label(kContext, QT_TRANSLATE_NOOP("pelta::letters::MailingWindow", "au")));
    dates->addWidget(m_to);

    m_ok = m_captions.text(new QPushButton(this), kContext,
                           QT_TRANSLATE_NOOP("pelta::letters::MailingWindow", "&Ok"));
    m_ok->setObjectName(QStringLiteral("btnOk"));
    m_ok->setDefault(true);
    auto* cancel = m_captions.text(new QPushButton(this), kContext,
                                   QT_TRANSLATE_NOOP("pelta::letters::MailingWindow", "&Annuler"));
    auto* print = m_captions.text(new QPushButton(this), kContext,
                                  QT_TRANSLATE_NOOP("pelta::letters::MailingWindow", "Imprimer"));
    print->setObjectName(QStringLiteral("btnPrint"));
    connect(print, &QPushButton::clicked, this, &MailingWindow::print);
    connect(m_ok, &QPushButton::clicked, this, &MailingWindow::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(print);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(criteria);
    layout->addLayout(dates);
    layout->addLayout(buttons);

    const Result<QList<Choice>> paths = pathologyChoices(m_data.db());
    const Result<QList<Choice>> pres = prescriberChoices(m_data.db());
    fill(m_pathologies, paths);
    fill(m_prescribers, pres);
    // Captions are set once every widget exists; then the first choice is checked, so both lists
    // start hidden.
    m_captions.retranslate();
    m_criteria[0]->setChecked(true);
    updateCriteria();
    // Both lists are filled before any message, and only one message is shown: the pathologies'
    // when they failed, otherwise the prescribers'.
    if (!paths || !pres) dialogs().error(this, (paths ? pres : paths).message(), programCaption());
}

QRadioButton* MailingWindow::criterion(int index) const {
    return m_criteria.value(index);
}

void MailingWindow::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) m_captions.retranslate();
    QDialog::changeEvent(e);
}

void MailingWindow::updateCriteria() {
    m_pathologies->setVisible(m_criteria[1]->isChecked());
    m_prescribers->setVisible(m_criteria[2]->isChecked());
}

QDate MailingWindow::dateOf(const QString& text) {
    // One or two digits for day and month, four for the year, with spaces allowed around each part
    // as the mask's blanks leave them; a day past the month's end still matches but gives an
    // invalid QDate.
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{1,2})\\s*/\\s*(\\d{1,2})\\s*/\\s*(\\d{4})\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) return {};
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

bool MailingWindow::eventFilter(QObject* watched, QEvent* e) {
    // A date field left with something that is no date says so (an empty field is left in peace).
    if (e->type() == QEvent::FocusOut && (watched == m_from || watched == m_to)) {
        const QString text = static_cast<QLineEdit*>(watched)->text();
        if (holdsDigits(text) && !dateOf(text).isValid())
            dialogs().inform(this, tr("Format de date incorrect"));
    }
    // The event is passed on rather than consumed, so the focus still leaves the field after the
    // message.
    return QDialog::eventFilter(watched, e);
}

MailingCriteria MailingWindow::criteria(QString* error) const {
    MailingCriteria c;
    if (m_criteria[1]->isChecked()) {
        c.kind = MailingCriteria::ByPathology;
        // With an empty list currentData is invalid and the key comes out 0, which accept refuses.
        c.key = m_pathologies->currentData().toInt();
    } else if (m_criteria[2]->isChecked()) {
        c.kind = MailingCriteria::ByPrescriber;
        c.key = m_prescribers->currentData().toInt();
    }
    c.byDate = m_byDate->isChecked();
    if (c.byDate) {
        c.from = dateOf(m_from->text());
        c.to = dateOf(m_to->text());
        // The dates are read only when the period is used; `error` is set for an unreadable day or
        // a start after the end, and is left as it was otherwise.
        if (error && (!c.from.isValid() || !c.to.isValid() || c.from > c.to))
            *error = tr("Format de date incorrect");
    }
    return c;
}

void MailingWindow::print() {
    const Result<documents::Report> report = statistics::patientListReport(
        m_data, statistics::ListKind::ByPathology, QString(), m_data.userFilter());
    if (!report)
        dialogs().error(this, report.message(), programCaption());
    else if (m_sink)
        m_sink(report.value());
    else
        documents::previewReport(report.value(), this);
}

void MailingWindow::accept() {
    QString error;
    const MailingCriteria c = criteria(&error);
    if (!error.isEmpty()) {
        dialogs().inform(this, error);
        return;
    }
    // A choice by key needs a key above 0, and it is refused before the file dialog opens.
    if (c.kind != MailingCriteria::AllPatients && c.key <= 0) {
        dialogs().inform(this, c.kind == MailingCriteria::ByPathology
                                   ? tr("Aucune pathologie n'est choisie.")
                                   : tr("Aucun prescripteur n'est choisi."));
        return;
    }
    QFileDialog d(this, tr("Publipostage"), QDir(documentsFolder()).filePath(QStringLiteral("Nouveau.txt")),
                  tr("Fichier texte (*.txt)"));
    d.setObjectName(QStringLiteral("saveMailingDialog"));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix(QStringLiteral("txt"));
    // Cancelling the file dialog leaves the window open with nothing read or written.
    if (dialogs().run(&d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
    // The rows are read only once a file is chosen; mailingRows checks the period again.
    const Result<QList<MailingRow>> rows = mailingRows(m_data.db(), c);
    if (!rows) {
        dialogs().error(this, rows.message(), programCaption());
        return;
    }
    if (const Status s = writeMailingFile(d.selectedFiles().constFirst(), rows.value()); !s) {
        dialogs().error(this, s.message(), programCaption());
        return;
    }
    // Reached only once the file is written; each failure above shows its message and keeps the
    // window open.
    QDialog::accept();
}

} // namespace pelta::letters
