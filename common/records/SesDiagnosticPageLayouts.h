// SCSI Enclosure Services diagnostic pages as RECEIVE DIAGNOSTIC RESULTS
// returns them: the page header, and the descriptors and elements of the
// pages the program reads, one table of members each. Numbers are
// big-endian on the wire; a page length counts the bytes after byte 3.
//
// The Configuration page (01h) holds one enclosure descriptor per
// subenclosure from byte 8 on, the primary's first, then the type
// descriptor headers and their texts; the Enclosure Status page (02h), the
// Element Descriptor page (07h) and the Additional Element Status page
// (0Ah) follow the type headers in order, each type with its overall
// element or descriptor before its individual ones.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace StructureLayouts {

// The page header: the page code, a byte of the page's own, the page
// length, and the generation code of the configuration the page describes.
// The Supported Diagnostic Pages page (00h) has no generation code: its
// list of page codes starts at byte 4.
namespace SesPageHeaderLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"PageCode", 0, 1, "BYTE"},
    // The number of secondary subenclosures (pages 01h and 0Eh), or the
    // page's flags.
    {"SecondarySubenclosures", 1, 1, "BYTE"},
    {"PageLength", 2, 2, "WORD"},
    {"GenerationCode", 4, 4, "DWORD"},
};

inline constexpr std::size_t RecordSize = 8;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 8 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

// Where the page's descriptors or elements begin: after the header.
inline constexpr std::size_t FirstDescriptor = RecordSize;
// Where the page length stops counting from.
inline constexpr std::size_t LengthCountsFrom = field("PageLength").end();
// Where the Supported Diagnostic Pages page lists its codes.
inline constexpr std::size_t SupportedPageList = at("GenerationCode");

static_assert(at("PageLength") == 2 && LengthCountsFrom == 4 && FirstDescriptor == 8,
              "the page length is bytes 2-3 and the descriptors follow the 8-byte header");

} // namespace SesPageHeaderLayout

// An enclosure descriptor of the Configuration page. Its length counts the
// bytes after byte 3; vendor-specific enclosure information follows the
// revision level when the length reaches past it.
namespace SesEnclosureDescriptorLayout {

inline constexpr StructureLayout::Member Members[] = {
    // The relative and the total number of enclosure services processes.
    {"EnclosureServicesProcesses", 0, 1, "BYTE"},
    {"SubenclosureIdentifier", 1, 1, "BYTE"},
    {"TypeDescriptorHeaders", 2, 1, "BYTE"},
    {"DescriptorLength", 3, 1, "BYTE"},
    {"LogicalIdentifier", 4, 8, "BYTE []"},
    {"VendorIdentification", 12, 8, "char []"},
    {"ProductIdentification", 20, 16, "char []"},
    {"ProductRevisionLevel", 36, 4, "char []"},
    // The first 8 bytes of the vendor-specific information: the base WWN
    // of one OEM's enclosures.
    {"VendorSpecificInformation", 40, 8, "BYTE []"},
};

inline constexpr std::size_t RecordSize = 48;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 48 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

// Where the descriptor length stops counting from.
inline constexpr std::size_t LengthCountsFrom = field("DescriptorLength").end();

static_assert(at("VendorIdentification") == 12 && at("ProductIdentification") == 20 &&
                  at("ProductRevisionLevel") == 36 && at("VendorSpecificInformation") == 40,
              "the identification texts sit where the standard puts them");

} // namespace SesEnclosureDescriptorLayout

// A type descriptor header of the Configuration page: one element type.
namespace SesTypeDescriptorHeaderLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"ElementType", 0, 1, "BYTE"},
    {"PossibleElements", 1, 1, "BYTE"},
    {"SubenclosureIdentifier", 2, 1, "BYTE"},
    {"TextLength", 3, 1, "BYTE"},
};

inline constexpr std::size_t RecordSize = 4;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 4 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

} // namespace SesTypeDescriptorHeaderLayout

// A status element of the Enclosure Status page: the common status byte
// and three bytes of the element type's own.
namespace SesStatusElementLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"CommonStatus", 0, 1, "BYTE"},
    {"Status1", 1, 1, "BYTE"},
    {"Status2", 2, 1, "BYTE"},
    {"Status3", 3, 1, "BYTE"},
};

inline constexpr std::size_t RecordSize = 4;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 4 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

} // namespace SesStatusElementLayout

// A descriptor of the Element Descriptor page: its header, then as many
// bytes of text as its length says.
namespace SesElementDescriptorLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"reserved0", 0, 2, "RESERVED []"},
    {"DescriptorLength", 2, 2, "WORD"},
};

inline constexpr std::size_t RecordSize = 4;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 4 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

// Where the descriptor's text begins.
inline constexpr std::size_t Text = RecordSize;
// The low byte of the length, for the readers that take only it.
inline constexpr std::size_t DescriptorLengthLowByte = field("DescriptorLength").end() - 1;

} // namespace SesElementDescriptorLayout

