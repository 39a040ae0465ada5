// The status messages of arrays (state, free-space fragments, lost path,
// split-mirror role before misalignment) and storage enclosures (paths,
// power supplies, temperature, fans).
#include "tests/diaglib/present/StatusDevices.h"
#include "tests/diaglib/StatusTexts.h"

#include <gtest/gtest.h>

namespace {

using namespace DiagLibTest;
using namespace StatusText;

const std::string C = "Critical", W = "Warning", I = "Info";

// State, gaps and path are judged independently, so one array can carry several messages. Role and
// misalignment are not independent: a split-mirror role is reported in place of the misalignment.
TEST(ArrayStatusMessages, StateGapsPathAndRole)
{
    const std::string type = "ATTR_NAME_ARRAY_TYPE", gaps = "ATTR_NAME_ARRAY_HAS_GAPS",
                      unaligned = "ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES";
    const std::string unalignedTrue = "ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE";
    // Each row gives a name, the attributes set and the full set of expected messages, where an
    // empty set means that nothing may be reported. A failed array with gaps yields both a
    // critical and a warning message. A primary that is also misaligned yields only the role
    // notice, while a data array has no role message and so shows the misalignment.
    const std::vector<StatusCase> cases = {
        {"OK", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}}, {}},
        {"failed with gaps", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}, {gaps, "ATTR_VALUE_ARRAY_HAS_GAPS_TRUE"}},
         {{ArrayFailed, C}, {ArrayGaps, W}}},
        {"erasing", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_ERASING_DRIVE"}}, {{ArrayErasing, W}}},
        {"initializing", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE"}},
         {{ArrayInitializing, I}}},
        {"spare too small", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL"}},
         {{ArraySpareTooSmall, W}}},
        {"no gaps", {{gaps, "ATTR_VALUE_ARRAY_HAS_GAPS_FALSE"}}, {}},
        {"lost path", {{"ATTR_NAME_MULTI_DOMAIN_STATUS", "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE"}},
         {{PathFailure, W}}},
        {"primary before misalignment",
         {{type, "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY"}, {unaligned, unalignedTrue}}, {{ArrayPrimary, I}}},
        {"backup", {{type, "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP"}, {unaligned, unalignedTrue}},
         {{ArrayBackup, I}}},
        {"orphan", {{type, "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN"}}, {{ArrayBackupOrphan, W}}},
        {"misaligned", {{unaligned, unalignedTrue}}, {{ArrayUnaligned, W}}},
        {"a data array misaligned", {{type, "ATTR_VALUE_ARRAY_TYPE_DATA"}, {unaligned, unalignedTrue}},
         {{ArrayUnaligned, W}}},
        {"aligned without a type", {{unaligned, "ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_FALSE"}}, {}},
        {"nothing", {}, {}},
    };
    // The device type is passed once for the whole table, which is why no row names it.
    expectStatus("ATTR_VALUE_TYPE_ARRAY", cases);
}

// Four separate readings, each with its own message. Heat and fans can fail together, and then
// both messages are expected, each with its own severity.
TEST(StorageEnclosureStatusMessages, PathsPowerTemperatureAndFans)
{
    const std::string paths = "ATTR_NAME_MULTI_DOMAIN_STATUS", power = "ATTR_NAME_POWER_SUPPLY_STATUS",
                      heat = "ATTR_NAME_TEMPERATURE_STATUS", fans = "ATTR_NAME_FAN_STATUS";
    // Of the power supply values, only the degraded one warns; a supply that is not redundant at
    // all is reported as nothing. The lost path uses the same message constant as the array test,
    // so the two devices must word it alike. The last row sets the attribute that makes an array
    // critical and expects silence, since an enclosure is not judged by it.
    const std::vector<StatusCase> cases = {
        {"cabling", {{paths, "ATTR_VALUE_MULTI_DOMAIN_STATUS_CABLING_NOT_RECOMMENDED"}}, {{EnclosureCabling, W}}},
        {"lost path as on an array", {{paths, "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE"}}, {{PathFailure, W}}},
        {"power degraded", {{power, "ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED"}},
         {{EnclosurePowerSupplies, W}}},
        {"critical heat and failed fans",
         {{heat, "ATTR_VALUE_TEMPERATURE_STATUS_CRITICAL_CONDITION"}, {fans, "ATTR_VALUE_FAN_STATUS_FAILURE"}},
         {{EnclosureCriticalTemperature, C}, {EnclosureFansFailed, C}}},
        {"warm and degraded fans",
         {{heat, "ATTR_VALUE_TEMPERATURE_STATUS_WARNING_CONDITION"}, {fans, "ATTR_VALUE_FAN_STATUS_DEGRADED"}},
         {{EnclosureHighTemperature, W}, {EnclosureFansDegraded, W}}},
        {"all well",
         {{paths, "ATTR_VALUE_MULTI_DOMAIN_STATUS_OK"},
          {power, "ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT"},
          {heat, "ATTR_VALUE_TEMPERATURE_STATUS_OK"},
          {fans, "ATTR_VALUE_FAN_STATUS_OK"}},
         {}},
        {"not redundant", {{power, "ATTR_VALUE_POWER_SUPPLY_STATUS_NOT_REDUNDANT"}}, {}},
        {"nothing", {}, {}},
        {"an array's state is not the enclosure's", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}, {}},
    };
    expectStatus("ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", cases);
}

} // namespace
