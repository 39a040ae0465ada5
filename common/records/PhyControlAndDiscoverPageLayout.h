// The Phy Control and Discover mode page of a SAS drive (page 19h, subpage
// 1, in the sub-page format): an 8-byte head, then one 48-byte descriptor
// for each of its phys. Numbers are big-endian. The page is found after the
// mode parameter header and its block descriptors (ModeParameterLayouts.h).
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace StructureLayouts {

namespace PhyControlAndDiscoverPageLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"PageCode", 0, 1, "BYTE"},
    {"Subpage", 1, 1, "BYTE"},
    {"PageLength", 2, 2, "WORD"},
    {"Reserved4", 4, 1, "RESERVED"},
    {"ProtocolIdentifier", 5, 1, "BYTE"},
    {"GenerationCode", 6, 1, "BYTE"},
    {"NumberOfPhys", 7, 1, "BYTE"},
};

inline constexpr std::size_t RecordSize = 8;
inline constexpr uint8_t PageCode = 0x19;
inline constexpr uint8_t Subpage = 0x01;
inline constexpr std::size_t DescriptorSize = 48;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 8 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

inline constexpr std::size_t SubpageAt = at("Subpage");
inline constexpr std::size_t NumberOfPhys = at("NumberOfPhys");
// Descriptor n starts at FirstDescriptor + n * DescriptorSize.
inline constexpr std::size_t FirstDescriptor = RecordSize;

} // namespace PhyControlAndDiscoverPageLayout

} // namespace StructureLayouts
