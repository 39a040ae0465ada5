// Array and storage enclosure status messages.
#include "diaglib/present/StatusTables.h"

namespace KVXSDL_PRIVATE {

namespace {

namespace Group = ArrayEnclosureGroup;

// Maps attribute values of arrays and storage enclosures to a severity and a message; the order of
// reporting comes from the group lists in arrayStatus and storageEnclosureStatus, not from here.
// Both ask for the first match in a group, so a group yields at most one message and rows that
// should be reported together need different groups. This matters in Role, which tests two
// attributes: a primary split-mirror array with unaligned logical drives gets the Info text on its
// role and not the alignment warning below it. The other groups each test a single attribute
// against distinct values, so their row order has no effect.
constexpr StatusRow kRows[] = {
    {Group::ArrayState, "ATTR_NAME_STATUS", StatusMatch::Is, "ATTR_VALUE_STATUS_FAILED", StatusSeverity::Critical,
     "Array Status: The array has failed"},
    {Group::ArrayState, "ATTR_NAME_STATUS", StatusMatch::Is,
     "ATTR_VALUE_STATUS_HAS_ERASING_DRIVE", StatusSeverity::Warning,
     "The array currently has a drive erase operation queued, running, stopped or completed on a "
         "logical or physical drive"},
    {Group::ArrayState, "ATTR_NAME_STATUS", StatusMatch::Is,
     "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE", StatusSeverity::Info,
     "Array Status: The array contains one logical drive that is undergoing offline rapid parity "
         "initialization. Some operations on this array will be unavailable until the rapid parity "
         "initialization process completes."},
    {Group::ArrayState, "ATTR_NAME_STATUS", StatusMatch::Is,
     "ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL", StatusSeverity::Warning,
     "Array Status: The array has a spare drive assigned which is smaller than the smallest data "
         "drive in the array. Some operations in the array will not be available."},
    {Group::Gaps, "ATTR_NAME_ARRAY_HAS_GAPS", StatusMatch::Is,
     "ATTR_VALUE_ARRAY_HAS_GAPS_TRUE", StatusSeverity::Warning,
     "Array Status: The array contains at least one free space fragment before or between logical "
         "drives. This condition does not affect the reliability or performance of existing logical "
         "drives. However, some array and logical drive operations will be unavailable until the space is "
         "consolidate and reclaimed.  Run the Consolidate Array Free Space operation."},
    {Group::ArrayPathFailure, "ATTR_NAME_MULTI_DOMAIN_STATUS", StatusMatch::Is,
     "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE", StatusSeverity::Warning,
     "Redundant Path Failure: Multi-domain path failure"},
    {Group::Role, "ATTR_NAME_ARRAY_TYPE", StatusMatch::Is,
     "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY", StatusSeverity::Info,
     "Array Status: This is the primary array in a split mirror backup set. Some operations on this "
         "array are not allowed"},
    {Group::Role, "ATTR_NAME_ARRAY_TYPE", StatusMatch::Is,
     "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP", StatusSeverity::Info,
     "Array Status: This is a split mirror backup array. Some operations on this array are not "
         "allowed."},
    {Group::Role, "ATTR_NAME_ARRAY_TYPE", StatusMatch::Is,
     "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN", StatusSeverity::Warning,
     "Array Status: This is a split mirror backup array with a missing primary array. The array must "
         "be either activated or deleted."},
    {Group::Role, "ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES", StatusMatch::Is,
     "ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE", StatusSeverity::Warning,
     "Array Status: This array contains at least one logical drive which is not aligned to the "
         "optimal physical drive block size."},
    {Group::Paths, "ATTR_NAME_MULTI_DOMAIN_STATUS", StatusMatch::Is,
     "ATTR_VALUE_MULTI_DOMAIN_STATUS_CABLING_NOT_RECOMMENDED", StatusSeverity::Warning,
     "Redundant Path Failure: Warning: Redundant I/0 modules of this storage box are not cabled in a "
         "recommened configuration."},
    {Group::Paths, "ATTR_NAME_MULTI_DOMAIN_STATUS", StatusMatch::Is,
     "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE", StatusSeverity::Warning,
     "Redundant Path Failure: Multi-domain path failure"},
    {Group::PowerSupplies, "ATTR_NAME_POWER_SUPPLY_STATUS", StatusMatch::Is,
     "ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED", StatusSeverity::Warning,
     "Warning: One or more redundant power supplies in this enclosure has failed or is not plugged in "
         "correctly."},
    {Group::Temperature, "ATTR_NAME_TEMPERATURE_STATUS", StatusMatch::Is,
     "ATTR_VALUE_TEMPERATURE_STATUS_CRITICAL_CONDITION", StatusSeverity::Critical,
     "The enclosure is reporting a critical temperature status condition. Power off the enclosure "
         "immediately."},
    {Group::Temperature, "ATTR_NAME_TEMPERATURE_STATUS", StatusMatch::Is,
     "ATTR_VALUE_TEMPERATURE_STATUS_WARNING_CONDITION", StatusSeverity::Warning,
     "Warning: The enclosure is reporting a high temperature status."},
    {Group::Fans, "ATTR_NAME_FAN_STATUS", StatusMatch::Is, "ATTR_VALUE_FAN_STATUS_FAILURE", StatusSeverity::Critical,
     "One or more fans have failed."},
    {Group::Fans, "ATTR_NAME_FAN_STATUS", StatusMatch::Is, "ATTR_VALUE_FAN_STATUS_DEGRADED", StatusSeverity::Warning,
     "One or more fans is in a degraded state."},
};

} // namespace

// A namespace-scope const has internal linkage unless an earlier declaration makes it extern, so
// the include of StatusTables.h is what lets ArrayEnclosureStatus.cpp link to this table; kRows
// itself stays private to this file. The path-failure value is listed twice, under
// ArrayPathFailure for arrays and under Paths for enclosures, because each function reads its own
// groups; a change of wording or severity belongs in both rows. Messages end up keyed by their
// text, so two rows with one text give a device one entry, not two. A value without a row, such as
// a healthy status, gives no message.
const StatusTable kArrayEnclosureStatusRows = statusTable(kRows);

} // namespace KVXSDL_PRIVATE
