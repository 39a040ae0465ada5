// The frame of the adapter-log calls: read or write kind, with the
// capability bit most of them need.
#pragma once

#include "fsaapi/handles/FsaApiFrame.h"

// fsaSupportedOptions2: the adapter-log requests.
constexpr unsigned FSA_OPT2_ADAPTER_LOGS = 4;

inline FsaCallNeeds FsaAdapterLogCall(FsaCallKind kind, bool needsLogs = true)
{
    FsaCallNeeds needs;
    needs.kind = kind;
    if (needsLogs) {
        needs.optionWord = &FSA_GENERAL_INFO2::fsaSupportedOptions2;
        needs.optionBit = FSA_OPT2_ADAPTER_LOGS;
    }
    return needs;
}
