// The dead-drive log and the drive error table, read and cleared through
// the drive-log container commands.
#include "fsaapi/adapterlogs/FsaAdapterLogs.h"
#include "fsaapi/adapterlogs/FsaAdapterLogsFrame.h"
#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/base/fib/FsaBytes.h"

#include <algorithm>
#include <cstring>

namespace {

enum : uint32_t {
    LOG_CLEAR_ERRORS = 1,
    LOG_ERROR_COUNT = 2,
    LOG_ERROR_ENTRIES = 3,
    LOG_CLEAR_DEAD = 5,
    LOG_DEAD_COUNT = 6,
    LOG_DEAD_HEADER = 7,
    LOG_DEAD_ENTRIES = 8,
    LOG_ERROR_TABLE = 12,
    LOG_ERROR_TABLE_SIZE = 14,
};

constexpr uint32_t HEADER_FORMAT = 16;
constexpr uint16_t FORMAT_COUNTED = 0;
constexpr uint16_t FORMAT_HEADED = 1;

struct LogWords {
    uint32_t p0 = 0, p1 = 0, p2 = 0;
};

// One drive-log request; the thrown form raises a failed exchange.
FSA_STATUS logRequest(FSAAPI_CONTEXT* context, uint32_t subcommand, LogWords& words, void* answer = nullptr,
                      uint32_t answerSize = 0, int throwOnError = 1, uint32_t* delivered = nullptr)
{
    return CT_SendReceiveFIB(context, subcommand, &words.p0, &words.p1, &words.p2, nullptr, 0, answer, answerSize,
                             throwOnError, VM_DrvErrTblLog, nullptr, nullptr, delivered);
}

// The number of entries the adapter holds: the count request's second word.
uint32_t entryCount(FSAAPI_CONTEXT* context, uint32_t subcommand)
{
    LogWords words;
    logRequest(context, subcommand, words);
    return words.p1;
}

// Fetches min(room, number) entries of `entrySize` bytes and tells how
// many of them the adapter answered whole, or only tells the number when
// nothing can be fetched.
FSA_STATUS readEntries(FSAAPI_CONTEXT* context, uint32_t countRequest, uint32_t entriesRequest, uint32_t entrySize,
                       uint32_t* count, void* entries)
{
    if (count == nullptr)
        return FSA_STS_BAD_PARAMETER;
    const uint32_t number = entryCount(context, countRequest);
    if (entries == nullptr || *count == 0 || number == 0) {
        *count = number;
        return FSA_STS_SUCCESS;
    }
    const uint32_t fetched = std::min(*count, number);
    LogWords words;
    words.p1 = fetched;
    uint32_t delivered = 0;
    logRequest(context, entriesRequest, words, entries, fetched * entrySize, 1, &delivered);
    *count = std::min(fetched, delivered / entrySize);
    return FSA_STS_SUCCESS;
}

} // namespace

FSA_STATUS FsaGetDeadDriveLog(FSA_HANDLE handle, uint32_t* count, void* entries)
{
    return FsaApiCall("FsaGetDeadDriveLog", handle, FsaAdapterLogCall(FsaCallKind::Read),
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
                          return readEntries(context, LOG_DEAD_COUNT, LOG_DEAD_ENTRIES, FSA_DEAD_DRIVE_ENTRY_SIZE,
                                             count, entries);
                      });
}

