// How a check or a cache lookup reports a failure: raised as the call's
// FSA_STATUS, or returned as its result.
#pragma once

#include <cstdint>

// 0 raises the status, any other value returns it as the check's result.
typedef uint32_t FSA_THROW_MODE;
enum : FSA_THROW_MODE {
    FSA_THROW_ON_FAILURE = 0,
    FSA_RETURN_ON_FAILURE = 1,
};
