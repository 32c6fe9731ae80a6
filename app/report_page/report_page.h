// The "Rapport" page: a blank report page of 28 placeholders on which the practitioner composes his own
// report from the elements of a palette (by the type of the measurement of slot 1, each element shown by its
// thumbnail from the home's "pepites", or by its hint when there is none), dragged onto placeholders. A
// placeholder's menu removes or edits what stands on it, loads a picture into it or takes a free note.
// "Nouveau" empties the page, "Ouvrir un modèle" and "Enregistrer le modèle" read and write the placements
// (the home's "Documents", ".StaRpt", ".DynRpt", ".PosRpt"), "Imprimer" prints it through the report module.
#pragma once

#include "captions.h"
#include "report_composition.h"

#include <QFrame>
#include <QListWidget>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QGridLayout;
class QLabel;
class QMenu;
class QMimeData;
class QToolButton;

namespace pelta {
class PageHost;
}

namespace pelta::reportpage {

class ReportPage;

// The MIME type of a dragged element: its number in the palette, as text.
inline constexpr const char* kElementMimeType = "application/x-pelta-report-element";

// The palette: dragging an element gives its number.
class ElementPalette : public QListWidget {
    Q_OBJECT
public:
    explicit ElementPalette(QWidget* parent = nullptr);

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
};

// One placeholder of the page; it hands drops and its menu to the page.
class PlaceholderBox : public QFrame {
    Q_OBJECT
public:
    PlaceholderBox(ReportPage& page, int index, QWidget* parent);
    int index() const { return m_index; }
    // What the box shows: a picture (thumbnail or loaded picture), a text under it (or alone, a note).
    void display(const QImage& picture, const QString& text, bool empty, bool note);
    const QString& shownText() const { return m_text; }
    bool showsPicture() const { return !m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    ReportPage& m_page;
    int m_index;
    QImage m_picture;
    QString m_text;
    bool m_empty = true, m_note = false;
};

class ReportPage : public QWidget {
    Q_OBJECT
public:
    // `host` outlives the page.
    explicit ReportPage(PageHost& host, QWidget* parent = nullptr);
    ~ReportPage() override;

    // The palette of slot 1's type, read again (when the page is shown). A change of type empties the page:
    // element numbers mean other elements in another palette.
    void refresh();
    std::optional<PaletteType> paletteType() const { return m_type; }
    const PageContent& content() const { return m_content; }

    ElementPalette* palette() const { return m_palette; }
    PlaceholderBox* placeholder(int index) const;
    // "B_New", "B_Open", "B_Save", "B_Print".
    QToolButton* button(const QString& name) const;

    // What a drop on placeholder `index` does: the element of `mime` placed there. False when the data is
    // not an element of this palette or the element does not fit in the row (said in the status tip).
    bool dropElement(int index, const QMimeData* mime);
    // The placeholder's menu ("Supprimer", "Modifier...", "Charger une image...", "Note libre..."); the
    // caller owns it. Its actions are named actRemove, actEdit, actImage, actNote.
    QMenu* placeholderMenu(int index);

    void newPage();
    // The model at `path` read into the page; its unknown numbers said, nothing placed from a file that is
    // not a model (said).
    bool openModelFile(const QString& path);
    bool saveModelFile(const QString& path);
    // "Imprimer": the page in the preview (or given to the sink). Nothing placed: said, nothing printed.
    void print();
    void setReportSink(std::function<void(const documents::Report&)> sink) { m_sink = std::move(sink); }
    // The engine the print asks for values and pictures (tests); an empty function restores libpeltabox's.
    void setEngineFactory(std::function<std::unique_ptr<documents::ReportEngine>()> factory);

    // The folder of the models (the home's "Documents") and of the thumbnails (its "pepites").
    QString modelFolder() const;
    QString pepiteFolder() const;

protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QToolButton* addButton(const char* name, const char* caption, const char* hint);
    void fillPalette();
    void showContent();
    void openModel();
    void saveModel();
    void editAt(int index);
    void loadImageAt(int index);
    void noteAt(int index);
    QImage thumbnail(const char* pepite) const;

    PageHost& m_host;
    Captions m_captions;
    std::optional<PaletteType> m_type;
    int m_measureType = -1; // slot 1's PB_TYPE_*, -1 without a measurement
    PageContent m_content;
    ElementPalette* m_palette = nullptr;
    QLabel* m_noMeasure = nullptr;
    QGridLayout* m_grid = nullptr;
    std::vector<PlaceholderBox*> m_boxes;
    QList<QToolButton*> m_buttons;
    std::function<void(const documents::Report&)> m_sink;
    std::function<std::unique_ptr<documents::ReportEngine>()> m_engineFactory;
};

} // namespace pelta::reportpage
