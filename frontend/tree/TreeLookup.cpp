#include "frontend/tree/TreeLookup.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidLib/types/Addr.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "frontend/tree/ObjectsBelow.h"

namespace Frontend {

namespace {

RaidObject* objectAt(Adapter* controller, const Addr& addr)
{
    return controller == nullptr ? nullptr : controller->getObject(addr);
}

} // namespace

Addr controllerAddressOf(Adapter* controller)
{
    return Addr(controller->getAddr().getAdapterID());
}

RaidObject* currentTree(NexlorPlugin* library)
{
    if (library == nullptr)
        return nullptr;
    for (unsigned long i = 0; i < library->getNumAdapters(); ++i)
        if (auto* controller = dynamic_cast<RaidObject*>(library->getAdapter(i)))
            return controller->getRoot();
    return nullptr;
}

RaidObject* findController(NexlorPlugin* library, long number)
{
    RaidObject* tree = currentTree(library);
    if (tree == nullptr || number < 0)
        return nullptr;
    RaidObject* found = tree->getObject(Addr(static_cast<uint64_t>(number)));
    return found != nullptr && found->isInstanceOf("Adapter") ? found : nullptr;
}

Adapter* controllerAt(NexlorPlugin* library, long number)
{
    return dynamic_cast<Adapter*>(findController(library, number));
}

LogicalDrive* logicalDriveAt(Adapter* controller, uint64_t number)
{
    if (controller == nullptr)
        return nullptr;
    Addr addr = controllerAddressOf(controller);
    addr.setLogicalDriveID(number);
    return dynamic_cast<LogicalDrive*>(objectAt(controller, addr));
}

Array* arrayAt(Adapter* controller, uint64_t number)
{
    if (controller == nullptr)
        return nullptr;
    Addr addr = controllerAddressOf(controller);
    addr.setArrayID(number);
    return dynamic_cast<Array*>(objectAt(controller, addr));
}

PhysicalDevice* deviceAt(Adapter* controller, uint64_t channel, uint64_t device)
{
    if (controller == nullptr)
        return nullptr;
    Addr addr = controllerAddressOf(controller);
    addr.setChannelID(channel);
    addr.setDeviceID(device);
    return dynamic_cast<PhysicalDevice*>(objectAt(controller, addr));
}

HardDrive* hardDriveAt(Adapter* controller, uint64_t channel, uint64_t device)
{
    return dynamic_cast<HardDrive*>(deviceAt(controller, channel, device));
}

std::vector<LogicalDrive*> logicalDrivesOf(Adapter* controller)
{
    return Listing::below<LogicalDrive>(controller, "LogicalDrive", true);
}

std::vector<Array*> arraysOf(Adapter* controller)
{
    return Listing::below<Array>(controller, "Array", true);
}

std::vector<HardDrive*> hardDrivesOf(Adapter* controller)
{
    return Listing::below<HardDrive>(controller, "HardDrive", true);
}

int controllerNumber(const Adapter* controller)
{
    return controller == nullptr ? -1 : static_cast<int>(controller->getAddr().getAdapterID());
}

} // namespace Frontend
