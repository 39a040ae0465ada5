// The controller statistics log of both families: a framework-family
// controller's statistics tree written as exact XML and CSV, a firmware-API
// controller's buffer wrapped in the same header, through the controller-log
// dispatchers too, and the failures that write nothing.
#include "RaidLib/text/VStream.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Interface/writers/CSVWriter.h"
#include "RaidModel/Interface/writers/XMLWriter.h"
#include "common/containers/Map.h"
#include "core/attributes/AttributeComposite.h"
#include "tests/RaidModel/Implementation/Qor/FrameworkStubDevice.h"
#include "tests/RaidModel/Implementation/Qor/FrameworkTree.h"
#include "tests/RaidModel/Implementation/Qor/LogControllerWorld.h"
#include "platform/Kernel.h"
#include "simulator/aac/services/AacAdapterSettingsCache.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

namespace QorTest {
namespace {

using ::testing::HasSubstr;
using AttributeMap = Common::map<std::string, Core::AttributeValue>;
using CompositePtr = Common::shared_ptr<Core::AttributeComposite>;

// Runs the controller statistics log against simulated controllers and compares the text it
// produces byte for byte. In both fixtures run() makes the call: it hands getAdapterStatsLog() two
// prefilled buffers and returns the code, sizes and texts as an Output. The framework fixture
// scripts the device's answer to the operation named here with a tree built by node(). The
// firmware fixture feeds a raw buffer to the simulator and takes its expected text from the
// renderers, called directly. The time in an expected header comes from a clock reading taken just
// before the call.
constexpr const char* Pms = "OPERATION_READ_PMS_DATA";

// Builds one level of the tree: type, association and statistics go into one attribute map, which
// becomes the composite's value. An empty numberName leaves the association present but empty, as
// for the root, whose output carries no ID. Children are attached afterwards with Receive().
CompositePtr node(const std::string& type, const std::string& numberName, const std::string& number,
                  std::vector<std::pair<std::string, std::string>> statistics)
{
    AttributeMap map;
    map["ATTR_NAME_TYPE"] = Core::AttributeValue(type);
    AttributeMap association;
    if (!numberName.empty())
        association[numberName] = Core::AttributeValue(number);
    map["ATTR_NAME_ASSOCIATION"] = Core::AttributeValue(association);
    // The argument's order is lost in the map: the logical drive is given READS then EMPTY, and
    // the logs are expected to show EMPTY then READS.
    for (const auto& statistic : statistics)
        map[statistic.first] = Core::AttributeValue(statistic.second);
    return CompositePtr(new Core::AttributeComposite("ATTR_NAME_PMS_DATA", Core::AttributeValue(map)));
}

// Texts a log was written into.
struct Output {
    Ret ret;
    std::string xml, csv;
    // 12345 marks a size the call did not touch. It lies above the default capacity of 8192, so
    // there it cannot be mistaken for the length of a text that fits, and it keeps "left alone"
    // apart from "set to 0".
    unsigned long xmlSize = 12345, csvSize = 12345;
    // The seam's clock as the log began.
    std::string time;
};

Output run(QorAdapter& controller, int format, size_t xmlCapacity = 8192, size_t csvCapacity = 8192)
{
    // The 'x' filling means that a terminator found later must have been written by the call.
    std::vector<char> xmlBuffer(xmlCapacity, 'x'), csvBuffer(csvCapacity, 'x');
    VStream xml(xmlBuffer.data(), xmlCapacity), csv(csvBuffer.data(), csvCapacity);
    Output out;
    out.time = std::to_string(Platform::current().wallClock());
    out.ret = controller.getAdapterStatsLog(&xml, &csv, format, &out.xmlSize, &out.csvSize);
    // Text is copied only for a size that was set, is not 0 and lies inside the buffer. The strict
    // upper bound also keeps the terminator check below from reading past the end.
    if (out.xmlSize != 12345 && out.xmlSize > 0 && out.xmlSize < xmlCapacity) {
        out.xml.assign(xmlBuffer.data(), out.xmlSize);
        EXPECT_EQ('\0', xmlBuffer[out.xmlSize]);
    }
    if (out.csvSize != 12345 && out.csvSize < csvCapacity)
        out.csv.assign(csvBuffer.data(), out.csvSize);
    return out;
}

class QorStatsLogFrameworkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim->addDirectory("/var/log");
        device = new FrameworkStubDevice();
        // devicePtr owns the stub; the raw pointer stays for scripting answers and reading what
        // was performed.
        devicePtr = Common::shared_ptr<Core::Device>(device);
        device->Receive(Core::Attribute("ATTR_NAME_PMS_RUNNING", "ATTR_VALUE_PMS_RUNNING_TRUE"));
        controller.reset(new QorAdapter(devicePtr, nullptr, 2));
        // The three texts exercise different escapes: & changes in XML only, quotes change in both
        // formats, and the comma forces quoting in CSV only.
        controller->setDeviceVendor("V&Co");
        controller->setDeviceName("Array \"A\"");
        controller->setSerialNumber("S,1");
        CompositePtr tree = node("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "", "",
                                 {{"ATTR_NAME_CACHE_HITS", "5"}, {"ATTR_NAME_READS", "a<b"}});
        tree->Receive(node("ATTR_VALUE_TYPE_LOGICAL_DRIVE", "ATTR_NAME_DRIVE_NUMBER", "0",
                           {{"ATTR_NAME_READS", "7"}, {"ATTR_NAME_EMPTY", ""}}));
        tree->Receive(node("ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "ATTR_NAME_DEVICE_NUMBER", "3",
                           {{"ATTR_NAME_ERRORS", "1,2"}}));
        // The lambda holds its own reference to the tree, so the tree outlives SetUp() and
        // repeated requests get the same one.
        device->answers[Pms] = [tree] {
            Core::OperationReturn result;
            result.Receive(Core::Attribute("ATTR_NAME_PMS_DATA", Core::AttributeValue(tree)));
            return result;
        };
    }

