// The members of the saved controller's logical drives and arrays checked
// once its element is read: each names a drive or a logical drive and
// stands once in its logical drive or array; no logical drive or array is
// given twice, and no drive or logical drive is a member of two arrays. A playback makes its logical
// drives of the members it finds, once for each time a member is found:
// such a file would be played as another configuration. A logical drive's
// block size is its member drives' too: the playback makes the stripe in
// blocks of the size the file gives. Such a file is refused before
// anything is made of it.
#include "RaidModel/Interface/objects/controller/Adapter.h"

#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/controller/PlaceKey.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <utility>

namespace {

// The number of the first of `nodes` whose `id` an earlier one has too;
// false when there is none.
bool repeatedNumber(const RaidObjectList& nodes, uint64_t (Addr::*id)() const, uint64_t& number)
{
    std::set<uint64_t> seen;
    for (const RaidObject* node : nodes) {
        number = (node->getAddr().*id)();
        if (!seen.insert(number).second)
            return true;
    }
    return false;
}

} // namespace

void Adapter::refuseMembersNotPlacedOnce(const SimpleXmlParser& parser)
{
    const bool framework = isBrisnelController(this);
    RaidObjectList owners;
    getChildren(owners, "LogicalDrive", true, true);
    getChildren(owners, "Array", true, true);
    for (const RaidObject* owner : owners) {
        const bool array = owner->isInstanceOf("Array");
        const uint64_t ownerNumber = array ? owner->getAddr().getArrayID() : owner->getAddr().getLogicalDriveID();
        RaidObjectList chunks;
        owner->getChildren(chunks, "Chunk", false, true);
        std::set<std::array<uint64_t, 9>> places;
        for (const RaidObject* chunk : chunks) {
            const Addr2& at = chunk->getAddr();
            if (at.getDeviceID() == Addr::Unset && at.getLogicalDriveID() == Addr::Unset)
                refuseFile(parser, "member that names nothing", ownerNumber);
            if (!places.insert(placeKey(at)).second)
                refuseFile(parser, "member given twice", ownerNumber);
        }
    }
    // The logical drives side by side (the controller's, or those nested
    // in one logical drive) and the arrays, each by its number.
    uint64_t number = 0;
    RaidObjectList holders{this};
    getChildren(holders, "LogicalDrive", true, true);
    for (const RaidObject* holder : holders) {
        RaidObjectList sideBySide;
        holder->getChildren(sideBySide, "LogicalDrive", false, true);
        if (repeatedNumber(sideBySide, &Addr::getLogicalDriveID, number))
            refuseFile(parser, "logical drive given twice", number);
    }
    RaidObjectList allArrays(arrays.begin(), arrays.end());
    if (repeatedNumber(allArrays, &Addr::getArrayID, number))
        refuseFile(parser, "array given twice", number);
    if (!framework)
        return;
    std::set<const RaidObject*> members;
    for (const Array* array : arrays) {
        for (const RaidObject* drive : array->getDataHardDrives())
            if (!members.insert(drive).second)
                refuseFile(parser, "drive placed in arrays twice", drive->getAddr().getDeviceID());
        for (const RaidObject* drive : array->getMemberLogicalDrives())
            if (!members.insert(drive).second)
                refuseFile(parser, "logical drive placed in arrays twice", drive->getAddr().getLogicalDriveID());
    }
}

void Adapter::refuseBlockSizesNotOfMembers(const SimpleXmlParser& parser)
{
    // A block size of 0 is one the file does not give.
    auto refuseOtherThan = [this, &parser](const LogicalDrive& logicalDrive, const HardDrive& member) {
        if (logicalDrive.blockSize != 0 && member.blockSize != 0 && member.blockSize != logicalDrive.blockSize)
            refuseFile(parser, "logical drive's block size other than its members'",
                       logicalDrive.getAddr().getLogicalDriveID());
    };
    if (isBrisnelController(this)) {
        for (const Array* array : arrays)
            for (const LogicalDrive* logicalDrive : logicalDrivesOn(*array))
                for (const HardDrive* member : array->getDataHardDrives())
                    if (member != nullptr)
                        refuseOtherThan(*logicalDrive, *member);
        return;
    }
    // The drives at each place, looked up once for each member.
    std::multimap<std::pair<uint64_t, uint64_t>, const HardDrive*> places;
    for (const HardDrive* drive : hardDrives)
        places.emplace(std::make_pair(drive->getAddr().getChannelID(), drive->getAddr().getDeviceID()), drive);
    RaidObjectList logicalDrives;
    getChildren(logicalDrives, "LogicalDrive", true, true);
    for (const RaidObject* node : logicalDrives) {
        RaidObjectList chunks;
        node->getChildren(chunks, "Chunk", false, true);
        for (const RaidObject* chunk : chunks) {
            if (chunk->getAddr().getDeviceID() == Addr::Unset)
                continue;
            const Addr2& at = chunk->getAddr();
            const auto same = places.equal_range(std::make_pair(at.getChannelID(), at.getDeviceID()));
            for (auto at = same.first; at != same.second; ++at)
                refuseOtherThan(*static_cast<const LogicalDrive*>(node), *at->second);
        }
    }
}
