#include "fsaapi/ctrequests/exchange/CtReadMemo.h"

#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/base/tracing/FsaCodeNames.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/base/fib/FsaFib.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "fsaapi/device/request/ScsiSendFib.h"
#include "fsaapi/flash/FsaFlashRequests.h"
#include "fsaapi/nvram/NvramScsiMethod.h"
#include "fsaapi/os/services/FaosServices.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct CtReadMemo {
    struct Answer {
        uint32_t status = 0;
        uint32_t result1 = 0;
        uint32_t result2 = 0;
        uint32_t result3 = 0;
        std::string bytes;
    };
    // What a read is kept under: its subcommand, parameter 0, parameter 1
    // and answer size, and its request data. A request of zeros only (a
    // cleared request block) keeps just its size.
    struct Words {
        uint32_t subcommand = 0;
        uint32_t param0 = 0;
        uint32_t param1 = 0;
        uint32_t answerSize = 0;
        bool operator==(const Words& other) const
        {
            return subcommand == other.subcommand && param0 == other.param0 && param1 == other.param1 &&
                   answerSize == other.answerSize;
        }
    };
    struct Key {
        Words words;
        std::string_view request;
    };
    struct Entry {
        Words words;
        uint32_t requestSize;
        std::string request; // empty for a request of zeros
        Answer answer;
    };
    // The entries by the hash of their key; a hash shared by two keys
    // holds both.
    using Entries = std::unordered_multimap<size_t, Entry>;
    Entries answers;
    // The answers that describe the adapter, kept apart: from the open on
    // they outlive the calls (see openHold).
    Entries adapterAnswers;
    // What was learnt from the kernel, kept only while a holder holds.
    std::unordered_map<std::string, std::string> heldFacts;
    // Counts the drops, so that an answer read across one is not kept.
    uint64_t drops = 0;
    // The API's sleep count when the answers were kept: a sleep since
    // (a caller polling for a change) drops them.
    uint64_t sleeps = 0;
    // The public calls running on the adapter, and the callers holding
    // the answers across calls.
    unsigned calls = 0;
    unsigned holders = 0;
    // Set by the open: the answers that describe the adapter are kept
    // across calls until the first holder ends or anything drops them.
    bool openHold = false;
};

namespace {

// Guards every context's memo: the event thread drops it while a caller
// reads.
std::mutex g_memoLock;

CtReadMemo& memoOf(FSAAPI_CONTEXT* context)
{
    if (!context->m_readMemo)
        context->m_readMemo = std::make_shared<CtReadMemo>();
    return *context->m_readMemo;
}

void drop(CtReadMemo& memo)
{
    memo.answers.clear();
    memo.adapterAnswers.clear();
    memo.heldFacts.clear();
    memo.openHold = false;
    ++memo.drops;
}

// A sleep since the answers were kept drops them.
void dropIfSlept(CtReadMemo& memo)
{
    const uint64_t slept = faos_SleepCount();
    if (memo.sleeps != slept) {
        drop(memo);
        memo.sleeps = slept;
    }
}

// With no call running and no holder, the answers stand only beside a
// valid partition cache, which is built from them and trusted as long.
// The answers that describe the adapter stay while the open holds them.
void dropWhenIdle(const FSAAPI_CONTEXT& context, CtReadMemo& memo)
{
    if (memo.calls != 0 || memo.holders != 0 || context.m_cacheValid != 0)
        return;
    if (!memo.openHold) {
        drop(memo);
        return;
    }
    memo.answers.clear();
    memo.heldFacts.clear();
    ++memo.drops;
}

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
    static const std::array<bool, KnownSubcommands> reads = [] {
        std::array<bool, KnownSubcommands> table{};
        for (uint32_t code = 0; code < KnownSubcommands; ++code)
            table[code] = subcommandNameOnlyReads(FSA_API_XLATE_CT_SUBCMD(code));
        return table;
    }();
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
    if (fib == nullptr || size < FSA_FIB_HEADER_SIZE + 8)
        return false;
    const FsaByteReader header(fib, size);
    const uint16_t command = header.u16(FIB_COMMAND);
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
        if (command == FlashNewCode)
            return payload.has(FlashOperationOffset, 4) && flashOperationOnlyReads(payload.u32(FlashOperationOffset));
        return controlOnlyReads(command);
    }
    return vm == VM_ContainerConfig && subcommandOnlyReads(payload.u32(4));
}

