/*
 * Measuring-tool items, each in its own allocation, so the reference add returns stays valid as
 * the list grows.
 */
#include "mesures.h"

namespace pelta::engine {

TMesureItem& TMesures::add(TMesureItem item) {
    items_.push_back(std::make_unique<TMesureItem>(std::move(item)));
    return *items_.back();
}

TMesureItem* TMesures::at(int index) {
    if (index < 0 || index >= count()) return nullptr;
    return items_[static_cast<size_t>(index)].get();
}

} // namespace pelta::engine
