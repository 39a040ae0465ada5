// The power-management settings of one logical drive.
#pragma once

#include "fsaapi/base/FsaStatus.h"

#include <cstdint>

class FSAAPI_CONTEXT;

enum : uint32_t {
    CT_PM_CONFIGURATION = 246,
};

// The settings record, sent as it stands.
struct PM_CONFIG_DATA_S {
    uint32_t version;  // 1
    uint32_t enabled;  // 1 when power management is on
    uint32_t timer1;
    uint32_t timer2;
    uint32_t timer3;
    uint8_t reserved[428];
};
static_assert(sizeof(PM_CONFIG_DATA_S) == 448, "power-management record is 448 bytes");

// Sends `settings` for logical drive `container`: the exchange's result
// when taken, 92 for an unknown drive, 11 for CT status 12, else 37; 31
// without the adapter's power-management option or without a record.
FSA_STATUS CT_SetPowerManagement(FSAAPI_CONTEXT* context, uint32_t container, const PM_CONFIG_DATA_S* settings);
