// The status message tables of each device kind, with the groups their
// sections try, and the pieces of the texts that are composed from values.
#pragma once

#include "diaglib/present/StatusRows.h"

namespace KVXSDL_PRIVATE {

namespace LogicalDriveGroup {
enum : int {
    Parity,            // parity initialisation, when its status is published
    State,             // the drive's status
    Erase,             // status erase in progress, by the erase status
    StripeLockUp,      // a stripe size that can lock the controller up
    PathFailure,       // a lost redundant path
    StripeLockUpAgain, // the same lock-up, told without the state prefix
    Hidden,            // hidden from the operating system, unless a caching drive
    Orphan,            // a backup drive without its primary
    Misaligned,        // not aligned to the array's optimal block size
};
}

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

namespace ControllerStateGroup {
enum : int {
    State,      // by the controller state, when the status is not OK
    Redundancy, // the redundancy problem state, by the redundancy state
};
}

namespace CacheGroup {
enum : int {
    State,         // the cache state, in the cache-problem state only
    NotConfigured, // a cache not configured, warned of by the eligibility test
    Disabled,      // a cache disabled, for good or for now
};
}

namespace ControllerNoticeGroup {
enum : int {
    Power,             // the power-mode notices, each on its own
    Reboot,            // a reboot the power mode asks for: the first only
    LeavingHbaMode,    // in HBA mode, by the mode set for the next start
    EnteringHbaMode,   // in Brisnel mode, by the mode set for the next start
    Flash,             // the cache module's flash memory
    Nvram,             // the NVRAM checksum
    DisabledConfig,    // a disabled configuration, its last row for any other status
    WriteCacheMissing, // optional write cache supported but not installed
    CacheNotice,       // the other cache notices, each on its own
};
}

namespace EncryptionGroup {
enum : int {
    Each, // every row tested on its own
};
}

extern const StatusTable kLogicalDriveStatusRows;
extern const StatusTable kPhysicalDriveStatusRows;
extern const StatusTable kArrayEnclosureStatusRows;
extern const StatusTable kControllerStateStatusRows;
extern const StatusTable kCacheStatusRows;
extern const StatusTable kControllerNoticeStatusRows;
extern const StatusTable kEncryptionStatusRows;

// "Firmware update recommended. Drive model: " model, then, with a minimum
// revision, ". Minimum required firmware version: " revision.
extern const char* const kFirmwareUpdateText;
extern const char* const kFirmwareMinimumText;

// "Controller lockup error", with a non-zero code " (code: " four
// hexadecimal digits "h)", then the closing advice.
extern const char* const kLockupText;
extern const char* const kLockupCodeOpen;
extern const char* const kLockupCodeClose;
extern const char* const kLockupAdvice;

// "The array controller ", followed by a disabled-configuration row's text.
extern const char* const kDisabledConfigText;

} // namespace KVXSDL_PRIVATE
