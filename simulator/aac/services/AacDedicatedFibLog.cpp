#include "simulator/aac/services/AacDedicatedFibLog.h"

#include "simulator/aac/AacCtStatus.h"

#include <algorithm>

namespace Sim {

AacInternalLog::AacInternalLog(AacAdapter& adapter)
{
    adapter.setFibHandler(InfoCommand, [this](Aac::Fib& fib) { answerInfo(fib); });
    adapter.setFibHandler(DataCommand, [this](Aac::Fib& fib) { answerData(fib); });
    for (uint32_t subcommand : {AacCtContinueData, AacCtStopData})
        adapter.setContainerHandler(AacVmContainerConfig, subcommand,
                                    [this](const AacContainerRequest& request) { return answerPage(request); });
}

void AacInternalLog::answerInfo(Aac::Fib& fib)
{
    const Aac::Bytes out = fib.payload();
    out.clear(0, out.size());
    out.u64(0, infoFirst);
    out.u64(8, infoSecond);
    out.u32(16, infoThird);
    out.u16(20, infoFourth);
    out.u8(22, infoFifth);
}

void AacInternalLog::answerData(Aac::Fib& fib)
{
    const Aac::Bytes out = fib.payload();
    const uint32_t type = out.u32(0);
    out.clear(0, out.size());
    const std::vector<unsigned char>& log = logs[type];
    const uint32_t size = static_cast<uint32_t>(log.size());
    if (size <= InlineLimit) {
        out.u32(2, announcedLength != 0 ? announcedLength : size);
        out.copy(41, log.data(), size);
        return;
    }
    out.u8(6, 1);
    out.u16(7, largeCheckWord);
    out.u32(9, HandleBase + type);
    out.u32(13, announceZeroLength ? 0 : size);
}

AacContainerAnswer AacInternalLog::answerPage(const AacContainerRequest& request)
{
    AacContainerAnswer answer;
    const auto log = logs.find(request.pageHandle - HandleBase);
    if (request.pageHandle < HandleBase || log == logs.end()) {
        answer.vmStatus = 22;
        return answer;
    }
    if (request.subcommand == AacCtStopData) {
        ++stops;
        answer.ctStatus = AacCtStatus::PagedDone;
        return answer;
    }
    pagesFetched.push_back(request.pageIndex);
    const size_t start = std::min<size_t>(static_cast<size_t>(request.pageIndex) * PageSize, log->second.size());
    const size_t end = std::min<size_t>(start + PageSize, log->second.size());
    answer.data.assign(log->second.begin() + static_cast<long>(start), log->second.begin() + static_cast<long>(end));
    return answer;
}

} // namespace Sim
