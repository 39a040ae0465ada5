// The layouts of the volume profiles, the expansion ability, the standard
// and special inquiries, event notification, the two local NVRAM images
// (no member covers bytes 588 to 843 of either), the performance-monitoring
// sample records and the manufacturing data, each table with its size and
// a by-name accessor for the readers that take single members.
// ProfileAndNvramLayouts.cpp registers them for decoding whole buffers by
// name.
#pragma once

#include "common/records/StructureLayout.h"
#include "transport/records/InquiryLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace VolumeProfileDataLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"dwDate", 0, 4, "DWORD"},
    {"qwReadRequest", 4, 192, "QWORD []"},
    {"qwWriteRequest", 196, 192, "QWORD []"},
    {"qwBlocksRead", 388, 192, "QWORD []"},
    {"qwBlocksWritten", 580, 192, "QWORD []"},
    {"qwCacheHits", 772, 192, "QWORD []"},
    {"qwFlushRequest", 964, 192, "QWORD []"},
    {"qwPostedWriteByPass", 1156, 192, "QWORD []"},
    {"reserved", 1348, 392, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 1740;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace VolumeProfileDataLayout

namespace VolumeProfileDataTotalLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"volumeProfileData", 0, 24360, "VOLUME_PROFILE_DATA []"},
    {"dwStartDate", 24360, 4, "DWORD"},
    {"dwStartTime", 24364, 4, "DWORD"},
};
inline constexpr std::size_t RecordSize = 24368;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace VolumeProfileDataTotalLayout

namespace SenseExpansionAbilityLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"dwSupportFlags", 0, 4, "DWORD"},
    {"dwExpansionMemorySize", 4, 4, "DWORD"},
    {"pbTransformationCapabilityStatus", 8, 32, "BYTE []"},
    {"wOffsetToExtendedTransformationCapabilityStatus", 40, 2, "WORD"},
    {"wMaximumLogicalDevicesSupported", 42, 2, "WORD"},
    {"dwTotalStructureLength", 44, 4, "DWORD"},
    {"dwFixedStructureLength", 48, 4, "DWORD"},
    {"reserved1", 52, 460, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
static_assert(at("dwSupportFlags") == 0 && at("dwExpansionMemorySize") == 4 &&
              at("pbTransformationCapabilityStatus") == 8 && field("pbTransformationCapabilityStatus").size == 32 &&
              at("wOffsetToExtendedTransformationCapabilityStatus") == 40 &&
              field("wOffsetToExtendedTransformationCapabilityStatus").size == 2 &&
              at("wMaximumLogicalDevicesSupported") == 42 && at("dwTotalStructureLength") == 44);
} // namespace SenseExpansionAbilityLayout

