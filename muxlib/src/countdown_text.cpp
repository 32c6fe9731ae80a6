/*
 * Formats a number of seconds as "HH : MM : SS" and clamps negative input to zero; 3725 gives "01
 * : 02 : 05", and 90000 gives "25 : 00 : 00" because hours do not wrap at 24.
 */
#include "start_dialog.h"

#include <cstdio>

namespace sensolink::ui {

std::string countdownText(int seconds) {
    if (seconds < 0) seconds = 0;
    char parts[3][16];
    std::snprintf(parts[0], sizeof parts[0], "%02d", seconds / 3600);
    std::snprintf(parts[1], sizeof parts[1], "%02d", seconds / 60 % 60);
    std::snprintf(parts[2], sizeof parts[2], "%02d", seconds % 60);
    char text[64];
    std::snprintf(text, sizeof text, "%s : %s : %s", parts[0], parts[1], parts[2]);
    return text;
}

} // namespace sensolink::ui
