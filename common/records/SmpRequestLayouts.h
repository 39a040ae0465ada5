// The SMP request frames the program sends a SAS expander: every frame
// starts with the frame type (40h), the function, the allocated response
// length and the request length in dwords, and ends in its CRC; the
// phy-addressed functions (DISCOVER, REPORT PHY ERROR LOG) name their phy
// in byte 9. The request lengths here leave the CRC out, as the drivers
// that carry the frame take them; the response sizes are those of the
// response tables, CRC included.
#pragma once

#include "common/records/SmpResponseLayouts.h"
#include "common/records/StructureLayout.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace StructureLayouts {

namespace SmpRequestLayout {

// The SMP functions the program asks for.
inline constexpr uint8_t ReportGeneral = 0x00;
inline constexpr uint8_t ReportManufacturerInformation = 0x01;
inline constexpr uint8_t Discover = 0x10;
inline constexpr uint8_t ReportPhyErrorLog = 0x11;

inline constexpr uint8_t RequestFrameType = 0x40;

// The CRC every frame ends in.
inline constexpr std::size_t CrcBytes = 4;

// The four bytes every request frame starts with.
namespace Header {

inline constexpr StructureLayout::Member Members[] = {
    {"FrameType", 0, 1, "BYTE"},
    {"Function", 1, 1, "BYTE"},
    {"AllocatedResponseLength", 2, 1, "BYTE"},
    {"RequestLength", 3, 1, "BYTE"},
};

inline constexpr std::size_t RecordSize = 4;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 4 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

} // namespace Header

// A request of the header alone (REPORT GENERAL, REPORT MANUFACTURER
// INFORMATION) and its CRC.
namespace Plain {

inline constexpr StructureLayout::Member Members[] = {
    Header::Members[0],
    Header::Members[1],
    Header::Members[2],
    Header::Members[3],
    {"Crc", 4, 4, "DWORD"},
};

inline constexpr std::size_t RecordSize = 8;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 8 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

inline constexpr uint32_t RequestLength = at("Crc");

} // namespace Plain

// A request that names a phy (DISCOVER, REPORT PHY ERROR LOG).
namespace PhyAddressed {

inline constexpr StructureLayout::Member Members[] = {
    Header::Members[0],
    Header::Members[1],
    Header::Members[2],
    Header::Members[3],
    {"Reserved4", 4, 5, "RESERVED []"},
    {"PhyIdentifier", 9, 1, "BYTE"},
    {"Reserved10", 10, 2, "RESERVED []"},
    {"Crc", 12, 4, "DWORD"},
};

inline constexpr std::size_t RecordSize = 16;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 16 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

inline constexpr std::size_t PhyIdentifier = at("PhyIdentifier");
inline constexpr uint32_t RequestLength = at("Crc");

static_assert(PhyIdentifier == 9 && RequestLength == 12, "the phy sits in byte 9 of a 12-byte request");

} // namespace PhyAddressed

// The REPORT PHY ERROR LOG response, CRC included.
inline constexpr std::size_t ReportPhyErrorLogResponseSize = 32;

// The response size of a function, CRC included; 0 for a function not
// known here.
constexpr std::size_t responseSizeOf(uint8_t function)
{
    switch (function) {
    case ReportGeneral:
        return SmpReportGeneralLayout::RecordSize;
    case ReportManufacturerInformation:
        return SmpReportManufacturerLayout::RecordSize;
    case Discover:
        return SmpDiscoverLayout::RecordSize;
    case ReportPhyErrorLog:
        return ReportPhyErrorLogResponseSize;
    default:
        return 0;
    }
}

static_assert(responseSizeOf(ReportGeneral) == 32 && responseSizeOf(ReportManufacturerInformation) == 64 &&
                  responseSizeOf(Discover) == 56 && responseSizeOf(ReportPhyErrorLog) == 32,
              "the response sizes of the functions asked for");

} // namespace SmpRequestLayout

} // namespace StructureLayouts
