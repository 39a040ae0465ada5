// Making a snapshot pair from two logical drives.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// Makes `snapshotDrive` a snapshot of `source` with create operation
// `operation` (0, 1, 6, 7 or 8). Every check runs before the first change;
// a failure after the snapshot drive was moved moves it back. `pairOut`
// (may be null) gets the two drives of the new pair.
FSA_STATUS FsaSnapshotCreate(FSAAPI_CONTEXT* context, uint32_t operation, const tag_FSA_CONTAINER& source,
                             const tag_FSA_CONTAINER& snapshotDrive, tag_FSA_CONTAINER* pairOut);
