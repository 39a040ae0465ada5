// The SRB status the aacraid driver writes in a raw SRB's reply: how far
// the adapter got with the request, in the low six bits, and two flag bits
// above them. The firmware API's SCSI pass-through gives its callers the
// same statuses.
#pragma once

#include <cstdint>

namespace StructureLayouts {
namespace AacLayout {
namespace SrbStatus {

inline constexpr uint8_t SenseValid = 0x80; // sense data came back with the status
inline constexpr uint8_t QueueFrozen = 0x40;
inline constexpr uint8_t FlagBits = SenseValid | QueueFrozen;

inline constexpr uint8_t Success = 0x01;
inline constexpr uint8_t Aborted = 0x02;
inline constexpr uint8_t AbortFailed = 0x03;
inline constexpr uint8_t Error = 0x04;
inline constexpr uint8_t Busy = 0x05;
inline constexpr uint8_t InvalidRequest = 0x06;
inline constexpr uint8_t InvalidPath = 0x07;
inline constexpr uint8_t NoDevice = 0x08;
inline constexpr uint8_t Timeout = 0x09;
inline constexpr uint8_t SelectionTimeout = 0x0A;
inline constexpr uint8_t CommandTimeout = 0x0B;
inline constexpr uint8_t BusReset = 0x0E;
inline constexpr uint8_t ParityError = 0x0F;
// An under-run or an over-run: the count moved tells which.
inline constexpr uint8_t DataOverrun = 0x12;
inline constexpr uint8_t InvalidLun = 0x20;
inline constexpr uint8_t InvalidTarget = 0x21;
inline constexpr uint8_t BadFunction = 0x22;
// Completed after error recovery.
inline constexpr uint8_t Recovered = 0x23;

} // namespace SrbStatus
} // namespace AacLayout
} // namespace StructureLayouts
