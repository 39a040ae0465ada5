// Mode parameter data as MODE SENSE (6) and (10) return it: the mode
// parameter header of each, the block descriptors whose length the header
// gives, then the pages. Two pages are read by their members: format device
// (03h) and rigid disk geometry (04h). Numbers are big-endian. Every reader
// takes only the bytes delivered; a member the data stops short of reads 0.
#pragma once

#include "common/bytes/ByteReader.h"
#include "common/records/StructureLayout.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace StructureLayouts {

namespace ModeParameterHeader6Layout {

inline constexpr StructureLayout::Member Members[] = {
    {"ModeDataLength", 0, 1, "BYTE"},
    {"MediumType", 1, 1, "BYTE"},
    {"DeviceSpecificParameter", 2, 1, "BYTE"},
    {"BlockDescriptorLength", 3, 1, "BYTE"},
};

inline constexpr std::size_t RecordSize = 4;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 4 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

} // namespace ModeParameterHeader6Layout

namespace ModeParameterHeader10Layout {

inline constexpr StructureLayout::Member Members[] = {
    {"ModeDataLength", 0, 2, "WORD"},
    {"MediumType", 2, 1, "BYTE"},
    {"DeviceSpecificParameter", 3, 1, "BYTE"},
    {"LongLba", 4, 1, "BYTE"},
    {"Reserved5", 5, 1, "RESERVED"},
    {"BlockDescriptorLength", 6, 2, "WORD"},
};

inline constexpr std::size_t RecordSize = 8;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 8 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

} // namespace ModeParameterHeader10Layout

namespace ModeParameterLayout {

enum class Header { Six, Ten };

inline constexpr uint8_t PageCodeMask = 0x3F;

// The first page of mode data: its code (page code bits only) and the
// bytes from its start that were delivered. No page when the data stops
// inside the header or its block descriptors.
struct FirstPage {
    bool found = false;
    uint8_t code = 0;
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
};

inline FirstPage firstPage(const void* data, std::size_t delivered, Header header)
{
    namespace Six = StructureLayouts::ModeParameterHeader6Layout;
    namespace Ten = StructureLayouts::ModeParameterHeader10Layout;
    constexpr std::size_t SixDescriptors = Six::at("BlockDescriptorLength");
    constexpr std::size_t TenDescriptors = Ten::at("BlockDescriptorLength");
    const Common::ByteReader bytes(data, delivered);
    const std::size_t start = header == Header::Six ? Six::RecordSize + bytes.u8(SixDescriptors)
                                                    : Ten::RecordSize + bytes.be16(TenDescriptors);
    const std::size_t headerSize = header == Header::Six ? Six::RecordSize : Ten::RecordSize;
    FirstPage page;
    if (!bytes.has(0, headerSize) || !bytes.has(start, 1))
        return page;
    page.found = true;
    page.code = bytes.u8(start) & PageCodeMask;
    page.bytes = static_cast<const unsigned char*>(data) + start;
    page.size = bytes.size() - start;
    return page;
}

} // namespace ModeParameterLayout

namespace FormatDevicePageLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"PageCode", 0, 1, "BYTE"},
    {"PageLength", 1, 1, "BYTE"},
    {"TracksPerZone", 2, 2, "WORD"},
    {"AlternateSectorsPerZone", 4, 2, "WORD"},
    {"AlternateTracksPerZone", 6, 2, "WORD"},
    {"AlternateTracksPerLogicalUnit", 8, 2, "WORD"},
    {"SectorsPerTrack", 10, 2, "WORD"},
    {"DataBytesPerPhysicalSector", 12, 2, "WORD"},
    {"Interleave", 14, 2, "WORD"},
    {"TrackSkewFactor", 16, 2, "WORD"},
    {"CylinderSkewFactor", 18, 2, "WORD"},
    {"Flags", 20, 1, "BYTE"},
    {"Reserved21", 21, 3, "RESERVED []"},
};

inline constexpr std::size_t RecordSize = 24;
inline constexpr uint8_t PageCode = 0x03;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 24 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

// `valid` when the first page is this one and holds the sector size.
struct FormatDevice {
    bool valid = false;
    uint16_t sectorsPerTrack = 0;
    uint16_t bytesPerPhysicalSector = 0;
};

inline FormatDevice read(const StructureLayouts::ModeParameterLayout::FirstPage& page)
{
    constexpr std::size_t Sectors = at("SectorsPerTrack");
    constexpr std::size_t SectorSize = at("DataBytesPerPhysicalSector");
    const Common::ByteReader bytes(page.bytes, page.size);
    FormatDevice format;
    if (!page.found || page.code != PageCode || !bytes.has(SectorSize, 2))
        return format;
    format.valid = true;
    format.sectorsPerTrack = bytes.be16(Sectors);
    format.bytesPerPhysicalSector = bytes.be16(SectorSize);
    return format;
}

} // namespace FormatDevicePageLayout

namespace RigidDiskGeometryPageLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"PageCode", 0, 1, "BYTE"},
    {"PageLength", 1, 1, "BYTE"},
    {"NumberOfCylinders", 2, 3, "BYTE []"},
    {"NumberOfHeads", 5, 1, "BYTE"},
    {"StartingCylinderWritePrecompensation", 6, 3, "BYTE []"},
    {"StartingCylinderReducedWriteCurrent", 9, 3, "BYTE []"},
    {"DriveStepRate", 12, 2, "WORD"},
    {"LandingZoneCylinder", 14, 3, "BYTE []"},
    {"RotationalPositionLocking", 17, 1, "BYTE"},
    {"RotationalOffset", 18, 1, "BYTE"},
    {"Reserved19", 19, 1, "RESERVED"},
    {"MediumRotationRate", 20, 2, "WORD"},
    {"Reserved22", 22, 2, "RESERVED []"},
};

inline constexpr std::size_t RecordSize = 24;
inline constexpr uint8_t PageCode = 0x04;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 24 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

// `isPage` when the first page is this one; `hasGeometry` when it holds
// the head count as well. The rotation rate reads 0 when not delivered.
struct RigidDiskGeometry {
    bool isPage = false;
    bool hasGeometry = false;
    uint32_t cylinders = 0;
    uint8_t heads = 0;
    uint16_t rotationRate = 0;
};

inline RigidDiskGeometry read(const StructureLayouts::ModeParameterLayout::FirstPage& page)
{
    constexpr std::size_t Cylinders = at("NumberOfCylinders");
    constexpr std::size_t Heads = at("NumberOfHeads");
    constexpr std::size_t Rate = at("MediumRotationRate");
    const Common::ByteReader bytes(page.bytes, page.size);
    RigidDiskGeometry geometry;
    if (!page.found || page.code != PageCode)
        return geometry;
    geometry.isPage = true;
    geometry.hasGeometry = bytes.has(Heads, 1);
    geometry.cylinders = (uint32_t(bytes.u8(Cylinders)) << 16) | (uint32_t(bytes.u8(Cylinders + 1)) << 8) |
                         bytes.u8(Cylinders + 2);
    geometry.heads = bytes.u8(Heads);
    geometry.rotationRate = bytes.be16(Rate);
    return geometry;
}

} // namespace RigidDiskGeometryPageLayout

} // namespace StructureLayouts
