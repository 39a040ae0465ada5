/*
 * Runs the discovery of enclosure processors against two kinds of simulated hardware and checks
 * the devices and version texts that come out. Behind an array controller, the processors are
 * described by identify answers built as byte tables, and a re-enumeration attaches them to the
 * controller or to an enclosure. Behind a CSMI adapter, a simulated disk plays the processor and
 * answers from buffers and diagnostic pages that the helper functions build. The attributes from
 * controllerAttributes() are shared by the tests: they must be set before a controller is made and
 * cleared afterwards.
 */
#include "operations/discovery/enclosures/DiscoverSEP.h"
#include "operations/discovery/enclosures/EnclosureProductNames.h"
#include "core/devicemodel/ModRoot.h"
#include "schema/controllers/HostBusAdapter.h"
#include "schema/enclosures/SEP.h"
#include "transport/handles/DeviceHandle.h"
#include "schema/enclosures/StorageEnclosure.h"
#include "tests/operations/discovery/ArrayFixture.h"
#include "tests/operations/discovery/CsmiMachine.h"
#include "tests/support/rigs/DiscoveryModule.h"
#include "simulator/drives/SimDisk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace {

using namespace DiscoveryTest;
using Sim::BmicOpcode::IdentifyPhysicalDevice;
using Sim::BmicOpcode::SenseBusParameters;

const char* const SepType = "ATTR_VALUE_TYPE_SEP";
const char* const EnclosureType = "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE";

// Copies the bare characters over existing bytes; the field must lie inside the vector. Texts
// meant to fill a field have to bring their own padding.
void put(std::vector<uint8_t>& bytes, std::size_t offset, const std::string& text)
{
    std::memcpy(bytes.data() + offset, text.data(), text.size());
}

// An Identify Physical Device answer of an enclosure processor.
struct SepStatus {
    // 255 leaves the processor with the controller, 2 matches the box start() makes, and 7 matches
    // none, so such a processor is not attached.
    unsigned char boxIndex = 255;
    // Padded to the full field: eight characters from 12 to 19, then sixteen of the product from
    // 20 on. The padding is published with the text.
    std::string vendor = "VENDOR  ";
    std::string product = "VX-SW6G         ";
    std::string firmware = "2.50";
    std::string port = "1E";
    unsigned char box = 3;
    std::string longName;
    unsigned char present = 0, active = 0;
    // Two characters for each path, path 0 first. Left empty, it keeps what the standard answer
    // holds there, which does no harm while present is 0.
    std::string pathPorts;
    std::vector<uint8_t> bytes() const
    {
        std::vector<uint8_t> status = Sim::BmicControllerProfile::physicalDeviceStatus();
        put(status, 12, vendor);
        put(status, 20, product);
        put(status, 92, firmware);
        put(status, 112, port);
        status[114] = box;
        for (int i = 0; i < 8; ++i)
            status[142 + i] = static_cast<uint8_t>(0x50 + i);
        status[1220] = boxIndex;
        status[1736] = present;
        status[1738] = active;
        put(status, 1739, pathPorts);
        // Path i has box 10 + i, so the box published for a path tells which entry was read.
        for (int i = 0; i < 8; ++i)
            status[1755 + i] = static_cast<uint8_t>(10 + i);
        put(status, 1951, longName);
        return status;
    }
};

// Works on a profile that start() fills before making the controller. The enclosure and the
// processors exist as devices after a re-enumeration, not before.
class SepDiscovery : public ::testing::Test, public ControllerFixture {
protected:
    // A test that turns on multi-path support would otherwise pass it on to the tests that follow.
    ~SepDiscovery() override { controllerAttributes().clear(); }

