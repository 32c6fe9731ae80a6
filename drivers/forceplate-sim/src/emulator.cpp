/*
 * Emulates a force platform behind a pseudo-terminal, run on a worker thread. start builds the
 * simulated patient and its force sampler, opens a raw 19200-baud terminal pair with a
 * non-blocking master, and optionally links the slave and opens the truth file before launching
 * run; stop joins the thread and releases everything. run wakes at least every 10 ms: it queues
 * due stream records, writes pending bytes whose time has come in queue order, then reads
 * commands, which handle answers through reply, where the fault mode shapes content and timing.
 * Only the commands list is shared under the mutex; the stop and vanish flags and the record count
 * are atomics.
 */
#include "forceplate_sim/emulator.h"

#include <simulation/force_platform.h>
#include <simulation/patient.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace forceplate_sim {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The sensor mat the patient stands on when the engine has not named the plate in use (the multiplexer's
// 64 x 64 matrix, 7.5 mm pitch), and the model's rate: the scene runs at the highest stream rate so that
// every stream rate falls on its frames.
constexpr pelta::sim::PlateGeometry kMat{64, 64, 7.5, 7.5};
constexpr int kSceneRate = 40;
constexpr int kLineLength = 13; // 12 characters and a carriage return

// Pads or truncates the text to 12 characters and appends a carriage return, e.g. "OK" becomes
// "OK", ten spaces and "\r".
std::string padLine(std::string text) {
    text.resize(kLineLength - 1, ' ');
    return text + '\r';
}

// Upper-case hexadecimal in exactly `digits` characters, filled from the lowest nibble, so higher
// bits are dropped, e.g. hex(0x1F4, 2) gives "F4".
std::string hex(unsigned value, int digits) {
    static const char* kDigits = "0123456789ABCDEF";
    std::string s(static_cast<size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i) {
        s[static_cast<size_t>(i)] = kDigits[value & 0xF];
        value >>= 4;
    }
    return s;
}

struct PendingWrite {
    // Earliest write time. Entries leave strictly in queue order, so an entry waits behind an
    // earlier one even when it is due sooner.
    Clock::time_point due;
    std::string bytes;
    // When set, the bytes leave this long after the bytes before them actually left (a gap on the line that
    // a busy machine cannot shorten).
    int afterPreviousMs = -1;
};

} // namespace

// Linear search of the table; `fault` is left untouched when the name is unknown.
bool faultFromName(const std::string& name, Fault& fault) {
    static const std::pair<const char*, Fault> kNames[] = {{"none", Fault::None},
                                                           {"silence", Fault::Silence},
                                                           {"garbled", Fault::Garbled},
                                                           {"too-long", Fault::TooLong},
                                                           {"split", Fault::Split},
                                                           {"late", Fault::Late},
                                                           {"split-late", Fault::SplitLate},
                                                           {"stream-stops", Fault::StreamStops},
                                                           {"vanish", Fault::Vanish}};
    for (const auto& [n, f] : kNames)
        if (name == n) {
            fault = f;
            return true;
        }
    return false;
}

// Owned by the worker thread once start launches it; stop touches it only after joining that
// thread.
struct Emulator::Impl {
    // Terminal descriptors, -1 while closed.
    int master = -1;
    int slave = -1;
    std::unique_ptr<pelta::sim::SimulatedPatient> patient;
    std::unique_ptr<pelta::sim::ForceSampler> sampler; // borrows the patient's scene
    std::FILE* truth = nullptr;
    std::deque<PendingWrite> pending;
    // Bytes read but not yet ended by a CR or LF.
    std::string input;
    // Stream state.
    bool streaming = false;
    // Set by the first stream and never cleared; from then on AU samples the patient instead of
    // the empty platform.
    bool streamedOnce = false;
    int rate = 0;
    int record = 0;
    Clock::time_point streamStart;
    // Set once the device side has vanished; stop then leaves the link path alone, since goAway
    // already removed it.
    bool gone = false;
};

Emulator::Emulator(EmulatorOptions options)
    : options_(std::move(options))
    , impl_(std::make_unique<Impl>()) {}

Emulator::~Emulator() {
    stop();
}

