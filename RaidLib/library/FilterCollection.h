// The objects of one class below an object, in a defined order: a snapshot
// of a subtree as a flat list in tree order (the root, its children, then
// their children level by level), narrowed by class name or by a caller's
// filter and sorted by the IDs that identify objects of that class. The
// collection never owns or changes the objects it lists; it is not to be
// used once the tree it was made over is rebuilt or freed.
#pragma once

#include "RaidLib/library/RaidObjectInterface.h"

#include <vector>

// A caller's filter: true keeps the object in the set.
class RaidFilter {
public:
    virtual ~RaidFilter() = default;
    virtual bool matches(RaidObjectInterface* object) = 0;
};

// A strict less-than over two objects.
using RaidObjectCompare = bool (*)(const RaidObjectInterface* a, const RaidObjectInterface* b);

// The orders of the sort table, all ascending; IDs compare as unsigned
// 64-bit numbers, so an unset ID comes after every ID in use. An object
// that offers no sort keys (FilterSortKeys) comes after all others.
bool compareAdapters(const RaidObjectInterface* a, const RaidObjectInterface* b);
// By the channel ID of the device's channel object (its own address's when
// it has none), then its device ID.
bool comparePhysicalDevices(const RaidObjectInterface* a, const RaidObjectInterface* b);
bool compareArrays(const RaidObjectInterface* a, const RaidObjectInterface* b);
bool compareLogicalDrives(const RaidObjectInterface* a, const RaidObjectInterface* b);
// By the channel and device IDs of the chunk's own address.
bool compareChunks(const RaidObjectInterface* a, const RaidObjectInterface* b);
bool compareChannels(const RaidObjectInterface* a, const RaidObjectInterface* b);
bool comparePreservedLogicalDrive(const RaidObjectInterface* a, const RaidObjectInterface* b);
bool compareSASPhy(const RaidObjectInterface* a, const RaidObjectInterface* b);
bool compareSASLaneInfo(const RaidObjectInterface* a, const RaidObjectInterface* b);
// Connector IDs compare as signed numbers.
bool compareSASConenctor(const RaidObjectInterface* a, const RaidObjectInterface* b);

// The compare function that apply(typeName, true) sorts a class with; null
// for a name outside the table (names match in full, case-sensitively).
RaidObjectCompare sortOrderFor(const char* typeName);

class FilterCollection {
public:
    explicit FilterCollection(RaidObjectInterface* root);
    virtual ~FilterCollection() = default;
    FilterCollection(const FilterCollection&) = delete;
    FilterCollection& operator=(const FilterCollection&) = delete;

    // Keeps the objects the filter matches, in their order; the collection
    // deletes the filter afterwards.
    virtual FilterCollection& apply(RaidFilter* filter);
    // Keeps the objects that are instances of `typeName`, in their order;
    // with `sort`, sorts them when the name is in the sort table.
    virtual FilterCollection& apply(const char* typeName, bool sort);
    // Unstable; a null function or an empty set changes nothing.
    virtual void sort(RaidObjectCompare compare);
    // The whole subtree again, in tree order.
    virtual FilterCollection& resetFilters();

    int size() const { return static_cast<int>(resultSet.size()); }
    // Null outside 0 to size() - 1.
    RaidObjectInterface* elementAt(int index) const;
    // Drops null entries, keeping the order of the others.
    void repackResultSet();

private:
    template <class Keep> void keepOnly(Keep keep);

    RaidObjectInterface* root;
    std::vector<RaidObjectInterface*> resultSet;
    std::vector<RaidObjectInterface*> repackList;
};
