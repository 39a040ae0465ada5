// The adapter's audible alarm: whether it is enabled or sounding, enabling
// and disabling it, and sounding or silencing it.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

enum : uint32_t {
    FSA_ALARM_OP_GET_ENABLED = 0, // state: 1 enabled, 0 disabled
    FSA_ALARM_OP_SET_ENABLED = 1, // state: 1 enable, 0 disable
    FSA_ALARM_OP_SOUND = 2,       // state: 1 sound (for the mode's time), 0 silence
    FSA_ALARM_OP_GET_SOUNDING = 3, // state: 1 sounding, 0 silent, 2 disabled
};

// Flag bits of the adapter's alarm record.
enum : uint32_t {
    FSA_ALARM_SOUND_ON = 1u << 0,
    FSA_ALARM_ENABLED = 1u << 1,
    FSA_ALARM_SOUNDING = 1u << 2,
};

// The caller's alarm record. For sounding, `mode` picks the time: 2 is two,
// above 2 takes `count`, -1 sounds until silenced.
struct FSA_ALARM_STATE {
    int32_t state;
    int32_t mode;
    int32_t count;
};

// Runs alarm operation `operation` (FSA_ALARM_OP_*) with `record`: 1, 7
// for a bad operation, state or mode (or a null record), 604 without an
// alarm, 122 for a change on an adapter not opened for writing.
FSA_STATUS FsaAlarm(FSA_HANDLE handle, uint32_t operation, FSA_ALARM_STATE* record);
