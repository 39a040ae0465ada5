#include "RaidLib/library/FilterCollection.h"

#include "RaidLib/library/FilterSortKeys.h"
#include "common/containers/RememberedCast.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace {

using Key = std::pair<uint64_t, uint64_t>;
// Objects without sort keys come after all others.
const Key NoKeys = {UINT64_MAX, UINT64_MAX};

// The cast starts at the interface, a virtual base, whose distance from
// the complete object is part of what the remembered cast keys on; the
// sort keys are never a virtual base, so they lie at a fixed distance from
// it for every object of one type, even one still being built.
const FilterSortKeys* keysOf(const RaidObjectInterface* object)
{
    return Common::rememberedCast<const FilterSortKeys>(object);
}

// A signed number as an unsigned one of the same order.
uint64_t ordered(int64_t value) { return static_cast<uint64_t>(value) ^ (1ULL << 63); }

// The sort key of one order: the pair of IDs an object of the class is
// ordered by.
using KeyOf = Key (*)(const FilterSortKeys& keys);

Key keyOf(const RaidObjectInterface* object, KeyOf key)
{
    const FilterSortKeys* keys = keysOf(object);
    return keys != nullptr ? key(*keys) : NoKeys;
}

bool lessBy(const RaidObjectInterface* a, const RaidObjectInterface* b, KeyOf key)
{
    return keyOf(a, key) < keyOf(b, key);
}

Key byAddress(uint64_t (Addr::*id)() const, const FilterSortKeys& k)
{
    return {(k.getSortAddress().*id)(), 0};
}

Key adapterKey(const FilterSortKeys& k) { return byAddress(&Addr::getAdapterID, k); }

Key physicalDeviceKey(const FilterSortKeys& k)
{
    const FilterSortKeys* channel = k.getSortChannel();
    const Addr& own = k.getSortAddress();
    uint64_t channelID = channel != nullptr ? channel->getSortAddress().getChannelID() : own.getChannelID();
    return Key{channelID, own.getDeviceID()};
}

Key arrayKey(const FilterSortKeys& k) { return byAddress(&Addr::getArrayID, k); }
Key logicalDriveKey(const FilterSortKeys& k) { return byAddress(&Addr::getLogicalDriveID, k); }

Key chunkKey(const FilterSortKeys& k)
{
    return Key{k.getSortAddress().getChannelID(), k.getSortAddress().getDeviceID()};
}

Key channelKey(const FilterSortKeys& k) { return byAddress(&Addr::getChannelID, k); }
Key sasPhyKey(const FilterSortKeys& k) { return byAddress(&Addr::getSASPhyID, k); }
Key unsignedNumberKey(const FilterSortKeys& k) { return Key{static_cast<uint32_t>(k.getSortNumber()), 0}; }
Key signedNumberKey(const FilterSortKeys& k) { return Key{ordered(static_cast<int32_t>(k.getSortNumber())), 0}; }

// Each order with the key it compares, so that a sort can take every
// object's key once instead of twice per comparison.
struct KeyedOrder {
    RaidObjectCompare compare;
    KeyOf key;
};

} // namespace

bool compareAdapters(const RaidObjectInterface* a, const RaidObjectInterface* b)
{
    return lessBy(a, b, adapterKey);
}

bool comparePhysicalDevices(const RaidObjectInterface* a, const RaidObjectInterface* b)
{
    return lessBy(a, b, physicalDeviceKey);
}

bool compareArrays(const RaidObjectInterface* a, const RaidObjectInterface* b)
{
    return lessBy(a, b, arrayKey);
}

bool compareLogicalDrives(const RaidObjectInterface* a, const RaidObjectInterface* b)
{
    return lessBy(a, b, logicalDriveKey);
}

bool compareChunks(const RaidObjectInterface* a, const RaidObjectInterface* b)
{
    return lessBy(a, b, chunkKey);
}

bool compareChannels(const RaidObjectInterface* a, const RaidObjectInterface* b)
{
    return lessBy(a, b, channelKey);
}

bool compareSASPhy(const RaidObjectInterface* a, const RaidObjectInterface* b)
{
    return lessBy(a, b, sasPhyKey);
}

bool comparePreservedLogicalDrive(const RaidObjectInterface* a, const RaidObjectInterface* b)
{
    return lessBy(a, b, unsignedNumberKey);
}

bool compareSASLaneInfo(const RaidObjectInterface* a, const RaidObjectInterface* b)
{
    return comparePreservedLogicalDrive(a, b); // both by an unsigned 32-bit number
}

bool compareSASConenctor(const RaidObjectInterface* a, const RaidObjectInterface* b)
{
    return lessBy(a, b, signedNumberKey);
}

