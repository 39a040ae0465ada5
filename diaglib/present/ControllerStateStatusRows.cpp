// Controller state and redundancy status messages.
#include "diaglib/present/StatusTables.h"

namespace KVXSDL_PRIVATE {

namespace {

namespace Group = ControllerStateGroup;

constexpr StatusRow kRows[] = {
    {Group::State, "ATTR_NAME_CONTROLLER_STATE", StatusMatch::Is,
     "ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_ZMR_MODE", StatusSeverity::Critical,
     "The controller is disabled because the cache module is not attached. Please re-attach the cache "
         "module to re-enable the controller."},
    {Group::State, "ATTR_NAME_CONTROLLER_STATE", StatusMatch::Is,
     "ATTR_VALUE_CONTROLLER_STATE_NEED_UPDATED_STORAGEMOD_VERSION", StatusSeverity::Critical,
     "Controller State: A logical drive was configured with a newer version of the Array "
         "Configuration tools than is currently running. Please obtain a newer version of the Array "
         "Configuration tools to configure or diagnose this controller."},
    {Group::State, "ATTR_NAME_CONTROLLER_STATE", StatusMatch::Is,
     "ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_COMMUNICATION_ERROR", StatusSeverity::Critical,
     "The controller did not respond correctly to configuration commands. A hardware failure may have "
         "occurred."},
    {Group::State, "ATTR_NAME_CONTROLLER_STATE", StatusMatch::Is,
     "ATTR_VALUE_CONTROLLER_STATE_HBA_HAS_NO_ACCESS_ID", StatusSeverity::Critical,
     "Controller State: The HBA does not have an access ID. External SCSI array controllers that "
         "support SSP require HBAs to have an access ID."},
    {Group::State, "ATTR_NAME_CONTROLLER_STATE", StatusMatch::Is,
     "ATTR_VALUE_CONTROLLER_STATE_PURSUVEX_204_FIRMWARE_NEEDS_UPGRADE", StatusSeverity::Critical,
     "The controller cannot be configured. FIRMWARE UPGRADE REQUIRED: The firmware running on this "
         "controller has a known potential for data loss that can occur while executing a surface "
         "analysis scan. This controller cannot be configured until the firmware is upgraded to version "
         "2.08 or later."},
    {Group::State, "ATTR_NAME_CONTROLLER_STATE", StatusMatch::Is,
     "ATTR_VALUE_CONTROLLER_STATE_INCOMPATIBLE_CACHE_MODULE_ATTACHED", StatusSeverity::Critical,
     "Incompatible Cache Module attached to this controller. Access to all storage connected to this "
         "controller has been disabled. Replace the Cache Module to re-enable all storage."},
    {Group::State, "ATTR_NAME_CONTROLLER_STATE", StatusMatch::Is,
     "ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_NOT_PRESENT", StatusSeverity::Critical,
     "The controller is currently not present. The controller may have one or more IP addresses "
         "configured before it was removed."},
    {Group::State, "ATTR_NAME_CONTROLLER_STATE", StatusMatch::Is,
     "ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_CONTROLLER_MODE", StatusSeverity::Critical,
     "The controller cannot be configured. The controller is operating in an unsupported mode."},
    {Group::Redundancy, "ATTR_NAME_REDUNDANCY_STATE", StatusMatch::Is,
     "ATTR_VALUE_REDUNDANCY_STATE_FAIL_NOT_INSTALLED", StatusSeverity::Warning,
     "A redundant pair of controllers has been detected but communication cannot be established with "
         "the active controller. Either the communication channel with the active controller has been "
         "lost or both redundant controllers are in standby states. To correct this problem, make sure "
         "that the data cables are properly connected or that controllers are firmly seated in the "
         "storage systems."},
    {Group::Redundancy, "ATTR_NAME_REDUNDANCY_STATE", StatusMatch::Is,
     "ATTR_VALUE_REDUNDANCY_STATE_FAIL_MODEL_MISMATCH", StatusSeverity::Warning,
     "This controller has been set up to be part of a redundant pair of controllers but redundancy is "
         "not enabled since the standby controller is not of the same model. A redundant pair of "
         "controllers must consist of two controllers of the same type and use the same version of "
         "firmware. To correct this problem, use two controllers of the same model."},
    {Group::Redundancy, "ATTR_NAME_REDUNDANCY_STATE", StatusMatch::Is,
     "ATTR_VALUE_REDUNDANCY_STATE_FAIL_ICL_NOT_ESTABLISHED", StatusSeverity::Warning,
     "This controller has been set up to be part of a redundant pair of controllers but redundancy is "
         "not enabled since communication cannot be established with the standby controller. To correct "
         "this problem, make sure that the data cables are properly connected or that the controllers are "
         "firmly seated in the storage systems."},
    {Group::Redundancy, "ATTR_NAME_REDUNDANCY_STATE", StatusMatch::Is,
     "ATTR_VALUE_REDUNDANCY_STATE_FAIL_FIRMWARE_MISMATCH", StatusSeverity::Warning,
     "This controller has been set up to be part of a redundant pair of controllers but redundancy is "
         "not enabled since firmware versions are different on the two controllers. Upgrade the firmware "
         "on the controllers to ensure that both are using the same version."},
    {Group::Redundancy, "ATTR_NAME_REDUNDANCY_STATE", StatusMatch::Is,
     "ATTR_VALUE_REDUNDANCY_STATE_FAIL_CACHE_SIZE_MISMATCH", StatusSeverity::Warning,
     "This controller has been set up to be a part of a redundant pair of controllers but the caching "
         "sizes are different on the two controllers. Make certain that both controllers are using cache "
         "modules with the same amount of cache memory installed."},
    {Group::Redundancy, "ATTR_NAME_REDUNDANCY_STATE", StatusMatch::Is,
     "ATTR_VALUE_REDUNDANCY_STATE_FAIL_CACHE_FAILURE", StatusSeverity::Warning,
     "This controller has been setup to be a part of a redundant pair of controllers but the caching "
         "sizes are different on the two controllers. Make certain that both controllers are using cache "
         "modules with the same amount of cache memory installed."},
    {Group::Redundancy, "ATTR_NAME_REDUNDANCY_STATE", StatusMatch::Is,
     "ATTR_VALUE_REDUNDANCY_STATE_FAIL_DRIVE_DISPARITY", StatusSeverity::Warning,
     "This controller has been set up to be a part of a redundant pair of controllers but redundancy "
         "is not enabled since either this controller or the backup controller cannot communicate with "
         "the shared set of drives. To correct this problem, make sure that the data cables are properly "
         "connected or that the controllers are firmly seated in the storage systems."},
    {Group::Redundancy, "ATTR_NAME_REDUNDANCY_STATE", StatusMatch::Is,
     "ATTR_VALUE_REDUNDANCY_STATE_FAIL_INVALID_DRIVE_FOR_REDUNDANCY", StatusSeverity::Warning,
     "This controller has been setup to be part of a redundant pair of controllers but redundancy is "
         "not enabled because at least one physical drive is incapable of supporting this feature."},
    {Group::Redundancy, "ATTR_NAME_REDUNDANCY_STATE", StatusMatch::Is,
     "ATTR_VALUE_REDUNDANCY_STATE_FAIL_EXPANSION_IN_PROGRESS", StatusSeverity::Warning,
     "Redundancy State: This controller has been setup to be part of a redundant pair of controllers "
         "but redundancy is temporarily disabled. Redundancy is temporarily disabled because capacity "
         "expansion, extension, or migration is in progress. Redundancy will be enabled when this process "
         "is complete."},
    {Group::Redundancy, "ATTR_NAME_REDUNDANCY_STATE", StatusMatch::Is,
     "ATTR_VALUE_REDUNDANCY_STATE_FAIL_UNKNOWN_REASON", StatusSeverity::Warning,
     "Redundancy State: This controller has been setup to be part of a redundant pair of controllers "
         "but redundancy is disabled. Redundancy is disabled for an unknown reason."},
};

} // namespace

const StatusTable kControllerStateStatusRows = statusTable(kRows);

const char* const kLockupText = "Controller lockup error";
const char* const kLockupCodeOpen = " (code: ";
const char* const kLockupCodeClose = "h)";
const char* const kLockupAdvice = ": Restart the server and run a diagnostic report.  Install the latest version of controller "
                                  "firmware.  If the condition persists, the controller may need to be replaced or require "
                                  "service.";

} // namespace KVXSDL_PRIVATE
