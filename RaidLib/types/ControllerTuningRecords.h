// The records a caller hands to a controller's error-handling and fairness
// settings: a list of error-tunable parameters (a presence mask and one
// value per parameter), and the four I/O fairness parameters.
#pragma once

#include <cstddef>
#include <cstdint>

// Up to 64 error-tunable parameters. Bit i of maskLow (0 to 31) or of
// maskHigh (32 + i) says that parameter i is present; values[i] is its
// value.
struct ERROR_TUNABLE_PARAM_STRUCT {
    static constexpr size_t ParameterCount = 64;
    uint32_t maskLow;
    uint32_t maskHigh;
    int32_t values[ParameterCount];
};
static_assert(sizeof(ERROR_TUNABLE_PARAM_STRUCT) == 264, "error-tunable list is 264 bytes");

// The names of parameters 0 to 12 as the front end shows them.
constexpr const char* const ErrorTunableParameterNames[] = {
    "MAX_ALLOWED_CRC_ERROR_COUNT",
    "CRC_ERROR_DURATION_SEC",
    "MAX_ALLOWED_NOT_READY_COUNT",
    "MAX_ALLOWED_SEL_TIMEOUT_COUNT",
    "MAX_ALLOWED_ASYNC_FREEZE_COUNT",
    "ASYNC_FREEZE_DURATION_SEC",
    "NEXUS_BUSY_DURATION_SEC",
    "MAX_IO_TIMEOUT_SEC",
    "PER_ITERATION_IO_TIMEOUT_SEC",
    "MAX_RETRY_COUNT",
    "ALLOW_BBR_ON_WRITE_FAILURE",
    "MAX_ALLOWED_MEDIUM_ERROR_COUNT",
    "MEDIUM_ERROR_DURATION_SEC",
};

// The I/O fairness parameters, in this order. 255 asks to keep the
// controller's current value.
struct FairnessParamDetails {
    static constexpr uint8_t KeepCurrent = 255;
    uint8_t readIo256KTo512K;
    uint8_t writeIo256KTo512K;
    uint8_t readIoAbove512K;
    uint8_t writeIoAbove512K;
};
static_assert(sizeof(FairnessParamDetails) == 4, "fairness parameters are four bytes");
