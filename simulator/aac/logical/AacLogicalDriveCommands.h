// The logical drives of a simulated adapter as its container commands see
// them: state (locks, read-only, offline), mirrors and their delay, spare
// slices, user flags and labels, raw drive blocks and the background
// verify settings. install() answers the state, mirror, failover, data,
// flag, label and verify subcommands from this model; tests change the
// model and read it back to see what the requests did.
#pragma once

#include "simulator/aac/AacAdapter.h"

#include <array>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Sim {

struct AacLogicalDrive {
    bool locked = false;
    bool readOnly = false;
    bool offline = false;
    bool mirror = false;
    bool checking = false;      // a check or scrub runs
    // Built on request and not yet synchronised: the firmware builds a new
    // drive at once, so the scrub that starts its build ends as it starts.
    bool awaitsBuild = false;
    std::vector<uint32_t> deadPartitions;
    uint32_t mirrorDelay = 0;
    std::set<uint32_t> spares;  // slices assigned as its spares
    uint16_t userFlags = 0;
    std::array<unsigned char, 16> label{};
};

class AacLogicalDriveModel {
public:
    std::map<uint32_t, AacLogicalDrive> drives;
    std::set<uint32_t> globalSpares; // spares for every logical drive
    uint32_t autoFailover = 0;
    // Raw blocks by {slice, block}.
    std::map<std::pair<uint32_t, uint32_t>, std::vector<unsigned char>> blocks;
    // The background verify.
    bool verifyDelaySupported = true; // else the delay requests get a bad VM status
    uint32_t verifyDelay = 0;
    uint32_t containerOptions = 0;    // bit 0: the background verify is on
    bool verifyRunning = false;
    uint32_t verifyFix = 0;

    // Answers this model's subcommands on `adapter`; the model lives as
    // long as the adapter holds the handlers.
    static std::shared_ptr<AacLogicalDriveModel> install(AacAdapter& adapter);

    AacContainerAnswer answer(const AacContainerRequest& request);
};

// CT statuses the simulated adapter gives for refusals of its own.
enum : uint32_t {
    AacCtStatusNoSuchDrive = 3,
    AacCtStatusNotMirror = 135,
    AacCtStatusNoBlock = 209,
};

} // namespace Sim
