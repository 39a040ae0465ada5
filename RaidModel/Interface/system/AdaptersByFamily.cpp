/*
 * Keeps controllers in one vector per family, the families sorted by number, with a running total
 * beside them. Additions find their family by binary search, and removals go through removeIf,
 * which drops emptied families.
 */
#include "RaidModel/Interface/system/AdaptersByFamily.h"

#include "RaidModel/Interface/objects/controller/Adapter.h"

#include <algorithm>

void AdaptersByFamily::add(Adapter* adapter)
{
    const int32_t family = adapter->getAddr().getNexlorType();
    auto place = std::lower_bound(families.begin(), families.end(), family,
                                  [](const auto& entry, int32_t wanted) { return entry.first < wanted; });
    // lower_bound gives the first family not below the wanted one, so inserting there keeps the
    // order.
    if (place == families.end() || place->first != family)
        place = families.insert(place, {family, {}});
    place->second.push_back(adapter);
    ++count;
}

void AdaptersByFamily::remove(const RaidObject* object)
{
    removeIf([object](Adapter* adapter) { return static_cast<const RaidObject*>(adapter) == object; });
}

void AdaptersByFamily::removeIf(const std::function<bool(Adapter*)>& doomed)
{
    for (auto& [family, listed] : families) {
        const auto kept = std::remove_if(listed.begin(), listed.end(), doomed);
        count -= static_cast<std::size_t>(listed.end() - kept);
        listed.erase(kept, listed.end());
    }
    // No family may stay without controllers: firstOf calls front() on its list unchecked.
    families.erase(std::remove_if(families.begin(), families.end(), [](const auto& entry) { return entry.second.empty(); }),
                   families.end());
}

Adapter* AdaptersByFamily::at(std::size_t index) const
{
    for (const auto& [family, listed] : families) {
        if (index < listed.size())
            return listed[index];
        // With families of 2 and 3 controllers, index 3 becomes 1 in the second.
        index -= listed.size();
    }
    return nullptr;
}

Adapter* AdaptersByFamily::firstOf(int32_t family) const
{
    for (const auto& entry : families)
        if (entry.first == family)
            return entry.second.front();
    return nullptr;
}
