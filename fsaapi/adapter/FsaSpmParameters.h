// Reading and setting the parameters of a tunable performance mode (SPM).
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

class FSAAPI_CONTEXT;

constexpr uint32_t AAC_SPM_SIZE = 96;
constexpr uint32_t PERF_MODE_PARAMS_SIZE = 64;
constexpr uint32_t VM_GetSPMParameters = 28;
constexpr uint32_t VM_SetSPMParameters = 29;

// The 96-byte wire record of a performance mode's parameters.
struct AAC_SPM {
    unsigned char bytes[AAC_SPM_SIZE];
};
enum : uint32_t {
    SPM_STATUS = 0,
    SPM_VERSION = 4,
    SPM_MODE = 5,
    SPM_FLAGS = 6,
    SPM_MASK = 8,
    SPM_VALUES = 28,
};

// The caller's 64-byte block of a performance mode's parameters.
struct PERF_MODE_PARAMS {
    unsigned char bytes[PERF_MODE_PARAMS_SIZE];
};
enum : uint32_t {
    PERF_FLAGS = 0,
    PERF_MODE = 2,
    PERF_STATUS = 4,
    PERF_MASK = 8,
    PERF_VALUES = 16,
};

// Reads the parameters of the record's mode into the record: 1, 31, the
// transport's status after one resend, 656, 72 or 654.
FSA_STATUS SendGetSPMParametersFib(FSAAPI_CONTEXT* context, AAC_SPM* record);
FSA_STATUS FsaGetSPMParameters(FSA_HANDLE handle, PERF_MODE_PARAMS* block);
FSA_STATUS FsaGetSPMParametersDefault(FSA_HANDLE handle, PERF_MODE_PARAMS* block);

// Statuses of setting a mode's parameters.
enum : FSA_STATUS {
    FSA_STS_SPM_NOT_TUNABLE = 655,   // the mode is not user-tunable
    FSA_STS_SPM_BAD_MASK = 657,      // the mask names parameters that do not exist
    FSA_STS_SPM_EMPTY_MASK = 658,    // the mask names no parameter
};
// The parameter bits a set request may carry: 0-7 and 32-44.
constexpr uint64_t SPM_SETTABLE_MASK = 0x00001FFF000000FFull;

// Sends `record` as the parameters of its mode: 1, 31 without SPM support,
// the transport's status after one resend, 72 when the adapter refuses.
FSA_STATUS SendSetSPMParametersFib(FSAAPI_CONTEXT* context, const AAC_SPM* record);
// Sets the parameters of the block's mode (byte 2) named by its mask from
// its values, once the adapter reports the mode as user-tunable: 1, 7 for
// a null block, the read's status, 655, 657, 658, or the write's status.
FSA_STATUS FsaSetSPMParameters(FSA_HANDLE handle, const PERF_MODE_PARAMS* block);
