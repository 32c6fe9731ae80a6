#pragma once

#include <memory>
#include <optional>
#include <string>

namespace sensolink {

// A measurement settings file: "[Section]" lines, "Name = value" entries (names without regard to case,
// values trimmed), "//" comment lines, a "Matrix" entry that may continue on the following lines. At most
// kMaxEntries entries are kept; later ones are ignored.
class MuxSettingsFile {
public:
    static constexpr int kMaxEntries = 2000;

    // Reads the file, first creating it (banner, [Init] with T_File and T_Author) when it does not exist.
    // False when it can neither be read nor created.
    bool load(const std::string& path);
    std::optional<std::string> value(const std::string& section, const std::string& key) const;
    int entryCount() const { return entries_; }

    // The text of a new file for `path` (CRLF line ends).
    static std::string newFileText(const std::string& path);

private:
    std::string filtered_; // the kept lines, as handed to the INI parser
    int entries_ = 0;
    struct Ini;
    std::shared_ptr<Ini> ini_;
};

} // namespace sensolink
