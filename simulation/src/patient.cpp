/*
 * Keeps a simulated device in step with one shared patient. The engine writes the act and its
 * start into a small key=value script file, replacing it whole; each device's SimulatedPatient
 * rereads that file on refresh, and rebuild picks the scene (a pinned name, or the act's) and the
 * origin on the patient clock from which its frames count. indexAt and timeOf then map patient
 * time to scene frames, so devices reading the same clock and script draw the same frame for the
 * same instant.
 */
#include "simulation/patient.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <unistd.h>

namespace pelta::sim {

namespace {

using Clock = std::chrono::steady_clock;

// The walk the patient keeps up while asked to walk: long enough for any multiple recording.
constexpr const char* kLongWalk = "walking:1000";

std::string lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Case and surrounding blanks are ignored; on failure act is left as it was.
bool actFromName(const std::string& name, Act& act) {
    const std::string n = lower(trimmed(name));
    for (Act a : {Act::Standing, Act::Walking, Act::LeftFoot, Act::RightFoot, Act::Empty})
        if (n == sceneNameOf(a)) {
            act = a;
            return true;
        }
    return false;
}

// Pinned names such as "walking:20" count as walking by their prefix.
bool sceneHasBeginning(const std::string& name) {
    return name == "left" || name == "right" || name.rfind("walking", 0) == 0;
}

bool parseDouble(const std::string& text, double& value) {
    const std::string t = trimmed(text);
    if (t.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // The whole trimmed text must be a finite number; otherwise value keeps what it held.
    if (!end || *end != '\0' || !std::isfinite(v)) return false;
    value = v;
    return true;
}

} // namespace

double patientSeconds() {
    // The steady clock is the system's monotonic clock, counted from the machine's start in every process.
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

Clock::time_point patientMoment(double seconds) {
    return Clock::time_point(
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
}

const char* sceneNameOf(Act act) {
    switch (act) {
    case Act::Standing:
        return "standing";
    case Act::Walking:
        return "walking";
    case Act::LeftFoot:
        return "left";
    case Act::RightFoot:
        return "right";
    case Act::Empty:
        return "empty";
    }
    return "standing";
}

bool actHasBeginning(Act act) {
    return act == Act::Walking || act == Act::LeftFoot || act == Act::RightFoot;
}

std::string patientScriptPath(const std::string& home) {
    if (const char* path = std::getenv("PELTA_PATIENT"); path && *path) return path;
    std::string folder = home;
    if (folder.empty()) {
        if (const char* h = std::getenv("PELTA_HOME"); h && *h)
            folder = h;
        else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
            folder = std::string(xdg) + "/pelta";
        else if (const char* user = std::getenv("HOME"); user && *user)
            folder = std::string(user) + "/.local/share/pelta";
        else
            folder = ".";
    }
    return folder + "/simulated-patient.ini";
}

bool readPatientScript(const std::string& path, PatientScript& script) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return parsePatientScript(text, script);
}

bool parsePatientScript(const std::string& text, PatientScript& script) {
    std::istringstream in(text);
    PatientScript read;
    bool haveAct = false;
    double columns = 0, rows = 0, pitchX = 0, pitchY = 0;
    std::string line;
    // Lines without '=' (the [Patient] header too) and unknown keys are skipped; a key given twice
    // keeps its last line, and for Act the last line alone decides whether an act was read.
    while (std::getline(in, line)) {
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = lower(trimmed(line.substr(0, equals)));
        const std::string value = line.substr(equals + 1);
        if (key == "act")
            haveAct = actFromName(value, read.act);
        else if (key == "since")
            parseDouble(value, read.since);
        else if (key == "platecolumns")
            parseDouble(value, columns);
        else if (key == "platerows")
            parseDouble(value, rows);
        else if (key == "platepitchx")
            parseDouble(value, pitchX);
        else if (key == "platepitchy")
            parseDouble(value, pitchY);
    }
    if (!haveAct) return false;
    // Counts outside 0-256 become 0 and fractions are cut (40.7 gives 40); a plate missing any of
    // its four keys keeps zeros, fails isValid and stays unknown.
    auto count = [](double v) { return v >= 0 && v <= 256 ? static_cast<int>(v) : 0; };
    const PlateGeometry plate{count(columns), count(rows), pitchX, pitchY};
    read.plateKnown = plate.isValid() && pitchX < 1000 && pitchY < 1000;
    if (read.plateKnown) read.plate = plate;
    script = read;
    return true;
}

bool writePatientScript(const std::string& path, const PatientScript& script) {
    std::ostringstream text;
    // 17 digits so that Since reads back as the same double.
    text.precision(17);
    text << "[Patient]\nAct=" << sceneNameOf(script.act) << "\nSince=" << script.since << "\n";
    if (script.plateKnown)
        text << "PlateColumns=" << script.plate.columns << "\nPlateRows=" << script.plate.rows
             << "\nPlatePitchX=" << script.plate.pitchXmm << "\nPlatePitchY=" << script.plate.pitchYmm
             << "\n";
    // The process id keeps two writers from sharing one temporary file; the file is closed at the
    // end of the block before the rename replaces the old one.
    const std::string temporary = path + ".tmp" + std::to_string(static_cast<long>(::getpid()));
    {
        std::ofstream out(temporary, std::ios::trunc);
        if (!out) return false;
        out << text.str();
        out.flush();
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

SimulatedPatient::SimulatedPatient(const PlateGeometry& geometry, double frequency, std::string pinnedScene,
                                   std::uint64_t seed, std::string scriptPath, bool followPlate)
    : geometry_(geometry)
    , frequency_(frequency > 0.0 ? frequency : 100.0)
    , pinned_(pinnedScene == "patient" ? std::string() : std::move(pinnedScene))
    , seed_(seed)
    , path_(std::move(scriptPath))
    , followPlate_(followPlate) {
    // Set before refresh, as rebuild reads it for pinned scenes with a beginning.
    deviceStart_ = patientSeconds();
    refresh();
}

bool SimulatedPatient::restart(double now) {
    deviceStart_ = now;
    // rebuild comes first in the return so it always runs: even with an unchanged file, the new
    // deviceStart_ can move a pinned scene's origin.
    const bool read = refresh();
    return rebuild() || read;
}

bool SimulatedPatient::refresh() {
    // The file is a few lines: reading it whole is cheaper and surer than asking whether it changed (a file
    // renamed over another may reuse its inode within one tick of the file times).
    std::string text;
    if (!path_.empty()) {
        std::ifstream in(path_, std::ios::binary);
        if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Without a scene, as at construction or after makeScene failed, the file is always taken
    // through a rebuild.
    if (scene_ && text == fileText_) return false;
    fileText_ = text;
    PatientScript read;
    // A missing, empty or unreadable file falls back to the default script: standing, since 0, no
    // plate.
    if (text.empty() || !parsePatientScript(text, read)) read = PatientScript{};
    script_ = read;
    return rebuild();
}

bool SimulatedPatient::rebuild() {
    bool changed = false;
    std::string name = pinned_;
    // An unpinned walking act draws kLongWalk rather than the default step count.
    if (name.empty()) name = script_.act == Act::Walking ? kLongWalk : sceneNameOf(script_.act);
    const PlateGeometry geometry = followPlate_ && script_.plateKnown ? script_.plate : geometry_;
    // Any change of name or exact geometry rebuilds; makeScene may return null, which leaves
    // valid() false.
    if (!scene_ || name != sceneName_ || geometry.columns != sceneGeometry_.columns ||
        geometry.rows != sceneGeometry_.rows || geometry.pitchXmm != sceneGeometry_.pitchXmm ||
        geometry.pitchYmm != sceneGeometry_.pitchYmm) {
        scene_ = makeScene(name, geometry, frequency_, seed_);
        sceneName_ = name;
        sceneGeometry_ = geometry;
        changed = true;
    }
    // Standing and the empty plate have no beginning: their time is the patient clock itself.
    double origin = 0.0;
    if (sceneHasBeginning(name)) {
        const double act =
            actHasBeginning(script_.act) ? script_.since : -std::numeric_limits<double>::infinity();
        // A device pinned to "walking:20" that started at 100 s while the act is standing gets
        // origin 100; when the engine starts walking at 130 s the origin moves to 130, and an act
        // begun at 50 s leaves it at 100.
        origin = pinned_.empty() ? script_.since : std::max(deviceStart_, act);
    }
    changed = changed || origin != origin_;
    origin_ = origin;
    return changed;
}

std::int64_t SimulatedPatient::indexAt(double t) const {
    // Times before the origin give negative indices, which the scene draws empty: with origin 130
    // at 100 Hz, t = 130.257 gives 25 and t = 129.995 gives -1.
    return static_cast<std::int64_t>(std::floor((t - origin_) * frequency_));
}

} // namespace pelta::sim
