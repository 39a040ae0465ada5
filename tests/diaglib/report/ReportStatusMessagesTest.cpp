// The diagnostic report of a controller with a failed drive, a degraded
// logical drive and an enclosure whose fans are degraded: the messages
// with their severities in the devices' "Errors" nodes, in the text and
// XML renderings of the archive, and in the device error report.
#include "common/streams/OutputStreamToBuffer.h"
#include "diaglib/SDLGlobals.h"
#include "diaglib/present/CKWTPresenter.h"
#include "diaglib/report/DeviceErrorReport.h"
#include "diaglib/report/SDReportHelper.h"
#include "tests/diaglib/DecodedStructures.h"
#include "tests/diaglib/StatusTexts.h"
#include "tests/support/scripted/ScriptedStatusMachine.h"
#include "simulator/kernel/SimKernel.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace KVXSDL_PRIVATE;
using namespace StatusText;
using DiagLibTest::childrenOf;
using Device = Common::shared_ptr<Core::Device>;

// Reads the file unchanged, without newline conversion. A file that cannot be opened gives an
// empty string, so the searches in the tests then fail.
std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each test gets a fresh scripted machine below its own root, published in SDLGlobals because the
// report is asked for by controller id and not by device.
class ReportStatusMessages : public testing::Test {
protected:
    void SetUp() override
    {
        SDLGlobals = _SDLGlobals();
        root = tree.device({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_MOD_ROOT"}});
        SDLGlobals.m_pRoot = root;
        // The drives, array and enclosure carry ids that begin with this one, such as
        // "PSIM0A1000-PD1", and the tests look them up by these names.
        machine = Sim::buildScriptedStatusMachine(tree, root, "PSIM0A1000");
    }
    void TearDown() override { SDLGlobals = _SDLGlobals(); }

    // "severity|message|id" of each message of a device node's "Errors".
    static std::vector<std::string> errorsOf(const PropertyPtr& deviceNode)
    {
        // Looks only at "Errors" nodes directly below the given node. A message found for a
        // controller is therefore in the controller's own node and not picked up from a device
        // further down. Without such a node the result is empty.
        std::vector<std::string> found;
        for (const PropertyPtr& child : childrenOf(deviceNode))
            if (child->name() == "Errors")
                for (const PropertyPtr& message : childrenOf(child))
                    found.push_back(message->getAttribute("severity") + "|" + message->getAttribute("message") + "|" +
                                    message->getAttribute("id"));
        return found;
    }
    // Searches one level only, so a nested device is reached step by step: the logical drive
    // through its array, and the array through its controller. A null pointer means there is no
    // such device there.
    static PropertyPtr nodeOf(const PropertyPtr& parent, const std::string& id)
    {
        for (const PropertyPtr& child : childrenOf(parent))
            if (child->name() == "Device" && child->getAttribute("id") == id)
                return child;
        return PropertyPtr();
    }

    // Members are destroyed in reverse order, so the environment declared first outlives the tree,
    // the root and the machine.
    Sim::Environment sim;
    Sim::ScriptedDiagnosticTree tree;
    Device root;
    Sim::ScriptedStatusMachine machine;
};

// A message appears at the device it concerns and again at the devices above it, with the id of
// the device concerned. The degraded logical drive thus shows in three nodes: its own, its array's
// and its controller's. The failed drive and the enclosure sit directly below the controller and
// show in two.
TEST_F(ReportStatusMessages, TheReportCarriesEachMessageWithItsSeverity)
{
    SDReportHelper helper;
    helper.GenerateReport("PSIM0A1000", false, false, true, false, nullptr, nullptr);
    ASSERT_TRUE(helper.reportGeneratedNow());

    const PropertyPtr controllerNode = nodeOf(PropertyFactory::pRoot(""), "PSIM0A1000");
    ASSERT_FALSE(controllerNode.isNull());
    const std::string failed = "Critical|" + PdFailed + "|PSIM0A1000-PD1";
    const std::string degraded = "Warning|" + LdInterimRecovery + "|PSIM0A1000-LD1";
    const std::string fans = "Warning|" + EnclosureFansDegraded + "|PSIM0A1000-E1";
    EXPECT_EQ((std::vector<std::string>{degraded, failed, fans}), errorsOf(controllerNode));
    const PropertyPtr arrayNode = nodeOf(controllerNode, "PSIM0A1000-A");
    ASSERT_FALSE(arrayNode.isNull());
    EXPECT_EQ(std::vector<std::string>{degraded}, errorsOf(arrayNode));
    EXPECT_EQ(std::vector<std::string>{degraded}, errorsOf(nodeOf(arrayNode, "PSIM0A1000-LD1")));
    EXPECT_EQ(std::vector<std::string>{failed}, errorsOf(nodeOf(controllerNode, "PSIM0A1000-PD1")));
    // The second drive has no fault, which shows that messages do not spread to neighbouring
    // devices.
    EXPECT_TRUE(errorsOf(nodeOf(controllerNode, "PSIM0A1000-PD2")).empty());
    EXPECT_EQ(std::vector<std::string>{fans}, errorsOf(nodeOf(controllerNode, "PSIM0A1000-E1")));

    // The archive's renderings show them too.
    Common::OutputStreamToBuffer out;
    helper.GetCompleteReportContents(out);
    TestSupport::ScratchDir scratch;
    scratch.write("report.zip", out.buffer());
    // Needs the unzip command; the archive is unpacked in the scratch directory, where the two
    // renderings are then read.
    ASSERT_EQ(0, std::system(("cd '" + scratch.path() + "' && unzip -q report.zip").c_str()));
    const std::string text = fileText(scratch.path("KWTReport.txt"));
    const std::string driveName = CKWTPresenter::marketingName(machine.failedDrive);
    // The text rendering pads the severity to nine characters: "Critical" has eight letters and
    // one blank, "Warning" seven and two. The blanks in these search strings are therefore
    // significant.
    EXPECT_NE(std::string::npos, text.find("Critical " + PdFailed)) << text;
    EXPECT_NE(std::string::npos, text.find("Warning  " + LdInterimRecovery)) << text;
    EXPECT_NE(std::string::npos, text.find("Warning  " + EnclosureFansDegraded)) << text;
    EXPECT_NE(std::string::npos, text.find(driveName)) << driveName;
    const std::string xml = fileText(scratch.path("KWTReport.xml"));
    // The message is searched for as it stands, so this works only while its text holds no
    // character that XML has to escape.
    EXPECT_NE(std::string::npos, xml.find("message=\"" + PdFailed + "\"")) << xml;
    EXPECT_NE(std::string::npos, xml.find("severity=\"Critical\"")) << xml;
    // xmllint parses the file without printing it and returns zero if it is well-formed, so the
    // tool must be installed for the test to pass.
    EXPECT_EQ(0, std::system(("xmllint --noout '" + scratch.path("KWTReport.xml") + "' >/dev/null 2>&1").c_str()));
}

TEST_F(ReportStatusMessages, AFailedControllerBesideItReportsItsLockup)
{
    // The lockup code is given as a decimal string and reported in hexadecimal: 4660 = 4096 + 512
    // + 48 + 4, which is 1234h.
    const Device failed = tree.device({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER"},
                                       {"ATTR_NAME_UNIQUE_ID", "PSIM0F2000"},
                                       {"ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE", "4660"}});
    // Must be placed below the root before the report is generated, so that its id in the list
    // finds a device.
    root->receive(failed);
    SDReportHelper helper;
    helper.GenerateReport("PSIM0A1000,PSIM0F2000", false, false, true, false, nullptr, nullptr);
    ASSERT_TRUE(helper.reportGeneratedNow());
    const std::string lockup = "Critical|Controller lockup error (code: 1234h): Restart the server and run a "
                               "diagnostic report.  Install the latest version of controller firmware.  If the "
                               "condition persists, the controller may need to be replaced or require service.|PSIM0F2000";
    EXPECT_EQ(std::vector<std::string>{lockup}, errorsOf(nodeOf(PropertyFactory::pRoot(""), "PSIM0F2000")));
    // The second controller does not disturb the first, which still carries its three messages.
    EXPECT_EQ(3u, errorsOf(nodeOf(PropertyFactory::pRoot(""), "PSIM0A1000")).size());
}

// The flat list names each fault once, under the device concerned, in the same order as the
// controller's "Errors" node. Severity is a number here: 0 where the report says "Critical", 1
// where it says "Warning".
TEST_F(ReportStatusMessages, TheErrorReportListsTheSameMessages)
{
    Common::vector<KVXSDL::ErrorReportDevice> list;
    _GetDeviceErrorReport(machine.controller, list);
    std::vector<std::string> records;
    for (const KVXSDL::ErrorReportDevice& record : list)
        records.push_back(record.deviceId + "|" + std::to_string(record.severity) + "|" + record.message);
    EXPECT_EQ((std::vector<std::string>{"PSIM0A1000-LD1|1|" + LdInterimRecovery, "PSIM0A1000-PD1|0|" + PdFailed,
                                        "PSIM0A1000-E1|1|" + EnclosureFansDegraded}),
              records);
}

} // namespace
