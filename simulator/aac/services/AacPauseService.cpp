/*
 * Keeps one paused state that the pause command, the release command and the paused query share
 * under a single mutex. An accepted pause sets the state with no countdown, and an accepted
 * release only loads the countdown. The queries run it down, and the one that finds it at zero
 * clears the state, so paused() stays true after a release until such a query arrives.
 */
#include "simulator/aac/services/AacPauseService.h"

namespace Sim {

AacPauseService::AacPauseService(AacAdapter& adapter)
{
    adapter.setContainerHandler(AacVmContainerConfig, PauseIo,
                                [this](const AacContainerRequest& request) { return pause(request); });
    adapter.setContainerHandler(AacVmContainerConfig, ReleaseIo,
                                [this](const AacContainerRequest& request) { return release(request); });
    // With 2 left after a release, two queries answer 1 and the third answers 0; with 0 left, the
    // first query already answers 0. A count of -1 matches neither branch, so the state holds.
    adapter.setFibHandler(Aac::IsAdapterPaused, [this](Aac::Fib& fib) {
        std::lock_guard<std::mutex> lock(mutex_);
        ++queries_;
        if (paused_ && remaining_ == 0)
            paused_ = false;
        else if (paused_ && remaining_ > 0)
            --remaining_;
        fib.payload().u8(0, paused_ ? 1 : 0);
    });
}

std::shared_ptr<AacPauseService> AacPauseService::install(AacAdapter& adapter)
{
    // The constructor's handlers capture a bare `this`, so the service must outlive them. The
    // shared pointer in the wrapping handler keeps it alive once the caller drops the returned
    // one.
    auto service = std::make_shared<AacPauseService>(adapter);
    // The paused query's handler holds the service; the pause and release
    // handlers are replaced with it when another service is made.
    AacAdapter::FibHandler query = adapter.fibHandler(Aac::IsAdapterPaused);
    adapter.setFibHandler(Aac::IsAdapterPaused, [service, query](Aac::Fib& fib) { query(fib); });
    return service;
}

void AacPauseService::setQueriesUntilRunning(int queries)
{
    // Read at the next accepted release; a countdown already running keeps its value.
    std::lock_guard<std::mutex> lock(mutex_);
    queriesUntilRunning_ = queries;
}

void AacPauseService::answerPauseWith(uint32_t status)
{
    std::lock_guard<std::mutex> lock(mutex_);
    pauseStatus_ = status;
}

void AacPauseService::answerReleaseWith(uint32_t status)
{
    std::lock_guard<std::mutex> lock(mutex_);
    releaseStatus_ = status;
}

bool AacPauseService::paused() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return paused_;
}

void AacPauseService::setPaused(bool paused)
{
    std::lock_guard<std::mutex> lock(mutex_);
    paused_ = paused;
    remaining_ = -1; // paused until a release
}

std::vector<AacPauseService::Request> AacPauseService::requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

unsigned AacPauseService::pausedQueries() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return queries_;
}

// The caller holds mutex_, which is not recursive, so this must not lock it again.
void AacPauseService::record(const AacContainerRequest& request)
{
    Request seen;
    seen.subcommand = request.subcommand;
    for (int i = 0; i < 3; ++i)
        seen.parameters[i] = request.parameters[i];
    requests_.push_back(seen);
}

AacContainerAnswer AacPauseService::pause(const AacContainerRequest& request)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Recorded before the status is looked at, so refused requests are listed too.
    record(request);
    AacContainerAnswer answer;
    answer.ctStatus = pauseStatus_;
    if (pauseStatus_ == Paused) {
        paused_ = true;
        remaining_ = -1;
    }
    return answer;
}

AacContainerAnswer AacPauseService::release(const AacContainerRequest& request)
{
    std::lock_guard<std::mutex> lock(mutex_);
    record(request);
    AacContainerAnswer answer;
    answer.ctStatus = releaseStatus_;
    // A release while nothing is paused gets the same status but starts no countdown.
    if (releaseStatus_ == Released && paused_)
        remaining_ = queriesUntilRunning_;
    return answer;
}

} // namespace Sim
