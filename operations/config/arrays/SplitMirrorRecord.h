// The fields of a logical drive's configuration record that splitting and
// joining a mirror give meaning to, beyond the ones every configuration
// write knows (schema/logical/LogicalDriveRecords.h).
#pragma once

#include "transport/records/bmic/logical/LogicalDriveConfigLayout.h"

#include <cstddef>
#include <cstdint>

namespace Operations {

namespace SplitMirrorRecord {

namespace Layout = StructureLayouts::LogicalDriveConfigLayout;
constexpr std::size_t BreakUpFlags = Layout::at("bBreakUpFlags");                     // 8 bits
constexpr std::size_t OtherVolumeDriveNumber = Layout::at("wOtherVolumeDriveNumber"); // 16 bits

constexpr uint8_t Split = 0x01;
constexpr uint8_t Remirror = 0x02;
constexpr uint8_t Rollback = 0x0E;

constexpr uint8_t Hidden = 0x02;         // in the BIOS disable flags
constexpr uint8_t BackupVolume = 0x02;   // in the logical-drive property

constexpr uint16_t NWayMirror = 6;
constexpr uint16_t Mirror = 2;
constexpr uint16_t NoFaultTolerance = 0;

} // namespace SplitMirrorRecord

} // namespace Operations
