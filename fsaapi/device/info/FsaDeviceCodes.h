// The drives' wear-out parameters.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

enum : uint32_t {
    CT_SET_WEAROUT_PARAMS = 257,
};

// A write call: sends the three words; the exchange's status.
FSA_STATUS FSASetWearOutParams(FSA_HANDLE handle, uint32_t first, uint32_t second, uint32_t third);
