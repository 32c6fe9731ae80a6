/*
 * Reads one value by index, throwing for any index outside the list.
 */
#include "real_list.h"

#include <stdexcept>

namespace pelta::engine {

double TRealList::get(int index) const {
    if (index < 0 || index >= count()) throw std::out_of_range("RealList : Index out of bounds");
    return *items_[static_cast<size_t>(index)];
}

} // namespace pelta::engine
