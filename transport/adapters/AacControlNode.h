// The aacraid controller's control node, found or made under /dev, and the
// supplemental adapter information read through it.
#pragma once

#include "transport/handles/DeviceHandleFields.h"
#include "transport/files/FMDirectory.h"

#include <string>

namespace Core {
namespace SysMod {

// Finds the control node of the controller whose sysfs directory is given:
// "/dev/aac" + the number of aacraid hosts before its own, with the "aac"
// major of /proc/devices. A missing node, or a character node with other
// numbers, is (re)made; anything else at that path is left alone.
bool GetAACNodeName(FMDirectory& directory, std::string& node);

// Reads the controller's virtual device into the Address and ParentAddress
// fields ("SCSI:" bus:target:lun) and the driver revision into DriverVersion.
bool GetSISAdapterInfo(std::string (&table)[HandleFieldCount]);

} // namespace SysMod
} // namespace Core
