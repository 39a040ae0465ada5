/*
 * Refuses to delete a JBOD unless its host disk is positively reported unused. The drive's access
 * name becomes the node that Platform::diskUse looks up; a missing name, a use or an unknown state
 * ends in refusal.
 */
#include "frontend/checks/JbodUseChecks.h"

#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "frontend/checks/MountChecks.h"
#include "platform/DiskUse.h"

#include <cstdio>
#include <cstring>
#include <string>

bool refusedAsUsedJbod(HardDrive& drive)
{
    const int channel = static_cast<int>(drive.getAddr().getChannelID());
    const int device = static_cast<int>(drive.getAddr().getDeviceID());
    const char* name = drive.getHardDriveAccessName();
    // strnlen stops at AccessNameSize, so a name that fills the field without a terminator is not
    // read past it.
    const std::string node(name, strnlen(name, HardDrive::AccessNameSize));
    if (node.empty()) {
        std::fprintf(stderr, "JBOD %d,%d cannot be deleted: its mounts cannot be known (no host disk is found for it).\n",
                     channel, device);
        return true;
    }
    const Platform::DiskUse use = Platform::diskUse(node);
    switch (use.state) {
    case Platform::DiskUse::State::Unused:
        return false;
    case Platform::DiskUse::State::InUse:
        std::fprintf(stderr, "JBOD %d,%d is mounted on %s and cannot be deleted.\n", channel, device,
                     use.where.c_str());
        return true;
    // Leaving the switch leads to the refusal below, so uncertainty is handled like use.
    case Platform::DiskUse::State::Unknown:
        break;
    }
    std::fprintf(stderr, "JBOD %d,%d cannot be deleted: %s.\n", channel, device, MountsUnknownText);
    return true;
}
