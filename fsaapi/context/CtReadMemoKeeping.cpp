/*
 * Judges which requests leave an adapter's kept answers standing, and answers repeated reads from
 * them. A FIB or SCSI pass-through not recognised as a pure read drops the whole memo. The
 * remembering functions build a key and hand it to remembered(), which sends outside the lock on a
 * miss and keeps the answer only if no drop came in between. Memo state is reached under
 * g_memoLock, which is not recursive, so a function holding it must not call another that takes
 * it.
 */
#include "fsaapi/context/CtReadMemoKeeping.h"

#include "fsaapi/base/fib/FsaControlCodes.h"
#include "fsaapi/base/fib/FsaFib.h"
#include "fsaapi/base/tracing/FsaCodeNames.h"
#include "fsaapi/context/CtReadMemoStore.h"

#include <array>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

using namespace CtReadMemoStore;

namespace {

// Container subcommands that only read, by the form of their names.
constexpr const char* ReadPrefixes[] = {"CT_GET_", "CT_READ_", "CT_CID_TO_", "CT_PAR_TO_", "CT_IS_"};
constexpr const char* ReadNames[] = {
    "CT_32BITS_UID_TO_CID", "CT_64BITS_UID_TO_CID", "CT_CONTINUE_DATA",     "CT_STOP_DATA",
    "CT_CONTAINER_EXISTS",  "CT_CACHE_STAT",        "CT_SLICE_SIZE",        "CT_MIRROR_STATUS",
    "CT_COPY_STATUS",       "CT_COPY_STATUS_64",    "CT_NV_PARAM_SIZE",     "CT_COMMON_PARAM_SIZE",
    "CT_PLATFORM_PARAM_SIZE", "CT_CHECK_CONFLICTS", "CT_CHECK_CONFLICT_UID", "CT_CONTAINER_UID_CHECK",
    "CT_CONTAINER_OPTIONS", // asked here only to read the adapter's options
    "CT_CONTAINER_OPTIONS_500", "CT_ALARM_GET_STATE",
};
// The subcommand table names codes below this one; the rest are unknown.
constexpr uint32_t KnownSubcommands = 255;

// A name on neither list counts as a change. That costs only a repeated read, whereas listing a
// name that writes would leave stale answers standing.
bool subcommandNameOnlyReads(const char* name)
{
    for (const char* prefix : ReadPrefixes)
        if (std::strncmp(name, prefix, std::strlen(prefix)) == 0)
            return true;
    for (const char* read : ReadNames)
        if (std::strcmp(name, read) == 0)
            return true;
    return false;
}

// Every FIB sent is judged: the names of the known subcommands are judged
// once, into a table.
bool subcommandOnlyReads(uint32_t subcommand)
{
    // Filled by the first call; the language makes concurrent first callers wait until the table
    // is complete.
    static const std::array<bool, KnownSubcommands> reads = [] {
        std::array<bool, KnownSubcommands> table{};
        for (uint32_t code = 0; code < KnownSubcommands; ++code)
            table[code] = subcommandNameOnlyReads(FSA_API_XLATE_CT_SUBCMD(code));
        return table;
    }();
    // The range test must come first: 254 is the last slot, and a subcommand of 255 or more is
    // answered false without indexing.
    return subcommand < KnownSubcommands && reads[subcommand];
}

// Device control commands (VM_Ioctl) that only read, by the form of their
// names.
constexpr const char* ControlReadPrefixes[] = {"Get", "Enhanced"};
constexpr const char* ControlReadNames[] = {
    "BusTargetLun_to_DeviceHandle", "DeviceHandle_to_BusTargetLun", "ReadModePage", "ReadDriveParameter",
    "Check_Task_Progress",          "CsmiGetPhyInfo",               "CsmiSataSignature", "IdentifyDisk",
    "RequestSense",
};
constexpr uint32_t VmIoctl = 3;
constexpr uint32_t ControlCommandOffset = 16;

// The battery's state reads, sent as device control commands the name
// table does not know.
constexpr uint32_t BatteryReads[] = {
    BATTERY_CTL_BASIC, BATTERY_CTL_EXTENDED, BATTERY_CTL_SERIAL, BATTERY_CTL_SPECIFICATION, BATTERY_CTL_STATUS_REPORT,
};

bool controlJudgedOnlyReads(uint32_t command)
{
    // Tested before the name look-up, which would reject these codes as "Unknown".
    for (uint32_t read : BatteryReads)
        if (command == read)
            return true;
    const char* name = FSA_API_XLATE_IOCTL_SUBCMD(command);
    if (std::strcmp(name, "Unknown") == 0)
        return false;
    for (const char* prefix : ControlReadPrefixes)
        if (std::strncmp(name, prefix, std::strlen(prefix)) == 0)
            return true;
    for (const char* read : ControlReadNames)
        if (std::strcmp(name, read) == 0)
            return true;
    return false;
}

// The control commands the name table knows lie below this one; they are
// judged once, into a table, the rest each time.
constexpr uint32_t TabledControlCommands = 256;

bool controlOnlyReads(uint32_t command)
{
    static const std::array<bool, TabledControlCommands> reads = [] {
        std::array<bool, TabledControlCommands> table{};
        for (uint32_t code = 0; code < TabledControlCommands; ++code)
            table[code] = controlJudgedOnlyReads(code);
        return table;
    }();
    // Both branches give the verdict of controlJudgedOnlyReads: command 255 comes from the table,
    // 256 is judged on the spot.
    return command < TabledControlCommands ? reads[command] : controlJudgedOnlyReads(command);
}

// The flash control carries its operation in its data (payload offset 28):
// the identify request and the two chunk read-backs only read.
constexpr uint32_t FlashOperationOffset = 28;

bool flashOperationOnlyReads(uint32_t operation)
{
    return operation == FLASH_OP_IDENTIFY || operation == FLASH_OP_READ_CHUNK || operation == FLASH_OP_READ_CHUNK_SECOND;
}

// FIB commands that ask the adapter about itself and change nothing.
constexpr uint16_t InformationRequests[] = {
    AifRequest,         CheckRevision,          RequestAdapterInfo, IsAdapterPaused, RequestSupplementAdapterInfo,
    RequestSupplementAdapterInfoExt, RequestConnectorMap, AdapterEnvironmentInfo, GetMfgPcbaSN, RequestPowerBackupInfo,
};

bool fibOnlyReads(const void* fib, uint32_t size)
{
    // The 8 bytes past the header are the payload words at 0 and 4, read below without a further
    // check. Deeper offsets are tested with has() first. A missing or short FIB counts as a
    // change.
    if (fib == nullptr || size < FSA_FIB_HEADER_SIZE + 8)
        return false;
    const FsaByteReader header(fib, size);
    const uint16_t command = header.u16(FIB_COMMAND);
    // Other commands are judged by the command word alone; only a ContainerCommand has its payload
    // examined.
    if (command != ContainerCommand) {
        for (uint16_t request : InformationRequests)
            if (command == request)
                return true;
        return false;
    }
    const FsaByteReader payload = FsaFibAnswer(fib, size);
    const uint32_t vm = payload.u32(0);
    if (vm == VM_GetDynAdapProps)
        return true;
    if (vm == VmIoctl) {
        if (!payload.has(ControlCommandOffset, 4))
            return false;
        const uint32_t command = payload.u32(ControlCommandOffset);
        // Taken out before the name judgement because this one command both reads and writes,
        // depending on its operation word. A payload too short to hold that word counts as a
        // change.
        if (command == FlashNewCode)
            return payload.has(FlashOperationOffset, 4) && flashOperationOnlyReads(payload.u32(FlashOperationOffset));
        return controlOnlyReads(command);
    }
    // The second payload word is taken as a subcommand only under VM_ContainerConfig; any other
    // first word that gets here counts as a change.
    return vm == VM_ContainerConfig && subcommandOnlyReads(payload.u32(4));
}

FSA_STATUS controlRead(FSAAPI_CONTEXT* context, Describes what, uint32_t handle, uint32_t command, void* data,
                       uint32_t length, const std::function<FSA_STATUS()>& send)
{
    // Without a context there is no memo, and a null buffer with a length gives no request bytes
    // to form a key from, so both go straight to the sender.
    if (context == nullptr || (data == nullptr && length != 0))
        return send();
    // The data is the request: it is looked at before the answer overwrites
    // it, and kept only once the answer came.
    const std::string request = bytesOf(data, length);
    // The key holds only a view of `request`, so that copy must live until remembered() returns; a
    // view of `data` would change once the answer overwrote it. The mark keeps control command 5
    // (word 0x80000005) apart from container subcommand 5.
    const CtReadMemo::Key key{{ControlReadMark | command, handle, 0, length}, request};
    return remembered(
        context, what, key, send,
        [&](const CtReadMemo::Answer& kept) {
            // The length is part of the key, so a kept answer has exactly `length` bytes. With
            // length 0 `data` may be null and must not reach memcpy.
            if (length != 0)
                std::memcpy(data, kept.bytes.data(), length);
        },
        [&](CtReadMemo::Answer& kept) { kept.bytes = bytesOf(data, length); });
}

// The request view is empty, so the key can be returned by value without pointing at anything
// short-lived. Command 703 gives the subcommand word 0x400002BF.
CtReadMemo::Key informationKey(uint16_t command)
{
    return CtReadMemo::Key{{InformationMark | command, 0, 0, FSA_FIB_PAYLOAD_SIZE}, std::string_view()};
}

// Narrower than InformationRequests: the other commands there do not drop the memo, but their
// answers are not kept.
bool keptInformation(uint16_t command) { return command == RequestAdapterInfo || command == RequestSupplementAdapterInfo; }

// Copies the full payload size whatever the answer filled, so the caller's FIB must extend that
// far past its header.
std::string payloadOf(const void* fib)
{
    return std::string(reinterpret_cast<const char*>(fib) + FSA_FIB_HEADER_SIZE, FSA_FIB_PAYLOAD_SIZE);
}

} // namespace

