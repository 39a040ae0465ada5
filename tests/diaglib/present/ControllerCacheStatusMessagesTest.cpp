// An array controller's cache messages: its cache state in the
// cache-problem state, its cache status, and whether a cache that is not
// configured is worth a warning, over logical drives below the controller.
#include "tests/diaglib/present/StatusDevices.h"
#include "tests/support/scripted/ScriptedDiagnosticDevices.h"

#include <gtest/gtest.h>

namespace {

using namespace DiagLibTest;

const std::string C = "Critical", W = "Warning";
// Serves both as the type handed to expectStatus and as the type attribute that statusBelow sets
// itself.
const std::string kController = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";

// The attributes of a controller that is not OK and in the cache-problem state, the two conditions
// under which a cache state is reported. Callers pass the state without its common prefix, and
// change single attributes afterwards to break one condition at a time.
Attributes cacheProblem(const std::string& cacheState)
{
    Attributes attributes = {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
                             {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"}};
    // An empty argument leaves the attribute out altogether. That is a different case from an
    // attribute present with an empty value, which has to be written out by hand.
    if (!cacheState.empty())
        attributes["ATTR_NAME_CACHE_STATE"] = "ATTR_VALUE_CACHE_STATE_" + cacheState;
    return attributes;
}

// A cache state without its prefix, and the severity and complete message it must lead to.
struct Row {
    const char* value;
    std::string severity;
    const char* text;
};

// Copies the severity strings while it is being initialized, so it has to stay below their
// definitions in this file; above them it would copy strings not yet constructed. The texts are
// compared whole, double spaces included. Only the dirty-cache row is critical, all the others are
// warnings.
const std::vector<Row> kCacheStates = {
    {"DISABLED_BATTERY_WAS_HOT_REMOVED", W, "Caching: The batteries were hot-removed."},
    {"DISABLED_CACHE_SIZE_MISMATCH", W,
     "Caching: This controller has been set up to be a part of a redundant pair of controllers but the caching sizes are different on the two controllers. Make certain that both controllers are using cache modules with the same amount of cache memory installed."},
    {"DISABLED_EXPAND_IN_PROGRESS", W,
     "The cache for this controller is temporarily disabled since array expansion, logical drive migration, logical drive extension or any encryption-related transformation is currently in progress. Once this process completes, the cache will be re-enabled."},
    {"DISABLED_DIRTY_MERCAN_CACHE", C,
     "The write cache is currently disabled. Please restart the system and follow the boot-time prompts to re-enable the write cache on this controller."},
    {"DISABLED_LOW_BATTERIES", W, "Caching: The cache is disabled because the batteries are low."},
    {"DISABLED_LOW_BATTERIES_ON_REDUNDANT_CONTROLLER", W,
     "Caching: The cache is disabled because the batteries are low on the redundant controller."},
    {"DISABLED_LOW_RESOURCES", W,
     "This controller does not currently have sufficient resources to perform caching operations. Caching operations are temporarily suspended."},
    {"DISABLED_READ_ERROR", W,
     "The cache for this controller is disabled. There was an error reading data from the cache. Caching operations such as Expansion, Extension, and Migration are disabled."},
    {"DISABLED_REQUIRES_REBOOT", W,
     "The cache for this controller is temporarily disabled. The controller requires a reboot to enable the cache. Until the reboot happens, caching operations such as Expansion, Extension, and Migration are disabled."},
    {"DISABLED_RUN_KWT", W, "The cache is disabled for an unknown reason."},
    {"DISABLED_SNAPSHOT_IN_PROGRESS", W,
     "Caching: The cache for this controller is temporarily disabled since a snapshot is in progress. The controller requires a reboot to enable the cache. Until the reboot occurs, caching operations such as Expansion, Extension, and Migration are disabled."},
    {"DISABLED_WRITE_ERROR", W,
     "The cache for this controller is disabled. There was an error writing to the cache. Caching operations such as Expansion, Extension, and Migration are disabled."},
    {"DISABLED_WRONG_BOARD", W,
     "The cache on this controller contains data that does not correspond to this controller. Use of caching on this controller will result in data loss. To preserve this information, remove the cache module from this controller and reinstall it on the correct controller. To continue with data loss, perform one of the following: - For PCI and EISA controllers, reboot the system and follow the controller initialization instructions. - For RAID Array controllers, verify the caching settings and save the configuration. At least one logical drive must exist on the controller."},
    {"DISABLED_VORUVADOVA_CAPACITOR_CHARGE_IS_LOW", W,
     "The cache is disabled because the charge on the battery/capacitor is too low."},
    {"DISABLED_VORUVADOVA_CAPACITOR_NOT_ATTACHED", W,
     "The cache is disabled because there are no batteries/capacitors attached to the cache module."},
    {"DISABLED_VORUVADOVA_BACKUP_OPERATION_FAILED", W,
     "The cache is disabled because the backup operation to flash memory failed."},
    {"DISABLED_VORUVADOVA_RESTORE_OPERATION_FAILED", W,
     "The cache is disabled because the restore operation from flash memory failed."},
    {"DISABLED_VORUVADOVA_HARDWARE_FAILURE", W,
     "The cache is disabled because a flash memory or capacitor hardware failure has been detected."},
    {"DISABLED_VORUVADOVA_CAPACITOR_CHARGE_FAILED", W,
     "The cache is disabled because the battery/capacitor has failed to charge to an acceptable level."},
    {"DISABLED_INCOMPATIBLE_CACHE_MODULE", W, "The cache is disabled because an incompatible cache module is being used."},
    {"DISABLED_CHARGER_FAILED", W,
     "The cache is disabled because the charger circuit on the flash-backed write cache module has failed."},
    {"ERROR_POSSIBLE_DATA_LOSS_FROM_LOW_BATT", W, "The cache detected a possible data loss from low batteries."},
    {"ERROR_DETECTED_RUN_KWT", W, "An unknown cache error was detected."},
    {"VALID_DATA_FOUND_IN_CACHE", W,
     "This controller had valid data stored in its battery backed write cache the last time it was reset or was powered up.  This indicates that the system may not have been shut down gracefully.  The array controller has automatically written, or has attempted to write, this data to the drives.  This message will continue to be displayed until the next reset or power-cycle of the array controller."},
    {"DISABLED_MODULE_NOT_SUPPORTED_BY_FIRMWARE", W,
     "This controller's firmware is not backward compatible with the cache module revision."},
    {"DISABLED_EXCESSIVE_ECC_ERRORS", W, "The cache has been disabled due to a large number of ECC errors detected."},
    {"DISABLED_EXCESSIVE_ECC_ERRORS_AT_POST", W,
     "The cache has been disabled due to a large number of ECC errors detected while testing the cache during POST."},
    {"DISABLED_ACCEL_BOARD_NOT_ATTACHED", W, "The cache is disabled because the cache module is not attached."},
    {"DISABLED_UNSUPPORTED_BATTERIES", W,
     "The cache is disabled because one or more attached batteries are not supported by the currently running firmware."},
    {"DISABLED_NOT_ENOUGH_BATTERIES", W,
     "The cache is disabled because there are not enough batteries attached to the controller to ensure write-cache will be held without power for the required time period."},
    {"DEGRADED_MODULE_RUNNING_AT_FAILSAFE_SPEED", W, "The cache module is degraded and operating at failsafe speed."},
    {"DISABLED_CABLE_ERROR", W, "The cache module is disabled due to a cable error from the Halvek Battery."},
};

TEST(ControllerCacheStatusMessages, EachCacheStateInTheCacheProblemState)
{
    std::vector<StatusCase> cases;
    // The state's name doubles as the case name, so a failure points to its row. Each state must
    // give its one message and no other.
    for (const Row& row : kCacheStates)
        cases.push_back({row.value, cacheProblem(row.value), {{row.text, row.severity}}});
    // Guards the table itself: a row lost in an edit would otherwise just mean one state less
    // being tested.
    EXPECT_EQ(32u, cases.size());
    expectStatus(kController, cases);
}

TEST(ControllerCacheStatusMessages, CacheStateOutsideTheCacheProblemStateOrUnlisted)
{
    // Starts from a state that would give a critical message and changes the controller status
    // alone, so the silence expected can only come from that one attribute.
    Attributes okController = cacheProblem("DISABLED_DIRTY_MERCAN_CACHE");
    okController["ATTR_NAME_STATUS"] = "ATTR_VALUE_STATUS_OK";
    // The counterpart: the controller is still not OK, but in another state, and the cache state
    // must again be ignored.
    Attributes otherState = cacheProblem("DISABLED_DIRTY_MERCAN_CACHE");
    otherState["ATTR_NAME_CONTROLLER_STATE"] = "ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_NOT_RECOGNIZED";
    // Cache state and cache status are read separately. With the state missing, the status must
    // still give its own message.
    Attributes withoutState = cacheProblem("");
    withoutState["ATTR_NAME_CACHE_STATUS"] = "ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED";
    // An unlisted or empty cache state gives no message at all, not even a generic one. The two
    // texts that speak of an unknown reason or error belong to states of their own in the table
    // above.
    const std::vector<StatusCase> cases = {
        {"an OK controller", okController, {}},
        {"another controller state", otherState, {}},
        {"no cache state, the cache status still told", withoutState, {{"The cache is temporarily disabled.", W}}},
        {"an unlisted cache state", cacheProblem("OK"), {}},
        {"an empty cache state", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
                                  {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
                                  {"ATTR_NAME_CACHE_STATE", ""}}, {}},
    };
    expectStatus(kController, cases);
}

// Unlike the cache state, the cache status needs no particular controller status or state: most
// rows set neither.
TEST(ControllerCacheStatusMessages, CacheStatusWhateverTheControllerStatus)
{
    const std::string status = "ATTR_NAME_CACHE_STATUS";
    // In the second row the controller is also absent, and both messages are expected side by
    // side, so the cache status neither hides the controller's state nor is hidden by it. Values
    // outside the list, like a missing attribute, give nothing.
    const std::vector<StatusCase> cases = {
        {"permanently disabled", {{status, "ATTR_VALUE_CACHE_STATUS_PERMANENTLY_DISABLED"}},
         {{"The cache is permanently disabled.", C}}},
        {"permanently disabled, not OK",
         {{status, "ATTR_VALUE_CACHE_STATUS_PERMANENTLY_DISABLED"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
          {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_NOT_PRESENT"}},
         {{"The cache is permanently disabled.", C},
          {"The controller is currently not present. The controller may have one or more IP addresses configured "
           "before it was removed.",
           C}}},
        {"temporarily disabled", {{status, "ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED"}},
         {{"The cache is temporarily disabled.", W}}},
        {"OK", {{status, "ATTR_VALUE_CACHE_STATUS_OK"}}, {}},
        {"unlisted", {{status, "ATTR_VALUE_CACHE_STATUS_UNKNOWN"}}, {}},
        {"absent", {}, {}},
    };
    expectStatus(kController, cases);
}

// A controller whose cache is not configured, with logical drives below it
// (of a type, bypassing the cache or not), beside it an array of them.
struct EligibilityCase {
    const char* what;
    // Only what differs between cases. The type and the cache status are set by statusBelow, which
    // would overwrite them if a row gave them.
    Attributes controller;
    std::vector<std::pair<const char*, bool>> logicalDrives; // type, bypassing
    // Whether the eligibility warning is expected; other messages are left out of the judgement.
    bool warned;
};

// Primaries are counted in addition to the data drive count, while a backup adds nothing to it.
// That is why a count of 0 warns with a primary below and stays silent with a backup.
const char* const kData = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA";
const char* const kPrimary = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY";
const char* const kBackup = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP";

// Builds controller, array and logical drives as three levels and returns the controller's
// messages. The drives hang below the array and not directly below the controller, so the check
// has to search deeper than the controller's own children.
Status statusBelow(const EligibilityCase& c)
{
    Sim::ScriptedDiagnosticTree tree;
    // A copy, because the case is const and the fixed attributes still have to be added to it.
    Attributes attributes = c.controller;
    attributes["ATTR_NAME_TYPE"] = kController;
    attributes["ATTR_NAME_CACHE_STATUS"] = "ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED";
    const Common::shared_ptr<Core::Device> controller = tree.device(attributes);
    const Common::shared_ptr<Core::Device> array = tree.device({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY"}});
    controller->receive(array);
    for (const auto& drive : c.logicalDrives) {
        std::map<std::string, std::string> ld = {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"},
                                                 {"ATTR_NAME_LOGICAL_DRIVE_TYPE", drive.first}};
        // Every drive gets an explicit accelerator value, either bypass or controller cache, so no
        // case covers a drive without this attribute.
        ld["ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR"] = drive.second ? "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS"
                                                                 : "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_CONTROLLER_CACHE";
        // Must come before the status is taken in the return below, since the result depends on
        // the drives found in the tree.
        array->receive(tree.device(ld));
    }
    return statusOf(controller);
}

// Two things rule the warning out whatever the logical drives look like: HBA mode, and a physical
// drive count of 0. A missing physical drive count does not rule it out, and a missing data drive
// count leads to the warning unless one of those two applies.
TEST(ControllerCacheStatusMessages, NotConfiguredWarnsOnlyWhereTheCacheWouldServe)
{
    // The enabled flag is consulted only when there is no mode attribute. A mode that is present
    // decides alone, even when it is empty: with an empty mode and the flag set, the controller
    // does not pass for an HBA and the warning stays.
    const std::string mode = "ATTR_NAME_CONTROLLER_MODE", enabled = "ATTR_NAME_HBA_MODE_ENABLED";
    const std::string count = "ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT", drives = "ATTR_NAME_PHYSICAL_DRIVE_COUNT";
    const std::string hba = "ATTR_VALUE_CONTROLLER_MODE_HBA", on = "ATTR_VALUE_HBA_MODE_ENABLED_TRUE";
    // The rows with a count fit one comparison: the data drive count plus the primaries found,
    // against the bypassing drives found, with a warning when they differ. Count 1 and one primary
    // make 2, so two bypassing drives stay silent and one bypassing drive warns. It is a test for
    // difference, not for less: count 1 with two bypassing drives warns too. A count that is no
    // number behaves like 0.
    const std::vector<EligibilityCase> cases = {
        {"no counts at all", {}, {}, true},
        {"no count, drives", {{drives, "4"}}, {}, true},
        {"no count, no drives", {{drives, "0"}}, {}, false},
        {"no drives whatever the logical drives", {{drives, "0"}, {count, "1"}}, {{kData, false}}, false},
        {"HBA by the mode", {{mode, hba}, {count, "1"}}, {{kData, false}}, false},
        {"HBA by the mode, enabled false", {{mode, hba}, {enabled, "ATTR_VALUE_HBA_MODE_ENABLED_FALSE"}}, {}, false},
        {"another mode outweighs the enabled flag", {{mode, "ATTR_VALUE_CONTROLLER_MODE_BRISNEL"}, {enabled, on}},
         {}, true},
        {"an empty mode outweighs the enabled flag", {{mode, ""}, {enabled, on}}, {}, true},
        {"HBA by the enabled flag without a mode", {{enabled, on}}, {}, false},
        {"count 0 and no primary", {{count, "0"}}, {{kData, false}}, false},
        {"count 0 with a primary", {{count, "0"}}, {{kPrimary, false}}, true},
        {"count 0, a backup is no primary", {{count, "0"}}, {{kBackup, false}}, false},
        {"a count that is no number", {{count, "two"}}, {{kData, false}}, false},
        {"two data drives, both bypassing", {{count, "2"}}, {{kData, true}, {kData, true}}, false},
        {"two data drives, one bypassing", {{count, "2"}}, {{kData, true}, {kData, false}}, true},
        {"a data drive and a primary, both bypassing", {{count, "1"}}, {{kData, true}, {kPrimary, true}}, false},
        {"a data drive and a primary, the primary caching", {{count, "1"}}, {{kData, true}, {kPrimary, false}}, true},
        // The count is taken as it stands, not checked against the tree.
        {"a count beyond the drives found", {{count, "3"}}, {{kData, true}}, true},
        {"bypassing drives beyond the count", {{count, "1"}}, {{kData, true}, {kData, true}}, true},
        {"bypassing drives, no drives", {{count, "2"}, {drives, "0"}}, {{kData, true}}, false},
    };
    // The mode rows may add their own notices; only the cache warning counts here.
    const std::string warning = "The cache for this controller is not enabled for any eligible logical drive.";
    for (const EligibilityCase& c : cases) {
        const Status found = statusBelow(c);
        // Messages are keyed by their text, so the count is 0 or 1. The full list is printed on
        // failure, since the other messages often show which mode the controller was taken for.
        EXPECT_EQ(c.warned ? 1u : 0u, found.count(warning)) << c.what << "\n" << describe(found);
        // The severity can be looked up only where the message is expected, because at throws for
        // a key that is not there.
        if (c.warned) {
            EXPECT_EQ(W, found.at(warning)) << c.what;
        }
    }
}

} // namespace
