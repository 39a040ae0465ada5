// The aacraid driver's raw SRB (FSACTL_SEND_RAW_SRB): the user SRB and the
// reply the driver writes right after it. Each record is a table of its
// members by name, read through field() and at(); all little-endian.
#pragma once

#include "common/records/StructureLayout.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace StructureLayouts {
namespace AacLayout {

// The user SRB; all fields 32-bit. A request without data ends after the
// scatter-gather count.
namespace Srb {
inline constexpr StructureLayout::Member Members[] = {
    {"Function", 0, 4, "DWORD"},
    {"Channel", 4, 4, "DWORD"},
    {"Id", 8, 4, "DWORD"},
    {"Lun", 12, 4, "DWORD"},
    {"Timeout", 16, 4, "DWORD"},
    {"Flags", 20, 4, "DWORD"},
    {"Count", 24, 4, "DWORD"},
    {"RetryLimit", 28, 4, "DWORD"},
    {"CdbSize", 32, 4, "DWORD"},
    {"Cdb", 36, 16, "BYTE []"},
    {"SgCount", 52, 4, "DWORD"},
    {"SgAddressLow", 56, 4, "DWORD"},
    {"SgAddressHigh", 60, 4, "DWORD"},
    {"SgLength", 64, 4, "DWORD"},
};
inline constexpr std::size_t RecordSize = 68;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 68 bytes");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

constexpr uint32_t SizeWithData = RecordSize;
constexpr uint32_t SizeWithoutData = field("SgCount").end();
constexpr uint32_t CdbRoom = field("Cdb").size;
constexpr uint32_t FlagDataIn = 0x40;
constexpr uint32_t FlagDataOut = 0x80;

static_assert(at("Channel") == 4 && at("Id") == 8 && at("Lun") == 12 && at("Timeout") == 16 && at("Flags") == 20 &&
                  at("Count") == 24 && at("RetryLimit") == 28 && at("CdbSize") == 32 && at("Cdb") == 36 &&
                  at("SgCount") == 52 && at("SgAddressLow") == 56 && at("SgAddressHigh") == 60 &&
                  at("SgLength") == 64,
              "the driver's SRB places");
static_assert(SizeWithData == 68 && SizeWithoutData == 56 && CdbRoom == 16, "the two request sizes");
} // namespace Srb

// The driver's reply, right after the request (52 bytes): five words, a
// sense area of 30 bytes and two bytes of padding that end the reply. The
// sense size word is what the device returned, which may be more than the
// area holds.
namespace SrbReply {
inline constexpr StructureLayout::Member Members[] = {
    {"Status", 0, 4, "DWORD"},
    {"SrbStatus", 4, 4, "DWORD"},
    {"ScsiStatus", 8, 4, "DWORD"},
    {"DataTransferLength", 12, 4, "DWORD"},
    {"SenseSize", 16, 4, "DWORD"},
    {"Sense", 20, 30, "BYTE []"},
    {"reserved1", 50, 2, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 52;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 52 bytes");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

// The bytes of sense the reply can hold.
constexpr uint32_t SenseRoom = field("Sense").size;

// The sense bytes a reader copies out of a reply: what the driver reports,
// never more than the sense area holds (the padding after it is no sense)
// nor more than the reader's buffer `bufferRoom` takes.
constexpr uint32_t senseCopied(uint32_t reported, uint32_t bufferRoom)
{
    return std::min({reported, SenseRoom, bufferRoom});
}

static_assert(at("Status") == 0 && at("SrbStatus") == 4 && at("ScsiStatus") == 8 && at("DataTransferLength") == 12 &&
                  at("SenseSize") == 16 && at("Sense") == 20 && SenseRoom == 30,
              "the driver's reply places");
static_assert(senseCopied(31, 32) == 30 && senseCopied(32, 32) == 30 && senseCopied(18, 32) == 18 &&
                  senseCopied(30, 8) == 8,
              "a reply never yields its padding as sense");
} // namespace SrbReply

} // namespace AacLayout
} // namespace StructureLayouts