    // Members are destroyed in reverse order: the controller goes before the device it was built
    // on, and the simulated environment goes last.
    Sim::Environment sim;
    FrameworkStubDevice* device = nullptr;
    Common::shared_ptr<Core::Device> devicePtr;
    std::unique_ptr<QorAdapter, FrameworkTree::TreeDeleter> controller;
};

TEST_F(QorStatsLogFrameworkTest, TheTreeBecomesExactXmlAndCsv)
{
    Output out = run(*controller, 2);
    ASSERT_EQ(Ret(0), out.ret);
    const std::string header = "<ControllerLog controllerID=\"2\" type=\"9\" time=\"" + out.time +
                               "\" deviceVendor=\"V&amp;Co\" deviceName=\"Array &quot;A&quot;\" "
                               "serialNumber=\"S,1\">\n<statslog>\n";
    // The root becomes controllerStats and the children nest inside it under their own type, with
    // the associated number as ID. Names lose their ATTR_NAME_ prefix.
    EXPECT_EQ(header +
                  "<controllerStats CACHE_HITS=\"5\" READS=\"a&lt;b\" >\n"
                  "<LOGICAL_DRIVE ID=\"0\" EMPTY=\"\" READS=\"7\" >\n</LOGICAL_DRIVE>\n"
                  "<PHYSICAL_DRIVE ID=\"3\" ERRORS=\"1,2\" >\n</PHYSICAL_DRIVE>\n"
                  "</controllerStats>\n</statslog>\n</ControllerLog>\n",
              out.xml);
    EXPECT_EQ(out.xml.size(), out.xmlSize);
    // CSV has no nesting: each node gives a line of names and a line of values, parent first. The
    // number's column is named after the node type, and an empty statistic leaves an empty field,
    // as in "0,,7".
    EXPECT_EQ("controllerID,type,time,deviceVendor,deviceName,serialNumber\n2,9," + out.time +
                  ",V&Co,\"Array \"\"A\"\"\",\"S,1\"\n"
                  "CACHE_HITS,READS\n5,a<b\n"
                  "LOGICAL_DRIVE_ID,EMPTY,READS\n0,,7\n"
                  "PHYSICAL_DRIVE_ID,ERRORS\n3,\"1,2\"\n",
              out.csv);
    // Raw counts, never reset.
    ASSERT_EQ(1u, device->performed.size());
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{
                  {"ATTR_NAME_RESET_PMS_COUNTERS", "ATTR_VALUE_RESET_PMS_COUNTERS_FALSE"},
                  {"ATTR_NAME_PMS_DATA_TYPE", "ATTR_VALUE_PMS_DATA_TYPE_RAW"}}),
              device->performed[0].arguments);

    // One stream too small: -14 and size 0 there, the other intact.
    Output small = run(*controller, 2, 8192, 64);
    // The column line alone takes 60 of the 64 bytes, so the values cannot fit. The size is then
    // 0, not the length of the part that did fit.
    EXPECT_EQ(-14, small.ret.ReturnCode);
    EXPECT_EQ(0u, small.csvSize);
    // The comparison includes the time attribute, so it also relies on the clock reading the same
    // in both runs.
    EXPECT_EQ(out.xml, small.xml);
}

