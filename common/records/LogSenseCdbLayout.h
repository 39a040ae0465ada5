// The LOG SENSE (10) command descriptor block, 10 bytes: the operation code,
// the parameter-pointer-control and save-parameters bits, the page control
// (bits 6-7 of byte 2) with the page code (bits 0-5), the subpage code, the
// big-endian parameter pointer and allocation length. The one builder of
// the block every sender of LOG SENSE takes.
#pragma once

#include "common/bytes/WireBytes.h"
#include "common/records/LogPageLayouts.h"
#include "common/records/ScsiOperationCodes.h"
#include "common/records/StructureLayout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace StructureLayouts {

namespace LogSenseCdbLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"OperationCode", 0, 1, "BYTE"},
    {"Flags", 1, 1, "BYTE"},
    {"PageControlAndCode", 2, 1, "BYTE"},
    {"SubpageCode", 3, 1, "BYTE"},
    {"Reserved4", 4, 1, "RESERVED"},
    {"ParameterPointer", 5, 2, "WORD"},
    {"AllocationLength", 7, 2, "WORD"},
    {"Control", 9, 1, "BYTE"},
};

inline constexpr std::size_t RecordSize = 10;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 10 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

static_assert(at("PageControlAndCode") == 2 && at("ParameterPointer") == 5 && at("AllocationLength") == 7,
              "the fields sit where the standard puts them");

inline constexpr uint8_t OperationCode = ScsiOperation::LogSense;

// The page control, in its place in byte 2: which values the page holds.
inline constexpr uint8_t ThresholdValues = 0x00;
inline constexpr uint8_t CumulativeValues = 0x40;

using Cdb = std::array<unsigned char, RecordSize>;

// The block asking for `allocation` bytes of page `page` (its low six bits)
// with the values `pageControl` names.
inline Cdb build(uint8_t pageControl, uint8_t page, uint16_t allocation)
{
    constexpr std::size_t Operation = at("OperationCode");
    constexpr std::size_t Page = at("PageControlAndCode");
    constexpr std::size_t Allocation = at("AllocationLength");
    Cdb cdb = {};
    Common::WireBytes bytes(cdb.data(), cdb.size());
    bytes.set8(Operation, OperationCode);
    bytes.set8(Page, static_cast<uint8_t>(pageControl | (page & LogPageLayout::PageCodeMask)));
    bytes.setBe16(Allocation, allocation);
    return cdb;
}

// The cumulative values of page `page`, `allocation` bytes of it.
inline Cdb cumulative(uint8_t page, uint16_t allocation) { return build(CumulativeValues, page, allocation); }

} // namespace LogSenseCdbLayout

} // namespace StructureLayouts
