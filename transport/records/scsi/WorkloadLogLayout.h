// A drive's workload log: its power-on hours, its rated workload, the use
// of a solid-state drive's rated life and the logical blocks read and
// written over its life. SAS drives return it as the vendor log page 36h
// (offsets from the first byte of the page, its 4-byte page header
// included), SATA drives as page 0 of the general-purpose log B6h (offsets
// from the first byte of the 512-byte log page); both put these fields in
// the same places. Every number is big-endian; the rated workload starts
// at an odd offset.
//
// LOG SENSE of page 36h turns the rated workload and the two block counts
// to host order in place (FixedScsiCommandTable.cpp takes them from this
// table); a SATA log arrives as the drive sent it.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace StructureLayouts {
namespace WorkloadLogLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"reserved0", 0, 18, "RESERVED []"},
    {"PowerOnHours", 18, 2, "WORD"},
    {"reserved20", 20, 1, "RESERVED"},
    // Terabytes per year; 0 when the drive gives none.
    {"RatedWorkload", 21, 2, "WORD"},
    {"reserved23", 23, 3, "RESERVED []"},
    // Of the drive's rated life, in hundredths of a percent.
    {"Utilization", 26, 2, "WORD"},
    // FFFFh once the log is full.
    {"LogFull", 28, 2, "WORD"},
    {"reserved30", 30, 6, "RESERVED []"},
    {"BlocksRead", 36, 8, "QWORD"},
    {"BlocksWritten", 44, 8, "QWORD"},
};

// The bytes the fields take; the page and the log run on beyond them.
inline constexpr std::size_t RecordSize = 52;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 52 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

static_assert(at("PowerOnHours") == 18 && at("RatedWorkload") == 21 && at("Utilization") == 26 &&
                  at("LogFull") == 28 && at("BlocksRead") == 36 && at("BlocksWritten") == 44,
              "the workload figures sit where the drives put them");

// The vendor log page of SAS drives and the general-purpose log of SATA
// drives that hold it.
inline constexpr uint8_t SasLogPage = 0x36;
inline constexpr uint8_t SataLogAddress = 0xB6;

// The log-full marker of a full log.
inline constexpr uint16_t LogFullMarker = 0xFFFF;

} // namespace WorkloadLogLayout
} // namespace StructureLayouts
