#include "RaidModel/Implementation/Qor/system/playback/QorPlaybackMembers.h"

#include "RaidLib/types/Addr.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/system/System.h"

#include <algorithm>
#include <utility>

namespace QorPlaybackMembers {

HardDrive* hardDriveAt(Adapter* adapter, uint64_t channel, uint64_t device)
{
    if (adapter == nullptr)
        return nullptr;
    const Addr address(controllerNumber(*adapter), Addr::Unset, Addr::Unset, channel, device, Addr::UnsetChunk,
                       Addr::Unset, Addr::Unset);
    RaidObject* found = adapter->getObject(address);
    if (found == nullptr || !found->isInstanceOf("HardDrive"))
        return nullptr;
    return static_cast<HardDrive*>(found);
}

std::vector<HardDrive*> membersOf(Array& array)
{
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
    std::sort(places.begin(), places.end());
    return places;
}

} // namespace

Array* arrayMadeOf(const Adapter& adapter, const std::vector<HardDrive*>& members)
{
    const auto wanted = placesOf(members);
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

std::string nameCutTo(const char* name, std::size_t bytes)
{
    const std::string whole = name == nullptr ? std::string() : std::string(name);
    if (whole.size() <= bytes)
        return whole;
    auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
    // Cut inside a character: the character goes whole, its lead byte
    // with it (bytes that follow no lead byte are cut where they are).
    std::size_t lead = bytes;
    while (lead != 0 && continuation(whole[lead]))
        --lead;
    const bool inside = lead != bytes && static_cast<unsigned char>(whole[lead]) >= 0xC0;
    return whole.substr(0, inside ? lead : bytes);
}

Adapter* lastWithNumber(const System& system, uint64_t number)
{
    Adapter* found = nullptr;
    for (unsigned long i = 0; i < system.getNumAdapters(); ++i) {
        Adapter* adapter = system.getAdapter(i);
        if (adapter != nullptr && controllerNumber(*adapter) == number)
            found = adapter;
    }
    return found;
}

} // namespace QorPlaybackMembers
