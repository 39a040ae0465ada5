// The NVMe Identify Namespace data structure (CNS 00h), 4096 bytes,
// little-endian: the namespace size in blocks, the highest index of its
// LBA formats, the format in use and the formats themselves, four bytes
// each from byte 128. The members no reader takes are left out. The
// reader takes only the bytes delivered.
#pragma once

#include "common/bytes/ByteReader.h"
#include "common/records/StructureLayout.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace StructureLayouts {
namespace NvmeLayout {

// One LBA format descriptor.
namespace LbaFormat {

inline constexpr StructureLayout::Member Members[] = {
    {"MetadataSize", 0, 2, "WORD"},
    // The power of two of the block length.
    {"LbaDataSize", 2, 1, "BYTE"},
    // The relative performance (bits 1-0).
    {"RelativePerformance", 3, 1, "BYTE"},
};

inline constexpr std::size_t RecordSize = 4;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 4 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

static_assert(at("LbaDataSize") == 2, "the block length's power sits in the descriptor's third byte");

} // namespace LbaFormat

namespace IdentifyNamespace {

inline constexpr StructureLayout::Member Members[] = {
    {"NamespaceSize", 0, 8, "QWORD"},
    {"NamespaceCapacity", 8, 8, "QWORD"},
    {"NamespaceUtilization", 16, 8, "QWORD"},
    {"NamespaceFeatures", 24, 1, "BYTE"},
    // The highest index of the formats that follow (one less than their
    // count).
    {"NumberOfLbaFormats", 25, 1, "BYTE"},
    // The index in use: bits 3-0, and bits 6-5 its upper bits when more
    // than 16 formats are described; bit 4 the metadata placement.
    {"FormattedLbaSize", 26, 1, "BYTE"},
    {"MetadataCapabilities", 27, 1, "BYTE"},
    {"EndToEndProtectionCapabilities", 28, 1, "BYTE"},
    {"EndToEndProtectionSettings", 29, 1, "BYTE"},
    {"MultiPathSharingCapabilities", 30, 1, "BYTE"},
    {"ReservationCapabilities", 31, 1, "BYTE"},
    {"NamespaceGloballyUniqueIdentifier", 104, 16, "BYTE []"},
    {"IeeeExtendedUniqueIdentifier", 120, 8, "BYTE []"},
    {"LbaFormats", 128, 256, "NVME_LBA_FORMAT []"},
    {"VendorSpecific", 3072, 1024, "BYTE []"},
};

inline constexpr std::size_t RecordSize = 4096;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 4096 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

inline constexpr std::size_t MostFormats = field("LbaFormats").size / LbaFormat::RecordSize;

static_assert(at("NumberOfLbaFormats") == 25 && at("FormattedLbaSize") == 26 && at("LbaFormats") == 128 &&
                  MostFormats == 64,
              "the format fields sit where the standard puts them");

inline constexpr uint32_t Cns = 0x00;

// The size in blocks and the block length in bytes of the format in use;
// `valid` false for an inactive namespace (size 0), for a format index
// beyond the formats described or the bytes delivered, and for a block
// length the structure cannot hold (below 512 bytes or beyond 32 bits).
struct Capacity {
    bool valid = false;
    uint64_t blocks = 0;
    uint32_t blockLength = 0;
};

inline Capacity read(const void* data, std::size_t delivered)
{
    constexpr std::size_t Size = at("NamespaceSize");
    constexpr std::size_t SizeBytes = field("NamespaceSize").size;
    constexpr std::size_t Highest = at("NumberOfLbaFormats");
    constexpr std::size_t InUse = at("FormattedLbaSize");
    constexpr std::size_t Formats = at("LbaFormats");
    constexpr std::size_t Power = LbaFormat::at("LbaDataSize");
    constexpr unsigned SmallestPower = 9, LargestPower = 31;
    const Common::ByteReader bytes(data, delivered);
    Capacity capacity;
    if (!bytes.has(Size, SizeBytes) || !bytes.has(InUse, 1))
        return capacity;
    const unsigned highest = bytes.u8(Highest);
    const unsigned flbas = bytes.u8(InUse);
    const unsigned index = (flbas & 0x0Fu) | (highest >= 16 ? ((flbas >> 5) & 0x03u) << 4 : 0u);
    const std::size_t format = Formats + LbaFormat::RecordSize * index + Power;
    if (index > highest || !bytes.has(format, 1))
        return capacity;
    const unsigned power = bytes.u8(format);
    const uint64_t size = bytes.le64(Size);
    if (size == 0 || power < SmallestPower || power > LargestPower)
        return capacity;
    capacity.valid = true;
    capacity.blocks = size;
    capacity.blockLength = 1u << power;
    return capacity;
}

} // namespace IdentifyNamespace
} // namespace NvmeLayout
} // namespace StructureLayouts
