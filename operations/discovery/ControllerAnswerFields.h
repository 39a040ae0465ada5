// The fields of the BMIC answers that the controller-side discoveries read:
// the drive maps in their three forms and the single fields, by offset; the
// identify and configuration fields come from those answers' layouts.
#pragma once

#include "schema/DriveMapTemplates.h"
#include "transport/records/IdentifyControllerLayout.h"
#include "transport/records/LogicalDriveConfigLayout.h"

#include <cstddef>

namespace Operations {

namespace AnswerMap {
// Identify Controller.
constexpr PhysicalDriveDriveMapTemplate3 DrivesPresent{18, 4, 54, 16, 162, 2};
constexpr PhysicalDriveDriveMapTemplate3 NonDiskDevices{31, 4, 86, 16, 166, 2};
// Sense Bus Parameters.
constexpr PhysicalDriveDriveMapTemplate3 BusDrives{200, 4, 232, 16, 407, 2};
// Sense (Original) Logical Drive Configuration.
constexpr PhysicalDriveDriveMapTemplate3 DataDrives{46, 4, 98, 16, 250, 2};
constexpr PhysicalDriveDriveMapTemplate3 SpareDrives{52, 4, 114, 16, 252, 2};
// Sense Logical Drive Status.
constexpr PhysicalDriveDriveMapTemplate3 FailedDrives{0, 0, 539, 16, 1004, 2};
constexpr PhysicalDriveDriveMapTemplate3 ActiveSpares{494, 4, 827, 16, 1008, 2};
} // namespace AnswerMap

namespace AnswerArray {
// Sense Logical Drive Status: the drive each active spare replaces.
constexpr PhysicalDriveByteByteWordArrayTemplate3 SpareToReplace{499, 32, 843, 128, 1012, 2};
} // namespace AnswerArray

namespace IdentifyField {
constexpr std::size_t ConfiguredLogicalDrives = IdentifyController::member("bConfiguredLogicalDrives").offset; // 0xFF: the extended count holds it
constexpr std::size_t YetMoreControllerFlags = IdentifyController::member("dwYetMoreControllerFlags").offset; // bit 17: multi-domain path lists
constexpr std::size_t ExtendedLogicalUnitCount = IdentifyController::member("wExtendedLogicalUnitCount").offset;
constexpr std::size_t EnclosureCount = IdentifyController::member("bEnclosureCount").offset;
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
constexpr std::size_t VendorId = 8;        // 8 characters
constexpr std::size_t ProductId = 16;      // 16 characters
constexpr std::size_t ProductRevision = 32; // 4 characters
constexpr std::size_t InquiryValid = 36;
constexpr std::size_t PhysicalBox = 105;
constexpr std::size_t AlarmStatus = 107;   // bit 0 fan failed, 3 power supply degraded, 4 fan degraded
constexpr std::size_t TempStatus = 108;    // bit 0 warning, 1 critical
constexpr std::size_t ValidAlarmBits = 109; // bit 0 fan, 1 temperature, 3 power supply
constexpr std::size_t ConnectionFlags = 128; // 16 bits
constexpr std::size_t ScsiTargetId = 213;
constexpr std::size_t PhysicalPort = 214;  // 2 characters
constexpr std::size_t BayCount = 266;
constexpr std::size_t ExpanderCount = 267;
constexpr std::size_t ChassisSerialNumber = 268; // 40 bytes, 24 used
constexpr std::size_t SepCount = 324;
constexpr std::size_t SepDeviceTypes = 325; // 16 bytes
constexpr std::size_t RedundantPathPresentMap = 423;
constexpr std::size_t RedundantPathFailureMap = 424;
constexpr std::size_t ActivePathNumber = 425;
constexpr std::size_t MultiPathPorts = 426; // 8 x 2 characters
constexpr std::size_t MultiPathBoxes = 442; // 8 bytes
constexpr std::size_t BackplaneInfo = 1190; // 20 bytes
constexpr std::size_t LongConnectorName = 1210; // 64 characters
} // namespace BusField

// The backplane block inside Sense Bus Parameters, from its start.
namespace BackplaneField {
constexpr std::size_t ApplicationVersion = 0;
constexpr std::size_t BootloaderVersion = 1;
constexpr std::size_t InBootloader = 3;
constexpr std::size_t ProductString = 4; // 16 characters
} // namespace BackplaneField

} // namespace Operations
