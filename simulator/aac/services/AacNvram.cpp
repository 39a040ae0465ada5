#include "simulator/aac/services/AacNvram.h"

#include "simulator/aac/AacCtStatus.h"

#include <algorithm>

namespace Sim {

AacNvram::AacNvram(AacAdapter& adapter)
{
    adapter.setFibHandler(FileSystemCommand, [this](Aac::Fib& fib) { answerFileSystem(fib); });
    adapter.setFibHandler(EventLogCommand, [this](Aac::Fib& fib) { answerEventLog(fib); });
    adapter.setFibHandler(ResetLogCommand, [this](Aac::Fib& fib) { answerReset(fib); });
    for (uint32_t subcommand : {AacCtContinueData, AacCtStopData})
        adapter.setContainerHandler(AacVmContainerConfig, subcommand,
                                    [this](const AacContainerRequest& request) { return answerPage(request); });
}

std::shared_ptr<AacNvram> AacNvram::installEventLog(AacAdapter& adapter)
{
    const std::shared_ptr<AacNvram> nvram(new AacNvram());
    adapter.setFibHandler(EventLogCommand, [nvram](Aac::Fib& fib) { nvram->answerEventLog(fib); });
    adapter.setFibHandler(ResetLogCommand, [nvram](Aac::Fib& fib) { nvram->answerReset(fib); });
    for (uint32_t subcommand : {AacCtContinueData, AacCtStopData})
        adapter.setContainerHandler(AacVmContainerConfig, subcommand,
                                    [nvram](const AacContainerRequest& request) { return nvram->answerPage(request); });
    return nvram;
}

void AacNvram::answerReset(Aac::Fib& fib)
{
    ++resets;
    log.assign(1, 0);
    fib.payload().u32(0, 0);
}

void AacNvram::addEntry(uint32_t timeStamp, const std::vector<unsigned char>& event)
{
    std::vector<unsigned char> entry(EntrySize, 0);
    Aac::Bytes(entry).u32(4, timeStamp);
    std::copy(event.begin(), event.begin() + static_cast<long>(std::min<size_t>(event.size(), EntrySize - 8)),
              entry.begin() + 8);
    log.insert(log.end(), entry.begin(), entry.end());
    ++log[0];
}

void AacNvram::answerFileSystem(Aac::Fib& fib)
{
    const Aac::Bytes out = fib.payload();
    kinds.push_back(out.u32(0));
    subcommands.push_back(out.u32(4));
    out.clear(0, out.size());
    out.u32(0, callStatus);
    out.u32(4, refusal);
    out.u32(8, nvramCode);
    out.u32(12, batteryCode);
}

void AacNvram::answerEventLog(Aac::Fib& fib)
{
    const Aac::Bytes out = fib.payload();
    out.clear(0, out.size());
    const bool empty = log.size() <= 1 || log[0] == 0;
    out.u32(0, logStatus);
    out.u32(4, AacCtContinueData);
    out.u32(8, logResult != 0 ? logResult : (empty ? 366 : AacCtStatus::PagedNoData));
    out.u32(12, announcedTotal != 0 ? announcedTotal : static_cast<uint32_t>(log.size()));
    out.u32(16, 0);
    out.u32(20, Handle);
}

AacContainerAnswer AacNvram::answerPage(const AacContainerRequest& request)
{
    AacContainerAnswer answer;
    if (request.pageHandle != Handle) {
        answer.vmStatus = 22;
        return answer;
    }
    if (request.subcommand == AacCtStopData) {
        ++stops;
        answer.ctStatus = AacCtStatus::PagedDone;
        return answer;
    }
    pagesFetched.push_back(request.pageIndex);
    const size_t start = std::min<size_t>(static_cast<size_t>(request.pageIndex) * PageSize, log.size());
    const size_t end = std::min<size_t>(start + PageSize, log.size());
    answer.data.assign(log.begin() + static_cast<long>(start), log.begin() + static_cast<long>(end));
    return answer;
}

} // namespace Sim
