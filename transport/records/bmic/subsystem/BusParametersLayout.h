// The bus parameters sense (1536 bytes, little-endian) and the records it
// holds (the enclosure's inquiry data, its alarms, its backplane), and the
// external box parameters, member by member: tables of names, offsets,
// sizes and types, registered whole for decoding by name, from which the
// readers take their offsets by name.
#pragma once

#include "common/records/StructureLayout.h"
#include "transport/records/scsi/InquiryLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace BusParametersLayout {

// The enclosure's standard inquiry data, its first 36 bytes under the names
// it is registered by, each where the standard data's own table puts it.
inline constexpr StructureLayout::Member BoxInquiryData[] = {
    StructureLayout::renamed("bPeripheralType", StandardInquiryLayout::field("PeripheralDevice")),
    StructureLayout::renamed("bRMB", StandardInquiryLayout::field("RemovableMedium")),
    StructureLayout::renamed("bVersions", StandardInquiryLayout::field("Version")),
    StructureLayout::renamed("bMisc", StandardInquiryLayout::field("ResponseDataFormat")),
    StructureLayout::renamed("bAdditionalLength", StandardInquiryLayout::field("AdditionalLength")),
    {"reserved", StandardInquiryLayout::at("Flags5"), 2, "RESERVED []"}, // the flag bytes 5 and 6
    StructureLayout::renamed("bSupportBits", StandardInquiryLayout::field("Flags7")),
    StructureLayout::renamed("sVendorID", StandardInquiryLayout::field("VendorIdentification")),
    StructureLayout::renamed("sProductID", StandardInquiryLayout::field("ProductIdentification")),
    StructureLayout::renamed("sProductRevision", StandardInquiryLayout::field("ProductRevisionLevel")),
};
inline constexpr std::size_t BoxInquiryDataSize = StandardInquiryLayout::field("ProductRevisionLevel").end();
static_assert(StructureLayout::wellFormed(BoxInquiryData, BoxInquiryDataSize), "the members follow each other and fill the record");
static_assert(BoxInquiryDataSize == 36 && StructureLayout::member(BoxInquiryData, "bSupportBits").offset == 7 &&
                  StructureLayout::member(BoxInquiryData, "sVendorID").offset == 8 &&
                  StructureLayout::member(BoxInquiryData, "sProductRevision").offset == 32,
              "the registered places of the enclosure's inquiry data");

// The enclosure's alarm states and counts.
inline constexpr StructureLayout::Member AlarmStructure[] = {
    {"bAlarmStatus", 0, 1, "BYTE"},
    {"bTempStatus", 1, 1, "BYTE"},
    {"bValidAlarmBits", 2, 1, "BYTE"},
    {"wAlarmCount", 3, 2, "WORD"},
    {"wSpecificAlarmCounts", 5, 16, "WORD []"},
};
inline constexpr std::size_t AlarmStructureSize = 21;
static_assert(StructureLayout::wellFormed(AlarmStructure, AlarmStructureSize), "the members follow each other and fill the record");

// The backplane's firmware versions and product string.
inline constexpr StructureLayout::Member SprockBackplaneInfo[] = {
    {"bApplicationFWVersion", 0, 1, "BYTE"},
    {"bBootloaderFWVersion", 1, 1, "BYTE"},
    {"bType", 2, 1, "BYTE"},
    {"bPICInBootloader", 3, 1, "BYTE"},
    {"sProductString", 4, 16, "char []"},
};
inline constexpr std::size_t SprockBackplaneInfoSize = 20;
static_assert(StructureLayout::wellFormed(SprockBackplaneInfo, SprockBackplaneInfoSize), "the members follow each other and fill the record");