FSA_STATUS CtRememberedControlRead(FSAAPI_CONTEXT* context, uint32_t handle, uint32_t command, void* data,
                                   uint32_t length, const std::function<FSA_STATUS()>& send)
{
    return controlRead(context, Describes::Configuration, handle, command, data, length, send);
}

// Uses the same keys as CtRememberedControlRead but the other store, so neither finds the other's
// answers. A given command should stay with one of the two.
FSA_STATUS CtRememberedAdapterControlRead(FSAAPI_CONTEXT* context, uint32_t handle, uint32_t command, void* data,
                                          uint32_t length, const std::function<FSA_STATUS()>& send)
{
    return controlRead(context, Describes::Adapter, handle, command, data, length, send);
}

FSA_STATUS CtRememberedInformationFib(FSAAPI_CONTEXT* context, uint16_t command, void* fib,
                                      const std::function<FSA_STATUS()>& send)
{
    if (context == nullptr || fib == nullptr || !keptInformation(command))
        return send();
    unsigned char* bytes = static_cast<unsigned char*>(fib);
    // A hit restores only the payload; the FIB header stays as the caller built it.
    return remembered(
        context, Describes::Adapter, informationKey(command), send,
        [&](const CtReadMemo::Answer& kept) {
            std::memcpy(bytes + FSA_FIB_HEADER_SIZE, kept.bytes.data(), FSA_FIB_PAYLOAD_SIZE);
        },
        [&](CtReadMemo::Answer& kept) { kept.bytes = payloadOf(fib); });
}

