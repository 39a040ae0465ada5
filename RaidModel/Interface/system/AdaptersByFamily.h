// The controllers a System lists, by family: those of the lowest family
// number first, each family's in the order they were added. Adding one
// takes time of the number of families, not of the controllers, so
// reading a file of many controllers takes time linear in the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class Adapter;
class RaidObject;

class AdaptersByFamily {
public:
    void add(Adapter* adapter);
    // Takes `object` out wherever it is listed.
    void remove(const RaidObject* object);
    void removeIf(const std::function<bool(Adapter*)>& doomed);
    // The `index`th of the whole list, or nullptr past its end.
    Adapter* at(std::size_t index) const;
    std::size_t size() const { return count; }
    // The first listed of `family`, or nullptr.
    Adapter* firstOf(int32_t family) const;

private:
    // Families in ascending order, each with its controllers.
    std::vector<std::pair<int32_t, std::vector<Adapter*>>> families;
    std::size_t count = 0;
};
