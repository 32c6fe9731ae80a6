// The "Courrier" page: a letter editor with a caret and a font, the list "Champs / Phrases types" (the
// fixed placeholders, then the practice's stock phrases of "courrier.ini"), letter models (".ltr" in the
// home's "Documents"), and the letter produced for the current patient saved as text.
#pragma once

#include "captions.h"
#include "report.h"

#include <QWidget>

class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QToolButton;

namespace pelta {
class PageHost;
}

namespace pelta::letters {

class LetterPage : public QWidget {
    Q_OBJECT
public:
    // Reads the stock phrases of "courrier.ini" when the home holds that file (a file that cannot be read is
    // said once and left alone). `host` outlives the page.
    explicit LetterPage(PageHost& host, QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return m_text; }
    QListWidget* phraseList() const { return m_list; }
    // The buttons by their names: "B_Lettre_raz", "B_Lettre_Load", "B_Lettre_Save", "SpeedButton1",
    // "B_Lettre_Print", "B_Courrier_Font", "B_Courrier_New", "B_Courrier_Del".
    QToolButton* button(const QString& name) const;
    // The user's phrases (items 14 and after).
    QStringList userPhrases() const;

    // The letter with its placeholders replaced by the current records' values; empty with `error` set when
    // they cannot be read.
    QString producedLetter(QString* error) const;

    // "Imprimer le courrier": the produced letter in the preview (or given to the sink, for tests).
    void printLetter();
    void setReportSink(std::function<void(const documents::Report&)> sink) { m_sink = std::move(sink); }

    // A record chosen through the search window: the letter text is cleared.
    void clearLetter();
    // At the end of the program: the letter to "Default.ltr" of the home, the phrases to "courrier.ini" when
    // that file exists. Returns false with `error` when a file could not be written (the others still are).
    bool writeOnExit(QString* error);

    // The folder of the letter models (the home's "Documents").
    QString modelFolder() const;

protected:
    void changeEvent(QEvent* e) override;

private:
    QToolButton* addButton(const char* name, const char* caption, const char* hint);
    void insertItem(QListWidgetItem* item);
    void openModel();
    void saveModel();
    void saveLetter();
    void chooseFont();
    void addPhrase();
    void deletePhrase();
    void updateButtons();
    void loadPhrases();
    QString phraseFilePath() const;

    PageHost& m_host;
    Captions m_captions;
    QPlainTextEdit* m_text = nullptr;
    QListWidget* m_list = nullptr;
    QList<QToolButton*> m_buttons;
    std::function<void(const documents::Report&)> m_sink;
};

} // namespace pelta::letters
