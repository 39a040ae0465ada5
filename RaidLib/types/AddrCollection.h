// Ordered lists of addresses: the drive sets and device lists that
// operations on several objects take.
#pragma once

#include "RaidLib/types/Addr.h"

#include <cstddef>
#include <vector>

class AddrCollection {
public:
    AddrCollection() = default;

    // Appends a copy of `addr`, its chunk ID included.
    void addAddr(const Addr& addr) { addrs_.push_back(addr); }
    // A copy of the element at `index`; an unset address (kind invalid)
    // when `index` is not below getAddrCount().
    Addr getAddr(size_t index) const;
    size_t getAddrCount() const { return addrs_.size(); }
    // Empties the list and keeps its storage for reuse.
    void removeAddr() { addrs_.clear(); }
    // Empties the list and releases its storage.
    void clear() { std::vector<Addr>().swap(addrs_); }

    // Same length and pairwise IsEqual, in order.
    bool operator==(const AddrCollection& other) const;
    bool operator!=(const AddrCollection& other) const { return !(*this == other); }

private:
    std::vector<Addr> addrs_;
};

class Addr2Collection {
public:
    Addr2Collection() = default;

    void addAddr(const Addr2& addr) { addrs_.push_back(addr); }
    // The stored element at `index`; `index` must be below getAddrCount().
    Addr2& getAddr(size_t index) { return addrs_.at(index); }
    const Addr2& getAddr(size_t index) const { return addrs_.at(index); }
    size_t getAddrCount() const { return addrs_.size(); }

    // Same length and pairwise IsEqual2, in order.
    bool operator==(const Addr2Collection& other) const;
    bool operator!=(const Addr2Collection& other) const { return !(*this == other); }

private:
    std::vector<Addr2> addrs_;
};
