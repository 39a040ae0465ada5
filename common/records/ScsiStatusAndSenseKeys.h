// The status byte a SCSI target ends a command with, and the sense keys
// that name the class of a failure in its sense data (the low four bits of
// byte 2 of fixed sense, of byte 1 of descriptor sense): the values the
// program reads, named once for every layer.
#pragma once

#include <cstdint>

namespace StructureLayouts {

namespace ScsiStatus {
inline constexpr uint8_t Good = 0x00;
inline constexpr uint8_t CheckCondition = 0x02;
inline constexpr uint8_t ConditionMet = 0x04;
inline constexpr uint8_t Busy = 0x08;
inline constexpr uint8_t Intermediate = 0x10;
inline constexpr uint8_t IntermediateConditionMet = 0x14;
inline constexpr uint8_t CommandTerminated = 0x22;
// The target's task set is full: the command may be sent again later.
inline constexpr uint8_t TaskSetFull = 0x28;
} // namespace ScsiStatus

namespace SenseKey {
inline constexpr uint8_t RecoveredError = 0x01;
inline constexpr uint8_t NotReady = 0x02;
inline constexpr uint8_t MediumError = 0x03;
inline constexpr uint8_t HardwareError = 0x04;
inline constexpr uint8_t IllegalRequest = 0x05;
inline constexpr uint8_t UnitAttention = 0x06;
inline constexpr uint8_t AbortedCommand = 0x0B;
} // namespace SenseKey

} // namespace StructureLayouts
