// The ATA Status Return sense data descriptor (code 09h, 12 bytes after
// its 2-byte head) that descriptor-format sense carries after an ATA
// PASS-THROUGH command asked for its registers (the check-condition bit)
// or ended in error, as the kernel's ATA layer answers. Fixed-format sense
// carries the same registers in its information and command-specific
// bytes instead; common/records/NormalisedSense.h reads both.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace StructureLayouts {

namespace AtaStatusReturnLayout {

// The descriptor, from its code byte on.
inline constexpr StructureLayout::Member Members[] = {
    {"DescriptorCode", 0, 1, "BYTE"},
    {"AdditionalLength", 1, 1, "BYTE"},
    {"Extend", 2, 1, "BYTE"},
    {"Error", 3, 1, "BYTE"},
    {"CountHigh", 4, 1, "BYTE"},
    {"Count", 5, 1, "BYTE"},
    {"LbaLowHigh", 6, 1, "BYTE"},
    {"LbaLow", 7, 1, "BYTE"},
    {"LbaMidHigh", 8, 1, "BYTE"},
    {"LbaMid", 9, 1, "BYTE"},
    {"LbaHighHigh", 10, 1, "BYTE"},
    {"LbaHigh", 11, 1, "BYTE"},
    {"Device", 12, 1, "BYTE"},
    {"Status", 13, 1, "BYTE"},
};

inline constexpr std::size_t RecordSize = 14;

// ERR, bit 0 of the Status register: the command ended in error.
inline constexpr uint8_t StatusErrorBit = 0x01;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 14 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

inline constexpr std::size_t Error = at("Error");
inline constexpr std::size_t CountHigh = at("CountHigh");
inline constexpr std::size_t Count = at("Count");
inline constexpr std::size_t LbaLowHigh = at("LbaLowHigh");
inline constexpr std::size_t LbaLow = at("LbaLow");
inline constexpr std::size_t LbaMidHigh = at("LbaMidHigh");
inline constexpr std::size_t LbaMid = at("LbaMid");
inline constexpr std::size_t LbaHighHigh = at("LbaHighHigh");
inline constexpr std::size_t LbaHigh = at("LbaHigh");
inline constexpr std::size_t Device = at("Device");
inline constexpr std::size_t Status = at("Status");

inline constexpr uint8_t Code = 0x09;
inline constexpr uint8_t Length = RecordSize - 2;

} // namespace AtaStatusReturnLayout

} // namespace StructureLayouts
