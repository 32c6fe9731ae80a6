/*
 * Builds the report page: a palette list the elements are dragged from, a white sheet of 28
 * placeholder boxes that accept the drops, and buttons to clear, open or save a model and print.
 * `refresh` reads slot 1 of the view slots to choose the palette (`m_type`) and remember the
 * measurement type; `fillPalette` and `showContent` then rebuild the list and the sheet from
 * `m_content`, and every edit (drop, remove, caption, note, picture, model) changes `m_content`
 * first and then calls `showContent`. `print` gathers the views of slots 1 and 2, asks the engine
 * for the report through `composeReport`, and either hands it to `m_sink` or previews it.
 */
#include "report_page.h"

#include "app_settings.h"
#include "data_module.h"
#include "dialogs.h"
#include "pages/page_host.h"
#include "view_slots.h"

#include <practice/files.h>
#include <practice/pepites.h>
#include <report_data.h>
#include <report_engine.h>
#include <report_model.h>
#include <report_preview.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelta::reportpage {

namespace {

constexpr const char* kContext = "pelta::reportpage::ReportPage";

// The number of the element a drag carries, -1 for anything else.
int elementNumber(const QMimeData* mime) {
    // The payload is the element number as decimal text; a missing format or non-numeric text
    // gives -1, which `elementOf` rejects.
    if (!mime || !mime->hasFormat(QLatin1String(kElementMimeType))) return -1;
    bool ok = false;
    const int n = QString::fromLatin1(mime->data(QLatin1String(kElementMimeType))).toInt(&ok);
    return ok ? n : -1;
}

// Pictures the practice loads into a placeholder are kept at most this size (a photo of 8000 pixels would
// otherwise swell the page and its PDF).
constexpr int kLargestPicture = 2400;

// The hourglass while the page is prepared.
struct Hourglass {
    // Set for the lifetime of the object, so leaving `print` early by any return also restores the
    // cursor.
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// ---- palette ----------------------------------------------------------------------------------------------

ElementPalette::ElementPalette(QWidget* parent)
    : QListWidget(parent) {
    setObjectName(QStringLiteral("paletteElements"));
    setViewMode(QListView::IconMode);
    setIconSize(QSize(64, 64));
    setGridSize(QSize(92, 92));
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setWordWrap(true);
    setDragEnabled(true);
    // The palette is only a drag source; nothing can be dropped back onto it.
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

QStringList ElementPalette::mimeTypes() const {
    return {QLatin1String(kElementMimeType)};
}

QMimeData* ElementPalette::mimeData(const QList<QListWidgetItem*>& items) const {
    // Single selection means one item at most; its UserRole holds the element number set in
    // `fillPalette`.
    if (items.isEmpty()) return nullptr;
    auto* mime = new QMimeData;
    mime->setData(QLatin1String(kElementMimeType),
                  QByteArray::number(items.first()->data(Qt::UserRole).toInt()));
    return mime;
}

// ---- placeholder ------------------------------------------------------------------------------------------

PlaceholderBox::PlaceholderBox(ReportPage& page, int index, QWidget* parent)
    : QFrame(parent)
    , m_page(page)
    , m_index(index) {
    setObjectName(QStringLiteral("placeholder%1").arg(index));
    setAcceptDrops(true);
    setMinimumSize(60, 44);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PlaceholderBox::display(const QImage& picture, const QString& text, bool empty, bool note) {
    // Only stores the state and schedules a repaint; `paintEvent` decides the layout from these
    // four values.
    m_picture = picture;
    m_text = text;
    m_empty = empty;
    m_note = note;
    update();
}

void PlaceholderBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect r = rect().adjusted(2, 2, -3, -3);
    // An empty box shows a dashed frame and its 1-based number, placeholder 0 showing "1".
    if (m_empty) {
        p.setPen(QPen(QColor(0xb8, 0xc4, 0xd0), 1, Qt::DashLine));
        p.drawRect(r);
        p.setPen(QColor(0xb8, 0xc4, 0xd0));
        p.drawText(r, Qt::AlignCenter, QString::number(m_index + 1));
        return;
    }
    p.setPen(QPen(QColor(0x6a, 0x7d, 0x90), 1));
    p.drawRect(r);
    const QRect inner = r.adjusted(4, 4, -4, -4);
    // A note fills the box from the top left, wrapped, without any picture.
    if (m_note) {
        p.setPen(Qt::black);
        p.drawText(inner, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_text);
        return;
    }
    // A caption wider than the box takes two lines.
    const int lines = fontMetrics().horizontalAdvance(m_text) > inner.width() ? 2 : 1;
    const int textHeight = m_text.isEmpty() ? 0 : lines * fontMetrics().height() + 2;
    const QRect pictureArea = inner.adjusted(0, 0, 0, -textHeight);
    // The picture is skipped when the caption leaves it 4 pixels or less of height.
    if (!m_picture.isNull() && pictureArea.height() > 4) {
        // Scaled to fit while keeping its proportions, then centred in the area above the caption.
        const QSize s = m_picture.size().scaled(pictureArea.size(), Qt::KeepAspectRatio);
        const QRect target(
            QPoint(pictureArea.center().x() - s.width() / 2, pictureArea.center().y() - s.height() / 2), s);
        p.drawImage(target, m_picture);
    }
    p.setPen(QColor(0x2d, 0x4d, 0x6e));
    // Without a picture the text (an element's hint or caption) is centred in the whole box.
    const QRect textArea = m_picture.isNull()
                               ? inner
                               : QRect(inner.left(), inner.bottom() - textHeight, inner.width(), textHeight);
    p.drawText(textArea, Qt::AlignCenter | Qt::TextWordWrap, m_text);
}

void PlaceholderBox::dragEnterEvent(QDragEnterEvent* e) {
    // Any element drag is accepted while hovering; whether it may really land is decided in
    // `dropElement`.
    if (e->mimeData()->hasFormat(QLatin1String(kElementMimeType))) e->acceptProposedAction();
}

void PlaceholderBox::dragMoveEvent(QDragMoveEvent* e) {
    if (e->mimeData()->hasFormat(QLatin1String(kElementMimeType))) e->acceptProposedAction();
}

void PlaceholderBox::dropEvent(QDropEvent* e) {
    // Ignoring a refused drop lets the drag source see that nothing was placed.
    if (m_page.dropElement(m_index, e->mimeData()))
        e->acceptProposedAction();
    else
        e->ignore();
}

void PlaceholderBox::contextMenuEvent(QContextMenuEvent* e) {
    // The menu is deleted when `exec` returns; null when the page has no palette, and then no menu
    // opens.
    std::unique_ptr<QMenu> menu(m_page.placeholderMenu(m_index));
    if (menu) menu->exec(e->globalPos());
}

// ---- page -------------------------------------------------------------------------------------------------

ReportPage::ReportPage(PageHost& host, QWidget* parent)
    : QWidget(parent)
    , m_host(host) {
    setObjectName(QStringLiteral("report"));
    auto* tools = new QHBoxLayout;
    QToolButton* newButton =
        addButton("B_New", QT_TRANSLATE_NOOP("pelta::reportpage::ReportPage", "Nouveau"),
                  QT_TRANSLATE_NOOP("pelta::reportpage::ReportPage", "Nouveau rapport vide"));
    QToolButton* open =
        addButton("B_Open", QT_TRANSLATE_NOOP("pelta::reportpage::ReportPage", "Ouvrir un modèle"),
                  QT_TRANSLATE_NOOP("pelta::reportpage::ReportPage", "Ouvrir un modèle de rapport"));
    QToolButton* save =
        addButton("B_Save", QT_TRANSLATE_NOOP("pelta::reportpage::ReportPage", "Enregistrer le modèle"),
                  QT_TRANSLATE_NOOP("pelta::reportpage::ReportPage", "Enregistrer le modèle de rapport"));
    QToolButton* print = addButton("B_Print", QT_TRANSLATE_NOOP("pelta::reportpage::ReportPage", "Imprimer"),
                                   QT_TRANSLATE_NOOP("pelta::reportpage::ReportPage", "Imprimer le rapport"));
    // `addButton` appended each button to `m_buttons`, so they line up in the order made.
    for (QToolButton* b : std::as_const(m_buttons))
        tools->addWidget(b);
    tools->addStretch();

    m_palette = new ElementPalette(this);
    m_palette->setMinimumWidth(200);
    m_palette->setMaximumWidth(230);
    m_noMeasure = m_captions.label(
        kContext,
        QT_TRANSLATE_NOOP("pelta::reportpage::ReportPage",
                          "Choisissez une mesure : les éléments du rapport dépendent de son type."));
    m_noMeasure->setObjectName(QStringLiteral("noMeasure"));
    m_noMeasure->setWordWrap(true);
    auto* side = new QVBoxLayout;
    side->addWidget(
        m_captions.label(kContext, QT_TRANSLATE_NOOP("pelta::reportpage::ReportPage", "Éléments")));
    side->addWidget(m_noMeasure);
    side->addWidget(m_palette, 1);

    // The sheet: white like paper, its placeholders in 4 columns and 7 rows.
    auto* sheet = new QWidget(this);
    sheet->setObjectName(QStringLiteral("reportSheet"));
    sheet->setAutoFillBackground(true);
    QPalette paper = sheet->palette();
    paper.setColor(QPalette::Window, Qt::white);
    sheet->setPalette(paper);
    m_grid = new QGridLayout(sheet);
    m_grid->setSpacing(2);
    m_grid->setContentsMargins(16, 16, 16, 16);
    // Index i goes to row i / 4 and column i % 4 in `showContent`, which also sets each box's
    // column span.
    for (int i = 0; i < kPlaceholderCount; ++i)
        m_boxes.push_back(new PlaceholderBox(*this, i, sheet));
    for (int c = 0; c < kColumns; ++c)
        m_grid->setColumnStretch(c, 1);
    for (int r = 0; r < kRows; ++r)
        m_grid->setRowStretch(r, 1);

    auto* body = new QHBoxLayout;
    body->addLayout(side);
    body->addWidget(sheet, 1);
    auto* page = new QVBoxLayout(this);
    page->addLayout(tools);
    page->addLayout(body, 1);

    connect(newButton, &QToolButton::clicked, this, &ReportPage::newPage);
    connect(open, &QToolButton::clicked, this, &ReportPage::openModel);
    connect(save, &QToolButton::clicked, this, &ReportPage::saveModel);
    connect(print, &QToolButton::clicked, this, &ReportPage::print);
    // Gives every registered label, button text and tip its text in the current language before
    // the palette is filled.
    m_captions.retranslate();
    fillPalette();
    // No measurement is known yet, so this shows the message instead of the palette and the sheet
    // with only empty boxes.
    showContent();
}

ReportPage::~ReportPage() = default;

QToolButton* ReportPage::addButton(const char* name, const char* caption, const char* hint) {
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_captions.text(b, kContext, caption);
    // The translated hint is applied to both the tooltip and the status tip on each retranslation.
    m_captions.add(b, kContext, hint, [b](const QString& t) {
        b->setToolTip(t);
        b->setStatusTip(t);
    });
    m_buttons << b;
    return b;
}

QToolButton* ReportPage::button(const QString& name) const {
    // Looked up by object name, such as "B_Print"; null when no button has it.
    for (QToolButton* b : m_buttons)
        if (b->objectName() == name) return b;
    return nullptr;
}

PlaceholderBox* ReportPage::placeholder(int index) const {
    return index >= 0 && index < kPlaceholderCount ? m_boxes[size_t(index)] : nullptr;
}

QString ReportPage::modelFolder() const {
    return practice::findFileNoCase(m_host.settings().home(), QStringLiteral("Documents"));
}

QString ReportPage::pepiteFolder() const {
    return practice::findFileNoCase(m_host.settings().home(), QString::fromLatin1(practice::kPepitesDirName));
}

void ReportPage::setEngineFactory(std::function<std::unique_ptr<documents::ReportEngine>()> factory) {
    m_engineFactory = std::move(factory);
}

QImage ReportPage::thumbnail(const char* pepite) const {
    const QDir dir(pepiteFolder());
    // No folder or no readable file of that name leaves the element without an icon, and
    // `fillPalette` shows its hint instead.
    if (!dir.exists()) return {};
    // Any picture format of that name, the older programs' bitmaps first.
    QStringList found =
        dir.entryList({QLatin1String(pepite) + QStringLiteral(".*")}, QDir::Files, QDir::Name);
    // The list is already in name order; the stable sort keeps that order within each rank: bmp,
    // then png, then any other extension.
    std::stable_sort(found.begin(), found.end(), [](const QString& a, const QString& b) {
        const auto rank = [](const QString& n) {
            const QString s = QFileInfo(n).suffix().toLower();
            return s == QLatin1String("bmp") ? 0 : s == QLatin1String("png") ? 1 : 2;
        };
        return rank(a) < rank(b);
    });
    for (const QString& name : found) {
        QImageReader reader(dir.filePath(name));
        // Decoded directly at 64 × 64, the palette's icon size.
        reader.setScaledSize(QSize(64, 64));
        const QImage image = reader.read();
        if (!image.isNull()) return image;
    }
    return {};
}

void ReportPage::fillPalette() {
    m_palette->clear();
    // Without a palette the explanation replaces the list and every button except B_New is
    // disabled.
    m_noMeasure->setVisible(!m_type);
    m_palette->setVisible(bool(m_type));
    for (QToolButton* b : std::as_const(m_buttons))
        if (b->objectName() != QLatin1String("B_New")) b->setEnabled(bool(m_type));
    if (!m_type) return;
    const std::vector<Element>& elements = reportpage::palette(*m_type);
    for (size_t i = 0; i < elements.size(); ++i) {
        auto* item = new QListWidgetItem(m_palette);
        const QString hint = hintOf(elements[i]);
        const QImage thumb = thumbnail(elements[i].pepite);
        // Without its thumbnail an element shows its hint.
        if (thumb.isNull())
            item->setText(hint);
        else
            item->setIcon(QIcon(QPixmap::fromImage(thumb)));
        // The row index is the element number the drag will carry.
        item->setData(Qt::UserRole, int(i));
        if (drawableFor(elements[i], m_measureType)) {
            item->setToolTip(hint);
            item->setStatusTip(hint);
            // Only drawable items can be dragged, so refusals in `dropElement` for that reason
            // come from other drag sources.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        } else {
            // Offered where the engine can draw it: greyed, with the reason.
            item->setToolTip(hint + QLatin1Char('\n') + tr("Non disponible pour une mesure couplée"));
            // No flags: greyed, not selectable and not draggable, but its tip still explains why.
            item->setFlags(Qt::NoItemFlags);
        }
    }
}

void ReportPage::showContent() {
    for (PlaceholderBox* b : m_boxes)
        m_grid->removeWidget(b);
    for (int i = 0; i < kPlaceholderCount; ++i) {
        PlaceholderBox* box = m_boxes[size_t(i)];
        const int owner = m_type ? ownerOf(*m_type, m_content.grid, i) : -1;
        // A box covered by an element to its left is hidden; the owner's box stretches over it.
        if (owner >= 0 && owner != i) {
            box->hide();
            continue;
        }
        const Element* element =
            m_type && owner == i ? elementOf(*m_type, m_content.grid[size_t(i)]) : nullptr;
        int span = 1;
        QString tip;
        // What a box shows, in precedence: an element, then a loaded picture, then a non-blank
        // note, else the empty frame.
        if (element) {
            span = element->span;
            const QString caption = m_content.captions[size_t(i)];
            // An element's custom caption wins over its hint.
            box->display(thumbnail(element->pepite), caption.isEmpty() ? hintOf(*element) : caption, false,
                         false);
        } else if (!m_content.images[size_t(i)].isNull()) {
            box->display(m_content.images[size_t(i)], m_content.captions[size_t(i)], false, false);
        } else if (!m_content.notes[size_t(i)].trimmed().isEmpty()) {
            box->display({}, m_content.notes[size_t(i)], false, true);
            tip = m_content.notes[size_t(i)];
        } else {
            box->display({}, {}, true, false);
        }
        // A long note is read in full in the tip of its box.
        box->setToolTip(tip);
        m_grid->addWidget(box, i / kColumns, i % kColumns, 1, span);
        box->show();
    }
}

void ReportPage::refresh() {
    const ViewSlot& s = m_host.viewSlots().slot(1);
    // An empty slot 1, or a type without a palette, leaves the page without a palette.
    const std::optional<PaletteType> type = s.isEmpty() ? std::nullopt : paletteFor(s.type);
    const int measureType = s.isEmpty() ? -1 : s.type;
    // Switching between posture and coupled keeps the palette but changes which items are
    // drawable, so only the list is rebuilt.
    if (measureType != m_measureType && type == m_type) {
        // Posture and coupled share a palette; what the engine can draw differs.
        m_measureType = measureType;
        fillPalette();
    }
    m_measureType = measureType;
    if (type != m_type) {
        // The elements of another palette have other numbers: the page starts again.
        const bool keep = !m_type && type && m_content.isEmpty();
        m_type = type;
        if (!keep) m_content = PageContent{};
        m_content.type = type.value_or(PaletteType::Static);
        fillPalette();
        showContent();
        // The palette shown or hidden takes its place at once (a picture of the page taken now shows it).
        layout()->activate();
    }
}

void ReportPage::newPage() {
    // Also drops captions, notes and pictures; the palette stays as it was.
    m_content = PageContent{};
    m_content.type = m_type.value_or(PaletteType::Static);
    showContent();
}

bool ReportPage::dropElement(int index, const QMimeData* mime) {
    const int number = elementNumber(mime);
    // Refuses drops without a palette, of unknown numbers or onto an unknown placeholder.
    if (!m_type || !elementOf(*m_type, number) || index < 0 || index >= kPlaceholderCount) return false;
    if (!drawableFor(*elementOf(*m_type, number), m_measureType)) return false;
    const std::vector<int> cells = coverage(*m_type, index, number);
    // The element overruns its row, e.g. a span-2 element dropped on column 3.
    if (cells.empty()) {
        setStatusTip(tr("Cet élément ne tient pas à cet emplacement : placez-le plus à gauche."));
        return false;
    }
    // Whatever stood in the covered placeholders (picture, note, caption) gives way to the
    // element.
    for (int c : cells)
        m_content.clear(c);
    // Cannot fail here since `cells` is not empty; it also removes elements further left whose
    // span reaches the new cells.
    place(*m_type, m_content.grid, index, number);
    showContent();
    return true;
}

QMenu* ReportPage::placeholderMenu(int index) {
    if (index < 0 || index >= kPlaceholderCount || !m_type) return nullptr;
    const int owner = ownerOf(*m_type, m_content.grid, index);
    // Actions act on the owning placeholder when the box is covered by an element.
    const int at = owner >= 0 ? owner : index;
    const bool holdsSomething = owner >= 0 || !m_content.images[size_t(at)].isNull() ||
                                !m_content.notes[size_t(at)].trimmed().isEmpty();
    // Returned to the caller, who owns and deletes it; the actions' lambdas only run while it is
    // shown.
    auto* menu = new QMenu(this);
    QAction* remove = menu->addAction(tr("Supprimer"));
    remove->setObjectName(QStringLiteral("actRemove"));
    // Remove and Edit are disabled on an empty placeholder; a picture or a note can be put on any.
    remove->setEnabled(holdsSomething);
    connect(remove, &QAction::triggered, this, [this, at] {
        m_content.clear(at);
        showContent();
    });
    QAction* edit = menu->addAction(tr("Modifier..."));
    edit->setObjectName(QStringLiteral("actEdit"));
    edit->setEnabled(holdsSomething);
    connect(edit, &QAction::triggered, this, [this, at] { editAt(at); });
    menu->addSeparator();
    QAction* image = menu->addAction(tr("Charger une image..."));
    image->setObjectName(QStringLiteral("actImage"));
    connect(image, &QAction::triggered, this, [this, at] { loadImageAt(at); });
    QAction* note = menu->addAction(tr("Note libre..."));
    note->setObjectName(QStringLiteral("actNote"));
    connect(note, &QAction::triggered, this, [this, at] { noteAt(at); });
    return menu;
}

void ReportPage::editAt(int index) {
    // Editing a placeholder without an element or a picture means editing its note.
    if (m_content.grid[size_t(index)] < 0 && m_content.images[size_t(index)].isNull()) {
        noteAt(index);
        return;
    }
    // The text printed under an element or a picture.
    QString caption = m_content.captions[size_t(index)];
    // Prefilled with the hint so the user edits the text currently shown; an accepted unchanged
    // hint is then stored as the caption.
    if (caption.isEmpty() && m_type)
        if (const Element* e = elementOf(*m_type, m_content.grid[size_t(index)])) caption = hintOf(*e);
    if (!dialogs().askText(this, tr("Modifier"), tr("Légende :"), &caption)) return;
    // Stored trimmed; an empty caption brings the hint back.
    m_content.captions[size_t(index)] = caption.trimmed();
    showContent();
}

void ReportPage::noteAt(int index) {
    QDialog d(this);
    d.setObjectName(QStringLiteral("noteDialog"));
    d.setWindowTitle(tr("Note libre"));
    auto* text = new QPlainTextEdit(&d);
    text->setObjectName(QStringLiteral("noteText"));
    text->setPlainText(m_content.notes[size_t(index)]);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("&Ok"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("&Annuler"));
    connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    auto* layout = new QVBoxLayout(&d);
    layout->addWidget(text);
    layout->addWidget(buttons);
    // Cancelling leaves the placeholder as it was.
    if (dialogs().run(&d) != QDialog::Accepted) return;
    const QString note = text->toPlainText();
    // A note replaces an element, picture or caption on the placeholder; a blank note leaves it
    // showing as empty.
    m_content.clear(index);
    m_content.notes[size_t(index)] = note;
    showContent();
}

void ReportPage::loadImageAt(int index) {
    QFileDialog d(this, tr("Charger une image"), QDir::homePath(),
                  tr("Images (*.png *.jpg *.jpeg *.bmp *.gif *.svg)"));
    d.setObjectName(QStringLiteral("imageDialog"));
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::ExistingFile);
    if (dialogs().run(&d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
    const QString path = d.selectedFiles().constFirst();
    QImageReader reader(path);
    // Applies the orientation stored in the file, so photos come out upright.
    reader.setAutoTransform(true);
    // The size is read from the header before decoding; when the format cannot tell, it is invalid
    // and the picture is read at full size.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kLargestPicture || size.height() > kLargestPicture))
        reader.setScaledSize(size.scaled(kLargestPicture, kLargestPicture, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull()) {
        dialogs().error(this, tr("Impossible de lire l'image %1.").arg(QDir::toNativeSeparators(path)),
                        programCaption());
        return;
    }
    m_content.clear(index);
    m_content.images[size_t(index)] = image;
    showContent();
}

bool ReportPage::openModelFile(const QString& path) {
    if (!m_type) return false;
    // A model of another type names other elements by the same numbers.
    const QString suffix = QLatin1Char('.') + QFileInfo(path).suffix();
    for (PaletteType other : {PaletteType::Static, PaletteType::Dynamic, PaletteType::Posture}) {
        if (other == *m_type || suffix.compare(modelSuffix(other), Qt::CaseInsensitive) != 0) continue;
        dialogs().error(this,
                        tr("Le modèle %1 est fait pour un autre type de mesure (%2).")
                            .arg(QFileInfo(path).fileName(), modelFilter(other)),
                        programCaption());
        return false;
    }
    const Result<ModelContents> model = readModel(path, *m_type);
    if (!model) {
        dialogs().error(this, model.message(), programCaption());
        return false;
    }
    // Replaces the whole page, so captions, notes and pictures are lost even when the model loads
    // only in part.
    m_content = PageContent{};
    m_content.type = *m_type;
    m_content.grid = model.value().grid;
    showContent();
    // The usable part of the model is kept and shown before the skipped lines are listed.
    if (!model.value().problems.isEmpty())
        dialogs().inform(this,
                         tr("Le modèle %1 n'a pas été repris en entier :").arg(QFileInfo(path).fileName()) +
                             QLatin1Char('\n') + model.value().problems.join(QLatin1Char('\n')));
    return true;
}

bool ReportPage::saveModelFile(const QString& path) {
    if (!m_type) return false;
    if (const Status s = writeModel(path, *m_type, m_content.grid); !s) {
        dialogs().error(this, s.message(), programCaption());
        return false;
    }
    return true;
}

void ReportPage::openModel() {
    if (!m_type) return;
    QFileDialog d(this, tr("Ouvrir un modèle"), modelFolder(), modelFilter(*m_type));
    d.setObjectName(QStringLiteral("openModelDialog"));
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::ExistingFile);
    // The extension is added when the user types a name without one.
    d.setDefaultSuffix(modelSuffix(*m_type).mid(1));
    if (dialogs().run(&d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
    openModelFile(d.selectedFiles().constFirst());
}

void ReportPage::saveModel() {
    if (!m_type) return;
    // A "Documents" that cannot be made is said when the model is written.
    QDir().mkpath(modelFolder());
    QFileDialog d(this, tr("Enregistrer le modèle"),
                  QDir(modelFolder()).filePath(QStringLiteral("nouveau") + modelSuffix(*m_type)),
                  modelFilter(*m_type));
    d.setObjectName(QStringLiteral("saveModelDialog"));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix(modelSuffix(*m_type).mid(1));
    if (dialogs().run(&d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
    saveModelFile(d.selectedFiles().constFirst());
}

void ReportPage::print() {
    // Brings the palette in line with the measurement now in slot 1; a changed palette may reset
    // the page before the emptiness check.
    refresh();
    if (!m_type) return;
    if (m_content.isEmpty()) {
        dialogs().inform(this, tr("Le rapport est vide : placez-y des éléments avant de l'imprimer."));
        return;
    }
    ViewSlots& views = m_host.viewSlots();
    documents::Report report;
    {
        Hourglass wait;
        const auto viewOf = [&](int n) -> std::optional<documents::MeasureView> {
            const ViewSlot& s = views.slot(n);
            // An empty slot gives a blank view rather than a failure.
            if (s.isEmpty()) return documents::MeasureView{};
            const Result<documents::ExamContext> c =
                documents::loadExamContext(m_host.data().db(), m_host.data().home(), s.measureKey);
            // A failed load is explained and aborts the printing through the nullopt.
            if (!c) {
                dialogs().inform(this, c.message());
                return std::nullopt;
            }
            documents::MeasureView v;
            v.context = c.value();
            v.id = s.id;
            v.type = s.type;
            v.image = s.currentImage;
            v.foot = s.foot;
            v.mode = s.mode;
            // All-zero levels take the host's default isopressure levels.
            v.iso = s.iso == std::array<int, 3>{0, 0, 0} ? m_host.defaultIso() : s.iso;
            return v;
        };
        const std::optional<documents::MeasureView> left = viewOf(1);
        if (!left) return;
        // The right foot of a walk is the second slot of the pair.
        std::optional<documents::MeasureView> right = documents::MeasureView{};
        if (*m_type == PaletteType::Dynamic && !views.slot(2).isEmpty() &&
            views.slot(2).id == views.slot(1).id)
            right = viewOf(2);
        if (!right) return;
        std::unique_ptr<documents::ReportEngine> engine =
            m_engineFactory ? m_engineFactory() : documents::createReportEngine();
        report = composeReport(*engine, m_content, *left, *right,
                               documents::FieldUnits{m_host.weightUnit(), m_host.heightUnit()});
    }
    // With a sink the report goes there and neither the problems dialog nor the preview appears.
    if (m_sink) {
        m_sink(report);
        return;
    }
    // Pictures the engine could not make are listed before the preview opens.
    if (!report.problems.isEmpty()) dialogs().inform(this, report.problems.join(QLatin1Char('\n')));
    documents::previewReport(report, this);
}

void ReportPage::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The measurement may have changed while the page was hidden.
    refresh();
}

void ReportPage::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::LanguageChange) {
        m_captions.retranslate();
        // Rebuilt so item hints and tips, and boxes showing hints instead of captions, follow the
        // new language.
        fillPalette();
        showContent();
    }
}

} // namespace pelta::reportpage
