// The videos of a measurement row: storing a file as the video of a foot (re-encoded first when asked),
// and storing the films an acquisition recorded. No widgets: the windows ask the questions and show the
// messages.
#pragma once

#include "result.h"

#include <video/video_writer.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace store {
class Table;
}

namespace pelta::videos {

// The fields of a foot: 1 (and every measurement that is not dynamic) Video_left / FLAG1, 2 Video_right /
// FLAG2.
QString nameField(int foot);
QString offsetField(int foot);

// How a video is re-encoded before it is stored.
struct Compression {
    bool reencode = true; // false: the file is stored as it is
    video::Codec codec = video::Codec::Mpeg4;
    int quality = 75;
};

// Stores videos for the current row of the measurement table `mes` of the home `home`.
class MeasurementVideos {
public:
    MeasurementVideos(store::Table& mes, QString home);

    // Re-encodes `file` (when `compression` says so) into a work copy `workName` in the home, stores the
    // result under movies/ (practice::MediaStore: a new number, never over a file), then writes its name and
    // `offsetMs` into the foot's fields, posts and flushes. Only then is the foot's previous file removed
    // from movies/. On failure nothing in movies/ is left from this call, the row keeps its values, and the
    // failure says why. The work copy is removed in every case. Returns the stored name. `progress` (may be
    // empty) receives the pictures re-encoded and their total while the re-encoding runs.
    Result<QString> store(const QString& file, int foot, const Compression& compression, qint64 offsetMs,
                          const QString& workName, const std::function<void(qint64, qint64)>& progress = {});

    // Clears the foot's name and offset (post and flush); the file itself stays.
    Status clear(int foot);
    // Writes the foot's offset (post and flush).
    Status setOffset(int foot, qint64 offsetMs);

private:
    store::Table& m_mes;
    QString m_home;
};

// What storing the films of an acquisition did.
struct AcquisitionVideos {
    QStringList stored;             // names written into Video_left / Video_right
    QStringList failures;           // one message per film that could not be stored
    bool compressionFailed = false; // a re-encoding failed: the codec is asked again next time
};

// After a dynamic acquisition: "_left.avi" then "_right.avi" of the home (those that exist), each
// re-encoded as `askCompression` says (asked before each film; nothing leaves that film unstored) into
// "__left.avi" / "__right.avi", stored with the offset the film carries (video/sync_tag.h). The work copies
// are removed; the recorded films stay until the next acquisition starts (a film that could not be stored
// is not lost meanwhile). `progress` (may be empty) receives each re-encoding's pictures done and total.
AcquisitionVideos storeAcquisitionVideos(store::Table& mes, const QString& home,
                                         const std::function<std::optional<Compression>()>& askCompression,
                                         const std::function<void(qint64, qint64)>& progress = {});

} // namespace pelta::videos
