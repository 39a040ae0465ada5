// What the kernel itself holds of who a unit is: of a SCSI unit the pages
// 80h and 83h it read when it scanned the unit (or rescanned it), kept in
// the unit's sysfs folder; of an NVMe namespace its world wide name and its
// controller's serial number, which the driver read from the controller
// when it found them. They stay readable while the unit no longer answers,
// and they change when another unit is found at the same address, so they
// tell a unit that stopped answering from one that took its place.
#pragma once

#include <string>

namespace Interface {
namespace SysMod {
namespace Discovery {

struct KernelUnitIdentity {
    std::string serialNumber;  // of page 80h, trimmed; of an NVMe namespace its controller's "serial"
    std::string designator;    // the unit's own designator of page 83h, as drive identification reads it
    std::string namespaceName; // an NVMe namespace's "wwid"
};

// The identity the kernel holds of the unit of a volume handle (its field
// UniqueKey, the block device's sysfs folder, whose "device" is the unit's
// folder, of an NVMe namespace its controller's). Empty members where the
// kernel keeps no such page or attribute, the page names none, or the
// handle names no folder under /sys.
KernelUnitIdentity kernelUnitIdentityOf(const std::string& handle);

// False when the two volume handles name two sysfs folders: the kernel
// took the unit away and found one at that node again (a unit it keeps
// stays in its folder). True when they name one, or either names none.
bool sameKernelFolder(const std::string& handle, const std::string& other);

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