// Device control reads are kept beside the container reads under keys of
// their own: their subcommand word carries this mark.
constexpr uint32_t ControlReadMark = 0x80000000u;

enum class Kept { NotKeeping, Missing, Found };

// Looks `key` up while the answers are kept; a hit is given to the
// caller by `give`, under the lock. `dropsBefore` is what a later keep()
// compares with.
// Which answers a read belongs to.
enum class Describes { Configuration, Adapter };

bool keeping(const CtReadMemo& memo, Describes what)
{
    return memo.calls != 0 || memo.holders != 0 || (what == Describes::Adapter && memo.openHold);
}

CtReadMemo::Entries& answersOf(CtReadMemo& memo, Describes what)
{
    return what == Describes::Adapter ? memo.adapterAnswers : memo.answers;
}

bool allZero(std::string_view bytes)
{
    static const char zeros[256] = {};
    for (size_t at = 0; at < bytes.size(); at += sizeof zeros) {
        const size_t width = std::min(sizeof zeros, bytes.size() - at);
        if (std::memcmp(bytes.data() + at, zeros, width) != 0)
            return false;
    }
    return true;
}

// The hash of a key and whether its request is all zeros, worked out once
// for its look-up and its keeping.
struct KeyView {
    explicit KeyView(const CtReadMemo::Key& given) : key(given), zeroRequest(allZero(given.request))
    {
        const uint32_t words[5] = {key.words.subcommand, key.words.param0, key.words.param1, key.words.answerSize,
                                   static_cast<uint32_t>(key.request.size())};
        hash = std::hash<std::string_view>()(
            std::string_view(reinterpret_cast<const char*>(words), sizeof words));
        if (!zeroRequest)
            hash ^= std::hash<std::string_view>()(key.request) * 31;
    }

    bool matches(const CtReadMemo::Entry& entry) const
    {
        return entry.words == key.words && entry.requestSize == key.request.size() &&
               (zeroRequest ? entry.request.empty() : entry.request == key.request);
    }

    const CtReadMemo::Key& key;
    bool zeroRequest;
    size_t hash = 0;
};

CtReadMemo::Answer* findIn(CtReadMemo::Entries& entries, const KeyView& view)
{
    const auto range = entries.equal_range(view.hash);
    for (auto at = range.first; at != range.second; ++at)
        if (view.matches(at->second))
            return &at->second.answer;
    return nullptr;
}

template <class Give>
Kept lookUp(FSAAPI_CONTEXT* context, Describes what, const KeyView& key, Give& give, uint64_t& dropsBefore)
{
    std::lock_guard<std::mutex> hold(g_memoLock);
    CtReadMemo& memo = memoOf(context);
    if (!keeping(memo, what))
        return Kept::NotKeeping;
    dropIfSlept(memo);
    if (!keeping(memo, what))
        return Kept::NotKeeping;
    dropsBefore = memo.drops;
    const CtReadMemo::Answer* found = findIn(answersOf(memo, what), key);
    if (found == nullptr)
        return Kept::Missing;
    give(*found);
    return Kept::Found;
}

// Keeps `answer` under `key` in place of what it held.
void keepIn(CtReadMemo::Entries& entries, const KeyView& view, CtReadMemo::Answer answer)
{
    if (CtReadMemo::Answer* kept = findIn(entries, view)) {
        *kept = std::move(answer);
        return;
    }
    const CtReadMemo::Key& key = view.key;
    entries.emplace(view.hash,
                    CtReadMemo::Entry{key.words, static_cast<uint32_t>(key.request.size()),
                                      view.zeroRequest ? std::string() : std::string(key.request), std::move(answer)});
}

