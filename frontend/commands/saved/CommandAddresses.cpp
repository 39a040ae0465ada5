/*
 * Builds library addresses by starting from the bare controller address and setting the IDs below
 * it; a field no function here sets keeps what the Addr constructor gave it.
 */
#include "frontend/commands/saved/CommandAddresses.h"

#include "RaidModel/Interface/objects/physical/PhysicalDevice.h"

namespace Frontend {

Addr controllerAddress(int64_t controller)
{
    return Addr(static_cast<uint64_t>(controller));
}

Addr logicalDriveAddress(int64_t controller, uint64_t logicalDrive)
{
    Addr address = controllerAddress(controller);
    address.setLogicalDriveID(logicalDrive);
    return address;
}

Addr arrayAddress(int64_t controller, uint64_t array)
{
    Addr address = controllerAddress(controller);
    address.setArrayID(array);
    return address;
}

Addr deviceAddress(int64_t controller, uint64_t channel, uint64_t device)
{
    Addr address = controllerAddress(controller);
    address.setChannelID(channel);
    address.setDeviceID(device);
    return address;
}

Addr deviceAddress(int64_t controller, const PhysicalDevice& device)
{
    // Only the channel and device numbers come from the device; the controller number is the
    // caller's.
    return deviceAddress(controller, device.getAddr().getChannelID(), device.getAddr().getDeviceID());
}

} // namespace Frontend
