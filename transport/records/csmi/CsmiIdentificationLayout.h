// The answers of the CSMI identification requests, each a table of its
// members by name read through field() and at(), counted from the end of
// the 20-byte control header. A revision is four 16-bit numbers: major,
// minor, build and release. Little-endian.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {
namespace CsmiIdentificationLayout {

// Driver information.
namespace DriverInfo {
inline constexpr StructureLayout::Member Members[] = {
    {"reserved1", 0, 162, "RESERVED []"},
    {"DriverMajorRevision", 162, 2, "WORD"},
    {"DriverMinorRevision", 164, 2, "WORD"},
    {"DriverBuildRevision", 166, 2, "WORD"},
    {"DriverReleaseRevision", 168, 2, "WORD"},
    {"reserved2", 170, 6, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 176;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 176 bytes");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

static_assert(at("DriverMajorRevision") == 162, "the driver information places");
} // namespace DriverInfo

// Controller configuration.
namespace ControllerConfig {
inline constexpr StructureLayout::Member Members[] = {
    {"reserved1", 0, 16, "RESERVED []"},
    {"SlotNumber", 16, 2, "WORD"},
    {"reserved2", 18, 2, "RESERVED []"},
    {"PciBus", 20, 1, "BYTE"},
    {"PciDevice", 21, 1, "BYTE"},
    {"PciFunction", 22, 1, "BYTE"},
    {"reserved3", 23, 29, "RESERVED []"},
    {"SerialNumber", 52, 81, "char []"},
    {"reserved4", 133, 1, "RESERVED"},
    {"FirmwareMajorRevision", 134, 2, "WORD"},
    {"FirmwareMinorRevision", 136, 2, "WORD"},
    {"FirmwareBuildRevision", 138, 2, "WORD"},
    {"FirmwareReleaseRevision", 140, 2, "WORD"},
    {"BiosMajorRevision", 142, 2, "WORD"},
    {"BiosMinorRevision", 144, 2, "WORD"},
    {"BiosBuildRevision", 146, 2, "WORD"},
    {"BiosReleaseRevision", 148, 2, "WORD"},
    {"reserved5", 150, 30, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 180;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 180 bytes");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

// The slot number of a controller in no slot.
constexpr unsigned short NoSlotNumber = 0xFFFF;

static_assert(at("SlotNumber") == 16 && at("PciBus") == 20 && at("PciDevice") == 21 && at("PciFunction") == 22 &&
                  at("SerialNumber") == 52 && field("SerialNumber").size == 81 &&
                  at("FirmwareMajorRevision") == 134 && at("BiosMajorRevision") == 142,
              "the controller configuration places");
} // namespace ControllerConfig

// Controller status.
namespace ControllerStatus {
inline constexpr StructureLayout::Member Members[] = {
    {"Status", 0, 4, "DWORD"},
    {"reserved1", 4, 32, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 36;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 36 bytes");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

static_assert(at("Status") == 0, "the controller status places");
} // namespace ControllerStatus

} // namespace CsmiIdentificationLayout
} // namespace StructureLayouts
