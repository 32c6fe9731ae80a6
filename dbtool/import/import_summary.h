// What an import did, per kind of row: created, found existing, skipped and failed, each failure with its
// reason; and the counters the wizards show, which never wrap.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace basetool {

enum class ImportKind {
    Patient,
    Examination,
    Measurement,
    Prescriber,
    Profession,
    User,
    Pathology,
    Exercise,
    Norm,
    Protocol,
    Practice,
    Video,
};
inline constexpr int kImportKinds = 12;

struct KindTally {
    qint64 created = 0;
    qint64 existing = 0;
    qint64 skipped = 0;
    qint64 failed = 0;
    QStringList failures; // one reason per failure, in order
};

class ImportSummary {
public:
    KindTally& operator[](ImportKind kind) { return m_tallies[size_t(kind)]; }
    const KindTally& operator[](ImportKind kind) const { return m_tallies[size_t(kind)]; }
    void clear() { m_tallies = {}; }
    qint64 failures() const;

    // The closing lines of a run: one line per kind that saw anything ("patients: created 3, found existing
    // 1, skipped 0, failed 0"), then every failure with its reason.
    QStringList lines() const;
    // The plural name of a kind as the summary writes it.
    static QString kindName(ImportKind kind);

private:
    std::array<KindTally, kImportKinds> m_tallies{};
};

} // namespace basetool
