/*
 * Runs the four NVRAM and battery operations behind one public call. FsaNvram classes the
 * operation as Read or Write, and runOperation then carries it out. Reading the state and starting
 * a recondition go through nvramRequest and FS_SendReceiveFib, orphaned buffers through the
 * container cache settings' function, and a new battery through a battery control command. The
 * record is output when the state is read but input when a battery is replaced.
 */
#include "fsaapi/nvram/FsaNvram.h"

#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/base/fib/FsaFib.h"
#include "fsaapi/handles/fib/FsaFibTransport.h"
#include "fsaapi/devicerequest/ScsiSendFib.h"
#include "fsaapi/logical/changes/FsaContainerCacheSettings.h"
#include "fsaapi/nvram/NvramScsiMethod.h"

#include <cstring>

namespace {

// The NVRAM file-system request and its answer.
constexpr uint32_t NVRAM_REQUEST_SIZE = 56;
constexpr uint32_t NVRAM_REQUEST_KIND = 30;
enum : uint32_t {
    NVRAM_SUB_READ_STATE = 1,
    NVRAM_SUB_START_RECONDITION = 10,
};
enum : uint32_t {
    NVRAM_ANSWER_STATUS = 0,
    NVRAM_ANSWER_REFUSAL = 4,
    NVRAM_ANSWER_NVRAM_STATE = 8,
    NVRAM_ANSWER_BATTERY_STATE = 12,
    NVRAM_ANSWER_SIZE = 16,
};

constexpr uint32_t NVRAM_STATE_ORPHANS = 2;
// Also the cap for state codes: this value and anything above it are reported as 4.
constexpr uint32_t NVRAM_STATE_UNKNOWN = 4;

// Sends NVRAM `subcommand` and checks the answer: 1, 166 or 167.
FSA_STATUS nvramRequest(FSAAPI_CONTEXT* context, uint32_t subcommand, unsigned char (&answer)[NVRAM_ANSWER_SIZE])
{
    // Only the first 8 of the 56 bytes are filled; the rest goes out as zeros.
    unsigned char request[NVRAM_REQUEST_SIZE] = {};
    FsaByteWriter out(request, sizeof request);
    out.u32(0, NVRAM_REQUEST_KIND);
    out.u32(4, subcommand);
    const FSA_STATUS sent = FS_SendReceiveFib(context, request, sizeof request, answer, sizeof answer);
    if (sent != FSA_STS_SUCCESS)
        return sent;
    const FsaByteReader in(answer, sizeof answer);
    // The status word is judged first, so an answer with both words set counts as failed, not as
    // refused.
    if (in.u32(NVRAM_ANSWER_STATUS) != 0)
        return FSA_STS_NVRAM_FAILED;
    if (in.u32(NVRAM_ANSWER_REFUSAL) != 0)
        return FSA_STS_NVRAM_RECONDITION_REFUSED;
    return FSA_STS_SUCCESS;
}

// Translates the adapter's battery code into the record's numbering: 1 becomes 2, 3 stays 3, 4
// becomes 1, and other codes, 2 among them, become 0.
uint32_t batteryStateOf(uint32_t code)
{
    switch (code) {
    case 1:
        return 2;
    case 3:
        return 3;
    case 4:
        return 1;
    default:
        return 0;
    }
}

// Fills the record only after both queries have succeeded, so a failure leaves the caller's values
// untouched.
FSA_STATUS readState(FSA_HANDLE handle, FSAAPI_CONTEXT* context, FSA_NVRAM_INFO& record)
{
    const FSA_STATUS orphans = FsaAreThereOphanRawBuffers(handle, 0);
    // Three outcomes are told apart: success means there are orphaned buffers, 0 means there are
    // none, and anything else is an error that ends the read.
    if (orphans != FSA_STS_SUCCESS && orphans != 0)
        return orphans;
    unsigned char answer[NVRAM_ANSWER_SIZE] = {};
    const FSA_STATUS status = nvramRequest(context, NVRAM_SUB_READ_STATE, answer);
    if (status != FSA_STS_SUCCESS)
        return status;
    const FsaByteReader in(answer, sizeof answer);
    const uint32_t nvram = in.u32(NVRAM_ANSWER_NVRAM_STATE);
    // Orphaned buffers take precedence over the state the adapter reports. Without them a code of
    // 3 stays 3, while 9 becomes 4.
    if (orphans == FSA_STS_SUCCESS)
        record.nvramState = NVRAM_STATE_ORPHANS;
    else
        record.nvramState = nvram < NVRAM_STATE_UNKNOWN ? nvram : NVRAM_STATE_UNKNOWN;
    record.batteryState = batteryStateOf(in.u32(NVRAM_ANSWER_BATTERY_STATE));
    // The adapter keeps these two beyond what one FIB answer carries: they
    // are reported as 0 rather than left as the caller had them.
    record.value3 = 0;
    record.value4 = 0;
    return FSA_STS_SUCCESS;
}

FSA_STATUS runOperation(FSA_HANDLE handle, FSAAPI_CONTEXT* context, uint32_t operation, FSA_NVRAM_INFO* record)
{
    switch (operation) {
    case FSA_NVO_GET_INFO:
        if (record == nullptr)
            return FSA_STS_BAD_PARAMETER;
        return readState(handle, context, *record);
    case FSA_NVO_DISCARD_ORPHAN_BUFFERS: {
        const FSA_STATUS released = FsaAreThereOphanRawBuffers(handle, 1);
        // Having nothing to discard is no failure, so 0 is turned into success.
        return released == 0 ? FSA_STS_SUCCESS : released;
    }
    case FSA_NVO_START_BATT_RECONDITION: {
        if (NvramNoSoftwareRecondition(context))
            return FSA_STS_NO_SOFTWARE_RECONDITION;
        unsigned char answer[NVRAM_ANSWER_SIZE] = {};
        // Only the status is of use here; the answer buffer is there because nvramRequest checks
        // its first two words.
        return nvramRequest(context, NVRAM_SUB_START_RECONDITION, answer);
    }
    case FSA_NVO_NEW_BATTERY:
        if (record == nullptr)
            return FSA_STS_BAD_PARAMETER;
        if (NvramSelfManagedBattery(context))
            return FSA_STS_NO_BATTERY_REPLACEMENT;
        return NVRAM_NewBattery(context, record->newBatteryValue);
    default:
        return FSA_STS_INVALID_REQUEST;
    }
}

// Has to be kept in step with the switch in runOperation: a changing operation missing here would
// run as a Read call. Unknown operations count as Read and are then rejected.
bool changesAdapter(uint32_t operation)
{
    return operation == FSA_NVO_DISCARD_ORPHAN_BUFFERS || operation == FSA_NVO_START_BATT_RECONDITION ||
           operation == FSA_NVO_NEW_BATTERY;
}

} // namespace