bool Emulator::start(std::string* error) {
    auto fail = [&](const std::string& why) {
        // errno is read when fail runs, so the message carries the error of the call that just
        // failed.
        if (error) *error = why + ": " + std::strerror(errno);
        return false;
    };
    // A second start while the thread runs does nothing and reports success.
    if (thread_.joinable()) return true;
    impl_->patient = std::make_unique<pelta::sim::SimulatedPatient>(
        kMat, kSceneRate, options_.scene, options_.seed,
        options_.patientPath.empty() ? pelta::sim::patientScriptPath() : options_.patientPath, true);
    if (!impl_->patient->valid()) {
        // Setting EINVAL gives fail's strerror suffix a meaning for a failure that set no errno.
        errno = EINVAL;
        return fail("unknown scene " + options_.scene);
    }
    impl_->sampler = std::make_unique<pelta::sim::ForceSampler>(impl_->patient->scene(), options_.bodyMassKg);
    termios raw{};
    ::cfmakeraw(&raw);
    ::cfsetispeed(&raw, B19200);
    ::cfsetospeed(&raw, B19200);
    char name[256] = {};
    if (::openpty(&impl_->master, &impl_->slave, name, &raw, nullptr) != 0) return fail("openpty");
    devicePath_ = name;
    ::fcntl(impl_->master, F_SETFL, ::fcntl(impl_->master, F_GETFL) | O_NONBLOCK);
    if (!options_.link.empty()) {
        ::unlink(options_.link.c_str());
        if (::symlink(devicePath_.c_str(), options_.link.c_str()) != 0)
            return fail("symlink " + options_.link);
    }
    if (!options_.truthPath.empty()) {
        impl_->truth = std::fopen(options_.truthPath.c_str(), "w");
        if (!impl_->truth) return fail("truth file " + options_.truthPath);
        std::fprintf(impl_->truth, "# record\tseconds\traw0\traw1\traw2\tx_mm\ty_mm\n");
        std::fflush(impl_->truth);
    }
    // Cleared because an earlier stop left it set.
    stopping_ = false;
    thread_ = std::thread([this] { run(); });
    return true;
}

void Emulator::stop() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    if (impl_->master >= 0) ::close(impl_->master);
    if (impl_->slave >= 0) ::close(impl_->slave);
    impl_->master = impl_->slave = -1;
    // Removes the link on shutdown unless goAway has already done so.
    if (!options_.link.empty() && !impl_->gone) ::unlink(options_.link.c_str());
    if (impl_->truth) std::fclose(impl_->truth);
    impl_->truth = nullptr;
}

void Emulator::vanish() {
    vanishNow_ = true;
}

std::vector<std::string> Emulator::commands() const {
    std::lock_guard lock(mutex_);
    return commands_;
}

// With 70 kg and 400 units per kg, total is 28000; at x = y = 0 each cell carries 28000/3 ≈ 9333,
// so a cell of coefficient 1 and offset 180 reads 9513.
RawSample Emulator::rawSample(const EmulatorOptions& options, bool loaded, double xMm, double yMm) {
    RawSample s;
    s.loaded = loaded;
    s.xMm = xMm;
    s.yMm = yMm;
    double loads[3] = {0.0, 0.0, 0.0};
    if (loaded) {
        // The three cells carry the load so that their centroid is the centre of pressure.
        const double h = pelta::sim::forceTriangleHeightMm();
        const double total = options.bodyMassKg * options.unitsPerKg;
        // Cell 2's share grows linearly with y: it is zero at y = -h/3 and takes the whole load at
        // y = 2h/3.
        loads[2] = total * (yMm + h / 3.0) / h;
        // Each millimetre of x moves total/200 units from cell 0 to cell 1, and the two cells
        // share what cell 2 leaves.
        const double difference = total * xMm / 200.0; // cell 1 minus cell 0
        loads[0] = (total - loads[2] - difference) / 2.0;
        loads[1] = (total - loads[2] + difference) / 2.0;
    }
    for (int k = 0; k < 3; ++k) {
        const auto& c = options.calibration;
        // Three calibration bytes read as one 24-bit big-endian value, highest byte first, then
        // scaled by 0.002.
        const unsigned value = (unsigned(c[size_t(3 * k)]) << 16) | (unsigned(c[size_t(3 * k + 1)]) << 8) |
                               unsigned(c[size_t(3 * k + 2)]);
        const double coefficient = value * 0.002;
        const double raw = std::round(options.offsets[size_t(k)] + loads[k] * coefficient);
        // Rounded, then clamped to the signed 16-bit range so the value fits the four hexadecimal
        // digits of a record.
        s.raw[size_t(k)] = static_cast<int>(std::clamp(raw, -32768.0, 32767.0));
    }
    return s;
}