namespace {

constexpr KeyedOrder KeyedOrders[] = {
    {compareAdapters, adapterKey},
    {comparePhysicalDevices, physicalDeviceKey},
    {compareArrays, arrayKey},
    {compareLogicalDrives, logicalDriveKey},
    {compareChunks, chunkKey},
    {compareChannels, channelKey},
    {compareSASPhy, sasPhyKey},
    {comparePreservedLogicalDrive, unsignedNumberKey},
    {compareSASLaneInfo, unsignedNumberKey},
    {compareSASConenctor, signedNumberKey},
};

struct SortOrder {
    const char* typeName;
    RaidObjectCompare compare;
};

constexpr SortOrder SortTable[] = {
    {"Adapter", compareAdapters},
    {"PhysicalDevice", comparePhysicalDevices},
    {"CDROMDrive", comparePhysicalDevices},
    {"Enclosure", comparePhysicalDevices},
    {"HardDrive", comparePhysicalDevices},
    {"OtherDevice", comparePhysicalDevices},
    {"TapeDrive", comparePhysicalDevices},
    {"Array", compareArrays},
    {"LogicalDrive", compareLogicalDrives},
    {"BasicLogicalDrive", compareLogicalDrives},
    {"Chunk", compareChunks},
    {"Channel", compareChannels},
    {"SATAChannel", compareChannels},
    {"SCSIChannel", compareChannels},
    {"PreservedLogicalDrive", comparePreservedLogicalDrive},
    {"SASPhy", compareSASPhy},
    {"SASLaneInfo", compareSASLaneInfo},
    {"SASConnector", compareSASConenctor},
};

KeyOf keyFor(RaidObjectCompare compare)
{
    for (const KeyedOrder& order : KeyedOrders)
        if (order.compare == compare)
            return order.key;
    return nullptr;
}

} // namespace

RaidObjectCompare sortOrderFor(const char* typeName)
{
    if (typeName == nullptr)
        return nullptr;
    for (const SortOrder& order : SortTable)
        if (std::strcmp(order.typeName, typeName) == 0)
            return order.compare;
    return nullptr;
}

FilterCollection::FilterCollection(RaidObjectInterface* rootObject) : root(rootObject)
{
    resetFilters();
}

FilterCollection& FilterCollection::resetFilters()
{
    resultSet.clear();
    if (root == nullptr)
        return *this;
    resultSet.push_back(root);
    // The end moves as children are appended: level order.
    for (size_t i = 0; i < resultSet.size(); ++i) {
        RaidObjectInterface* parent = resultSet[i];
        for (int c = 0; RaidObjectInterface* child = parent->getChild(c); ++c)
            resultSet.push_back(child);
    }
    repackResultSet();
    return *this;
}

template <class Keep> void FilterCollection::keepOnly(Keep keep)
{
    for (RaidObjectInterface*& entry : resultSet)
        if (entry != nullptr && !keep(entry))
            entry = nullptr;
}

FilterCollection& FilterCollection::apply(RaidFilter* filter)
{
    std::unique_ptr<RaidFilter> owned(filter);
    if (owned)
        keepOnly([&](RaidObjectInterface* object) { return owned->matches(object); });
    owned.reset();
    repackResultSet();
    return *this;
}

FilterCollection& FilterCollection::apply(const char* typeName, bool sortSet)
{
    keepOnly([&](RaidObjectInterface* object) {
        return typeName != nullptr && object->isInstanceOf(typeName);
    });
    repackResultSet();
    if (sortSet)
        sort(sortOrderFor(typeName));
    return *this;
}

void FilterCollection::sort(RaidObjectCompare compare)
{
    if (compare == nullptr || resultSet.empty())
        return;
    const KeyOf key = keyFor(compare);
    // Stable: objects of equal IDs (or with no sort keys) keep their tree
    // order. An unstable sort leaves a short set as it is but reorders a
    // longer one (more than 16 objects) among its equals.
    if (key == nullptr) {
        std::stable_sort(resultSet.begin(), resultSet.end(), compare);
        return;
    }
    // The same comparisons on keys taken once: the same order as sorting
    // with `compare` itself.
    std::vector<std::pair<Key, RaidObjectInterface*>> keyed;
    keyed.reserve(resultSet.size());
    for (RaidObjectInterface* object : resultSet)
        keyed.emplace_back(keyOf(object, key), object);
    std::stable_sort(keyed.begin(), keyed.end(),
              [](const std::pair<Key, RaidObjectInterface*>& a, const std::pair<Key, RaidObjectInterface*>& b) {
                  return a.first < b.first;
              });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        resultSet[i] = keyed[i].second;
}

RaidObjectInterface* FilterCollection::elementAt(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= resultSet.size())
        return nullptr;
    return resultSet[static_cast<size_t>(index)];
}

void FilterCollection::repackResultSet()
{
    repackList.clear();
    for (RaidObjectInterface* entry : resultSet)
        if (entry != nullptr)
            repackList.push_back(entry);
    resultSet.swap(repackList);
    repackList.clear();
}
