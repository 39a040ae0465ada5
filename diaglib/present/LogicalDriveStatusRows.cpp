// Logical drive status messages.
#include "diaglib/present/StatusTables.h"

namespace KVXSDL_PRIVATE {

namespace {

namespace Group = LogicalDriveGroup;

constexpr StatusRow kRows[] = {
    {Group::Parity, "ATTR_NAME_STATUS", StatusMatch::Is, "ATTR_VALUE_STATUS_RPI_IN_PROGRESS", StatusSeverity::Warning,
     "Logical drive state: Offline rapid parity initialization is currently in progress on this "
         "logical drive. The logical drive will not be available to the operating system until the "
         "initialization process completes.  Most operations on the logical drive will not be available "
         "while the initialization process is in progress."},
    {Group::Parity, "ATTR_NAME_STATUS", StatusMatch::Is, "ATTR_VALUE_STATUS_RPI_QUEUED", StatusSeverity::Warning,
     "Logical drive state: Queued for offline parity initialization. The logical drive will not be "
         "available to the operating system until the initialization process completes. Most operations "
         "on the logical drive will not be available while the initialization is queued or in progress."},
    {Group::Parity, "ATTR_NAME_PARITY_INITIALIZATION_STATUS", StatusMatch::Is,
     "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS", StatusSeverity::Info,
     "Logical drive state: Background parity initialization is currently in progress on this logical "
         "drive.  When background parity initialization completes, the performance of the logical drive "
         "will improve."},
    {Group::Parity, "ATTR_NAME_PARITY_INITIALIZATION_STATUS", StatusMatch::Is,
     "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_NOT_STARTED", StatusSeverity::Info,
     "Logical drive state: Background parity initialization is currently queued on this logical "
         "drive.  Background parity initialization will start when I/O is performed on the drive.  When "
         "background parity initialization completes, the performance of the logical drive will improve."},
    {Group::State, "ATTR_NAME_STATUS", StatusMatch::Is,
     "ATTR_VALUE_STATUS_DISABLED_FROM_SCSI_ID_CONFLICT", StatusSeverity::Critical,
     "Logical drive state: The logical drive is disabled from a SCSI ID conflict."},
    {Group::State, "ATTR_NAME_STATUS", StatusMatch::Is,
     "ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED", StatusSeverity::Critical,
     "Logical drive state: A physical drive is improperly connected. To correct this problem, check "
         "the data and power connections to the physical drive."},
    {Group::State, "ATTR_NAME_STATUS", StatusMatch::Is, "ATTR_VALUE_STATUS_EXPANDING", StatusSeverity::Warning,
     "Logical drive state: The current array controller is performing capacity expansion, extension, "
         "or migration on this logical drive."},
    {Group::State, "ATTR_NAME_STATUS", StatusMatch::Is, "ATTR_VALUE_STATUS_FAILED", StatusSeverity::Critical,
     "Logical drive state: This logical drive has failed and cannot be used.  All data on this "
         "logical drive has been lost."},
    {Group::State, "ATTR_NAME_STATUS", StatusMatch::Is,
     "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_ENCRYPTION_OFF", StatusSeverity::Critical,
     "Logical drive state: This logical drive is offline. Encryption is turned off for the encrypted "
         "volume."},
    {Group::State, "ATTR_NAME_STATUS", StatusMatch::Is,
     "ATTR_VALUE_STATUS_UNSUPPORTED_ON_THIS_CONTROLLER", StatusSeverity::Critical,
     "Logical drive state: This logical drive is unsupported on this controller. Host access to this "
         "volume is denied. Volume may still be deleted/reconfigured with data loss."},
    {Group::State, "ATTR_NAME_STATUS", StatusMatch::Is,
     "ATTR_VALUE_STATUS_HARDWARE_HAS_OVERHEATED", StatusSeverity::Critical,
     "Logical drive state: A hardware device has overheated."},
    {Group::State, "ATTR_NAME_STATUS", StatusMatch::Is,
     "ATTR_VALUE_STATUS_HARDWARE_IS_OVERHEATING", StatusSeverity::Warning,
     "Logical drive state: A hardware device is overheating."},
    {Group::State, "ATTR_NAME_STATUS", StatusMatch::Is, "ATTR_VALUE_STATUS_INTERIM_RECOVERY", StatusSeverity::Warning,
     "Logical drive state: The current array controller has a bad or missing drive. This logical "
         "drive is operating in interim recovery mode with reduced performance and a further physical "
         "drive failure may result in data loss depending on the fault tolerance."},
    {Group::State, "ATTR_NAME_STATUS", StatusMatch::Is, "ATTR_VALUE_STATUS_NOT_CONFIGURED", StatusSeverity::Warning,
     "Logical drive state: The logical drive is not configured."},
    {Group::State, "ATTR_NAME_STATUS", StatusMatch::Is, "ATTR_VALUE_STATUS_NOT_YET_AVAILABLE", StatusSeverity::Warning,
     "Logical drive state: The logical drive is not yet available."},
    {Group::State, "ATTR_NAME_STATUS", StatusMatch::Is, "ATTR_VALUE_STATUS_EJECTED", StatusSeverity::Warning,
     "Logical drive state: The logical drive is offline from being ejected."},
    {Group::Erase, "ATTR_NAME_ERASE_STATUS", StatusMatch::Absent, nullptr, StatusSeverity::Warning,
     "Logical drive state: The logical drive is offline from having an erase in progress."},
    {Group::Erase, "ATTR_NAME_ERASE_STATUS", StatusMatch::Is,
     "ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE", StatusSeverity::Warning,
     "Logical drive state: The logical drive is queued for erase."},
    {Group::Erase, "ATTR_NAME_ERASE_STATUS", StatusMatch::Otherwise, nullptr, StatusSeverity::Warning,
     "Drive Offline due to Erase Operation: The logical drive is offline from having an erase in "
         "progress."},
    {Group::State, "ATTR_NAME_STATUS", StatusMatch::Is,
     "ATTR_VALUE_STATUS_QUEUED_FOR_EXPANSION", StatusSeverity::Warning,
     "Logical drive state: The logial drive is queued for expansion"},
    {Group::State, "ATTR_NAME_STATUS", StatusMatch::Is, "ATTR_VALUE_STATUS_READY_FOR_RECOVERY", StatusSeverity::Warning,
     "Logical drive state: The logical drive is queued for rebuilding"},
    {Group::State, "ATTR_NAME_STATUS", StatusMatch::Is, "ATTR_VALUE_STATUS_RECOVERING", StatusSeverity::Warning,
     "The array controller is rebuilding this logical drive"},
    {Group::State, "ATTR_NAME_STATUS", StatusMatch::Is,
     "ATTR_VALUE_STATUS_WRONG_DRIVE_REPLACED", StatusSeverity::Critical,
     "A physical drive has been incorrectly replaced. Return the original drive to its slot and "
         "replace the drive that failed."},
    {Group::StripeLockUp, "ATTR_NAME_STATE", StatusMatch::Is,
     "ATTR_VALUE_STATE_POTENTIAL_STRIPE_SIZE_LOCK_UP", StatusSeverity::Warning,
     "Logical drive state: This logical drive has a high physical drive count as well as a high strip "
         "size value such that a controller lock up could occur. It is recommended that the stripe size "
         "be migrated to a lower value."},
    {Group::PathFailure, "ATTR_NAME_MULTI_DOMAIN_STATUS", StatusMatch::Is,
     "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE", StatusSeverity::Warning,
     "Redundant Path Failure: The logical drive is degraded due to the loss of a redundant path."},
    {Group::StripeLockUpAgain, "ATTR_NAME_STATE", StatusMatch::Is,
     "ATTR_VALUE_STATE_POTENTIAL_STRIPE_SIZE_LOCK_UP", StatusSeverity::Warning,
     "This logical drive has a high physical drive count as well as a high strip size value such that "
         "a controller lock up could occur. It is recommended that the stripe size be migrated to a lower "
         "value."},
    {Group::Hidden, nullptr, StatusMatch::Otherwise, nullptr, StatusSeverity::Info,
     "This logical drive is hidden and not accessible from the operating system."},
    {Group::Orphan, "ATTR_NAME_LOGICAL_DRIVE_TYPE", StatusMatch::Is,
     "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN", StatusSeverity::Warning,
     "This logical drive is a backup drive whose primary drive cannot be matched. This may happen "
         "after settings are changed on the primary drive."},
    {Group::Misaligned, nullptr, StatusMatch::Otherwise, nullptr, StatusSeverity::Warning,
     "Logical drive state: This logical drive is not aligned to the array's optimal physical drive "
         "block size. Performance of this logical drive will be degraded until it is re-aligned using the "
         "Zorvik Halvek Administrator."},
};

} // namespace

const StatusTable kLogicalDriveStatusRows = statusTable(kRows);

} // namespace KVXSDL_PRIVATE