// A descriptor of the Additional Element Status page. Byte 0 holds the
// protocol identifier with the EIP and INVALID bits; the length counts the
// bytes after byte 1. With EIP set the element index and the SAS part
// (number of phys, descriptor type, device slot number) follow and the
// phy descriptors begin at byte 8; with EIP clear the SAS part begins at
// byte 2 and the phy descriptors at byte 4 (the second table).
namespace SesAdditionalElementLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"ProtocolIdentifier", 0, 1, "BYTE"},
    {"DescriptorLength", 1, 1, "BYTE"},
    {"reserved2", 2, 1, "RESERVED"},
    {"ElementIndex", 3, 1, "BYTE"},
    {"PhyDescriptors", 4, 1, "BYTE"},
    // The descriptor type (bits 6-7) and NOT ALL PHYS (bit 0).
    {"DescriptorType", 5, 1, "BYTE"},
    {"reserved6", 6, 1, "RESERVED"},
    {"DeviceSlotNumber", 7, 1, "BYTE"},
};

inline constexpr std::size_t RecordSize = 8;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 8 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

// Where the descriptor length stops counting from.
inline constexpr std::size_t LengthCountsFrom = field("DescriptorLength").end();
// Where the phy descriptors begin.
inline constexpr std::size_t FirstPhy = RecordSize;

// The bits of the protocol identifier byte.
inline constexpr uint8_t ProtocolMask = 0x0F;
inline constexpr uint8_t ElementIndexPresent = 0x10;
inline constexpr uint8_t Invalid = 0x80;
// The bits of the descriptor type byte.
inline constexpr uint8_t NotAllPhys = 0x01;
inline constexpr unsigned DescriptorTypeShift = 6;

} // namespace SesAdditionalElementLayout

namespace SesAdditionalElementWithoutIndexLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"ProtocolIdentifier", 0, 1, "BYTE"},
    {"DescriptorLength", 1, 1, "BYTE"},
    {"PhyDescriptors", 2, 1, "BYTE"},
    // NOT ALL PHYS (bit 0).
    {"DescriptorType", 3, 1, "BYTE"},
};

inline constexpr std::size_t RecordSize = 4;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 4 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

inline constexpr std::size_t FirstPhy = RecordSize;

static_assert(at("ProtocolIdentifier") == SesAdditionalElementLayout::at("ProtocolIdentifier") &&
                  at("DescriptorLength") == SesAdditionalElementLayout::at("DescriptorLength"),
              "both forms begin with the protocol identifier and the length");

} // namespace SesAdditionalElementWithoutIndexLayout

// A SAS phy descriptor of an Additional Element Status descriptor.
namespace SesSasPhyDescriptorLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"DeviceType", 0, 1, "BYTE"},
    {"reserved1", 1, 1, "RESERVED"},
    {"InitiatorProtocols", 2, 1, "BYTE"},
    {"TargetProtocols", 3, 1, "BYTE"},
    {"AttachedSasAddress", 4, 8, "BYTE []"},
    {"SasAddress", 12, 8, "BYTE []"},
    {"PhyIdentifier", 20, 1, "BYTE"},
    {"reserved21", 21, 7, "RESERVED []"},
};

inline constexpr std::size_t RecordSize = 28;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 28 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

} // namespace SesSasPhyDescriptorLayout

// A subenclosure's descriptor of the Download Microcode Status page.
namespace SesDownloadStatusDescriptorLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"reserved0", 0, 1, "RESERVED"},
    {"SubenclosureIdentifier", 1, 1, "BYTE"},
    {"Status", 2, 1, "BYTE"},
    {"AdditionalStatus", 3, 1, "BYTE"},
    {"MaximumSize", 4, 4, "DWORD"},
    {"reserved8", 8, 3, "RESERVED []"},
    {"ExpectedBufferId", 11, 1, "BYTE"},
    {"BufferOffset", 12, 4, "DWORD"},
};

inline constexpr std::size_t RecordSize = 16;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 16 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

} // namespace SesDownloadStatusDescriptorLayout

// The String In page (04h) of one OEM's enclosures: the serial number at a
// fixed place of the vendor-specific string data.
namespace SesOemStringInLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"PageCode", 0, 1, "BYTE"},
    {"reserved1", 1, 1, "RESERVED"},
    {"PageLength", 2, 2, "WORD"},
    {"StringData", 4, 101, "BYTE []"},
    {"SerialNumber", 105, 10, "char []"},
};

inline constexpr std::size_t RecordSize = 115;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 115 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

} // namespace SesOemStringInLayout

// One element's record in the Element Descriptor page of one vendor's
// enclosure model, which keeps a field-replaceable unit's five texts at
// fixed places. Each type's descriptor holds the records of its elements,
// one after another, after the descriptor's header.
namespace SesFruElementRecordLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"reserved0", 0, 3, "RESERVED []"},
    {"PartNumber", 3, 16, "char []"},
    {"SerialNumber", 19, 16, "char []"},
    {"Vendor", 35, 12, "char []"},
    {"DateOfManufacture", 47, 12, "char []"},
    {"FruType", 59, 9, "char []"},
};

inline constexpr std::size_t RecordSize = 68;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 68 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

} // namespace SesFruElementRecordLayout

} // namespace StructureLayouts
