// Translations of the firmware's bus and device type codes, and the
// drives' wear-out parameters.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

enum : uint32_t {
    CT_SET_WEAROUT_PARAMS = 257,
};

// 1 to 13 stay as they are; anything else is 0.
uint32_t TranslateFwBusTypeToFsaChannel(uint32_t code);
// 1 gives 0; 2, 3 and 4 stay; anything else is 1.
uint32_t TranslateFwDevTypeToFsaDevType(uint32_t code);

// A write call: sends the three words; the exchange's status.
FSA_STATUS FSASetWearOutParams(FSA_HANDLE handle, uint32_t first, uint32_t second, uint32_t third);
