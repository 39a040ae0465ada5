/*
 * Lists device jobs and takes end requests from a state that the FIB handler and the public
 * methods share. The handler holds its own pointer to that state, so it can still answer after the
 * AacDriveSetJobs object is gone. One mutex guards the jobs, the recorded end requests and the
 * forced status.
 */
#include "simulator/aac/jobs/AacDriveSetJobs.h"

#include <algorithm>

namespace Sim {

namespace {

constexpr uint32_t ListDeviceJobs = 102;
constexpr uint32_t StopJob = 104;
constexpr size_t RecordsOffset = 40; // in the whole FIB
constexpr size_t ReportSize = 48;
// (512 - 40) / 48 gives 9 whole reports.
constexpr size_t MostReports = (512 - RecordsOffset) / ReportSize;

} // namespace

AacDriveSetJobs::AacDriveSetJobs(AacAdapter& adapter)
{
    auto state = state_;
    adapter.setFibHandler(Aac::AifRequest, [state](Aac::Fib& fib) { state->answer(fib); });
}

void AacDriveSetJobs::State::answer(Aac::Fib& fib)
{
    std::lock_guard<std::mutex> lock(mutex);
    const Aac::Bytes payload = fib.payload();
    const uint32_t code = payload.u32(0), argument = payload.u32(8);
    std::vector<AacDriveJob> listed;
    uint32_t status = 1;
    if (code == ListDeviceJobs) {
        // Jobs of the device beyond the ninth are left out of the answer, which does not say so.
        for (const AacDriveJob& job : jobs)
            if (job.device == argument && listed.size() < MostReports)
                listed.push_back(job);
    } else if (code == StopJob) {
        // Recorded before the outcome is known, so an end request for an unknown job (status 4) is
        // kept too.
        stopped.push_back(argument);
        auto job = std::find_if(jobs.begin(), jobs.end(), [&](const AacDriveJob& j) { return j.id == argument; });
        status = job == jobs.end() ? 4 : 1;
        if (stopStatus != 0)
            status = stopStatus;
        if (status == 1 && !job->keepsRunning)
            jobs.erase(job);
    } else {
        // Any other code, 101 included, gets status 0 and no records, leaving a FIB of 40 bytes.
        status = 0;
    }
    payload.clear(0, 480);
    payload.u32(4, status);
    for (size_t i = 0; i < listed.size(); ++i) {
        const size_t at = RecordsOffset - 32 + i * ReportSize;
        payload.u32(at, listed[i].id);
        payload.u32(at + 4, 1); // a device job
        payload.u32(at + 8, listed[i].device);
        payload.u32(at + 16, 102);
    }
    fib.block.u16(8, static_cast<uint16_t>(RecordsOffset + listed.size() * ReportSize));
}

void AacDriveSetJobs::add(const AacDriveJob& job)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->jobs.push_back(job);
}

void AacDriveSetJobs::answerStopWith(uint32_t status)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->stopStatus = status;
}

std::vector<uint32_t> AacDriveSetJobs::stopped() const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->stopped;
}

} // namespace Sim
