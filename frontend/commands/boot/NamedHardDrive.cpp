#include "frontend/commands/boot/NamedHardDrive.h"

#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "frontend/tree/TreeLookup.h"

#include <cstdio>

namespace Frontend {

HardDrive* namedHardDrive(Adapter* controller, int32_t channel, int32_t device)
{
    PhysicalDevice* found = deviceAt(controller, static_cast<uint64_t>(channel), static_cast<uint64_t>(device));
    if (found == nullptr) {
        std::fputs("The device specified does not exist.\n", stdout);
        return nullptr;
    }
    auto* drive = dynamic_cast<HardDrive*>(found);
    if (drive == nullptr)
        std::fputs("The device specified is not a hard drive.\n", stdout);
    return drive;
}

} // namespace Frontend
