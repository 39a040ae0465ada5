// The INQUIRY command descriptor block, 6 bytes: the operation code, the
// EVPD bit (bit 0 of byte 1: a vital product data page rather than the
// standard data), the page code and the big-endian allocation length.
// The one builder of the block every sender of INQUIRY takes.
#pragma once

#include "common/bytes/WireBytes.h"
#include "common/records/ScsiOperationCodes.h"
#include "common/records/StructureLayout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace StructureLayouts {

namespace InquiryCdbLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"OperationCode", 0, 1, "BYTE"},
    {"Evpd", 1, 1, "BYTE"},
    {"PageCode", 2, 1, "BYTE"},
    {"AllocationLength", 3, 2, "WORD"},
    {"Control", 5, 1, "BYTE"},
};

inline constexpr std::size_t RecordSize = 6;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 6 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

static_assert(at("Evpd") == 1 && at("PageCode") == 2 && at("AllocationLength") == 3,
              "the fields sit where the standard puts them");

inline constexpr uint8_t OperationCode = ScsiOperation::Inquiry;
inline constexpr uint8_t EvpdBit = 0x01;
// The largest allocation length the block carries.
inline constexpr uint32_t LongestAllocation = 0xFFFF;

using Cdb = std::array<unsigned char, RecordSize>;

// The block asking for `allocation` bytes of page `page` (with `vpd`) or
// of the standard data (without it, page 0). The caller keeps the length
// within LongestAllocation.
inline Cdb build(bool vpd, uint8_t page, uint16_t allocation)
{
    constexpr std::size_t Operation = at("OperationCode");
    constexpr std::size_t Evpd = at("Evpd");
    constexpr std::size_t Page = at("PageCode");
    constexpr std::size_t Allocation = at("AllocationLength");
    Cdb cdb = {};
    Common::WireBytes bytes(cdb.data(), cdb.size());
    bytes.set8(Operation, OperationCode);
    bytes.set8(Evpd, vpd ? EvpdBit : 0);
    bytes.set8(Page, page);
    bytes.setBe16(Allocation, allocation);
    return cdb;
}

// The standard data, `allocation` bytes of it.
inline Cdb standard(uint16_t allocation) { return build(false, 0, allocation); }

// Vital product data page `page`, `allocation` bytes of it.
inline Cdb vpdPage(uint8_t page, uint16_t allocation) { return build(true, page, allocation); }

} // namespace InquiryCdbLayout

} // namespace StructureLayouts
