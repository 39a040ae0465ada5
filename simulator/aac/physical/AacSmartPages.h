// The SMART readings of the drives of a simulated adapter that is asked
// with device control requests: the failure-prediction mode page in its
// two readings (page words 28 and 92 of the mode-page request) and the
// device status request, each answered per device handle or failed.
#pragma once

#include "simulator/aac/AacAdapter.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace Sim {

// One reading of the page as the drive reports it.
struct AacSmartReading {
    uint8_t flags = 0;   // answer byte 11
    uint8_t status = 0;  // answer byte 12
    uint32_t valueC = 0; // answer bytes 13 to 16, most significant first
    uint32_t valueA = 0; // answer bytes 17 to 20, most significant first
    bool answered = true;
};

struct AacSmartDrive {
    AacSmartReading first, second;
    uint32_t deviceStatus = 0; // answer word 0 of the device status request
    bool statusAnswered = true;
};

class AacSmartPages {
public:
    static constexpr uint32_t ReadModePage = 17;
    static constexpr uint32_t GetDeviceStatus = 67;
    static constexpr uint32_t FirstReading = 28;
    static constexpr uint32_t SecondReading = 92;

    // Installs the answers on `adapter`, which keeps them.
    explicit AacSmartPages(AacAdapter& adapter);

    void set(uint32_t handle, const AacSmartDrive& drive);

private:
    struct State {
        mutable std::mutex mutex;
        std::map<uint32_t, AacSmartDrive> drives;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace Sim
