/*
 * Answers job requests from a map of job kinds by container number, writing one 48-byte report per
 * kind. The handler shares the map through a pointer, so a job given to add after construction
 * still shows in later answers.
 */
#include "simulator/aac/jobs/AacContainerJobList.h"

#include <algorithm>

namespace Sim {

namespace {

constexpr uint32_t ContainerJobs = 101;
constexpr uint32_t DeviceJobs = 102;
constexpr size_t ReportSize = 48;
constexpr size_t RecordsOffset = 40; // from the start of the FIB
constexpr size_t MostReports = 9;    // what a 512-byte FIB holds

} // namespace

AacContainerJobList::AacContainerJobList(AacAdapter& adapter)
{
    auto jobs = jobs_;
    adapter.setFibHandler(Aac::AifRequest, [jobs](Aac::Fib& fib) {
        const Aac::Bytes payload = fib.payload();
        // The request words are read before the clear, because the answer is written over the same
        // payload.
        const uint32_t code = payload.u32(0);
        const uint32_t target = payload.u32(8);
        std::vector<uint32_t> kinds;
        if (code == ContainerJobs) {
            auto found = jobs->find(target);
            if (found != jobs->end())
                kinds = found->second;
        }
        const size_t count = std::min(kinds.size(), MostReports);
        payload.clear(0, 480);
        payload.u32(4, code == ContainerJobs || code == DeviceJobs ? 1 : 0);
        for (size_t i = 0; i < count; ++i) {
            // Records start at FIB byte 40, which is payload byte 8 after the 32-byte header, so
            // the second one (i = 1) lands at 8 + 48 = 56.
            const size_t at = RecordsOffset - 32 + i * ReportSize;
            payload.u32(at, static_cast<uint32_t>(i + 1));
            payload.u32(at + 4, kinds[i]);
            payload.u32(at + 8, target);
            payload.u32(at + 16, 102); // running
        }
        fib.block.u16(8, static_cast<uint16_t>(RecordsOffset + count * ReportSize));
    });
}

void AacContainerJobList::add(uint32_t container, uint32_t kind) { (*jobs_)[container].push_back(kind); }

} // namespace Sim
