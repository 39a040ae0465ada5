/*
 * Holds the fixed translations from raw attribute names and values to the words shown for them,
 * and hands them out through two functions. Names have one flat list; values are split by subject
 * into arrays that are then gathered, with a label and a length, into a table of tables. A value
 * is keyed by attribute name and raw value together, because the same raw value can read
 * differently under another name. The data is constant and built at compile time, so it depends on
 * no start-up order and doesn't change while the program runs. Searching is left to the callers.
 */
#include "diaglib/present/PresenterMapRows.h"
#include "diaglib/present/PresenterVocabulary.h"

namespace KVXSDL_PRIVATE {

namespace {

// Raw attribute names and the names shown in their place. A raw name appears once, but the way
// back is not unique: the ERROR and MEMBER attributes both become "MetaProperty", and STRUCTURE
// and MEMBER_STRUCTURE_INSTANCE both become "MetaStructure", so a raw name can't be recovered from
// its display name. Some replacements are not just a change of spelling, such as "id" for the NAME
// attribute or "statusLevel" for STATUS, so they can't be derived by a rule and have to be listed.
// The comparison text must match the raw name exactly, prefix included.
constexpr DisplayNameRow kDisplayNames[] = {
    {PresenterVocabulary::ATTR_NAME_ACCESS_ID, "accessID"},
    {"ATTR_NAME_BOX", "boxNumber"},
    {"ATTR_NAME_CONTROLLER_SERIAL_NUMBER", "serialNumber"},
    {"ATTR_NAME_DEVICE_NUMBER", "deviceNumber"},
    {"ATTR_NAME_DIAGNOSTIC_DATA", "Device"},
    {"ATTR_NAME_ERROR", "MetaProperty"},
    {"ATTR_NAME_MEMBER", "MetaProperty"},
    {"ATTR_NAME_MEMBER_STRUCTURE", "MetaPropertyStructure"},
    {"ATTR_NAME_MEMBER_STRUCTURE_INSTANCE", "MetaStructure"},
    {"ATTR_NAME_NAME", "id"},
    {"ATTR_NAME_PORT", "port"},
    {"ATTR_NAME_SIZE", "size"},
    {"ATTR_NAME_STATUS", "statusLevel"},
    {"ATTR_NAME_STRUCTURE", "MetaStructure"},
    {"ATTR_NAME_SUBSYSTEM_ID", "subSystemID"},
    {"ATTR_NAME_TYPE", "type"},
    {"ATTR_NAME_VALUE", "value"},
    {"ATTR_NAME_VARIATION", "variation"},
    {"ATTR_NAME_WWN_PORT", "wwnPort"},
};

// The cache disable codes.
constexpr DisplayValueRow kV1[] = {
    {"ATTR_NAME_CACHE_DISABLE_CODE", "ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_CACHE_READ_ERROR", "Cache is disabled because data could not be read from the cache"},
    {"ATTR_NAME_CACHE_DISABLE_CODE", "ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_CACHE_WRITE_ERROR", "Cache is disabled because data could not be written to the cache"},
    {"ATTR_NAME_CACHE_DISABLE_CODE", "ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_DISABLED_UNTIL_NEXT_SET_CONFIG", "Cache is disabled due to a Set Configuration command that was issued"},
    {"ATTR_NAME_CACHE_DISABLE_CODE", "ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_ECC_ERRORS_DETECTED_AT_POST", "Cache is disabled because a large number of ECC errors were detected while testing the cache during POST"},
    {"ATTR_NAME_CACHE_DISABLE_CODE", "ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_ECC_ERROR_MAX_REACHED", "Cache is disabled because the number of cache lines experiencing excessive ECC errors has reached a preset limit"},
    {"ATTR_NAME_CACHE_DISABLE_CODE", "ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_MIRROR_COMPARE_TEST_FAILURE", "Cache is disabled due to a failed mirror data compare test"},
    {"ATTR_NAME_CACHE_DISABLE_CODE", "ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_ACCELERATOR_NOT_ATTACHED", "Cache is temporarily disabled because the cache module is not attached"},
    {"ATTR_NAME_CACHE_DISABLE_CODE", "ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_BATTERY_LOW_VOLTAGE", "Cache is temporarily disabled due to low battery voltage"},
    {"ATTR_NAME_CACHE_DISABLE_CODE", "ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_CONFIG_SIGNATURE_MISMATCH", "Cache is temporarily disabled due to the configuration signature in the posted write memory not matching the one stored in the configuration data stored on the drives"},
    {"ATTR_NAME_CACHE_DISABLE_CODE", "ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_EXPAND_OPERATION", "Cache is temporarily disabled due to an expand operation occurring"},
    {"ATTR_NAME_CACHE_DISABLE_CODE", "ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_FLUSH_DISABLE_COMMAND", "Cache is temporarily disabled by the Flush/Disable Posted-Write Cache command"},
    {"ATTR_NAME_CACHE_DISABLE_CODE", "ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_LOW_RESOURCES", "Cache is temporarily disabled due to low resources"},
    {"ATTR_NAME_CACHE_DISABLE_CODE", "ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_PENALIZE_CONFIGURED_AS_BOOT_CONTROLLER", "Cache is temporarily disabled because the Brisnel Quellin EM is configured as a boot controller, which is not a recommended configuration"},
    {"ATTR_NAME_CACHE_DISABLE_CODE", "ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_REDUNDANT_BATTERY_LOW_VOLTAGE", "Cache is temporarily disabled due to low battery voltage on the redundant controller"},
    {"ATTR_NAME_CACHE_DISABLE_CODE", "ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_REDUNDANT_CACHE_SIZE_MISMATCH", "Cache is temporarily disabled due to a cache size mismatch between the two controllers"},
    {"ATTR_NAME_CACHE_DISABLE_CODE", "ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_REDUNDANT_CONTROLLER_CACHE_FAILURE", "Cache is temporarily disabled due to a failure in the redundant controller's cache"},
    {"ATTR_NAME_CACHE_DISABLE_CODE", "ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_SNAPSHOT_OPERATION", "Cache is temporarily disabled due to a snapshot operation occurring"},
};

// The controller flags.
constexpr DisplayValueRow kV2[] = {
    {"ATTR_NAME_CONTROLLER_FLAG", "ATTR_VALUE_CONTROLLER_FLAG_BIG_MAPS_SUPPORTED", "Firmware supports the new big drive assignment maps (128 bits) as well as the big physical drive numbering (0x80+)"},
    {"ATTR_NAME_CONTROLLER_FLAG", "ATTR_VALUE_CONTROLLER_FLAG_BOOT_BLOCK_INSTALLED", "Boot block flash ROM installed"},
    {"ATTR_NAME_CONTROLLER_FLAG", "ATTR_VALUE_CONTROLLER_FLAG_CONTROLLER_LOCKUP_OCCURED", "A controller lockup has occurred"},
    {"ATTR_NAME_CONTROLLER_FLAG", "ATTR_VALUE_CONTROLLER_FLAG_DAISY_CHAIN_SUPPORTED", "Firmware supports having more than one SCSI enclosure backplane on the same SCSI bus (i.e. daisy chaining supported)"},
    {"ATTR_NAME_CONTROLLER_FLAG", "ATTR_VALUE_CONTROLLER_FLAG_DEFERRED_DRIVE_FW_UPDATES_SUPPORTED", "Firmware supports deferred code load drive firmware updates"},
    {"ATTR_NAME_CONTROLLER_FLAG", "ATTR_VALUE_CONTROLLER_FLAG_DIAGNOSTIC_MODE", "The controller is in Diagnostic Mode and will therefore reject most commands"},
    {"ATTR_NAME_CONTROLLER_FLAG", "ATTR_VALUE_CONTROLLER_FLAG_EXPAND_32MB_FIX", "Firmware has been upgraded to support capacity expansion operations that require more than 65535 sectors (32 MiB) to be relocated per expand iteration"},
    {"ATTR_NAME_CONTROLLER_FLAG", "ATTR_VALUE_CONTROLLER_FLAG_EXTENDED_PHYSICAL_DRIVE_MAPS_SUPPORTED", "Controller supports variable-length extended physical drive map and drive numbering"},
    {"ATTR_NAME_CONTROLLER_FLAG", "ATTR_VALUE_CONTROLLER_FLAG_GREATER_THAN_2TB_VOLUMES_SUPPORTED", "Firmware supports greater than 2TB logical volumes"},
    {"ATTR_NAME_CONTROLLER_FLAG", "ATTR_VALUE_CONTROLLER_FLAG_INTELLIGENT_DAUGHTER_BOARD_ATTACHED", "Intelligent SCSI daughter board is attached"},
    {"ATTR_NAME_CONTROLLER_FLAG", "ATTR_VALUE_CONTROLLER_FLAG_INTELLIGENT_DAUGHTER_BOARD_FIRMWARE_MISMATCH", "Firmware upgrade required on either Brisnel Quellin or Brisnel Quellin EM in Brisnel Quellin 4-channel configuration"},
    {"ATTR_NAME_CONTROLLER_FLAG", "ATTR_VALUE_CONTROLLER_FLAG_INTELLIGENT_DAUGHTER_BOARD_FIRMWARE_MISMATCH_2", "Brisnel Quellin firmware upgrade required"},
    {"ATTR_NAME_CONTROLLER_FLAG", "ATTR_VALUE_CONTROLLER_FLAG_MDC_SUPPORTED", "Firmware supports mixed drive capacities"},
    {"ATTR_NAME_CONTROLLER_FLAG", "ATTR_VALUE_CONTROLLER_FLAG_MMR_CONTROLLER", "Controller is operating in minimum-memory mode"},
    {"ATTR_NAME_CONTROLLER_FLAG", "ATTR_VALUE_CONTROLLER_FLAG_MORE_THAN_7_SUPPORTED", "Firmware supports 15 drives per SCSI bus"},
    {"ATTR_NAME_CONTROLLER_FLAG", "ATTR_VALUE_CONTROLLER_FLAG_PHY_TO_PHY_MAP_IS_SUPPORTED", "PHY-to-PHY map is supported"},
    {"ATTR_NAME_CONTROLLER_FLAG", "ATTR_VALUE_CONTROLLER_FLAG_RAID_WITH_PARITY_NOT_SUPPORTED", "RAID with parity not supported"},
    {"ATTR_NAME_CONTROLLER_FLAG", "ATTR_VALUE_CONTROLLER_FLAG_SAS_QBRM_SUPPORTED", "This is a SAS controller that supports QBRM"},
    {"ATTR_NAME_CONTROLLER_FLAG", "ATTR_VALUE_CONTROLLER_FLAG_SAS_REORDER_LUNS_SUPPORTED", "Reorder logical drive operation is supported"},
    {"ATTR_NAME_CONTROLLER_FLAG", "ATTR_VALUE_CONTROLLER_FLAG_SAS_SUPPORTED", "Controller implements SAS changes documented in the firmware spec"},
    {"ATTR_NAME_CONTROLLER_FLAG", "ATTR_VALUE_CONTROLLER_FLAG_SNAPSHOTS_SUPPORTED", "Firmware supports Snapshot commands"},
    {"ATTR_NAME_CONTROLLER_FLAG", "ATTR_VALUE_CONTROLLER_FLAG_SPLIT_MIRRORS_SUPPORTED", "Firmware supports basic splitting and resyncing of mirrored volumes"},
};

// The device flags.
constexpr DisplayValueRow kV3[] = {
    {"ATTR_NAME_DEVICE_FLAG", "ATTR_VALUE_DEVICE_FLAG_DISK_DRIVE_PRESENT", "Drive Present And Operational"},
    {"ATTR_NAME_DEVICE_FLAG", "ATTR_VALUE_DEVICE_FLAG_DT_CLOCKING_MODE", "DT Clocking Mode"},
    {"ATTR_NAME_DEVICE_FLAG", "ATTR_VALUE_DEVICE_FLAG_MNP_SINCE_FACTORY_RECORDS_SMART_PREDICTIVE_FAILURES", "SMART Predictive Failure Errors Are Recorded In The Factory MP Data For This Drive"},
    {"ATTR_NAME_DEVICE_FLAG", "ATTR_VALUE_DEVICE_FLAG_MNP_SINCE_POWER_RECORDS_SMART_PREDICTIVE_FAILURES", "SMART Predictive Failure Errors Are Recorded In The Since Power MP Data For This Drive"},
    {"ATTR_NAME_DEVICE_FLAG", "ATTR_VALUE_DEVICE_FLAG_PHY_TO_PHY_MAP_IS_SUPPORTED", "PHY To PHY Map Is Supported"},
    {"ATTR_NAME_DEVICE_FLAG", "ATTR_VALUE_DEVICE_FLAG_QAS_IS_ENABLED", "QAS Is Enabled"},
    {"ATTR_NAME_DEVICE_FLAG", "ATTR_VALUE_DEVICE_FLAG_QAS_IS_SUPPORTED", "QAS Is Supported"},
    {"ATTR_NAME_DEVICE_FLAG", "ATTR_VALUE_DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_DISABLED", "SMART Predictive Failure Is Disabled"},
    {"ATTR_NAME_DEVICE_FLAG", "ATTR_VALUE_DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_ENABLED", "SMART Predictive Failure Is Enabled"},
    {"ATTR_NAME_DEVICE_FLAG", "ATTR_VALUE_DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_NOT_SUPPORTED", "SMART Predictive Failure Not Supported"},
    {"ATTR_NAME_DEVICE_FLAG", "ATTR_VALUE_DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_SUPPORTED", "SMART Predictive Failure Supported"},
    {"ATTR_NAME_DEVICE_FLAG", "ATTR_VALUE_DEVICE_FLAG_SMART_REPORTS_OVERHEAT", "Overheat Notification in SMART Log"},
    {"ATTR_NAME_DEVICE_FLAG", "ATTR_VALUE_DEVICE_FLAG_ST_CLOCKING_MODE", "ST Clocking Mode"},
    {"ATTR_NAME_DEVICE_FLAG", "ATTR_VALUE_DEVICE_FLAG_SUPPORTS_DT_AND_ST_CLOCKING", "DT And ST Clocking Supported"},
    {"ATTR_NAME_DEVICE_FLAG", "ATTR_VALUE_DEVICE_FLAG_SUPPORTS_ONLY_DT_CLOCKING", "Only DT Clocking Supported"},
    {"ATTR_NAME_DEVICE_FLAG", "ATTR_VALUE_DEVICE_FLAG_SUPPORTS_PACKETIZED_SCSI", "Supports Packetized SCSI"},
    {"ATTR_NAME_DEVICE_FLAG", "ATTR_VALUE_DEVICE_FLAG_SUPPORTS_SCSI_ARBITRATION_FAIRNESS", "SCSI Arbitration Fairness"},
    {"ATTR_NAME_DEVICE_FLAG", "ATTR_VALUE_DEVICE_FLAG_ULTRA2_SCSI_TRANSFERS_ENABLED", "Ultra2 SCSI Transfers Enabled"},
    {"ATTR_NAME_DEVICE_FLAG", "ATTR_VALUE_DEVICE_FLAG_ULTRA_SCSI_TRANSFERS_ENABLED", "Ultra SCSI Transfers Enabled"},
    {"ATTR_NAME_DEVICE_FLAG", "ATTR_VALUE_DEVICE_FLAG_WIDE_SCSI_DOWN_SHIFTED_TO_NARROW_SCSI", "Wide SCSI Down Shifted to Narrow SCSI"},
    {"ATTR_NAME_DEVICE_FLAG", "ATTR_VALUE_DEVICE_FLAG_WIDE_SCSI_TRANSFERS_ENABLED", "Wide SCSI Transfers Enabled"},
};

// The swapped cable flags; the apostrophe of one text is the single byte 0x92.
constexpr DisplayValueRow kV4[] = {
    {"ATTR_NAME_SWAPPED_CABLE_FLAG", "ATTR_VALUE_SWAPPED_CABLE_FLAG_ACL_DATA_LUN_CONFLICT", "LUN conflict while trying to migrate ACL data"},
    {"ATTR_NAME_SWAPPED_CABLE_FLAG", "ATTR_VALUE_SWAPPED_CABLE_FLAG_CABLES_INTERCHANGED", "Cables appear to be interchanged"},
    {"ATTR_NAME_SWAPPED_CABLE_FLAG", "ATTR_VALUE_SWAPPED_CABLE_FLAG_DEVICE_TABLE_OVERFLOWED", "The controller firmware device table is overflowed"},
    {"ATTR_NAME_SWAPPED_CABLE_FLAG", "ATTR_VALUE_SWAPPED_CABLE_FLAG_DRIVE_MOVEMENT_DETECTED", "Drives appear to have been rearranged"},
    {"ATTR_NAME_SWAPPED_CABLE_FLAG", "ATTR_VALUE_SWAPPED_CABLE_FLAG_DRIVE_MOVEMENT_OF_DRIVE_WITH_UNSUPPORTED_CONFIGURATION_INFORMATION_FORMAT", "Configuration information read from the attached drives is not backward-compatible with the current controller's firmware"},
    {"ATTR_NAME_SWAPPED_CABLE_FLAG", "ATTR_VALUE_SWAPPED_CABLE_FLAG_DRIVE_MOVEMENT_TO_CONTROLLER_WITH_FEWER_DRIVES_SUPPORTED", "A configured array of drives has been moved from a controller that supports more drives than the current controller supports"},
    {"ATTR_NAME_SWAPPED_CABLE_FLAG", "ATTR_VALUE_SWAPPED_CABLE_FLAG_INSUFFICIENT_ACL_RESOURCES", "Insufficient ACL resources while trying to migrate ACL data"},
    {"ATTR_NAME_SWAPPED_CABLE_FLAG", "ATTR_VALUE_SWAPPED_CABLE_FLAG_LOGICAL_DRIVE_ADDED_FROM_DRIVE_MOVEMENT", "Logical volumes have been added from a configured array of drives that were attached"},
    {"ATTR_NAME_SWAPPED_CABLE_FLAG", "ATTR_VALUE_SWAPPED_CABLE_FLAG_MAXIMUM_LOGICAL_DRIVE_COUNT_EXCEEDED_FROM_DRIVE_MOVEMENT", "The maximum logical volume count has been exceeded during logical volume addition (some logical volumes couldn\x92" "t be added)"},
    {"ATTR_NAME_SWAPPED_CABLE_FLAG", "ATTR_VALUE_SWAPPED_CABLE_FLAG_PHYSICAL_DRIVE_WITH_UNSUPPORTED_QVG_DRIVE_DETECTED", "A drive array which had an QVG volume on it was moved to a controller that does not support QVG"},
    {"ATTR_NAME_SWAPPED_CABLE_FLAG", "ATTR_VALUE_SWAPPED_CABLE_FLAG_SPARE_DRIVE_SETTINGS_CLEARED", "Spare movement caused the spare configuration map to be cleared"},
    {"ATTR_NAME_SWAPPED_CABLE_FLAG", "ATTR_VALUE_SWAPPED_CABLE_FLAG_UNSUPPORTED_QVG_DRIVE_DETECTED", "QVG drive array configuration is detected but is not supported on this controller"},
    {"ATTR_NAME_SWAPPED_CABLE_FLAG", "ATTR_VALUE_SWAPPED_CABLE_FLAG_UNSUPPORTED_DRIVE_MOVEMENT", "An unsupported drive rearrangement has been attempted"},
    {"ATTR_NAME_SWAPPED_CABLE_FLAG", "ATTR_VALUE_SWAPPED_CABLE_FLAG_UNSUPPORTED_DRIVE_MOVEMENT_WHILE_EXPANDING", "Drive rearrangement is attempted while expand is running (an unsupported operation)"},
};

// The device types.
constexpr DisplayValueRow kV5[] = {
    {"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY", "Array"},
    {"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "ArrayController"},
    {"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_DISK_EXTENT", "DiskExtent"},
    {"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_DRIVE_CAGE", "DriveCage"},
    {"ATTR_NAME_TYPE", PresenterVocabulary::ATTR_VALUE_TYPE_EVENT_LOG, "EventLog"},
    {"ATTR_NAME_TYPE", PresenterVocabulary::ATTR_VALUE_TYPE_EVENT_LOG_ENTRY, "LogEntry"},
    {"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_HBA", "HBA"},
    {"ATTR_NAME_TYPE", PresenterVocabulary::ATTR_VALUE_TYPE_INITIATOR, "Initiator"},
    {"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE", "LogicalDrive"},
    {"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_MOD_ROOT", "ModRoot"},
    {"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHY", "PHY"},
    {"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "PhysicalDrive"},
    {"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE", "NonBrisnelPhysicalDrive"},
    {"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_SEP", "SEP"},
    {"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", "StorageEnclosure"},
    {"ATTR_NAME_TYPE", PresenterVocabulary::ATTR_VALUE_TYPE_STORAGE_SYSTEM, "StorageSystem"},
    {"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_TAPE_DRIVE", "TapeDrive"},
    {"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_EXPANDER", "Expander"},
};

// The last failure reasons.
constexpr DisplayValueRow kV6[] = {
    {"ATTR_NAME_LAST_FAILURE_REASON", "ATTR_VALUE_LAST_FAILURE_REASON_TARNOX_HUNG_BUS", "VRAX Bus Is Hung"},
    {"ATTR_NAME_LAST_FAILURE_REASON", "ATTR_VALUE_LAST_FAILURE_REASON_TARNOX_SCAN_FAILED", "VRAX Bus Scan Failed"},
    {"ATTR_NAME_LAST_FAILURE_REASON", "ATTR_VALUE_LAST_FAILURE_REASON_ERROR_ERASING_RIS", "Error Erasing RIS"},
    {"ATTR_NAME_LAST_FAILURE_REASON", "ATTR_VALUE_LAST_FAILURE_REASON_ERROR_SAVING_RIS", "Error Saving RIS"},
    {"ATTR_NAME_LAST_FAILURE_REASON", "ATTR_VALUE_LAST_FAILURE_REASON_INVALID_TARGET_TSH", "Invalid Target TSH"},
};

// The expand disable codes.
constexpr DisplayValueRow kV7[] = {
    {"ATTR_NAME_EXPAND_DISABLE_CODE", "ATTR_VALUE_EXPAND_DISABLE_CODE_RAM_ALLOCATION_FAILED", "RAM allocation failed"},
    {"ATTR_NAME_EXPAND_DISABLE_CODE", "ATTR_VALUE_EXPAND_DISABLE_CODE_WCXC_FATAL_CACHE_BITS", "WCXC fatal cache bits"},
};

// The interfaces of meta values.
constexpr DisplayValueRow kV8[] = {
    {"ATTR_NAME_META_VALUE", "ATTR_VALUE_INTERFACE_PARALLEL", "Parallel SCSI"},
    {"ATTR_NAME_META_VALUE", "ATTR_VALUE_INTERFACE_SAS", "SAS"},
    {"ATTR_NAME_META_VALUE", "ATTR_VALUE_INTERFACE_SAS_LOGICAL", "SAS Logical"},
    {"ATTR_NAME_META_VALUE", "ATTR_VALUE_INTERFACE_SAS_SSD", "SAS Solid State"},
    {"ATTR_NAME_META_VALUE", "ATTR_VALUE_INTERFACE_SATA", "SATA"},
    {"ATTR_NAME_META_VALUE", "ATTR_VALUE_INTERFACE_SATA_LOGICAL", "SATA Logical"},
    {"ATTR_NAME_META_VALUE", "ATTR_VALUE_INTERFACE_SATA_SSD", "SATA Solid State"},
    {"ATTR_NAME_META_VALUE", "ATTR_VALUE_INTERFACE_UNKNOWN", "Unknown"},
};

// The interfaces.
constexpr DisplayValueRow kV9[] = {
    {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA", "SATA"},
    {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS", "SAS"},
    {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS_SSD", "SAS SSD"},
    {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA_SSD", "SATA SSD"},
    {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SEP", "SEP"},
};

// The adapter types.
constexpr DisplayValueRow kV10[] = {
    {"ATTR_NAME_ADAPTER_TYPE", "ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA", "Zorvik Rxxx Host Bus Adapter"},
    {"ATTR_NAME_ADAPTER_TYPE", "ATTR_VALUE_ADAPTER_TYPE_GENERIC_HBA", "Generic or chipset Host Bus Adapter"},
};

// The variations.
constexpr DisplayValueRow kV11[] = {
    {"ATTR_NAME_VARIATION", "ATTR_VALUE_VARIATION_MNP_SINCE_FACTORY", "Since Factory"},
    {"ATTR_NAME_VARIATION", "ATTR_VALUE_VARIATION_MNP_SINCE_RESET", "Since Reset"},
    {"ATTR_NAME_VARIATION", "ATTR_VALUE_VARIATION_MNP_SINCE_FACTORY_CACHED", "Since Factory - Cached Values"},
    {"ATTR_NAME_VARIATION", "ATTR_VALUE_VARIATION_MNP_SINCE_RESET_CACHED", "Since Reset - Cached Values"},
    {"ATTR_NAME_VARIATION", "ATTR_VALUE_VARIATION_MNP_PARAMETER_CONTROL_CACHED", "Cached Values"},
    {"ATTR_NAME_VARIATION", "ATTR_VALUE_VARIATION_SERIAL_SCSI_DRIVE_LOG_CACHED", "Cached Values"},
};

// The power modes, under both power-mode meta names.
constexpr DisplayValueRow kV12[] = {
    {"Pending Power Mode", "ATTR_VALUE_POWER_MODE_INVALID", "Invalid"},
    {"Pending Power Mode", "ATTR_VALUE_POWER_MODE_LOW", "Min Power"},
    {"Pending Power Mode", "ATTR_VALUE_POWER_MODE_LOW_AUTOMATED", "Balanced"},
    {"Pending Power Mode", "ATTR_VALUE_POWER_MODE_PERFORMANT", "Max Performance"},
    {"Current Power Mode", "ATTR_VALUE_POWER_MODE_INVALID", "Invalid"},
    {"Current Power Mode", "ATTR_VALUE_POWER_MODE_LOW", "Min Power"},
    {"Current Power Mode", "ATTR_VALUE_POWER_MODE_LOW_AUTOMATED", "Balanced"},
    {"Current Power Mode", "ATTR_VALUE_POWER_MODE_PERFORMANT", "Max Performance"},
};

// The status, stamping and NVRAM load status.
constexpr DisplayValueRow kV13[] = {
    {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_CRITICAL", "Critical"},
    {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_INFORMATIONAL", "Informational"},
    {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_WARNING", "Warning"},
    {"ATTR_NAME_STAMPED", "ATTR_VALUE_STAMPED_NO", "Not Stamped For Monitoring"},
    {"ATTR_NAME_STAMPED", "ATTR_VALUE_STAMPED_YES", "Stamped For Monitoring"},
    {"ATTR_NAME_NVRAM_LOAD_STATUS", "ATTR_VALUE_NVRAM_LOAD_STATUS_NVRAM_FAILURE", "NVRAM Failure"},
};

// The decoded structure names.
constexpr DisplayValueRow kV14[] = {
    {"ATTR_NAME_NAME", "FENK_LOCAL_NVRAM", "Controller NVRAM"},
    {"ATTR_NAME_NAME", "CONFIGURATION_DATA", "Brisnel Configuration Metadata"},
    {"ATTR_NAME_NAME", "DRAVIK_LOCAL_NVRAM", "Controller NVRAM"},
    {"ATTR_NAME_NAME", "ERASE_STATE", "Sense Erase Progress"},
    {"ATTR_NAME_NAME", "IDENTIFY_LOGICAL_DRIVE", "Logical Drive Identification"},
    {"ATTR_NAME_NAME", "LOGICAL_DRIVE_CONFIG", "Logical Drive Configuration"},
    {"ATTR_NAME_NAME", "GLENDOR_LOCAL_NVRAM", "Controller NVRAM"},
    {"ATTR_NAME_NAME", "MNP_PARAMETER_CONTROL", "Monitor and Performance Parameter Control"},
    {"ATTR_NAME_NAME", "MNP_STATUS", "MNP Status"},
    {"ATTR_NAME_NAME", "DOZNER_LOCAL_NVRAM", "Controller NVRAM"},
    {"ATTR_NAME_NAME", "SENSE_MNP_STATISTICS", "Monitor and Performance Statistics"},
    {"ATTR_NAME_NAME", "SENSE_MNP_VIOLATIONS", "Monitor and Performance Violations"},
    {"ATTR_NAME_NAME", "SUBSYSTEM_PARAMETERS", "SubSystem Parameters"},
    {"ATTR_NAME_NAME", "SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG", "Serial SCSI Physical Drive Error Log"},
    {"ATTR_NAME_NAME", "WENDLE_WEAR_GAUGE", "Wendle Wear Gauge"},
    {"ATTR_NAME_NAME", "MIRROR_DRIVE_PAIR_INFO", "Mirror/Parity Group Information"},
    {"ATTR_NAME_NAME", "VPD_PAGE_80", "VPD Page 80 - Serial Number"},
    {"ATTR_NAME_NAME", "VPD_PAGE_83", "VPD Page 83 - Array Information"},
};

// The structure member names.
constexpr DisplayValueRow kV15[] = {
    {"ATTR_NAME_NAME", "bBatteryPICRev", "Battery PIC Revision"},
    {"ATTR_NAME_NAME", "bBuffer", "RIS Hex Dump"},
    {"ATTR_NAME_NAME", "bCPURev", "CPU Revision"},
    {"ATTR_NAME_NAME", "bCmdListVerification", "Command List Verification"},
    {"ATTR_NAME_NAME", "bCurrentRedMode", "Current Redundancy Mode"},
    {"ATTR_NAME_NAME", "bEPICRev", "EPIC Revision"},
    {"ATTR_NAME_NAME", "bPDPIRev", "PDPI Revision"},
    {"ATTR_NAME_NAME", "bPPCtoPCI", "PPC to PCI"},
    {"ATTR_NAME_NAME", "bPPCtoPCIBridgeStatus", "PPC to PCI Bridge Status"},
    {"ATTR_NAME_NAME", "bRedCtlrModesSupported", "Redundant Controller Modes Supported"},
    {"ATTR_NAME_NAME", "bRedCtlrStatus", "Redundant Controller Status"},
    {"ATTR_NAME_NAME", "bRedOperationFailureReason", "Redundancy Operation Failure Reason"},
    {"ATTR_NAME_NAME", "bScsiStatus", "SCSI Status"},
    {"ATTR_NAME_NAME", "bWCXCRev", "WCXC Revision"},
    {"ATTR_NAME_NAME", "bXBoardHostI2CAutorev", "XBoard Host I2C Autorev"},
    {"ATTR_NAME_NAME", "dwCurrentLunOwnership", "Current LUN Ownership"},
    {"ATTR_NAME_NAME", "dwPreferredLunOwnership", "Preferred LUN Ownership"},
    {"ATTR_NAME_NAME", "internalPortInfo", "Internal Port Info"},
    {"ATTR_NAME_NAME", "externalPortInfo", "External Port Info"},
    {"ATTR_NAME_NAME", "additionalInternalPortInfo", "Additional Internal Port Info"},
    {"ATTR_NAME_NAME", "additionalExternalPortInfo", "Additional External Port Info"},
    {"ATTR_NAME_NAME", "qwBIGTotalBlockCount", "Big Total Block Count"},
    {"ATTR_NAME_NAME", "sRAMFirmwareRev", "RAM Firmware Revision"},
    {"ATTR_NAME_NAME", "sROMFirmwareRev", "ROM Firmware Revision"},
    {"ATTR_NAME_NAME", "sROMInactiveRev", "ROM Inactive Revision"},
    {"ATTR_NAME_NAME", "wDaughterboardSizeInMB", "Cache Size In MiB"},
    {"ATTR_NAME_NAME", "dwMaximumSafeFullStripeSizeMB", "Maximum Safe Full Stripe Size MiB"},
    {"ATTR_NAME_NAME", "wTotalMemorySize", "Total Cache Memory Size"},
    {"ATTR_NAME_NAME", "wTotalAvailableMemorySize", "Total Controller Memory Size"},
    {"ATTR_NAME_NAME", "sOptionRomFWRev", "Option ROM Version"},
    {"ATTR_NAME_NAME", "wOptionRomFWBuild", "Option ROM Build"},
    {"ATTR_NAME_NAME", "sHBAFirmwareRev", "HBA Firmware Version"},
    {"ATTR_NAME_NAME", "sHBAModeOptionROMRev", "HBA Mode Option ROM Version"},
    {"ATTR_NAME_NAME", "bSenseCode", "ASC"},
    {"ATTR_NAME_NAME", "bQualifier", "ASCQ"},
    {"ATTR_NAME_NAME", "dwPowerModeOperational", "Pending Power Mode"},
    {"ATTR_NAME_NAME", "dwPowerModeConfigured", "Current Power Mode"},
};

// Wraps one of the row arrays for kTables. Taking the array by reference lets the compiler deduce
// N, so adding or removing a row adjusts the length without a second edit; kV7 gives 2 and kV6
// gives 5. A plain pointer parameter would lose the length, and the count would have to be kept by
// hand. An array of length zero can't be passed, since C++ has no such type, so a subject without
// rows has to be left out of kTables altogether.
template <std::size_t N>
constexpr DisplayValueTable table(const char* label, const DisplayValueRow (&rows)[N])
{
    // The members are filled by position, so the order of label, rows and length has to follow
    // their order in DisplayValueTable. The rows are referred to, not copied, and must outlive the
    // returned table. The arrays above meet this because they have static storage; an array local
    // to a function would not. Being constexpr, the function lets kTables be computed at compile
    // time.
    return DisplayValueTable{label, rows, N};
}

// No pair of name and raw value occurs twice, within a table or across them, so the order of the
// tables does not decide which text an exact match finds. The same name may still span tables:
// ATTR_NAME_NAME keys structures in V14 and members in V15. V8 and V9 share raw values but word
// them differently, "SAS Solid State" against "SAS SSD". The names in V12 are the very texts that
// V15 gives for dwPowerModeOperational and dwPowerModeConfigured, so rewording one of those in V15
// calls for the same change in V12.
constexpr DisplayValueTable kTables[] = {
    table("V1", kV1), table("V2", kV2), table("V3", kV3), table("V4", kV4), table("V5", kV5), table("V6", kV6), table("V7", kV7), table("V8", kV8), table("V9", kV9), table("V10", kV10), table("V11", kV11), table("V12", kV12), table("V13", kV13), table("V14", kV14), table("V15", kV15),
};

} // namespace

// Returns the name list and writes its length, at present 19, into the parameter, whose previous
// value is neither read nor kept. The pointer refers to static data: it stays valid for the whole
// run, and the caller must not free it. The array is not visible outside this file, so this
// function is the way to it, and the rows can be rearranged or extended without touching the
// callers as long as they rely on the count.
const DisplayNameRow* displayNameRows(std::size_t& count)
{
    // Total size divided by the size of one row gives the number of rows, and it follows the list
    // when a row is added. This works because kDisplayNames is still an array here; applied to the
    // returned pointer, the same expression would measure the pointer. The list has no closing
    // null row, so a loop over it has to stop at this count.
    count = sizeof(kDisplayNames) / sizeof(kDisplayNames[0]);
    return kDisplayNames;
}

// Gives access to the value translations in two levels. The count written here is the number of
// tables, 15 at present, and not the number of rows; how many rows a table has is stored in the
// table itself. A search therefore needs two loops, the outer one bounded by this count and the
// inner one by the length that table() recorded, for example 2 for V10. As with the name list, the
// memory is static and stays with this file.
const DisplayValueTable* displayValueTables(std::size_t& count)
{
    // A new array of rows becomes visible to callers only once it has an entry in kTables; from
    // then on this count includes it without further change. Defining the array alone has no
    // effect on what is returned here.
    count = sizeof(kTables) / sizeof(kTables[0]);
    return kTables;
}

} // namespace KVXSDL_PRIVATE
