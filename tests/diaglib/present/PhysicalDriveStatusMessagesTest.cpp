// A physical drive's status messages: its state with the erase and support
// fallbacks, and the tests that run whatever the state: path, unsupported
// member, wear with its precedence, wear-gauge log, authentication, the
// composed firmware text, configuration data and the drive keys.
#include "tests/diaglib/present/StatusDevices.h"
#include "tests/diaglib/StatusTexts.h"

#include <gtest/gtest.h>

namespace {

using namespace DiagLibTest;
using namespace StatusText;

const std::string C = "Critical", W = "Warning", I = "Info";
const std::string kStatus = "ATTR_NAME_STATUS";

// Fixes the device type for every table below, so a row lists only the attributes that matter to
// it.
void expectCases(const std::vector<StatusCase>& cases) { expectStatus("ATTR_VALUE_TYPE_PHYSICAL_DRIVE", cases); }

// The unnamed namespace keeps this helper local to its source, which lets the logical drive tests
// have one of the same name without a clash at link time.
std::string status(const std::string& value) { return "ATTR_VALUE_STATUS_" + value; }

TEST(PhysicalDriveStatusMessages, StateWithTheEraseAndSupportFallbacks)
{
    // Each of these attributes is read only in support of one state: the erase status under
    // ERASE_IN_PROGRESS and the support reason under NOT_SUPPORTED. A reason on a drive without
    // that state gives no message.
    const std::string erase = "ATTR_NAME_ERASE_STATUS", support = "ATTR_NAME_VORN_SUPPORT";
    // Also used as it stands, for the case without an erase status, which falls back to
    // PdEraseInProgress. So does a value with no text of its own, such as NONE.
    const Attributes erasing = {{kStatus, status("ERASE_IN_PROGRESS")}};
    // Five reasons have their own text. Any other value, even the one ending in SUPPORTED, and a
    // missing reason both fall back to PdNotSupported. The severity is Critical throughout.
    const Attributes unsupported = {{kStatus, status("NOT_SUPPORTED")}};
    // Takes the attributes by value, so each call changes its own copy. By reference, the first
    // row would leave its erase status in the shared base and the later rows, among them the one
    // that expects none, would be spoiled.
    auto with = [](Attributes attributes, const std::string& name, const std::string& value) {
        attributes[name] = value;
        return attributes;
    };
    // The erase outcomes completed, aborted and failed are looked up while the state still says
    // ERASE_IN_PROGRESS, and even a failed erase is a Warning. A state without a row, such as
    // ANYTHING, yields no message instead of a general one. The last case pairs a state with a
    // lost path and expects both messages.
    expectCases({
        {"OK", {{kStatus, status("OK")}}, {}},
        {"a state no row names", {{kStatus, status("ANYTHING")}}, {}},
        {"failed", {{kStatus, status("FAILED")}}, {{PdFailed, C}}},
        {"predictive failure", {{kStatus, status("PREDICTIVE_FAILURE")}}, {{PdPredictiveFailure, W}}},
        {"rebuilding", {{kStatus, status("REBUILDING")}}, {{PdRebuilding, W}}},
        {"size not valid", {{kStatus, status("SIZE_NOT_VALID")}}, {{PdSizeNotValid, W}}},
        {"erasing", with(erasing, erase, "ATTR_VALUE_ERASE_STATUS_ERASING"), {{PdErasing, W}}},
        {"erase queued", with(erasing, erase, "ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE"), {{PdQueuedForErase, W}}},
        {"erase completed", with(erasing, erase, "ATTR_VALUE_ERASE_STATUS_COMPLETED"), {{PdEraseCompleted, W}}},
        {"erase aborted", with(erasing, erase, "ATTR_VALUE_ERASE_STATUS_ABORTED"), {{PdEraseAborted, W}}},
        {"erase failed", with(erasing, erase, "ATTR_VALUE_ERASE_STATUS_FAILED"), {{PdEraseFailed, W}}},
        {"erase of another status", with(erasing, erase, "ATTR_VALUE_ERASE_STATUS_NONE"), {{PdEraseInProgress, W}}},
        {"erase without its status", erasing, {{PdEraseInProgress, W}}},
        {"SATA", with(unsupported, support, "ATTR_VALUE_VORN_SUPPORT_SATA_DRIVE_NOT_SUPPORTED"),
         {{PdSataNotSupported, C}}},
        {"single ported", with(unsupported, support, "ATTR_VALUE_VORN_SUPPORT_SINGLE_PORTED_DRIVE_NOT_SUPPORTED"),
         {{PdSinglePortedNotSupported, C}}},
        {"smaller", with(unsupported, support, "ATTR_VALUE_VORN_SUPPORT_SMALLER_CAPACITY_DRIVE_NOT_SUPPORTED"),
         {{PdSmallerNotSupported, C}}},
        {"unrecognized", with(unsupported, support, "ATTR_VALUE_VORN_SUPPORT_UNRECOGNIZED_DRIVE"),
         {{PdUnrecognized, C}}},
        {"configuration data",
         with(unsupported, support, "ATTR_VALUE_VORN_SUPPORT_UNSUPPORTED_CONFIGURATION_DATA_ON_DRIVE"),
         {{PdUnsupportedConfigurationData, C}}},
        {"another reason", with(unsupported, support, "ATTR_VALUE_VORN_SUPPORT_SUPPORTED"), {{PdNotSupported, C}}},
        {"no reason", unsupported, {{PdNotSupported, C}}},
        {"a reason without the state", {{support, "ATTR_VALUE_VORN_SUPPORT_UNRECOGNIZED_DRIVE"}}, {}},
        {"failed with a lost path",
         {{kStatus, status("FAILED")},
          {"ATTR_NAME_MULTI_DOMAIN_STATUS", "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE"}},
         {{PdFailed, C}, {PdPathFailure, W}}},
    });
}

TEST(PhysicalDriveStatusMessages, WearWithItsPrecedence)
{
    // Three separate attributes feed a single wear message, so unlike the other tests these are
    // weighed against each other and at most one text results.
    const std::string trip = "ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT", days = "ATTR_NAME_EXINFO_HAS_56DAY_WARNING",
                      use = "ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING";
    const std::string tripped = "ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_TRUE",
                      daysLeft = "ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE",
                      five = "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_5PERCENT",
                      two = "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT";
    // A set trip wins and hides the other two, and it alone is a Warning. After it, the days flag
    // joins with the use value into one combined text: days with 5PERCENT gives
    // PdDaysAndFivePercent, not two messages. Days with NONE falls back to PdDays. A trip
    // attribute that is present but FALSE blocks nothing, so 2PERCENT still gives PdTwoPercent.
    expectCases({
        {"worn out over everything", {{trip, tripped}, {days, daysLeft}, {use, five}}, {{PdWearOut, W}}},
        {"days and five percent", {{days, daysLeft}, {use, five}}, {{PdDaysAndFivePercent, I}}},
        {"days and two percent", {{days, daysLeft}, {use, two}}, {{PdDaysAndTwoPercent, I}}},
        {"days alone", {{days, daysLeft}}, {{PdDays, I}}},
        {"days and another use", {{days, daysLeft}, {use, "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_NONE"}},
         {{PdDays, I}}},
        {"five percent", {{use, five}}, {{PdFivePercent, I}}},
        {"two percent", {{use, two}}, {{PdTwoPercent, I}}},
        {"another use", {{use, "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_NONE"}}, {}},
        {"trip not set", {{trip, "ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_FALSE"}, {use, two}},
         {{PdTwoPercent, I}}},
    });
}

TEST(PhysicalDriveStatusMessages, TheOtherTestsEachOnTheirOwn)
{
    // The drive and its carrier are authenticated under different attributes, with different sets
    // of failure values and texts.
    const std::string drive = "ATTR_NAME_DRIVE_AUTHENTICATION_STATUS", carrier = "ATTR_NAME_CARRIER_AUTHENTICATION_STATUS";
    // FAIL_RESULT0 and FAIL_RESULT1 both begin with the plain FAIL value, so a prefix comparison
    // would give PdAuthenticationFailed for all three. The four key flags form no chain of
    // precedence: with all of them set, four Critical messages are expected. State OK adds nothing
    // itself but does not stop the later tests, as the full log shows.
    expectCases({
        {"OK with a full log",
         {{kStatus, status("OK")}, {"ATTR_NAME_EXINFO_LOG_FULL", "ATTR_VALUE_EXINFO_LOG_FULL_TRUE"}},
         {{PdLogFull, W}}},
        {"unsupported member", {{"ATTR_NAME_UNSUPPORTED_CONFIG_MEMBER", "ATTR_VALUE_UNSUPPORTED_CONFIG_MEMBER_TRUE"}},
         {{PdUnsupportedMember, W}}},
        {"authentication", {{drive, "ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL"}}, {{PdAuthenticationFailed, W}}},
        {"first test", {{drive, "ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL_RESULT0"}},
         {{PdAuthenticationFirstTest, W}}},
        {"second test", {{drive, "ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL_RESULT1"}},
         {{PdAuthenticationSecondTest, W}}},
        {"authenticated", {{drive, "ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_OK"}}, {}},
        {"carrier silent", {{carrier, "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_NO_COMMUNICATION"}},
         {{PdCarrierNoCommunication, W}}},
        {"carrier failed", {{carrier, "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_FAIL"}}, {{PdCarrierFailed, W}}},
        {"configuration data", {{"ATTR_NAME_MASKED_FROM_HBA_HAS_RIS", "ATTR_VALUE_MASKED_FROM_HBA_HAS_RIS_TRUE"}},
         {{PdMaskedForConfiguration, W}}},
        {"every drive key at once",
         {{"ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY", "ATTR_VALUE_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY_TRUE"},
          {"ATTR_NAME_ENCRYPTION_UNABLE_TO_DECRYPT_KEK", "ATTR_VALUE_ENCRYPTION_UNABLE_TO_DECRYPT_KEK_TRUE"},
          {"ATTR_NAME_ENCRYPTION_KEK_NOT_FOUND", "ATTR_VALUE_ENCRYPTION_KEK_NOT_FOUND_TRUE"},
          {"ATTR_NAME_ENCRYPTION_KEK_NOT_RETRIEVED_FROM_ZULK_CONNECTION_ISSUE",
           "ATTR_VALUE_ENCRYPTION_KEK_NOT_RETRIEVED_FROM_ZULK_CONNECTION_ISSUE_TRUE"}},
         {{PdBadDriveKey, C}, {PdUndecryptableKey, C}, {PdKeyNotFound, C}, {PdKeyNotRetrieved, C}}},
        {"one drive key", {{"ATTR_NAME_ENCRYPTION_KEK_NOT_FOUND", "ATTR_VALUE_ENCRYPTION_KEK_NOT_FOUND_TRUE"}},
         {{PdKeyNotFound, C}}},
    });
}

TEST(PhysicalDriveStatusMessages, FirmwareUpdateTextTakesTheValuesAsTheyStand)
{
    // The update flag decides alone whether there is a message. With FALSE the model is ignored,
    // and with TRUE there is a message even when no model is known.
    const std::string update = "ATTR_NAME_DRIVE_REQUIRES_FW_UPDATE", yes = "ATTR_VALUE_DRIVE_REQUIRES_FW_UPDATE_TRUE";
    // The texts are spelled out here because they are composed from attribute values. Nothing is
    // trimmed: the model " EG0300 " keeps its blanks, so two spaces follow the colon. The sentence
    // about the minimum version, with its leading full stop, is joined on only when that attribute
    // exists. Without a model the text ends in the blank after the colon, and since the text is
    // the map's key that blank counts.
    expectCases({
        {"model only", {{update, yes}, {"ATTR_NAME_DRIVE_MODEL", " EG0300 "}},
         {{"Firmware update recommended. Drive model:  EG0300 ", W}}},
        {"model and minimum", {{update, yes}, {"ATTR_NAME_DRIVE_MODEL", "EG0300"},
                               {"ATTR_NAME_MIN_GOOD_FIRMWARE_REVISION", "HPD4"}},
         {{"Firmware update recommended. Drive model: EG0300. Minimum required firmware version: HPD4", W}}},
        {"no model", {{update, yes}}, {{"Firmware update recommended. Drive model: ", W}}},
        {"not recommended", {{update, "ATTR_VALUE_DRIVE_REQUIRES_FW_UPDATE_FALSE"}, {"ATTR_NAME_DRIVE_MODEL", "M"}},
         {}},
    });
}

} // namespace
