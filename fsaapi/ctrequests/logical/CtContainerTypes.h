// The controller's logical-device type codes as the API's logical-drive
// types.
#pragma once

#include <cstdint>

// From the logical-device type of the adapter's configuration snapshot.
uint32_t CT_ConvertQorIoLogDevType(uint32_t code);
// From the controller's older RAID type code.
uint32_t CT_GetFsaCtrType(uint32_t code);
