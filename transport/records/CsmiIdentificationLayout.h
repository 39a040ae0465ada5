// Byte offsets in the answers of the CSMI identification requests, counted
// from the end of the 20-byte control header.
#pragma once

#include <cstddef>

namespace Core {
namespace SysMod {
namespace CsmiIdentification {

// Driver information.
constexpr std::size_t DriverMajorRevision = 162;

// Controller configuration.
constexpr std::size_t SlotNumber = 16;
constexpr std::size_t PciBus = 20;
constexpr std::size_t PciDevice = 21;
constexpr std::size_t PciFunction = 22;
constexpr std::size_t SerialNumber = 52;
constexpr std::size_t SerialNumberSize = 81;
constexpr std::size_t FirmwareMajorRevision = 134;
constexpr std::size_t BiosMajorRevision = 142;
constexpr unsigned short NoSlotNumber = 0xFFFF;

// Controller status.
constexpr std::size_t Status = 0;

} // namespace CsmiIdentification
} // namespace SysMod
} // namespace Core
