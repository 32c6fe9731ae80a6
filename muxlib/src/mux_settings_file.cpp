/*
 * Loads a settings file into a SimpleIni parser after filtering its lines. A missing file is first
 * created with a banner and an [Init] section. The text is then split into lines: comment lines,
 * Matrix continuation lines and entries beyond kMaxEntries are dropped, NUL bytes are blanked, and
 * the kept lines are handed to the parser. value() later queries that parser and trims what it
 * finds.
 */
#include "mux_settings_file.h"

#include "ini_text.h"

#include <SimpleIni.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <strings.h>
#include <sys/stat.h>

namespace sensolink {

struct MuxSettingsFile::Ini {
    CSimpleIniA ini{false, false, false}; // not UTF-8 checked, one value per key, no <<< multi-line syntax
};

std::string MuxSettingsFile::newFileText(const std::string& path) {
    const std::string rule(60, '/');
    std::string text;
    text += rule + "\r\n";
    text += "// sensolink measurement settings\r\n";
    text += "// Name = value entries under [Section] headers; lines starting with // are comments.\r\n";
    text += rule + "\r\n";
    text += "\r\n";
    text += "[Init]\r\n";
    text += "T_File = " + path + "\r\n";
    text += "T_Author = \r\n";
    text += "\r\n";
    return text;
}

bool MuxSettingsFile::load(const std::string& path) {
    struct stat info {};
    // A file that stat cannot see is created with newFileText(); a file that exists but cannot be
    // read fails at the ifstream check below instead.
    if (::stat(path.c_str(), &info) != 0) {
        std::ofstream out(path, std::ios::binary);
        if (!out) return false;
        out << newFileText(path);
        if (!out.flush()) return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    const std::string raw = text.str();

    filtered_.clear();
    entries_ = 0;
    bool inMatrix = false;
    std::size_t start = 0;
    // The loop runs once more after a final '\n', so the empty last piece is handled too, and the
    // break below ends it on the piece that reaches the end. An empty file yields one empty line.
    while (start <= raw.size()) {
        std::size_t end = raw.find('\n', start);
        if (end == std::string::npos) end = raw.size();
        std::string line = raw.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // NUL bytes would cut the parser's text short; garbage stays garbage without them.
        for (char& c : line)
            if (c == '\0') c = ' ';
        const std::string t = trimmed(line);
        if (t.rfind("//", 0) == 0) continue;
        const bool section = !t.empty() && t.front() == '[';
        const std::size_t eq = t.find('=');
        // After a Matrix entry, every following line without '=' that is not a section header is
        // dropped, blank lines included; comment lines, skipped above, do not end the run.
        if (inMatrix && !section && eq == std::string::npos)
            continue; // continuation of the Matrix value, which no key of ours reads
        inMatrix = false;
        // A line such as "=x" has no name: it is kept but not counted as an entry.
        if (!section && eq != std::string::npos && eq > 0) {
            // Entries past the limit are left out of the parser's text entirely.
            if (entries_ >= kMaxEntries) continue;
            ++entries_;
            inMatrix = strcasecmp(trimmed(t.substr(0, eq)).c_str(), "Matrix") == 0;
        }
        filtered_ += line;
        filtered_ += '\n';
        if (end == raw.size()) break;
    }
    // A new parser replaces the old one even when parsing fails.
    ini_ = std::make_shared<Ini>();
    return ini_->ini.LoadData(filtered_) >= 0;
}

std::optional<std::string> MuxSettingsFile::value(const std::string& section, const std::string& key) const {
    if (!ini_) return std::nullopt;
    const char* found = ini_->ini.GetValue(section.c_str(), key.c_str(), nullptr);
    if (!found) return std::nullopt;
    return trimmed(found);
}

} // namespace sensolink
