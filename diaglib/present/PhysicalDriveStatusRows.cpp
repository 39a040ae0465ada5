// Physical drive status messages.
#include "diaglib/present/StatusTables.h"

namespace KVXSDL_PRIVATE {

namespace {

namespace Group = PhysicalDriveGroup;

// A row ties an attribute and one of its values to a severity and the text to show. Rows of one
// group stand together, and where a group mixes both kinds, the Otherwise row comes after the Is
// rows, so reading downwards meets the specific texts first. Erase, for example, names five values
// and ends with a general text for the rest; State has no such ending, so a value it doesn't list
// has no text here. An Otherwise row holds nullptr as its value, and the five usage groups from
// DaysAndFivePercent to TwoPercent hold nullptr as the attribute too, so test both before building
// a string.
constexpr StatusRow kRows[] = {
    {Group::State, "ATTR_NAME_STATUS", StatusMatch::Is, "ATTR_VALUE_STATUS_FAILED", StatusSeverity::Critical,
     "The physical drive has failed."},
    {Group::State, "ATTR_NAME_STATUS", StatusMatch::Is, "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE", StatusSeverity::Warning,
     "Physical Drive State: Predictive failure. This physical drive is predicted to fail soon."},
    {Group::State, "ATTR_NAME_STATUS", StatusMatch::Is, "ATTR_VALUE_STATUS_REBUILDING", StatusSeverity::Warning,
     "Physical Drive State: The data on the physical drive is being rebuilt."},
    {Group::State, "ATTR_NAME_STATUS", StatusMatch::Is, "ATTR_VALUE_STATUS_SIZE_NOT_VALID", StatusSeverity::Warning,
     "Physical Drive State: This drive is not supported for configuration by this version of "
         "controller firmware."},
    {Group::Erase, "ATTR_NAME_ERASE_STATUS", StatusMatch::Is,
     "ATTR_VALUE_ERASE_STATUS_ERASING", StatusSeverity::Warning,
     "Drive Offline due to Erase Operation: The physical drive is offline and currently being erased."},
    {Group::Erase, "ATTR_NAME_ERASE_STATUS", StatusMatch::Is,
     "ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE", StatusSeverity::Warning,
     "Drive Offline due to Erase Operation: The physical drive is currently queued for erase."},
    {Group::Erase, "ATTR_NAME_ERASE_STATUS", StatusMatch::Is,
     "ATTR_VALUE_ERASE_STATUS_COMPLETED", StatusSeverity::Warning,
     "Drive Offline due to Erase Operation: The physical drive is offline and the erase process has "
         "completed. The drive may now be brought online through the re-enable erased drive command in "
         "TBX."},
    {Group::Erase, "ATTR_NAME_ERASE_STATUS", StatusMatch::Is,
     "ATTR_VALUE_ERASE_STATUS_ABORTED", StatusSeverity::Warning,
     "Drive Offline due to Erase Operation: The physical drive is offline and the erase process has "
         "been aborted. The drive may now be brought online through the re-enable erased drive command in "
         "TBX."},
    {Group::Erase, "ATTR_NAME_ERASE_STATUS", StatusMatch::Is, "ATTR_VALUE_ERASE_STATUS_FAILED", StatusSeverity::Warning,
     "Drive Offline due to Erase Operation: The physical drive is offline and the erase process has "
         "been failed. The drive may now be brought online through the re-enable erased drive command in "
         "TBX."},
    {Group::Erase, "ATTR_NAME_ERASE_STATUS", StatusMatch::Otherwise, nullptr, StatusSeverity::Warning,
     "Drive Offline due to Erase Operation: The physical drive is offline from having an erase in "
         "progress."},
    {Group::Support, "ATTR_NAME_VORN_SUPPORT", StatusMatch::Is,
     "ATTR_VALUE_VORN_SUPPORT_SATA_DRIVE_NOT_SUPPORTED", StatusSeverity::Critical,
     "Physical Drive State: SATA drives are not supported for configuration and should be "
         "disconnected from this controller."},
    {Group::Support, "ATTR_NAME_VORN_SUPPORT", StatusMatch::Is,
     "ATTR_VALUE_VORN_SUPPORT_SINGLE_PORTED_DRIVE_NOT_SUPPORTED", StatusSeverity::Critical,
     "Physical Drive State: Single-ported drives are not supported for configuration and should be "
         "disconnected from this controller."},
    {Group::Support, "ATTR_NAME_VORN_SUPPORT", StatusMatch::Is,
     "ATTR_VALUE_VORN_SUPPORT_SMALLER_CAPACITY_DRIVE_NOT_SUPPORTED", StatusSeverity::Critical,
     "Physical Drive State: This drive is smaller in size than the drive it is replacing.  It is not "
         "supported for configuration and should be disconnected from this controller."},
    {Group::Support, "ATTR_NAME_VORN_SUPPORT", StatusMatch::Is,
     "ATTR_VALUE_VORN_SUPPORT_UNRECOGNIZED_DRIVE", StatusSeverity::Critical,
     "Physical Drive State: This drive is unrecognizable. It is not supported for configuration and "
         "should be disconnected from this controller."},
    {Group::Support, "ATTR_NAME_VORN_SUPPORT", StatusMatch::Is,
     "ATTR_VALUE_VORN_SUPPORT_UNSUPPORTED_CONFIGURATION_DATA_ON_DRIVE", StatusSeverity::Critical,
     "Physical Drive State: This drive contains unsupported configuration data. It cannot be used for "
         "configuration and should be disconnected from this controller."},
    {Group::Support, "ATTR_NAME_VORN_SUPPORT", StatusMatch::Otherwise, nullptr, StatusSeverity::Critical,
     "Physical Drive State: This drive is not supported for configuration and should be disconnected "
         "from this controller."},
    {Group::PathFailure, "ATTR_NAME_MULTI_DOMAIN_STATUS", StatusMatch::Is,
     "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE", StatusSeverity::Warning,
     "Redundant Path Failure: The physical drive is degraded due to the loss of a redundant path."},
    {Group::UnsupportedMember, "ATTR_NAME_UNSUPPORTED_CONFIG_MEMBER", StatusMatch::Is,
     "ATTR_VALUE_UNSUPPORTED_CONFIG_MEMBER_TRUE", StatusSeverity::Warning,
     "This physical drive is part of a logical drive that is not supported by the current "
         "configuration. Any configuration command (e.g. logical drive creation, array expansion, etc.) "
         "or modification to the controller will result in the loss of all existing data on the disabled "
         "logical drive(s)."},
    {Group::WearOut, "ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT", StatusMatch::Is,
     "ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_TRUE", StatusSeverity::Warning,
     "SSD has reached the maximum rated usage limit for writes (wearout) and should be replaced "
         "immediately."},
    {Group::DaysAndFivePercent, nullptr, StatusMatch::Otherwise, nullptr, StatusSeverity::Info,
     "SSD has less than 5% of usage remaining before wearout. It has less than an estimated 56 days "
         "before it reaches the maximum usage limit and should be replaced as soon as possible."},
    {Group::DaysAndTwoPercent, nullptr, StatusMatch::Otherwise, nullptr, StatusSeverity::Info,
     "SSD has less than 2% of usage remaining before wearout. It has less than an estimated 56 days "
         "before it reaches the maximum usage limit and should be replaced as soon as possible."},
    {Group::Days, nullptr, StatusMatch::Otherwise, nullptr, StatusSeverity::Info,
     "SSD has less than an estimated 56 days before it reaches the maximum usage limit for writes "
         "(wearout) and should be replaced as soon as possible."},
    {Group::FivePercent, nullptr, StatusMatch::Otherwise, nullptr, StatusSeverity::Info,
     "SSD has less than 5% usage remaining before wearout."},
    {Group::TwoPercent, nullptr, StatusMatch::Otherwise, nullptr, StatusSeverity::Info,
     "SSD has less than 2% usage remaining before wearout."},
    {Group::LogFull, "ATTR_NAME_EXINFO_LOG_FULL", StatusMatch::Is,
     "ATTR_VALUE_EXINFO_LOG_FULL_TRUE", StatusSeverity::Warning,
     "The Wendle Wear Gauge log is full. Wear Gauge parameters are not available."},
    {Group::DriveAuthentication, "ATTR_NAME_DRIVE_AUTHENTICATION_STATUS", StatusMatch::Is,
     "ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL", StatusSeverity::Warning,
     "Drive authentication failed. The device failed at least one test and cannot be authenticated as "
         "a genuine Zorvik device. I/O operations to the device will not be affected, but the Brisnel "
         "controller will not control the LEDs to this device."},
    {Group::DriveAuthentication, "ATTR_NAME_DRIVE_AUTHENTICATION_STATUS", StatusMatch::Is,
     "ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL_RESULT0", StatusSeverity::Warning,
     "Drive authentication failed. The device failed the first test and cannot be authenticated as a "
         "genuine Zorvik device. I/O operations to the device will not be affected, but the Brisnel "
         "controller will not control the LEDs to this device."},
    {Group::DriveAuthentication, "ATTR_NAME_DRIVE_AUTHENTICATION_STATUS", StatusMatch::Is,
     "ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL_RESULT1", StatusSeverity::Warning,
     "Drive authentication failed. The device failed the second test and cannot be authenticated as a "
         "genuine Zorvik device. I/O operations to the device will not be affected but the Brisnel "
         "controller will not control the LEDs to this device."},
    {Group::CarrierAuthentication, "ATTR_NAME_CARRIER_AUTHENTICATION_STATUS", StatusMatch::Is,
     "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_NO_COMMUNICATION", StatusSeverity::Warning,
     "Authentication on this drive carrier failed due to a communication error. This may not be an "
         "authentic Zorvik carrier. I/O operations to the device will not be affected, but the Brisnel "
         "controller will not control the LEDs to this device."},
    {Group::CarrierAuthentication, "ATTR_NAME_CARRIER_AUTHENTICATION_STATUS", StatusMatch::Is,
     "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_FAIL", StatusSeverity::Warning,
     "Device carrier authentication failed. This is not an authentic Zorvik carrier. I/O operations "
         "to the device will not be affected, but the Brisnel controller will not control the LEDs to "
         "this device."},
    {Group::MaskedForConfiguration, "ATTR_NAME_MASKED_FROM_HBA_HAS_RIS", StatusMatch::Is,
     "ATTR_VALUE_MASKED_FROM_HBA_HAS_RIS_TRUE", StatusSeverity::Warning,
     "The drive contains Brisnel or Ostquin configuration data and has been disabled in order to "
         "protect the configuration data. Please run the \"Clear configuration data\" command on the drive "
         "to re-enable it."},
    {Group::DriveKey, "ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY", StatusMatch::Is,
     "ATTR_VALUE_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY_TRUE", StatusSeverity::Critical,
     "The Drive Key received from RMGP or found in CSP NVRAM was the wrong value and did not decrypt "
         "the encryption-related parameters stored in the controller for this drive."},
    {Group::DriveKey, "ATTR_NAME_ENCRYPTION_UNABLE_TO_DECRYPT_KEK", StatusMatch::Is,
     "ATTR_VALUE_ENCRYPTION_UNABLE_TO_DECRYPT_KEK_TRUE", StatusSeverity::Critical,
     "The Drive Key received from RMGP could not be decrypted using the Drive Key that corresponds to "
         "this drive."},
    {Group::DriveKey, "ATTR_NAME_ENCRYPTION_KEK_NOT_FOUND", StatusMatch::Is,
     "ATTR_VALUE_ENCRYPTION_KEK_NOT_FOUND_TRUE", StatusSeverity::Critical,
     "The Drive Key was not found on the remote key manager for this drive."},
    {Group::DriveKey, "ATTR_NAME_ENCRYPTION_KEK_NOT_RETRIEVED_FROM_ZULK_CONNECTION_ISSUE", StatusMatch::Is,
     "ATTR_VALUE_ENCRYPTION_KEK_NOT_RETRIEVED_FROM_ZULK_CONNECTION_ISSUE_TRUE", StatusSeverity::Critical,
     "The Drive Key was not retrieved from the remote key manager due to connection issues for for "
         "this drive."},
};

} // namespace

// The array is passed whole, so no row count is written here that an added row could put out of
// step. It must be defined above this line, because its length is part of its type. kRows sits in
// the unnamed namespace and can't be named from another source file, which leaves this object as
// the way to reach the rows. A const object at namespace scope is itself private to its source
// file unless an earlier declaration marks it extern, so the declaration other files use has to
// come before this definition.
const StatusTable kPhysicalDriveStatusRows = statusTable(kRows);

// Fixed lead of a sentence that is finished at run time, which is why it is kept apart from the
// rows above, whose texts are complete as they stand. The trailing blank is part of the text: a
// model M1 put straight after it reads "Drive model: M1", and without the blank the colon and the
// model would run together. The second const fixes the pointer as well as the characters, so the
// name can't be pointed at another text later.
const char* const kFirmwareUpdateText = "Firmware update recommended. Drive model: ";
// Shaped to follow directly after a drive model: the leading full stop closes the sentence begun
// by kFirmwareUpdateText, and the trailing blank leaves room for the version. With model M1 and
// version 2 the joined pieces read "Firmware update recommended. Drive model: M1. Minimum required
// firmware version: 2". A full stop or blank added between the pieces by the code that joins them
// would therefore show up twice.
const char* const kFirmwareMinimumText = ". Minimum required firmware version: ";

} // namespace KVXSDL_PRIVATE
