// An index of the logical drives of one object tree by their controller's
// ID and their own. While one is open on a thread over a tree's root, a
// search for a logical drive's address in that tree is answered from one
// pre-order walk made at the first search, instead of a walk of the whole
// tree for each; the answer is the same: the first logical drive in
// pre-order with a controller of that ID and that logical-drive ID.
//
// Open one only over work that adds, removes, moves and renumbers no
// logical drive of the tree (building arrays over the logical drives built
// before them, for one); other nodes may come and go.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class Addr;
class RaidObject;

class LogicalDriveIndex {
public:
    explicit LogicalDriveIndex(const RaidObject* root);
    ~LogicalDriveIndex();
    LogicalDriveIndex(const LogicalDriveIndex&) = delete;
    LogicalDriveIndex& operator=(const LogicalDriveIndex&) = delete;

    // The index open on this thread over the tree of `root`, or null.
    static LogicalDriveIndex* openFor(const RaidObject* root);
    // The logical drive at `addr` (its controller's ID and its own), or
    // null.
    RaidObject* find(const Addr& addr);

private:
    using Key = std::pair<uint64_t, uint64_t>;
    const RaidObject* m_root;
    LogicalDriveIndex* m_outer;
    bool m_built = false;
    // By key, the first in pre-order of each key only.
    std::vector<std::pair<Key, RaidObject*>> m_drives;
};
