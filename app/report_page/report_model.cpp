/*
 * Parses and writes the page's layout models, text files with a [Layout] section mapping
 * placeholder numbers to element numbers. Reading is tolerant: unreadable or oversized files,
 * files with a NUL byte and files without a Layout section fail outright, while bad lines inside
 * the section are skipped and described in `problems`. Accepted entries are then placed in
 * placeholder order through `coverage`, so overlapping or out-of-row elements are dropped rather
 * than placed.
 */
#include "report_model.h"

#include <practice/ini_file.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace pelta::reportpage {

namespace {

QString text(const char* source) {
    return QCoreApplication::translate("pelta::reportpage::ReportModel", source);
}

Failure failure(const QString& message, const QString& path) {
    return Failure{message, 0, path};
}

// Models are a few hundred bytes; a larger file is not one.
constexpr qint64 kLargestModel = 64 * 1024;

} // namespace

Result<ModelContents> readModel(const QString& path, PaletteType type) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(
            text(QT_TRANSLATE_NOOP("pelta::reportpage::ReportModel", "Impossible de lire le modèle %1."))
                .arg(path),
            path);
    const QString notAModel = text(QT_TRANSLATE_NOOP("pelta::reportpage::ReportModel",
                                                     "Le fichier %1 n'est pas un modèle de rapport."))
                                  .arg(path);
    // Checked before reading so a large file is never loaded into memory.
    if (file.size() > kLargestModel) return failure(notAModel, path);
    const QByteArray bytes = file.readAll();
    // A NUL byte marks binary content such as a picture, not a text model.
    if (bytes.contains('\0')) return failure(notAModel, path);
    // Models written by older workstations may be in the Windows code page; the keys are plain digits.
    const QString content = QString::fromLatin1(bytes);
    static const QRegularExpression section(QStringLiteral("^\\s*\\[\\s*([^\\]]*)\\]\\s*$"));
    // At most nine digits, so `toInt` cannot overflow and an over-long number fails the match
    // instead.
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?\\d{1,9}\\s*$"));
    ModelContents out;
    bool inLayout = false, sawLayout = false;
    std::vector<std::pair<int, int>> entries;
    // Accepts Windows, Unix and old Mac line endings alike.
    for (const QString& line : content.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';'))) continue;
        if (const QRegularExpressionMatch m = section.match(trimmed); m.hasMatch()) {
            // Any later section ends the layout; a second [Layout] section resumes it and its
            // entries are merged.
            inLayout = m.captured(1).trimmed().compare(QLatin1String("Layout"), Qt::CaseInsensitive) == 0;
            sawLayout = sawLayout || inLayout;
            continue;
        }
        if (!inLayout) continue;
        const qsizetype equal = trimmed.indexOf(QLatin1Char('='));
        const QString key = equal < 0 ? trimmed : trimmed.left(equal).trimmed();
        const QString value = equal < 0 ? QString() : trimmed.mid(equal + 1).trimmed();
        // A key that is not a number becomes -1 and is reported below with the out-of-range ones;
        // the message shows at most 40 characters of it.
        const int placeholder = number.match(key).hasMatch() ? key.toInt() : -1;
        if (placeholder < 0 || placeholder >= kPlaceholderCount) {
            out.problems << text(QT_TRANSLATE_NOOP("pelta::reportpage::ReportModel",
                                                   "Emplacement inconnu « %1 » ignoré."))
                                .arg(key.left(40));
            continue;
        }
        // -1 is an empty or covered placeholder as written by `writeModel` and is skipped
        // silently; a non-numeric value becomes -2, which `elementOf` rejects, so it is reported.
        const int element = number.match(value).hasMatch() ? value.toInt() : -2;
        if (element == -1) continue;
        if (!elementOf(type, element)) {
            out.problems << text(QT_TRANSLATE_NOOP("pelta::reportpage::ReportModel",
                                                   "Élément inconnu « %1 » à l'emplacement %2 ignoré."))
                                .arg(value.left(40))
                                .arg(placeholder);
            continue;
        }
        entries.emplace_back(placeholder, element);
    }
    if (!sawLayout) return failure(notAModel, path);
    // In the order of the placeholders: an element that would cover one already taken is left out.
    std::sort(entries.begin(), entries.end());
    std::vector<bool> taken(kPlaceholderCount, false);
    for (const auto& [placeholder, element] : entries) {
        const std::vector<int> cells = coverage(type, placeholder, element);
        // Example: "0=0" with a span-2 element takes 0 and 1, so a later "1=1" finds 1 taken and
        // is reported; an empty `cells` means the element overruns its row.
        const bool free = !cells.empty() &&
                          std::none_of(cells.begin(), cells.end(), [&](int c) { return taken[size_t(c)]; });
        if (!free) {
            out.problems << text(QT_TRANSLATE_NOOP("pelta::reportpage::ReportModel",
                                                   "L'élément %1 ne tient pas à l'emplacement %2 : ignoré."))
                                .arg(element)
                                .arg(placeholder);
            continue;
        }
        for (int c : cells)
            taken[size_t(c)] = true;
        out.grid[size_t(placeholder)] = element;
    }
    return out;
}

Status writeModel(const QString& path, PaletteType type, const Grid& grid) {
    practice::IniFile ini;
    const QString section = QStringLiteral("Layout");
    ini.addSection(section);
    // All 28 keys are written, so a read model never depends on missing keys.
    for (int p = 0; p < kPlaceholderCount; ++p) {
        const int element = grid[size_t(p)];
        // Covered placeholders and unknown numbers are written as empty.
        ini.setInteger(section, QString::number(p), elementOf(type, element) ? element : -1);
    }
    QString error;
    // The writer's own error text, when any, follows on a new line.
    if (!ini.saveAs(path, &error))
        return failure(text(QT_TRANSLATE_NOOP("pelta::reportpage::ReportModel",
                                              "Impossible d'enregistrer le modèle %1."))
                               .arg(path) +
                           (error.isEmpty() ? QString() : QStringLiteral("\n") + error),
                       path);
    return {};
}

} // namespace pelta::reportpage
