// The answers of SCSI INQUIRY: the standard data, the header every vital
// product data page begins with and the pages whose fixed fields are read,
// one table of members by name each, and the offsets their readers take
// from them. A page's table begins with the header as one member; its
// fields are read by the header's own table.
//
// The standard data is of variable length: its additional length (byte 4)
// counts the bytes after it, at least 31 for the 36 bytes every device
// returns. The table describes the first 96 bytes, the part the standard
// defines; vendor-specific parameters may follow. Texts are ASCII, padded
// with spaces. Fields of more than one byte are big-endian, as on the
// SCSI wire.
//
// A page's length counts the bytes after its 4-byte header. Most readers
// take the low byte of the length alone (byte 2 was reserved in earlier
// versions of the standard); some lists of supported pages read both.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace StructureLayouts {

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

// The unit serial number page (80h) as read into 255 bytes: the header and
// as much of the serial number (page length bytes, space-padded ASCII) as
// the rest holds.
namespace UnitSerialNumberPageLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"Header", 0, 4, "VPD_PAGE_HEADER"},
    {"ProductSerialNumber", 4, 251, "char []"},
};

inline constexpr std::size_t RecordSize = 255;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 255 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

static_assert(field("Header").size == VpdPageHeaderLayout::RecordSize &&
                  at("ProductSerialNumber") == VpdPageHeaderLayout::PageData,
              "the serial number follows the page header");

} // namespace UnitSerialNumberPageLayout

// The Extended INQUIRY Data page (86h), 64 bytes.
namespace ExtendedInquiryPageLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"Header", 0, 4, "VPD_PAGE_HEADER"},
    // ACTIVATE MICROCODE (bits 7-6: how downloaded microcode is
    // activated), SPT and the protection checks.
    {"ActivateMicrocode", 4, 1, "BYTE"},
    // The task attributes and the queueing, write, cache and nexus
    // support bits.
    {"SupportFlags", 5, 4, "BYTE []"},
    {"MultiItNexusMicrocodeDownload", 9, 1, "BYTE"},
    {"ExtendedSelfTestCompletionMinutes", 10, 2, "WORD"},
    // POA_SUP, HRA_SUP, VSA_SUP: the activations the device supports.
    {"ActivationSupportFlags", 12, 1, "BYTE"},
    {"MaximumSupportedSenseDataLength", 13, 1, "BYTE"},
    {"reserved14", 14, 50, "RESERVED []"},
};

inline constexpr std::size_t RecordSize = 64;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 64 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

static_assert(at("ActivateMicrocode") == 4, "ACTIVATE MICROCODE is in the first byte after the header");

} // namespace ExtendedInquiryPageLayout

// The vendor sanitize capability page (D0h), 60 bytes, also read as ATA
// log page D0h: the methods a drive offers (bit 1 overwrite, bit 2 block
// erase, bit 3 crypto scramble), the big-endian estimated time of each,
// and per method whether it can run unrestricted (bit 0).
namespace SanitizeCapabilityPageLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"Header", 0, 4, "VPD_PAGE_HEADER"},
    {"reserved4", 4, 24, "RESERVED []"},
    {"OverwriteTime", 28, 2, "WORD"},
    {"BlockEraseTime", 30, 2, "WORD"},
    {"CryptoScrambleTime", 32, 2, "WORD"},
    {"reserved34", 34, 8, "RESERVED []"},
    {"Methods", 42, 1, "BYTE"},
    {"reserved43", 43, 3, "RESERVED []"},
    {"OverwriteUnrestricted", 46, 1, "BYTE"},
    {"BlockEraseUnrestricted", 47, 1, "BYTE"},
    {"CryptoScrambleUnrestricted", 48, 1, "BYTE"},
    {"reserved49", 49, 11, "RESERVED []"},
};

inline constexpr std::size_t RecordSize = 60;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 60 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

// The page length of a whole page: the bytes after the header.
inline constexpr std::size_t WholePageLength = RecordSize - VpdPageHeaderLayout::PageData;

static_assert(at("OverwriteTime") == 28 && at("CryptoScrambleTime") == 32 && at("Methods") == 42 &&
                  at("CryptoScrambleUnrestricted") == 48 && WholePageLength == 0x38,
              "the members sit where the page puts them");

} // namespace SanitizeCapabilityPageLayout

// The Block Device Characteristics page (B1h), 64 bytes.
namespace BlockDeviceCharacteristicsPageLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"Header", 0, 4, "VPD_PAGE_HEADER"},
    // Big-endian; 1: a medium that does not rotate.
    {"MediumRotationRate", 4, 2, "WORD"},
    {"ProductType", 6, 1, "BYTE"},
    // WABEREQ, WACEREQ and the nominal form factor (bits 3-0).
    {"NominalFormFactor", 7, 1, "BYTE"},
    // ZONED, BOCS, FUAB, VBULS.
    {"Flags8", 8, 1, "BYTE"},
    {"reserved9", 9, 55, "RESERVED []"},
};

inline constexpr std::size_t RecordSize = 64;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 64 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

static_assert(at("MediumRotationRate") == 4, "the rotation rate is the first field after the header");

} // namespace BlockDeviceCharacteristicsPageLayout

// The 4-byte header of each designation descriptor of the device
// identification page (83h); the designator, designator length bytes,
// follows it.
namespace DesignationDescriptorLayout {

inline constexpr StructureLayout::Member Members[] = {
    // The protocol identifier (bits 7-4) and the code set (bits 3-0).
    {"CodeSet", 0, 1, "BYTE"},
    // PIV, the association (bits 5-4) and the designator type (bits 3-0).
    {"DesignatorType", 1, 1, "BYTE"},
    {"reserved2", 2, 1, "RESERVED"},
    {"DesignatorLength", 3, 1, "BYTE"},
};

inline constexpr std::size_t RecordSize = 4;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 4 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

// Where the designator begins, from the start of its descriptor.
inline constexpr std::size_t Designator = RecordSize;

static_assert(at("DesignatorType") == 1 && at("DesignatorLength") == 3 && Designator == 4,
              "the descriptor header's members sit where the standard puts them");

} // namespace DesignationDescriptorLayout

} // namespace StructureLayouts
