// Controller notices: power mode, a pending mode change, the cache
// module's flash memory, the NVRAM checksum, a disabled configuration and
// the cache notices.
#include "diaglib/present/StatusTables.h"

namespace KVXSDL_PRIVATE {

namespace {

namespace Group = ControllerNoticeGroup;

// Holds the conditions and texts of the controller notices, while controllerNoticeStatus decides
// which groups are read, in what order and how. Power and CacheNotice are read for every match, so
// one controller can get several messages from each; the other groups give at most one. Some
// groups are consulted only after a check that the rows themselves do not carry, so a row that
// matches is not always reported. The disabled-configuration rows differ again, as their texts are
// only the second part of a sentence and are joined to kDisabledConfigText before they are added.
constexpr StatusSeverity W = StatusSeverity::Warning;
// Used for the changed power mode or drive configuration and for the reboot suggestions, none of
// which reports a fault. The temperature notice in the same Power group is a warning, so severity
// is set row by row and not by group.
constexpr StatusSeverity I = StatusSeverity::Info;
// One attribute carries the reason for the reboot, so the three Reboot rows exclude each other and
// their order is free.
constexpr const char* kReboot = "ATTR_NAME_POWER_MODE_WARNING_REBOOT";
// disabledConfiguration spells the same attribute name in its own check, and the two must stay
// equal. If only this one changed, the check would still pass for a status other than OK, no
// specific row would match, and the known problems would all be reported with the unknown-status
// text of the last row.
constexpr const char* kDisabled = "ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS";
// Shared by the three checksum rows. Only the failed image that could not be restored is Critical;
// the restored backup and the unreadable board ID are warnings.
constexpr const char* kNvram = "ATTR_NAME_NVRAM_CHECKSUM_STATUS";

// In DisabledConfig the row order counts: the Otherwise row has no attribute or value to test and
// takes whatever the rows above it did not, so it must stay last in its group and new statuses go
// before it. It would also take the OK status, which is why disabledConfiguration returns early
// for OK or a missing attribute before it looks here. The null pointers belong to that kind of row
// only; an Is row needs both strings. Power and CacheNotice test a different attribute in each
// row, so their matches are independent and can be reported together.
constexpr StatusRow kRows[] = {
    {Group::Power, "ATTR_NAME_POWER_MODE_WARNING_TEMPERATURE", StatusMatch::Is,
     "ATTR_VALUE_POWER_MODE_WARNING_TEMPERATURE_TRUE", W,
     "The controller has crossed a critical temperature threshold and performance has been reduced to prevent "
         "damaging components."},
    {Group::Power, "ATTR_NAME_POWER_MODE_WARNING_CHANGED_MODE", StatusMatch::Is,
     "ATTR_VALUE_POWER_MODE_WARNING_CHANGED_MODE_TRUE", I, "A new power mode was configured."},
    {Group::Power, "ATTR_NAME_POWER_MODE_WARNING_CHANGED_DRIVE", StatusMatch::Is,
     "ATTR_VALUE_POWER_MODE_WARNING_CHANGED_DRIVE_TRUE", I,
     "Drive configuration has changed while using configuration based power settings."},
    {Group::Reboot, kReboot, StatusMatch::Is, "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_NO_REASON", I,
     "The controller's configured power mode requires a reboot."},
    {Group::Reboot, kReboot, StatusMatch::Is, "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_POWER_SAVINGS", I,
     "A reboot will enable additional power savings."},
    {Group::Reboot, kReboot, StatusMatch::Is, "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_PERFORMANCE", I,
     "A reboot will enhance the controller's performance."},
    {Group::LeavingHbaMode, "ATTR_NAME_HBA_MODE_ENABLED", StatusMatch::Is, "ATTR_VALUE_HBA_MODE_ENABLED_FALSE", W,
     "The controller is in HBA Mode. Rebooting will enable Brisnel Mode."},
    {Group::EnteringHbaMode, "ATTR_NAME_HBA_MODE_ENABLED", StatusMatch::Is, "ATTR_VALUE_HBA_MODE_ENABLED_TRUE", W,
     "The controller is in Brisnel Mode. Rebooting will enable HBA Mode."},
    {Group::Flash, "ATTR_NAME_FLASH_MEMORY_DETACHED", StatusMatch::Is, "ATTR_VALUE_FLASH_MEMORY_DETACHED_TRUE", W,
     "Cache Module flash memory is not installed. Unsupported Configuration: Cache Module functionality is "
         "limited. Action: Install the flash memory to remove these limitations."},
    {Group::Nvram, kNvram, StatusMatch::Is, "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_NO_BOARD_ID", W,
     "NVRAM Error: Board ID could not be read (Read-Only Table failed checksum test). Unrecoverable error."},
    {Group::Nvram, kNvram, StatusMatch::Is, "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_USING_BACKUP", W,
     "NVRAM Error: Bootstrap NVRAM image failed checksum test, but a backup image was found and successfully "
         "restored. A system restart is needed."},
    {Group::Nvram, kNvram, StatusMatch::Is, "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_FAILED", StatusSeverity::Critical,
     "NVRAM Error: Bootstrap NVRAM image failed checksum test and could not be restored. This error may or may "
         "not be recoverable. A firmware update might be able to correct the error."},
    // The disabled-configuration rows hold the continuation of the text.
    {Group::DisabledConfig, kDisabled, StatusMatch::Is,
     "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_CONFIG", W,
     "has an unsupported configuration. You may reconfigure the controller, but the existing configuration and "
         "data will be overwritten and potentially lost."},
    {Group::DisabledConfig, kDisabled, StatusMatch::Is,
     "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_MAX_VOLUMES_REACHED", W,
     "contains more logical drives than are supported in the current configuration. Any configuration command "
         "(e.g. logical drive creation, array expansion, etc.) or modification to the controller will result in "
         "the loss of all existing data on the disabled volume(s)."},
    {Group::DisabledConfig, kDisabled, StatusMatch::Is,
     "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_MAX_PDRIVES_REACHED", W,
     "has a configuration that requires more physical drives than are currently supported. You may reconfigure "
         "the controller, but the existing configuration and data will be overwritten and potentially lost."},
    {Group::DisabledConfig, kDisabled, StatusMatch::Is,
     "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_NOT_BACKWARDS_COMPATIBLE", W,
     "contains a volume that was created with a different version of controller firmware and is not "
         "backward-compatible with the current version of firmware. You may reconfigure the controller, but the "
         "existing configuration and data will be overwritten and potentially lost."},
    {Group::DisabledConfig, kDisabled, StatusMatch::Is,
     "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_PARITY_RAID", W,
     "contains one or more logical drives with a RAID level that is not supported in the current configuration. "
         "Any configuration command (e.g. logical drive creation, array expansion, etc.) or modification to the "
         "controller will result in the loss of all existing data on the disabled volume(s)."},
    {Group::DisabledConfig, kDisabled, StatusMatch::Is,
     "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_EXPANDER_FOUND_ON_ZMR", W,
     "is connected to a SAS expander which is not supported due to a missing cache module, out of date firmware, "
         "or unsupported configuration. Access to the storage may be disabled. If access to the storage is "
         "available, making any configuration change will lead to potential data loss on those logical drives."},
    {Group::DisabledConfig, kDisabled, StatusMatch::Is,
     "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_EXCEEDED_ZMR_MAX_VOLUMES", W,
     "is operating without a cache module and contains more logical drives than are supported in the current "
         "configuration. Any configuration command (e.g. logical drive creation, array expansion, etc.) or "
         "modification to the controller will result in the loss of all existing data on the disabled "
         "volume(s)."},
    {Group::DisabledConfig, kDisabled, StatusMatch::Is,
     "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_BAD_VOLUME_POS_ON_ZMR", W,
     "is operating without a cache module and has a bad volume position. Any configuration command (e.g. "
         "logical drive creation, array expansion, etc.) or modification to the controller will result in the "
         "loss of all existing data on the disabled volume(s)."},
    {Group::DisabledConfig, kDisabled, StatusMatch::Is,
     "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_ZMR_RAID", W,
     "is operating without a cache module and contains one or more logical drives with a RAID level that is not "
         "supported in the current configuration. Any configuration command (e.g. logical drive creation, array "
         "expansion, etc.) or modification to the controller will result in the loss of all existing data on the "
         "disabled volume(s)."},
    {Group::DisabledConfig, kDisabled, StatusMatch::Is,
     "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_BAD_DRIVE_INDEX_ON_ZMR", W,
     "is operating without a cache module and has an invalid physical drive connection. Any configuration "
         "command (e.g. logical drive creation, array expansion, etc.) or modification to the controller will "
         "result in the loss of all existing data on the disabled volume(s)."},
    {Group::DisabledConfig, nullptr, StatusMatch::Otherwise, nullptr, W,
     "has an unknown disabled configuration status message. Any configuration command (e.g. logical drive "
         "creation, array expansion, etc.) or modification to the controller will result in the loss of all "
         "existing data on the disabled volume(s)."},
    {Group::WriteCacheMissing, "ATTR_NAME_MERCAN_CACHE_INSTALLED", StatusMatch::Is,
     "ATTR_VALUE_MERCAN_CACHE_INSTALLED_FALSE", W,
     "This controller supports optional write cache but none was detected. Adding write cache will improve "
         "performance and enable the creation of RAID 5 volumes."},
    {Group::CacheNotice, "ATTR_NAME_CONTROLLER_HAS_R5_WITHOUT_CACHE", StatusMatch::Is,
     "ATTR_VALUE_CONTROLLER_HAS_R5_WITHOUT_CACHE_TRUE", W,
     "RAID 5 Logical Volume detected without a cache module. Performance will be degraded."},
    {Group::CacheNotice, "ATTR_NAME_SPLITCACHE_READ_ALLOCATION_ERROR", StatusMatch::Is,
     "ATTR_VALUE_SPLITCACHE_READ_ALLOCATION_ERROR_TRUE", W,
     "Array Controller read cache was configured for this controller, but the system was unable to allocate the "
         "requested system memory. The read cache memory is set to 0MB."},
    {Group::CacheNotice, "ATTR_NAME_SSD_CACHING_NOBATTERY_WARNING", StatusMatch::Is,
     "ATTR_VALUE_SSD_CACHING_NOBATTERY_WARNING_TRUE", W,
     "Warning: Missing or failed battery/capacitor. A Orvane with write-back cache write policy has been "
         "detected with No Battery Write Cache enabled. To prevent data loss caused by a power outage, connect a "
         "battery/capacitor as soon as possible."},
};

} // namespace

// Two kinds of rows here depend on a check made by the caller. The HBA rows test only the setting
// for the next start, and pendingModeChange picks the group from the running mode: running HBA
// with the setting FALSE gives the Brisnel Mode notice, while running HBA with TRUE gives none.
// Without the mode attribute neither group is read. The WriteCacheMissing row tests only that no
// cache is installed, and is read only when the controller reports support for one; otherwise a
// controller that cannot take the cache would be told to add it.
const StatusTable kControllerNoticeStatusRows = statusTable(kRows);

// Start of the sentence that each DisabledConfig row completes, for example "The array controller
// has an unsupported configuration." The trailing space is needed because the two parts are joined
// as they are, and the row texts begin in lower case with a verb to fit. A row of that group added
// directly, without this prefix, would show half a sentence. This is a plain pointer, so the
// joining code wraps the row text in a std::string; two character pointers cannot be added.
const char* const kDisabledConfigText = "The array controller ";

} // namespace KVXSDL_PRIVATE
