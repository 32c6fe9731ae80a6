// Practice databases as the older programs left them: the current layout less the upgrade steps that came
// after their version, with rows in every table (BLOBs included) for tests and benchmarks of the upgrade.
#pragma once

#include <QList>
#include <QString>

namespace store {
class Database;
}

namespace testsupport {

// Versions (x 100) that the builder makes: before the first upgrade step, 1.2, 2.0 and 2.1.
inline constexpr int kBeforeV1 = 90;
inline const QList<int> kOlderVersions{kBeforeV1, 120, 200, 210};

// The clear passwords of the users written by buildOlderDatabase(), stored scrambled as the older programs
// did ("" for ADMIN, who has none; ADMIN is only there from version 2.3 on, so not written here).
struct OlderUser {
    const char* name;
    const char* password;
};
inline constexpr OlderUser kOlderUsers[] = {{"DUPONT", "secret"}, {"MARTIN", "a2"}, {"LEROY", ""}};

// The value the older programs stored for a password (odd positions +30... the scrambling read back by the
// upgrade): the inverse of the unscrambling.
QString scrambleLegacyPassword(const QString& clear);

// Creates, on the connected empty database `db`, the tables of a practice database at `version` (one of
// kOlderVersions) and fills them: `patients` patients with two examinations each, two measurements per
// examination and their Data records (random raw images; every fourth one a dynamic record of 40 images of
// 2304 bytes, plate kind 7), the users of kOlderUsers, the practice identification, the plates, protocols and
// exercises where the version has them, and one version row per table at that version. Throws
// store::StoreError.
void buildOlderDatabase(store::Database& db, int version, int patients = 3);

// How many rows a built database holds, for databases of other sizes than buildOlderDatabase()'s.
// Examinations are spread evenly over the patients and measurements over the examinations (the first ones get
// one more when they do not divide); each measurement has its record, every `dynamicEvery`-th one a dynamic
// record of `dynamicBytes` bytes (40 images), the others a static record of one image of `staticBytes` bytes.
struct OlderShape {
    int patients = 3;
    int examinations = 6;
    int measurements = 12;
    int dynamicEvery = 4;
    int dynamicBytes = 42 * 2304;
    int staticBytes = 2304;
};
// The shape buildOlderDatabase(db, version, patients) gives.
OlderShape olderShape(int patients);
// The size of a practice after years of work: 10 000 patients, 30 000 examinations, 100 000 measurements
// of which 5 000 dynamic ones of 92 160 bytes (40 images of 2304 bytes).
OlderShape largePracticeShape();
void buildOlderDatabase(store::Database& db, int version, const OlderShape& shape);

} // namespace testsupport
