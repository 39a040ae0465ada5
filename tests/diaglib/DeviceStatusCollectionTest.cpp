// The "Errors" node of a device and the device error report: the messages
// of a device and of everything below it, depth first, each device's in
// the order of their texts.
#include "diaglib/SDLGlobals.h"
#include "diaglib/present/CKWTPresenter.h"
#include "diaglib/report/CReportGenerator.h"
#include "diaglib/report/DeviceErrorReport.h"
#include "tests/diaglib/DecodedStructures.h"
#include "tests/diaglib/StatusTexts.h"
#include "tests/sim/ScriptedDiagnosticDevices.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace KVXSDL_PRIVATE;
using namespace StatusText;
using DiagLibTest::childrenOf;
using Device = Common::shared_ptr<Core::Device>;
using Attributes = std::map<std::string, std::string>;

const Attributes kFailedDrive = {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"},
                                 {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}};

// A message's four attributes in one line.
std::string describe(const PropertyPtr& message)
{
    return message->name() + "(" + message->getAttribute("id") + "|" + message->getAttribute("marketingName") + "|" +
           message->getAttribute("severity") + "|" + message->getAttribute("message") + ")";
}

std::vector<std::string> messagesOf(const PropertyPtr& errors)
{
    std::vector<std::string> found;
    for (auto it = errors->beginChild(); it != errors->endChild(); ++it)
        found.push_back(describe(*it));
    return found;
}

std::string message(const Device& device, const std::string& severity, const std::string& text)
{
    return "Message(" + device->getValueFor("ATTR_NAME_UNIQUE_ID") + "|" + CKWTPresenter::marketingName(device) + "|" +
           severity + "|" + text + ")";
}

class DeviceStatusCollection : public testing::Test {
protected:
    void SetUp() override
    {
        SDLGlobals = _SDLGlobals();
        root = tree.device({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_MOD_ROOT"}, {"ATTR_NAME_UNIQUE_ID", "ROOT"}});
        SDLGlobals.m_pRoot = root;
    }
    void TearDown() override { SDLGlobals = _SDLGlobals(); }

    // A device with the attributes and a diagnostic read of one section,
    // below `parent`.
    Device add(const Device& parent, Attributes attributes, const std::string& id)
    {
        if (!id.empty())
            attributes["ATTR_NAME_UNIQUE_ID"] = id;
        std::map<std::string, Sim::ScriptedDiagnosticRead> reads;
        reads["OPERATION_READ_DEVICE_DIAGNOSTIC_INFO"] =
            Sim::ScriptedDiagnosticTree::diagnosticRead(attributes["ATTR_NAME_TYPE"], {DiagLibTest::section("SECTION")});
        const Device made = tree.device(attributes, reads);
        parent->receive(made);
        return made;
    }

    Sim::ScriptedDiagnosticTree tree;
    Device root;
    CReportGenerator generator;
};

TEST_F(DeviceStatusCollection, TheSameTextFromADeviceAndItsChildIsListedTwice)
{
    const Device array = add(root,
                             {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY"},
                              {"ATTR_NAME_MULTI_DOMAIN_STATUS", "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE"}},
                             "A1");
    const Device enclosure = add(array,
                                 {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE"},
                                  {"ATTR_NAME_MULTI_DOMAIN_STATUS", "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE"}},
                                 "E1");
    const PropertyPtr errors = makeProperty("Errors");
    generator.ProcessDeviceStatus(array, errors);
    EXPECT_EQ((std::vector<std::string>{message(array, "Warning", PathFailure),
                                        message(enclosure, "Warning", PathFailure)}),
              messagesOf(errors));
}

TEST_F(DeviceStatusCollection, WithoutAnIdAndWithoutMessages)
{
    const Device nameless = add(root, kFailedDrive, "");
    const Device quiet = add(root, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"}}, "PD2");
    const PropertyPtr errors = makeProperty("Errors");
    generator.ProcessDeviceStatus(quiet, errors);
    EXPECT_EQ(0u, childrenOf(errors).size());
    generator.ProcessDeviceStatus(nameless, errors);
    ASSERT_EQ(1u, childrenOf(errors).size());
    EXPECT_EQ("", (*errors->beginChild())->getAttribute("id"));
    EXPECT_EQ(message(nameless, "Critical", PdFailed), messagesOf(errors)[0]);
}

std::vector<std::string> recordsOf(const Device& device)
{
    Common::vector<KVXSDL::ErrorReportDevice> list;
    _GetDeviceErrorReport(device, list);
    std::vector<std::string> records;
    for (const KVXSDL::ErrorReportDevice& record : list)
        records.push_back(record.deviceId + "|" + std::to_string(record.severity) + "|" + record.message);
    return records;
}

TEST_F(DeviceStatusCollection, ErrorReportOfAControllerThenItsChild)
{
    const Device controller = add(root,
                                  {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY"},
                                   {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE"},
                                   {"ATTR_NAME_ARRAY_HAS_GAPS", "ATTR_VALUE_ARRAY_HAS_GAPS_TRUE"}},
                                  "A1");
    add(controller, kFailedDrive, "PD1");
    EXPECT_EQ((std::vector<std::string>{"A1|1|" + ArrayGaps, "A1|2|" + ArrayInitializing, "PD1|0|" + PdFailed}),
              recordsOf(controller));
}

} // namespace
