// SCSI sense data in the descriptor format (response codes 72h and 73h):
// an 8-byte header, then descriptors, each a type code and an additional
// length (the bytes after those two) followed by its body. The header's
// additional sense length counts the descriptor bytes. One table for the
// header, one for the head every descriptor starts with, and one each for
// the information (00h), sense-key-specific (02h) and field-replaceable-
// unit (03h) descriptors; the ATA Status Return descriptor (09h) has its
// own header.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace StructureLayouts {

namespace DescriptorSenseLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"ResponseCode", 0, 1, "BYTE"},
    {"SenseKey", 1, 1, "BYTE"},
    {"AdditionalSenseCode", 2, 1, "BYTE"},
    {"AdditionalSenseCodeQualifier", 3, 1, "BYTE"},
    {"Reserved", 4, 3, "RESERVED"},
    {"AdditionalSenseLength", 7, 1, "BYTE"},
};

inline constexpr std::size_t RecordSize = 8;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the header members follow each other and end at 8 bytes");

constexpr std::size_t at(std::string_view name) { return StructureLayout::member(Members, name).offset; }

inline constexpr std::size_t SenseKey = at("SenseKey");
inline constexpr std::size_t AdditionalSenseCode = at("AdditionalSenseCode");
inline constexpr std::size_t AdditionalSenseCodeQualifier = at("AdditionalSenseCodeQualifier");
inline constexpr std::size_t AdditionalSenseLength = at("AdditionalSenseLength");
inline constexpr std::size_t FirstDescriptor = RecordSize;

// The two bytes every descriptor begins with.
namespace DescriptorHead {
inline constexpr StructureLayout::Member Members[] = {
    {"DescriptorType", 0, 1, "BYTE"},
    {"AdditionalLength", 1, 1, "BYTE"},
};
inline constexpr std::size_t RecordSize = 2;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the descriptor head is 2 bytes");
inline constexpr std::size_t DescriptorType = StructureLayout::member(Members, "DescriptorType").offset;
inline constexpr std::size_t AdditionalLength = StructureLayout::member(Members, "AdditionalLength").offset;
} // namespace DescriptorHead

// Information (00h): the 64-bit information field, big-endian.
namespace InformationDescriptor {
inline constexpr uint8_t Type = 0x00;
inline constexpr StructureLayout::Member Members[] = {
    {"DescriptorType", 0, 1, "BYTE"},
    {"AdditionalLength", 1, 1, "BYTE"},
    {"Valid", 2, 1, "BYTE"},
    {"Reserved", 3, 1, "RESERVED"},
    {"Information", 4, 8, "QWORD"},
};
inline constexpr std::size_t RecordSize = 12;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the information descriptor is 12 bytes");
inline constexpr std::size_t Information = StructureLayout::member(Members, "Information").offset;
} // namespace InformationDescriptor

// Sense-key specific (02h): the same three bytes fixed sense carries at
// its bytes 15 to 17.
namespace SenseKeySpecificDescriptor {
inline constexpr uint8_t Type = 0x02;
inline constexpr StructureLayout::Member Members[] = {
    {"DescriptorType", 0, 1, "BYTE"},
    {"AdditionalLength", 1, 1, "BYTE"},
    {"Reserved", 2, 2, "RESERVED"},
    {"SenseKeySpecific", 4, 3, "BYTE []"},
    {"Reserved2", 7, 1, "RESERVED"},
};
inline constexpr std::size_t RecordSize = 8;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the sense-key-specific descriptor is 8 bytes");
inline constexpr std::size_t SenseKeySpecific = StructureLayout::member(Members, "SenseKeySpecific").offset;
} // namespace SenseKeySpecificDescriptor

// Field replaceable unit (03h).
namespace FieldReplaceableUnitDescriptor {
inline constexpr uint8_t Type = 0x03;
inline constexpr StructureLayout::Member Members[] = {
    {"DescriptorType", 0, 1, "BYTE"},
    {"AdditionalLength", 1, 1, "BYTE"},
    {"Reserved", 2, 1, "RESERVED"},
    {"FieldReplaceableUnitCode", 3, 1, "BYTE"},
};
inline constexpr std::size_t RecordSize = 4;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the field-replaceable-unit descriptor is 4 bytes");
inline constexpr std::size_t FieldReplaceableUnitCode = StructureLayout::member(Members, "FieldReplaceableUnitCode").offset;
} // namespace FieldReplaceableUnitDescriptor

} // namespace DescriptorSenseLayout

} // namespace StructureLayouts
