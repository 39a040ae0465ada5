// A failed controller's lockup message, and an array controller's state
// and redundancy messages.
#include "tests/diaglib/present/StatusDevices.h"
#include "tests/diaglib/StatusTexts.h"

#include <gtest/gtest.h>

namespace {

using namespace DiagLibTest;
using namespace StatusText;

// Checks the messages for two device types: a failed controller, which reports a lockup whatever
// its attributes say, and a working array controller, whose state counts when its status is not
// OK. For the latter, notOk builds the attributes from short value tails, and a redundancy problem
// is refined by a second attribute. The tables go to expectStatus, with most expected texts taken
// from the shared StatusText constants.
const std::string C = "Critical", W = "Warning";
// Begins with the colon because it follows either the bare error or the code in brackets.
const std::string kAdvice = ": Restart the server and run a diagnostic report.  Install the latest version of controller "
                            "firmware.  If the condition persists, the controller may need to be replaced or require "
                            "service.";

TEST(FailedControllerStatusMessages, LockupWithItsCode)
{
    const std::string code = "ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE";
    // The code is read as a leading decimal number and shown as four hexadecimal digits: 4660 is
    // 1234h, and 10 is padded to 000Ah. Only 16 bits remain, so 70000 - 65536 = 4464 gives 1170h.
    // Zero and text without digits count as no code.
    const std::vector<StatusCase> cases = {
        {"no code", {}, {{"Controller lockup error" + kAdvice, C}}},
        {"4660", {{code, "4660"}}, {{"Controller lockup error (code: 1234h)" + kAdvice, C}}},
        {"10", {{code, "10"}}, {{"Controller lockup error (code: 000Ah)" + kAdvice, C}}},
        {"0", {{code, "0"}}, {{"Controller lockup error" + kAdvice, C}}},
        {"no digits", {{code, "none"}}, {{"Controller lockup error" + kAdvice, C}}},
        {"leading digits", {{code, " 65535 and more"}}, {{"Controller lockup error (code: FFFFh)" + kAdvice, C}}},
        {"wraps at 16 bits", {{code, "70000"}}, {{"Controller lockup error (code: 1170h)" + kAdvice, C}}},
        {"whatever else it says", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"}},
         {{"Controller lockup error" + kAdvice, C}}},
    };
    expectStatus("ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER", cases);
}

std::string state(const std::string& value) { return "ATTR_VALUE_CONTROLLER_STATE_" + value; }

// Sets the not-OK status that the state messages depend on. Both arguments are value tails without
// their prefixes.
Attributes notOk(const std::string& controllerState, const std::string& redundancy = std::string())
{
    Attributes attributes = {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
                             {"ATTR_NAME_CONTROLLER_STATE", state(controllerState)}};
    // Leaves the attribute out entirely when no redundancy is given, so the caller can test a
    // missing state.
    if (!redundancy.empty())
        attributes["ATTR_NAME_REDUNDANCY_STATE"] = "ATTR_VALUE_REDUNDANCY_STATE_" + redundancy;
    return attributes;
}

TEST(ArrayControllerStatusMessages, StateWhenTheStatusIsNotOk)
{
    // The final rows show the gate: a state without a status, or with status OK, gives nothing,
    // even with a failed redundancy state present.
    const std::vector<StatusCase> cases = {
        {"no cache module", notOk("UNSUPPORTED_ZMR_MODE"), {{CtlNoCacheModule, C}}},
        {"newer tools", notOk("NEED_UPDATED_STORAGEMOD_VERSION"), {{CtlNewerTools, C}}},
        {"no response", notOk("CONTROLLER_COMMUNICATION_ERROR"), {{CtlNoResponse, C}}},
        {"no access ID", notOk("HBA_HAS_NO_ACCESS_ID"), {{CtlNoAccessId, C}}},
        {"firmware upgrade", notOk("PURSUVEX_204_FIRMWARE_NEEDS_UPGRADE"), {{CtlFirmwareUpgrade, C}}},
        {"incompatible cache module", notOk("INCOMPATIBLE_CACHE_MODULE_ATTACHED"), {{CtlIncompatibleCacheModule, C}}},
        {"not present", notOk("CONTROLLER_NOT_PRESENT"), {{CtlNotPresent, C}}},
        {"unsupported mode", notOk("UNSUPPORTED_CONTROLLER_MODE"), {{CtlUnsupportedMode, C}}},
        {"not recognized", notOk("CONTROLLER_NOT_RECOGNIZED"), {}},
        // The cache-problem state leads to the cache-state rows only.
        {"cache problem", notOk("CACHE_PROBLEM"), {}},
        {"state without a status",
         {{"ATTR_NAME_CONTROLLER_STATE", state("CONTROLLER_NOT_PRESENT")}}, {}},
        {"OK whatever the state",
         {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}, {"ATTR_NAME_CONTROLLER_STATE", state("CONTROLLER_NOT_PRESENT")},
          {"ATTR_NAME_REDUNDANCY_STATE", "ATTR_VALUE_REDUNDANCY_STATE_FAIL_UNKNOWN_REASON"}},
         {}},
    };
    expectStatus("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", cases);
}

TEST(ArrayControllerStatusMessages, RedundancyProblemByTheRedundancyState)
{
    // This state has no message of its own; the redundancy state chooses the text, always as a
    // warning, and a missing or OK one yields none.
    const char* problem = "CONTROLLER_REDUNDANCY_PROBLEM";
    const std::vector<StatusCase> cases = {
        {"not installed", notOk(problem, "FAIL_NOT_INSTALLED"), {{RedNotInstalled, W}}},
        {"model mismatch", notOk(problem, "FAIL_MODEL_MISMATCH"), {{RedModelMismatch, W}}},
        {"no link", notOk(problem, "FAIL_ICL_NOT_ESTABLISHED"), {{RedIclNotEstablished, W}}},
        {"firmware mismatch", notOk(problem, "FAIL_FIRMWARE_MISMATCH"), {{RedFirmwareMismatch, W}}},
        {"cache size mismatch", notOk(problem, "FAIL_CACHE_SIZE_MISMATCH"), {{RedCacheSizeMismatch, W}}},
        {"cache failure", notOk(problem, "FAIL_CACHE_FAILURE"), {{RedCacheFailure, W}}},
        {"drive disparity", notOk(problem, "FAIL_DRIVE_DISPARITY"), {{RedDriveDisparity, W}}},
        {"invalid drive", notOk(problem, "FAIL_INVALID_DRIVE_FOR_REDUNDANCY"), {{RedInvalidDrive, W}}},
        {"expansion", notOk(problem, "FAIL_EXPANSION_IN_PROGRESS"), {{RedExpansion, W}}},
        {"unknown", notOk(problem, "FAIL_UNKNOWN_REASON"), {{RedUnknown, W}}},
        {"no redundancy state", notOk(problem), {}},
        {"another redundancy state", notOk(problem, "OK"), {}},
    };
    expectStatus("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", cases);
    // The two cache rows differ in "set up" and "setup" alone.
    EXPECT_NE(RedCacheSizeMismatch, RedCacheFailure);
    // Edits a copy of one text into the other, proving that the space is their whole difference.
    // If "set up" were missing, replace would throw std::out_of_range and fail the test.
    std::string joined = RedCacheSizeMismatch;
    joined.replace(joined.find("set up"), 6, "setup");
    EXPECT_EQ(RedCacheFailure, joined);
}

} // namespace
