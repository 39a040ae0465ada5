// The answers of SCSI INQUIRY: the standard data and the header every
// vital product data page begins with, one table of members by name each,
// and the offsets their readers take from them.
//
// The standard data is of variable length: its additional length (byte 4)
// counts the bytes after it, at least 31 for the 36 bytes every device
// returns. The table describes the first 96 bytes, the part the standard
// defines; vendor-specific parameters may follow. Texts are ASCII, padded
// with spaces.
//
// A page's length counts the bytes after its 4-byte header. Pages of at
// most 255 bytes are read by the low byte of the length alone (byte 2 was
// reserved in earlier versions of the standard).
#pragma once

#include "transport/records/StructureLayout.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace StandardInquiryLayout {

inline constexpr StructureLayout::Member Members[] = {
    // Peripheral qualifier (bits 7-5) and device type (bits 4-0).
    {"PeripheralDevice", 0, 1, "BYTE"},
    // RMB (bit 7): the medium is removable.
    {"RemovableMedium", 1, 1, "BYTE"},
    // The version of the standard the device claims (6: SPC-4).
    {"Version", 2, 1, "BYTE"},
    // NORMACA, HISUP and the response data format (bits 3-0).
    {"ResponseDataFormat", 3, 1, "BYTE"},
    {"AdditionalLength", 4, 1, "BYTE"},
    // SCCS, ACC, TPGS, 3PC, PROTECT.
    {"Flags5", 5, 1, "BYTE"},
    // ENCSERV, MULTIP and the addressing bits.
    {"Flags6", 6, 1, "BYTE"},
    // CMDQUE and the bus bits.
    {"Flags7", 7, 1, "BYTE"},
    {"VendorIdentification", 8, 8, "char []"},
    {"ProductIdentification", 16, 16, "char []"},
    {"ProductRevisionLevel", 32, 4, "char []"},
    {"VendorSpecific", 36, 20, "BYTE []"},
    // CLOCKING, QAS, IUS.
    {"Flags56", 56, 1, "BYTE"},
    {"reserved57", 57, 1, "RESERVED"},
    {"VersionDescriptors", 58, 16, "WORD []"},
    {"reserved74", 74, 22, "RESERVED []"},
};

inline constexpr std::size_t RecordSize = 96;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 96 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

static_assert(at("VendorIdentification") == 8 && at("ProductIdentification") == 16 &&
                  at("ProductRevisionLevel") == 32,
              "the identification texts sit where the standard puts them");

// A connected direct-access block device: qualifier 0, device type 0.
inline constexpr uint8_t ConnectedDiskDevice = 0x00;

} // namespace StandardInquiryLayout

namespace VpdPageHeaderLayout {

inline constexpr StructureLayout::Member Members[] = {
    // Peripheral qualifier and device type, as in the standard data.
    {"PeripheralDevice", 0, 1, "BYTE"},
    {"PageCode", 1, 1, "BYTE"},
    {"PageLength", 2, 2, "WORD"},
};

inline constexpr std::size_t RecordSize = 4;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 4 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

// The low byte of the big-endian page length, for the readers that take
// only it.
inline constexpr std::size_t PageLengthLowByte = field("PageLength").end() - 1;
// Where a page's own bytes begin: after the header.
inline constexpr std::size_t PageData = RecordSize;

static_assert(PageLengthLowByte == 3 && PageData == 4, "the page length ends at byte 3 and the page follows it");

} // namespace VpdPageHeaderLayout
