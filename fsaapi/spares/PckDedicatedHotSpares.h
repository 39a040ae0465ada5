// The check that dedicated spares can stand in for any member of a logical
// drive: the largest partition of the drive, down through the logical
// drives it is built on, against each spare's free areas.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// Raises `*maximum` to the size in bytes of the largest partition of the
// logical drive at `container`, looking into the logical drives it is
// built on. Raises the failure of the drive's description.
void PCK_InternalGetContainersMaxPartitionSize(FSAAPI_CONTEXT* context, const tag_FSA_CONTAINER* container,
                                               uint64_t* maximum);

// Every one of the `count` devices has a free area at least as large as
// the largest partition of the logical drive at `container`, so that it
// can stand in for any member. Raises 607, or the failure of the slice
// lookup or the drive's description (7 for a null array with devices).
// Returns 1.
FSA_STATUS PCK_ValidateContainerDedicatedHotSpares(FSAAPI_CONTEXT* context, const tag_FSA_CONTAINER* container,
                                                   uint32_t count, const FSA_STORAGE_DEVICE* devices);