void CtKeepInformationAnswer(FSAAPI_CONTEXT* context, uint16_t command, const void* fib)
{
    if (context == nullptr || fib == nullptr || !keptInformation(command))
        return;
    std::lock_guard<std::mutex> hold(g_memoLock);
    CtReadMemo& memo = memoOf(context);
    // Must precede the keeping() test, since a drop clears openHold. It also brings the sleep
    // count up to date, so that the next look-up does not discard the answer stored below.
    dropIfSlept(memo);
    if (!keeping(memo, Describes::Adapter))
        return;
    CtReadMemo::Answer answer;
    answer.bytes = payloadOf(fib);
    // KeyView refers to the key without copying it, hence a named local rather than a temporary.
    const CtReadMemo::Key key = informationKey(command);
    keepIn(memo.adapterAnswers, KeyView(key), std::move(answer));
}

void CtReadMemoHoldForOpen(FSAAPI_CONTEXT* context)
{
    if (context == nullptr)
        return;
    std::lock_guard<std::mutex> hold(g_memoLock);
    CtReadMemo& memo = memoOf(context);
    // Done before the hold is set: with a recorded count of 0 and a current one of 3, the next
    // look-up would otherwise drop the memo and clear the new hold with it.
    dropIfSlept(memo);
    memo.openHold = true;
}

