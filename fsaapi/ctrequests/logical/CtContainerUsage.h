// The operating system's usage of a logical drive, for the container layer.
#pragma once

#include "fsaapi/os/container/FaosContainerOs.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// The OS layer's usage of container number `container` (FSA_CU_NONE
// beyond the adapter's container limit); throws 479 when the driver
// cannot be asked.
FSA_CONTAINER_USAGE CT_GetContainerUsage(FSAAPI_CONTEXT* context, uint32_t container);
