/*
 * Puts itself in front of the job service's FIB handler and moves one job on before passing each
 * request to it. The answer therefore already shows the new progress, or no longer lists the job.
 */
#include "simulator/aac/jobs/AacEndingJob.h"

#include <mutex>

namespace Sim {

struct AacEndingJob::State {
    std::mutex mutex;
    std::shared_ptr<AacJobService> service;
    uint32_t id = 0;
    uint64_t step = 0;
    unsigned seen = 0;
    bool ended = false;
};

AacEndingJob::AacEndingJob(AacAdapter& adapter, std::shared_ptr<AacJobService> service, const AacJob& job, uint64_t step)
    : state_(std::make_shared<State>())
{
    state_->service = service;
    state_->id = job.id;
    state_->step = step;
    service->add(job);
    // Taken before the handler is replaced, so the service must already be installed on the
    // adapter.
    const AacAdapter::FibHandler answer = adapter.fibHandler(AacJobService::AifRequest);
    std::shared_ptr<State> state = state_;
    adapter.setFibHandler(AacJobService::AifRequest, [state, answer](Aac::Fib& fib) {
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            ++state->seen;
            if (!state->ended) {
                AacJob now = state->service->job(state->id);
                now.done += state->step;
                // With total 1000 and step 400 the job stands at 400, then 800, and the third
                // request removes it. A job the service no longer knows comes back with total 0
                // and so counts as ended.
                if (now.done >= now.total) {
                    state->service->remove(state->id);
                    state->ended = true;
                } else {
                    state->service->set(now);
                }
            }
        }
        if (answer)
            answer(fib);
    });
}

unsigned AacEndingJob::requestsSeen() const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->seen;
}

bool AacEndingJob::ended() const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->ended;
}

} // namespace Sim
