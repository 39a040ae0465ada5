// READ CAPACITY (16) parameter data, 32 bytes, big-endian: the last
// logical block address, the logical block length and the exponent of
// logical blocks per physical block. The reader takes only the bytes
// delivered.
#pragma once

#include "common/bytes/ByteReader.h"
#include "common/records/StructureLayout.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace StructureLayouts {

namespace ReadCapacity16Layout {

inline constexpr StructureLayout::Member Members[] = {
    {"ReturnedLogicalBlockAddress", 0, 8, "QWORD"},
    {"LogicalBlockLength", 8, 4, "DWORD"},
    {"Protection", 12, 1, "BYTE"},
    {"LogicalBlocksPerPhysicalBlockExponent", 13, 1, "BYTE"},
    {"LowestAlignedLogicalBlockAddress", 14, 2, "WORD"},
    {"Reserved16", 16, 16, "RESERVED []"},
};

inline constexpr std::size_t RecordSize = 32;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 32 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

// The bytes that hold the address and the block length.
inline constexpr std::size_t CapacityBytes = field("LogicalBlockLength").end();

// `hasCapacity` when the address and block length arrived, `hasExponent`
// when the exponent's byte did (its low four bits).
struct ReadCapacity16 {
    bool hasCapacity = false;
    bool hasExponent = false;
    uint64_t lastLba = 0;
    uint32_t blockLength = 0;
    unsigned exponent = 0;
};

inline ReadCapacity16 read(const void* data, std::size_t delivered)
{
    constexpr std::size_t Address = at("ReturnedLogicalBlockAddress");
    constexpr std::size_t Length = at("LogicalBlockLength");
    constexpr std::size_t Exponent = at("LogicalBlocksPerPhysicalBlockExponent");
    const Common::ByteReader bytes(data, delivered);
    ReadCapacity16 capacity;
    capacity.hasCapacity = bytes.has(0, CapacityBytes);
    capacity.hasExponent = bytes.has(Exponent, 1);
    capacity.lastLba = bytes.be64(Address);
    capacity.blockLength = bytes.be32(Length);
    capacity.exponent = bytes.u8(Exponent) & 0x0F;
    return capacity;
}

} // namespace ReadCapacity16Layout

} // namespace StructureLayouts
