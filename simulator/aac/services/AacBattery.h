// The battery of a simulated adapter as its control commands report it:
// the basic 24-byte answer, the extended 56-byte answer, the next
// recondition date, the serial number, the battery information word (command 256) and the
// status report of boards whose firmware manages the battery alone, and
// the new-battery notices received.
#pragma once

#include "simulator/aac/AacAdapter.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Sim {

struct AacBatteryModel {
    // Answer bytes by control command; a command absent here is refused
    // as not supported.
    std::map<uint32_t, std::vector<unsigned char>> answers;
    // Commands answered with this ioctl status instead.
    std::map<uint32_t, uint32_t> failures;
    // The data of each new-battery notice.
    std::vector<std::vector<unsigned char>> newBatteryNotices;
    // The SCSI method of every battery request, in order.
    std::vector<uint32_t> methods;
};

class AacBattery {
public:
    static constexpr uint32_t Specification = 0x100;
    static constexpr uint32_t Basic = 0x30000;
    static constexpr uint32_t Serial = 0x80000;
    static constexpr uint32_t NextRecondition = 0xA0000;
    static constexpr uint32_t NewBattery = 0xF0000;
    static constexpr uint32_t StatusReport = 0x500000;
    static constexpr uint32_t Extended = 0x700000;

    explicit AacBattery(AacAdapter& adapter);

    AacBatteryModel* operator->() { return model_.get(); }
    // The answer bytes of `command`, created at `size` bytes.
    std::vector<unsigned char>& answer(uint32_t command, size_t size);

private:
    std::shared_ptr<AacBatteryModel> model_ = std::make_shared<AacBatteryModel>();
};

} // namespace Sim
