// Recordings that could not be stored, kept whole in files of the practice home's "rescue" folder until
// they are stored or discarded.
//
// A kept recording is one file, written atomically (a cut write leaves no file):
//   PELTABOX RESCUE 1            the first line names the format and its version
//   Key=value                    one line per field, UTF-8; in values "%", CR and LF are written %25, %0D,
//   ...                          %0A (the value runs to the end of its line)
//                                an empty line ends the header
//   <image stream><force samples>  bytes as the measurement table and the posture table store them
// Fields: Created (ISO 8601 with the offset from UTC), TypeAcq, NbImages, DimImage, Frequence, ID_Pla,
// Poids; for a coupled recording CodeType, Situation, TypePatient, Pointure, Duree, PostureFrequence; Error
// (the store's message), Note (the host's note), Images and Samples (their byte counts) and Sha256 (the
// digest of both), so that a cut or damaged file is told apart from a recording.
#pragma once
#include "acqui.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace pelta::engine::rescue {

// The folder of the practice home that holds the kept recordings, and their file name suffix.
inline constexpr const char* kFolder = "rescue";
inline constexpr const char* kSuffix = ".rec";

struct Header {
    QDateTime created;
    QString error; // the store's message
    QString note;  // the host's note
};

// Writes `m` (its whole image stream; for the coupled kind also its force samples and posture data) into a
// new file of `<home>/rescue`, created when missing.  Returns the file's name (without folder), or an empty
// string with *error saying why nothing was written.
QString write(const QString& home, const TAcqui& m, const QString& storeError, const QString& note,
              QString* error);
// Reads the kept recording at `path` into `m`: kind, counts, rate, plate kind, weight, image stream, force
// samples and posture data (the plate description is the caller's to load from the plate kind).  False,
// with *error, when the file is missing, not a kept recording, cut or damaged; `m` is then unspecified.
bool read(const QString& path, TAcqui& m, Header* header, QString* error);
// The header of the kept recording at `path` as its "Key=value" lines (values as written, encoded), each
// ending with a line feed, without the format line; empty when the file is not a kept recording.
QByteArray headerText(const QString& path);
// Writes another store message into the kept recording at `path` (a later attempt failed too).
bool setError(const QString& path, const QString& storeError, QString* error);

// The names of the kept recordings of the home, oldest first.
QStringList names(const QString& home);
// The path of the kept recording `name` of the home; empty when `name` is not the plain name of one
// (no folder part).  The file itself may be gone.
QString pathOf(const QString& home, const QString& name);

// A header value written and read back.
QByteArray encodeValue(const QString& value);
QString decodeValue(const QByteArray& value);

} // namespace pelta::engine::rescue
