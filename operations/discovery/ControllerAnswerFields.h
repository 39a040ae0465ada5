// The fields of the BMIC answers that the controller-side discoveries read:
// the drive maps in their three forms and the single fields, each taken by
// its member's name from its answer's layout.
#pragma once

#include "schema/drivemaps/DriveMapTemplates.h"
#include "transport/records/BusParametersLayout.h"
#include "transport/records/IdentifyControllerLayout.h"
#include "transport/records/LogicalDriveConfigLayout.h"
#include "transport/records/LogicalDriveStatusFields.h"

#include <cstddef>

namespace Operations {

namespace AnswerMap {
namespace Identify = IdentifyController;
namespace Bus = BusParametersLayout;
namespace Config = Schema::LogicalDriveConfigLayout;
namespace Status = LogicalDriveStatusField;
using Map = PhysicalDriveDriveMapTemplate3;
// Identify Controller.
constexpr Map DrivesPresent =
    layoutField<Map>(Identify::Layout, "dwDrivePresentMap", "pbBigDrivePresentMap", "wOffsetToExtendedDrivePresentMap");
static_assert(samePlaces(DrivesPresent, Map{18, 4, 54, 16, 162, 2}));
constexpr Map NonDiskDevices =
    layoutField<Map>(Identify::Layout, "dwNonDiskMap", "pbBigNonDiskMap", "wOffsetToExtendedNonDiskMap");
static_assert(samePlaces(NonDiskDevices, Map{31, 4, 86, 16, 166, 2}));
// Sense Bus Parameters.
constexpr Map BusDrives = layoutField<Map>(Bus::Members, "dwBusMap", "pbBigBusMap", "wOffsetToExtendedBusMap");
static_assert(samePlaces(BusDrives, Map{200, 4, 232, 16, 407, 2}));
// Sense (Original) Logical Drive Configuration.
constexpr Map DataDrives = layoutField<Map>(Config::Members, "dwDriveAssignmentMap", "pbBigDriveAssignmentMap",
                                            "wOffsetToExtendedDriveAssignmentMap");
static_assert(samePlaces(DataDrives, Map{46, 4, 98, 16, 250, 2}));
constexpr Map SpareDrives = layoutField<Map>(Config::Members, "dwSpareAssignmentMap", "pbBigSpareAssignmentMap",
                                             "wOffsetToExtendedSpareAssignmentMap");
static_assert(samePlaces(SpareDrives, Map{52, 4, 114, 16, 252, 2}));
// Sense Logical Drive Status. A read takes the 128-drive or the extended
// piece only, so the 32-drive failure map is never read here.
constexpr Map FailedDrives = layoutField<Map>(Status::Members, "dwDriveFailureMap", "pbBigDriveFailureMap",
                                              "wOffsetToExtendedDriveFailureMap");
static_assert(samePlaces(FailedDrives, Map{1, 4, 539, 16, 1004, 2}));
constexpr Map ActiveSpares = layoutField<Map>(Status::Members, "dwActiveSpareMap", "pbBigActiveSpareMap",
                                              "wOffsetToExtendedActiveSpareMap");
static_assert(samePlaces(ActiveSpares, Map{494, 4, 827, 16, 1008, 2}));
} // namespace AnswerMap

namespace AnswerArray {
// Sense Logical Drive Status: the drive each active spare replaces.
using Array = PhysicalDriveByteByteWordArrayTemplate3;
constexpr Array SpareToReplace =
    layoutField<Array>(LogicalDriveStatusField::Members, "bSpareToReplaceMap", "pbBigSpareToReplaceMap",
                       "wOffsetToExtendedSpareToReplaceMap");
static_assert(samePlaces(SpareToReplace, Array{499, 32, 843, 128, 1012, 2}));
} // namespace AnswerArray

namespace IdentifyField {
constexpr std::size_t ConfiguredLogicalDrives = IdentifyController::at("bConfiguredLogicalDrives"); // 0xFF: the extended count holds it
constexpr std::size_t YetMoreControllerFlags = IdentifyController::at("dwYetMoreControllerFlags"); // bit 17: multi-domain path lists
constexpr std::size_t ExtendedLogicalUnitCount = IdentifyController::at("wExtendedLogicalUnitCount");
constexpr std::size_t EnclosureCount = IdentifyController::at("bEnclosureCount");
constexpr unsigned char CountInExtendedField = 0xFF;
} // namespace IdentifyField

namespace ConfigurationField {
constexpr std::size_t AssignedDrives = Schema::LogicalDriveConfigLayout::at("wAssignedDrives"); // 0: no logical drive of this number
constexpr std::size_t MoreUnitFlags = Schema::LogicalDriveConfigLayout::at("bMoreUnitFlags");
constexpr std::size_t ConfigurationFlags = Schema::LogicalDriveConfigLayout::at("bConfigurationFlags");
constexpr unsigned char RoamingSpares = 0x01;      // in MoreUnitFlags
constexpr unsigned char AcceleratedIO = 0x08;      // in MoreUnitFlags
constexpr unsigned char OriginalConfiguration = 0x02; // in ConfigurationFlags
} // namespace ConfigurationField

namespace BusField {
namespace Bus = BusParametersLayout;
constexpr std::size_t Inquiry = Bus::at("boxInquiryData");
constexpr std::size_t Alarms = Bus::at("alarmData");
constexpr std::size_t VendorId = Inquiry + Bus::at(Bus::BoxInquiryData, "sVendorID"); // 8 characters
static_assert(VendorId == 8);
constexpr std::size_t ProductId = Inquiry + Bus::at(Bus::BoxInquiryData, "sProductID"); // 16 characters
static_assert(ProductId == 16);
constexpr std::size_t ProductRevision = Inquiry + Bus::at(Bus::BoxInquiryData, "sProductRevision"); // 4 characters
static_assert(ProductRevision == 32);
constexpr std::size_t InquiryValid = Bus::at("bInquiryValid");
static_assert(InquiryValid == 36);
constexpr std::size_t PhysicalBox = Bus::at("bPhysicalBox");
static_assert(PhysicalBox == 105);
// bit 0 fan failed, 3 power supply degraded, 4 fan degraded
constexpr std::size_t AlarmStatus = Alarms + Bus::at(Bus::AlarmStructure, "bAlarmStatus");
static_assert(AlarmStatus == 107);
constexpr std::size_t TempStatus = Alarms + Bus::at(Bus::AlarmStructure, "bTempStatus"); // bit 0 warning, 1 critical
static_assert(TempStatus == 108);
// bit 0 fan, 1 temperature, 3 power supply
constexpr std::size_t ValidAlarmBits = Alarms + Bus::at(Bus::AlarmStructure, "bValidAlarmBits");
static_assert(ValidAlarmBits == 109);
constexpr std::size_t ConnectionFlags = Bus::at("wConnectionFlags"); // 16 bits
static_assert(ConnectionFlags == 128);
constexpr std::size_t ScsiTargetId = Bus::at("bSCSITargetID");
static_assert(ScsiTargetId == 213);
constexpr std::size_t PhysicalPort = Bus::at("sPhysicalPort"); // 2 characters
static_assert(PhysicalPort == 214);
constexpr std::size_t BayCount = Bus::at("bBayCount");
static_assert(BayCount == 266);
constexpr std::size_t ExpanderCount = Bus::at("bExpanderCount");
static_assert(ExpanderCount == 267);
constexpr std::size_t ChassisSerialNumber = Bus::at("sChassisSerialNumber"); // 40 bytes, 24 used
static_assert(ChassisSerialNumber == 268);
constexpr std::size_t SepCount = Bus::at("bSEPCount");
static_assert(SepCount == 324);
constexpr std::size_t SepDeviceTypes = Bus::at("bSEPDeviceTypes"); // 16 bytes
static_assert(SepDeviceTypes == 325);
constexpr std::size_t RedundantPathPresentMap = Bus::at("bRedundantPathPresentMap");
static_assert(RedundantPathPresentMap == 423);
constexpr std::size_t RedundantPathFailureMap = Bus::at("bRedundantPathFailureMap");
static_assert(RedundantPathFailureMap == 424);
constexpr std::size_t ActivePathNumber = Bus::at("bActivePathNumber");
static_assert(ActivePathNumber == 425);
constexpr std::size_t MultiPathPorts = Bus::at("sMultiPathPort1"); // 8 x 2 characters
static_assert(MultiPathPorts == 426);
constexpr std::size_t MultiPathBoxes = Bus::at("bMultiPathBox1"); // 8 bytes
static_assert(MultiPathBoxes == 442);
constexpr std::size_t BackplaneInfo = Bus::at("sprockBackplaneInfo"); // 20 bytes
static_assert(BackplaneInfo == 1190);
constexpr std::size_t LongConnectorName = Bus::at("bLongConnectorName"); // 64 characters
static_assert(LongConnectorName == 1210);
} // namespace BusField

// The backplane block inside Sense Bus Parameters, from its start.
namespace BackplaneField {
namespace Bus = BusParametersLayout;
constexpr std::size_t ApplicationVersion = Bus::at(Bus::SprockBackplaneInfo, "bApplicationFWVersion");
static_assert(ApplicationVersion == 0);
constexpr std::size_t BootloaderVersion = Bus::at(Bus::SprockBackplaneInfo, "bBootloaderFWVersion");
static_assert(BootloaderVersion == 1);
constexpr std::size_t InBootloader = Bus::at(Bus::SprockBackplaneInfo, "bPICInBootloader");
static_assert(InBootloader == 3);
constexpr std::size_t ProductString = Bus::at(Bus::SprockBackplaneInfo, "sProductString"); // 16 characters
static_assert(ProductString == 4);
} // namespace BackplaneField

} // namespace Operations
