// The firmware jobs on the drives of a simulated adapter, as the drive
// preparation calls see them: the device job list (request 102) and the
// request to end a job (104). An ended job leaves the list at once, unless
// it is marked to keep running; the answer to an end request can be forced.
#pragma once

#include "simulator/aac/AacAdapter.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Sim {

struct AacDriveJob {
    uint32_t id = 0;
    uint32_t device = 0;        // firmware device handle
    bool keepsRunning = false;  // still listed after the adapter accepted its end
};

class AacDriveSetJobs {
public:
    // Answers command 700 on `adapter`, which keeps the answers.
    explicit AacDriveSetJobs(AacAdapter& adapter);

    void add(const AacDriveJob& job);
    // Every end request is answered with `status` (0: the model decides).
    void answerStopWith(uint32_t status);
    // The jobs asked to end, in order.
    std::vector<uint32_t> stopped() const;

private:
    struct State {
        mutable std::mutex mutex;
        std::vector<AacDriveJob> jobs;
        std::vector<uint32_t> stopped;
        uint32_t stopStatus = 0;
        void answer(Aac::Fib& fib);
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace Sim
