// The simulated adapter's pausing of its I/O: the pause and release
// container commands (their parameters recorded) and the paused query
// (FIB 704), which after a release keeps reporting the adapter paused for
// a chosen number of queries before it reports that it runs.
#pragma once

#include "simulator/aac/AacAdapter.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Sim {

class AacPauseService {
public:
    static constexpr uint32_t PauseIo = 65;
    static constexpr uint32_t ReleaseIo = 66;
    static constexpr uint32_t Paused = 173;   // CT status of an accepted pause
    static constexpr uint32_t Released = 174; // CT status of an accepted release

    explicit AacPauseService(AacAdapter& adapter);
    // A service that lives as long as `adapter`'s handlers: the adapter's
    // own, as a machine's adapter answers the pause a rescan asks for.
    static std::shared_ptr<AacPauseService> install(AacAdapter& adapter);

    // After a release the adapter reports itself paused for this many
    // further queries (-1: for ever).
    void setQueriesUntilRunning(int queries);
    // CT status of every later pause or release answer.
    void answerPauseWith(uint32_t status);
    void answerReleaseWith(uint32_t status);

    bool paused() const;
    void setPaused(bool paused);

    // The pause and release requests in order: subcommand and parameters.
    struct Request {
        uint32_t subcommand = 0;
        uint32_t parameters[3] = {0, 0, 0};
    };
    std::vector<Request> requests() const;
    unsigned pausedQueries() const;

private:
    AacContainerAnswer pause(const AacContainerRequest& request);
    AacContainerAnswer release(const AacContainerRequest& request);
    void record(const AacContainerRequest& request);

    mutable std::mutex mutex_;
    bool paused_ = false;
    int queriesUntilRunning_ = 0;
    int remaining_ = 0;
    uint32_t pauseStatus_ = Paused;
    uint32_t releaseStatus_ = Released;
    std::vector<Request> requests_;
    unsigned queries_ = 0;
};

} // namespace Sim
