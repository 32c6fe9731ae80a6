/*
 * Finds and loads the real quiet-standing trials. realDataDir picks the folder; readTrials reads
 * descriptors.tsv for each trial's name, vision and published descriptors, then the trial's own
 * NAME.tsv for its x and y samples. The helpers lines and number turn an unreadable file or a
 * non-numeric field into std::runtime_error, so readTrials either returns every listed trial or
 * throws.
 */
#include "real_trials.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cmath>
#include <stdexcept>

namespace stabtest {

QString realDataDir() {
    // The environment variable, when set, overrides the default base folder.
    const QString base = qEnvironmentVariableIsSet("PELTA_REAL_DATA")
                             ? qEnvironmentVariable("PELTA_REAL_DATA")
                             : QStringLiteral("/work/shared/data");
    return QDir(base).filePath(QStringLiteral("stabilometry"));
}

namespace {
QStringList lines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) throw std::runtime_error("cannot read a trial file");
    QStringList out;
    QTextStream in(&f);
    while (!in.atEnd()) {
        // Lines are trimmed and blank ones dropped, so row indices count only non-empty lines.
        const QString l = in.readLine().trimmed();
        if (!l.isEmpty()) out << l;
    }
    return out;
}
double number(const QString& s) {
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok) throw std::runtime_error("not a number in a trial file");
    return v;
}
} // namespace

std::vector<Trial> readTrials() {
    const QDir dir(realDataDir());
    // Only a missing descriptors.tsv gives an empty list; a missing trial file later throws
    // instead.
    if (!dir.exists(QStringLiteral("descriptors.tsv"))) return {};
    std::vector<Trial> trials;
    const QStringList table = lines(dir.filePath(QStringLiteral("descriptors.tsv")));
    // An empty table yields an empty header, so every column lookup fails and the check below
    // throws.
    const QStringList head = table.value(0).split(QLatin1Char('\t'));
    const int cName = head.indexOf(QStringLiteral("Trial")), cVision = head.indexOf(QStringLiteral("Vision"));
    const int cArea = head.indexOf(QStringLiteral("COParea")),
              cVelo = head.indexOf(QStringLiteral("COPvelo"));
    const int cFreq = head.indexOf(QStringLiteral("COPmfreq"));
    if (cName < 0 || cVision < 0 || cArea < 0 || cVelo < 0 || cFreq < 0)
        throw std::runtime_error("descriptors.tsv lacks a column");
    for (int i = 1; i < table.size(); ++i) {
        const QStringList f = table[i].split(QLatin1Char('\t'));
        Trial t;
        t.name = f.value(cName);
        // Only the exact word Closed marks eyes closed; any other value reads as open.
        t.eyesClosed = f.value(cVision) == QLatin1String("Closed");
        // value() gives an empty string for a missing field, which number rejects, so a short row
        // throws.
        t.area = number(f.value(cArea));
        t.velocity = number(f.value(cVelo));
        t.meanFrequency = number(f.value(cFreq));
        const QStringList samples = lines(dir.filePath(t.name + QStringLiteral(".tsv")));
        // Row 0 is the header; the first column is skipped and columns 1 and 2 are read as x and
        // y.
        for (int k = 1; k < samples.size(); ++k) {
            const QStringList v = samples[k].split(QLatin1Char('\t'));
            t.x.push_back(number(v.value(1)));
            t.y.push_back(number(v.value(2)));
        }
        trials.push_back(std::move(t));
    }
    return trials;
}

} // namespace stabtest
