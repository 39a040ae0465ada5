// The controller's NV log and history log through container commands, and
// the process-wide NV log position the log readers share.
#pragma once

#include "fsaapi/base/FsaStatus.h"

#include <atomic>
#include <cstdint>

class FSAAPI_CONTEXT;

enum : uint32_t {
    CT_GET_NVLOG_ENTRY = 57,
    CT_GET_LOG_SIZE = 189,
    CT_GET_HIST_LOG_SIZE = 231,
    CT_GET_HIST_LOG_ENTRY = 232,
    CT_GET_SMART_LOG = 263,
};

constexpr uint32_t CT_NVLOG_ENTRY_SIZE = 101;
constexpr uint32_t CT_LEGACY_NVLOG_ENTRY_SIZE = 61;

// The NV log line count (100 at start) and start line (0 at start), shared
// by all adapters and overwritten by CT_GetLogSize.
struct FsaNvLogPosition {
    std::atomic<uint32_t> lineCount{100};
    std::atomic<uint32_t> startLine{0};
};
FsaNvLogPosition& FsaNvLogPositionOfProcess();

void CT_GetLogSize(FSAAPI_CONTEXT* context);
void CT_NewGetLogSize(FSAAPI_CONTEXT* context, uint32_t* p0, uint32_t* p1, uint32_t* p2, uint32_t subcommand);
void CT_GetHistLogSize(FSAAPI_CONTEXT* context, uint32_t* p0, uint32_t* p1, uint32_t* p2, uint32_t subcommand);
// One NV log entry of 101 bytes (61 for the legacy form) into `entry`.
void CT_GetNvLogEntry(FSAAPI_CONTEXT* context, uint32_t index, uint32_t kind, void* entry);
void CT_GetLegacyNvLogEntry(FSAAPI_CONTEXT* context, uint32_t index, uint32_t kind, void* entry);
// One entry of `*size` bytes (at most 432) with `subcommand`; `p1` and
// `size` in and out.
void CT_NewGetNvLogEntry(FSAAPI_CONTEXT* context, uint32_t* p1, uint32_t* size, void* entry, uint32_t subcommand);
void CT_SetGetNvLogObfuscationMethod(FSAAPI_CONTEXT* context, uint32_t* method);
void CT_GetSmartLogModuleCount(FSAAPI_CONTEXT* context, uint32_t* status, uint32_t* count, uint32_t* extra,
                               uint32_t subcommand);
void CT_GetSmartLogStatus(FSAAPI_CONTEXT* context, uint32_t* a1, uint32_t* a2, uint32_t* a3, uint32_t* a4, uint32_t* a5,
                          uint32_t* a6, uint32_t subcommand);