    // Processors at device indexes 0, 1, ... answering these identifies
    // (an empty one: identify is refused); one enclosure at box 2.
    SimController& start(const std::vector<SepStatus>& seps, const std::vector<bool>& refused = {})
    {
        profile.enclosureCount = 1;
        Sim::BmicBoxProfile box;
        box.bus = 2;
        profile.boxes = {box};
        for (uint16_t i = 0; i < seps.size(); ++i) {
            // Entry and answer share the number i, counted from 0, so a processor's position in
            // the list is its device number.
            profile.moreReportEntries.push_back(Sim::BmicControllerProfile::reportEntry(i, 6));
            profile.physicalDevices[i] = seps[i].bytes();
        }
        SimController& sim = controllerWith(profile);
        // Matched to the processors by position; the list may be shorter, and processors beyond
        // its end answer normally. Each refusal is bound to one device through the request
        // parameter and lasts for the whole test.
        for (uint16_t i = 0; i < refused.size(); ++i)
            if (refused[i])
                sim.bmic->injectFaultFor(IdentifyPhysicalDevice, Sim::checkCondition(5, 0x24, 0),
                                         Sim::BmicController::Forever, Sim::BmicController::Any,
                                         static_cast<int64_t>(i) << 24);
        return sim;
    }
    std::vector<Common::shared_ptr<Core::Device>> controllerSeps() const
    {
        return DiscoveryMachine::children(controller(), SepType);
    }

