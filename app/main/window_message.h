// The messages the main window receives from the engine and from other programs, as Qt events carrying the
// message number and its two parameters (one event type shared with the engine).
#pragma once

#include <peltabox/host_message.h>
