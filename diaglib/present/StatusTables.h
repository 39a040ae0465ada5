// The status message tables of each device kind, with the groups their
// sections try, and the pieces of the texts that are composed from values.
#pragma once

#include "diaglib/present/StatusRows.h"

namespace KVXSDL_PRIVATE {

namespace PhysicalDriveGroup {
enum : int {
    State,   // the drive's status
    Erase,   // status erase in progress, by the erase status
    Support, // status not supported, by the reason
    PathFailure,
    UnsupportedMember,
    WearOut,            // the wear-out trip, before the remaining-usage warnings
    DaysAndFivePercent, // the remaining-usage warnings, by the 56-day and percent flags
    DaysAndTwoPercent,
    Days,
    FivePercent,
    TwoPercent,
    LogFull,
    DriveAuthentication,
    CarrierAuthentication,
    MaskedForConfiguration,
    DriveKey, // each of its rows tested on its own
};
}

namespace ArrayEnclosureGroup {
enum : int {
    ArrayState,
    Gaps,
    ArrayPathFailure,
    Role, // split-mirror role, then misaligned logical drives: the first only
    Paths,
    PowerSupplies,
    Temperature,
    Fans,
};
}

extern const StatusTable kPhysicalDriveStatusRows;
extern const StatusTable kArrayEnclosureStatusRows;

// "Firmware update recommended. Drive model: " model, then, with a minimum
// revision, ". Minimum required firmware version: " revision.
extern const char* const kFirmwareUpdateText;
extern const char* const kFirmwareMinimumText;

} // namespace KVXSDL_PRIVATE