    OperationEnabled enabled{"OPERATION_DISCOVER_SEPS",
                             {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE"}};
    Sim::BmicControllerProfile profile;
};

TEST_F(SepDiscovery, ProcessorsJoinTheControllerOrTheEnclosureOfTheirBox)
{
    // Needed for the active path: the port and box of a path stay unpublished when the controller
    // does not support several.
    controllerAttributes() = {{"ATTR_NAME_MULTI_PATH_SUPPORTED", "ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE"}};
    SepStatus own;
    // 0x08 is bit 3, which matches active path 3. Its port is the fourth pair of "A1B1C1D1", "D1",
    // and its box is 10 + 3 = 13.
    own.present = 0x08;
    own.active = 3;
    own.pathPorts = "A1B1C1D1";
    SepStatus boxed;
    boxed.boxIndex = 2;
    // A product without a marketing name of its own falls back to plain "SEP", and the box of 255
    // publishes no box.
    boxed.product = "VX-UNKNOWN      ";
    boxed.box = 255;
    SepStatus elsewhere;
    elsewhere.boxIndex = 7;
    start({own, boxed, elsewhere});
    // The processor with box index 7 finds no enclosure, and that does not count as a failure.
    EXPECT_EQ(nullptr, firstFailure(machine.reenumerate()));

    const auto seps = controllerSeps();
    ASSERT_EQ(1u, seps.size());
    const Core::Device& sep = *seps[0];
    EXPECT_EQ("0", sep.getValueFor("ATTR_NAME_DEVICE_NUMBER"));
    EXPECT_EQ("1E", sep.getValueFor("ATTR_NAME_PORT"));
    EXPECT_EQ("3", sep.getValueFor("ATTR_NAME_BOX"));
    EXPECT_EQ("VENDOR  ", sep.getValueFor("ATTR_NAME_VENDOR_ID"));
    EXPECT_EQ("VX-SW6G         ", sep.getValueFor("ATTR_NAME_PRODUCT_ID"));
    EXPECT_EQ("2.50", sep.getValueFor("ATTR_NAME_FIRMWARE_REVISION"));
    EXPECT_EQ("5051525354555657", sep.getValueFor("ATTR_NAME_WWID"));
    EXPECT_EQ("D1", sep.getValueFor("ATTR_NAME_ACTIVE_PATH_PORT"));
    EXPECT_EQ("13", sep.getValueFor("ATTR_NAME_ACTIVE_PATH_BOX"));
    EXPECT_EQ("6Gb SAS Switch Module", sep.getValueFor("ATTR_NAME_MARKETING_NAME"));

    const auto enclosures = DiscoveryMachine::children(controller(), EnclosureType);
    ASSERT_EQ(1u, enclosures.size());
    const auto inEnclosure = DiscoveryMachine::children(enclosures[0], SepType);
    ASSERT_EQ(1u, inEnclosure.size());
    EXPECT_EQ("1", inEnclosure[0]->getValueFor("ATTR_NAME_DEVICE_NUMBER"));
    EXPECT_FALSE(inEnclosure[0]->hasAttribute("ATTR_NAME_BOX"));
    EXPECT_EQ("SEP", inEnclosure[0]->getValueFor("ATTR_NAME_MARKETING_NAME"));
    EXPECT_FALSE(inEnclosure[0]->hasAttribute("ATTR_NAME_ACTIVE_PATH_PORT"));
    // Two in the whole machine: the third was not attached in some other place.
    EXPECT_EQ(2u, machine.all(SepType).size());

    // A second pass leaves one device per processor.
    machine.reenumerate();
    EXPECT_EQ(2u, machine.all(SepType).size());
}

// Has no fixture behind it, so it makes a controller for each case and looks after the shared
// attributes itself.
TEST(SepDiscoveryPorts, PortsBoxesAndActivePaths)
{
    OperationEnabled enabled{"OPERATION_DISCOVER_SEPS", {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}};
    struct Case {
        const char* name;
        std::string port, longName;
        bool longNames, multiPath;
        unsigned char box, present, active;
        const char* expectedPort; // null: no port
        bool boxPublished, activePath;
    } const cases[] = {
        {"unknown port", "??", "", false, true, 0, 0x08, 3, "ATTR_VALUE_PORT_UNKNOWN", false, true},
        {"no port", std::string(2, '\0'), "", false, false, 255, 0x08, 3, nullptr, false, false},
        {"blank long name", "2I", std::string(64, ' '), true, true, 4, 0x04, 3, "2I", true, false},
        {"long name of 64", "2I", " " + std::string(62, 'L') + " ", true, false, 4, 0x08, 3, "LL", true, false},
        {"unsupported long name", "3I", "Long", false, true, 1, 0x08, 3, "3I", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerFixture fresh;
        // Must come before the controller is made, and drops what the previous case had set.
        controllerAttributes().clear();
        if (c.longNames)
            controllerAttributes()["ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED"] =
                "ATTR_VALUE_LONG_CONNECTOR_NAMES_SUPPORTED_TRUE";
        if (c.multiPath)
            controllerAttributes()["ATTR_NAME_MULTI_PATH_SUPPORTED"] = "ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE";
        SepStatus status;
        status.port = c.port;
        status.longName = c.longName;
        status.box = c.box;
        status.present = c.present;
        status.active = c.active;
        status.pathPorts = "A1B1C1D1";
        Sim::BmicControllerProfile own;
        own.moreReportEntries.push_back(Sim::BmicControllerProfile::reportEntry(0, 6));
        own.physicalDevices[0] = status.bytes();
        fresh.controllerWith(own);
        fresh.machine.reenumerate();
        const auto seps = DiscoveryMachine::children(fresh.controller(), SepType);
        ASSERT_EQ(1u, seps.size());
        EXPECT_EQ(c.expectedPort != nullptr, seps[0]->hasAttribute("ATTR_NAME_PORT"));
        // "LL" is a mark in the table and not the port itself. That long name is 64 characters, a
        // blank at each end around 62 letters, and the trimmed 62 are expected.
        if (c.expectedPort != nullptr && std::string(c.expectedPort) == "LL") {
            EXPECT_EQ(std::string(62, 'L'), seps[0]->getValueFor("ATTR_NAME_PORT"));
        } else if (c.expectedPort != nullptr) {
            EXPECT_EQ(c.expectedPort, seps[0]->getValueFor("ATTR_NAME_PORT"));
        }
        EXPECT_EQ(c.boxPublished, seps[0]->hasAttribute("ATTR_NAME_BOX"));
        EXPECT_EQ(c.activePath, seps[0]->hasAttribute("ATTR_NAME_ACTIVE_PATH_PORT"));
    }
    // No destructor does this here, and the attributes would reach the next test.
    controllerAttributes().clear();
}

TEST_F(SepDiscovery, AFailingIdentifyEndsTheLoopWithItsFailure)
{
    // The middle one of three is refused, so there is a processor on either side of the failure.
    SimController& sim = start({SepStatus(), SepStatus(), SepStatus()}, {false, true, false});
    const Core::Device::ResultList results = machine.reenumerate();
    bool failed = false;
    // The run returns results of several operations, so a failure counts only if it carries the
    // name of this one.
    for (const auto& result : results)
        failed = failed || (!result && result.getValueFor("ATTR_NAME_OPERATION_NAME") == "OPERATION_DISCOVER_SEPS");
    EXPECT_TRUE(failed);
    // Processor 0 was attached before the refusal and stays.
    ASSERT_EQ(1u, controllerSeps().size());
    EXPECT_EQ("0", controllerSeps()[0]->getValueFor("ATTR_NAME_DEVICE_NUMBER"));
    // The third processor is never identified on the controller visit.
    const std::vector<uint16_t> asked = sim.indexesOf(IdentifyPhysicalDevice);
    EXPECT_FALSE(asked.empty());
    EXPECT_EQ(0, std::count(asked.begin(), asked.end(), 2));
}

TEST_F(SepDiscovery, AControllerWithoutProcessorsSucceedsWithNone)
{
    // The enclosure is still there, so both the controller and the enclosure are visited. With no
    // processor in the report, neither sends an identify.
    SimController& sim = start({});
    EXPECT_EQ(nullptr, firstFailure(machine.reenumerate()));
    EXPECT_TRUE(machine.all(SepType).empty());
    EXPECT_TRUE(sim.indexesOf(IdentifyPhysicalDevice).empty());
}

// The manufacturing buffer: a 4-byte header, then entries of 8 bytes
// (byte 0 is 16 for a valid entry, byte 2 the type, 4-7 the version).
std::vector<uint8_t> manufacturingBuffer(const std::vector<std::pair<uint8_t, std::string>>& entries,
                                         uint8_t firstMark = 0x10)
{
    // Room for 20 entries: 4 + 20 * 8 = 164, the length the read command also asks for. Unused
    // entries stay zero and so lack the mark of a valid one.
    std::vector<uint8_t> data(164, 0);
    std::size_t at = 4;
    for (const auto& entry : entries) {
        // firstMark applies to the entry at offset 4 alone; a different value there makes the
        // first entry invalid and leaves the others as they are.
        data[at] = at == 4 ? firstMark : 0x10;
        data[at + 2] = entry.first;
        put(data, at + 4, entry.second);
        at += 8;
    }
    return data;
}

// A configuration page with 22 type headers of one element each, the
// primary enclosure's revision at 44; and the element descriptor page with
// an empty overall descriptor and one 4-byte text per type.
std::vector<uint8_t> configurationPage(const std::string& revision)
{
    std::vector<uint8_t> page(48 + 22 * 4, 0);
    page[0] = 0x01;
    // The enclosure descriptor starts at 8, and this length leaves out its first 4 bytes: 8 + 4 +
    // 36 = 48, where the type headers begin. The revision at 44 is its last field.
    page[11] = 36;
    put(page, 44, revision);
    for (std::size_t i = 0; i < 22; ++i)
        page[48 + 4 * i + 1] = 1;
    // The length is stored high byte first and counts what follows the first four bytes: the page
    // has 136 bytes, so 132 is written.
    page[2] = static_cast<uint8_t>((page.size() - 4) >> 8);
    page[3] = static_cast<uint8_t>(page.size() - 4);
    return page;
}

std::vector<uint8_t> descriptorPage(const std::map<std::size_t, std::string>& texts)
{
    std::vector<uint8_t> page(8, 0);
    page[0] = 0x07;
    // The order and number of types must match the configuration page, since this page does not
    // name them. Each type takes 12 bytes here: an empty overall descriptor of 4, then a 4-byte
    // header and 4 characters.
    for (std::size_t i = 0; i < 22; ++i) {
        page.insert(page.end(), {0, 0, 0, 0});
        page.insert(page.end(), {0, 0, 0, 4});
        const auto text = texts.find(i);
        // A type not in the map gets blanks, which are not published as a version. Given texts
        // must have four characters, because the length written above is fixed.
        const std::string value = text == texts.end() ? "    " : text->second;
        page.insert(page.end(), value.begin(), value.end());
    }
    page[2] = static_cast<uint8_t>((page.size() - 4) >> 8);
    page[3] = static_cast<uint8_t>(page.size() - 4);
    return page;
}

// Calls the publishing function on a processor made by hand, without a discovery run. The
// processor's handle leads through the CSMI adapter to the simulated disk, whose tables decide the
// answer.
class SubcomponentVersions : public ::testing::Test {
protected:
    // A processor behind the CSMI adapter with its product identification
    // published, answering from `disk`.
    Common::shared_ptr<Core::Device> sepWith(const std::string& product)
    {
        // A second call makes disk point to the newer processor, so a test has to fill buffers and
        // pages after calling this.
        disk = csmi.addSep(0x5000C500000000E1ull, product, "1.00", "S");
        const std::string handle = TransportTestHandle(0x5000C500000000E1ull);
        Common::shared_ptr<Core::Device> sep(new Schema::SEP(handle));
        // The product decides how versions are read, so it must be on the device before they are
        // published.
        sep->Receive(Core::Attribute("ATTR_NAME_PRODUCT_ID", product));
        return sep;
    }
    std::string TransportTestHandle(uint64_t address) const
    {
        // Takes the adapter's own handle apart and replaces two fields, the address and the device
        // type. The remaining fields still lead to the adapter.
        std::string fields[Core::SysMod::HandleFieldCount];
        Core::SysMod::toPropertyTable(csmi.handle, fields);
        fields[Core::SysMod::HandleField::Address] = "CSMI:0:" + addressText(address);
        fields[Core::SysMod::HandleField::DeviceType] = "SEP";
        return Core::SysMod::toDeviceInfo(fields);
    }

    CsmiMachine csmi;
    std::shared_ptr<Sim::SimDisk> disk;
};

TEST_F(SubcomponentVersions, TheVersionBufferFamily)
{
    auto sep = sepWith("VX-E1300 A      "); // an alias of a family member
    // The number in brackets counts entries of one type: the two of type 6 become "(1) 1.00, (2)
    // 1.02". Neither the type 9 entry nor the blank text leads to a BPM version.
    disk->readBuffers[0xD0] = manufacturingBuffer({{0, "1.08"}, {6, "1.00"}, {6, "1.02"}, {9, "9.99"}, {1, "    "}});
    Operations::DiscoverSEP::publishSubcomponentVersionInfo(sep);
    EXPECT_EQ("(1) 1.08", sep->getValueFor("ATTR_NAME_SEP_VERSION"));
    EXPECT_EQ("(1) 1.00, (2) 1.02", sep->getValueFor("ATTR_NAME_POWER_SUPPLY_VERSION"));
    EXPECT_FALSE(sep->hasAttribute("ATTR_NAME_BPM_VERSION"));
    const auto cdb = disk->exchanges().back().cdb;
    // A READ BUFFER command: opcode 0x3C, mode 1, buffer 0xD0, and the allocation length 164 in
    // bytes 6 to 8, high byte first.
    EXPECT_EQ((std::vector<uint8_t>{0x3C, 0x01, 0xD0, 0, 0, 0, 0, 0, 164, 0}), cdb);

    // A first entry not marked 16 ends the walk at once.
    auto other = sepWith("VX-E1200        ");
    disk->readBuffers[0xD0] = manufacturingBuffer({{0, "1.08"}}, 15);
    Operations::DiscoverSEP::publishSubcomponentVersionInfo(other);
    EXPECT_FALSE(other->hasAttribute("ATTR_NAME_SEP_VERSION"));
}

TEST_F(SubcomponentVersions, TheElementDescriptorFamily)
{
    auto sep = sepWith("VX-E3020 C      ");
    disk->diagnosticPages[0x01] = configurationPage("1.08");
    // Texts are found by the position of their type. Position 3 gives the power supply version,
    // and position 12 fills both link module attributes, port A and port B. The processor's own
    // version comes from the revision in the configuration page.
    disk->diagnosticPages[0x07] = descriptorPage({{3, "2.00"}, {12, "2.10"}});
    Operations::DiscoverSEP::publishSubcomponentVersionInfo(sep);
    EXPECT_EQ("(1) 1.08", sep->getValueFor("ATTR_NAME_SEP_VERSION"));
    EXPECT_EQ("(1) 2.00", sep->getValueFor("ATTR_NAME_POWER_SUPPLY_VERSION"));
    EXPECT_EQ("(1) 2.10", sep->getValueFor("ATTR_NAME_PORT_B_ENCLOSURE_LINK_MODULE_VERSION"));
    EXPECT_EQ("(1) 2.10", sep->getValueFor("ATTR_NAME_PORT_A_ENCLOSURE_LINK_MODULE_VERSION"));

    // Without the configuration page no version at all.
    auto other = sepWith("VX-E3020        ");
    disk->diagnosticPages.clear();
    Operations::DiscoverSEP::publishSubcomponentVersionInfo(other);
    EXPECT_FALSE(other->hasAttribute("ATTR_NAME_SEP_VERSION"));

    // A product of neither family sends nothing.
    auto plain = sepWith("VX-SW12G        ");
    // Drops earlier exchanges, so an empty list afterwards means the call itself sent no command.
    disk->clearExchanges();
    Operations::DiscoverSEP::publishSubcomponentVersionInfo(plain);
    EXPECT_TRUE(disk->exchanges().empty());
}

TEST(SepDiscoveryFilter, ControllersAndEnclosuresWithABoxIndexOrNoAdapterAbove)
{
    Common::shared_ptr<Core::Device> root = (new Schema::ModRoot())->getDevicePtr();
    Common::shared_ptr<Core::Device> adapter(new Schema::HostBusAdapter(""));
    root->receive(adapter);
    Common::shared_ptr<Core::Device> behindAdapter(new Schema::StorageEnclosure(1, "", "A", 0));
    adapter->receive(behindAdapter);
    Common::shared_ptr<Core::Device> indexed(new Schema::StorageEnclosure(1, "", "B", 0));
    // Sits below the same adapter as the first enclosure; the box index is the difference that
    // makes it available.
    indexed->Receive(Core::Attribute("ATTR_NAME_BOX_INDEX", Core::AttributeValue(static_cast<unsigned char>(1))));
    adapter->receive(indexed);
    Common::shared_ptr<Core::Device> alone(new Schema::StorageEnclosure(1, "", "C", 0));
    // An enclosure is refused when it has no box index and an adapter above it. The one without a
    // parent passes although it has no index, and the adapter is refused for its type.
    struct Case {
        Common::shared_ptr<Core::Device> device;
        bool available;
    } const cases[] = {{behindAdapter, false}, {indexed, true}, {alone, true}, {adapter, false}};
    for (const Case& c : cases) {
        const Core::FilterReturn verdict = Operations::DiscoverSEPFilter().applyImpl(c.device);
        EXPECT_EQ(c.available, verdict.isAvailable());
        if (!c.available) {
            EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
        }
    }
    // An enclosure without a storage system to ask fails.
    Operations::DiscoverSEP operation;
    // The same enclosure passed the filter above: that decision rests on type, index and parent,
    // and does not promise that the visit can reach anything.
    EXPECT_FALSE(operation.visit(dynamic_cast<Schema::StorageEnclosure&>(*alone)));
}

TEST(SepDiscoveryBehindAdapters, TheEnclosuresProcessorAttachesWhenPerformedOnIt)
{
    OperationEnabled enabled{"OPERATION_DISCOVER_SEPS", {"ATTR_VALUE_TYPE_STORAGE_ENCLOSURE"}};
    CsmiMachine csmi;
    // The addresses form a chain: the adapter's phy leads to the expander of the same address,
    // whose phy names the address of the processor. The parts are added before plant(), and the
    // machine is re-enumerated after it.
    csmi.addAdapterPhy(0x500605B0000000A0ull, 'X');
    csmi.addExpander(0x500605B0000000A0ull, {{0x5000C500000000A1ull, 'S'}});
    csmi.addSep(0x5000C500000000A1ull, "VX-SB10         ", "1.00", "SA");
    csmi.plant();
    csmi.machine.reenumerate();
    const auto enclosures = DiscoveryMachine::children(csmi.adapter(), EnclosureType);
    ASSERT_EQ(1u, enclosures.size());
    // No box index: the re-enumeration leaves the processor out.
    EXPECT_TRUE(DiscoveryMachine::children(enclosures[0], SepType).empty());
    EXPECT_TRUE(enclosures[0]->hasUnavailableOperationReason("OPERATION_DISCOVER_SEPS"));

    // Performing the operation on the enclosure directly attaches the processor, although the
    // filter had refused it during the re-enumeration.
    Common::shared_ptr<Core::DeviceOperation> operation(new Operations::DiscoverSEP());
    // The second pass finds the same processor again and must not add another, so one child is
    // expected below.
    for (int pass = 0; pass < 2; ++pass)
        EXPECT_TRUE(enclosures[0]->perform(operation));
    const auto seps = DiscoveryMachine::children(enclosures[0], SepType);
    ASSERT_EQ(1u, seps.size());
    EXPECT_EQ(addressText(0x5000C500000000A1ull), seps[0]->getValueFor("ATTR_NAME_WWID"));
}

} // namespace
