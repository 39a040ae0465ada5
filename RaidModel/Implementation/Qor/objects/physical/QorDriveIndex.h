// The objects below one controller by address, in the order in which the
// controller's recursive child search meets them, so that the many drive
// look-ups of a controller build cost a hash probe each instead of a walk
// of the controller's whole tree.
//
// The index is open for one scope on one thread. It follows the tree
// through the system's notices of objects joining and leaving it: an
// object whose chunk number is set can never be the answer to a look-up
// of a device address and is passed over; an object appended as the
// controller's last child (with what lies below it) takes its place in the
// order without a new walk; any other change makes the index walk the tree
// again on its next look-up. Objects keep the address they were placed
// with while the index is open (the tree gives no notice of a new one).
#pragma once

#include "RaidLib/types/Addr.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>

class RaidObject;

class QorDriveIndex {
public:
    // Opens the index of `root` for this thread until the scope ends (none
    // when the root is not part of a system that passes on its notices, or
    // another index is open).
    class Scope {
    public:
        explicit Scope(RaidObject* root);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        QorDriveIndex* m_opened = nullptr;
    };

    // What root->getChild(address, true) answers, through the open index
    // of `root` when there is one.
    static RaidObject* childAt(RaidObject* root, const Addr& address);

    // The system's notices of an object joining or leaving its tree.
    static void noteAdded(RaidObject* object);
    static void noteRemoved(RaidObject* object);

    explicit QorDriveIndex(RaidObject* root) : m_root(root) {}
    RaidObject* find(const Addr& address);
    void added(RaidObject* object);
    void removed(RaidObject* object);

private:
    struct Entry {
        RaidObject* object;
        bool firstLevel; // a child of the root itself
    };
    struct KeyHash {
        size_t operator()(const Addr& a) const;
    };
    struct KeyEqual {
        bool operator()(const Addr& a, const Addr& b) const { return a.IsEqual(b); }
    };

    static bool indexed(const Addr& address) { return address.getChunkID() == Addr::UnsetChunk; }
    void rebuild();
    void walk(const RaidObject& node, bool firstLevel);
    // The child of the root that `object` lies below (or is); null when it
    // is not below the root.
    const RaidObject* branchOf(const RaidObject* object) const;

    RaidObject* m_root;
    bool m_stale = true;
    bool m_detached = false;
    std::unordered_map<Addr, Entry, KeyHash, KeyEqual> m_entries;
};
