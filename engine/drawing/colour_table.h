#pragma once
#include <QColor>
#include <array>
#include <cstdint>

namespace pelta::engine {

// Slots of the colour table that the pictures use by name.
enum ColourSlot : int {
    kSlotBackground = 0,
    kSlotLevel1 = 1,
    kSlotLevel20 = 20,
    kSlotText = 21,
    kSlotAxes = 22,
    kSlotOutline = 23,
    kSlotZone1 = 24,
    kSlotZone2 = 25,
    kSlotZone3 = 26,
    kSlotGaitLine = 31,
    kSlotMaxLine = 32,
    kSlotBackgroundPrint = 33,
    kSlotCellOutline = 34,
    kSlotControls = 35,
    kSlotPositioner = 36,
};

// A colour table: 37 colours kept as Windows colour values (0x00BBGGRR, red in the low byte).
class ColourTable {
public:
    static constexpr int kSlots = 37;
    static constexpr int kLevels = 20;

    ColourTable() { reset(); }
    // Writes the default colours into every slot.
    void reset();
    // Stores the colour when slot is 0 … 36 and returns the slot; a slot outside the table changes nothing
    // and returns −1.
    int set(int slot, uint32_t colour);
    // The colour of the slot; 0 (black) for a slot outside the table.
    uint32_t get(int slot) const;
    // The slot's colour as an opaque QColor (black outside the table).
    QColor color(int slot) const { return toQColor(get(slot)); }

    static uint32_t defaultColour(int slot);
    static QColor toQColor(uint32_t bgr) {
        return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                      static_cast<int>((bgr >> 16) & 0xFF));
    }
    static uint32_t fromRgb(int r, int g, int b) {
        return static_cast<uint32_t>(r & 0xFF) | static_cast<uint32_t>(g & 0xFF) << 8 |
               static_cast<uint32_t>(b & 0xFF) << 16;
    }
    // The grey of level k (1 … 20) in a grey picture: 246 − 11·k on every channel.
    static uint32_t greyLevel(int level) {
        const int g = 246 - 11 * level;
        return fromRgb(g, g, g);
    }

private:
    std::array<uint32_t, kSlots> slots_{};
};

// Colour level 1 … 20 of a raw sensor value.  Plates of kinds 1, 4, 5 and 8 use the first table, all other
// kinds the second.
int colourLevel(uint8_t value, int plateKind);
bool usesFirstLevelTable(int plateKind);

// Puts a copy of some slots back when it goes out of scope (print colours, grey pictures).
class ColourSlotsSaver {
public:
    explicit ColourSlotsSaver(ColourTable& table)
        : table_(table)
        , saved_(snapshot(table)) {}
    ~ColourSlotsSaver() {
        for (int s = 0; s < ColourTable::kSlots; ++s)
            table_.set(s, saved_[static_cast<size_t>(s)]);
    }
    ColourSlotsSaver(const ColourSlotsSaver&) = delete;
    ColourSlotsSaver& operator=(const ColourSlotsSaver&) = delete;

private:
    static std::array<uint32_t, ColourTable::kSlots> snapshot(const ColourTable& t) {
        std::array<uint32_t, ColourTable::kSlots> a{};
        for (int s = 0; s < ColourTable::kSlots; ++s)
            a[static_cast<size_t>(s)] = t.get(s);
        return a;
    }
    ColourTable& table_;
    std::array<uint32_t, ColourTable::kSlots> saved_;
};

} // namespace pelta::engine
