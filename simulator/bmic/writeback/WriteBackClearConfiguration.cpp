// The write-back controller's answer to Clear Controller Configuration.
#include "simulator/bmic/BmicOpcodes.h"
#include "simulator/bmic/writeback/WriteBackBmicController.h"

#include "simulator/kernel/SimBytes.h"

namespace Sim {

namespace {

constexpr uint32_t ClearWholeConfiguration = 1;

} // namespace

void WriteBackBmicController::clearConfiguration(const std::vector<uint8_t>& request)
{
    // The action is a 32-bit little-endian word, so a shorter request is ignored without touching
    // a drive.
    if (request.size() < 4)
        return;
    const uint32_t action = le32At(request.data(), 0);
    if (action != ClearWholeConfiguration)
        return;
    for (auto& drive : configured_) {
        // Cleared drives stay in configured_ marked false. Skipping them keeps a repeated clear
        // from lowering configuredChange_ twice for the same drive.
        if (!drive.second)
            continue;
        removeBlock(BmicOpcode::SenseLogicalDriveConfiguration, 0, drive.first);
        drive.second = false;
        --configuredChange_;
        madeLabels_.erase(drive.first);
    }
}

} // namespace Sim
