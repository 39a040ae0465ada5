// The layouts of the subsystem parameters with their port, cable and
// connector records, and of the bus parameters with their enclosure,
// alarm and backplane records. The subsystem parameters and their
// additional port records keep their tables next to their readers and are
// listed from there.
#include "operations/diagnostics/layouts/StructureLayouts.h"

#include "operations/info/SubsystemParametersLayout.h"

namespace StructureLayouts {

namespace {

using StructureLayout::Member;

constexpr Member PhysicalPortInfo[] = {
    {"qwControllerPhyMap", 0, 8, "QWORD"},
    {"sPhysicalPort", 8, 2, "char []"},
    {"reserved", 10, 2, "RESERVED []"},
};
static_assert(StructureLayout::wellFormed(PhysicalPortInfo, 12));

constexpr Member ManagedCableInfo[] = {
    {"dwCableState", 0, 4, "DWORD"},
    {"bVendorPartNumber", 4, 16, "BYTE []"},
    {"bVendorRevision", 20, 2, "BYTE []"},
    {"bVendorSerialNumber", 22, 16, "BYTE []"},
    {"wCableLength", 38, 2, "WORD"},
};
static_assert(StructureLayout::wellFormed(ManagedCableInfo, 40));

constexpr Member LongConnectorName[] = {
    {"bConnectorName", 0, 8, "BYTE []"},
};
static_assert(StructureLayout::wellFormed(LongConnectorName, 8));

constexpr Member BoxInquiryData[] = {
    {"bPeripheralType", 0, 1, "BYTE"},
    {"bRMB", 1, 1, "BYTE"},
    {"bVersions", 2, 1, "BYTE"},
    {"bMisc", 3, 1, "BYTE"},
    {"bAdditionalLength", 4, 1, "BYTE"},
    {"reserved", 5, 2, "RESERVED []"},
    {"bSupportBits", 7, 1, "BYTE"},
    {"sVendorID", 8, 8, "char []"},
    {"sProductID", 16, 16, "char []"},
    {"sProductRevision", 32, 4, "char []"},
};
static_assert(StructureLayout::wellFormed(BoxInquiryData, 36));

constexpr Member AlarmStructure[] = {
    {"bAlarmStatus", 0, 1, "BYTE"},
    {"bTempStatus", 1, 1, "BYTE"},
    {"bValidAlarmBits", 2, 1, "BYTE"},
    {"wAlarmCount", 3, 2, "WORD"},
    {"wSpecificAlarmCounts", 5, 16, "WORD []"},
};
static_assert(StructureLayout::wellFormed(AlarmStructure, 21));

constexpr Member SprockBackplaneInfo[] = {
    {"bApplicationFWVersion", 0, 1, "BYTE"},
    {"bBootloaderFWVersion", 1, 1, "BYTE"},
    {"bType", 2, 1, "BYTE"},
    {"bPICInBootloader", 3, 1, "BYTE"},
    {"sProductString", 4, 16, "char []"},
};
static_assert(StructureLayout::wellFormed(SprockBackplaneInfo, 20));

constexpr Member SenseBusParameters[] = {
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
static_assert(StructureLayout::wellFormed(SenseBusParameters, 1536));

constexpr Member ExternalBoxParameters[] = {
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
static_assert(StructureLayout::wellFormed(ExternalBoxParameters, 512));

} // namespace

const StructureLayout::Structure SubsystemLayouts[] = {
    StructureLayout::structure("PHYSICAL_PORT_INFO", 12, PhysicalPortInfo),
    StructureLayout::structure("ADDITIONAL_PHYSICAL_PORT_INFO", SubsystemParametersLayout::AdditionalPortInfoSize, SubsystemParametersLayout::AdditionalPortInfo),
    StructureLayout::structure("MANAGED_CABLE_INFO", 40, ManagedCableInfo),
    StructureLayout::structure("LONG_CONNECTOR_NAME", 8, LongConnectorName),
    StructureLayout::structure("SUBSYSTEM_PARAMETERS", SubsystemParametersLayout::RecordSize, SubsystemParametersLayout::Members),
    StructureLayout::structure("BOX_INQUIRY_DATA", 36, BoxInquiryData),
    StructureLayout::structure("ALARM_STRUCTURE", 21, AlarmStructure),
    StructureLayout::structure("SPROCK_BACKPLANE_INFO", 20, SprockBackplaneInfo),
    StructureLayout::structure("SENSE_BUS_PARAMETERS", 1536, SenseBusParameters),
    StructureLayout::structure("EXTERNAL_BOX_PARAMETERS", 512, ExternalBoxParameters),
};
const std::size_t SubsystemLayoutsCount = sizeof SubsystemLayouts / sizeof SubsystemLayouts[0];

} // namespace StructureLayouts
