// The controller names that the controller information read treats
// specially, each set for one role; the names are those of the controller
// identity table.
#pragma once

#include <string>

namespace Operations {

enum class ControllerNameSet {
    HostBusAdapterModels,     // host bus adapters of the TROLLAN family
    NeedsUpgradeFrom204,      // firmware "2.04" must be upgraded
    EncryptionConfigLockout,  // reports a locked encryption configuration
    FirstStripeProfile,       // stripe profile of the first name set
    SecondStripeProfile,      // stripe profile of the second name set
    AlwaysSupportsVod,        // reports VOD support whatever its flags say
    NoCacheRatio,             // publishes no cache read/write ratio
};

// Exact, case-sensitive membership.
bool isInControllerNameSet(ControllerNameSet set, const std::string& name);

// The oldest firmware whose surface analysis needs no update, of the
// models that have one; `listed` tells whether the model has one. The
// early-firmware limit below which the model's cache board counts as
// absent is 0 for every model but one.
struct SurfaceAnalysisFirmware {
    bool listed;
    float minimum;
    float earlyBoardLimit;
};
SurfaceAnalysisFirmware surfaceAnalysisFirmwareOf(const std::string& name);

// The GARNOL, MERCAN and STRENK firmware families: they report hot plug and
// option ROM details and support no split mirror.
bool isHotPlugReportingFamily(const std::string& family);

} // namespace Operations
