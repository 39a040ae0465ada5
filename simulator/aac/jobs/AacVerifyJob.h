// The simulated adapter's continuous verify as a job: starting the verify
// turns it on and lists its job with the job service; stopping it turns it
// off and ends the job, unless the adapter is told to ignore the stop.
#pragma once

#include "simulator/aac/jobs/AacJobService.h"
#include "simulator/aac/logical/AacLogicalDriveCommands.h"

#include <memory>

namespace Sim {

class AacVerifyJob {
public:
    static constexpr uint32_t JobId = 40;
    static constexpr uint32_t JobType = 400; // the adapter's code of the verify job

    // Answers the verify start (subcommand 173) on `adapter` through `drives`.
    static std::shared_ptr<AacVerifyJob> install(AacAdapter& adapter, std::shared_ptr<AacLogicalDriveModel> drives,
                                                 AacJobService jobs);

    bool ignoreStop = false; // the job keeps running after a stop
    int starts = 0;
    int stops = 0;

private:
    AacContainerAnswer answer(const AacContainerRequest& request);

    std::shared_ptr<AacLogicalDriveModel> drives_;
    std::shared_ptr<AacJobService> jobs_;
};

} // namespace Sim