TEST_F(QorStatsLogFrameworkTest, FailuresWriteNothing)
{
    // Statistics collection off: 0 in both sizes.
    controller->setStatisticDataCollectionEnabled(false);
    Output off = run(*controller, 2);
    EXPECT_EQ(Ret(0), off.ret);
    EXPECT_EQ(0u, off.xmlSize);
    EXPECT_EQ(0u, off.csvSize);
    // The switch is tested before the device is asked, so no operation is recorded.
    EXPECT_TRUE(device->performed.empty());
    // The cases below have to get past the switch to reach the device's answers.
    controller->setStatisticDataCollectionEnabled(true);

    device->answers[Pms] = [] { return Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE"); };
    Output failed = run(*controller, 0);
    EXPECT_EQ(-5, failed.ret.ReturnCode);
    EXPECT_EQ(6, failed.ret.APIReturnCode);
    EXPECT_EQ(12345u, failed.xmlSize);

    // An answer without a tree counts as success but leaves the sizes alone, unlike the
    // switched-off case, which sets them to 0.
    device->answers[Pms] = [] { return Core::OperationReturn(); };
    Output empty = run(*controller, 0);
    EXPECT_EQ(Ret(0), empty.ret) << "no tree: nothing written";
    EXPECT_EQ(12345u, empty.xmlSize);

    // With no scripted answer the request fails with the same -5 as a reported failure.
    device->answers.erase(Pms);
    Output missing = run(*controller, 1);
    EXPECT_EQ(-5, missing.ret.ReturnCode);
    EXPECT_EQ(12345u, missing.csvSize);

    // A format that asks for a stream the caller did not give.
    Ret refused = controller->getAdapterStatsLog(nullptr, nullptr, 0, nullptr, nullptr);
    // The size pointers are null too, so the refusal has to come before anything is stored through
    // them.
    EXPECT_EQ(-2, refused.ReturnCode);
}

// A statistics buffer of version 1.0 with no drive records.
std::vector<unsigned char> statisticsBuffer()
{
    std::vector<unsigned char> bytes(9904, 0);
    bytes[14] = 1; // version 1.0
    bytes[0] = 152; // the logical-drive section
    return bytes;
}

class QorStatsLogFirmwareTest : public LogControllerWorld {
protected:
    void SetUp() override
    {
        LogControllerWorld::SetUp();
        controller->setStatisticDataCollectionEnabled(true);
        controller->setDeviceVendor("Vendor");
        controller->setDeviceName("Name");
        controller->setSerialNumber("SN");
        // The simulator serves the same bytes that rendered() passes to the renderers, which makes
        // the two texts comparable.
        stats.statistics = {statisticsBuffer()};
    }
    // Gives the text the renderer alone makes of the buffer, so the tests below pin the wrapping
    // around it and not its wording. A renderer that sets no text yields an empty string.
    std::string rendered(bool xml)
    {
        std::vector<unsigned char> bytes = statisticsBuffer();
        char* text = nullptr;
        Ret ret(0);
        if (xml) {
            XMLWriter writer(&text);
            controller->GetStatsXml(reinterpret_cast<const char*>(bytes.data()), bytes.size(), &writer, ret);
            return text == nullptr ? "" : text;
        }
        CSVWriter writer(&text);
        controller->GetStatsCSV(reinterpret_cast<const char*>(bytes.data()), bytes.size(), &writer, ret);
        return text == nullptr ? "" : text;
    }
    // Initialised while the fixture is constructed, before SetUp() runs, so the base class must
    // have its adapter ready by then.
    Sim::AacAdapterStatsAndCache stats{*adapter};
};

TEST_F(QorStatsLogFirmwareTest, TheRenderersTextInsideTheHeader)
{
    // Were either text empty, the comparisons below would pass on a bare header.
    ASSERT_FALSE(rendered(true).empty());
    ASSERT_FALSE(rendered(false).empty());
    auto xmlHeader = [](const Output& out) {
        return "<ControllerLog controllerID=\"0\" type=\"9\" time=\"" + out.time +
               "\" deviceVendor=\"Vendor\" deviceName=\"Name\" serialNumber=\"SN\">\n<statslog>\n";
    };
    // No line break follows the serial number: the rendered text is expected directly behind it.
    auto csvValues = [](const Output& out) { return "0,9," + out.time + ",Vendor,Name,SN"; };

    Output both = run(*controller, 2);
    ASSERT_EQ(Ret(0), both.ret) << errors();
    EXPECT_EQ(xmlHeader(both) + rendered(true) + "</statslog>\n</ControllerLog>\n", both.xml);
    // With both formats requested the column line ends in a space before its line break; with CSV
    // alone, below, it does not. The framework family writes no such space even for both.
    EXPECT_EQ("controllerID,type,time,deviceVendor,deviceName,serialNumber \n" + csvValues(both) + rendered(false),
              both.csv);

    Output csvOnly = run(*controller, 1);
    EXPECT_EQ("controllerID,type,time,deviceVendor,deviceName,serialNumber\n" + csvValues(csvOnly) + rendered(false),
              csvOnly.csv);
    EXPECT_EQ(12345u, csvOnly.xmlSize);

    // An XML overflow keeps the CSV renderer's text out.
    Output overflow = run(*controller, 2, 100);
    // Even without the digits of the time, the opening element is 107 characters long and cannot
    // fit in 100 bytes.
    EXPECT_EQ(-14, overflow.ret.ReturnCode);
    EXPECT_EQ(0u, overflow.xmlSize);
    // The CSV stops after its header values, whereas the framework family completes the other
    // stream when one overflows.
    EXPECT_EQ("controllerID,type,time,deviceVendor,deviceName,serialNumber \n" + csvValues(overflow), overflow.csv);

    // Through the dispatchers: one buffer is XML; with both buffers the CSV
    // buffer starts with the dispatcher's own line.
    const std::string xmlBody = rendered(true) + "</statslog>\n</ControllerLog>\n";
    Output at;
    std::vector<char> one(65536);
    // Passed in as the buffer's capacity and handed back as the length of the text.
    unsigned long size = one.size();
    at.time = std::to_string(Platform::current().wallClock());
    ASSERT_EQ(0, controller->getControllerLog(static_cast<EnumLogTypeRequest>(9), one.data(), size, true, 0,
                                              static_cast<EnumHardwareType>(0))
                     .ReturnCode);
    EXPECT_EQ(xmlHeader(at) + xmlBody, std::string(one.data(), size));
    std::vector<char> xml(65536), csv(65536);
    // An XML size of 0 offers no room for XML, and the column line then has no trailing space, as
    // with format 1. Request 7 yields the statistics log here: the values still carry type 9.
    unsigned long xmlSize = 0, csvSize = csv.size();
    at.time = std::to_string(Platform::current().wallClock());
    ASSERT_EQ(0, controller->getControllerLog(static_cast<EnumLogTypeRequest>(7), xml.data(), xmlSize, csv.data(),
                                              csvSize, true, static_cast<EnumHardwareType>(0))
                     .ReturnCode);
    EXPECT_EQ("ControllerLog \ncontrollerID,type,time,deviceVendor,deviceName,serialNumber\n" + csvValues(at) +
                  rendered(false),
              std::string(csv.data(), csvSize));
    // Both sizes are set again because the previous call replaced the CSV capacity with a text
    // length and the XML size was 0.
    xmlSize = xml.size();
    csvSize = csv.size();
    at.time = std::to_string(Platform::current().wallClock());
    ASSERT_EQ(0, controller->getControllerLog(static_cast<EnumLogTypeRequest>(9), xml.data(), xmlSize, csv.data(),
                                              csvSize, true, static_cast<EnumHardwareType>(0))
                     .ReturnCode);
    EXPECT_EQ(xmlHeader(at) + xmlBody, std::string(xml.data(), xmlSize));
    EXPECT_EQ("ControllerLog \ncontrollerID,type,time,deviceVendor,deviceName,serialNumber \n" + csvValues(at) +
                  rendered(false),
              std::string(csv.data(), csvSize));
}

TEST_F(QorStatsLogFirmwareTest, AFailedFetchWritesNothing)
{
    // A controller that does not offer statistics.
    controller.reset();
    // The bit is cleared while no QorAdapter exists, so the one built next sees the changed
    // options from its opening on.
    model().options &= ~(1u << 26);
    _tagFSA_ADAPTER_ENUM_INFO info = enumerationRecord();
    Ret opened(0);
    controller.reset(new QorAdapter(&info, nullptr, 0, nullptr, &opened));
    ASSERT_EQ(0, opened.ReturnCode) << errors();
    // The setting made in SetUp() went with the old object.
    controller->setStatisticDataCollectionEnabled(true);
    Output out = run(*controller, 2);
    EXPECT_EQ(-5, out.ret.ReturnCode);
    EXPECT_NE(0, out.ret.APIReturnCode);
    // A failed fetch leaves both sizes untouched rather than setting them to 0.
    EXPECT_EQ(12345u, out.xmlSize);
    EXPECT_EQ(12345u, out.csvSize);
    EXPECT_THAT(errors(), HasSubstr("FsaGetControllerStats()"));
}

} // namespace
} // namespace QorTest
