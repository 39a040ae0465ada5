// The fields of the BMIC answers that the controller-side discoveries read:
// the drive maps in their three forms and the single fields, by offset.
#pragma once

#include "schema/DriveMapTemplates.h"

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
constexpr std::size_t ConfiguredLogicalDrives = 0;   // 0xFF: the extended count holds it
constexpr std::size_t ExtendedLogicalUnitCount = 154; // 16 bits
constexpr std::size_t EnclosureCount = 160;
constexpr unsigned char CountInExtendedField = 0xFF;
} // namespace IdentifyField

namespace ConfigurationField {
constexpr std::size_t AssignedDrives = 10;    // 16 bits; 0: no logical drive of this number
constexpr std::size_t MoreUnitFlags = 26;
constexpr std::size_t ConfigurationFlags = 57;
constexpr unsigned char RoamingSpares = 0x01;      // in MoreUnitFlags
constexpr unsigned char AcceleratedIO = 0x08;      // in MoreUnitFlags
constexpr unsigned char OriginalConfiguration = 0x02; // in ConfigurationFlags
} // namespace ConfigurationField

namespace BusField {
constexpr std::size_t InquiryValid = 36;
constexpr std::size_t BayCount = 266;
constexpr std::size_t ExpanderCount = 267;
} // namespace BusField

} // namespace Operations
