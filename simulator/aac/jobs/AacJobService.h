// The simulated adapter's job and event service: answers AifRequest FIBs
// (command 700) from a list of background jobs with their states and
// progress, and turns event broadcasts (request 107) into AIFs of command 3
// on every open event channel.
#pragma once

#include "simulator/aac/AacAdapter.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Sim {

class AacAifChannels;

struct AacJob {
    uint32_t id = 0;
    uint32_t type = 0;
    uint32_t target = 0; // container number or device handle
    uint32_t state = 102; // 102 running, 101 suspended, 1 and 2 done, ...
    uint64_t total = 0;
    uint64_t done = 0;
    uint32_t word40 = 0;
    uint32_t word44 = 0;
    bool finished = false; // the service answers 5 (already finished)
    bool stoppable = true; // a stop request is refused when false
    uint32_t finishValue = 0;
};

class AacJobService {
public:
    static constexpr uint16_t AifRequest = Aac::AifRequest;

    // Answers command 700 on `adapter`; broadcasts go to `channels` when given.
    explicit AacJobService(AacAdapter& adapter, AacAifChannels* channels = nullptr);

    void add(const AacJob& job);
    // The job as the service holds it now (a default job when unknown).
    AacJob job(uint32_t id) const;
    void set(const AacJob& job);
    void remove(uint32_t id);

    // Every answer to request `code` carries `status` from now on (0: the
    // service decides); `refused` keeps the request code in payload word 0.
    void answerWith(uint32_t code, uint32_t status, bool refused = false);

    struct Request {
        uint32_t code = 0;
        uint32_t argument = 0;
        uint16_t size = 0; // header Size
        std::vector<unsigned char> payload; // the request's payload bytes
    };
    std::vector<Request> requests() const;

    // An AIF of job progress (command 2) with the reports of `ids`, queued
    // on every open channel.
    void reportProgress(const std::vector<uint32_t>& ids);

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace Sim
