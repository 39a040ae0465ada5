// The status bytes a simulated SCSI target ends a command with and the
// sense keys of the sense data it answers beside CHECK CONDITION, named
// once for every simulated device. The simulator sits below the program's
// record tables and names them itself; the tests hold each to those.
#pragma once

#include <cstdint>

namespace Sim {

namespace ScsiStatus {
constexpr uint8_t Good = 0x00;
constexpr uint8_t CheckCondition = 0x02;
constexpr uint8_t TaskSetFull = 0x28;
} // namespace ScsiStatus

namespace SenseKey {
constexpr uint8_t NotReady = 0x02;
constexpr uint8_t MediumError = 0x03;
constexpr uint8_t IllegalRequest = 0x05;
constexpr uint8_t UnitAttention = 0x06;
} // namespace SenseKey

} // namespace Sim
