#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace forceplate_sim {

// Ways the emulated platform misbehaves, for tests of the engine's serial code.
enum class Fault {
    None,
    Silence,     // reads every command, answers nothing and never streams
    Garbled,     // hexadecimal fields of the replies and records hold characters that are not hexadecimal
    TooLong,     // every reply is padded to 300 bytes
    Split,       // every reply comes in two parts 100 ms apart
    Late,        // every reply comes whole, 450 ms after its command
    SplitLate,   // every reply comes in two parts, the second 450 ms after the first
    StreamStops, // a stream stops after `faultAfter` records (commands are still answered)
    Vanish,      // the device side disappears after `faultAfter` stream records
};

// Parses a fault name as the program's --fault option spells it ("silence", "garbled", "too-long", "split",
// "late", "split-late", "stream-stops", "vanish", "none"). False for an unknown name.
bool faultFromName(const std::string& name, Fault& fault);

struct EmulatorOptions {
    std::string link; // symbolic link to create to the device side (empty: none)
    // The simulated patient: "patient" follows what the engine asks (the script of the practice home, whose
    // plate is the mat the patient stands on); a scene name ("standing", "empty", …) pins that scene.
    std::string scene = "patient";
    std::string patientPath; // the patient's script (empty: the practice home's, as every device finds it)
    std::uint64_t seed = 1;
    double bodyMassKg = 70.0;
    // The patient stands on the platform before the first stream starts; otherwise the platform is empty
    // until a stream starts and the patient is on it from the stream's first record on.
    bool loadedAtStart = false;
    // The 12 bytes of the calibration memory: three 24-bit coefficients (value x 0.002) of cells 0-2, then
    // day, month and year of the calibration.
    std::array<std::uint8_t, 12> calibration{0x00, 0x01, 0xF4, 0x00, 0x01, 0xF4,
                                             0x00, 0x01, 0xF4, 0x0C, 0x06, 0x18};
    // Raw value of each cell on an empty platform.
    std::array<int, 3> offsets{180, -240, 95};
    // Load-cell units per kilogram on a cell of coefficient 1.
    double unitsPerKg = 400.0;
    std::string truthPath; // when set, one line per stream record (see Emulator)
    Fault fault = Fault::None;
    int faultAfter = 0; // records before StreamStops / Vanish strike
    int okEvery = 0;    // an "OK" line after every n stream records (0: never)
    // The faults that shape replies (garbled, too long, split, late) strike only the replies to this command,
    // e.g. "ST" (empty: every reply).  Stream records count as the command "AC".
    std::string faultCommand;
    std::string model = "PF40";
    std::string serial = "SN-00004711"; // 11 characters
    int status = 0xFFF;                 // status value of "ST" (three hexadecimal digits)
};

// One raw sample of the three cells and what it stands for.
struct RawSample {
    std::array<int, 3> raw{};
    bool loaded = false;
    double xMm = 0.0, yMm = 0.0; // centre of pressure in the platform's frame
};

// A force platform on a pseudo-terminal.  start() opens the terminal pair, links the device side and runs
// the platform on its own thread until stop() or destruction.  The platform answers "RE", "ST", "LE00"+digit,
// "AU", "HA" and streams "AC0A"/"AC14"/"AC28" records (10, 20, 40 per second) from the patient model on the
// patient clock that every simulated device shares: stream record k is the platform k periods after the
// stream's start.  With a truth file, each stream record adds a line
// "record<TAB>seconds<TAB>raw0<TAB>raw1<TAB>raw2<TAB>x<TAB>y" (seconds of the patient clock, x, y in mm in
// the platform's frame; the records of every stream are numbered from 0).
class Emulator {
public:
    explicit Emulator(EmulatorOptions options);
    ~Emulator();
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    // False with a reason when the terminal or the link cannot be made.
    bool start(std::string* error = nullptr);
    void stop();
    // The device side's path (the terminal's slave, e.g. /dev/pts/3); empty before start().
    std::string devicePath() const { return devicePath_; }
    // Every command received, without its carriage return, in order.  Thread-safe.
    std::vector<std::string> commands() const;
    int streamRecordsSent() const { return recordsSent_.load(); }
    // Makes the device side disappear now (as the Vanish fault does).
    void vanish();

    // The raw values of a sample: each cell's load through its coefficient, plus its empty-platform value,
    // saturated to signed 16 bits.
    static RawSample rawSample(const EmulatorOptions& options, bool loaded, double xMm, double yMm);

private:
    struct Impl;
    void run();

    EmulatorOptions options_;
    std::unique_ptr<Impl> impl_;
    std::string devicePath_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> vanishNow_{false};
    std::atomic<int> recordsSent_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> commands_;
};

} // namespace forceplate_sim