void Emulator::run() {
    Impl& d = *impl_;
    const Fault fault = options_.fault;

    // Queues a reply as the fault mode shapes it.
    std::string current; // the command being answered
    // True when no fault command is set, or when the command being answered is the one named.
    auto struck = [&] { return options_.faultCommand.empty() || options_.faultCommand == current; };
    auto reply = [&](std::string text) {
        const auto now = Clock::now();
        // A reply untouched by the fault goes out now, unchanged.
        if (!struck()) {
            d.pending.push_back({now, std::move(text)});
            return;
        }
        if (fault == Fault::TooLong)
            text = text.substr(0, text.size() - 1) + std::string(300 - text.size(), ' ') + '\r';
        if (fault == Fault::Split || fault == Fault::SplitLate) {
            // Half rounded down, e.g. a 13-byte line leaves as 6 bytes, then 7 bytes after the gap
            // measured from the first part's actual write.
            const size_t half = text.size() / 2;
            d.pending.push_back({now, text.substr(0, half)});
            d.pending.push_back({now, text.substr(half), fault == Fault::Split ? 100 : 450});
            return;
        }
        // Late delays the whole reply by 450 ms; every other fault sends it now.
        d.pending.push_back({now + milliseconds(fault == Fault::Late ? 450 : 0), std::move(text)});
    };
    auto garble = [&](std::string field) {
        // Each '0' becomes 'O' and every other character 'G', so no hexadecimal digit survives
        // while the length stays the same.
        if (fault == Fault::Garbled && struck())
            for (char& c : field)
                c = c == '0' ? 'O' : 'G';
        return field;
    };
    // The platform at patient time t: the model's frame nearest to it.
    auto sampleAt = [&](bool loaded, double t) {
        if (!loaded) return rawSample(options_, false, 0.0, 0.0);
        // When the patient reports a refresh, the sampler is rebuilt over the current scene
        // because it borrows the scene.
        if (d.patient->refresh())
            d.sampler = std::make_unique<pelta::sim::ForceSampler>(d.patient->scene(), options_.bodyMassKg);
        // Half a frame period, 12.5 ms at 40 frames per second, is added to t before asking for
        // the frame index.
        const pelta::sim::ForceSample f = d.sampler->sample(d.patient->indexAt(t + 0.5 / kSceneRate));
        return rawSample(options_, f.loaded, f.xMm, f.yMm);
    };
    auto recordText = [&](const RawSample& s) {
        std::string fields;
        for (int v : s.raw)
            fields += hex(static_cast<unsigned>(v) & 0xFFFFu, 4);
        return garble(fields) + '\r';
    };
    auto goAway = [&] {
        // The device side disappears: the terminal pair closes and the link goes.
        if (d.gone) return;
        // Checked first, so a repeated vanish or fault does not close the descriptors twice.
        d.gone = true;
        d.streaming = false;
        d.pending.clear();
        if (d.master >= 0) ::close(d.master);
        if (d.slave >= 0) ::close(d.slave);
        d.master = d.slave = -1;
        if (!options_.link.empty()) ::unlink(options_.link.c_str());
    };

    auto handle = [&](const std::string& command) {
        {
            std::lock_guard lock(mutex_);
            // Recorded before the Silence check, so a silent platform still logs every command.
            commands_.push_back(command);
        }
        if (fault == Fault::Silence) return;
        // Read by struck, so faultCommand compares against this command.
        current = command;
        if (command == "RE") {
            d.streaming = false;
            // One reply holding two padded lines, so a split fault can cut between or inside them.
            reply(padLine("BUSY") + padLine("OK"));
        } else if (command == "ST") {
            // A 4-character model padded to 13, an 11-character serial, four spaces, three status
            // digits, three spaces and a CR: 35 bytes.
            std::string st = options_.model.substr(0, 4);
            st.resize(13, ' ');
            std::string serial = options_.serial;
            serial.resize(11, ' ');
            st += serial + "    " + garble(hex(static_cast<unsigned>(options_.status) & 0xFFF, 3)) + "   \r";
            reply(st);
        } else if (command.size() == 5 && command.compare(0, 4, "LE00") == 0) {
            const char digit = command[4];
            int index = -1;
            // Digits 0-9 and A-B address the twelve calibration bytes; any other character gets
            // ER.
            if (digit >= '0' && digit <= '9') index = digit - '0';
            if (digit >= 'A' && digit <= 'B') index = digit - 'A' + 10;
            if (index < 0) {
                reply(padLine("ER"));
                return;
            }
            // The echo is padded to 13 characters without a CR, followed by the byte as two hex
            // digits and the CR: 16 bytes.
            std::string line = "OK " + command;
            line.resize(kLineLength, ' ');
            reply(line + garble(hex(options_.calibration[size_t(index)], 2)) + '\r');
        } else if (command == "AU") {
            // A single sample: the model at the current instant, once the patient has stepped on (the first
            // stream), or the platform as it is before.
            reply(
                recordText(sampleAt(options_.loadedAtStart || d.streamedOnce, pelta::sim::patientSeconds())));
        } else if (command == "HA") {
            d.streaming = false;
            reply(padLine("OK"));
        } else if (command == "AC0A" || command == "AC14" || command == "AC28") {
            // Hexadecimal 0A, 14 and 28 are 10, 20 and 40 records per second. A new stream
            // restarts numbering at 0 and sends no reply.
            d.rate = command == "AC0A" ? 10 : (command == "AC14" ? 20 : 40);
            d.streaming = true;
            d.streamedOnce = true;
            d.record = 0;
            d.streamStart = Clock::now();
        } else {
            reply(padLine("ER"));
        }
    };

    while (!stopping_) {
        // A vanish requested from another thread takes effect at the top of the next pass.
        if (vanishNow_) goAway();
        const auto now = Clock::now();
        // Stream records that are due.
        while (d.streaming && !d.gone &&
               now >= d.streamStart + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(double(d.record) / d.rate))) {
            // With faultAfter 5, records 0-4 go out and record 5 stops the stream; a faultAfter of
            // 0 stops it before any record.
            if ((fault == Fault::StreamStops || fault == Fault::Vanish) && d.record >= options_.faultAfter) {
                d.streaming = false;
                if (fault == Fault::Vanish) goAway();
                break;
            }
            // Record k is measured at its moment of the patient clock: k periods after the stream's start.
            const double t = std::chrono::duration<double>(d.streamStart.time_since_epoch()).count() +
                             double(d.record) / d.rate;
            const RawSample s = sampleAt(true, t);
            // Records bypass reply, so only the garbled fault can touch them, and only when
            // faultCommand is empty or "AC".
            current = "AC";
            d.pending.push_back({now, recordText(s)});
            if (d.truth) {
                std::fprintf(d.truth, "%d\t%.6f\t%d\t%d\t%d\t%.6f\t%.6f\n", d.record, t, s.raw[0], s.raw[1],
                             s.raw[2], s.xMm, s.yMm);
                std::fflush(d.truth);
            }
            ++d.record;
            recordsSent_ = recordsSent_ + 1;
            // With okEvery 10, an OK line follows the 10th, 20th and later records.
            if (options_.okEvery > 0 && d.record % options_.okEvery == 0)
                d.pending.push_back({now, padLine("OK")});
        }
        // Bytes whose time has come, in order.
        while (!d.gone && !d.pending.empty() && d.pending.front().due <= now) {
            const std::string& bytes = d.pending.front().bytes;
            // A full terminal (nobody reading) drops what does not fit, as a line without flow control does.
            [[maybe_unused]] const ssize_t n = ::write(d.master, bytes.data(), bytes.size());
            d.pending.pop_front();
            // Only the new head entry is rescheduled, so the second part of a split reply leaves
            // its gap after the first part's real write.
            if (!d.pending.empty() && d.pending.front().afterPreviousMs >= 0)
                d.pending.front().due = Clock::now() + milliseconds(d.pending.front().afterPreviousMs);
        }
        if (d.gone) {
            // After vanishing, the loop only idles until stop.
            std::this_thread::sleep_for(milliseconds(10));
            continue;
        }
        // Wait for a command or the next due event, at most 10 ms.
        pollfd p{d.master, POLLIN, 0};
        // The 10 ms timeout bounds how late stream records and pending writes can leave.
        if (::poll(&p, 1, 10) > 0 && (p.revents & POLLIN)) {
            char buffer[512];
            const ssize_t n = ::read(d.master, buffer, sizeof buffer);
            if (n > 0) {
                d.input.append(buffer, static_cast<size_t>(n));
                size_t end;
                // Either CR or LF ends a command; the empty piece between a CR and an LF is
                // skipped.
                while ((end = d.input.find_first_of("\r\n")) != std::string::npos) {
                    const std::string command = d.input.substr(0, end);
                    d.input.erase(0, end + 1);
                    if (!command.empty()) handle(command);
                }
                // An unterminated backlog over 4096 bytes is discarded.
                if (d.input.size() > 4096) d.input.clear();
            }
        }
    }
}

} // namespace forceplate_sim
