// The searches of the objects of one class below a node of the library's
// tree that the listings and the commands share, the memo that answers a
// repeated search from its first walk while printing, and the controller a
// node belongs to.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>
#include "common/containers/RememberedCast.h"

class Adapter;
class Addr;
class RaidObject;

namespace Listing {

// The objects of one class below `root` (its subtree), sorted by address
// or in tree order; `remembered` (if given) tells whether an open memo
// keeps the answer.
std::vector<RaidObject*> objectsBelow(RaidObject* root, const char* typeName, bool sort,
                                      bool* remembered = nullptr);

// While one is open on a thread, objectsBelow answers a search it answered
// before (same root, class and order) from the first walk: a printer that
// looks up the same objects for every drive walks the tree once. The answer
// of a walk in tree order over a few nodes only (a drive's own chunks and
// PHYs) is not kept: walking them again costs less. Open it only over
// printing, which adds and removes no object.
class ObjectsBelowMemo {
public:
    ObjectsBelowMemo();
    ~ObjectsBelowMemo();
    ObjectsBelowMemo(const ObjectsBelowMemo&) = delete;
    ObjectsBelowMemo& operator=(const ObjectsBelowMemo&) = delete;

    // The memo open on this thread, or null.
    static ObjectsBelowMemo* current();
    // The remembered answer of the search, or null.
    const std::vector<RaidObject*>* lookup(RaidObject* root, const std::string& typeName, bool sort) const;
    void store(RaidObject* root, const std::string& typeName, bool sort, const std::vector<RaidObject*>& found);
    // The remembered answer narrowed to the objects of one class (each
    // kept as a void pointer made from a pointer to that class), or null.
    const std::vector<void*>* lookupNarrowed(RaidObject* root, const char* typeName, bool sort,
                                             const std::type_info& type) const;
    void storeNarrowed(RaidObject* root, const char* typeName, bool sort, const std::type_info& type,
                       std::vector<void*> found);
    // What root->getObject(addr) finds, from an index of every address
    // in the searched tree made by one walk on the first question.
    RaidObject* objectAt(RaidObject* root, const Addr& addr);

private:
    using AddressKey = std::array<uint64_t, 8>;
    using AddressEntry = std::pair<AddressKey, RaidObject*>;
    // The first node in pre-order of each address: of the nodes from
    // `root` down, or (for logical-drive addresses) of the logical drives
    // below the tree's root by their controller's ID and their own. The
    // entries are a hash table with linear probing (a null node marks a
    // free slot), its size a power of two.
    struct AddressIndex {
        const RaidObject* root;
        bool logicalDrives;
        std::vector<AddressEntry> slots;
    };
    const AddressIndex& indexFor(RaidObject* root, bool logicalDrives);
    // The first slot to try for `key` in a table of `size` slots.
    static size_t slotOf(const AddressKey& key, size_t size);
    std::vector<AddressIndex> indexes;
    // The answers by root and order (a listing asks about many roots, a
    // few classes each), then by class name.
    struct Entry {
        std::string typeName;
        std::vector<RaidObject*> found;
    };
    struct NarrowedEntry {
        std::string typeName;
        std::vector<void*> found;
    };
    std::map<std::pair<const RaidObject*, bool>, std::vector<Entry>> entries;
    std::map<std::tuple<const RaidObject*, bool, std::type_index>, std::vector<NarrowedEntry>> narrowed;
    ObjectsBelowMemo* outer;
    bool serving;
};

// The objects of objectsBelow that are of class T; while a memo is open,
// the answer for one class is narrowed once.
template <class T> std::vector<T*> below(RaidObject* root, const char* typeName, bool sort)
{
    std::vector<T*> found;
    ObjectsBelowMemo* memo = ObjectsBelowMemo::current();
    if (memo != nullptr) {
        if (const std::vector<void*>* known = memo->lookupNarrowed(root, typeName, sort, typeid(T))) {
            found.reserve(known->size());
            for (void* object : *known)
                found.push_back(static_cast<T*>(object));
            return found;
        }
    }
    bool remembered = false;
    for (RaidObject* object : objectsBelow(root, typeName, sort, &remembered))
        // The listed tree's objects are complete: the cast is remembered
        // per class.
        if (auto* typed = Common::rememberedCast<T>(object))
            found.push_back(typed);
    if (memo != nullptr && remembered)
        memo->storeNarrowed(root, typeName, sort, typeid(T), std::vector<void*>(found.begin(), found.end()));
    return found;
}

// What root->getObject(addr) finds; while an ObjectsBelowMemo is open on
// the thread, answered from its index.
RaidObject* objectAt(RaidObject* root, const Addr& addr);

// The controller a node belongs to.
Adapter* controllerOf(RaidObject* node);

} // namespace Listing
