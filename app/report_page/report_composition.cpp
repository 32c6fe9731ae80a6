/*
 * Builds the printed report from a page composition. For each placeholder of the grid,
 * composeReport makes an Item: an engine element drawn to an image through PictureFolder at the
 * pixel size its box will have, a pasted image, or a note. Rows with nothing placed are left out.
 * The Items, the used rows and the examination header are then captured by value in one painting
 * function. That function lays each Item out in its column and row, with a foot picture's results
 * in a table beside it. Any picture that could not be made is listed in report.problems.
 */
#include "report_composition.h"

#include <picture_folder.h>
#include <report_engine.h>

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>
#include <memory>

namespace pelta::reportpage {

using namespace documents;

namespace {

QString text(const char* source) {
    return QCoreApplication::translate("pelta::reportpage::ReportComposition", source);
}

QString footName(int foot);

// One placed thing as it is printed.
struct Item {
    int placeholder = 0, span = 1;
    QString caption, note;
    std::shared_ptr<const QImage> picture;
    // The results beside a foot picture: a label per row, a column of values per foot (headed by the
    // foot's name when there are two).
    QStringList labels, heads;
    QList<QStringList> columns;
    bool element = false;
};

// Surface, peak and mean pressure of the feet `feet` into the item's table.
void addValues(Item& item, ReportEngine& e, int id, int image, const QList<int>& feet) {
    // The labels are reset for each foot, so they come from the last foot asked for. A foot whose
    // values are all empty adds no column, and the labels are dropped when no column remains.
    // Heads are added only when two feet are asked for.
    for (int foot : feet) {
        const QList<QPair<QString, QString>> rows = footValueRows(e, id, image, foot);
        QStringList column;
        bool any = false;
        item.labels.clear();
        for (const auto& [label, value] : rows) {
            item.labels << label;
            column << value;
            any = any || !value.isEmpty();
        }
        if (!any) continue;
        item.columns << column;
        if (feet.size() > 1) item.heads << footName(foot);
    }
    if (item.columns.isEmpty()) item.labels.clear();
}

// Rows with nothing on them are left out of the printed page, and the rows kept share its height, each at
// most a little taller than a placeholder is wide: a page of a few elements prints them large.
constexpr double kTallestRow = 190.0 / kColumns * 1.25;

// The rows that hold something, top to bottom.
std::vector<int> usedRows(const PageContent& c) {
    // Placeholders are visited in order, so each row index is pushed once and the list stays
    // ascending. For example, things placed only in rows 0 and 3 give {0, 3}, printed as the
    // page's first and second rows.
    std::vector<int> rows;
    for (int p = 0; p < kPlaceholderCount; ++p) {
        const bool used = c.grid[size_t(p)] >= 0 || !c.images[size_t(p)].isNull() ||
                          !c.notes[size_t(p)].trimmed().isEmpty();
        if (used && (rows.empty() || rows.back() != p / kColumns)) rows.push_back(p / kColumns);
    }
    return rows;
}

// The box of a placeholder before the page is painted, for the pictures' pixel sizes: the body of an A4
// portrait page under the examination's block.
QSizeF cellMm(int span, int rows) {
    // The width is span columns of a 190 mm body, and the height is the 175 mm body shared between
    // the used rows but capped at kTallestRow. Each is reduced by 2 mm. With two rows the height
    // is min(kTallestRow, 87.5) - 2. No rows counts as one.
    return QSizeF(190.0 / kColumns * span - 2, std::min(kTallestRow, 175.0 / std::max(1, rows)) - 2);
}

// The part of a box's width its picture takes when the results of `feet` feet stand beside it.
double pictureShare(int feet) {
    // Two result columns need more room than one, so a picture beside two feet keeps 45 % of the
    // width, and beside one foot 34 %.
    return feet > 1 ? 0.45 : 0.34;
}

QString footName(int foot) {
    return foot == 1 ? text(QT_TRANSLATE_NOOP("pelta::reportpage::ReportComposition", "Pied gauche"))
                     : text(QT_TRANSLATE_NOOP("pelta::reportpage::ReportComposition", "Pied droit"));
}

QImage sideBySide(const QImage& a, const QImage& b) {
    // If one image is missing the other is returned as it is. Otherwise they are placed side by
    // side on a white background as wide as both and as tall as the taller.
    if (a.isNull() || b.isNull()) return a.isNull() ? b : a;
    QImage out(a.width() + b.width(), std::max(a.height(), b.height()), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, a);
    p.drawImage(a.width(), 0, b);
    return out;
}

} // namespace

bool PageContent::isEmpty() const {
    for (int p = 0; p < kPlaceholderCount; ++p)
        if (grid[size_t(p)] >= 0 || !notes[size_t(p)].trimmed().isEmpty() || !images[size_t(p)].isNull())
            return false;
    return true;
}

void PageContent::clear(int placeholder) {
    // A placeholder outside the grid is ignored.
    if (placeholder < 0 || placeholder >= kPlaceholderCount) return;
    removeAt(type, grid, placeholder);
    captions[size_t(placeholder)].clear();
    notes[size_t(placeholder)].clear();
    images[size_t(placeholder)] = QImage();
}

Report composeReport(ReportEngine& e, const PageContent& c, const MeasureView& left, const MeasureView& right,
                     const FieldUnits& units) {
    Report report;
    report.title = text(QT_TRANSLATE_NOOP("pelta::reportpage::ReportComposition", "Rapport"));
    report.practice = left.context.practice;
    const auto header = examHeader(report.title, left.context, units, true);
    PictureFolder folder;
    const std::vector<int> rows = usedRows(c);
    std::vector<Item> items;
    for (int p = 0; p < kPlaceholderCount; ++p) {
        Item item;
        item.placeholder = p;
        const Element* element = elementOf(c.type, c.grid[size_t(p)]);
        // Where no element is placed, a pasted image takes precedence over a note. A placeholder
        // with neither yields no Item.
        if (!element) {
            if (!c.images[size_t(p)].isNull()) {
                item.picture = std::make_shared<const QImage>(c.images[size_t(p)]);
                item.caption = c.captions[size_t(p)];
                items.push_back(item);
            } else if (!c.notes[size_t(p)].trimmed().isEmpty()) {
                item.note = c.notes[size_t(p)].trimmed();
                items.push_back(item);
            }
            continue;
        }
        item.element = true;
        item.span = element->span;
        item.caption = c.captions[size_t(p)].isEmpty() ? hintOf(*element) : c.captions[size_t(p)];
        // A foot picture shares its box with its results: it is drawn for its own part of the box, so that
        // the engine fits the foot to that shape.
        QSizeF boxMm = cellMm(element->span, int(rows.size())) - QSizeF(0, 5);
        // Foot pictures and normal-mode pictures of both feet have results beside them. They are
        // drawn only at the picture's share of the width: 34 % for one foot and 45 % for both,
        // which matches the table split in the painter.
        if (element->kind == ElementKind::Picture && (element->foot > 0 || element->value == PB_MODE_NORMAL))
            boxMm.setWidth(boxMm.width() * pictureShare(element->foot > 0 ? 1 : 2));
        const QSize pixels = pixelsFor(boxMm);
        // The view a picture is drawn from: the walk's right foot from slot 2 when it is loaded.
        const bool fromRight = element->foot == 2 && !right.isEmpty();
        const MeasureView& v = fromRight ? right : left;
        // An element without its own foot draws the view's foot.
        const int foot = element->foot > 0 ? element->foot : v.foot;
        QImage picture;
        // With no measurement on the left, no element is drawn. Each one then prints an empty
        // framed box and is listed as a problem.
        if (!left.isEmpty()) {
            switch (element->kind) {
            case ElementKind::Picture:
                if (element->value == PB_MODE_ISO) e.setIsoPercentages(v.iso);
                picture = folder.take([&](const QString& file) {
                    return e.savePicture(v.id, v.image, foot, element->value, pixels, file);
                });
                if (foot > 0)
                    addValues(item, e, v.id, v.image, {foot});
                else if (element->value == PB_MODE_NORMAL)
                    addValues(item, e, v.id, v.image, {1, 2});
                break;
            case ElementKind::ThreeD:
                // Each engine view is closed after its attempt whether or not it opened, so the
                // next element starts with none open.
                if (e.open3D(v.id, v.image, foot > 0 ? foot : 1) >= 0)
                    picture = folder.take([&](const QString& file) { return e.save3D(pixels, file); });
                e.close3D();
                break;
            case ElementKind::Curves:
                if (e.openDynLR(left.id, left.image) == 1)
                    picture = folder.take(
                        [&](const QString& file) { return e.saveDynLR(element->value, pixels, file); });
                e.closeDynLR();
                break;
            case ElementKind::Superposition: {
                QImage feet[2];
                // Foot 1 always comes from the left view. Foot 2 comes from the right view when
                // that is loaded, and each foot is drawn at half the box width.
                for (int f = 1; f <= 2; ++f) {
                    const MeasureView& fv = f == 2 && !right.isEmpty() ? right : left;
                    if (e.openDynSP(fv.id, f) == 1)
                        feet[f - 1] = folder.take([&](const QString& file) {
                            return e.saveDynSP(QSize(pixels.width() / 2, pixels.height()), file);
                        });
                    e.closeDynSP();
                }
                // The superposition needs both feet; with either one missing the element has no
                // picture.
                picture = feet[0].isNull() || feet[1].isNull() ? QImage() : sideBySide(feet[0], feet[1]);
                break;
            }
            case ElementKind::Trace:
                if (e.openTrace(left.id) == 1)
                    picture = folder.take([&](const QString& file) { return e.saveTrace(file); });
                e.closeTrace();
                break;
            case ElementKind::Stabilogram:
                if (e.openStabilogram(left.id) >= 0)
                    picture = folder.take(
                        [&](const QString& file) { return e.saveStabilogram(element->value, pixels, file); });
                e.closeStabilogram();
                break;
            }
        }
        // A missing picture is reported by its caption, yet the Item is still placed so the layout
        // keeps its box.
        if (picture.isNull())
            report.problems << text(QT_TRANSLATE_NOOP("pelta::reportpage::ReportComposition",
                                                      "Impossible de créer l'image : %1"))
                                   .arg(item.caption);
        item.picture = std::make_shared<const QImage>(std::move(picture));
        items.push_back(item);
    }
    // The painter captures copies of the header, the Items and the used rows, so it does not
    // depend on the composition, the views or the engine once this function has returned.
    report.pages.push_back([header, items, rows](PageFrame& page) {
        const double top = header(page);
        const QRectF body = page.body();
        const double cellWidth = body.width() / kColumns;
        // On paper, each used row takes an equal share of the height below the header, capped at
        // kTallestRow and never less than 10.
        const double cellHeight = std::max(
            10.0, std::min(kTallestRow, (body.bottom() - top) / double(std::max<size_t>(1, rows.size()))));
        for (const Item& item : items) {
            // Every Item's row is among the used rows, because images, notes and elements all
            // count as use. Its index there is its printed row.
            const int row =
                int(std::find(rows.begin(), rows.end(), item.placeholder / kColumns) - rows.begin());
            const int column = item.placeholder % kColumns;
            const QRectF box = QRectF(body.left() + column * cellWidth, top + row * cellHeight,
                                      cellWidth * item.span, cellHeight)
                                   .adjusted(1, 1, -1, -1);
            if (!item.note.isEmpty()) {
                page.frame(box, 0.1);
                page.text(box.adjusted(1, 1, -1, -1), item.note, 9,
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
                continue;
            }
            const double captionHeight = item.caption.isEmpty() ? 0 : 4.2;
            QRectF pictureBox(box.left(), box.top(), box.width(),
                              std::max(4.0, box.height() - captionHeight));
            // The results stand beside the picture, a row a value.
            if (!item.columns.isEmpty()) {
                // The table gets the width the picture does not take, less a 1-unit gap, and the
                // picture box shrinks to its share.
                const double share = pictureShare(int(item.columns.size()));
                const QRectF table(pictureBox.left() + pictureBox.width() * share + 1, pictureBox.top(),
                                   pictureBox.width() * (1 - share) - 1, pictureBox.height());
                pictureBox.setWidth(pictureBox.width() * share);
                // One extra row is kept for the foot heads, and the rows are at most 3.6 high and
                // centred vertically. With two columns the labels take 36 % of the table, with one
                // 52 %.
                const double rowHeight = std::min(3.6, table.height() / double(item.labels.size() + 1));
                const double labelWidth = table.width() * (item.columns.size() > 1 ? 0.36 : 0.52);
                const double columnWidth = (table.width() - labelWidth) / double(item.columns.size());
                double y = table.top() + (table.height() - rowHeight * double(item.labels.size() + 1)) / 2;
                for (int k = 0; k < item.heads.size(); ++k)
                    page.text(QRectF(table.left() + labelWidth + k * columnWidth, y, columnWidth, rowHeight),
                              item.heads[k], 6.5, Qt::AlignRight | Qt::AlignVCenter, true);
                y += rowHeight;
                for (int r = 0; r < item.labels.size(); ++r, y += rowHeight) {
                    page.text(QRectF(table.left(), y, labelWidth, rowHeight), item.labels[r], 6.5);
                    for (int k = 0; k < item.columns.size(); ++k)
                        page.text(
                            QRectF(table.left() + labelWidth + k * columnWidth, y, columnWidth, rowHeight),
                            item.columns[k].value(r), 6.5, Qt::AlignRight | Qt::AlignVCenter);
                }
            }
            page.picture(pictureBox, *item.picture);
            // A picture that could not be made still gets a thin frame, so its place shows on the
            // page.
            if (item.picture->isNull()) page.frame(pictureBox, 0.1);
            if (!item.caption.isEmpty())
                page.text(QRectF(box.left(), box.bottom() - captionHeight, box.width(), captionHeight),
                          item.caption, 8, Qt::AlignCenter, true);
        }
    });
    return report;
}

} // namespace pelta::reportpage
