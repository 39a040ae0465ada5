// The "Errors" node of a device and the device error report: the messages
// of a device and of everything below it, depth first, each device's in
// the order of their texts.
#include "diaglib/SDLGlobals.h"
#include "diaglib/present/CKWTPresenter.h"
#include "diaglib/report/CReportGenerator.h"
#include "diaglib/report/DeviceErrorReport.h"
#include "tests/diaglib/DecodedStructures.h"
#include "tests/diaglib/StatusTexts.h"
#include "tests/support/scripted/ScriptedDiagnosticDevices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace KVXSDL_PRIVATE;
using namespace StatusText;
using DiagLibTest::childrenOf;
using Device = Common::shared_ptr<Core::Device>;
using Attributes = std::map<std::string, std::string>;

// Builds small device trees from scripted attributes and checks how status messages are collected
// from them. ProcessDeviceStatus hangs the messages below a given property, ProcessDevice gives
// the reported devices an "Errors" node each, and _GetDeviceErrorReport returns flat records. The
// fixture resets the global SDLGlobals around each test and points it at the tree's root. Expected
// and actual messages are compared as lines of text, so order and count matter as much as content.
const Attributes kFailedDrive = {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"},
                                 {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}};

// A message's four attributes in one line.
std::string describe(const PropertyPtr& message)
{
    // The layout has to match the one in message(), because the tests compare the two results as
    // plain strings.
    return message->name() + "(" + message->getAttribute("id") + "|" + message->getAttribute("marketingName") + "|" +
           message->getAttribute("severity") + "|" + message->getAttribute("message") + ")";
}

std::vector<std::string> messagesOf(const PropertyPtr& errors)
{
    std::vector<std::string> found;
    // Goes through the direct children only and keeps their order, which the tests rely on.
    for (auto it = errors->beginChild(); it != errors->endChild(); ++it)
        found.push_back(describe(*it));
    return found;
}

std::string message(const Device& device, const std::string& severity, const std::string& text)
{
    // Id and name are taken from the device itself, so an expectation follows its attributes
    // instead of repeating them.
    return "Message(" + device->getValueFor("ATTR_NAME_UNIQUE_ID") + "|" + CKWTPresenter::marketingName(device) + "|" +
           severity + "|" + text + ")";
}

