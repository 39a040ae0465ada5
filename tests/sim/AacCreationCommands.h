// Logical-drive creation on a simulated adapter: the current and 64-bit
// creation requests, the older form that firmware of an earlier
// generation takes instead, and the QORIO creation request. install()
// answers them and keeps every description received.
#pragma once

#include "tests/sim/AacAdapter.h"

#include <functional>
#include <memory>
#include <vector>

namespace Sim {

class AacCreationModel {
public:
    // False: the firmware answers the current forms with a bad VM status.
    bool knowsCurrentForm = true;
    // The CT status of an accepted creation.
    uint32_t createdStatus = 112;

    struct Created {
        uint32_t subcommand;
        std::vector<unsigned char> data;
    };
    std::vector<Created> created;
    // Called with each accepted description, so that a test's partition
    // table can take the new logical drive and later reads show it.
    std::function<void(const Created&)> onCreated;

    static std::shared_ptr<AacCreationModel> install(AacAdapter& adapter);
    AacContainerAnswer answer(const AacContainerRequest& request);
};

} // namespace Sim
