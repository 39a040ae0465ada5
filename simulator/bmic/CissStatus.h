// The CISS command statuses a simulated controller ends a command with
// (the error information's CommandStatus), named once for every simulated
// controller and the paths that carry their answers. The simulator sits
// below the program's transport and names them itself; the tests hold each
// to the program's name for it.
#pragma once

#include <cstdint>

namespace Sim {
namespace CissStatus {
constexpr uint16_t Success = 0x0000;
// The device's SCSI status and sense data say what happened.
constexpr uint16_t TargetStatus = 0x0001;
// The command moved fewer bytes than its transfer length, or had more to
// move.
constexpr uint16_t DataUnderrun = 0x0002;
constexpr uint16_t DataOverrun = 0x0003;
// The command names no device the controller holds, or is not one it
// takes.
constexpr uint16_t Invalid = 0x0004;
// The controller gave up on the command.
constexpr uint16_t Timeout = 0x000B;
// A controller carrying a command to a device it refused with sense data.
constexpr uint16_t CheckCondition = 0x00FF;
} // namespace CissStatus
} // namespace Sim
