// READ CAPACITY (10) parameter data, 8 bytes, big-endian: the last logical
// block address and the logical block length. The reader takes only the
// bytes delivered.
#pragma once

#include "common/bytes/ByteReader.h"
#include "common/records/StructureLayout.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace StructureLayouts {

namespace ReadCapacity10Layout {

inline constexpr StructureLayout::Member Members[] = {
    {"ReturnedLogicalBlockAddress", 0, 4, "DWORD"},
    {"LogicalBlockLength", 4, 4, "DWORD"},
};

inline constexpr std::size_t RecordSize = 8;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 8 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

// `hasCapacity` when both fields arrived whole; the values read 0 when not.
struct ReadCapacity10 {
    bool hasCapacity = false;
    uint32_t lastLba = 0;
    uint32_t blockLength = 0;
};

inline ReadCapacity10 read(const void* data, std::size_t delivered)
{
    constexpr std::size_t Address = at("ReturnedLogicalBlockAddress");
    constexpr std::size_t Length = at("LogicalBlockLength");
    const Common::ByteReader bytes(data, delivered);
    ReadCapacity10 capacity;
    capacity.hasCapacity = bytes.has(0, RecordSize);
    if (!capacity.hasCapacity)
        return capacity;
    capacity.lastLba = bytes.be32(Address);
    capacity.blockLength = bytes.be32(Length);
    return capacity;
}

} // namespace ReadCapacity10Layout

} // namespace StructureLayouts
