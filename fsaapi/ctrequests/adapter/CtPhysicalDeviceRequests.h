// Operations on lists of physical devices and the deletion of drive
// segments.
#pragma once

#include "fsaapi/base/FsaStatus.h"

#include <cstdint>

class FSAAPI_CONTEXT;

enum : uint32_t {
    CT_DELETE_SEGMENTS = 250,
    CT_PHYDEV_OPERATION = 251,
};

// The operation codes of the physical-device operation.
enum QORIO_PHYDEV_OPERATION_LIST : uint8_t {
    QORIO_PHYDEV_INITIALIZE = 0,
    QORIO_PHYDEV_PROTECT = 1,
    QORIO_PHYDEV_UNPROTECT = 2,
    QORIO_PHYDEV_INITIALIZE_ALTERNATE = 3,
};

// The most device handles one drive list carries.
constexpr uint32_t CT_DRIVE_LIST_MAX_HANDLES = 256;

// One stretch of a drive, sent as it stands.
struct QORIO_SEGMENT64_S {
    uint32_t deviceHandle;
    uint32_t reserved;
    uint64_t startBlock;
    uint64_t blockCount;
};
static_assert(sizeof(QORIO_SEGMENT64_S) == 24, "segment record is 24 bytes");

// Runs `operation` on `*count` devices of `handles` (on every device when
// `all` is non-zero). The devices the controller handled come back in
// `handles` with their number in `*count`; 5 when they would not fit the
// caller's `*count`, which then leaves the list unchanged. 6 for CT status
// 226, 37 for any other refusal, 7 for more than 256 handles.
FSA_STATUS CT_QorIoPhyDevOp(FSAAPI_CONTEXT* context, QORIO_PHYDEV_OPERATION_LIST operation, uint32_t* handles,
                            uint32_t* count, uint32_t all);

// Deletes `count` segments; raises the exchange's failure, or 14 when the
// controller refuses.
void CT_DeletePartitions(FSAAPI_CONTEXT* context, uint32_t count, const QORIO_SEGMENT64_S* segments);
