#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/base/fib/FsaFib.h"
#include "fsaapi/handles/fib/FsaFibTransport.h"
#include "fsaapi/events/AifEventParsing.h"
#include "fsaapi/nvram/FsaNvram.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr unsigned OPT2_NVRAM_EVENT_LOG = 4; // fsaSupportedOptions2 bit 0x10

// The answer of the event log FIB.
enum : uint32_t {
    LOG_ANSWER_STATUS = 0,
    LOG_ANSWER_RESULT = 8,
    LOG_ANSWER_ECHO = 4,
    LOG_ANSWER_TOTAL = 12,
    LOG_ANNOUNCEMENT_END = 28, // result, total, final status, page handle, page size
};
enum : uint32_t {
    LOG_RESULT_PAGED = 201,
    LOG_RESULT_EMPTY = 366,
};

// The gathered log: the entry count at byte 3, entries from byte 4.
constexpr uint32_t LOG_BUFFER_SIZE = 16384;
constexpr uint32_t LOG_DATA_OFFSET = 3;
constexpr uint32_t LOG_COUNT_OFFSET = 3;
constexpr uint32_t LOG_ENTRIES_OFFSET = 4;
constexpr uint32_t LOG_ENTRY_SIZE = 144;
constexpr uint32_t LOG_ENTRY_TIME = 4;
constexpr uint32_t LOG_ENTRY_EVENT = 8;
constexpr uint32_t LOG_PAGE_SIZE = 432;

constexpr uint32_t ENTRY_SIZE = sizeof(FSA_EVENT_LOG_ENTRY);

const FsaCallNeeds LOG_CALL{FsaCallKind::Read, true, &FSA_GENERAL_INFO2::fsaSupportedOptions2, OPT2_NVRAM_EVENT_LOG};
// Emptying the log destroys what it holds: a changing call.
const FsaCallNeeds RESET_CALL{FsaCallKind::Write, true, &FSA_GENERAL_INFO2::fsaSupportedOptions2,
                              OPT2_NVRAM_EVENT_LOG};

// The paged answer the log FIB announced, as the container-command answer
// whose pages are then fetched: its result, total, final status and page
// handle words, under a container-command header.
_FIB announcementOf(const FsaByteReader& answer)
{
    _FIB paged;
    FsaFibPrepare(paged.bytes, FSA_FIB_SIZE, ContainerCommand, FSA_FIB_PAYLOAD_SIZE);
    FsaByteWriter out = FsaFibPayload(paged.bytes, FSA_FIB_SIZE);
    out.u32(LOG_ANSWER_STATUS, 0);
    out.u32(LOG_ANSWER_ECHO, CT_CONTINUE_DATA);
    for (uint32_t offset = LOG_ANSWER_RESULT; offset < LOG_ANNOUNCEMENT_END; offset += 4)
        out.u32(offset, answer.u32(offset));
    return paged;
}

// Decodes the `count` entries of the gathered log, whose bounds were checked.
std::vector<FSA_EVENT_LOG_ENTRY> decodeEntries(FSAAPI_CONTEXT* context, const FsaByteReader& log, uint32_t count)
{
    std::vector<FSA_EVENT_LOG_ENTRY> entries(count);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = LOG_ENTRIES_OFFSET + static_cast<size_t>(LOG_ENTRY_SIZE) * i;
        FSA_EVENT_LOG_ENTRY& entry = entries[i];
        std::memset(&entry, 0, sizeof entry);
        entry.timeStamp = log.u32(at + LOG_ENTRY_TIME);
        unsigned char record[LOG_ENTRY_SIZE - LOG_ENTRY_EVENT];
        log.copy(at + LOG_ENTRY_EVENT, record, sizeof record);
        ParseAifEventNotifyFib(context, nullptr, record, sizeof record, &entry.eventCode, &entry.details, &entry.group);
    }
    return entries;
}

