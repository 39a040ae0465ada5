// The framework-family side of a hard drive's hot-spare operations: the
// array's manage-spare operation performed on the array's framework device
// with the drives that are to be its spares afterwards.
#pragma once

#include "RaidLib/types/Ret.h"
#include "RaidModel/Interface/tree/DeviceEnums.h"

class AddrCollection;
class QorHardDrive;

namespace QorFrameworkSpares {

Ret createAssigned(QorHardDrive& drive, const AddrCollection& arrays, EnumSpareType type);
Ret deleteAssigned(QorHardDrive& drive, const AddrCollection& arrays);
Ret deleteFirst(QorHardDrive& drive);

} // namespace QorFrameworkSpares
