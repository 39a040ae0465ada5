// Controller cache messages: the cache state of a controller in the
// cache-problem state, and the cache status of every controller.
#include "diaglib/present/StatusTables.h"

namespace KVXSDL_PRIVATE {

namespace {

namespace Group = CacheGroup;

// Supplies the wording and severity of the cache messages, split into three groups that two
// functions read separately. cacheStateStatus looks only in State, while cacheStatusStatus tries
// NotConfigured first and turns to Disabled only when that row does not match. The split lets the
// code hold back the not-configured warning without touching the other messages. The State rows
// all test this one attribute, so a controller gets at most one of their messages. It is constexpr
// and not just const because the constexpr array below reads the pointer, which a plain const
// pointer would not allow.
constexpr const char* kState = "ATTR_NAME_CACHE_STATE";
// Shortens the rows, nearly all of which are warnings. The exceptions spell out Critical: the
// write cache that needs a restart and an answer to the boot-time prompts, and the permanently
// disabled cache. The name sits in the unnamed namespace, so the constant of the same name in the
// controller notice rows does not clash with it.
constexpr StatusSeverity W = StatusSeverity::Warning;

// The State values are all different, so the order of those rows does not change the result. Some
// values begin with another whole value, though: the one ending in LOW_BATTERIES is also the start
// of LOW_BATTERIES_ON_REDUNDANT_CONTROLLER, and EXCESSIVE_ECC_ERRORS is the start of
// EXCESSIVE_ECC_ERRORS_AT_POST. They are told apart only by comparing the whole value; matching by
// prefix would pick the shorter, earlier row for both. No row here is a catch-all, so a state that
// is not listed adds no message. Long texts are adjacent literals, which the language joins
// without a space, so each piece must end with its own.
constexpr StatusRow kRows[] = {
    {Group::State, kState, StatusMatch::Is, "ATTR_VALUE_CACHE_STATE_DISABLED_BATTERY_WAS_HOT_REMOVED", W,
     "Caching: The batteries were hot-removed."},
    {Group::State, kState, StatusMatch::Is, "ATTR_VALUE_CACHE_STATE_DISABLED_CACHE_SIZE_MISMATCH", W,
     "Caching: This controller has been set up to be a part of a redundant pair of controllers but the caching "
         "sizes are different on the two controllers. Make certain that both controllers are using cache modules "
         "with the same amount of cache memory installed."},
    {Group::State, kState, StatusMatch::Is, "ATTR_VALUE_CACHE_STATE_DISABLED_EXPAND_IN_PROGRESS", W,
     "The cache for this controller is temporarily disabled since array expansion, logical drive migration, "
         "logical drive extension or any encryption-related transformation is currently in progress. Once this "
         "process completes, the cache will be re-enabled."},
    {Group::State, kState, StatusMatch::Is, "ATTR_VALUE_CACHE_STATE_DISABLED_DIRTY_MERCAN_CACHE",
     StatusSeverity::Critical,
     "The write cache is currently disabled. Please restart the system and follow the boot-time prompts to "
         "re-enable the write cache on this controller."},
    {Group::State, kState, StatusMatch::Is, "ATTR_VALUE_CACHE_STATE_DISABLED_LOW_BATTERIES", W,
     "Caching: The cache is disabled because the batteries are low."},
    {Group::State, kState, StatusMatch::Is, "ATTR_VALUE_CACHE_STATE_DISABLED_LOW_BATTERIES_ON_REDUNDANT_CONTROLLER", W,
     "Caching: The cache is disabled because the batteries are low on the redundant controller."},
    {Group::State, kState, StatusMatch::Is, "ATTR_VALUE_CACHE_STATE_DISABLED_LOW_RESOURCES", W,
     "This controller does not currently have sufficient resources to perform caching operations. Caching "
         "operations are temporarily suspended."},
    {Group::State, kState, StatusMatch::Is, "ATTR_VALUE_CACHE_STATE_DISABLED_READ_ERROR", W,
     "The cache for this controller is disabled. There was an error reading data from the cache. Caching "
         "operations such as Expansion, Extension, and Migration are disabled."},
    {Group::State, kState, StatusMatch::Is, "ATTR_VALUE_CACHE_STATE_DISABLED_REQUIRES_REBOOT", W,
     "The cache for this controller is temporarily disabled. The controller requires a reboot to enable the "
         "cache. Until the reboot happens, caching operations such as Expansion, Extension, and Migration are "
         "disabled."},
    {Group::State, kState, StatusMatch::Is, "ATTR_VALUE_CACHE_STATE_DISABLED_RUN_KWT", W,
     "The cache is disabled for an unknown reason."},
    {Group::State, kState, StatusMatch::Is, "ATTR_VALUE_CACHE_STATE_DISABLED_SNAPSHOT_IN_PROGRESS", W,
     "Caching: The cache for this controller is temporarily disabled since a snapshot is in progress. The "
         "controller requires a reboot to enable the cache. Until the reboot occurs, caching operations such as "
         "Expansion, Extension, and Migration are disabled."},
    {Group::State, kState, StatusMatch::Is, "ATTR_VALUE_CACHE_STATE_DISABLED_WRITE_ERROR", W,
     "The cache for this controller is disabled. There was an error writing to the cache. Caching operations "
         "such as Expansion, Extension, and Migration are disabled."},
    {Group::State, kState, StatusMatch::Is, "ATTR_VALUE_CACHE_STATE_DISABLED_WRONG_BOARD", W,
     "The cache on this controller contains data that does not correspond to this controller. Use of caching "
         "on this controller will result in data loss. To preserve this information, remove the cache module "
         "from this controller and reinstall it on the correct controller. To continue with data loss, perform "
         "one of the following: - For PCI and EISA controllers, reboot the system and follow the controller "
         "initialization instructions. - For RAID Array controllers, verify the caching settings and save the "
         "configuration. At least one logical drive must exist on the controller."},
    {Group::State, kState, StatusMatch::Is, "ATTR_VALUE_CACHE_STATE_DISABLED_VORUVADOVA_CAPACITOR_CHARGE_IS_LOW", W,
     "The cache is disabled because the charge on the battery/capacitor is too low."},
    {Group::State, kState, StatusMatch::Is, "ATTR_VALUE_CACHE_STATE_DISABLED_VORUVADOVA_CAPACITOR_NOT_ATTACHED", W,
     "The cache is disabled because there are no batteries/capacitors attached to the cache module."},
    {Group::State, kState, StatusMatch::Is, "ATTR_VALUE_CACHE_STATE_DISABLED_VORUVADOVA_BACKUP_OPERATION_FAILED", W,
     "The cache is disabled because the backup operation to flash memory failed."},
    {Group::State, kState, StatusMatch::Is, "ATTR_VALUE_CACHE_STATE_DISABLED_VORUVADOVA_RESTORE_OPERATION_FAILED", W,
     "The cache is disabled because the restore operation from flash memory failed."},
    {Group::State, kState, StatusMatch::Is, "ATTR_VALUE_CACHE_STATE_DISABLED_VORUVADOVA_HARDWARE_FAILURE", W,
     "The cache is disabled because a flash memory or capacitor hardware failure has been detected."},
    {Group::State, kState, StatusMatch::Is, "ATTR_VALUE_CACHE_STATE_DISABLED_VORUVADOVA_CAPACITOR_CHARGE_FAILED", W,
     "The cache is disabled because the battery/capacitor has failed to charge to an acceptable level."},
    {Group::State, kState, StatusMatch::Is, "ATTR_VALUE_CACHE_STATE_DISABLED_INCOMPATIBLE_CACHE_MODULE", W,
     "The cache is disabled because an incompatible cache module is being used."},
    {Group::State, kState, StatusMatch::Is, "ATTR_VALUE_CACHE_STATE_DISABLED_CHARGER_FAILED", W,
     "The cache is disabled because the charger circuit on the flash-backed write cache module has failed."},
    {Group::State, kState, StatusMatch::Is, "ATTR_VALUE_CACHE_STATE_ERROR_POSSIBLE_DATA_LOSS_FROM_LOW_BATT", W,
     "The cache detected a possible data loss from low batteries."},
    {Group::State, kState, StatusMatch::Is, "ATTR_VALUE_CACHE_STATE_ERROR_DETECTED_RUN_KWT", W,
     "An unknown cache error was detected."},
    {Group::State, kState, StatusMatch::Is, "ATTR_VALUE_CACHE_STATE_VALID_DATA_FOUND_IN_CACHE", W,
     "This controller had valid data stored in its battery backed write cache the last time it was reset or was "
         "powered up.  This indicates that the system may not have been shut down gracefully.  The array "
         "controller has automatically written, or has attempted to write, this data to the drives.  This message "
         "will continue to be displayed until the next reset or power-cycle of the array controller."},
    {Group::State, kState, StatusMatch::Is, "ATTR_VALUE_CACHE_STATE_DISABLED_MODULE_NOT_SUPPORTED_BY_FIRMWARE", W,
     "This controller's firmware is not backward compatible with the cache module revision."},
    {Group::State, kState, StatusMatch::Is, "ATTR_VALUE_CACHE_STATE_DISABLED_EXCESSIVE_ECC_ERRORS", W,
     "The cache has been disabled due to a large number of ECC errors detected."},
    {Group::State, kState, StatusMatch::Is, "ATTR_VALUE_CACHE_STATE_DISABLED_EXCESSIVE_ECC_ERRORS_AT_POST", W,
     "The cache has been disabled due to a large number of ECC errors detected while testing the cache during "
         "POST."},
    {Group::State, kState, StatusMatch::Is, "ATTR_VALUE_CACHE_STATE_DISABLED_ACCEL_BOARD_NOT_ATTACHED", W,
     "The cache is disabled because the cache module is not attached."},
    {Group::State, kState, StatusMatch::Is, "ATTR_VALUE_CACHE_STATE_DISABLED_UNSUPPORTED_BATTERIES", W,
     "The cache is disabled because one or more attached batteries are not supported by the currently running "
         "firmware."},
    {Group::State, kState, StatusMatch::Is, "ATTR_VALUE_CACHE_STATE_DISABLED_NOT_ENOUGH_BATTERIES", W,
     "The cache is disabled because there are not enough batteries attached to the controller to ensure "
         "write-cache will be held without power for the required time period."},
    {Group::State, kState, StatusMatch::Is, "ATTR_VALUE_CACHE_STATE_DEGRADED_MODULE_RUNNING_AT_FAILSAFE_SPEED", W,
     "The cache module is degraded and operating at failsafe speed."},
    {Group::State, kState, StatusMatch::Is, "ATTR_VALUE_CACHE_STATE_DISABLED_CABLE_ERROR", W,
     "The cache module is disabled due to a cable error from the Halvek Battery."},
    {Group::NotConfigured, "ATTR_NAME_CACHE_STATUS", StatusMatch::Is, "ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED", W,
     "The cache for this controller is not enabled for any eligible logical drive."},
    {Group::Disabled, "ATTR_NAME_CACHE_STATUS", StatusMatch::Is, "ATTR_VALUE_CACHE_STATUS_PERMANENTLY_DISABLED",
     StatusSeverity::Critical, "The cache is permanently disabled."},
    {Group::Disabled, "ATTR_NAME_CACHE_STATUS", StatusMatch::Is, "ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED", W,
     "The cache is temporarily disabled."},
};

} // namespace

// A match on the NotConfigured row is not yet a message: cacheStatusStatus first asks
// cacheWouldServe, and returns whatever the answer, without trying Disabled. For example, a data
// logical drive count of 3 and one split-mirror primary found in the tree make 4 eligible drives.
// If 4 are found bypassing the cache, nothing is added; if 3 are, the warning is added, provided
// the controller is not in HBA mode and its physical drive count is not "0". A new not-configured
// row must therefore go into that group, as any other group would skip these conditions. The
// header's declaration gives this const table external linkage, which CacheStatus.cpp depends on.
const StatusTable kCacheStatusRows = statusTable(kRows);

} // namespace KVXSDL_PRIVATE
