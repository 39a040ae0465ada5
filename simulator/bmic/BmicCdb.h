// The BMIC CDB the simulated controllers take: the SCSI opcode of a BMIC
// read or write in byte 0, the BMIC command in byte 6, the 32-bit
// parameter in bytes 2 to 5 and the length in bytes 7 and 8 (both big
// endian), and the drive index in bytes 1 (low) and 9 (high); beside them
// the CISS reports of the controller's devices. A command
// to a physical drive names it in byte 2 (low) and byte 9 (high), and so
// in the top byte of the parameter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Sim {
namespace BmicCdb {
constexpr uint8_t Read = 0x26;
constexpr uint8_t Write = 0x27;
// The CISS reports of the controller's logical and physical devices.
constexpr uint8_t ReportLogicalDevices = 0xC2;
constexpr uint8_t ReportPhysicalDevices = 0xC3;
constexpr std::size_t Size = 10;
constexpr std::size_t IndexLow = 1, Parameter = 2, Command = 6, Length = 7, IndexHigh = 9;
} // namespace BmicCdb

// The drive index of a BMIC CDB (at least 10 bytes).
inline uint16_t bmicDriveIndex(const std::vector<uint8_t>& cdb)
{
    return static_cast<uint16_t>(cdb[BmicCdb::IndexLow] | (cdb[BmicCdb::IndexHigh] << 8));
}

// The physical drive a BMIC CDB (at least 10 bytes) names.
inline uint16_t bmicPhysicalDrive(const std::vector<uint8_t>& cdb)
{
    return static_cast<uint16_t>(cdb[BmicCdb::Parameter] | (cdb[BmicCdb::IndexHigh] << 8));
}

// The address of a command to physical drive `number` (its identify
// record among them): the parameter carries the number's low byte on top
// (CDB byte 2), the drive index its high byte (CDB byte 9).
constexpr uint32_t bmicPhysicalDriveParameter(uint16_t number) { return uint32_t(number & 0xFF) << 24; }
constexpr uint16_t bmicPhysicalDriveIndex(uint16_t number) { return static_cast<uint16_t>(number & 0xFF00); }

} // namespace Sim