FSA_STATUS FS_SendReceiveFib(FSAAPI_CONTEXT* context, const void* request, uint32_t requestLength, void* answer,
                             uint32_t answerLength)
{
    FsaApiEntryExit trace("FS_SendReceiveFib");
    // The length limit also keeps the narrowing to 16 bits below from losing anything. Null
    // pointers are accepted where their length is 0.
    if (context == nullptr || requestLength > FSA_FIB_PAYLOAD_SIZE || (requestLength != 0 && request == nullptr) ||
        (answerLength != 0 && answer == nullptr))
        return FSA_STS_BAD_PARAMETER;
    _FIB fib;
    FsaFibPrepare(fib.bytes, FSA_FIB_SIZE, NuFileSystem, static_cast<uint16_t>(requestLength));
    FsaFibPayload(fib.bytes, FSA_FIB_SIZE).copy(0, request, requestLength);
    // The same FIB carries the request out and the answer back, so the request's bytes are not to
    // be relied on afterwards.
    const FSA_STATUS sent = FsaInternalSendReceiveFib(context, fib.bytes, 0, FSA_FIB_SIZE);
    if (sent != FSA_STS_SUCCESS)
        return sent;
    const FsaByteReader in = FsaFibAnswer(fib.bytes, FSA_FIB_SIZE);
    // An answer shorter than the caller asked for is an error, and nothing is copied in that case.
    if (answerLength > in.size())
        return FSA_STS_BAD_PARAMETER;
    in.copy(0, answer, answerLength);
    return FSA_STS_SUCCESS;
}

FSA_STATUS NVRAM_NewBattery(FSAAPI_CONTEXT* context, uint32_t value)
{
    FsaApiEntryExit trace("NVRAM_NewBattery");
    NvramScsiMethodHold method(context);
    unsigned char data[2] = {};
    // Only the low 16 bits are sent: 0x12345 goes out as 0x2345.
    FsaByteWriter(data, sizeof data).u16(0, static_cast<uint16_t>(value));
    const FSA_STATUS status = SCSI_sendfib(context, 0, BATTERY_CTL_NEW_BATTERY, data, sizeof data, 0);
    // Every failure of the command is reported as the one new-battery status; the underlying code
    // is not kept.
    return status == FSA_STS_SUCCESS ? status : static_cast<FSA_STATUS>(FSA_STS_NVRAM_NEW_BATTERY_FAILED);
}

FSA_STATUS FsaNvram(FSA_HANDLE handle, uint32_t operation, FSA_NVRAM_INFO* record)
{
    const FsaCallNeeds needs{changesAdapter(operation) ? FsaCallKind::Write : FsaCallKind::Read};
    return FsaApiCall("FsaNvram", handle, needs, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        return runOperation(handle, context, operation, record);
    });
}
