// The write-back controller's answer to Clear Controller Configuration.
#include "simulator/bmic/writeback/WriteBackBmicController.h"

namespace Sim {

namespace {

constexpr uint8_t SenseConfiguration = 0x50;
constexpr uint32_t ClearWholeConfiguration = 1;

} // namespace

void WriteBackBmicController::clearConfiguration(const std::vector<uint8_t>& request)
{
    if (request.size() < 4)
        return;
    const uint32_t action = uint32_t(request[0]) | uint32_t(request[1]) << 8 | uint32_t(request[2]) << 16 |
                            uint32_t(request[3]) << 24;
    if (action != ClearWholeConfiguration)
        return;
    for (auto& drive : configured_) {
        if (!drive.second)
            continue;
        removeBlock(SenseConfiguration, 0, drive.first);
        drive.second = false;
        --configuredChange_;
        madeLabels_.erase(drive.first);
    }
}

} // namespace Sim
