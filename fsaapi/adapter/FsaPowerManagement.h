// The adapter's drive power-management settings: the UTC-to-local time
// difference, the spin-up limits and the stay-awake period. Each is one
// dynamic adapter property set through the setter frame (open mode 1, 3 or
// 6, else 122; 129 while paused).
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

// Properties and record offsets of the power-management settings.
enum : uint32_t {
    DYN_PROP_PM_STAY_AWAKE_OLD = 14,
    DYN_PROP_PM_SPINUP_LIMITS = 15,
    DYN_PROP_PM_STAY_AWAKE = 18,
    DYN_PM_STAY_AWAKE_START = 96,
    DYN_PM_STAY_AWAKE_END = 100,
    DYN_PM_SPINUP_FIRST = 104,
    DYN_PM_SPINUP_SECOND = 108,
};
// Bits of the record's power-management word (stay-awake form).
enum : uint32_t {
    DYN_PM_STAY_AWAKE_ENABLED = 1u << 5,
    DYN_PM_STAY_AWAKE_COUNT_SHIFT = 6,
    DYN_PM_STAY_AWAKE_COUNT_MASK = 0x7F,
};

FSA_STATUS FsaSetPMUTCToLocalTimeDiff(FSA_HANDLE handle, int32_t minutes);
FSA_STATUS FsaSetPMSpinupLimits(FSA_HANDLE handle, uint32_t first, uint32_t second);
// Sets the daily stay-awake period from `start` to `end`. Adapters with the
// newer form take `enable` (on when non-zero and start differs from end)
// and the count's low seven bits; older ones only take the period, sent
// when `enable` is -1 (92 otherwise, nothing sent). Nothing is sent when
// the general information cannot be refreshed; the refresh's status is
// returned.
FSA_STATUS FsaSetPMStayAwakePeriod(FSA_HANDLE handle, uint32_t start, uint32_t end, int32_t enable, uint32_t count);
