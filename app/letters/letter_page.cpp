/*
 * Builds the letter page: a text editor for the letter, tool buttons, and a list of the fixed
 * placeholder items followed by the practice's stock phrases. Double-clicking a list item inserts
 * its text at the caret. Saving or printing the letter first merges the placeholders with values
 * read for the patient and examination current in the record browser, while saving a model writes
 * the text as typed. Buttons are found again by object name through button(), so the names passed
 * to addButton and those used in connect must match. writeOnExit stores the editor text as the
 * default model and writes the stock phrases back to the phrase file.
 */
#include "letter_page.h"

#include "app_settings.h"
#include "data_module.h"
#include "dialogs.h"
#include "letter_fields.h"
#include "letter_files.h"
#include "letter_report.h"
#include "letter_values.h"
#include "pages/page_host.h"
#include "practice/files.h"
#include "record_browser.h"
#include "report_data.h"
#include "report_preview.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelta::letters {
namespace {

// Shared by every caption and hint registered with m_captions, so retranslate() finds them under
// the context of the QT_TRANSLATE_NOOP marks.
constexpr const char* kContext = "pelta::letters::LetterPage";
constexpr const char* kPhraseFile = "courrier.ini";
constexpr const char* kDefaultModel = "Default.ltr";

} // namespace

LetterPage::LetterPage(PageHost& host, QWidget* parent)
    : QWidget(parent)
    , m_host(host) {
    setObjectName(QStringLiteral("letter"));
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("memoLettre"));
    m_text->setTabChangesFocus(false);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lbPhrases"));
    m_list->setMinimumWidth(240);
    // The fixed items go in first, so rows 0 to kFixedItemCount - 1 are never user phrases;
    // loadPhrases() appends after them.
    for (const QString& item : fixedItems())
        m_list->addItem(item);

    auto* tools = new QHBoxLayout;
    addButton("B_Lettre_raz", QT_TRANSLATE_NOOP("pelta::letters::LetterPage", "Nouveau"),
              QT_TRANSLATE_NOOP("pelta::letters::LetterPage", "Nouveau"));
    addButton("B_Lettre_Load", QT_TRANSLATE_NOOP("pelta::letters::LetterPage", "Ouvrir"),
              QT_TRANSLATE_NOOP("pelta::letters::LetterPage", "Ouvrir un modèle"));
    addButton("B_Lettre_Save", QT_TRANSLATE_NOOP("pelta::letters::LetterPage", "Modèle"),
              QT_TRANSLATE_NOOP("pelta::letters::LetterPage", "Enregistrer le modèle"))
        ->setProperty("tag", 1);
    addButton("SpeedButton1", QT_TRANSLATE_NOOP("pelta::letters::LetterPage", "Enregistrer"),
              QT_TRANSLATE_NOOP("pelta::letters::LetterPage", "Enregistrer le courrier"))
        ->setProperty("tag", 2);
    QToolButton* print =
        addButton("B_Lettre_Print", QT_TRANSLATE_NOOP("pelta::letters::LetterPage", "Imprimer"),
                  QT_TRANSLATE_NOOP("pelta::letters::LetterPage", "Imprimer le courrier"));
    addButton("B_Courrier_Font", QT_TRANSLATE_NOOP("pelta::letters::LetterPage", "Police"),
              QT_TRANSLATE_NOOP("pelta::letters::LetterPage", "Police du courrier"));
    // At this point m_buttons holds only the six toolbar buttons; the two phrase buttons are
    // created afterwards and placed in their own row.
    for (QToolButton* b : std::as_const(m_buttons))
        tools->addWidget(b);
    tools->addStretch();

    auto* phraseTools = new QHBoxLayout;
    phraseTools->addWidget(
        addButton("B_Courrier_New", QT_TRANSLATE_NOOP("pelta::letters::LetterPage", "Ajouter"),
                  QT_TRANSLATE_NOOP("pelta::letters::LetterPage", "Ajout d'une phrase type")));
    phraseTools->addWidget(addButton("B_Courrier_Del",
                                     QT_TRANSLATE_NOOP("pelta::letters::LetterPage", "Supprimer"),
                                     QT_TRANSLATE_NOOP("pelta::letters::LetterPage", "Supprimer")));
    phraseTools->addStretch();

    auto* side = new QVBoxLayout;
    side->addWidget(m_captions.label(
        kContext, QT_TRANSLATE_NOOP("pelta::letters::LetterPage", "Champs / Phrases types")));
    side->addWidget(m_list, 1);
    side->addLayout(phraseTools);
    auto* body = new QHBoxLayout;
    body->addWidget(m_text, 3);
    body->addLayout(side, 1);
    auto* page = new QVBoxLayout(this);
    page->addLayout(tools);
    page->addLayout(body, 1);

    // Each lookup relies on the object names given to addButton() above.
    connect(button(QStringLiteral("B_Lettre_raz")), &QToolButton::clicked, m_text, &QPlainTextEdit::clear);
    connect(button(QStringLiteral("B_Lettre_Load")), &QToolButton::clicked, this, &LetterPage::openModel);
    connect(button(QStringLiteral("B_Lettre_Save")), &QToolButton::clicked, this, &LetterPage::saveModel);
    connect(button(QStringLiteral("SpeedButton1")), &QToolButton::clicked, this, &LetterPage::saveLetter);
    connect(button(QStringLiteral("B_Courrier_Font")), &QToolButton::clicked, this, &LetterPage::chooseFont);
    connect(print, &QToolButton::clicked, this, &LetterPage::printLetter);
    connect(button(QStringLiteral("B_Courrier_New")), &QToolButton::clicked, this, &LetterPage::addPhrase);
    connect(button(QStringLiteral("B_Courrier_Del")), &QToolButton::clicked, this, &LetterPage::deletePhrase);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &LetterPage::insertItem);
    // Moving the current row re-evaluates whether the delete button applies.
    connect(m_list, &QListWidget::currentRowChanged, this, &LetterPage::updateButtons);
    m_captions.retranslate();
    // Called after the fixed items are in, and before updateButtons() reads the current row.
    loadPhrases();
    updateButtons();
}

