/*
 * Finds drives, arrays and controllers by the numbers in their addresses, so that an object of one
 * tree can be matched with its counterpart in another. Arrays are compared through the sorted
 * channel and device pairs of their members, which membersOf and placesOf supply. The pointers
 * handed out are those the trees hold, nothing is created, and a failed look-up gives null, an
 * empty list or 0.
 */
#include "RaidModel/Implementation/Qor/system/playback/QorPlaybackMembers.h"

#include "RaidLib/types/Addr.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/serialisation/ElementReader.h"
#include "RaidModel/Interface/system/System.h"

#include <algorithm>
#include <utility>

namespace QorPlaybackMembers {

HardDrive* hardDriveAt(Adapter* adapter, uint64_t channel, uint64_t device)
{
    if (adapter == nullptr)
        return nullptr;
    // Every level but controller, channel and device stays unset, so the address names the drive
    // itself and not something on it.
    const Addr address(controllerNumber(*adapter), Addr::Unset, Addr::Unset, channel, device, Addr::UnsetChunk,
                       Addr::Unset, Addr::Unset);
    RaidObject* found = adapter->getObject(address);
    // The type is checked first because the static_cast below does not check it.
    if (found == nullptr || !found->isInstanceOf("HardDrive"))
        return nullptr;
    return static_cast<HardDrive*>(found);
}

std::vector<HardDrive*> hardDrivesOf(const Adapter& adapter)
{
    std::vector<HardDrive*> drives;
    for (unsigned long i = 0; adapter.getHardDrive(i) != nullptr; ++i)
        drives.push_back(adapter.getHardDrive(i));
    return drives;
}

bool hasDevice(const std::vector<HardDrive*>& drives, uint64_t device)
{
    // Compares the device number alone, not the channel, and the list must hold no null pointers.
    return std::any_of(drives.begin(), drives.end(),
                       [device](const HardDrive* drive) { return drive->getDeviceID() == device; });
}

std::vector<HardDrive*> dataMembersOf(const LogicalDrive& drive)
{
    std::vector<HardDrive*> members;
    for (HardDrive* member : drive.getHardDriveVector())
        if (member != nullptr && member->getSpareType() != SPARE_DEDICATED)
            members.push_back(member);
    return members;
}

unsigned savedLegs(const LogicalDrive& drive)
{
    const XmlAttributeList_C& a = drive.getAttributes();
    uint64_t legs = 0;
    // Missing, unreadable and out-of-range values all end as 0: a saved "3" gives 3, a saved "1"
    // gives 0.
    if (!a.Exists("legs") || !wholeUnsignedText(a.GetValue("legs"), LogicalDrive::MostLegs, legs) || legs < 2)
        return 0;
    return static_cast<unsigned>(legs);
}

std::vector<HardDrive*> membersOf(Array& array)
{
    // The wider drive list is used only when the array reports no data drives.
    std::vector<HardDrive*> members = array.getDataHardDrives();
    if (members.empty())
        array.getHardDrives(members);
    return members;
}

namespace {

std::vector<std::pair<uint64_t, uint64_t>> placesOf(const std::vector<HardDrive*>& drives)
{
    std::vector<std::pair<uint64_t, uint64_t>> places;
    for (const HardDrive* drive : drives)
        if (drive != nullptr)
            places.emplace_back(drive->getAddr().getChannelID(), drive->getAddr().getDeviceID());
    // Sorting makes the comparison independent of member order: (0,3),(0,1) and (0,1),(0,3) become
    // equal. Duplicates are kept and count.
    std::sort(places.begin(), places.end());
    return places;
}

} // namespace

Array* arrayMadeOf(const Adapter& adapter, const std::vector<HardDrive*>& members)
{
    const auto wanted = placesOf(members);
    // Without this an empty request would match the first array that has no members.
    if (wanted.empty())
        return nullptr;
    for (unsigned long i = 0; adapter.getArray(i) != nullptr; ++i) {
        Array* array = adapter.getArray(i);
        if (placesOf(membersOf(*array)) == wanted)
            return array;
    }
    return nullptr;
}

uint64_t controllerNumber(const Adapter& adapter)
{
    return adapter.getAddr().getAdapterID();
}

Adapter* lastWithNumber(const System& system, uint64_t number)
{
    Adapter* found = nullptr;
    for (unsigned long i = 0; i < system.getNumAdapters(); ++i) {
        Adapter* adapter = system.getAdapter(i);
        // No early exit: a later match replaces an earlier one.
        if (adapter != nullptr && controllerNumber(*adapter) == number)
            found = adapter;
    }
    return found;
}

} // namespace QorPlaybackMembers