// Keeps an answer read since lookUp(), unless the answers were dropped or
// stopped being kept meanwhile.
void keep(FSAAPI_CONTEXT* context, Describes what, const KeyView& key, CtReadMemo::Answer answer,
          uint64_t dropsBefore)
{
    std::lock_guard<std::mutex> hold(g_memoLock);
    CtReadMemo& memo = memoOf(context);
    if (memo.drops == dropsBefore && memo.sleeps == faos_SleepCount() && keeping(memo, what))
        keepIn(answersOf(memo, what), key, std::move(answer));
}

std::string bytesOf(const void* data, uint32_t size)
{
    return data != nullptr ? std::string(static_cast<const char*>(data), size) : std::string();
}

std::string_view viewOf(const void* data, uint32_t size)
{
    return data != nullptr ? std::string_view(static_cast<const char*>(data), size) : std::string_view();
}

// The read under `key`: answered by `give` from its kept answer, or sent by
// `send` and, when that succeeds, kept as `take` fills the answer in.
template <class Send, class Give, class Take>
FSA_STATUS remembered(FSAAPI_CONTEXT* context, Describes what, const CtReadMemo::Key& given, Send send, Give give,
                      Take take)
{
    uint64_t dropsBefore = 0;
    const KeyView key(given);
    const Kept found = lookUp(context, what, key, give, dropsBefore);
    if (found == Kept::NotKeeping)
        return send();
    if (found == Kept::Found)
        return FSA_STS_SUCCESS;
    const FSA_STATUS sent = send();
    CtReadMemo::Answer kept;
    if (sent != FSA_STS_SUCCESS)
        return sent;
    take(kept);
    keep(context, what, key, std::move(kept), dropsBefore);
    return sent;
}

} // namespace

FSA_STATUS CtRememberedConfigRead(FSAAPI_CONTEXT* context, uint32_t subcommand, uint32_t* param0, uint32_t* param1,
                                  void* answer, uint32_t answerSize, int throwOnError, const void* request,
                                  uint32_t requestSize, bool clearAnswer)
{
    const auto send = [&]() {
        if (clearAnswer && answer != nullptr)
            std::memset(answer, 0, answerSize);
        return CT_SendReceiveFIB(context, subcommand, param0, param1, nullptr, request, requestSize, answer,
                                 answerSize, throwOnError, VM_ContainerConfig);
    };
    if (context == nullptr || param0 == nullptr || (answer == nullptr && answerSize != 0) ||
        (request == nullptr && requestSize != 0) || (subcommand & ControlReadMark) != 0)
        return send();
    // The key looks at the request where it lies; a request the answer
    // would overwrite is looked at in a copy.
    std::string requestCopy;
    std::string_view requestBytes = viewOf(request, requestSize);
    const char* answerBytes = static_cast<const char*>(answer);
    if (requestSize != 0 && answerSize != 0 && requestBytes.data() < answerBytes + answerSize &&
        answerBytes < requestBytes.data() + requestSize) {
        requestCopy.assign(requestBytes);
        requestBytes = requestCopy;
    }
    const CtReadMemo::Key key{{subcommand, *param0, param1 != nullptr ? *param1 : 0, answerSize}, requestBytes};
    return remembered(
        context, Describes::Configuration, key, send,
        [&](const CtReadMemo::Answer& kept) {
            *param0 = kept.status;
            if (param1 != nullptr)
                *param1 = kept.result1;
            if (answerSize != 0)
                std::memcpy(answer, kept.bytes.data(), answerSize);
        },
        [&](CtReadMemo::Answer& kept) {
            kept.status = *param0;
            kept.result1 = param1 != nullptr ? *param1 : 0;
            kept.bytes = bytesOf(answer, answerSize);
        });
}

