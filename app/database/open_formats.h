// The engine's open-format exports and indices for the windows (peltabox/open_formats.h): a measurement
// written as a workbook and CSV files, and its published indices by key.  No widgets; nothing throws.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace pelta {

// The files of one measurement beside a workbook the user chose: "NAME.xlsx", "NAME_images.csv" (the
// pictures as pressure matrices) and "NAME_echantillons.csv" (force samples, written for a coupled
// measurement only).
struct OpenFormatFiles {
    QString workbook, frames, samples;
    static OpenFormatFiles beside(const QString& workbook);
};

struct OpenFormatExport {
    int code = 0;    // 1 written; the engine's PB_EXPORT_* code otherwise
    QString message; // the engine's message (translated) when not written
};
OpenFormatExport exportOpenFormats(int id, const OpenFormatFiles& files);

// The indices of measurement `id` by the engine's keys ("left.ArchIndex", "sway.MeanFrequency" …); empty
// when the measurement cannot be read (or no engine is built in).
QHash<QString, double> measurementIndices(int id);

// An index of `values` as the windows and the printed reports show it: the value of `key` times `scale`
// with `decimals` decimals in the interface's locale, without thousands separators ("1234,5"); a dash
// ("–") when the index is not there (it does not apply, or the measurement could not be read).
QString indexText(const QHash<QString, double>& values, const QString& key, double scale, int decimals);

} // namespace pelta
