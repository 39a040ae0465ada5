#include "fsaapi/ctrequests/adapter/CtLogRequests.h"

#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/base/FsaStatus.h"

#include <cstring>

namespace {

constexpr uint32_t CT_STATUS_NVLOG_OK = 150;
constexpr uint32_t CT_STATUS_NVLOG_END = 151;
constexpr uint32_t NVLOG_ENTRY_SELECTOR = 151;
constexpr uint32_t OBFUSCATION_SELECTOR = 398;
constexpr uint32_t CT_MAX_ENTRY_SIZE = 432;

void raiseNvLogStatus(uint32_t status)
{
    if (status == CT_STATUS_NVLOG_OK)
        return;
    FsaThrow(status == CT_STATUS_NVLOG_END ? FSA_STS_HISTORY_LOG_NOT_FOUND : FSA_STS_HISTORY_LOG_READ_FAILED);
}

void readEntry(FSAAPI_CONTEXT* context, uint32_t index, uint32_t kind, void* entry, uint32_t size)
{
    if (entry == nullptr)
        FsaThrow(FSA_STS_BAD_PARAMETER);
    std::memset(entry, 0, size);
    uint32_t status = index;
    CT_SendReceiveFIB(context, CT_GET_NVLOG_ENTRY, &status, &kind, nullptr, nullptr, 0, entry, size, 1, VM_ContainerConfig);
    raiseNvLogStatus(status);
}

} // namespace

FsaNvLogPosition& FsaNvLogPositionOfProcess()
{
    static FsaNvLogPosition position;
    return position;
}

void CT_GetLogSize(FSAAPI_CONTEXT* context)
{
    FsaApiEntryExit trace("CT_GetLogSize");
    FsaNvLogPosition& position = FsaNvLogPositionOfProcess();
    uint32_t count = position.lineCount;
    uint32_t start = position.startLine;
    CT_SendReceiveFIB(context, CT_GET_LOG_SIZE, &count, &start, nullptr, nullptr, 0, nullptr, 0, 1, VM_ContainerConfig);
    position.lineCount = count;
    position.startLine = start;
}

void CT_NewGetLogSize(FSAAPI_CONTEXT* context, uint32_t* p0, uint32_t* p1, uint32_t* p2, uint32_t subcommand)
{
    FsaApiEntryExit trace("CT_NewGetLogSize");
    CT_SendReceiveFIB(context, subcommand, p0, p1, p2, nullptr, 0, nullptr, 0, 1, VM_ContainerConfig);
}

void CT_GetHistLogSize(FSAAPI_CONTEXT* context, uint32_t* p0, uint32_t* p1, uint32_t* p2, uint32_t subcommand)
{
    FsaApiEntryExit trace("CT_GetHistLogSize");
    CT_SendReceiveFIB(context, subcommand, p0, p1, p2, nullptr, 0, nullptr, 0, 1, VM_ContainerConfig);
}

void CT_GetNvLogEntry(FSAAPI_CONTEXT* context, uint32_t index, uint32_t kind, void* entry)
{
    FsaApiEntryExit trace("CT_GetNvLogEntry");
    readEntry(context, index, kind, entry, CT_NVLOG_ENTRY_SIZE);
}

void CT_GetLegacyNvLogEntry(FSAAPI_CONTEXT* context, uint32_t index, uint32_t kind, void* entry)
{
    FsaApiEntryExit trace("CT_GetLegacyNvLogEntry");
    readEntry(context, index, kind, entry, CT_LEGACY_NVLOG_ENTRY_SIZE);
}

void CT_NewGetNvLogEntry(FSAAPI_CONTEXT* context, uint32_t* p1, uint32_t* size, void* entry, uint32_t subcommand)
{
    FsaApiEntryExit trace("CT_NewGetNvLogEntry");
    // The caller's buffer holds `*size` bytes; an answer never writes more,
    // and a size beyond one container answer is refused.
    if (size == nullptr || entry == nullptr || *size > CT_MAX_ENTRY_SIZE)
        FsaThrow(FSA_STS_BAD_PARAMETER);
    const uint32_t capacity = *size;
    uint32_t status = NVLOG_ENTRY_SELECTOR;
    CT_SendReceiveFIB(context, subcommand, &status, p1, size, nullptr, 0, entry, capacity, 1, VM_ContainerConfig);
    raiseNvLogStatus(status);
}

void CT_SetGetNvLogObfuscationMethod(FSAAPI_CONTEXT* context, uint32_t* method)
{
    FsaApiEntryExit trace("CT_SetGetNvLogObfuscationMethod");
    uint32_t status = OBFUSCATION_SELECTOR;
    uint32_t value = method != nullptr ? *method : 0;
    CT_SendReceiveFIB(context, CT_GET_HIST_LOG_ENTRY, &status, &value, nullptr, nullptr, 0, nullptr, 0, 1,
                      VM_ContainerConfig);
    if (method != nullptr)
        *method = value;
}

void CT_GetSmartLogModuleCount(FSAAPI_CONTEXT* context, uint32_t* status, uint32_t* count, uint32_t* extra,
                               uint32_t subcommand)
{
    FsaApiEntryExit trace("CT_GetSmartLogModuleCount");
    CT_SendReceiveHistBufferFIB(context, subcommand, nullptr, 0, status, count, nullptr, nullptr, extra, nullptr,
                                VM_ContainerConfig);
}

void CT_GetSmartLogStatus(FSAAPI_CONTEXT* context, uint32_t* a1, uint32_t* a2, uint32_t* a3, uint32_t* a4, uint32_t* a5,
                          uint32_t* a6, uint32_t subcommand)
{
    FsaApiEntryExit trace("CT_GetSmartLogStatus");
    CT_SendReceiveHistBufferFIB(context, subcommand, nullptr, 0, a1, a4, a5, a3, a2, a6, VM_ContainerConfig);
}
