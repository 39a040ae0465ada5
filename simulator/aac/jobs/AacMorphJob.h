// The simulated adapter's migration of a logical drive to another layout:
// it takes the migration request (the current and the 64-bit form) with
// its "started" status and runs the migration as a reconfiguration job of
// the logical drive in the job service's list. Every request is kept.
#pragma once

#include "simulator/aac/jobs/AacJobService.h"

#include <memory>
#include <vector>

namespace Sim {

class AacMorphJob {
public:
    static constexpr uint32_t Morph = 109;
    static constexpr uint32_t Morph64 = 252;
    static constexpr uint32_t Started = 253;
    // The adapter's code of a logical drive's reconfiguration job, and the
    // job numbers it gives them (this base and the logical drive's number).
    static constexpr uint32_t JobType = 108;
    static constexpr uint32_t JobIdBase = 0x60;

    // Answers both forms on `adapter`, listing the jobs with `jobs`.
    static std::shared_ptr<AacMorphJob> install(AacAdapter& adapter, AacJobService jobs);

    std::vector<AacContainerRequest> requests;

private:
    AacContainerAnswer answer(const AacContainerRequest& request);

    std::shared_ptr<AacJobService> jobs_;
};

} // namespace Sim
