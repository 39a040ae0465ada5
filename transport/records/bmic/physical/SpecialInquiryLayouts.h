// The pass-through special inquiry's reply and the three responses it holds
// (the standard INQUIRY data, the unit serial number page and the vendor
// page), each table with its size and a by-name accessor for the readers
// that take single members. ProfileAndNvramLayouts.cpp registers them for
// decoding whole buffers by name.
#pragma once

#include "common/records/StructureLayout.h"
#include "transport/records/scsi/InquiryLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

// The standard INQUIRY data as the pass-through special inquiry holds it,
// in 256 bytes, under the names it is registered by; its fields lie where
// the standard data's own table puts them.
namespace ScsiStandardInquiryDataLayout {
inline constexpr std::size_t RecordSize = 256;
inline constexpr StructureLayout::Member Vendor = StructureLayouts::StandardInquiryLayout::field("VendorSpecific");
inline constexpr std::size_t VendorSplit = 8; // bytes 36 to 43, then 44 to 55
inline constexpr StructureLayout::Member Members[] = {
    {"deviceInfo", 0, StructureLayouts::StandardInquiryLayout::at("VendorIdentification"), "SCSI_DEVICE_INFO"},
    StructureLayout::renamed("sVendorID", StructureLayouts::StandardInquiryLayout::field("VendorIdentification")),
    StructureLayout::renamed("sProductID", StructureLayouts::StandardInquiryLayout::field("ProductIdentification")),
    StructureLayout::renamed("sProductRevisionLevel", StructureLayouts::StandardInquiryLayout::field("ProductRevisionLevel")),
    {"bVendorSpecific1", Vendor.offset, VendorSplit, "BYTE []"},
    {"bVendorSpecific2", Vendor.offset + VendorSplit, Vendor.size - VendorSplit, "BYTE []"},
    {"reserved", Vendor.end(), RecordSize - Vendor.end(), "RESERVED []"},
};
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
static_assert(at("sVendorID") == 8 && at("sProductID") == 16 && at("sProductRevisionLevel") == 32 &&
                  at("bVendorSpecific1") == 36 && at("bVendorSpecific2") == 44 && at("reserved") == 56,
              "the registered places of the standard inquiry data");
} // namespace ScsiStandardInquiryDataLayout

// The unit serial number page (80h) as the pass-through special inquiry
// holds it, under the names it is registered by: the page header's fields
// where its own table puts them (the length's low byte alone), then 64
// bytes of serial number.
namespace ScsiDeviceInformationLayout {
inline constexpr std::size_t RecordSize = 256;
inline constexpr std::size_t SerialNumberBytes = 64;
inline constexpr std::size_t SerialNumberEnd = StructureLayouts::VpdPageHeaderLayout::PageData + SerialNumberBytes;
inline constexpr StructureLayout::Member Members[] = {
    StructureLayout::renamed("bDeviceType", StructureLayouts::VpdPageHeaderLayout::field("PeripheralDevice")),
    StructureLayout::renamed("bPageCode", StructureLayouts::VpdPageHeaderLayout::field("PageCode")),
    {"reserved2", StructureLayouts::VpdPageHeaderLayout::at("PageLength"), 1, "RESERVED"},
    {"bPageLength", StructureLayouts::VpdPageHeaderLayout::PageLengthLowByte, 1, "BYTE"},
    {"sSerialNumber", StructureLayouts::VpdPageHeaderLayout::PageData, SerialNumberBytes, "char []"},
    {"reserved1", SerialNumberEnd, RecordSize - SerialNumberEnd, "RESERVED []"},
};
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
static_assert(at("bPageCode") == 1 && at("bPageLength") == 3 && at("sSerialNumber") == 4 && at("reserved1") == 68,
              "the registered places of the serial number page");
} // namespace ScsiDeviceInformationLayout

namespace ScsiBaldrenInquiryDataLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"deviceInfo", 0, 8, "SCSI_DEVICE_INFO"},
    {"sVendorID", 8, 8, "char []"},
    {"sProductID", 16, 16, "char []"},
    {"sProductRevisionLevel", 32, 4, "char []"},
    {"reserved", 36, 220, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 256;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace ScsiBaldrenInquiryDataLayout

namespace PassThroughSpecialInquiryLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"dwNumberInquiryCommands", 0, 4, "DWORD"},
    {"bInquiryCAMStatus", 4, 1, "BYTE"},
    {"bInquirySCSIStatus", 5, 1, "BYTE"},
    {"bInquirySenseErrorCode", 6, 1, "BYTE"},
    {"bInquirySenseKey", 7, 1, "BYTE"},
    {"dwInquirySenseInfo", 8, 4, "DWORD"},
    {"bInquiryAdditionalSenseCode", 12, 1, "BYTE"},
    {"bInquiryAdditionalSenseCodeQualifier", 13, 1, "BYTE"},
    {"standardInquiryResponse", 14, 256, "SCSI_STANDARD_INQUIRY_DATA"},
    {"bDeviceInformationPageCAMStatus", 270, 1, "BYTE"},
    {"bDeviceInformationPageSCSIStatus", 271, 1, "BYTE"},
    {"bDeviceInformationPageSenseErrorCode", 272, 1, "BYTE"},
    {"bDeviceInformationPageSenseKey", 273, 1, "BYTE"},
    {"dwDeviceInformationPageSenseInfo", 274, 4, "DWORD"},
    {"bDeviceInformationPageAdditionalSenseCode", 278, 1, "BYTE"},
    {"bDeviceInformationPageAdditionalSenseCodeQualifier", 279, 1, "BYTE"},
    {"deviceInformationResponse", 280, 256, "SCSI_DEVICE_INFORMATION"},
    {"bBaldrenInquiryPageCAMStatus", 536, 1, "BYTE"},
    {"bBaldrenInquiryPageSCSIStatus", 537, 1, "BYTE"},
    {"bBaldrenInquiryPageSenseErrorCode", 538, 1, "BYTE"},
    {"bBaldrenInquiryPageSenseKey", 539, 1, "BYTE"},
    {"dwBaldrenInquiryPageSenseInfo", 540, 4, "DWORD"},
    {"bBaldrenInquiryPageAdditionalSenseCode", 544, 1, "BYTE"},
    {"bBaldrenInquiryPageAdditionalSenseCodeQualifier", 545, 1, "BYTE"},
    {"baldrenInquiryResponse", 546, 256, "SCSI_BALDREN_INQUIRY_DATA"},
};
inline constexpr std::size_t RecordSize = 802;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

// The members the tape discovery reads, placed within the whole reply.
namespace Placed {
constexpr std::size_t standard(std::string_view name)
{
    return at("standardInquiryResponse") + ScsiStandardInquiryDataLayout::at(name);
}
constexpr std::size_t deviceInformation(std::string_view name)
{
    return at("deviceInformationResponse") + ScsiDeviceInformationLayout::at(name);
}
constexpr std::size_t vendorPage(std::string_view name)
{
    return at("baldrenInquiryResponse") + ScsiBaldrenInquiryDataLayout::at(name);
}
} // namespace Placed
static_assert(Placed::standard("deviceInfo") == 14 && Placed::standard("sVendorID") == 22 &&
              ScsiStandardInquiryDataLayout::field("sVendorID").size == 8 && Placed::standard("sProductID") == 30 &&
              ScsiStandardInquiryDataLayout::field("sProductID").size == 16 &&
              Placed::standard("sProductRevisionLevel") == 46 &&
              ScsiStandardInquiryDataLayout::field("sProductRevisionLevel").size == 4 &&
              Placed::standard("bVendorSpecific2") == 58);
static_assert(Placed::deviceInformation("bDeviceType") == 280 && Placed::deviceInformation("sSerialNumber") == 284 &&
              ScsiDeviceInformationLayout::field("sSerialNumber").size == 64);
static_assert(Placed::vendorPage("sVendorID") == 554 && ScsiBaldrenInquiryDataLayout::field("sVendorID").size == 8 &&
              Placed::vendorPage("sProductID") == 562 && ScsiBaldrenInquiryDataLayout::field("sProductID").size == 16 &&
              Placed::vendorPage("sProductRevisionLevel") == 578 &&
              ScsiBaldrenInquiryDataLayout::field("sProductRevisionLevel").size == 4);
} // namespace PassThroughSpecialInquiryLayout

} // namespace StructureLayouts