FSA_STATUS readLog(FSAAPI_CONTEXT* context, FSA_EVENT_LOG_ENTRY* buffer, uint32_t capacity)
{
    if (buffer == nullptr)
        return FSA_STS_BAD_PARAMETER;
    _FIB fib;
    FsaFibPrepare(fib.bytes, FSA_FIB_SIZE, NvsramEventLog, FSA_FIB_PAYLOAD_SIZE);
    const FSA_STATUS sent = FsaInternalSendReceiveFib(context, fib.bytes, 0, FSA_FIB_SIZE);
    if (sent != FSA_STS_SUCCESS)
        return sent;
    const FsaByteReader answer = FsaFibAnswer(fib.bytes, FSA_FIB_SIZE);
    if (answer.u32(LOG_ANSWER_STATUS) != 0)
        return FSA_STS_CT_BAD_STATUS;
    const uint32_t result = answer.u32(LOG_ANSWER_RESULT);
    if (result == LOG_RESULT_EMPTY) {
        if (capacity < 1)
            return FSA_STS_BUFFER_TOO_SMALL;
        buffer->entryCount = 0;
        return FSA_STS_SUCCESS;
    }
    if (result != LOG_RESULT_PAGED)
        return FSA_STS_CT_BAD_RESPONSE;

    const uint32_t total = answer.u32(LOG_ANSWER_TOTAL);
    const uint64_t pages = (static_cast<uint64_t>(total) + LOG_PAGE_SIZE - 1) / LOG_PAGE_SIZE;
    if (capacity < pages * ENTRY_SIZE + 1)
        return FSA_STS_BUFFER_TOO_SMALL;

    std::vector<unsigned char> gathered(LOG_BUFFER_SIZE, 0);
    const _FIB paged = announcementOf(answer);
    const CT_GIVEN_ANSWER announcement{paged.bytes, FSA_FIB_SIZE};
    uint32_t finalStatus = 0;
    const FSA_STATUS fetched =
        CT_SendReceiveFIB(context, CT_CONTINUE_DATA, &finalStatus, nullptr, nullptr, nullptr, 0,
                          gathered.data() + LOG_DATA_OFFSET, LOG_BUFFER_SIZE - LOG_DATA_OFFSET, 0, VM_ContainerConfig,
                          &announcement);
    if (fetched != FSA_STS_SUCCESS)
        return fetched;

    // Only what the adapter announced was delivered: entries beyond it are
    // not in the answer.
    const uint32_t delivered = LOG_DATA_OFFSET + std::min(total, LOG_BUFFER_SIZE - LOG_DATA_OFFSET);
    const FsaByteReader log(gathered.data(), delivered, FSA_STS_CT_BAD_RESPONSE);
    const uint32_t count = log.u8(LOG_COUNT_OFFSET);
    if (!log.has(LOG_ENTRIES_OFFSET, static_cast<size_t>(LOG_ENTRY_SIZE) * count))
        return FSA_STS_CT_BAD_RESPONSE;
    if (static_cast<uint64_t>(count) * ENTRY_SIZE > capacity)
        return FSA_STS_BUFFER_TOO_SMALL;

    const std::vector<FSA_EVENT_LOG_ENTRY> entries = decodeEntries(context, log, count);
    if (count != 0)
        std::memcpy(buffer, entries.data(), static_cast<size_t>(count) * ENTRY_SIZE);
    buffer->entryCount = static_cast<uint8_t>(count);
    return FSA_STS_SUCCESS;
}

} // namespace

FSA_STATUS FsaGetNvramEventLog(FSA_HANDLE handle, FSA_EVENT_LOG_ENTRY* buffer, uint32_t capacity)
{
    return FsaApiCall("FsaGetNvramEventLog", handle, LOG_CALL, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        return readLog(context, buffer, capacity);
    });
}

FSA_STATUS FsaResetNvramEventLog(FSA_HANDLE handle)
{
    return FsaApiCall("FsaResetNvramEventLog", handle, RESET_CALL, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        try {
            _FIB fib;
            FsaFibPrepare(fib.bytes, FSA_FIB_SIZE, ResetNvsramEventLogPointers, FSA_FIB_PAYLOAD_SIZE);
            const FSA_STATUS status = FsaInternalSendReceiveFib(context, fib.bytes, 0, FSA_FIB_SIZE);
            if (status == FSA_STS_SUCCESS)
                FsaDebugPrintf("%s", "FsaResetNvramEventLog: <> return FSA_STS_SUCCESS");
            else
                FsaDebugPrintf("%s", "FsaResetNvramEventLog: <> return FSA_STS_SUCCESS != fsaStatus");
            return status;
        } catch (FSA_STATUS) {
            FsaDebugPrintf("%s", "FsaResetNvramEventLog: <> catch");
            throw;
        }
    });
}
