#include "RaidModel/Interface/objects/controller/ProviderRecords.h"

#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/tree/RaidObject.h"

#include <algorithm>

namespace {

// A drive or logical drive whose own records are extents of it.
bool holdsRecords(const RaidObject* node, bool& onHardDrive)
{
    if (node == nullptr)
        return false;
    onHardDrive = node->isInstanceOf("HardDrive");
    return onHardDrive || node->isInstanceOf("LogicalDrive");
}

} // namespace

ProviderRecords::Key ProviderRecords::keyOf(const Chunk& record, bool onHardDrive)
{
    const Addr2& at = record.getAddr();
    return onHardDrive ? Key{true, at.getChannelID(), at.getDeviceID(), record.getStartSector()}
                       : Key{false, at.getLogicalDriveID(), 0, record.getStartSector()};
}

void ProviderRecords::add(Chunk* record, RaidObject* holder)
{
    bool onHardDrive = false;
    holdsRecords(holder, onHardDrive);
    Records& here = records[keyOf(*record, onHardDrive)];
    // A subtree added again reports its records again.
    if (std::none_of(here.begin(), here.end(), [record](const auto& entry) { return entry.first == record; }))
        here.emplace_back(record, holder);
}

const ProviderRecords::Records& ProviderRecords::at(const RaidObject& controller, const Chunk& wanted,
                                                    bool onHardDrive)
{
    if (!indexed) {
        records.clear();
        RaidObjectList holders;
        controller.getChildren(holders, true, true);
        bool unused = false;
        for (RaidObject* holder : holders) {
            if (!holdsRecords(holder, unused))
                continue;
            RaidObjectList own;
            holder->getChildren(own, "Chunk", false, true);
            for (RaidObject* record : own)
                add(static_cast<Chunk*>(record), holder);
        }
        indexed = true;
    }
    static const Records none;
    const auto found = records.find(keyOf(wanted, onHardDrive));
    return found == records.end() ? none : found->second;
}

void ProviderRecords::noteAdded(RaidObject* node)
{
    bool unused = false;
    if (indexed && node != nullptr && node->isInstanceOf("Chunk") && holdsRecords(node->getParent(), unused))
        add(static_cast<Chunk*>(node), node->getParent());
}