FSA_STATUS FsaGetDeadDriveLog2(FSA_HANDLE handle, void* header, void* entries, uint32_t* length)
{
    return FsaApiCall("FsaGetDeadDriveLog2", handle, FsaAdapterLogCall(FsaCallKind::Read),
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
                          if (header == nullptr || length == nullptr)
                              return FSA_STS_BAD_PARAMETER;
                          unsigned char head[FSA_DEAD_DRIVE_HEADER_SIZE] = {};
                          LogWords words;
                          logRequest(context, LOG_DEAD_HEADER, words, head, sizeof head);
                          FsaByteWriter out(head, sizeof head);
                          const uint16_t format = out.reader().u16(HEADER_FORMAT);
                          uint32_t number = out.reader().u32(0);
                          uint64_t needed = *length;
                          if (format == FORMAT_COUNTED) {
                              number = entryCount(context, LOG_DEAD_COUNT);
                              out.u32(0, number);
                              needed = static_cast<uint64_t>(number) * FSA_DEAD_DRIVE_ENTRY_SIZE;
                          } else if (format == FORMAT_HEADED) {
                              needed = static_cast<uint64_t>(number) * FSA_DEAD_DRIVE_ENTRY_SIZE_V1;
                          }
                          std::memcpy(header, head, sizeof head);
                          if (needed > UINT32_MAX)
                              return FSA_STS_BAD_ADAPTER_ANSWER;
                          if (entries == nullptr || *length < needed) {
                              *length = static_cast<uint32_t>(needed);
                              return FSA_STS_BUFFER_TOO_SMALL;
                          }
                          if (number == 0) {
                              *length = 0;
                              return FSA_STS_SUCCESS;
                          }
                          // The length goes back as the bytes the adapter
                          // answered: the entries past them are only the
                          // cleared buffer.
                          std::memset(entries, 0, *length);
                          LogWords fetch;
                          fetch.p1 = number;
                          logRequest(context, LOG_DEAD_ENTRIES, fetch, entries, *length, 1, length);
                          return FSA_STS_SUCCESS;
                      });
}

FSA_STATUS FsaClearDeadDriveLog(FSA_HANDLE handle)
{
    return FsaApiCall("FsaClearDeadDriveLog", handle, FsaAdapterLogCall(FsaCallKind::Write),
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
                          LogWords words;
                          return logRequest(context, LOG_CLEAR_DEAD, words);
                      });
}

FSA_STATUS FsaGetDriveErrorTableSize(FSA_HANDLE handle, uint32_t* size)
{
    return FsaApiCall("FsaGetDriveErrorTableSize", handle, FsaAdapterLogCall(FsaCallKind::Read),
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
                          if (size == nullptr)
                              return FSA_STS_BAD_PARAMETER;
                          *size = 0;
                          LogWords words;
                          const FSA_STATUS status = logRequest(context, LOG_ERROR_TABLE_SIZE, words, nullptr, 0, 0);
                          if (status == FSA_STS_SUCCESS)
                              *size = words.p1;
                          return status;
                      });
}

FSA_STATUS FsaGetDriveErrorTable2(FSA_HANDLE handle, uint32_t size, void* table, uint32_t* delivered)
{
    if (size == 0)
        return FSA_STS_BAD_PARAMETER;
    return FsaApiCall("FsaGetDriveErrorTable2", handle, FsaAdapterLogCall(FsaCallKind::Read),
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
                          if (table == nullptr)
                              return FSA_STS_BAD_PARAMETER;
                          LogWords words;
                          uint32_t answered = 0;
                          const FSA_STATUS status =
                              logRequest(context, LOG_ERROR_TABLE, words, table, size, 0, &answered);
                          if (delivered != nullptr)
                              *delivered = status == FSA_STS_SUCCESS ? std::min(answered, size) : 0;
                          return status;
                      });
}

FSA_STATUS FsaGetDriveErrorTable(FSA_HANDLE handle, uint32_t* count, void* entries)
{
    return FsaApiCall("FsaGetDriveErrorTable", handle, FsaAdapterLogCall(FsaCallKind::Read),
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
                          return readEntries(context, LOG_ERROR_COUNT, LOG_ERROR_ENTRIES, FSA_DRIVE_ERROR_ENTRY_SIZE,
                                             count, entries);
                      });
}

FSA_STATUS FsaClearDriveErrorTable(FSA_HANDLE handle, int32_t channel, int32_t device, uint32_t value)
{
    return FsaApiCall("FsaClearDriveErrorTable", handle, FsaAdapterLogCall(FsaCallKind::Write),
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
                          LogWords words;
                          if (channel != FSA_DRIVE_ERROR_ALL && device != FSA_DRIVE_ERROR_ALL)
                              words.p1 = ((static_cast<uint32_t>(channel) & 0xFF) << 16) |
                                         (static_cast<uint32_t>(device) & 0xFFFF);
                          words.p2 = value;
                          return logRequest(context, LOG_CLEAR_ERRORS, words);
                      });
}
