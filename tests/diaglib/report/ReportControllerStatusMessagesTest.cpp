// The diagnostic report of a controller in the cache-problem state with
// low batteries, a failed NVRAM checksum and locked for want of its
// password: its own messages with their severities in its "Errors" node,
// beside those of the devices below it, and in the device error report.
#include "diaglib/SDLGlobals.h"
#include "diaglib/report/DeviceErrorReport.h"
#include "diaglib/report/SDReportHelper.h"
#include "tests/diaglib/DecodedStructures.h"
#include "tests/support/scripted/ScriptedControllerTrouble.h"
#include "tests/support/scripted/ScriptedStatusMachine.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace KVXSDL_PRIVATE;
using DiagLibTest::childrenOf;

// Puts a scripted controller into several kinds of trouble at once and checks that the same three
// messages come out both as report nodes and as error records. SetUp builds the machine below a
// root device known to SDLGlobals and then applies the trouble to its controller. Both tests keep
// only entries with the controller's own id and sort them, so other devices and the order of
// collection do not affect the result.
const std::string kLowBatteries = "Caching: The cache is disabled because the batteries are low.";
const std::string kNvramFailed =
    "NVRAM Error: Bootstrap NVRAM image failed checksum test and could not be restored. This error may or may not be "
    "recoverable. A firmware update might be able to correct the error.";
const std::string kLocked = "The controller is locked because a valid password has not been entered.";

class ReportControllerStatusMessages : public testing::Test {
protected:
    void SetUp() override
    {
        SDLGlobals = _SDLGlobals();
        root = tree.device({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_MOD_ROOT"}});
        SDLGlobals.m_pRoot = root;
        machine = Sim::buildScriptedStatusMachine(tree, root, "PSIM0C3000");
        // Needs the controller that the build step has just returned, so it has to come last.
        Sim::troubleScriptedController(machine.controller);
    }
    void TearDown() override { SDLGlobals = _SDLGlobals(); }

    // Declared first, so the environment outlives the tree, the root and the machine.
    Sim::Environment sim;
    Sim::ScriptedDiagnosticTree tree;
    Common::shared_ptr<Core::Device> root;
    Sim::ScriptedStatusMachine machine;
};

TEST_F(ReportControllerStatusMessages, TheControllerNodeCarriesItsMessagesWithTheirSeverities)
{
    SDReportHelper helper;
    helper.GenerateReport("PSIM0C3000", false, false, true, false, nullptr, nullptr);
    ASSERT_TRUE(helper.reportGeneratedNow());
    PropertyPtr controllerNode;
    // The report is picked up from the property tree under the empty name, not from the helper.
    for (const PropertyPtr& child : childrenOf(PropertyFactory::pRoot("")))
        if (child->name() == "Device" && child->getAttribute("id") == "PSIM0C3000")
            controllerNode = child;
    ASSERT_FALSE(controllerNode.isNull());
    std::vector<std::string> own;
    for (const PropertyPtr& child : childrenOf(controllerNode))
        if (child->name() == "Errors")
            for (const PropertyPtr& message : childrenOf(child))
                if (message->getAttribute("id") == "PSIM0C3000")
                    own.push_back(message->getAttribute("severity") + "|" + message->getAttribute("message"));
    // After sorting, "Critical" comes before "Warning", and between the two warnings the texts
    // decide: "Caching" before "The".
    std::sort(own.begin(), own.end());
    EXPECT_EQ((std::vector<std::string>{"Critical|" + kNvramFailed, "Warning|" + kLowBatteries, "Warning|" + kLocked}),
              own);
}

TEST_F(ReportControllerStatusMessages, TheErrorReportListsThem)
{
    Common::vector<KVXSDL::ErrorReportDevice> list;
    _GetDeviceErrorReport(machine.controller, list);
    std::vector<std::string> own;
    for (const KVXSDL::ErrorReportDevice& record : list)
        if (record.deviceId == "PSIM0C3000")
            own.push_back(std::to_string(record.severity) + "|" + record.message);
    // The digits 0 and 1 sort just as the severity words do, so the expected order matches that of
    // the other test.
    std::sort(own.begin(), own.end());
    EXPECT_EQ((std::vector<std::string>{"0|" + kNvramFailed, "1|" + kLowBatteries, "1|" + kLocked}), own);
}

} // namespace
