#include "frontend/printers/DefunctDrives.h"

#include "RaidModel/Interface/objects/physical/HardDrive.h"

#include <cstring>

namespace {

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
    const auto* drive = dynamic_cast<const HardDrive*>(device);
    return drive != nullptr && drive->getState() == FailedState && drive->getSize() == 0 &&
           drive->getVendor() != nullptr && std::strcmp(drive->getVendor(), "*MISSING*") == 0;
}

bool isDefunctDiskDrive(PhysicalDevice* device)
{
    return device != nullptr && device->getDeviceType() == HardDriveType && device->getState() == FailedState &&
           (device->getDeviceID() & LowWord) != UnlistedDevice && !isRejectedMemberPlaceholder(device);
}