inline constexpr StructureLayout::Member Members[] = {
    {"boxInquiryData", 0, 36, "BOX_INQUIRY_DATA"},
    {"bInquiryValid", 36, 1, "BYTE"},
    {"dwInstalledDriveMap", 37, 4, "DWORD"},
    {"wHotPlugCount", 41, 64, "WORD []"},
    {"bPhysicalBox", 105, 1, "BYTE"},
    {"reserved3", 106, 1, "RESERVED"},
    {"alarmData", 107, 21, "ALARM_STRUCTURE"},
    {"wConnectionFlags", 128, 2, "WORD"},
    {"bSCSIDeviceRevision", 130, 1, "BYTE"},
    {"bFanStatus", 131, 1, "BYTE"},
    {"bMoreInquiryData", 132, 64, "BYTE []"},
    {"dwSCSIDeviceType", 196, 4, "DWORD"},
    {"dwBusMap", 200, 4, "DWORD"},
    {"dwInterruptCount", 204, 4, "DWORD"},
    {"dwUltraBusFaults", 208, 4, "DWORD"},
    {"bSCSIInitiatorID", 212, 1, "BYTE"},
    {"bSCSITargetID", 213, 1, "BYTE"},
    {"sPhysicalPort", 214, 2, "char []"},
    {"pbBigInstalledDriveMap", 216, 16, "BYTE []"},
    {"pbBigBusMap", 232, 16, "BYTE []"},
    {"pbBigBoxMap", 248, 16, "BYTE []"},
    {"bInstalledBoxMap", 264, 1, "BYTE"},
    {"bMoreConnectionFlags", 265, 1, "BYTE"},
    {"bBayCount", 266, 1, "BYTE"},
    {"bExpanderCount", 267, 1, "BYTE"},
    {"sChassisSerialNumber", 268, 40, "char []"},
    {"dwFastBusFaults", 308, 4, "DWORD"},
    {"dwUltra2BusFaults", 312, 4, "DWORD"},
    {"dwUltra3BusFaults", 316, 4, "DWORD"},
    {"dwUltra320BusFaults", 320, 4, "DWORD"},
    {"bSEPCount", 324, 1, "BYTE"},
    {"bSEPDeviceTypes", 325, 16, "BYTE []"},
    {"wSEPDeviceNumbers", 341, 32, "WORD []"},
    {"wExpanderDeviceNumbers", 373, 32, "WORD []"},
    {"wOffsetToExtendedInstalledDriveMap", 405, 2, "WORD"},
    {"wOffsetToExtendedBusMap", 407, 2, "WORD"},
    {"wOffsetToExtendedBoxMap", 409, 2, "WORD"},
    {"reserved2", 411, 1, "RESERVED"},
    {"dwTotalStructureLength", 412, 4, "DWORD"},
    {"wOffsetToElementTypeModules", 416, 2, "WORD"},
    {"wMaximumPhysicalDevicesSupported", 418, 2, "WORD"},
    {"bIOModulePresentMap", 420, 1, "BYTE"},
    {"bActiveIOModuleNumber", 421, 1, "BYTE"},
    {"bIOModuleFailureMap", 422, 1, "BYTE"},
    {"bRedundantPathPresentMap", 423, 1, "BYTE"},
    {"bRedundantPathFailureMap", 424, 1, "BYTE"},
    {"bActivePathNumber", 425, 1, "BYTE"},
    {"sMultiPathPort1", 426, 2, "char []"},
    {"sMultiPathPort2", 428, 2, "char []"},
    {"sMultiPathPort3", 430, 2, "char []"},
    {"sMultiPathPort4", 432, 2, "char []"},
    {"sMultiPathPort5", 434, 2, "char []"},
    {"sMultiPathPort6", 436, 2, "char []"},
    {"sMultiPathPort7", 438, 2, "char []"},
    {"sMultiPathPort8", 440, 2, "char []"},
    {"bMultiPathBox1", 442, 1, "BYTE"},
    {"bMultiPathBox2", 443, 1, "BYTE"},
    {"bMultiPathBox3", 444, 1, "BYTE"},
    {"bMultiPathBox4", 445, 1, "BYTE"},
    {"bMultiPathBox5", 446, 1, "BYTE"},
    {"bMultiPathBox6", 447, 1, "BYTE"},
    {"bMultiPathBox7", 448, 1, "BYTE"},
    {"bMultiPathBox8", 449, 1, "BYTE"},
    {"pbZonedInEnclosureBayMap", 450, 32, "BYTE []"},
    {"dwFixedStructureLength", 482, 4, "DWORD"},
    {"wBigHotPlugCount", 486, 512, "WORD []"},
    {"pbSwitchName", 998, 10, "BYTE []"},
    {"wSwitchPort", 1008, 2, "WORD"},
    {"pbAlternatePathsSwitchName", 1010, 40, "BYTE []"},
    {"pbAlternatePathsSwitchPort", 1050, 8, "BYTE []"},
    {"dwIOModuleErrorMap", 1058, 4, "DWORD"},
    {"pbExpanderErrorInfo", 1062, 128, "QWORD []"},
    {"sprockBackplaneInfo", 1190, 20, "SPROCK_BACKPLANE_INFO"},
    {"bLongConnectorName", 1210, 64, "BYTE []"},
    {"reserved1", 1274, 262, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 1536;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

// A member of one of the nested records, by its table and name.
template <std::size_t N>
constexpr std::size_t at(const StructureLayout::Member (&record)[N], std::string_view name)
{
    return StructureLayout::member(record, name).offset;
}

// The places the discoveries and the decoders take, the drive maps with
// their three pieces.
static_assert(at("boxInquiryData") + at(BoxInquiryData, "sVendorID") == 8 &&
              at("boxInquiryData") + at(BoxInquiryData, "sProductID") == 16 &&
              at("boxInquiryData") + at(BoxInquiryData, "sProductRevision") == 32 && at("bInquiryValid") == 36 &&
              at("bPhysicalBox") == 105 && at("alarmData") + at(AlarmStructure, "bAlarmStatus") == 107 &&
              at("alarmData") + at(AlarmStructure, "bTempStatus") == 108 &&
              at("alarmData") + at(AlarmStructure, "bValidAlarmBits") == 109);
static_assert(at("wConnectionFlags") == 128 && at("bSCSITargetID") == 213 && at("sPhysicalPort") == 214 &&
              at("bMoreConnectionFlags") == 265 && at("bBayCount") == 266 && at("bExpanderCount") == 267 &&
              at("sChassisSerialNumber") == 268 && at("bSEPCount") == 324 && at("bSEPDeviceTypes") == 325 &&
              at("wSEPDeviceNumbers") == 341 && at("wExpanderDeviceNumbers") == 373 &&
              at("dwTotalStructureLength") == 412 && at("wOffsetToElementTypeModules") == 416 &&
              at("bIOModuleFailureMap") == 422 && at("bRedundantPathPresentMap") == 423 &&
              at("bRedundantPathFailureMap") == 424 && at("bActivePathNumber") == 425 && at("sMultiPathPort1") == 426 &&
              at("bMultiPathBox1") == 442 && at("pbZonedInEnclosureBayMap") == 450 &&
              at("sprockBackplaneInfo") == 1190 && at("bLongConnectorName") == 1210);
static_assert(at(SprockBackplaneInfo, "bApplicationFWVersion") == 0 &&
              at(SprockBackplaneInfo, "bBootloaderFWVersion") == 1 &&
              at(SprockBackplaneInfo, "bPICInBootloader") == 3 &&
              at(SprockBackplaneInfo, "sProductString") == 4);
static_assert(at("dwInstalledDriveMap") == 37 && field("dwInstalledDriveMap").size == 4 &&
              at("pbBigInstalledDriveMap") == 216 && field("pbBigInstalledDriveMap").size == 16 &&
              at("wOffsetToExtendedInstalledDriveMap") == 405 && field("wOffsetToExtendedInstalledDriveMap").size == 2);
static_assert(at("dwBusMap") == 200 && field("dwBusMap").size == 4 && at("pbBigBusMap") == 232 &&
              field("pbBigBusMap").size == 16 && at("wOffsetToExtendedBusMap") == 407 &&
              field("wOffsetToExtendedBusMap").size == 2);
} // namespace BusParametersLayout

namespace ExternalBoxParametersLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"bFanStatus", 0, 8, "BYTE []"},
    {"bPowerSupplyStatus", 8, 8, "BYTE []"},
    {"bVoltageRegulatorModuleStatus", 16, 8, "BYTE []"},
    {"bTemperatureTripPoint", 24, 1, "BYTE"},
    {"bTemperatureAlarmPoint", 25, 1, "BYTE"},
    {"bTemperatureHysteresis", 26, 1, "BYTE"},
    {"reserved2", 27, 1, "RESERVED"},
    {"wTemperatureSensorStatus", 28, 16, "WORD []"},
    {"boxInquiryData", 44, 36, "BOX_INQUIRY_DATA"},
    {"reserved1", 80, 432, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");

} // namespace ExternalBoxParametersLayout

} // namespace StructureLayouts
