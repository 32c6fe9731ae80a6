#pragma once

#include <string>

namespace sensolink {

// Leading and trailing blanks removed.
std::string trimmed(const std::string& text);
// A whole decimal integer (optional sign, blanks around), within 32 bits. False otherwise; `value` untouched.
bool parseInt(const std::string& text, int& value);
// 1/0, true/false, yes/no, on/off (any case). False otherwise; `value` untouched.
bool parseBool(const std::string& text, bool& value);

} // namespace sensolink
