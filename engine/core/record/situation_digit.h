#pragma once
#include <QString>
#include <cstdint>

namespace pelta::engine {

// The situation digit of a coupled measurement's situation text.  Stored texts carry it first ("1000000",
// "0"); a text typed as a letter and a digit ("S1") carries it second.  A text with neither gives 0 (no
// situation), so that every stored text loads again.
inline uint8_t situationDigit(const QString& situation) {
    for (int i = 0; i < 2 && i < situation.size(); ++i) {
        const char16_t c = situation.at(i).unicode();
        if (c >= u'0' && c <= u'9') return static_cast<uint8_t>(c - u'0');
    }
    return 0;
}

} // namespace pelta::engine
