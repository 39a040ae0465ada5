/*
 * Decides from the drive's mount-point text whether it may be deleted. Just "empty" and "none"
 * permit it; "unknown" and other text, such as "/data", refuse it with different messages.
 */
#include "frontend/checks/MountChecks.h"

#include "RaidModel/Interface/objects/logical/LogicalDrive.h"

#include <cstdio>

const char* const MountsUnknownText = "its mounts cannot be known (no mount table can be read)";

bool mountsUnknown(const LogicalDrive& drive) { return drive.unixmountpoint == "unknown"; }

bool refusedAsMounted(const LogicalDrive& drive, int number)
{
    const std::string& mount = drive.unixmountpoint;
    if (mount == "empty" || mount == "none")
        return false;
    if (mountsUnknown(drive))
        std::fprintf(stderr, "Logical device %d cannot be deleted: %s.\n", number, MountsUnknownText);
    else
        std::fprintf(stderr, "Logical device %d is mounted on %s and cannot be deleted.\n", number, mount.c_str());
    return true;
}
