// The adapter's container-command front end: decodes ContainerCommand
// FIBs, answers them from the model (or a scripted handler) and serves
// paged answers through CT_CONTINUE_DATA and CT_STOP_DATA.
#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/AacCtStatus.h"
#include "simulator/aac/AacHistoryBuffer.h"

#include <algorithm>
#include <utility>

namespace Sim {

namespace {

std::vector<unsigned char> optionBytes(const AacContainerOption* entries, size_t count)
{
    std::vector<unsigned char> bytes(count * 36);
    Aac::Bytes out(bytes);
    for (size_t k = 0; k < count; ++k)
        for (size_t w = 0; w < 9; ++w)
            out.u32(36 * k + 4 * w, static_cast<uint32_t>(entries[k][w]));
    return bytes;
}

// The RAID-6 layouts the firmware makes, one for each member count from 4
// to 16: the parity and the data stripes of one cycle over the members. It
// sizes a RAID 6 by them, and makes none of more members.
struct Raid6Geometry {
    uint8_t parity;
    uint16_t data;
};
constexpr Raid6Geometry Raid6Geometries[] = {
    {4, 4},   {5, 5},   {6, 12},  {7, 14},  {8, 24},  {9, 27},  {10, 40},
    {11, 44}, {12, 60}, {13, 65}, {14, 70}, {15, 90}, {16, 112},
};

} // namespace

namespace {

// The geometry of a RAID 6 of `members`; null for a count without one.
const Raid6Geometry* raid6Geometry(size_t members)
{
    constexpr size_t First = 4, Rows = sizeof Raid6Geometries / sizeof Raid6Geometries[0];
    if (members < First || members - First >= Rows)
        return nullptr;
    return &Raid6Geometries[members - First];
}

} // namespace

uint32_t aacRaid6MemberUnitMegabytes(size_t members)
{
    const Raid6Geometry* g = raid6Geometry(members);
    const size_t stripes = g == nullptr ? 0 : (g->parity + g->data) / members;
    return stripes == 0 ? 1 : static_cast<uint32_t>(stripes);
}

uint64_t aacRaid6MemberBlocks(size_t members, uint64_t usableBlocks)
{
    const Raid6Geometry* g = raid6Geometry(members);
    if (g == nullptr || g->data == 0)
        return 0;
    // A unit on every member holds its share of the cycle's data stripes:
    // data x members x unit / (parity + data) sectors.
    constexpr uint64_t MegabyteSectors = 2048;
    const uint64_t unit = uint64_t{aacRaid6MemberUnitMegabytes(members)} * MegabyteSectors;
    const uint64_t held = uint64_t{g->data} * members * unit / (uint64_t{g->parity} + g->data);
    return (usableBlocks + held - 1) / held * unit;
}

namespace {

// The 340-byte RAID-6 options: the entry count at 12, then one 4-byte
// geometry per member count n from 4 at 84: the parity units in byte 1,
// the data units in bytes 2-3. The flags at 16 announce no second table.
std::vector<unsigned char> raid6Options()
{
    constexpr size_t Size = 340, Count = 12, Table = 84;
    std::vector<unsigned char> bytes(Size, 0);
    Aac::Bytes out(bytes);
    constexpr uint32_t Entries = sizeof Raid6Geometries / sizeof Raid6Geometries[0];
    out.u32(Count, Entries);
    for (uint32_t k = 0; k < Entries; ++k) {
        out.u8(Table + 4 * k + 1, Raid6Geometries[k].parity);
        out.u16(Table + 4 * k + 2, Raid6Geometries[k].data);
    }
    return bytes;
}

} // namespace

AacContainerAnswer AacAdapter::modelContainerAnswer(const AacContainerRequest& request)
{
    const AacAdapterModel& m = model_;
    if (request.vmCommand == AacVmGetDynAdapProps) {
        // The properties record is the whole payload, its word 0 the status.
        AacContainerAnswer answer;
        answer.data.assign(m.dynamicProperties.begin(), m.dynamicProperties.end());
        return answer;
    }
    if (request.vmCommand == AacVmEnclosureMgt && request.subcommand == AacEmGetEmpCount) {
        // An adapter without an enclosure service has no enclosure
        // processors: the count is 0.
        AacContainerAnswer none;
        none.ctStatus = 0;
        none.result3 = 0;
        none.data.assign(4, 0);
        return none;
    }
    if (request.vmCommand != AacVmContainerConfig) {
        AacContainerAnswer unknown;
        unknown.vmStatus = 22;
        return unknown;
    }
    switch (request.subcommand) {
    case AacCtGetContainerCount: {
        AacContainerAnswer answer = ctStatusAnswer(m.containerLimit, std::vector<unsigned char>(46));
        answer.result1 = m.accessibleContainers;
        answer.result2 = m.thirdContainerCount;
        return answer;
    }
    case AacCtGetScsiMethod:
        return ctStatusAnswer(m.scsiMethod);
    case AacCtContainerOptions:
        return ctStatusAnswer(192, optionBytes(m.containerOptions.data(), m.containerOptions.size()));
    case AacCtContainerOptions500:
        return ctStatusAnswer(192, optionBytes(m.extendedOptions.data(), m.extendedOptions.size()));
    case AacCtGetRaid6Options500:
        if (!m.raid6Options)
            break;
        return ctStatusAnswer(AacCtStatus::Ok, raid6Options());
    case AacCtGetMiscStatus:
        return ctStatusAnswer(205, std::vector<unsigned char>(m.miscStatus.begin(), m.miscStatus.end()));
    case AacCtAlarmGetState:
        return ctStatusAnswer(1, std::vector<unsigned char>(8));
    case AacCtGetEeOemId:
        return ctStatusAnswer(m.oemCode);
    case AacCtGetLogSize:
    case AacCtGetNvLogEntry:
    case AacCtGetHistLogSize:
    case AacCtGetHistLogEntry:
        return historyBufferAnswer(m, request);
    case AacCtGetControllerDeviceCachePolicy: {
        AacContainerAnswer answer = ctStatusAnswer(AacCtStatus::Ok);
        answer.result1 = (m.deviceCacheFirst ? 2u : 0u) | (m.deviceCacheSecond ? 1u : 0u);
        return answer;
    }
    default:
        break;
    }
    return ctStatusAnswer(AacCtStatus::NoData); // nothing to deliver
}

void AacAdapter::answerContainerCommand(Aac::Fib& fib, const ByteLog::Kept* recorded)
{
    const Aac::Bytes in = fib.payload();
    // The command's first eight words: the command, subcommand, three
    // parameters, the page handle and index and the answer size.
    uint32_t words[8];
    for (size_t w = 0; w < 8; ++w)
        words[w] = in.u32(4 * w);
    const size_t dataSize = std::min<size_t>(fib.size() > 32 ? fib.size() - 32u : 0u, in.size() - 32);
    KeptContainerRequest& kept = containerRequests_.emplace_back();
    std::copy(words, words + 8, kept.words);
    kept.data = keptFibPart(fib, recorded, in.data() + 32, dataSize);
    AacContainerRequest request = decodedWords(words);
    if (request.vmCommand == AacVmIoctl) {
        answerDeviceControl(fib, recorded);
        runStateChecks();
        return;
    }
    if (request.vmCommand == AacVmSetDynAdapProps &&
        containerHandlers_.find({request.vmCommand, request.subcommand}) == containerHandlers_.end()) {
        answerSetDynamicProperties(fib);
        return;
    }

    if (request.vmCommand == AacVmContainerConfig &&
        (request.subcommand == AacCtContinueData || request.subcommand == AacCtStopData) && paging_.active) {
        answerPage(fib, request);
        return;
    }
    auto handler = containerHandlers_.find({request.vmCommand, request.subcommand});
    if (handler == containerHandlers_.end()) {
        writeContainerAnswer(fib, request, modelContainerAnswer(request)); // the model reads no request data
        return;
    }
    // The request data goes to the handler in a buffer kept per thread
    // from one request to the next (a handler that sends a request of its
    // own takes the buffer only while it is not in use).
    thread_local std::vector<unsigned char> spare;
    request.data.swap(spare);
    request.data.assign(in.data() + 32, in.data() + 32 + dataSize);
    AacContainerAnswer answer = handler->second(request);
    request.data.swap(spare);
    writeContainerAnswer(fib, request, std::move(answer));
    runStateChecks();
}

void AacAdapter::runStateChecks() const
{
    for (const std::function<void()>& check : stateChecks_)
        check();
}

void AacAdapter::writeContainerAnswer(Aac::Fib& fib, const AacContainerRequest& request, AacContainerAnswer&& answer)
{
    const Aac::Bytes out = fib.payload();
    if (request.vmCommand == AacVmGetDynAdapProps && answer.paging == AacContainerAnswer::Paging::None) {
        out.clear(0, out.size());
        out.copy(0, answer.data.data(), std::min(answer.data.size(), out.size()));
        return;
    }
    out.clear(0, out.size());
    out.u32(0, answer.vmStatus);
    out.u32(4, answer.echo.value_or(request.subcommand));
    const uint32_t total = answer.announcedTotal != 0 ? answer.announcedTotal : static_cast<uint32_t>(answer.data.size());
    switch (answer.paging) {
    case AacContainerAnswer::Paging::None:
        out.u32(8, answer.ctStatus);
        out.u32(12, answer.result1);
        out.u32(16, answer.result2);
        out.u32(20, answer.result3);
        out.copy(32, answer.data.data(), std::min<size_t>(answer.data.size(), capacity(fib)));
        return;
    case AacContainerAnswer::Paging::FirstPageIn200:
    case AacContainerAnswer::Paging::NoDataIn201: {
        const bool first200 = answer.paging == AacContainerAnswer::Paging::FirstPageIn200;
        paging_.active = true;
        paging_.handle = nextPageHandle_++;
        // The pages are cut from the answer where the paging keeps it: a
        // whole partition table is not copied once more.
        paging_.answer = std::move(answer);
        const AacContainerAnswer& paged = paging_.answer;
        const uint32_t largeRequests = (model_.options >> 15) & 1u;
        paging_.pageSize = first200 ? std::max(1u, std::min(paged.pageSize, capacity(fib)))
                                    : (largeRequests != 0 ? 1984u : 432u);
        out.u32(8, first200 ? AacCtStatus::PagedFirstPage : AacCtStatus::PagedNoData);
        out.u32(12, total);
        out.u32(16, paged.finalStatus);
        out.u32(20, paging_.handle);
        out.u32(24, paged.pageSize);
        if (first200)
            out.copy(32, paged.data.data(), std::min<size_t>({paged.data.size(), paging_.pageSize, capacity(fib)}));
        return;
    }
    }
}

void AacAdapter::answerPage(Aac::Fib& fib, const AacContainerRequest& request)
{
    const Aac::Bytes out = fib.payload();
    out.clear(0, out.size());
    out.u32(4, request.subcommand);
    if (request.pageHandle != paging_.handle) {
        out.u32(0, 22); // not the handle of the answer in progress
        return;
    }
    if (request.subcommand == AacCtStopData) {
        out.u32(8, paging_.answer.stopStatus);
        out.u32(20, 0xFFFFFFFF);
        paging_.active = false;
        return;
    }
    const std::vector<unsigned char>& data = paging_.answer.data;
    const size_t start = static_cast<size_t>(request.pageIndex) * paging_.pageSize;
    const size_t length = start < data.size() ? std::min<size_t>(paging_.pageSize, data.size() - start) : 0;
    out.u32(8, AacCtStatus::Ok);
    out.u32(20, paging_.handle);
    out.copy(32, data.data() + start, std::min<size_t>(length, capacity(fib)));
    if (paging_.answer.paging == AacContainerAnswer::Paging::FirstPageIn200 && start + length >= data.size())
        paging_.active = false; // the 200 flow ends without a stop request
}

} // namespace Sim
