// The adapter's continuous verify: the consistency check the firmware runs
// over its logical drives by itself. Starting, stopping, its priority or
// period, and its state.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

// Actions of FsaVerifyContainer2.
enum : int {
    FSA_VERIFY_START = 0, // start, or resume a suspended verify
    FSA_VERIFY_STOP = 1,
    FSA_VERIFY_SET_PRIORITY = 2,
};

// The verify parameters (132 bytes; only the first two words are used).
struct FSA_VERIFY_PARAMS {
    uint32_t priority;   // non-zero: set this priority
    uint32_t periodDays; // the period in days, used when priority is 0
    uint32_t reserved[31];
};
static_assert(sizeof(FSA_VERIFY_PARAMS) == 132, "verify parameters are 132 bytes");

// The verify's state: whether it is on, and two report words of its job.
// All 0 while the verify is off.
struct FSA_VERIFY_INFO {
    uint32_t on;
    uint32_t report1; // the job's report word at 84 of its task record
    uint32_t report2; // the job's report word at 88
};
static_assert(sizeof(FSA_VERIFY_INFO) == 12, "verify state is three words");

// Starts or resumes (0), stops (1) or sets the priority of (2) the verify.
// 7 for another action or missing parameters, 505 when asked to start a
// verify that runs, 506 when asked to stop one that does not.
FSA_STATUS FsaVerifyContainer2(FSA_HANDLE handle, int action, const FSA_VERIFY_PARAMS* params);
// Starts the verify at priority 1 when `on` is non-zero, else stops it.
FSA_STATUS FsaVerifyContainer(FSA_HANDLE handle, int on);
FSA_STATUS FsaVerifyContainerGetInfo(FSA_HANDLE handle, FSA_VERIFY_INFO* infoOut);
// The state and the parameters (with only the period filled); 7 when
// either pointer is null.
FSA_STATUS FsaVerifyContainerGetInfo2(FSA_HANDLE handle, FSA_VERIFY_INFO* infoOut, FSA_VERIFY_PARAMS* paramsOut);
