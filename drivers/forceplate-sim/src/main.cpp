// forceplate-sim: a force platform on a pseudo-terminal, for running the engine without the hardware.
//   forceplate-sim --link PATH [--patient FILE] [--scene patient|standing|empty] [--seed N] [--mass KG]
//                  [--loaded-at-start]
//                  [--calibration 24HEX] [--truth FILE] [--fault NAME] [--fault-after K] [--ok-every N]
// Prints the device path and runs until interrupted.
#include "forceplate_sim/emulator.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// Only onSignal writes it and only the main loop reads it; a volatile sig_atomic_t keeps that
// write from a signal handler well-defined.
volatile std::sig_atomic_t stopRequested = 0;

// Handles both SIGINT and SIGTERM. It only raises the flag, so the emulator is stopped by the main
// loop, outside the signal handler.
void onSignal(int) {
    stopRequested = 1;
}

// Prints the option summary to stderr; exit status 2 marks a command-line error, apart from 1,
// which marks a failed start.
int usage() {
    std::fprintf(stderr,
                 "usage: forceplate-sim --link PATH [--patient FILE] [--scene patient|standing|empty]\n"
                 "       [--seed N] [--mass KG]\n"
                 "       [--loaded-at-start] [--calibration 24HEX] [--truth FILE]\n"
                 "       [--fault none|silence|garbled|too-long|split|late|split-late|stream-stops|"
                 "vanish]\n"
                 "       [--fault-after K] [--ok-every N]\n");
    return 2;
}

// Reads two hex digits per byte, so "0A1B…" gives out[0]=0x0A and out[1]=0x1B. Any other length,
// or a pair that is not fully hex, returns false, and bytes parsed before that stay written in
// out.
bool parseCalibration(const std::string& text, std::array<std::uint8_t, 12>& out) {
    if (text.size() != 24) return false;
    for (size_t i = 0; i < 12; ++i) {
        char* end = nullptr;
        const std::string pair = text.substr(2 * i, 2);
        const long v = std::strtol(pair.c_str(), &end, 16);
        // strtol stops at the first character that is not hex, so end must reach the pair's
        // terminator for both digits to count.
        if (!end || *end != '\0') return false;
        out[i] = static_cast<std::uint8_t>(v);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    forceplate_sim::EmulatorOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // value() takes the next argument and moves i past it; it returns null when the option is
        // the last argument.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--loaded-at-start") {
            options.loadedAtStart = true;
            continue;
        }
        // Every option except --loaded-at-start needs a value, so a missing value is reported
        // before the option name is checked.
        if (!(v = value())) return usage();
        if (a == "--link")
            options.link = v;
        else if (a == "--patient")
            options.patientPath = v;
        else if (a == "--scene")
            options.scene = v;
        else if (a == "--seed")
            options.seed = std::strtoull(v, nullptr, 10);
        else if (a == "--mass")
            options.bodyMassKg = std::strtod(v, nullptr);
        else if (a == "--truth")
            options.truthPath = v;
        else if (a == "--fault-after")
            options.faultAfter = std::atoi(v);
        else if (a == "--ok-every")
            options.okEvery = std::atoi(v);
        else if (a == "--calibration") {
            if (!parseCalibration(v, options.calibration)) return usage();
        } else if (a == "--fault") {
            if (!forceplate_sim::faultFromName(v, options.fault)) return usage();
        } else {
            return usage();
        }
    }
    // --link is the one option that must be given.
    if (options.link.empty()) return usage();
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    forceplate_sim::Emulator emulator(options);
    std::string error;
    if (!emulator.start(&error)) {
        std::fprintf(stderr, "forceplate-sim: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s -> %s\n", options.link.c_str(), emulator.devicePath().c_str());
    std::fflush(stdout);
    // The loop polls every 100 ms, so stop() runs at most about 100 ms after the signal.
    while (!stopRequested)
        ::usleep(100000);
    emulator.stop();
    return 0;
}
