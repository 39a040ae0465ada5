// The defect list headers READ DEFECT DATA (10) and (12) return: which
// lists follow and their format in byte 1, then the length in bytes of the
// defect descriptors (16 bits in the (10) header, 32 in the (12) one),
// big-endian. The descriptors of the short block format are 4 bytes long,
// those of the long block, bytes-from-index and physical sector formats 8.
// A header counts only when it arrived whole.
#pragma once

#include "common/bytes/ByteReader.h"
#include "common/records/StructureLayout.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace StructureLayouts {

namespace DefectListHeader10Layout {

inline constexpr StructureLayout::Member Members[] = {
    {"Reserved0", 0, 1, "RESERVED"},
    {"ListsAndFormat", 1, 1, "BYTE"},
    {"DefectListLength", 2, 2, "WORD"},
};

inline constexpr std::size_t RecordSize = 4;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 4 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

inline constexpr std::size_t ListsAndFormat = at("ListsAndFormat");
inline constexpr std::size_t DefectListLength = at("DefectListLength");
static_assert(ListsAndFormat == 1 && DefectListLength == 2, "the list length is bytes 2-3");

} // namespace DefectListHeader10Layout

namespace DefectListHeader12Layout {

inline constexpr StructureLayout::Member Members[] = {
    {"Reserved0", 0, 1, "RESERVED"},
    {"ListsAndFormat", 1, 1, "BYTE"},
    {"Reserved2", 2, 2, "RESERVED []"},
    {"DefectListLength", 4, 4, "DWORD"},
};

inline constexpr std::size_t RecordSize = 8;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 8 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

inline constexpr std::size_t ListsAndFormat = at("ListsAndFormat");
inline constexpr std::size_t DefectListLength = at("DefectListLength");
static_assert(ListsAndFormat == 1 && DefectListLength == 4, "the list length is bytes 4-7");

} // namespace DefectListHeader12Layout

namespace DefectListLayout {

enum class Header { Ten, Twelve };

// Byte 1 of the header, as in byte 1 (12) or 2 (10) of the command: the
// grown list bit and the list format.
inline constexpr uint8_t GrownList = 0x08;
inline constexpr uint8_t FormatMask = 0x07;
inline constexpr uint8_t ShortBlockFormat = 0;
inline constexpr uint8_t LongBlockFormat = 3;
inline constexpr uint8_t BytesFromIndexFormat = 4;
inline constexpr uint8_t PhysicalSectorFormat = 5;

// The bytes of one descriptor of the format; 0 for a format without a
// known size.
constexpr std::size_t descriptorSize(uint8_t format)
{
    switch (format) {
    case ShortBlockFormat:
        return 4;
    case LongBlockFormat:
    case BytesFromIndexFormat:
    case PhysicalSectorFormat:
        return 8;
    default:
        return 0;
    }
}

// The descriptors a list length holds; false for a format without a known
// descriptor size.
inline bool elementsIn(uint8_t format, uint64_t listLength, uint64_t& elements)
{
    const std::size_t size = descriptorSize(format);
    if (size == 0)
        return false;
    elements = listLength / size;
    return true;
}

// `arrived` when the header came whole; `counted` when its format has a
// known descriptor size, with the descriptors its list length announces.
struct DefectListHeader {
    bool arrived = false;
    bool counted = false;
    uint8_t format = 0;
    uint64_t listLength = 0;
    uint64_t elements = 0;
};

inline DefectListHeader readHeader(const void* data, std::size_t delivered, Header header)
{
    namespace Ten = DefectListHeader10Layout;
    namespace Twelve = DefectListHeader12Layout;
    const Common::ByteReader bytes(data, delivered);
    DefectListHeader read;
    const std::size_t size = header == Header::Ten ? Ten::RecordSize : Twelve::RecordSize;
    if (!bytes.has(0, size))
        return read;
    read.arrived = true;
    read.format = bytes.u8(header == Header::Ten ? Ten::ListsAndFormat : Twelve::ListsAndFormat) & FormatMask;
    read.listLength = header == Header::Ten ? bytes.be16(Ten::DefectListLength) : bytes.be32(Twelve::DefectListLength);
    read.counted = elementsIn(read.format, read.listLength, read.elements);
    return read;
}

} // namespace DefectListLayout

} // namespace StructureLayouts
