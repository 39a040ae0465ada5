// Device processing: which devices get nodes (full, bare or none), the
// reads run on them, where their nodes hang, the order of the children,
// the wear report's selection, and the progress told and obeyed.
#include "common/containers/Algorithms.h"
#include "diaglib/SDLGlobals.h"
#include "diaglib/present/CKWTPresenter.h"
#include "diaglib/report/CReportGenerator.h"
#include "tests/diaglib/DecodedStructures.h"
#include "tests/support/scripted/ScriptedDiagnosticDevices.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace KVXSDL_PRIVATE;
using namespace DiagLibTest;
using Device = Common::shared_ptr<Core::Device>;
using Attributes = std::map<std::string, std::string>;
using Reads = std::map<std::string, Sim::ScriptedDiagnosticRead>;

// Runs CReportGenerator over scripted device trees and checks the nodes it builds, the reads it
// runs and the progress it tells. Trees are put together with add(), walked by ProcessDevice and
// compared through outline(), which writes a node and its descendants as one string, while read()
// picks one operation out of the tree's log. In ProcessDevice the third argument leaves the
// children out and the fourth asks for the wear report. The fixture resets SDLGlobals around each
// test. Nodes and log entries pile up within a test, so a second run needs a new top node or must
// allow for the first.
constexpr const char* kDiagnosticRead = "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO";
constexpr const char* kConfigurationRead = "OPERATION_READ_CONFIGURATION_DATA";
constexpr const char* kExtraInfoRead = "OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO";

// Records the arguments of each progress call and returns `answer`, where false asks the generator
// to cancel. The four vectors grow together, so one index in all of them describes one call.
class CountingReporter : public KWTStateReporter {
public:
    bool ProgressReportingCallback(int, int controllerDevicesDone, int controllerDeviceTotal, std::string,
                                   int reportDevicesDone, int, std::string progressText) override
    {
        texts.push_back(progressText);
        done.push_back(controllerDevicesDone);
        totals.push_back(controllerDeviceTotal);
        reported.push_back(reportDevicesDone);
        return answer;
    }
    std::vector<std::string> texts;
    std::vector<int> done, totals, reported;
    bool answer = true;
};

