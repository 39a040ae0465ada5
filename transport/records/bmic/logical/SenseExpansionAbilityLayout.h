// The expansion ability reply (what each logical drive can be transformed
// into), with its size and a by-name accessor for the readers that take
// single members. ProfileAndNvramLayouts.cpp registers it for decoding whole
// buffers by name.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace SenseExpansionAbilityLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"dwSupportFlags", 0, 4, "DWORD"},
    {"dwExpansionMemorySize", 4, 4, "DWORD"},
    {"pbTransformationCapabilityStatus", 8, 32, "BYTE []"},
    {"wOffsetToExtendedTransformationCapabilityStatus", 40, 2, "WORD"},
    {"wMaximumLogicalDevicesSupported", 42, 2, "WORD"},
    {"dwTotalStructureLength", 44, 4, "DWORD"},
    {"dwFixedStructureLength", 48, 4, "DWORD"},
    {"reserved1", 52, 460, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
static_assert(at("dwSupportFlags") == 0 && at("dwExpansionMemorySize") == 4 &&
              at("pbTransformationCapabilityStatus") == 8 && field("pbTransformationCapabilityStatus").size == 32 &&
              at("wOffsetToExtendedTransformationCapabilityStatus") == 40 &&
              field("wOffsetToExtendedTransformationCapabilityStatus").size == 2 &&
              at("wMaximumLogicalDevicesSupported") == 42 && at("dwTotalStructureLength") == 44);
} // namespace SenseExpansionAbilityLayout

} // namespace StructureLayouts
