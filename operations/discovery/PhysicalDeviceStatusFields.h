// The fields of the Identify Physical Device answer (PHYSICAL_DRIVE_STATUS,
// 2560 bytes) that the discoveries of this layer read, and its text fields
// as texts: the bytes up to the first zero byte, or all of them.
#pragma once

#include "transport/WireBytes.h"

#include <cstddef>
#include <string>

namespace Operations {

namespace PhysicalDeviceField {
constexpr std::size_t VendorId = 12;          // 8 bytes, the start of the model text
constexpr std::size_t ProductId = 20;         // 16 bytes
constexpr std::size_t FirmwareRevision = 92;  // 8 bytes
constexpr std::size_t PhysicalPort = 112;     // 2 bytes
constexpr std::size_t Wwid = 142;             // 8 bytes used of 20
constexpr std::size_t RedundantPathPresentMap = 1736;
constexpr std::size_t ActivePathNumber = 1738;
constexpr std::size_t MultiPathPorts = 1739;  // 8 ports of 2 bytes
constexpr std::size_t MultiPathBoxes = 1755;  // 8 boxes of 1 byte
constexpr std::size_t RedundantPathFailureMap = 1737;
constexpr std::size_t PhysicalBox = 114;
constexpr std::size_t PhysicalBay = 115;
constexpr std::size_t BoxIndex = 1220;
constexpr std::size_t LongConnectorName = 1951; // 64 bytes
constexpr std::size_t ConnectorInfo = 1946;   // 5 bytes
constexpr unsigned int Paths = 8;
} // namespace PhysicalDeviceField

// The `length` bytes at `offset` up to the first zero byte; what lies
// outside the answer reads as zero.
std::string textAt(const Core::SysMod::WireBytes& answer, std::size_t offset, std::size_t length);

} // namespace Operations
