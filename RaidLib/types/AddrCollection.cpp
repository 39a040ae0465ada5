/*
 * Reads elements by index and compares address lists in order; an Addr2Collection also compares
 * the library type of each pair.
 */
#include "RaidLib/types/AddrCollection.h"

#include <algorithm>

Addr AddrCollection::getAddr(size_t index) const
{
    return index < addrs_.size() ? addrs_[index] : Addr();
}

bool AddrCollection::operator==(const AddrCollection& other) const
{
    // Passing both end iterators makes lists of different length unequal.
    return std::equal(addrs_.begin(), addrs_.end(), other.addrs_.begin(), other.addrs_.end(),
                      [](const Addr& a, const Addr& b) { return a.IsEqual(b); });
}

bool Addr2Collection::operator==(const Addr2Collection& other) const
{
    return std::equal(addrs_.begin(), addrs_.end(), other.addrs_.begin(), other.addrs_.end(),
                      [](const Addr2& a, const Addr2& b) { return a.IsEqual2(b); });
}
