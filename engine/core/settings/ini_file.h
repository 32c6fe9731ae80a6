#pragma once
// The engine reads its settings files through the practice's one INI reader and writer.
#include <practice/files.h>
#include <practice/ini_file.h>

namespace pelta::engine {

class IniFile : public practice::IniFile {};

using practice::findFileNoCase;

} // namespace pelta::engine
