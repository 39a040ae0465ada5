#include "frontend/tree/ObjectsBelow.h"

#include "RaidLib/library/FilterCollection.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"

#include <vector>

namespace Listing {

namespace {

thread_local ObjectsBelowMemo* t_objectsBelowMemo = nullptr;

// A walk in tree order over fewer nodes than this costs less than keeping
// its answer.
constexpr size_t KeptWalkNodes = 32;

// The objects of the class at or below `root` in level order, as the
// filter collection lists them; a sorted list is the collection's own.
// `visited` is the number of nodes walked in tree order (none for a
// sorted list).
std::vector<RaidObject*> walkBelow(RaidObject* root, const char* typeName, bool sort, size_t& visited)
{
    visited = 0;
    std::vector<RaidObject*> found;
    if (sort) {
        FilterCollection collection(root);
        collection.apply(typeName, sort);
        for (int i = 0; i < collection.size(); ++i)
            if (auto* object = dynamic_cast<RaidObject*>(collection.elementAt(i)))
                found.push_back(object);
        return found;
    }
    if (root == nullptr || typeName == nullptr)
        return found;
    // The level-order queue's storage serves every walk of the thread.
    thread_local std::vector<RaidObject*> level;
    level.assign(1, root);
    for (size_t i = 0; i < level.size(); ++i) {
        RaidObject* node = level[i];
        if (node->isInstanceOf(typeName))
            found.push_back(node);
        for (int c = 0; RaidObject* child = node->getChild(c); ++c)
            level.push_back(child);
    }
    visited = level.size();
    return found;
}

} // namespace

ObjectsBelowMemo::ObjectsBelowMemo() : outer(t_objectsBelowMemo), serving(t_objectsBelowMemo == nullptr)
{
    if (serving)
        t_objectsBelowMemo = this;
}

ObjectsBelowMemo::~ObjectsBelowMemo()
{
    if (serving)
        t_objectsBelowMemo = outer;
}

ObjectsBelowMemo* ObjectsBelowMemo::current() { return t_objectsBelowMemo; }

const std::vector<RaidObject*>* ObjectsBelowMemo::lookup(RaidObject* root, const std::string& typeName,
                                                         bool sort) const
{
    auto known = entries.find({root, sort});
    if (known == entries.end())
        return nullptr;
    for (const Entry& entry : known->second)
        if (entry.typeName == typeName)
            return &entry.found;
    return nullptr;
}

void ObjectsBelowMemo::store(RaidObject* root, const std::string& typeName, bool sort,
                             const std::vector<RaidObject*>& found)
{
    entries[{root, sort}].push_back(Entry{typeName, found});
}

namespace {

using AddressEntries = std::vector<std::pair<std::array<uint64_t, 8>, RaidObject*>>;

// Appends `node` and every node below it, in pre-order, with its address.
void indexAddresses(RaidObject* node, AddressEntries& entries)
{
    const Addr& a = node->getAddr();
    entries.emplace_back(std::array<uint64_t, 8>{a.getAdapterID(), a.getArrayID(), a.getLogicalDriveID(),
                                                 a.getChannelID(), a.getDeviceID(), a.getChunkID(),
                                                 a.getItemID(), a.getSASPhyID()},
                         node);
    for (unsigned long i = 0; i < node->getChildCount(); ++i)
        indexAddresses(node->getChild(static_cast<int>(i)), entries);
}

// Appends the logical drives below `node`, in pre-order, with the ID of
// their controller and their own; a drive without a controller is never
// found.
void indexLogicalDrives(RaidObject* node, AddressEntries& entries)
{
    for (unsigned long i = 0; i < node->getChildCount(); ++i) {
        RaidObject* child = node->getChild(static_cast<int>(i));
        if (child->isInstanceOf("LogicalDrive")) {
            const Adapter* controller = static_cast<LogicalDrive*>(child)->getAdapter();
            if (controller != nullptr)
                entries.emplace_back(std::array<uint64_t, 8>{controller->getAddr().getAdapterID(),
                                                             child->getAddr().getLogicalDriveID()},
                                     child);
        }
        indexLogicalDrives(child, entries);
    }
}

} // namespace

const ObjectsBelowMemo::AddressIndex& ObjectsBelowMemo::indexFor(RaidObject* root, bool logicalDrives)
{
    for (const AddressIndex& index : indexes)
        if (index.root == root && index.logicalDrives == logicalDrives)
            return index;
    AddressEntries entries;
    if (logicalDrives)
        indexLogicalDrives(root, entries);
    else
        indexAddresses(root, entries);
    indexes.push_back(AddressIndex{root, logicalDrives, {}});
    std::vector<AddressEntry>& slots = indexes.back().slots;
    size_t size = 8;
    while (size < 2 * entries.size())
        size *= 2;
    slots.assign(size, AddressEntry{AddressKey{}, nullptr});
    // In pre-order: an address taken already keeps its first node.
    for (const AddressEntry& entry : entries) {
        AddressEntry* slot = &slots[slotOf(entry.first, slots.size())];
        while (slot->second != nullptr && slot->first != entry.first)
            slot = &slots[(static_cast<size_t>(slot - slots.data()) + 1) & (slots.size() - 1)];
        if (slot->second == nullptr)
            *slot = entry;
    }
    return indexes.back();
}

size_t ObjectsBelowMemo::slotOf(const AddressKey& key, size_t size)
{
    uint64_t hash = 0;
    for (uint64_t part : key)
        hash = (hash ^ part) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(hash ^ (hash >> 29)) & (size - 1);
}

RaidObject* ObjectsBelowMemo::objectAt(RaidObject* root, const Addr& addr)
{
    const bool logicalDrive = addr.getType() == ADDR_TYPE_LOGICAL_DRIVE;
    const AddressIndex& index = indexFor(logicalDrive ? root->getRoot() : root, logicalDrive);
    const AddressKey key = logicalDrive
                               ? AddressKey{addr.getAdapterID(), addr.getLogicalDriveID()}
                               : AddressKey{addr.getAdapterID(), addr.getArrayID(), addr.getLogicalDriveID(),
                                            addr.getChannelID(), addr.getDeviceID(), addr.getChunkID(),
                                            addr.getItemID(), addr.getSASPhyID()};
    const std::vector<AddressEntry>& slots = index.slots;
    for (size_t at = slotOf(key, slots.size());; at = (at + 1) & (slots.size() - 1)) {
        if (slots[at].second == nullptr)
            return nullptr;
        if (slots[at].first == key)
            return slots[at].second;
    }
}

RaidObject* objectAt(RaidObject* root, const Addr& addr)
{
    if (root == nullptr)
        return nullptr;
    ObjectsBelowMemo* memo = ObjectsBelowMemo::current();
    return memo != nullptr ? memo->objectAt(root, addr) : root->getObject(addr);
}

const std::vector<void*>* ObjectsBelowMemo::lookupNarrowed(RaidObject* root, const char* typeName, bool sort,
                                                           const std::type_info& type) const
{
    auto known = narrowed.find({root, sort, std::type_index(type)});
    if (known == narrowed.end())
        return nullptr;
    const char* name = typeName != nullptr ? typeName : "";
    for (const NarrowedEntry& entry : known->second)
        if (entry.typeName == name)
            return &entry.found;
    return nullptr;
}

void ObjectsBelowMemo::storeNarrowed(RaidObject* root, const char* typeName, bool sort, const std::type_info& type,
                                     std::vector<void*> found)
{
    narrowed[{root, sort, std::type_index(type)}].push_back(
        NarrowedEntry{typeName != nullptr ? typeName : "", std::move(found)});
}

std::vector<RaidObject*> objectsBelow(RaidObject* root, const char* typeName, bool sort, bool* remembered)
{
    bool kept = false;
    if (remembered == nullptr)
        remembered = &kept;
    *remembered = false;
    if (root == nullptr)
        return std::vector<RaidObject*>();
    size_t visited = 0;
    ObjectsBelowMemo* memo = ObjectsBelowMemo::current();
    if (memo == nullptr)
        return walkBelow(root, typeName, sort, visited);
    if (const std::vector<RaidObject*>* known = memo->lookup(root, typeName, sort)) {
        *remembered = true;
        return *known;
    }
    std::vector<RaidObject*> found = walkBelow(root, typeName, sort, visited);
    if (sort || visited >= KeptWalkNodes) {
        memo->store(root, typeName, sort, found);
        *remembered = true;
    }
    return found;
}

Adapter* controllerOf(RaidObject* node)
{
    return const_cast<Adapter*>(dynamic_cast<const Adapter*>(owningController(node)));
}

} // namespace Listing
