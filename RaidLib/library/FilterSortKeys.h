// What the sort of a FilterCollection reads of a tree object: its address,
// the channel a physical device belongs to, and the number that a few
// classes sort by instead of an address ID. Every node of the object model
// gives them (RaidObject its address; PhysicalDevice the channel it was
// built under; PreservedLogicalDrive, SASLaneInfo and SASConnector their
// numbers).
#pragma once

#include "RaidLib/types/Addr.h"

#include <cstdint>

class FilterSortKeys {
public:
    virtual ~FilterSortKeys() = default;

    virtual const Addr& getSortAddress() const = 0;
    // The channel object a physical device was built under; null otherwise.
    virtual const FilterSortKeys* getSortChannel() const { return nullptr; }
    // A preserved logical drive's number, a lane's ID or a connector's
    // (signed) ID; 0 for other classes.
    virtual int64_t getSortNumber() const { return 0; }
};
