#include "RaidModel/Implementation/Qor/system/playback/QorPlaybackMembers.h"

#include "RaidLib/types/Addr.h"
#include "RaidModel/Interface/objects/Adapter.h"
#include "RaidModel/Interface/objects/HardDrive.h"
#include "RaidModel/Interface/system/System.h"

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

uint64_t controllerNumber(const Adapter& adapter)
{
    return adapter.getAddr().getAdapterID();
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
