#pragma once
#include <cstdint>

namespace pelta::engine::acquisition {

// Recording one foot contact during the host's continuous acquisition (between PBStartAcqContinue and
// PBStopAcqContinue), for the walking-step segmentation.  Runs on the caller's thread and keeps the host's
// events flowing; PBCancel stops it.

// True while a continuous acquisition runs.
bool continuousRunning();

// Waits for a frame with contact (the dynamic start count of sensors above the plate's threshold), then
// records `images` frames, `intervalMs` apart, the first being the contact frame, into `buffer` (owned by
// the caller: images × the live plate's sensor count bytes).  True when all images were recorded; false
// when no continuous acquisition runs, another run goes on, the arguments are not positive, the caller
// cancelled, or the plate stopped answering (the buffer's content is then unspecified).
bool recordContact(uint8_t* buffer, int images, int intervalMs);

} // namespace pelta::engine::acquisition