QToolButton* LetterPage::addButton(const char* name, const char* caption, const char* hint) {
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The caption and the hint are registered with m_captions, so a language change updates them;
    // the hint serves as both tooltip and status tip.
    m_captions.text(b, kContext, caption);
    m_captions.add(b, kContext, hint, [b](const QString& t) {
        b->setToolTip(t);
        b->setStatusTip(t);
    });
    m_buttons << b;
    return b;
}

QToolButton* LetterPage::button(const QString& name) const {
    // Linear search by object name; an unknown name gives nullptr.
    for (QToolButton* b : m_buttons)
        if (b->objectName() == name) return b;
    return nullptr;
}

QStringList LetterPage::userPhrases() const {
    QStringList phrases;
    for (int i = kFixedItemCount; i < m_list->count(); ++i)
        phrases << m_list->item(i)->text();
    return phrases;
}

void LetterPage::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) m_captions.retranslate();
    QWidget::changeEvent(e);
}

QString LetterPage::phraseFilePath() const {
    // The phrase file is looked up in the settings' home folder, whatever the case of its name.
    return practice::findFileNoCase(m_host.settings().home(), QLatin1String(kPhraseFile));
}

QString LetterPage::modelFolder() const {
    return practice::findFileNoCase(m_host.settings().home(), QStringLiteral("Documents"));
}

void LetterPage::loadPhrases() {
    const Result<PhraseFile> file = readPhrases(phraseFilePath());
    if (!file) {
        // On a read failure the error is shown and the list keeps only the fixed items.
        dialogs().error(this, file.message(), programCaption());
        return;
    }
    for (const QString& phrase : file.value().phrases)
        m_list->addItem(phrase);
}

void LetterPage::insertItem(QListWidgetItem* item) {
    if (!item) return;
    // The item is spliced into the plain text at the caret and the whole text is set again, which
    // also clears the editor's undo history. The caret then goes to the end of the text.
    const QString text = insertAt(m_text->toPlainText(), m_text->textCursor().position(), item->text());
    m_text->setPlainText(text);
    m_text->setFocus();
    m_text->moveCursor(QTextCursor::End);
}

void LetterPage::updateButtons() {
    // Only rows holding user phrases may be deleted; with no current row the value is -1, which
    // disables the button too.
    button(QStringLiteral("B_Courrier_Del"))->setEnabled(m_list->currentRow() >= kFixedItemCount);
}

QString LetterPage::producedLetter(QString* error) const {
    const Result<CurrentKeys> keys = m_host.browser().currentKeys();
    if (!keys) {
        // Failures are reported through `error` and an empty string is returned. Callers test
        // `error`, because a merged letter can itself be empty.
        if (error) *error = keys.message();
        return {};
    }
    LetterContext context;
    context.patient = keys.value().patient;
    context.exam = keys.value().exam;
    // The date placeholder takes the day the letter is produced, not the day of the examination.
    context.today = QDate::currentDate();
    context.heightUnit = m_host.heightUnit();
    context.weightUnit = m_host.weightUnit();
    const Result<LetterValues> values = readLetterValues(m_host.data().db(), context);
    if (!values) {
        if (error) *error = values.message();
        return {};
    }
    // The editor's text is merged but not changed, so the placeholders stay in the editor for the
    // next patient.
    return mergeLetter(m_text->toPlainText(), values.value());
}

