// The decoder tables of the diagnostic data: a reply's chosen members as
// rows of data that one routine runs over the reply's bytes. A row names
// the member (found by its exact name among the structure's members), its
// offset (taken from the reply's layout by that name) and width, how it is
// tested (bit rows, a drive bitmap, a code, or an extended drive map that
// the reply places through an offset field), the attribute its entries
// carry, and a gate that must hold before the member is decoded at all.
// The bits and codes are read from the reply, never from the members'
// value texts.
#pragma once

#include "operations/diagnostics/decoders/sensing/SenseEnrichment.h"
#include "common/bytes/WireBytes.h"
#include "common/records/StructureLayout.h"
#include "transport/records/bmic/SmallUnitCounts.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace DecoderTable {

using CompositePtr = SenseEnrichment::CompositePtr;

// What a gate may look at: the reply and the controller's unit count.
struct DecoderInput {
    const Common::WireBytes& reply;
    unsigned short maxPhysicalUnits;
};

// The gate of the members a controller of more than the small count of
// physical units fills (its extended drive maps).
inline bool largeUnitCount(const DecoderInput& input)
{
    return input.maxPhysicalUnits > StructureLayouts::SmallPhysicalUnits;
}

enum class MemberTest : uint8_t {
    // The bit rows over the member's value (1, 2 or 4 bytes, little-endian).
    Flags,
    // One drive entry for each set bit of the member's `width` bytes.
    DriveMap,
    // The member's value as a whole: one meta-value (and status) in the
    // member's own map.
    Code,
    // A map of (maxPhysicalUnits + 7) / 8 bytes at the offset held in the
    // 16-bit field at `offset`, published as an extended member named
    // `member` with a drive entry for each set bit; left out where it does
    // not lie wholly inside the reply.
    ExtendedDriveMap,
};

struct DecoderMember {
    // The name of the member (of an ExtendedDriveMap row, the extended
    // member it publishes).
    const char* member;
    std::size_t offset;
    unsigned width;
    long companionOffset; // Flags: the byte that gates some rows; -1 none
    const char* attribute;
    const SenseEnrichment::FlagBitRow* rows;
    std::size_t rowCount;
    MemberTest test = MemberTest::Flags;
    // The member is decoded only when this holds (null: always).
    bool (*gate)(const DecoderInput& input) = nullptr;
    // Code: the attribute value the member's value names, and its status
    // (null: none).
    std::string (*codeText)(uint32_t value) = nullptr;
    const char* codeStatus = nullptr;
    // ExtendedDriveMap: an offset field of 0 means the reply has no map.
    bool absentAtOffsetZero = false;
    // Flags, DriveMap and Code: the member in its layout's table, the one
    // looked up in the decoded structure.
    const StructureLayout::Member* decoded = nullptr;
};

// Runs one row, and every row of a table in its order, into `structure`.
void decodeMember(const CompositePtr& structure, const DecoderInput& input, const DecoderMember& member);
void decodeMembers(const CompositePtr& structure, const DecoderInput& input, const DecoderMember* members,
                   std::size_t count);

// One drive entry ("ATTR_NAME_VALUE" = the drive index, its device-number
// association) into `target` for each set bit of the `bytes` bytes at
// `offset`, in ascending index order; bytes outside the reply read 0.
void addDriveEntries(const CompositePtr& target, const Common::WireBytes& reply, std::size_t offset,
                     std::size_t bytes);

// Table rows, for the tables' sources. Each row names a member of the
// reply's layout table and takes its offset from there; a name the layout
// lacks does not compile.
template <std::size_t L>
constexpr std::size_t offsetIn(const StructureLayout::Member (&layout)[L], const char* name)
{
    return StructureLayout::member(layout, name).offset;
}

template <std::size_t L, std::size_t N>
constexpr DecoderMember flags(const StructureLayout::Member (&layout)[L], const char* name, unsigned width,
                              const char* attribute, const SenseEnrichment::FlagBitRow (&rows)[N],
                              bool (*gate)(const DecoderInput&) = nullptr, long companion = -1)
{
    return {name, offsetIn(layout, name), width, companion, attribute, rows, N, MemberTest::Flags, gate, nullptr,
            nullptr, false, &StructureLayout::member(layout, name)};
}
template <std::size_t L>
constexpr DecoderMember driveMap(const StructureLayout::Member (&layout)[L], const char* name, unsigned bytes)
{
    return {name, offsetIn(layout, name), bytes, -1, nullptr, nullptr, 0, MemberTest::DriveMap, nullptr, nullptr,
            nullptr, false, &StructureLayout::member(layout, name)};
}
template <std::size_t L>
constexpr DecoderMember code(const StructureLayout::Member (&layout)[L], const char* name, unsigned width,
                             const char* attribute, std::string (*text)(uint32_t), const char* status,
                             bool (*gate)(const DecoderInput&))
{
    return {name, offsetIn(layout, name), width, -1, attribute, nullptr, 0, MemberTest::Code, gate, text, status,
            false, &StructureLayout::member(layout, name)};
}
// `offsetField` names the layout's 16-bit member that holds the map's
// offset; `name` is the extended member the map is published as.
template <std::size_t L>
constexpr DecoderMember extendedDriveMap(const StructureLayout::Member (&layout)[L], const char* offsetField,
                                         const char* name, bool absentAtOffsetZero,
                                         bool (*gate)(const DecoderInput&))
{
    return {name, offsetIn(layout, offsetField), 2, -1, nullptr, nullptr, 0, MemberTest::ExtendedDriveMap, gate,
            nullptr, nullptr, absentAtOffsetZero};
}

} // namespace DecoderTable
