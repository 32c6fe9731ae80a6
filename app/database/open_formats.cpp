/*
 * Bridges the windows to the engine's open-format calls when PELTA_HAVE_ENGINE is defined. It
 * names the three files beside a chosen workbook, writes a measurement into them, reads its
 * indices as key=value lines into a hash and formats one index for display. Without the engine the
 * export returns code -1 and the indices stay empty.
 */
#include "open_formats.h"

#include <QFileInfo>
#include <QLocale>

#ifdef PELTA_HAVE_ENGINE
#include "peltabox/open_formats.h"
#endif

namespace pelta {

OpenFormatFiles OpenFormatFiles::beside(const QString& workbook) {
    const QFileInfo info(workbook);
    QString base = info.filePath();
    // Only a .xlsx suffix, in any case, is removed: "a/Report.XLSX" gives base "a/Report", while
    // "a/Report.txt" becomes "a/Report.txt.xlsx".
    if (info.suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0)
        base.chop(info.suffix().size() + 1);
    return {base + QStringLiteral(".xlsx"), base + QStringLiteral("_images.csv"),
            base + QStringLiteral("_echantillons.csv")};
}

OpenFormatExport exportOpenFormats(int id, const OpenFormatFiles& files) {
#ifdef PELTA_HAVE_ENGINE
    const QByteArray w = files.workbook.toUtf8(), f = files.frames.toUtf8(), s = files.samples.toUtf8();
    // The engine writes its message into this zeroed buffer, read up to its first zero byte.
    QByteArray message(2048, '\0');
    const int code = PBExportOpenFormats(id, w.constData(), f.constData(), s.constData(), message.data(),
                                         int32_t(message.size()));
    return {code, QString::fromUtf8(message.constData())};
#else
    Q_UNUSED(id);
    Q_UNUSED(files);
    return {-1, QString()};
#endif
}

QHash<QString, double> measurementIndices(int id) {
    QHash<QString, double> values;
#ifdef PELTA_HAVE_ENGINE
    // A call without a buffer only returns the text's length; a negative length leaves the hash
    // empty.
    const int32_t length = PBGetIndices(id, nullptr, 0);
    if (length < 0) return values;
    QByteArray text(length + 1, '\0');
    PBGetIndices(id, text.data(), length + 1);
    text.truncate(length);
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype eq = line.indexOf('=');
        bool ok = false;
        const double v = line.mid(eq + 1).toDouble(&ok);
        // A line needs a non-empty key and a numeric value; a repeated key keeps its last value.
        if (eq > 0 && ok) values.insert(QString::fromUtf8(line.left(eq)), v);
    }
#else
    Q_UNUSED(id);
#endif
    return values;
}

QString indexText(const QHash<QString, double>& values, const QString& key, double scale, int decimals) {
    const auto it = values.constFind(key);
    if (it == values.constEnd()) return QStringLiteral("–");
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(*it * scale, 'f', decimals);
}

} // namespace pelta
