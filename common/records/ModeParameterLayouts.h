// Mode parameter data as MODE SENSE (6) and (10) return it: the mode
// parameter header of each, the block descriptors whose length the header
// gives, then the pages. Three pages are read by their members: format
// device (03h), rigid disk geometry (04h) and caching (08h). Numbers are big-endian. Every reader
// takes only the bytes delivered; a member the data stops short of reads 0.
#pragma once

#include "common/bytes/ByteReader.h"
#include "common/records/StructureLayout.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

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
// Set in a page's first byte when the page is in the sub-page format: a
// 4-byte page header (code, sub-page, 2-byte page length) in place of the
// 2-byte one (code, 1-byte page length).
inline constexpr uint8_t SubpageFormatBit = 0x40;
inline constexpr std::size_t PageHeaderSize = 2;
inline constexpr std::size_t SubpageHeaderSize = 4;

// Where the pages of mode data lie: after the mode parameter header and
// the block descriptors its length names (`start`). `delivered` is the
// end of the bytes received; `end` is the end of the list, the nearer of
// that and the end the mode data length gives. `found` when the header
// arrived whole and the data runs past `start`.
struct PageSpan {
    bool found = false;
    std::size_t start = 0;
    std::size_t delivered = 0;
    std::size_t end = 0;
};

inline PageSpan pageSpan(const void* data, std::size_t delivered, Header header)
{
    namespace Six = StructureLayouts::ModeParameterHeader6Layout;
    namespace Ten = StructureLayouts::ModeParameterHeader10Layout;
    // The mode data length counts the bytes after its own field.
    constexpr std::size_t SixLength = Six::at("ModeDataLength");
    constexpr std::size_t SixLengthField = Six::field("ModeDataLength").size;
    constexpr std::size_t SixDescriptors = Six::at("BlockDescriptorLength");
    constexpr std::size_t TenLength = Ten::at("ModeDataLength");
    constexpr std::size_t TenLengthField = Ten::field("ModeDataLength").size;
    constexpr std::size_t TenDescriptors = Ten::at("BlockDescriptorLength");
    const Common::ByteReader bytes(data, delivered);
    const bool six = header == Header::Six;
    const std::size_t headerSize = six ? Six::RecordSize : Ten::RecordSize;
    const std::size_t listed = six ? std::size_t(bytes.u8(SixLength)) + SixLengthField
                                   : std::size_t(bytes.be16(TenLength)) + TenLengthField;
    PageSpan span;
    span.start = headerSize + (six ? bytes.u8(SixDescriptors) : bytes.be16(TenDescriptors));
    span.delivered = bytes.size();
    span.end = listed < bytes.size() ? listed : bytes.size();
    span.found = bytes.has(0, headerSize) && bytes.has(span.start, 1);
    return span;
}

// One page of a mode parameter list: its code (page code bits only), its
// sub-page (0 outside the sub-page format), and its bytes from the page
// header on, as far as both its page length and the list reach. `whole`
// when every byte its page length names arrived.
struct Page {
    uint8_t code = 0;
    uint8_t subpage = 0;
    bool subpageFormat = false;
    bool whole = false;
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
};

// Every page of mode data in order, walked within the list: a page whose
// header did not arrive whole ends the walk, and only the last page listed
// can be cut short (`whole` false).
inline std::vector<Page> pages(const void* data, std::size_t delivered, Header header)
{
    const PageSpan span = pageSpan(data, delivered, header);
    const Common::ByteReader bytes(data, span.end);
    std::vector<Page> found;
    if (!span.found)
        return found;
    std::size_t position = span.start;
    while (bytes.has(position, PageHeaderSize)) {
        Page page;
        const uint8_t first = bytes.u8(position);
        page.code = first & PageCodeMask;
        page.subpageFormat = (first & SubpageFormatBit) != 0;
        std::size_t length = 0;
        if (page.subpageFormat) {
            if (!bytes.has(position, SubpageHeaderSize))
                break;
            page.subpage = bytes.u8(position + 1);
            length = SubpageHeaderSize + bytes.be16(position + 2);
        } else {
            length = PageHeaderSize + bytes.u8(position + 1);
        }
        const std::size_t left = span.end - position;
        page.whole = length <= left;
        page.size = page.whole ? length : left;
        page.bytes = static_cast<const unsigned char*>(data) + position;
        found.push_back(page);
        if (!page.whole)
            break;
        position += length;
    }
    return found;
}

// The first page of mode data: its code, and the bytes from its start to
// the end of what was delivered. No page when the data stops inside the header or its block
// descriptors.
struct FirstPage {
    bool found = false;
    uint8_t code = 0;
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
};

inline FirstPage firstPage(const void* data, std::size_t delivered, Header header)
{
    const PageSpan span = pageSpan(data, delivered, header);
    const Common::ByteReader bytes(data, span.delivered);
    FirstPage page;
    if (!span.found)
        return page;
    page.found = true;
    page.code = bytes.u8(span.start) & PageCodeMask;
    page.bytes = static_cast<const unsigned char*>(data) + span.start;
    page.size = span.delivered - span.start;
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
    constexpr std::size_t CylindersWidth = field("NumberOfCylinders").size;
    constexpr std::size_t Heads = at("NumberOfHeads");
    constexpr std::size_t Rate = at("MediumRotationRate");
    const Common::ByteReader bytes(page.bytes, page.size);
    RigidDiskGeometry geometry;
    if (!page.found || page.code != PageCode)
        return geometry;
    geometry.isPage = true;
    geometry.hasGeometry = bytes.has(Heads, 1);
    geometry.cylinders = static_cast<uint32_t>(bytes.be(Cylinders, CylindersWidth));
    geometry.heads = bytes.u8(Heads);
    geometry.rotationRate = bytes.be16(Rate);
    return geometry;
}

} // namespace RigidDiskGeometryPageLayout

namespace CachingPageLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"PageCode", 0, 1, "BYTE"},
    {"PageLength", 1, 1, "BYTE"},
    {"Flags", 2, 1, "BYTE"},
    {"RetentionPriorities", 3, 1, "BYTE"},
    {"DisablePrefetchTransferLength", 4, 2, "WORD"},
    {"MinimumPrefetch", 6, 2, "WORD"},
    {"MaximumPrefetch", 8, 2, "WORD"},
    {"MaximumPrefetchCeiling", 10, 2, "WORD"},
    {"CacheFlags", 12, 1, "BYTE"},
    {"NumberOfCacheSegments", 13, 1, "BYTE"},
    {"CacheSegmentSize", 14, 2, "WORD"},
    {"Reserved16", 16, 1, "RESERVED"},
    {"Obsolete17", 17, 3, "RESERVED []"},
};

inline constexpr std::size_t RecordSize = 20;
inline constexpr uint8_t PageCode = 0x08;
// In Flags: the drive's write cache is enabled.
inline constexpr uint8_t WriteCacheEnabledBit = 0x04;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 20 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

// `valid` when the first page is this one and holds its flags.
struct Caching {
    bool valid = false;
    bool writeCacheEnabled = false;
};

inline Caching read(const StructureLayouts::ModeParameterLayout::FirstPage& page)
{
    constexpr std::size_t FlagsAt = at("Flags");
    const Common::ByteReader bytes(page.bytes, page.size);
    Caching caching;
    if (!page.found || page.code != PageCode || !bytes.has(FlagsAt, 1))
        return caching;
    caching.valid = true;
    caching.writeCacheEnabled = (bytes.u8(FlagsAt) & WriteCacheEnabledBit) != 0;
    return caching;
}

} // namespace CachingPageLayout

} // namespace StructureLayouts