void LetterPage::clearLetter() {
    m_text->clear();
}

void LetterPage::openModel() {
    QFileDialog d(this, tr("Ouvrir un modèle"), modelFolder(), tr("Modèle de lettre (*.ltr)"));
    d.setObjectName(QStringLiteral("openModelDialog"));
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::ExistingFile);
    d.setDefaultSuffix(QStringLiteral("ltr"));
    // A cancelled dialog, or one with no file selected, changes nothing.
    if (dialogs().run(&d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
    const Result<QString> model = readModel(d.selectedFiles().constFirst());
    if (!model) {
        dialogs().error(this, model.message(), programCaption());
        return;
    }
    m_text->setPlainText(model.value());
}

void LetterPage::saveModel() {
    // The folder is created first so the dialog can open inside it.
    QDir().mkpath(modelFolder());
    QFileDialog d(this, tr("Enregistrer le modèle"),
                  QDir(modelFolder()).filePath(QStringLiteral("nouveau.ltr")),
                  tr("Modèle de lettre (*.ltr)"));
    d.setObjectName(QStringLiteral("saveModelDialog"));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix(QStringLiteral("ltr"));
    if (dialogs().run(&d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
    if (const Status s = writeText(d.selectedFiles().constFirst(), m_text->toPlainText()); !s)
        dialogs().error(this, s.message(), programCaption());
}

void LetterPage::saveLetter() {
    QString error;
    const QString letter = producedLetter(&error);
    if (!error.isEmpty()) {
        dialogs().error(this, error, programCaption());
        return;
    }
    QFileDialog d(this, tr("Enregistrer le courrier"), documentsFolder(), tr("Fichier texte (*.txt)"));
    d.setObjectName(QStringLiteral("saveLetterDialog"));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix(QStringLiteral("txt"));
    if (dialogs().run(&d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
    if (const Status s = writeText(d.selectedFiles().constFirst(), letter); !s)
        dialogs().error(this, s.message(), programCaption());
}

void LetterPage::printLetter() {
    QString error;
    const QString letter = producedLetter(&error);
    if (!error.isEmpty()) {
        dialogs().error(this, error, programCaption());
        return;
    }
    const Result<documents::PracticeHeader> practice =
        documents::loadPracticeHeader(m_host.data().db(), m_host.settings().home());
    // If the practice header cannot be loaded, the letter is still printed, under an empty header.
    const documents::Report report = letterReport(practice.valueOr({}), letter, m_text->font());
    // When m_sink is set, the report goes to it instead of the preview window.
    if (m_sink)
        m_sink(report);
    else
        documents::previewReport(report, this);
}

void LetterPage::chooseFont() {
    QFontDialog d(m_text->font(), this);
    d.setObjectName(QStringLiteral("fontDialog"));
    if (dialogs().run(&d) != QDialog::Accepted) return;
    m_text->setFont(d.currentFont());
}

void LetterPage::addPhrase() {
    QString phrase;
    if (!dialogs().askText(this, tr("Ajout d'une phrase type"), tr("Phrase :"), &phrase)) return;
    // A phrase is one line of "courrier.ini".
    phrase = phrase.simplified();
    if (phrase.isEmpty()) return;
    m_list->addItem(phrase);
    // Selecting the new phrase also enables its delete button through currentRowChanged.
    m_list->setCurrentRow(m_list->count() - 1);
}

void LetterPage::deletePhrase() {
    const int row = m_list->currentRow();
    // Also guards a direct call while a fixed item, or no row, is current.
    if (row < kFixedItemCount) return;
    if (!dialogs().confirmDeletion(this, tr("Voulez-vous supprimer la phrase sélectionnée ?"))) return;
    // takeItem() detaches the item from the list, so it is deleted here.
    delete m_list->takeItem(row);
    updateButtons();
}

bool LetterPage::writeOnExit(QString* error) {
    QStringList errors;
    const QString model = practice::findFileNoCase(m_host.settings().home(), QLatin1String(kDefaultModel));
    // Both files are attempted even if the first write fails; the messages are joined one per
    // line.
    if (const Status s = writeText(model, m_text->toPlainText()); !s) errors << s.message();
    // writePhrases does not create a missing phrase file and reports no error for it.
    if (const Status s = writePhrases(phraseFilePath(), userPhrases()); !s) errors << s.message();
    if (error) *error = errors.join(QLatin1Char('\n'));
    return errors.isEmpty();
}

} // namespace pelta::letters
