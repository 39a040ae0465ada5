// SCSI sense data in the fixed format (response codes 70h and 71h), 18
// bytes: one table of its members by name, and the offsets the sense
// normaliser (common/records/NormalisedSense.h) takes from it. The sense
// key is the low four bits of its byte; the sense-key-specific bytes
// carry, for a not-ready key, the progress of an operation as a big-endian
// 16-bit fraction of 65536 in their last two bytes.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace StructureLayouts {

namespace FixedSenseLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"ResponseCode", 0, 1, "BYTE"},
    {"Obsolete", 1, 1, "RESERVED"},
    {"SenseKey", 2, 1, "BYTE"},
    {"Information", 3, 4, "DWORD"},
    {"AdditionalSenseLength", 7, 1, "BYTE"},
    {"CommandSpecificInformation", 8, 4, "DWORD"},
    {"AdditionalSenseCode", 12, 1, "BYTE"},
    {"AdditionalSenseCodeQualifier", 13, 1, "BYTE"},
    {"FieldReplaceableUnitCode", 14, 1, "BYTE"},
    {"SenseKeySpecific", 15, 3, "BYTE []"},
};

inline constexpr std::size_t RecordSize = 18;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 18 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

inline constexpr std::size_t ResponseCode = at("ResponseCode");
inline constexpr std::size_t SenseKey = at("SenseKey");
inline constexpr uint8_t SenseKeyMask = 0x0F;
inline constexpr std::size_t Information = at("Information");
inline constexpr std::size_t AdditionalSenseLength = at("AdditionalSenseLength");
inline constexpr std::size_t CommandSpecificInformation = at("CommandSpecificInformation");
inline constexpr std::size_t AdditionalSenseCode = at("AdditionalSenseCode");
inline constexpr std::size_t AdditionalSenseCodeQualifier = at("AdditionalSenseCodeQualifier");
inline constexpr std::size_t FieldReplaceableUnitCode = at("FieldReplaceableUnitCode");
inline constexpr std::size_t SenseKeySpecific = at("SenseKeySpecific");
inline constexpr std::size_t SenseKeySpecificLength = field("SenseKeySpecific").size;
inline constexpr std::size_t ProgressIndication = SenseKeySpecific + 1;

// The least additional sense length (byte 7, counting the bytes after it)
// of sense data that holds the whole of the member.
constexpr std::size_t additionalLengthFor(std::string_view name)
{
    return field(name).end() - (AdditionalSenseLength + 1);
}

} // namespace FixedSenseLayout

} // namespace StructureLayouts
