/*
 * Passes each request of subcommand 173 to the logical-drive model first, then mirrors it in bit 0
 * of the model's container options and in one job of the job service. The handler shares ownership
 * of the object, so it lives as long as the handler does.
 */
#include "simulator/aac/jobs/AacVerifyJob.h"

namespace Sim {

std::shared_ptr<AacVerifyJob> AacVerifyJob::install(AacAdapter& adapter, std::shared_ptr<AacLogicalDriveModel> drives,
                                                    AacJobService jobs)
{
    auto verify = std::make_shared<AacVerifyJob>();
    verify->drives_ = std::move(drives);
    verify->jobs_ = std::make_shared<AacJobService>(jobs);
    adapter.setContainerHandler(AacVmContainerConfig, 173,
                                [verify](const AacContainerRequest& request) { return verify->answer(request); });
    return verify;
}

AacContainerAnswer AacVerifyJob::answer(const AacContainerRequest& request)
{
    AacContainerAnswer answer = drives_->answer(request);
    // With no logical drives the model's answer goes out alone: counters, option bit and job stay
    // as they are.
    if (drives_->drives.empty())
        return answer;
    if (request.parameters[0] != 0) {
        ++starts;
        drives_->containerOptions |= 1;
        jobs_->add({JobId, JobType, 0, 102, 1000, 0, 7, 9});
    } else {
        ++stops;
        if (!ignoreStop) {
            drives_->containerOptions &= ~1u;
            jobs_->remove(JobId);
        }
    }
    return answer;
}

} // namespace Sim
