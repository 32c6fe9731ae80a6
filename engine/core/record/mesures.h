#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace pelta::engine {

// One item of the measuring tool: its kind, six values, a text and an icon.
struct TMesureItem {
    uint8_t kind = 0;
    std::array<double, 6> values{};
    QString text;
    int icon = -1; // index of the icon in the tool's icon list
};

// The measuring tool's items; the list owns them and clearing it frees every item.
class TMesures {
public:
    TMesureItem& add(TMesureItem item);
    int count() const { return static_cast<int>(items_.size()); }
    // nullptr for an index out of range.
    TMesureItem* at(int index);
    void clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TMesureItem>> items_;
};

} // namespace pelta::engine
