// SCSI sense data in the fixed format (response codes 70h and 71h), 18
// bytes: one table of its members by name, and the offsets the sense
// readers take from it. The sense key is the low four bits of its byte;
// the sense-key-specific bytes carry, for a not-ready key, the progress of
// an operation as a big-endian 16-bit fraction of 65536 in their last two
// bytes.
#pragma once

#include "common/bytes/ByteReader.h"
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

inline constexpr std::size_t SenseKey = at("SenseKey");
inline constexpr uint8_t SenseKeyMask = 0x0F;
inline constexpr std::size_t Information = at("Information");
inline constexpr std::size_t AdditionalSenseLength = at("AdditionalSenseLength");
inline constexpr std::size_t CommandSpecificInformation = at("CommandSpecificInformation");
inline constexpr std::size_t AdditionalSenseCode = at("AdditionalSenseCode");
inline constexpr std::size_t AdditionalSenseCodeQualifier = at("AdditionalSenseCodeQualifier");
inline constexpr std::size_t SenseKeySpecific = at("SenseKeySpecific");
inline constexpr std::size_t SenseKeySpecificLength = field("SenseKeySpecific").size;
inline constexpr std::size_t ProgressIndication = SenseKeySpecific + 1;

// The least additional sense length (byte 7, counting the bytes after it)
// of sense data that holds the whole of the member.
constexpr std::size_t additionalLengthFor(std::string_view name)
{
    return field(name).end() - (AdditionalSenseLength + 1);
}

// What fixed-format sense says, read from the bytes the transport
// delivered: a member the sense stops short of reads 0 and is marked as
// not there (each sense-key-specific byte reads on its own, so a sense cut
// inside them keeps the bytes it holds).
struct FixedSense {
    uint8_t key = 0;
    uint8_t asc = 0;
    uint8_t ascq = 0;
    uint8_t specific[3] = {};
    bool hasKey = false;
    bool hasAsc = false;
    bool hasAscq = false;
    bool hasSpecific = false;

    // The progress of an operation (a not-ready key's sense-key-specific
    // bytes): a big-endian fraction of 65536.
    uint16_t progress() const { return static_cast<uint16_t>((specific[1] << 8) | specific[2]); }
};

inline FixedSense decode(const void* sense, std::size_t delivered)
{
    static_assert(SenseKeySpecificLength == sizeof(FixedSense::specific), "the sense-key-specific member is 3 bytes");
    const Common::ByteReader bytes(sense, delivered);
    FixedSense decoded;
    decoded.key = bytes.u8(SenseKey) & SenseKeyMask;
    decoded.asc = bytes.u8(AdditionalSenseCode);
    decoded.ascq = bytes.u8(AdditionalSenseCodeQualifier);
    for (std::size_t i = 0; i < SenseKeySpecificLength; ++i)
        decoded.specific[i] = bytes.u8(SenseKeySpecific + i);
    decoded.hasKey = bytes.has(SenseKey, 1);
    decoded.hasAsc = bytes.has(AdditionalSenseCode, 1);
    decoded.hasAscq = bytes.has(AdditionalSenseCodeQualifier, 1);
    decoded.hasSpecific = bytes.has(SenseKeySpecific, SenseKeySpecificLength);
    return decoded;
}

} // namespace FixedSenseLayout

} // namespace StructureLayouts