// The standard INQUIRY data as the pass-through special inquiry holds it,
// in 256 bytes, under the names it is registered by; its fields lie where
// the standard data's own table puts them.
namespace ScsiStandardInquiryDataLayout {
inline constexpr std::size_t RecordSize = 256;
inline constexpr StructureLayout::Member Vendor = ::StandardInquiryLayout::field("VendorSpecific");
inline constexpr std::size_t VendorSplit = 8; // bytes 36 to 43, then 44 to 55
inline constexpr StructureLayout::Member Members[] = {
    {"deviceInfo", 0, ::StandardInquiryLayout::at("VendorIdentification"), "SCSI_DEVICE_INFO"},
    StructureLayout::renamed("sVendorID", ::StandardInquiryLayout::field("VendorIdentification")),
    StructureLayout::renamed("sProductID", ::StandardInquiryLayout::field("ProductIdentification")),
    StructureLayout::renamed("sProductRevisionLevel", ::StandardInquiryLayout::field("ProductRevisionLevel")),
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
inline constexpr std::size_t SerialNumberEnd = ::VpdPageHeaderLayout::PageData + SerialNumberBytes;
inline constexpr StructureLayout::Member Members[] = {
    StructureLayout::renamed("bDeviceType", ::VpdPageHeaderLayout::field("PeripheralDevice")),
    StructureLayout::renamed("bPageCode", ::VpdPageHeaderLayout::field("PageCode")),
    {"reserved2", ::VpdPageHeaderLayout::at("PageLength"), 1, "RESERVED"},
    {"bPageLength", ::VpdPageHeaderLayout::PageLengthLowByte, 1, "BYTE"},
    {"sSerialNumber", ::VpdPageHeaderLayout::PageData, SerialNumberBytes, "char []"},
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

namespace NotifyOnEventLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"dwRelativeControllerTime", 0, 4, "DWORD"},
    {"wEventClassCode", 4, 2, "WORD"},
    {"wEventSubClassCode", 6, 2, "WORD"},
    {"wEventDetailCode", 8, 2, "WORD"},
    {"bEventSpecificDataFields", 10, 64, "BYTE []"},
    {"sMessage", 74, 80, "char []"},
    {"dwEventTag", 154, 4, "DWORD"},
    {"bEventDay", 158, 1, "BYTE"},
    {"bEventMonth", 159, 1, "BYTE"},
    {"wEventYear", 160, 2, "WORD"},
    {"dwEventSeconds", 162, 4, "DWORD"},
    {"reserved2", 166, 18, "RESERVED []"},
    {"dwSSPFlags", 184, 4, "DWORD"},
    {"reserved1", 188, 324, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace NotifyOnEventLayout

namespace LocalNvramErrorLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"wTrapAddressHighOrPostResults", 0, 2, "WORD"},
    {"wLockupReasonOrPostError", 2, 2, "WORD"},
    {"dwRISUpdatesOrPostErrorDetail", 4, 4, "DWORD"},
    {"wFirmwareVersion", 8, 2, "WORD"},
    {"wTrapAddressLow", 10, 2, "WORD"},
};
inline constexpr std::size_t RecordSize = 12;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace LocalNvramErrorLayout

namespace DravikLocalNvramLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"bReserved2", 0, 1, "RESERVED"},
    {"bGPIOFlag", 1, 1, "BYTE"},
    {"dwBoardID", 2, 4, "DWORD"},
    {"dwGlobalConfigurationSignature", 6, 4, "DWORD"},
    {"dwConfigurationSignature", 10, 128, "DWORD []"},
    {"ErrorLog", 138, 192, "LOCAL_NVRAM_ERROR []"},
    {"bMemoryState", 330, 1, "BYTE"},
    {"bBridgeRevision", 331, 1, "BYTE"},
    {"bNVRAMFlags", 332, 1, "BYTE"},
    {"sCurrentHostSerialNumber", 333, 16, "char []"},
    {"wIncarnationNumber", 349, 2, "WORD"},
    {"sPreviousHostSerialNumber1", 351, 16, "char []"},
    {"sPreviousHostSerialNumber2", 367, 16, "char []"},
    {"sPreviousHostSerialNumber3", 383, 16, "char []"},
    {"sAccessID", 399, 16, "char []"},
    {"bLastLockup", 415, 1, "BYTE"},
    {"bPCISlot", 416, 1, "BYTE"},
    {"dwSASPhySettings", 417, 32, "DWORD []"},
    {"bPhySettingsValid", 449, 1, "BYTE"},
    {"bPhyEnable", 450, 1, "BYTE"},
    {"bCLPFlags", 451, 1, "BYTE"},
    {"bWWIDNumber", 452, 8, "BYTE []"},
    {"dwConfigurationSignature2", 460, 128, "DWORD []"},
    {"reserved1", 844, 178, "RESERVED []"},
    {"wChecksum", 1022, 2, "WORD"},
};
inline constexpr std::size_t RecordSize = 1024;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace DravikLocalNvramLayout

namespace DoznerLocalNvramLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"bReserved2", 0, 1, "RESERVED"},
    {"bGPIOFlag", 1, 1, "BYTE"},
    {"dwBoardID", 2, 4, "DWORD"},
    {"dwGlobalConfigurationSignature", 6, 4, "DWORD"},
    {"dwConfigurationSignature1", 10, 128, "DWORD []"},
    {"ErrorLog", 138, 192, "LOCAL_NVRAM_ERROR []"},
    {"bMemoryState", 330, 1, "BYTE"},
    {"bBridgeRevision", 331, 1, "BYTE"},
    {"bNVRAMFlags", 332, 1, "BYTE"},
    {"sCurrentHostSerialNumber", 333, 16, "char []"},
    {"wIncarnationNumber", 349, 2, "WORD"},
    {"sPreviousHostSerialNumber1", 351, 16, "char []"},
    {"sPreviousHostSerialNumber2", 367, 16, "char []"},
    {"sPreviousHostSerialNumber3", 383, 16, "char []"},
    {"sAccessID", 399, 16, "char []"},
    {"bLastLockup", 415, 1, "BYTE"},
    {"bPCISlot", 416, 1, "BYTE"},
    {"dwSASPhySettings", 417, 32, "DWORD []"},
    {"bPhySettingsValid", 449, 1, "BYTE"},
    {"bPhyEnable", 450, 1, "BYTE"},
    {"bCLPFlags", 451, 1, "BYTE"},
    {"bWWIDNumber", 452, 8, "BYTE []"},
    {"dwConfigurationSignature2", 460, 128, "DWORD []"},
    {"reserved2", 844, 178, "RESERVED []"},
    {"wChecksum1", 1022, 2, "WORD"},
    {"reserved1", 1024, 7166, "RESERVED []"},
    {"wChecksum2", 8190, 2, "WORD"},
};
inline constexpr std::size_t RecordSize = 8192;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace DoznerLocalNvramLayout

