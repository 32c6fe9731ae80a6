#pragma once
#include <memory>
#include <vector>

namespace pelta::engine {

// A list of double values; each value is its own allocation, freed by clear() or with the list.
class TRealList {
public:
    void add(double value) { items_.push_back(std::make_unique<double>(value)); }
    // Throws std::out_of_range("RealList : Index out of bounds") for an index not below the count.
    double get(int index) const;
    int count() const { return static_cast<int>(items_.size()); }
    void clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<double>> items_;
};

} // namespace pelta::engine