class DeviceProcessing : public testing::Test {
protected:
    void SetUp() override
    {
        // Clears what an earlier test left behind; the new root can only be set after this.
        SDLGlobals = _SDLGlobals();
        root = tree.device({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_MOD_ROOT"}, {"ATTR_NAME_UNIQUE_ID", "ROOT"}});
        SDLGlobals.m_pRoot = root;
        top = makeProperty("KWTReport");
    }
    void TearDown() override { SDLGlobals = _SDLGlobals(); }

    // A device of the type, identified by `id`, with the diagnostic read
    // answering one section named after it, below `parent`.
    Device add(const Device& parent, const std::string& type, const std::string& id, Attributes attributes = {},
               Reads reads = {})
    {
        // Type and id overwrite whatever the caller put in the map under these names.
        attributes["ATTR_NAME_TYPE"] = type;
        attributes["ATTR_NAME_UNIQUE_ID"] = id;
        // The default read is added only when the caller gives none. A device without the
        // diagnostic read therefore needs a map that holds some other operation, not an empty one.
        if (reads.empty())
            reads[kDiagnosticRead] = Sim::ScriptedDiagnosticTree::diagnosticRead(type, {section("SECTION")});
        Device made = tree.device(attributes, reads);
        parent->receive(made);
        return made;
    }
    Device controller(const std::string& id = "C1") { return add(root, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER", id); }

    // The devices read, in order.
    std::vector<std::string> read(const std::string& operation = kDiagnosticRead) const
    {
        // A log entry pairs a device id with an operation. The filter keeps the order in which the
        // reads ran but tells nothing about the order between different operations.
        std::vector<std::string> ids;
        for (const auto& entry : *tree.log)
            if (entry.second == operation)
                ids.push_back(entry.first);
        return ids;
    }

    // Declared first so that it is destroyed after the root and the generator that work with it.
    Sim::ScriptedDiagnosticTree tree;
    Device root;
    PropertyPtr top;
    CReportGenerator generator;
};

TEST(ReportGenerator, TheThreeTypeSets)
{
    CReportGenerator generator;
    EXPECT_EQ(11u, generator.reportedTypes.size());
    EXPECT_EQ(5u, generator.ssdReadTypes.size());
    EXPECT_EQ(6u, generator.ssdShellTypes.size());
    // The enclosure is in the shell set but not in the read set. As all 5 read types are shell
    // types too, 5 + 1 accounts for the 6.
    EXPECT_EQ(1u, generator.ssdShellTypes.count("ATTR_VALUE_TYPE_STORAGE_ENCLOSURE"));
    EXPECT_EQ(0u, generator.ssdReadTypes.count("ATTR_VALUE_TYPE_STORAGE_ENCLOSURE"));
    for (const std::string& type : generator.ssdReadTypes)
        EXPECT_EQ(1u, generator.ssdShellTypes.count(type)) << type;
}

TEST_F(DeviceProcessing, AReportedDeviceBecomesANodeWithItsSectionsAndConfigurationMetadata)
{
    Reads reads;
    reads[kDiagnosticRead] = Sim::ScriptedDiagnosticTree::diagnosticRead(
        "ATTR_VALUE_TYPE_ARRAY_CONTROLLER", {section("IDENTIFY_CONTROLLER", {member("bFirmware", "0x31")})});
    Sim::ScriptedDiagnosticRead configuration;
    // The unrelated result comes first to show that the structure is found by its name, not by its
    // place in the list.
    configuration.results = {{"ATTR_NAME_OTHER", Composite()},
                             {"ATTR_NAME_DIAGNOSTIC_DATA", section("ROOT", {section("CONFIGURATION_SIGNATURES")})}};
    reads[kConfigurationRead] = configuration;
    const Device c = add(root, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "C1", {}, reads);
    CountingReporter reporter;
    // The generator is given the address of a local, so the reporter has to live until
    // ProcessDevice has returned.
    generator.reporter = &reporter;
    generator.ProcessDevice(c, top, false, false);

    const auto nodes = childrenOf(top);
    ASSERT_EQ(1u, nodes.size());
    const PropertyPtr node = nodes[0];
    // Names are made readable on the way, IDENTIFY_CONTROLLER becoming "Identify Controller" and
    // bFirmware "Firmware". The "ROOT" wrapper gets no node; the section inside it hangs directly
    // from the device.
    EXPECT_EQ("Device(C1){Errors() MetaStructure(Identify Controller){MetaProperty(Firmware)} "
              "MetaStructure(Configuration Signatures)}",
              outline(node));
    EXPECT_EQ("ArrayController", node->getAttribute("deviceType"));
    const std::string name = CKWTPresenter::marketingName(c);
    EXPECT_EQ(name, node->getAttribute("marketingName"));
    // The generator still holds the last device it worked on after the call.
    EXPECT_EQ(c.get(), generator.currentDevice.get());
    // Joins the ids of both operations, which shows that each ran once on the controller but not
    // which ran first.
    EXPECT_EQ((std::vector<std::string>{"C1", "C1"}), [&] {
        std::vector<std::string> ids = read();
        const auto more = read(kConfigurationRead);
        ids.insert(ids.end(), more.begin(), more.end());
        return ids;
    }());
    // First, the device's own step, the configuration step, the last.
    EXPECT_EQ((std::vector<std::string>{"", name, name + " (Getting Configuration Metadata)",
                                        name + " (Getting Configuration Metadata)"}),
              reporter.texts);
    // The two counters move at different calls: the device counts as reported from the second call
    // on, but as done only from the third.
    EXPECT_EQ((std::vector<int>{0, 0, 1, 1}), reporter.done);
    EXPECT_EQ(1, reporter.totals.front());
    EXPECT_EQ((std::vector<int>{0, 1, 1, 1}), reporter.reported);
}

TEST_F(DeviceProcessing, TheRootMakesNoNodeAndSkippedChildrenAreNotRead)
{
    const Device c = controller();
    add(c, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "PD1", {{"ATTR_NAME_PORT", "1I"}});

    // Skipping the children of the root leaves nothing to do, since the root itself has neither a
    // node nor a read.
    generator.ProcessDevice(root, top, true, false);
    EXPECT_TRUE(childrenOf(top).empty());
    EXPECT_TRUE(tree.log->empty());

    generator.ProcessDevice(c, top, true, false);
    EXPECT_EQ("KWTReport(){Device(C1){Errors() MetaStructure(Section)}}", outline(top));
    EXPECT_EQ(std::vector<std::string>{"C1"}, read());

    // A new top is needed because the node of the previous call still hangs from the old one.
    top = makeProperty("KWTReport");
    // The same call without the skip goes all the way down, so the root passes its children on
    // although it makes no node.
    generator.ProcessDevice(root, top, false, false);
    EXPECT_EQ("KWTReport(){Device(C1){Errors() MetaStructure(Section) "
              "Device(PD1){Errors() MetaStructure(Section)}}}",
              outline(top));
}

TEST_F(DeviceProcessing, DevicesWithoutTheReadGiveTheirChildrenToTheNearestNode)
{
    const Device c = controller();
    Reads none;
    // One entry is enough to keep add() from filling in the diagnostic read.
    none["OPERATION_READ_SOMETHING_ELSE"] = Sim::ScriptedDiagnosticRead();
    // With no diagnostic read the array gets no node, and its logical drive ends up directly below
    // the controller.
    const Device array = add(c, "ATTR_VALUE_TYPE_ARRAY", "A1", {}, none);
    add(array, "ATTR_VALUE_TYPE_LOGICAL_DRIVE", "LD1");
    // A port is no reported type; what hangs below it is.
    const Device port = add(c, "ATTR_VALUE_TYPE_PORT", "P1", {{"ATTR_NAME_PORT", "1I"}});
    add(port, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "PD1");
    // A drive whose read gives no structure makes no node, and its
    // workload block lands in its parent's.
    Reads bare;
    bare[kDiagnosticRead].results = {{"ATTR_NAME_DIAGNOSTIC_DATA", Composite()}};
    // This single value is enough to bring out the whole block of ten workload properties.
    bare[kExtraInfoRead].publishes = {{"ATTR_NAME_WLL_POWER_ON_HOURS", "10"}};
    add(c, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "PD2", {{"ATTR_NAME_PORT", "2I"}}, bare);

    generator.ProcessDevice(c, top, false, false);
    // The logical drive comes first because its array precedes the ports. The port with "1I" then
    // comes before the drive with "2I", which leaves the workload block at the end.
    EXPECT_EQ("KWTReport(){Device(C1){Errors() MetaStructure(Section) Device(LD1){Errors() MetaStructure(Section)} "
              "Device(PD1){Errors() MetaStructure(Section)} MetaStructure(Workload Information){"
              "MetaProperty(Power-on Hours) MetaProperty(Total LBA Read) MetaProperty(Total LBA Written) "
              "MetaProperty(Month(s) of Operation) MetaProperty(Total Bytes Read (TB)) MetaProperty(Total Bytes Written (TB)) "
              "MetaProperty(Total Combined Read/Write Bytes (TB)) MetaProperty(Workload Rate (TB/Month)) "
              "MetaProperty(Projected Rate (TB/Year)) MetaProperty(SSD Usage Remaining (%))}}}",
              outline(top));
}

TEST_F(DeviceProcessing, AFailedControllerGetsABareNodeWithItsErrors)
{
    // Made with tree.device() instead of add(), because add() would give it a diagnostic read, and
    // the point is a node made without one.
    const Device failed = tree.device({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER"},
                                       {"ATTR_NAME_UNIQUE_ID", "F1"}});
    root->receive(failed);
    generator.ProcessDevice(failed, top, false, false);
    const auto nodes = childrenOf(top);
    ASSERT_EQ(1u, nodes.size());
    // Its one message: the lockup.
    EXPECT_EQ("Device(F1){Errors(){Message(F1)}}", outline(nodes[0]));
    const PropertyPtr lockup = childrenOf(childrenOf(nodes[0])[0])[0];
    EXPECT_EQ("Critical", lockup->getAttribute("severity"));
    // Position 0 means that the message begins with this text; what follows it is left open.
    EXPECT_EQ(0u, lockup->getAttribute("message").find("Controller lockup error: Restart the server"));
    // The failed type is reported under the same device type as a working controller.
    EXPECT_EQ("ArrayController", nodes[0]->getAttribute("deviceType"));
    EXPECT_EQ(CKWTPresenter::marketingName(failed), nodes[0]->getAttribute("marketingName"));
    EXPECT_TRUE(tree.log->empty());
}

TEST_F(DeviceProcessing, ArraysComeFirstThenDrivesByPort)
{
    const Device c = controller();
    // Arrays and drives are added in turn, and the drives in reverse port order, so the expected
    // order cannot come from insertion. The two arrays keep the order in which they were added.
    add(c, "ATTR_VALUE_TYPE_ARRAY", "A1");
    add(c, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "PD-2I", {{"ATTR_NAME_PORT", "2I"}});
    add(c, "ATTR_VALUE_TYPE_ARRAY", "A2");
    add(c, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "PD-1I", {{"ATTR_NAME_PORT", "1I"}});
    generator.ProcessDevice(c, top, false, false);
    EXPECT_EQ((std::vector<std::string>{"C1", "A1", "A2", "PD-1I", "PD-2I"}), read());
}

TEST(PhysicalDriveSort, PortsThenBoxesThenBaysAsNumbers)
{
    Sim::ScriptedDiagnosticTree tree;
    // A null argument leaves the attribute out, which is how the drive without a port is made.
    auto drive = [&](const std::string& id, const char* port, const char* box = nullptr, const char* bay = nullptr) {
        Attributes attributes = {{"ATTR_NAME_UNIQUE_ID", id}};
        if (port)
            attributes["ATTR_NAME_PORT"] = port;
        if (box)
            attributes["ATTR_NAME_BOX"] = box;
        if (bay)
            attributes["ATTR_NAME_BAY"] = bay;
        return tree.device(attributes);
    };
    struct Case {
        std::vector<Device> drives;
        std::string sorted;
    };
    const std::vector<Case> cases = {
        {{drive("1E", "1E"), drive("2I", "2I"), drive("1I", "1I")}, "1I 2I 1E"},
        {{drive("1I", "1I"), drive("3", "3")}, "3 1I"},
        {{drive("12", "12"), drive("2I", "2I"), drive("10", "10")}, "2I 10 12"},
        {{drive("bay10", "1I", "1", "10"), drive("bay2", "1I", "1", "2"), drive("box2", "1I", "2", "1")},
         "bay2 bay10 box2"},
        {{drive("CCC", "CCC"), drive("AAA", "AAA")}, "AAA CCC"},
        {{drive("2I", "2I"), drive("none", nullptr), drive("1I", "1I")}, "2I none 1I"},
    };
    for (const Case& c : cases) {
        Common::list<Device> list;
        for (const Device& d : c.drives)
            list.push_back(d);
        Common::sort(list.begin(), list.end(), PhysicalDriveSortPredicate);
        std::string sorted;
        for (const Device& d : list)
            sorted += (sorted.empty() ? "" : " ") + d->getValueFor("ATTR_NAME_UNIQUE_ID");
        EXPECT_EQ(c.sorted, sorted);
    }
}

TEST_F(DeviceProcessing, TheWearReportReadsControllersAndSolidStateDrivesOnly)
{
    // The array and its logical drive have the diagnostic read available, so their absence from
    // the log shows that the wear report passes over them on account of their type.
    const Device c = controller();
    const Device array = add(c, "ATTR_VALUE_TYPE_ARRAY", "A1");
    add(array, "ATTR_VALUE_TYPE_LOGICAL_DRIVE", "LD1");
    // The interface attribute tells the two drives apart: the one with the SSD value is read, and
    // the other gets neither a read nor a node.
    add(c, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "SSD", {{"ATTR_NAME_PORT", "1I"}, {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS_SSD"}});
    add(c, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "HDD", {{"ATTR_NAME_PORT", "2I"}, {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"}});
    add(c, "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", "E1", {{"ATTR_NAME_PORT", "3I"}});
    // An HBA without any solid state drive drops out entirely, while one with a single such drive
    // is read and shows that drive alone.
    const Device plain = add(root, "ATTR_VALUE_TYPE_HBA", "H1");
    add(plain, "ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE", "H1-HDD", {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA"}});
    const Device withSsd = add(root, "ATTR_VALUE_TYPE_HBA", "H2");
    add(withSsd, "ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE", "H2-HDD", {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA"}});
    add(withSsd, "ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE", "H2-SSD", {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA_SSD"}});

    generator.ProcessDevice(root, top, false, true);
    EXPECT_EQ("KWTReport(){Device(C1){Errors() MetaStructure(Section) Device(SSD){Errors() MetaStructure(Section)} "
              "Device(E1)} Device(H2){Errors() MetaStructure(Section) Device(H2-SSD){Errors() MetaStructure(Section)}}}",
              outline(top));
    EXPECT_EQ((std::vector<std::string>{"C1", "SSD", "H2", "H2-SSD"}), read());
    // The enclosure is the controller's last child, after the drive with the lower port.
    const PropertyPtr enclosure = childrenOf(childrenOf(top)[0]).back();
    // A shell carries the three identifying attributes and nothing else. It lacks even the
    // "Errors" node that a failed controller's bare node has.
    EXPECT_EQ((std::vector<std::string>{"deviceType", "id", "marketingName"}), [&] {
        std::vector<std::string> keys;
        for (const auto& a : enclosure->attributes())
            keys.push_back(a.first);
        return keys;
    }());
    EXPECT_EQ("StorageEnclosure", enclosure->getAttribute("deviceType"));
}

TEST_F(DeviceProcessing, ACancelOnTheFirstCallStopsBeforeAnyRead)
{
    const Device c = controller();
    add(c, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "PD1", {{"ATTR_NAME_PORT", "1I"}});
    CountingReporter reporter;
    reporter.answer = false;
    generator.reporter = &reporter;
    generator.ProcessDevice(root, top, false, false);
    EXPECT_TRUE(tree.log->empty());
    EXPECT_TRUE(childrenOf(top).empty());
    // The controller's first call and, for a top-level device, its last.
    EXPECT_EQ(2u, reporter.texts.size());
    // The total of 2 covers the controller and its drive, so the devices are counted even though
    // the walk is cancelled.
    EXPECT_EQ(2, reporter.totals.back());

    // A cancel answered at the device's own step drops what its read gave.
    struct StopSecond : CountingReporter {
        bool ProgressReportingCallback(int a, int b, int c, std::string d, int e, int f, std::string g) override
        {
            // The base has to record first, because the count on the next line depends on it. The
            // first call leaves one text, and 1 < 2 goes on; the second leaves two, and 2 < 2 is
            // false, which cancels.
            CountingReporter::ProgressReportingCallback(a, b, c, d, e, f, g);
            return texts.size() < 2;
        }
    } stopSecond;
    generator.reporter = &stopSecond;
    generator.ProcessDevice(c, top, false, false);
    // The log was still empty after the first run, so this entry belongs to the second: the
    // controller was read and yet left no node.
    EXPECT_EQ(std::vector<std::string>{"C1"}, read());
    EXPECT_TRUE(childrenOf(top).empty());
}

TEST_F(DeviceProcessing, WithoutAReporterNothingIsCounted)
{
    const Device c = controller();
    add(c, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "PD1", {{"ATTR_NAME_PORT", "1I"}});
    generator.ProcessDevice(root, top, false, false);
    // The counters and the controller's name serve progress only and keep their initial values
    // here, while both devices are read as usual.
    EXPECT_EQ(0, generator.controllerDeviceTotal);
    EXPECT_EQ(0, generator.reportDevicesDone);
    EXPECT_EQ("", generator.controllerName);
    EXPECT_EQ(2u, read().size());
}

// The walk's own step: a controller with an array of two logical drives
// and four drives, reported from the library's root in report order.
TEST_F(DeviceProcessing, AControllerWithAnArrayTwoLogicalDrivesAndFourDrivesInReportOrder)
{
    const Device c = controller("PSIM0A1000");
    // Each row holds id, port and bay. The rows are shuffled and added before the array, so the
    // report has to do the ordering itself.
    const char* ports[][3] = {{"PD4", "2I", "1"}, {"PD2", "1I", "10"}, {"PD1", "1I", "2"}, {"PD3", "1E", "1"}};
    for (const auto& port : ports)
        add(c, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE", port[0],
            {{"ATTR_NAME_PORT", port[1]}, {"ATTR_NAME_BOX", "1"}, {"ATTR_NAME_BAY", port[2]}});
    const Device array = add(c, "ATTR_VALUE_TYPE_ARRAY", "A1");
    add(array, "ATTR_VALUE_TYPE_LOGICAL_DRIVE", "LD1");
    add(array, "ATTR_VALUE_TYPE_LOGICAL_DRIVE", "LD2");
    // This entry point puts its result under the library's own property root, so the fixture's top
    // stays unused.
    EXPECT_TRUE(generator.GenerateReport(nullptr, "", false, false));
    const auto nodes = childrenOf(PropertyFactory::pRoot(""));
    // Stops the test before back() is called on an empty list.
    ASSERT_FALSE(nodes.empty());

    // The array comes first with both logical drives inside it. The drives follow as "1I" bay 2,
    // "1I" bay 10, "2I" and "1E", which is PD1, PD2, PD4, PD3.
    EXPECT_EQ("Device(PSIM0A1000){Errors() MetaStructure(Section) "
              "Device(A1){Errors() MetaStructure(Section) Device(LD1){Errors() MetaStructure(Section)} "
              "Device(LD2){Errors() MetaStructure(Section)}} "
              "Device(PD1){Errors() MetaStructure(Section)} Device(PD2){Errors() MetaStructure(Section)} "
              "Device(PD4){Errors() MetaStructure(Section)} Device(PD3){Errors() MetaStructure(Section)}}",
              outline(nodes.back()));
}

} // namespace
