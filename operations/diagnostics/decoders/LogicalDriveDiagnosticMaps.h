// The per-drive maps and arrays of a logical drive's diagnostic records:
// the drive and spare assignment maps of its configuration
// (LOGICAL_DRIVE_CONFIG, BMIC 50h), the failure, replacement, active
// spare, replaced-marked-OK and redundant-path failure maps, the spare to
// replace and remap count arrays of its status (LOGICAL_DRIVE_STATUS, 12h)
// and the paired-drive list of its mirror pairs (MIRROR_DRIVE_PAIR_INFO,
// 5Dh). Each row names its record, the members that hold its pieces (the
// 32-drive piece, the 128-drive piece and the field that holds the
// extended piece's offset) and the field's forms.
//
// A map is taken out of one command's response with DriveMapTemplateBase,
// sized by the controller the logical drive's BMIC interface reaches: the
// 128-drive piece up to 128 physical units, else the extended piece at the
// offset its field holds. A piece that does not lie wholly inside the
// response is not read, and the map then has no entries. The diagnostic
// decoders of the status and mirror-pair records publish an extended piece
// wherever its offset field points (0 included) as long as the piece lies
// inside the response, and read the offset fields named here directly.
#pragma once

#include "schema/drivemaps/DriveMapTemplates.h"

#include <cstddef>

namespace LogicalDriveDiagnosticMaps {

struct Instance {
    const char* structure;
    const char* basePiece; // null where the field has no 32-drive piece
    const char* bigPiece;
    const char* offsetField;
    DriveFieldForms field;
};

// clang-format off
inline constexpr Instance Instances[] = {
    {"LOGICAL_DRIVE_CONFIG", "dwDriveAssignmentMap", "pbBigDriveAssignmentMap", "wOffsetToExtendedDriveAssignmentMap",
     PhysicalDriveDriveMapTemplate3{46, 4, 98, 16, 250, 2}},
    {"LOGICAL_DRIVE_CONFIG", "dwSpareAssignmentMap", "pbBigSpareAssignmentMap", "wOffsetToExtendedSpareAssignmentMap",
     PhysicalDriveDriveMapTemplate3{52, 4, 114, 16, 252, 2}},
    {"LOGICAL_DRIVE_STATUS", "dwDriveFailureMap", "pbBigDriveFailureMap", "wOffsetToExtendedDriveFailureMap",
     PhysicalDriveDriveMapTemplate3{1, 4, 539, 16, 1004, 2}},
    {"LOGICAL_DRIVE_STATUS", "dwReplacementDriveMap", "pbBigReplacementDriveMap", "wOffsetToExtendedReplacementDriveMap",
     PhysicalDriveDriveMapTemplate3{490, 4, 811, 16, 1006, 2}},
    {"LOGICAL_DRIVE_STATUS", "dwActiveSpareMap", "pbBigActiveSpareMap", "wOffsetToExtendedActiveSpareMap",
     PhysicalDriveDriveMapTemplate3{494, 4, 827, 16, 1008, 2}},
    {"LOGICAL_DRIVE_STATUS", "dwReplacedMarkedOKMap", "pbBigReplacedMarkedOKMap", "wOffsetToExtendedReplacedMarkedOKMap",
     PhysicalDriveDriveMapTemplate3{531, 4, 971, 16, 1010, 2}},
    {"LOGICAL_DRIVE_STATUS", "bSpareToReplaceMap", "pbBigSpareToReplaceMap", "wOffsetToExtendedSpareToReplaceMap",
     PhysicalDriveByteByteWordArrayTemplate3{499, 32, 843, 128, 1012, 2}},
    {"LOGICAL_DRIVE_STATUS", "wRemapCount", "pwBigRemapCount", "wOffsetToExtendedRemapCount",
     PhysicalDriveWordArrayTemplate3{426, 64, 555, 256, 1014, 2}},
    {"LOGICAL_DRIVE_STATUS", nullptr, "pbBigRedundantPathFailureMap", "wOffsetToExtendedRedundantPathFailureMap",
     PhysicalDriveDriveMapTemplate2{1028, 16, 1024, 2}},
    {"MIRROR_DRIVE_PAIR_INFO", nullptr, "pwPairedDrive", "wOffsetToExtendedPairedDrive",
     PhysicalDriveWordArrayTemplate2{0, 512, 512, 2}},
};
// clang-format on
inline constexpr std::size_t InstanceCount = sizeof Instances / sizeof Instances[0];

// The row whose 128-drive piece is the member `bigPiece` of `structure`;
// null for none.
const Instance* find(const char* structure, const char* bigPiece);

} // namespace LogicalDriveDiagnosticMaps
