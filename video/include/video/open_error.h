// Why a video could not be opened, and the English text shown for it.
#pragma once

#include <QString>

namespace pelta::video {

enum class OpenError {
    None,
    Unreadable,  // not a video FFmpeg knows, no picture stream, no frame that decodes, no size
    OutOfMemory, // the decoder could not get the memory it needs
    ReadFailed,  // the disk failed while the frames were read
    OpenFailed,  // the file is missing or cannot be opened
    Unknown,
};

// The text shown to the user for `error` (English, as the players of this kind word them); empty for None.
QString openErrorText(OpenError error);

// Maps an FFmpeg error code met while opening (`whileReading` false) or while decoding to an OpenError.
OpenError openErrorFromAv(int averror, bool whileReading);

} // namespace pelta::video