void CtReadMemoDrop(FSAAPI_CONTEXT* context)
{
    if (context == nullptr)
        return;
    std::lock_guard<std::mutex> hold(g_memoLock);
    // Avoids memoOf(), which would create a memo just to empty it. The drop also raises the drop
    // count, so a read still in flight is not kept when it returns.
    if (context->m_readMemo)
        drop(*context->m_readMemo);
}

void CtReadMemoNoteFib(FSAAPI_CONTEXT* context, const void* fib, uint32_t size)
{
    if (!fibOnlyReads(fib, size))
        CtReadMemoDrop(context);
}

void CtReadMemoNoteScsi(FSAAPI_CONTEXT* context, bool dataIn)
{
    if (!dataIn)
        CtReadMemoDrop(context);
}

CtReadMemoScope::CtReadMemoScope(FSAAPI_CONTEXT* context) : context_(context)
{
    if (context_ == nullptr)
        return;
    std::lock_guard<std::mutex> hold(g_memoLock);
    // A count, not a flag, so nested or concurrent calls keep the answers until the last one ends.
    ++memoOf(context_).calls;
}

CtReadMemoScope::~CtReadMemoScope()
{
    if (context_ == nullptr)
        return;
    std::lock_guard<std::mutex> hold(g_memoLock);
    CtReadMemo& memo = memoOf(context_);
    // Stops at 0: an unsigned wrap would make keeping() true with no call running.
    if (memo.calls != 0)
        --memo.calls;
    dropWhenIdle(*context_, memo);
}

bool CtHeldFact(FSAAPI_CONTEXT* context, const std::string& key, std::string& value)
{
    if (context == nullptr)
        return false;
    std::lock_guard<std::mutex> hold(g_memoLock);
    CtReadMemo& memo = memoOf(context);
    // One test is enough, as a drop leaves `holders` alone. When false is returned, `value` is
    // untouched.
    if (memo.holders == 0)
        return false;
    dropIfSlept(memo);
    const auto found = memo.heldFacts.find(key);
    if (found == memo.heldFacts.end())
        return false;
    value = found->second;
    return true;
}

void CtKeepHeldFact(FSAAPI_CONTEXT* context, const std::string& key, const std::string& value)
{
    if (context == nullptr)
        return;
    std::lock_guard<std::mutex> hold(g_memoLock);
    CtReadMemo& memo = memoOf(context);
    if (memo.holders == 0)
        return;
    // Facts from before a sleep go first; storing before this step would lose the new fact too.
    dropIfSlept(memo);
    memo.heldFacts[key] = value;
}
