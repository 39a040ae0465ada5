#include "simulator/aac/jobs/AacMorphJob.h"

#include "simulator/kernel/SimBytes.h"

namespace Sim {

namespace {

// The request's logical drive, its first word.
constexpr size_t DriveWord = 0;
// The job's progress: a thousand steps, none done yet.
constexpr uint64_t JobSteps = 1000;
constexpr uint32_t Running = 102;
// The firmware's answer to a request too short to name its drive.
constexpr uint32_t BadRequest = 0;

} // namespace

std::shared_ptr<AacMorphJob> AacMorphJob::install(AacAdapter& adapter, AacJobService jobs)
{
    auto morph = std::make_shared<AacMorphJob>();
    morph->jobs_ = std::make_shared<AacJobService>(jobs);
    for (uint32_t subcommand : {Morph, Morph64})
        adapter.setContainerHandler(AacVmContainerConfig, subcommand,
                                    [morph](const AacContainerRequest& request) { return morph->answer(request); });
    return morph;
}

AacContainerAnswer AacMorphJob::answer(const AacContainerRequest& request)
{
    requests.push_back(request);
    AacContainerAnswer answer;
    if (request.data.size() < DriveWord + 4) {
        answer.ctStatus = BadRequest;
        return answer;
    }
    const uint32_t drive = le32At(request.data.data(), DriveWord);
    AacJob job;
    job.id = JobIdBase + drive;
    job.type = JobType;
    job.target = drive;
    job.state = Running;
    job.total = JobSteps;
    jobs_->add(job);
    answer.ctStatus = Started;
    return answer;
}

} // namespace Sim