class DeviceStatusCollection : public testing::Test {
protected:
    void SetUp() override
    {
        // The reset has to come before the root is set, or it would wipe the root again.
        SDLGlobals = _SDLGlobals();
        root = tree.device({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_MOD_ROOT"}, {"ATTR_NAME_UNIQUE_ID", "ROOT"}});
        SDLGlobals.m_pRoot = root;
    }
    // Runs before the fixture's members are destroyed, so the global no longer refers to this
    // test's root once the tree is gone.
    void TearDown() override { SDLGlobals = _SDLGlobals(); }

    // A device with the attributes and a diagnostic read of one section,
    // below `parent`.
    Device add(const Device& parent, Attributes attributes, const std::string& id)
    {
        // An empty id leaves the attribute out altogether, which differs from setting it to an
        // empty text.
        if (!id.empty())
            attributes["ATTR_NAME_UNIQUE_ID"] = id;
        std::map<std::string, Sim::ScriptedDiagnosticRead> reads;
        // The read is built for the device's own type, so callers have to put a type among the
        // attributes.
        reads["OPERATION_READ_DEVICE_DIAGNOSTIC_INFO"] =
            Sim::ScriptedDiagnosticTree::diagnosticRead(attributes["ATTR_NAME_TYPE"], {DiagLibTest::section("SECTION")});
        const Device made = tree.device(attributes, reads);
        parent->receive(made);
        return made;
    }
    // A controller whose redundancy failed, with an array of one failed
    // logical drive on a lost path, and a failed drive.
    void build()
    {
        // These attributes together give just one message, the "Warning" with RedUnknown.
        controller = add(root,
                         {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"},
                          {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
                          {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_REDUNDANCY_PROBLEM"},
                          {"ATTR_NAME_REDUNDANCY_STATE", "ATTR_VALUE_REDUNDANCY_STATE_FAIL_UNKNOWN_REASON"}},
                         "C1");
        // The array carries no status of its own, so whatever is listed for it comes from the
        // logical drive below.
        array = add(controller, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY"}}, "A1");
        // Two attributes give two messages: the failed status a "Critical" one and the path
        // failure a "Warning".
        logical = add(array,
                      {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"},
                       {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"},
                       {"ATTR_NAME_MULTI_DOMAIN_STATUS", "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE"},
                       {"ATTR_NAME_LOGICAL_DRIVE_NUMBER", "1"}},
                      "LD1");
        // The drive hangs from the controller, not from the array, so its message follows those of
        // the array's whole subtree.
        drive = add(controller, kFailedDrive, "PD1");
    }

    // Declared first and therefore destroyed last, after the devices made from it and the
    // generator.
    Sim::ScriptedDiagnosticTree tree;
    Device root, controller, array, logical, drive;
    CReportGenerator generator;
};

TEST_F(DeviceStatusCollection, DepthFirstEachDevicesMessagesInTextOrder)
{
    build();
    const PropertyPtr errors = makeProperty("Errors");
    generator.ProcessDeviceStatus(controller, errors);
    EXPECT_EQ((std::vector<std::string>{message(controller, "Warning", RedUnknown),
                                        message(logical, "Critical", LdFailed),
                                        message(logical, "Warning", LdPathFailure),
                                        message(drive, "Critical", PdFailed)}),
              messagesOf(errors));
    // Messages are leaves, and their attributes are just the four that describe() prints.
    for (const PropertyPtr& node : childrenOf(errors)) {
        EXPECT_TRUE(childrenOf(node).empty());
        EXPECT_EQ(4u, node->attributes().size());
    }
}

TEST_F(DeviceStatusCollection, AMessageIsListedByItsDeviceAndEveryReportedAncestor)
{
    build();
    const PropertyPtr top = makeProperty("KWTReport");
    generator.ProcessDevice(controller, top, false, false);
    ASSERT_EQ(1u, childrenOf(top).size());
    const PropertyPtr controllerNode = *top->beginChild();
    // Each device node: its "Errors" node first, then its section and the
    // devices below it.
    std::map<std::string, PropertyPtr> errorsOf;
    // Used as a stack, so nodes are not visited in report order. That does no harm, as the results
    // are keyed by device id.
    std::vector<PropertyPtr> pending = {controllerNode};
    while (!pending.empty()) {
        const PropertyPtr node = pending.back();
        pending.pop_back();
        // Sections and "Errors" nodes are pushed along with the devices and are dropped here,
        // without looking at their children.
        if (node->name() != "Device")
            continue;
        // Guards the dereference of the first child on the next line.
        ASSERT_GT(childrenOf(node).size(), 0u);
        const PropertyPtr first = *node->beginChild();
        EXPECT_EQ("Errors", first->name());
        errorsOf[node->getAttribute("id")] = first;
        for (auto it = node->beginChild(); it != node->endChild(); ++it)
            pending.push_back(*it);
    }
    // The four are C1, A1, LD1 and PD1.
    ASSERT_EQ(4u, errorsOf.size());
    const std::string failed = message(logical, "Critical", LdFailed);
    // The failed logical drive must show up once at its own node and once at each of the two nodes
    // above it.
    for (const char* id : {"C1", "A1", "LD1"}) {
        const std::vector<std::string> listed = messagesOf(errorsOf[id]);
        EXPECT_EQ(1, std::count(listed.begin(), listed.end(), failed)) << id;
    }
    EXPECT_EQ(std::vector<std::string>{message(drive, "Critical", PdFailed)}, messagesOf(errorsOf["PD1"]));
    // The controller lists 1 message of its own, 2 of the logical drive and 1 of the drive, which
    // makes 4. The array has only the logical drive's 2.
    EXPECT_EQ(4u, childrenOf(errorsOf["C1"]).size());
    EXPECT_EQ(2u, childrenOf(errorsOf["A1"]).size());
}

TEST_F(DeviceStatusCollection, TheSameTextFromADeviceAndItsChildIsListedTwice)
{
    // This local hides the fixture's member of the same name, which stays null because build() is
    // not called here.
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
    // Equal texts are not merged across devices; the id and name in each message tell the two
    // apart.
    EXPECT_EQ((std::vector<std::string>{message(array, "Warning", PathFailure),
                                        message(enclosure, "Warning", PathFailure)}),
              messagesOf(errors));
}

TEST_F(DeviceStatusCollection, WithoutAnIdAndWithoutMessages)
{
    const Device nameless = add(root, kFailedDrive, "");
    const Device quiet = add(root, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"}}, "PD2");
    const PropertyPtr errors = makeProperty("Errors");
    // Both calls add to the same node. The quiet drive must add nothing, so the one child found
    // after the second call belongs to the nameless drive.
    generator.ProcessDeviceStatus(quiet, errors);
    EXPECT_EQ(0u, childrenOf(errors).size());
    generator.ProcessDeviceStatus(nameless, errors);
    ASSERT_EQ(1u, childrenOf(errors).size());
    EXPECT_EQ("", (*errors->beginChild())->getAttribute("id"));
    EXPECT_EQ(message(nameless, "Critical", PdFailed), messagesOf(errors)[0]);
}

std::vector<std::string> recordsOf(const Device& device)
{
    // Severity is a number here: the messages that are "Critical" and "Warning" in the nodes come
    // out as 0 and 1.
    Common::vector<KVXSDL::ErrorReportDevice> list;
    _GetDeviceErrorReport(device, list);
    std::vector<std::string> records;
    for (const KVXSDL::ErrorReportDevice& record : list)
        records.push_back(record.deviceId + "|" + std::to_string(record.severity) + "|" + record.message);
    return records;
}

TEST_F(DeviceStatusCollection, ErrorReportOfAControllerThenItsChild)
{
    // A device of the array type despite the variable's name, with two messages of its own.
    const Device controller = add(root,
                                  {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY"},
                                   {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE"},
                                   {"ATTR_NAME_ARRAY_HAS_GAPS", "ATTR_VALUE_ARRAY_HAS_GAPS_TRUE"}},
                                  "A1");
    add(controller, kFailedDrive, "PD1");
    // The child's record comes last although its severity 0 is the lowest number, so the list as a
    // whole is not ordered by severity.
    EXPECT_EQ((std::vector<std::string>{"A1|1|" + ArrayGaps, "A1|2|" + ArrayInitializing, "PD1|0|" + PdFailed}),
              recordsOf(controller));
}

TEST_F(DeviceStatusCollection, ErrorReportOfAGrandchildAlone)
{
    build();
    // The walk starts at the given device and goes down only: nothing from the controller above
    // the array or from the drive beside it is listed.
    EXPECT_EQ((std::vector<std::string>{"LD1|0|" + LdFailed, "LD1|1|" + LdPathFailure}), recordsOf(array));
    const Device quiet = add(root, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY"}}, "A2");
    // Neither the array nor the port has a message, so the search must pass through both to reach
    // the drive two levels down.
    const Device middle = add(quiet, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PORT"}}, "P1");
    add(middle, kFailedDrive, "PD9");
    EXPECT_EQ(std::vector<std::string>{"PD9|0|" + PdFailed}, recordsOf(quiet));
    // A null device gives an empty list.
    EXPECT_TRUE(recordsOf(Device()).empty());
}

} // namespace
