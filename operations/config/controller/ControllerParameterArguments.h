// The arguments of the controller-parameter write as data: the fields of
// the controller parameter block they change, the expand and rebuild
// priority codes, the surface-delay block's layout and limits, and the
// strict reading of the numeric arguments.
#pragma once

#include "transport/records/bmic/controller/ControllerParametersLayout.h"
#include "transport/records/bmic/monitor/DelayBlockLayouts.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace ControllerParameters {

// The controller parameter block (Sense 64h / Set 63h), from its layout.
namespace Field {
constexpr std::size_t RebuildPriority = StructureLayouts::ControllerParametersLayout::field("bRebuildPriority").offset;
constexpr std::size_t ExpandPriority = StructureLayouts::ControllerParametersLayout::field("bExpandPriority").offset;
constexpr std::size_t POSTPromptTimeout = StructureLayouts::ControllerParametersLayout::field("bPOSTPromptTimeout").offset;
constexpr std::size_t DriveConfigurationFlags = StructureLayouts::ControllerParametersLayout::field("bDriveConfigurationFlags").offset;
constexpr std::size_t MoreNVRAMFlags = StructureLayouts::ControllerParametersLayout::field("dwMoreNVRAMFlags").offset;
} // namespace Field

constexpr uint8_t DriveWriteCacheBit = 0x01;
constexpr uint32_t RightPhysEnabledBit = 0x20;
constexpr uint32_t NoSearchForMissingSparesBit = 0x200;

// The surface-delay block (Set 60h): built from zero on every use.
namespace SurfaceDelayField {
constexpr std::size_t Delay = StructureLayouts::SurfaceDelayLayout::field("wDelay").offset;
constexpr std::size_t ParallelScanCount = StructureLayouts::SurfaceDelayLayout::field("bParallelScanCount").offset;
} // namespace SurfaceDelayField
constexpr std::size_t SurfaceDelayBlockSize = StructureLayouts::SurfaceDelayLayout::RecordSize;
// The delay when the controller publishes none, in the extended unit.
constexpr uint16_t FallbackExtendedDelay = 30;

// Expand priority: the byte of a value; any other value is low.
struct PriorityCode {
    const char* value;
    uint8_t rapid;
    uint8_t standard;
};
uint8_t expandPriorityCode(const std::string& value);
// Rebuild priority in the rapid or the standard scheme; any other value
// is high in the rapid scheme and medium in the standard one.
uint8_t rebuildPriorityCode(const std::string& value, bool rapid);

// A decimal number of digits only, no larger than `maximum` (the field's
// width): false, with `value` untouched, for any other text, so that a
// number too large for its field is refused instead of wrapping.
bool fieldNumber(const std::string& text, unsigned long maximum, unsigned long& value);

} // namespace ControllerParameters
