/*
 * Sets up a scratch practice home for the stabilometry tests and stores synthetic coupled records
 * through the engine's export. createPracticeHome makes DIR/DATA, rebinds the alias to that folder
 * and builds a fresh database there. storeCoupled makes 48×48 footprint images with standingImages
 * and hands them to PBAppendCoupledRecord together with the samples flattened to floats.
 */
#include "practice_home.h"

#include <peltabox/peltabox.h>
#include <schema/fresh_database.h>
#include <store/aliases.h>
#include <store/database.h>

#include <QDir>
#include <cmath>
#include <stdexcept>

namespace stabtest {

void createPracticeHome(const QString& dir, const QString& alias) {
    const QString data = QDir(dir).filePath(QStringLiteral("DATA"));
    if (!QDir().mkpath(data)) throw std::runtime_error("cannot create the practice home");
    // Removing an existing alias first lets the same name be rebound to this new folder on every
    // run.
    if (store::aliases::exists(alias)) store::aliases::remove(alias);
    store::aliases::add(alias, data);
    store::Database db(alias, QStringLiteral("stabtest_create"));
    // The database is opened in Create mode, given the fresh schema, then disconnected so the
    // connection does not stay open.
    db.connect(store::Database::OpenMode::Create);
    schema::createFreshDatabase(db);
    db.disconnect();
}

std::vector<uint8_t> standingImages(int columns, int rows, int images) {
    const size_t size = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    // Images lie back to back, columns × rows bytes each; pixels outside both ovals stay 0.
    std::vector<uint8_t> out(size * static_cast<size_t>(images), 0);
    for (int k = 0; k < images; ++k)
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                // Elliptic distance from the left oval's centre (35 % across, mid height,
                // semi-axes 8 % of the width and 30 % of the height); below 1 means inside. For 48
                // columns the centre is at column 16.8 with a semi-axis of 3.84.
                const double left =
                    std::hypot((c - columns * 0.35) / (columns * 0.08), (r - rows * 0.5) / (rows * 0.3));
                const double right =
                    std::hypot((c - columns * 0.65) / (columns * 0.08), (r - rows * 0.5) / (rows * 0.3));
                const double d = std::min(left, right);
                // The value runs from 60 at an oval's edge to 210 at its centre, plus k % 7 so
                // successive images differ; the top, 216, fits a byte.
                if (d < 1)
                    out[static_cast<size_t>(k) * size + static_cast<size_t>(r * columns + c)] =
                        static_cast<uint8_t>(60 + 150 * (1 - d) + (k % 7));
            }
    return out;
}

int32_t storeCoupled(const std::vector<std::pair<double, double>>& xy, int images, int rate,
                     const char* situation, int patientType, int shoeSize) {
    const std::vector<uint8_t> pictures = standingImages(48, 48, images);
    std::vector<float> samples;
    for (const auto& p : xy) {
        samples.push_back(static_cast<float>(p.first));
        samples.push_back(static_cast<float>(p.second));
    }
    // Two floats per pair are stored, x then y, yet the count passed is the number of pairs.
    return PBAppendCoupledRecord(images, rate, 7, 70.0, pictures.data(),
                                 static_cast<int32_t>(pictures.size()), samples.data(),
                                 static_cast<int32_t>(xy.size()), "TEST-STAB", situation,
                                 static_cast<uint8_t>(patientType), static_cast<int16_t>(shoeSize));
}

} // namespace stabtest
