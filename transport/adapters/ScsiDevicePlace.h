// Where a SCSI device sits, in terms that do not move with the order in
// which the kernel probed its drivers: the kernel numbers SCSI hosts (and
// virtio devices) in that order, so a device folder such as
// ".../0000:00:04.0/virtio1/host6/target6:0:1/6:0:1:0" names another host
// at the next boot, or after a driver is reloaded.
#pragma once

#include <string>

namespace Interface {
namespace SysMod {
namespace Discovery {

// For the sysfs folder of a SCSI device (its last part "H:C:T:L", below the
// folder "hostH"): the folder of the PCI function the host lies below (of a
// host on no PCI function, the folder that holds the host), "/" and the
// device's host:channel:target:lun with the host counted from the lowest
// numbered SCSI host below that same folder (".../0000:00:04.0/0:0:1:0").
// "" for a folder of another form.
std::string persistentScsiPlace(const std::string& deviceFolder);

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
