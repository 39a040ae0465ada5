// The fields of the BMIC answers that the controller-side discoveries read:
// the drive maps in their three forms and the single fields, each taken by
// its member's name from its answer's layout.
#pragma once

#include "schema/drivemaps/DriveMapTemplates.h"
#include "transport/records/bmic/subsystem/BusParametersLayout.h"
#include "transport/records/bmic/controller/IdentifyControllerLayout.h"
#include "transport/records/bmic/logical/LogicalDriveConfigLayout.h"
#include "transport/records/bmic/logical/LogicalDriveStatusLayout.h"

#include <cstddef>

namespace Operations {

namespace AnswerMap {
namespace Identify = StructureLayouts::IdentifyControllerLayout;
namespace Bus = StructureLayouts::BusParametersLayout;
namespace Config = StructureLayouts::LogicalDriveConfigLayout;
namespace Status = StructureLayouts::LogicalDriveStatusLayout;
using Map = PhysicalDriveDriveMapTemplate3;
// Identify Controller.
constexpr Map DrivesPresent =
    layoutField<Map>(Identify::Layout, "dwDrivePresentMap", "pbBigDrivePresentMap", "wOffsetToExtendedDrivePresentMap");
constexpr Map NonDiskDevices =
    layoutField<Map>(Identify::Layout, "dwNonDiskMap", "pbBigNonDiskMap", "wOffsetToExtendedNonDiskMap");
// Sense Bus Parameters.
constexpr Map BusDrives = layoutField<Map>(Bus::Members, "dwBusMap", "pbBigBusMap", "wOffsetToExtendedBusMap");
// Sense (Original) Logical Drive Configuration.
constexpr Map DataDrives = layoutField<Map>(Config::Members, "dwDriveAssignmentMap", "pbBigDriveAssignmentMap",
                                            "wOffsetToExtendedDriveAssignmentMap");
constexpr Map SpareDrives = layoutField<Map>(Config::Members, "dwSpareAssignmentMap", "pbBigSpareAssignmentMap",
                                             "wOffsetToExtendedSpareAssignmentMap");
// Sense Logical Drive Status. A read takes the 128-drive or the extended
// piece only, so the 32-drive failure map is never read here.
constexpr Map FailedDrives = layoutField<Map>(Status::Members, "dwDriveFailureMap", "pbBigDriveFailureMap",
                                              "wOffsetToExtendedDriveFailureMap");
constexpr Map ActiveSpares = layoutField<Map>(Status::Members, "dwActiveSpareMap", "pbBigActiveSpareMap",
                                              "wOffsetToExtendedActiveSpareMap");
} // namespace AnswerMap

namespace AnswerArray {
// Sense Logical Drive Status: the drive each active spare replaces.
using Array = PhysicalDriveByteByteWordArrayTemplate3;
constexpr Array SpareToReplace =
    layoutField<Array>(StructureLayouts::LogicalDriveStatusLayout::Members, "bSpareToReplaceMap", "pbBigSpareToReplaceMap",
                       "wOffsetToExtendedSpareToReplaceMap");
} // namespace AnswerArray

namespace IdentifyField {
constexpr std::size_t ConfiguredLogicalDrives = StructureLayouts::IdentifyControllerLayout::at("bConfiguredLogicalDrives"); // 0xFF: the extended count holds it
constexpr std::size_t YetMoreControllerFlags = StructureLayouts::IdentifyControllerLayout::at("dwYetMoreControllerFlags"); // bit 17: multi-domain path lists
constexpr std::size_t ExtendedLogicalUnitCount = StructureLayouts::IdentifyControllerLayout::at("wExtendedLogicalUnitCount");
constexpr std::size_t EnclosureCount = StructureLayouts::IdentifyControllerLayout::at("bEnclosureCount");
constexpr unsigned char CountInExtendedField = 0xFF;
} // namespace IdentifyField

namespace ConfigurationField {
constexpr std::size_t AssignedDrives = StructureLayouts::LogicalDriveConfigLayout::at("wAssignedDrives"); // 0: no logical drive of this number
constexpr std::size_t MoreUnitFlags = StructureLayouts::LogicalDriveConfigLayout::at("bMoreUnitFlags");
constexpr std::size_t ConfigurationFlags = StructureLayouts::LogicalDriveConfigLayout::at("bConfigurationFlags");
constexpr unsigned char RoamingSpares = 0x01;      // in MoreUnitFlags
constexpr unsigned char AcceleratedIO = 0x08;      // in MoreUnitFlags
constexpr unsigned char OriginalConfiguration = 0x02; // in ConfigurationFlags
} // namespace ConfigurationField

namespace BusField {
namespace Bus = StructureLayouts::BusParametersLayout;
constexpr std::size_t Inquiry = Bus::at("boxInquiryData");
constexpr std::size_t Alarms = Bus::at("alarmData");
constexpr std::size_t VendorId = Inquiry + Bus::at(Bus::BoxInquiryData, "sVendorID"); // 8 characters
constexpr std::size_t ProductId = Inquiry + Bus::at(Bus::BoxInquiryData, "sProductID"); // 16 characters
constexpr std::size_t ProductRevision = Inquiry + Bus::at(Bus::BoxInquiryData, "sProductRevision"); // 4 characters
constexpr std::size_t InquiryValid = Bus::at("bInquiryValid");
constexpr std::size_t PhysicalBox = Bus::at("bPhysicalBox");
// bit 0 fan failed, 3 power supply degraded, 4 fan degraded
constexpr std::size_t AlarmStatus = Alarms + Bus::at(Bus::AlarmStructure, "bAlarmStatus");
constexpr std::size_t TempStatus = Alarms + Bus::at(Bus::AlarmStructure, "bTempStatus"); // bit 0 warning, 1 critical
// bit 0 fan, 1 temperature, 3 power supply
constexpr std::size_t ValidAlarmBits = Alarms + Bus::at(Bus::AlarmStructure, "bValidAlarmBits");
constexpr std::size_t ConnectionFlags = Bus::at("wConnectionFlags"); // 16 bits
constexpr std::size_t ScsiTargetId = Bus::at("bSCSITargetID");
constexpr std::size_t PhysicalPort = Bus::at("sPhysicalPort"); // 2 characters
constexpr std::size_t BayCount = Bus::at("bBayCount");
constexpr std::size_t ExpanderCount = Bus::at("bExpanderCount");
constexpr std::size_t ChassisSerialNumber = Bus::at("sChassisSerialNumber"); // 40 bytes, 24 used
constexpr std::size_t SepCount = Bus::at("bSEPCount");
constexpr std::size_t SepDeviceTypes = Bus::at("bSEPDeviceTypes"); // 16 bytes
constexpr std::size_t RedundantPathPresentMap = Bus::at("bRedundantPathPresentMap");
constexpr std::size_t RedundantPathFailureMap = Bus::at("bRedundantPathFailureMap");
constexpr std::size_t ActivePathNumber = Bus::at("bActivePathNumber");
constexpr std::size_t MultiPathPorts = Bus::at("sMultiPathPort1"); // 8 x 2 characters
constexpr std::size_t MultiPathBoxes = Bus::at("bMultiPathBox1"); // 8 bytes
constexpr std::size_t BackplaneInfo = Bus::at("sprockBackplaneInfo"); // 20 bytes
constexpr std::size_t LongConnectorName = Bus::at("bLongConnectorName"); // 64 characters
} // namespace BusField

// The backplane block inside Sense Bus Parameters, from its start.
namespace BackplaneField {
namespace Bus = StructureLayouts::BusParametersLayout;
constexpr std::size_t ApplicationVersion = Bus::at(Bus::SprockBackplaneInfo, "bApplicationFWVersion");
constexpr std::size_t BootloaderVersion = Bus::at(Bus::SprockBackplaneInfo, "bBootloaderFWVersion");
constexpr std::size_t InBootloader = Bus::at(Bus::SprockBackplaneInfo, "bPICInBootloader");
constexpr std::size_t ProductString = Bus::at(Bus::SprockBackplaneInfo, "sProductString"); // 16 characters
} // namespace BackplaneField

} // namespace Operations