namespace PmsRecordLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"dwSampleInterval", 0, 4, "DWORD"},
    {"dwStructureVersion", 4, 4, "DWORD"},
    {"dwVolumeMask", 8, 4, "DWORD"},
    {"dwPercentBusy", 12, 4, "DWORD"},
    {"dwCommandListCount", 16, 4, "DWORD"},
    {"dwAvgCommandListLatency", 20, 4, "DWORD"},
    {"dwPercentActive", 24, 4, "DWORD"},
    {"dwLogicalRequestCount", 28, 4, "DWORD"},
    {"dwMaxOutstandingCmdLists", 32, 4, "DWORD"},
    {"dwAvgFreePhysicalRequests", 36, 4, "DWORD"},
    {"dwAvgFreeLogicalRequests", 40, 4, "DWORD"},
    {"dwAvgFreeTotalXbufSectors", 44, 4, "DWORD"},
    {"dwAvgFreeLargestXbufSectors", 48, 4, "DWORD"},
    {"dwAvgFreeProcessorRAM", 52, 4, "DWORD"},
    {"dwAvgLockedStripes", 56, 4, "DWORD"},
    {"dwAvgLockedStripesWaiting", 60, 4, "DWORD"},
    {"dwMaxDMAXferQueueDepth", 64, 4, "DWORD"},
    {"dwPercentTimeWaitingForDMA", 68, 4, "DWORD"},
    {"dwTotalStructureLength", 72, 4, "DWORD"},
    {"wMaxLogicalDrivesSupported", 76, 2, "WORD"},
    {"wMaxPhysicalDrivesSupported", 78, 2, "WORD"},
    {"dwOffsetToVolumeData", 80, 4, "DWORD"},
    {"dwOffsetToPhysicalData", 84, 4, "DWORD"},
    {"dwFixedFieldsLength", 88, 4, "DWORD"},
    {"dwAvgWriteCacheSectorsAvailable", 92, 4, "DWORD"},
    {"dwAvgDirtyCacheLines", 96, 4, "DWORD"},
    {"wSizeOfStructureVolumeData", 100, 2, "WORD"},
    {"wSizeOfStructurePhysicalData", 102, 2, "WORD"},
    {"reserved1", 104, 5360, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 5464;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace PmsRecordLayout

namespace PmsVolumeDataLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"dwLogicalWrites", 0, 4, "DWORD"},
    {"dwLogicalReads", 4, 4, "DWORD"},
    {"dwAvgQueueDepth", 8, 4, "DWORD"},
    {"dwCacheHits", 12, 4, "DWORD"},
    {"dwCacheMisses", 16, 4, "DWORD"},
    {"dwReadAheadSectorCount", 20, 4, "DWORD"},
    {"dwSectorsRead", 24, 4, "DWORD"},
    {"dwSectorsWritten", 28, 4, "DWORD"},
    {"dwUnalignedReads", 32, 4, "DWORD"},
    {"dwUnalignedWrites", 36, 4, "DWORD"},
    {"dwNonSeqReads", 40, 4, "DWORD"},
    {"dwNonSeqWrites", 44, 4, "DWORD"},
    {"dwAvgReadLatency", 48, 4, "DWORD"},
    {"dwAvgWriteLatency", 52, 4, "DWORD"},
    {"dwMaxReadRequestLatency", 56, 4, "DWORD"},
    {"dwMaxWriteRequestLatency", 60, 4, "DWORD"},
    {"dwPostedWrites", 64, 4, "DWORD"},
    {"dwFlushWriteRequests", 68, 4, "DWORD"},
    {"dwSectorsFlushed", 72, 4, "DWORD"},
    {"dwVolumeFlags", 76, 4, "DWORD"},
    {"dwFlushReadRequests", 80, 4, "DWORD"},
    {"dwCoalescedRequests", 84, 4, "DWORD"},
    {"reserved1", 88, 8, "RESERVED []"},
    {"dwReadRequestCountsBySize", 96, 48, "DWORD []"},
    {"dwWriteRequestCountsBySize", 144, 48, "DWORD []"},
    {"dwReadRequestCountsByLBAZone", 192, 64, "DWORD []"},
    {"dwWriteRequestCountsByLBAZone", 256, 64, "DWORD []"},
};
inline constexpr std::size_t RecordSize = 320;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace PmsVolumeDataLayout

namespace PmsPhysicalDataLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"dwReadRequests", 0, 4, "DWORD"},
    {"dwWriteRequests", 4, 4, "DWORD"},
    {"dwMaxQueueDepth", 8, 4, "DWORD"},
    {"dwAvgRequestLatency", 12, 4, "DWORD"},
    {"dwMaxRequestLatency", 16, 4, "DWORD"},
    {"dwMaxWaitTimeBetweenCompletions", 20, 4, "DWORD"},
    {"dwPhysicalFlags", 24, 4, "DWORD"},
    {"reserved1", 28, 24, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 52;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace PmsPhysicalDataLayout

namespace ManufacturingDataLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"pWWID", 0, 8, "BYTE []"},
    {"pSerialNumber", 8, 15, "BYTE []"},
    {"pSparePartNumber", 23, 15, "BYTE []"},
    {"pWellnessLog", 38, 12, "BYTE []"},
    {"bRevision", 50, 1, "BYTE"},
};
inline constexpr std::size_t RecordSize = 51;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace ManufacturingDataLayout

} // namespace StructureLayouts
