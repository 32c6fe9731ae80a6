/*
 * Text helpers for reading settings values. trimmed strips blanks at both ends; parseInt accepts
 * only a whole decimal number that fits an int; parseBool accepts the words or falls back to
 * parseInt, so "2" reads as true. Both parsers trim first and leave the output untouched on
 * failure.
 */
#include "ini_text.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <strings.h>

namespace sensolink {

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    // first is found, so the last non-blank is found too; for "  ab " first is 2, last is 3,
    // length 2.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool parseInt(const std::string& text, int& value) {
    const std::string t = trimmed(text);
    if (t.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(t.c_str(), &end, 10);
    // end must reach the terminator, so "12abc" fails; the range check matters where long is wider
    // than int.
    if (errno != 0 || *end != '\0' || parsed < INT_MIN || parsed > INT_MAX) return false;
    value = static_cast<int>(parsed);
    return true;
}

bool parseBool(const std::string& text, bool& value) {
    const std::string t = trimmed(text);
    for (const char* yes : {"true", "yes", "on"}) {
        if (strcasecmp(t.c_str(), yes) == 0) {
            value = true;
            return true;
        }
    }
    for (const char* no : {"false", "no", "off"}) {
        if (strcasecmp(t.c_str(), no) == 0) {
            value = false;
            return true;
        }
    }
    int number = 0;
    if (!parseInt(t, number)) return false;
    value = number != 0;
    return true;
}

} // namespace sensolink
