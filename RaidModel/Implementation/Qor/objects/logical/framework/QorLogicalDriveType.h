// The kind of logical drive an array is made for on a framework-family
// controller: 0 and 2 a data logical drive (2 is the kind the front end
// uses for one case of RAID 0), 1 an SSD caching logical drive.
#pragma once

#include <cstdint>

enum EnumLogicalDriveType : int32_t {
    LOGICAL_DRIVE_TYPE_DATA = 0,
    LOGICAL_DRIVE_TYPE_SSD_CACHING = 1,
    LOGICAL_DRIVE_TYPE_DATA_SECOND = 2,
};
