// The background verify: starting a verify of all logical drives, its
// priority or period, whether it is on, and finding its job.
#pragma once

#include "fsaapi/base/FsaStatus.h"

#include <cstdint>

class FSAAPI_CONTEXT;

enum : uint32_t {
    CT_VERIFY_CONTAINER = 173,
    CT_GET_CONTAINER_OPTION = 175,
    CT_SET_VERIFY_DELAY = 205,
    CT_GET_VERIFY_DELAY = 206,
};

// fsaSupportedOptions2 bit: the verify period is counted in days.
enum : unsigned {
    FSA_OPT2_VERIFY_DAYS = 26,
};

// The background verify priority; 0 when the adapter reports none.
enum FSA_BG_VERIFY_PRIORITY_TYPE : uint32_t {
    FSA_BG_VERIFY_PRIORITY_NONE = 0,
    FSA_BG_VERIFY_PRIORITY_1 = 1,
    FSA_BG_VERIFY_PRIORITY_2 = 2,
    FSA_BG_VERIFY_PRIORITY_3 = 3,
};

// Starts the verify; `fix` non-zero repairs what it finds. Raises 11 when
// the adapter has no logical drive to verify, 504 for another refusal.
void CT_StartContainerVerify(FSAAPI_CONTEXT* context, uint32_t fix);

// Read the setting: an adapter that does not take the request leaves 0;
// other failures raise 520.
void CT_VerifyGetPriority(FSAAPI_CONTEXT* context, FSA_BG_VERIFY_PRIORITY_TYPE* priorityOut);
void CT_VerifyGetPriorityDays(FSAAPI_CONTEXT* context, uint32_t* daysOut);

// Change the setting; a value out of range, and a refusal, raise 6.
void CT_VerifySetPriority(FSAAPI_CONTEXT* context, uint32_t priority);
void CT_VerifySetPriorityDays(FSAAPI_CONTEXT* context, uint32_t value);

// Whether the background verify is on; raises 520 when it cannot be read.
bool CT_VerifyTaskOn(FSAAPI_CONTEXT* context);