FSA_STATUS CtRememberedConfigReadPart(FSAAPI_CONTEXT* context, uint32_t subcommand, uint32_t* param0,
                                      uint32_t* param1, uint32_t answerSize, int throwOnError, uint32_t offset,
                                      void* part, uint32_t length)
{
    if (offset > answerSize || length > answerSize - offset || (part == nullptr && length != 0))
        return FSA_STS_BAD_PARAMETER;
    // The whole answer is read into a buffer of its own only when it is
    // sent for; a kept answer gives the part from where it is kept.
    std::vector<unsigned char> whole;
    bool sent = false;
    const auto send = [&]() {
        sent = true;
        whole.assign(answerSize, 0);
        return CT_SendReceiveFIB(context, subcommand, param0, param1, nullptr, nullptr, 0, whole.data(), answerSize,
                                 throwOnError, VM_ContainerConfig);
    };
    FSA_STATUS status = FSA_STS_SUCCESS;
    if (context == nullptr || param0 == nullptr || (subcommand & ControlReadMark) != 0) {
        status = send();
    } else {
        const CtReadMemo::Key key{{subcommand, *param0, param1 != nullptr ? *param1 : 0, answerSize}, {}};
        status = remembered(
            context, Describes::Configuration, key, send,
            [&](const CtReadMemo::Answer& kept) {
                *param0 = kept.status;
                if (param1 != nullptr)
                    *param1 = kept.result1;
                if (length != 0)
                    std::memcpy(part, kept.bytes.data() + offset, length);
            },
            [&](CtReadMemo::Answer& kept) {
                kept.status = *param0;
                kept.result1 = param1 != nullptr ? *param1 : 0;
                kept.bytes.assign(reinterpret_cast<const char*>(whole.data()), whole.size());
            });
    }
    if (sent && length != 0)
        std::memcpy(part, whole.data() + offset, length);
    return status;
}

