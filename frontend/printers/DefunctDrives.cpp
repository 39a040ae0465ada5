/*
 * Sorts physical devices by their address, id, type and state. The defunct test builds on the
 * placeholder test, so a device never passes both.
 */
#include "frontend/printers/DefunctDrives.h"

#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorMemberDrives.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"

namespace {

// Ids are compared by their low 16 bits: 0xFFFFFFFF masks to 0xFFFF, and 0x100FF masks to 255.
constexpr unsigned long long LowWord = 0xFFFF;
constexpr unsigned long long PlaceholderWord = 0xFFFF;
constexpr unsigned long long UnlistedDevice = 255;
constexpr int HardDriveType = 0;
constexpr int FailedState = 2;

} // namespace

bool isRejectedMemberPlaceholder(PhysicalDevice* device)
{
    return device != nullptr && ((device->getAddr().getChannelID() & LowWord) == PlaceholderWord ||
                                 (device->getDeviceID() & LowWord) == PlaceholderWord);
}

bool isMissingMemberStandIn(PhysicalDevice* device)
{
    // A null device or one that is no HardDrive reaches isDeadHardDrive as null.
    return isDeadHardDrive(dynamic_cast<const HardDrive*>(device));
}

bool isDefunctDiskDrive(PhysicalDevice* device)
{
    return device != nullptr && device->getDeviceType() == HardDriveType && device->getState() == FailedState &&
           (device->getDeviceID() & LowWord) != UnlistedDevice && !isRejectedMemberPlaceholder(device);
}
