// A job of the simulated adapter's job service that moves on while the
// host watches it: every job request the adapter is sent first takes the
// job `step` further, and once it is done the job leaves the service's
// list, as a background task does when it ends on the adapter.
#pragma once

#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/jobs/AacJobService.h"

#include <cstdint>
#include <memory>

namespace Sim {

class AacEndingJob {
public:
    // Adds `job` to `service`, which answers the job requests of `adapter`.
    AacEndingJob(AacAdapter& adapter, std::shared_ptr<AacJobService> service, const AacJob& job, uint64_t step);

    // The job requests seen, and whether the job has ended.
    unsigned requestsSeen() const;
    bool ended() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace Sim