namespace {

FSA_STATUS controlRead(FSAAPI_CONTEXT* context, Describes what, uint32_t handle, uint32_t command, void* data,
                       uint32_t length, const std::function<FSA_STATUS()>& send)
{
    if (context == nullptr || (data == nullptr && length != 0))
        return send();
    // The data is the request: it is looked at before the answer overwrites
    // it, and kept only once the answer came.
    const std::string request = bytesOf(data, length);
    const CtReadMemo::Key key{{ControlReadMark | command, handle, 0, length}, request};
    return remembered(
        context, what, key, send,
        [&](const CtReadMemo::Answer& kept) {
            if (length != 0)
                std::memcpy(data, kept.bytes.data(), length);
        },
        [&](CtReadMemo::Answer& kept) { kept.bytes = bytesOf(data, length); });
}

// Information FIBs are kept under keys of their own: their subcommand word
// carries this mark and the FIB command.
constexpr uint32_t InformationMark = 0x40000000u;

CtReadMemo::Key informationKey(uint16_t command)
{
    return CtReadMemo::Key{{InformationMark | command, 0, 0, FSA_FIB_PAYLOAD_SIZE}, std::string_view()};
}

bool keptInformation(uint16_t command) { return command == RequestAdapterInfo || command == RequestSupplementAdapterInfo; }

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

FSA_STATUS CtRememberedAdapterControlRead(FSAAPI_CONTEXT* context, uint32_t handle, uint32_t command, void* data,
                                          uint32_t length, const std::function<FSA_STATUS()>& send)
{
    return controlRead(context, Describes::Adapter, handle, command, data, length, send);
}

FSA_STATUS CtRememberedAdapterConfigRead(FSAAPI_CONTEXT* context, uint32_t subcommand, uint32_t* param0,
                                         uint32_t* param1, uint32_t* param2, void* answer, uint32_t answerSize,
                                         int throwOnError, uint32_t* result3)
{
    // The exchange stores into every word it is given and sends 0 for a
    // word it is not given: with all four words local the request is the
    // same and the whole answer can be kept.
    uint32_t words[4] = {param0 != nullptr ? *param0 : 0, param1 != nullptr ? *param1 : 0,
                         param2 != nullptr ? *param2 : 0, 0};
    const auto send = [&]() {
        return CT_SendReceiveFIB(context, subcommand, &words[0], &words[1], &words[2], nullptr, 0, answer,
                                 answerSize, throwOnError, VM_ContainerConfig, nullptr, &words[3]);
    };
    const auto giveBack = [&]() {
        uint32_t* outs[4] = {param0, param1, param2, result3};
        for (int i = 0; i < 4; ++i)
            if (outs[i] != nullptr)
                *outs[i] = words[i];
    };
    FSA_STATUS status = FSA_STS_SUCCESS;
    if (context == nullptr || (answer == nullptr && answerSize != 0) || (subcommand & ControlReadMark) != 0 ||
        (subcommand & InformationMark) != 0) {
        status = send();
    } else {
        const uint32_t third = words[2];
        const CtReadMemo::Key key{{subcommand, words[0], words[1], answerSize}, viewOf(&third, 4)};
        status = remembered(
            context, Describes::Adapter, key, send,
            [&](const CtReadMemo::Answer& kept) {
                words[0] = kept.status;
                words[1] = kept.result1;
                words[2] = kept.result2;
                words[3] = kept.result3;
                if (answerSize != 0)
                    std::memcpy(answer, kept.bytes.data(), answerSize);
            },
            [&](CtReadMemo::Answer& kept) {
                kept.status = words[0];
                kept.result1 = words[1];
                kept.result2 = words[2];
                kept.result3 = words[3];
                kept.bytes = bytesOf(answer, answerSize);
            });
    }
    giveBack();
    return status;
}

FSA_STATUS CtRememberedInformationFib(FSAAPI_CONTEXT* context, uint16_t command, void* fib,
                                      const std::function<FSA_STATUS()>& send)
{
    if (context == nullptr || fib == nullptr || !keptInformation(command))
        return send();
    unsigned char* bytes = static_cast<unsigned char*>(fib);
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
    dropIfSlept(memo);
    if (!keeping(memo, Describes::Adapter))
        return;
    CtReadMemo::Answer answer;
    answer.bytes = payloadOf(fib);
    const CtReadMemo::Key key = informationKey(command);
    keepIn(memo.adapterAnswers, KeyView(key), std::move(answer));
}

void CtReadMemoHoldForOpen(FSAAPI_CONTEXT* context)
{
    if (context == nullptr)
        return;
    std::lock_guard<std::mutex> hold(g_memoLock);
    CtReadMemo& memo = memoOf(context);
    dropIfSlept(memo);
    memo.openHold = true;
}

void CtReadMemoDrop(FSAAPI_CONTEXT* context)
{
    if (context == nullptr)
        return;
    std::lock_guard<std::mutex> hold(g_memoLock);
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
    ++memoOf(context_).calls;
}

CtReadMemoScope::~CtReadMemoScope()
{
    if (context_ == nullptr)
        return;
    std::lock_guard<std::mutex> hold(g_memoLock);
    CtReadMemo& memo = memoOf(context_);
    if (memo.calls != 0)
        --memo.calls;
    dropWhenIdle(*context_, memo);
}

FSA_STATUS FsaConfigReadsBegin(FSA_HANDLE handle)
{
    FSAAPI_CONTEXT* context = UtilGetContextFromHandle(handle);
    if (context == nullptr)
        return FSA_STS_INVALID_HANDLE;
    std::lock_guard<std::mutex> hold(g_memoLock);
    ++memoOf(context).holders;
    return FSA_STS_SUCCESS;
}

FSA_STATUS FsaConfigReadsEnd(FSA_HANDLE handle)
{
    FSAAPI_CONTEXT* context = UtilGetContextFromHandle(handle);
    if (context == nullptr)
        return FSA_STS_INVALID_HANDLE;
    std::lock_guard<std::mutex> hold(g_memoLock);
    CtReadMemo& memo = memoOf(context);
    if (memo.holders != 0)
        --memo.holders;
    if (memo.holders == 0) {
        memo.heldFacts.clear();
        memo.openHold = false; // the opener's first pass is over
    }
    dropWhenIdle(*context, memo);
    return FSA_STS_SUCCESS;
}

bool CtHeldFact(FSAAPI_CONTEXT* context, const std::string& key, std::string& value)
{
    if (context == nullptr)
        return false;
    std::lock_guard<std::mutex> hold(g_memoLock);
    CtReadMemo& memo = memoOf(context);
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
    dropIfSlept(memo);
    memo.heldFacts[key] = value;
}
