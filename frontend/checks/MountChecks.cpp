#include "frontend/checks/MountChecks.h"

#include "RaidModel/Interface/objects/logical/LogicalDrive.h"

const char* const MountsUnknownText = "its mounts cannot be known (no mount table can be read)";

bool mountsUnknown(const LogicalDrive& drive) { return drive.unixmountpoint == "unknown"; }
