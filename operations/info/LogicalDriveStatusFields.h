// Byte offsets of the members of the logical-drive status answer
// (_LOGICAL_DRIVE_STATUS, 1536 bytes, little-endian) that the reads decode.
#pragma once

#include <cstddef>

namespace Operations {
namespace LogicalDriveStatusField {
constexpr std::size_t UnitStatus = 0;
constexpr std::size_t BlocksLeftToRecover = 421;          // 32 bits
constexpr std::size_t ReplacementDriveMap = 490;          // 4 bytes
constexpr std::size_t SpareStatus = 498;
constexpr std::size_t MediaExchanged = 535;
constexpr std::size_t ExpandFailure = 537;
constexpr std::size_t UnitFlags = 538;
constexpr std::size_t BigReplacementDriveMap = 811;       // 16 bytes
constexpr std::size_t BigDriveRebuilding = 987;
constexpr std::size_t BigBlocksLeftToRecover = 988;       // 64 bits
constexpr std::size_t ExtendedDriveRebuilding = 1002;     // 16 bits
constexpr std::size_t OffsetToExtendedReplacementDriveMap = 1006; // 16 bits
constexpr std::size_t OffsetToDriveRebuildPercentage = 1016;      // 16 bits
constexpr std::size_t EncryptionFlags = 1026;
constexpr std::size_t RedundantCablingFlags = 1027;
constexpr std::size_t FixedStructureLength = 1044;        // 32 bits
constexpr std::size_t AdditionalEncryptionFlags = 1051;
} // namespace LogicalDriveStatusField
} // namespace Operations
