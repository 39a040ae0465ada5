/*
 * Runs the expander and phy discoveries against a simulated array controller and checks the device
 * tree that comes out. The identify answers are raw byte tables, filled in by offset and planted
 * in a controller profile before the controller is made from it. A re-enumeration then builds the
 * tree, and the tests read the attributes of the children; some tests visit one device directly
 * instead, to see the operation's own return value or the requests it sent. The attributes behind
 * controllerAttributes() outlive a single controller, so they are set before a controller is made
 * and cleared when the fixture goes.
 */
#include "operations/discovery/enclosures/DiscoverExpander.h"
#include "core/operations/OperationContext.h"
#include "operations/discovery/drives/DiscoverPhy.h"
#include "schema/enclosures/Expander.h"
#include "schema/enclosures/Phy.h"
#include "schema/drives/PhysicalDrive.h"
#include "tests/operations/discovery/ArrayFixture.h"
#include "tests/support/rigs/DiscoveryModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace {

using namespace DiscoveryTest;
using Sim::BmicOpcode::IdentifyPhysicalDevice;

const char* const ExpanderType = "ATTR_VALUE_TYPE_EXPANDER";
const char* const EnclosureType = "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE";
const char* const PhyType = "ATTR_VALUE_TYPE_PHY";

// The vector does not grow: offset plus the length of the text must lie inside it. No terminator
// is written, so the bytes behind a short text keep what they held, and an empty text changes
// nothing.
void put(std::vector<uint8_t>& bytes, std::size_t offset, const std::string& text)
{
    std::memcpy(bytes.data() + offset, text.data(), text.size());
}

// Low byte first, as the answer holds its 16-bit fields: 0x0102 written at 712 puts 0x02 at 712
// and 0x01 at 713. Bits above the sixteenth are dropped.
void putLe16(std::vector<uint8_t>& bytes, std::size_t offset, unsigned value)
{
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// An Identify Physical Device answer of an expander.
struct ExpanderStatus {
    // With 255 the expander hangs directly under the controller. A number equal to the bus of a
    // box, such as 3, moves it into that enclosure, and one that matches no box, such as 9, leaves
    // it out of the tree.
    unsigned char boxIndex = 255;
    // Exactly two characters: they fill bytes 112 and 113, and the box number follows at 114.
    std::string port = "1I";
    unsigned char box = 2;
    std::string longName;
    // present has one bit for each path, while active is the number of a path. The active path
    // counts when its bit is set: active 1 goes with 0x03, but not with 0x01.
    unsigned char present = 0, active = 0;
    std::vector<uint8_t> bytes() const
    {
        // Starts from the profile's standard answer, so bytes not written below, such as the phy
        // count at 194, keep the values that answer gives them.
        std::vector<uint8_t> status = Sim::BmicControllerProfile::physicalDeviceStatus();
        put(status, 12, "EXPVEND ");
        put(status, 52, "EXP-PRODUCT-12  ");
        put(status, 92, "0110");
        put(status, 112, port);
        status[114] = box;
        for (int i = 0; i < 8; ++i)
            status[142 + i] = static_cast<uint8_t>(0xA0 + i);
        status[1220] = boxIndex;
        status[1736] = present;
        status[1738] = active;
        // Two characters for each path, and below one box number for each path. Every entry
        // differs, so a wrong path shows up at once: path 1 has port "P1" and box 21.
        put(status, 1739, "P0P1P2P3");
        for (int i = 0; i < 8; ++i)
            status[1755 + i] = static_cast<uint8_t>(20 + i);
        put(status, 1951, longName);
        return status;
    }
};

// Joins the simulated controller with a profile the tests fill. A test either calls start() or
// fills the profile itself and calls controllerWith(); the tree has no expanders until the machine
// is re-enumerated.
class ExpanderDiscovery : public ::testing::Test, public ControllerFixture {
protected:
    // The attributes are not part of the fixture object. Left in place, the multi-path or
    // long-name support set by one test would change what the next one publishes.
    ~ExpanderDiscovery() override { controllerAttributes().clear(); }

    // Expanders at device indexes 10, 11, ...; an enclosure at box 3.
    SimController& start(const std::vector<ExpanderStatus>& expanders, int refused = -1)
    {
        profile.enclosureCount = 1;
        Sim::BmicBoxProfile box;
        // This is the number a box index is compared with, so an expander needs boxIndex 3 to land
        // in the enclosure.
        box.bus = 3;
        profile.boxes = {box};
        for (uint16_t i = 0; i < expanders.size(); ++i) {
            // The same number must go into the report entry and key the identify answer. If they
            // differed, the controller would list a device and then be asked about one that has
            // other bytes.
            const uint16_t index = static_cast<uint16_t>(10 + i);
            profile.moreReportEntries.push_back(Sim::BmicControllerProfile::reportEntry(index, 5));
            profile.physicalDevices[index] = expanders[i].bytes();
        }
        // The profile has to be complete here, as the controller is made from it. Later changes go
        // to the simulator itself, through injectFaultFor or setBlock.
        SimController& sim = controllerWith(profile);
        // refused counts positions in the list, not device numbers: 1 refuses device 11. The fault
        // is tied to the request parameter, which carries the device number in its top byte (11 <<
        // 24), so the other expanders still answer. The default of -1 refuses none.
        if (refused >= 0)
            sim.bmic->injectFaultFor(IdentifyPhysicalDevice, Sim::checkCondition(5, 0x24, 0),
                                     Sim::BmicController::Forever, Sim::BmicController::Any,
                                     static_cast<int64_t>(10 + refused) << 24);
        return sim;
    }
    std::vector<Common::shared_ptr<Core::Device>> enclosureExpanders() const
    {
        // Looks into the first enclosure alone, which is enough for the single box start() makes.
        // Without an enclosure the empty list itself is returned, so a caller sees a size of 0 and
        // no element is touched.
        const auto enclosures = DiscoveryMachine::children(controller(), EnclosureType);
        return enclosures.empty() ? enclosures : DiscoveryMachine::children(enclosures[0], ExpanderType);
    }

    // Being a member, it is in place before the test body starts and lasts until the fixture is
    // destroyed, which covers every re-enumeration of the test.
    OperationEnabled enabled{"OPERATION_DISCOVER_EXPANDERS",
                             {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE"}};
    Sim::BmicControllerProfile profile;
};

// Three expanders, devices 10, 11 and 12, differ in their box index: 255 goes to the controller, 3
// to the enclosure and 9 to neither.
TEST_F(ExpanderDiscovery, ExpandersJoinTheControllerOrTheEnclosureOfTheirBoxIndex)
{
    // The active path is published for a controller that supports several paths, so without this
    // the checks on the active port and box would find nothing. It must be set before start().
    controllerAttributes() = {{"ATTR_NAME_MULTI_PATH_SUPPORTED", "ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE"}};
    ExpanderStatus own;
    // Bits 0 and 1 are set, so active path 1 is present and its port and box are published.
    own.present = 0x03;
    own.active = 1;
    ExpanderStatus boxed;
    boxed.boxIndex = 3;
    boxed.box = 255;
    boxed.port = "??";
    boxed.present = 0x01;
    boxed.active = 1;
    ExpanderStatus elsewhere;
    elsewhere.boxIndex = 9;
    start({own, boxed, elsewhere});
    // An expander whose box is not found is no failure: the run succeeds and leaves it out.
    EXPECT_EQ(nullptr, firstFailure(machine.reenumerate()));

    const auto mine = DiscoveryMachine::children(controller(), ExpanderType);
    ASSERT_EQ(1u, mine.size());
    const Core::Device& expander = *mine[0];
    EXPECT_EQ("10", expander.getValueFor("ATTR_NAME_DEVICE_NUMBER"));
    EXPECT_EQ("1I", expander.getValueFor("ATTR_NAME_PORT"));
    EXPECT_EQ("2", expander.getValueFor("ATTR_NAME_BOX"));
    EXPECT_EQ("EXPVEND ", expander.getValueFor("ATTR_NAME_VENDOR_ID"));
    EXPECT_EQ("EXP-PRODUCT-12  ", expander.getValueFor("ATTR_NAME_PRODUCT_ID"));
    EXPECT_EQ("0110", expander.getValueFor("ATTR_NAME_FIRMWARE_REVISION"));
    // The eight bytes from 142 on, each as two upper-case hex digits.
    EXPECT_EQ("A0A1A2A3A4A5A6A7", expander.getValueFor("ATTR_NAME_WWID"));
    // Entry 1 of both path tables: characters 2 and 3 of "P0P1P2P3", and 20 + 1.
    EXPECT_EQ("P1", expander.getValueFor("ATTR_NAME_ACTIVE_PATH_PORT"));
    EXPECT_EQ("21", expander.getValueFor("ATTR_NAME_ACTIVE_PATH_BOX"));

    const auto inBox = enclosureExpanders();
    ASSERT_EQ(1u, inBox.size());
    EXPECT_EQ("11", inBox[0]->getValueFor("ATTR_NAME_DEVICE_NUMBER"));
    EXPECT_EQ("ATTR_VALUE_PORT_UNKNOWN", inBox[0]->getValueFor("ATTR_NAME_PORT"));
    EXPECT_FALSE(inBox[0]->hasAttribute("ATTR_NAME_BOX"));
    // Path 1 is not present: no active path.
    EXPECT_FALSE(inBox[0]->hasAttribute("ATTR_NAME_ACTIVE_PATH_PORT"));
    // Counted over the whole machine, which shows that the third expander was not attached
    // anywhere else either.
    EXPECT_EQ(2u, machine.all(ExpanderType).size());

    // A second pass updates the same two.
    machine.reenumerate();
    EXPECT_EQ(2u, machine.all(ExpanderType).size());
}

// The long name wins when the controller supports it and it is not blank, and it is trimmed.
// Otherwise the short name is taken as it stands, even if it is two blanks.
TEST_F(ExpanderDiscovery, ConnectorNamesFromTheLongOrTheShortName)
{
    struct Case {
        bool longNames;
        std::string longName;
        std::string port;
        std::string expected;
    };
    const Case cases[] = {
        {true, "  Port 1I:Box 2  ", "1I", "Port 1I:Box 2"},
        {true, "    ", "2E", "2E"},
        {false, "Long name", "3E", "3E"},
        {true, "", "  ", "  "},
    };
    for (const Case& c : cases) {
        // Each case starts without attributes. The support set for the first two cases would
        // otherwise still hold in the third, which has a long name that must be ignored.
        controllerAttributes() = {};
        if (c.longNames)
            controllerAttributes()["ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED"] =
                "ATTR_VALUE_LONG_CONNECTOR_NAMES_SUPPORTED_TRUE";
        // A controller and machine of its own for each case, and a local profile that hides the
        // fixture's. Nothing found in an earlier case can be merged into this one.
        ControllerFixture fixture;
        Sim::BmicControllerProfile profile;
        ExpanderStatus status;
        status.longName = c.longName;
        status.port = c.port;
        profile.moreReportEntries.push_back(Sim::BmicControllerProfile::reportEntry(10, 5));
        profile.physicalDevices[10] = status.bytes();
        fixture.controllerWith(profile);
        fixture.machine.reenumerate();
        const auto found = fixture.machine.all(ExpanderType);
        ASSERT_EQ(1u, found.size()) << c.longName;
        EXPECT_EQ(c.expected, found[0]->getValueFor("ATTR_NAME_PORT")) << c.longName;
    }
}

TEST_F(ExpanderDiscovery, AFailedIdentifyEndsTheLoopAndEarlierExpandersStay)
{
    // Refuses the second of three, device 11, so there is one expander before the failure and one
    // after it.
    SimController& sim = start({ExpanderStatus(), ExpanderStatus(), ExpanderStatus()}, 1);
    machine.reenumerate();
    // Device 10 was attached before 11 was refused, and the failure does not take it back.
    EXPECT_EQ(1u, DiscoveryMachine::children(controller(), ExpanderType).size());
    // The third is not identified on the controller's visit.
    sim.bmic->clearRequests();
    // Visiting the controller directly gives this operation's own result, where a re-enumeration
    // gives a list from all the operations it ran.
    Operations::DiscoverExpander discovery;
    const Core::OperationReturn result =
        discovery.visit(dynamic_cast<Schema::ArrayController&>(*controller()));
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
    // Devices 10 and 11 are asked in that order, and 12 is missing because the loop ended at the
    // refusal. The requests of the earlier run were cleared, so the list belongs to this visit
    // alone.
    EXPECT_EQ((std::vector<uint32_t>{10u << 24, 11u << 24}), sim.parametersOf(IdentifyPhysicalDevice));
    EXPECT_EQ(1u, DiscoveryMachine::children(controller(), ExpanderType).size());
}

// The controller's and the enclosure's discoveries, and the phy discovery
// of each expander found, all read the expanders' identify answers: one run
// asks each expander once; the next run asks again.
TEST_F(ExpanderDiscovery, OneRunIdentifiesEachExpanderOnce)
{
    // The expander of the enclosure sits between the two of the controller, so each of the two
    // visits has to pass over an answer that belongs to the other.
    ExpanderStatus boxed;
    boxed.boxIndex = 3;
    SimController& sim = start({ExpanderStatus(), boxed, ExpanderStatus()});
    for (int run = 1; run <= 2; ++run) {
        // Without clearing, the second run would show the requests of both runs, six instead of
        // three.
        sim.bmic->clearRequests();
        ASSERT_EQ(nullptr, firstFailure(machine.reenumerate())) << "run " << run;
        std::vector<uint32_t> asked = sim.parametersOf(IdentifyPhysicalDevice);
        // The order of the requests is not part of the claim. Sorting keeps duplicates, so an
        // expander asked twice would still make the lists differ.
        std::sort(asked.begin(), asked.end());
        EXPECT_EQ((std::vector<uint32_t>{10u << 24, 11u << 24, 12u << 24}), asked) << "run " << run;
        EXPECT_EQ(2u, DiscoveryMachine::children(controller(), ExpanderType).size()) << "run " << run;
        EXPECT_EQ(1u, enclosureExpanders().size()) << "run " << run;
    }
}

TEST_F(ExpanderDiscovery, TheFilterTakesControllersAndEnclosuresWithABoxIndex)
{
    // No expanders, but still a controller and the enclosure at box 3, which the re-enumeration
    // below adds to the tree with its box index.
    start({});
    machine.reenumerate();
    Operations::DiscoverExpander::DiscoverExpanderFilter filter;
    EXPECT_TRUE(filter.applyImpl(controller()).isAvailable());
    const auto enclosures = DiscoveryMachine::children(controller(), EnclosureType);
    ASSERT_EQ(1u, enclosures.size());
    EXPECT_TRUE(filter.applyImpl(enclosures[0]).isAvailable());
    // Made by hand, this enclosure has not received a box index, which is what sets it apart from
    // the discovered one. The phy is refused for its type.
    const Common::shared_ptr<Core::Device> bare(new Schema::StorageEnclosure(1, "S", "U", 0));
    const Common::shared_ptr<Core::Device> phy(new Schema::Phy(0));
    for (const auto& device : {bare, phy}) {
        const Core::FilterReturn refused = filter.applyImpl(device);
        EXPECT_FALSE(refused.isAvailable());
        EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", refused.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
    }
    // No expander handles: success, nothing made.
    EXPECT_TRUE(machine.all(ExpanderType).empty());
}

// Phys of an expander, from the phy tables of its identify answer.
class PhyDiscovery : public ExpanderDiscovery {
protected:
    // Enabled for expanders alone, so a re-enumeration gives drives no phys; the drive tests below
    // visit the drive themselves. The expander discovery of the base class must stay enabled too,
    // as it makes the devices that carry the phys.
    OperationEnabled phys{"OPERATION_DISCOVER_PHYS", {"ATTR_VALUE_TYPE_EXPANDER"}};
};

// The phy tables run in parallel. The count is at 194; the attached type (196), negotiated rate
// (1224) and maximum rate (2031) take one byte for each phy, the attached index (708) two.
TEST_F(PhyDiscovery, EachPhyCarriesItsLinkAndWhatIsAttached)
{
    ExpanderStatus own;
    std::vector<uint8_t> status = own.bytes();
    putLe16(status, 194, 4);
    // 0xFF means nothing is attached, while 0 is a type like any other and 17 is passed on as its
    // number.
    const uint8_t attached[] = {0xFF, 0, 3, 17};
    // Here 10 reads as 6.0 Gbps, and 5 and 200 both as unknown. Phy 0 has good rates although
    // nothing is attached, to show that they are ignored.
    const uint8_t negotiated[] = {10, 10, 5, 200};
    const uint8_t maximum[] = {11, 11, 11, 9};
    for (int i = 0; i < 4; ++i) {
        status[196 + i] = attached[i];
        status[1224 + i] = negotiated[i];
        status[2031 + i] = maximum[i];
    }
    // The entry of phy 2: it starts at 712 and holds 258.
    putLe16(status, 708 + 2 * 2, 0x0102);
    profile.moreReportEntries.push_back(Sim::BmicControllerProfile::reportEntry(10, 5));
    profile.physicalDevices[10] = status;
    controllerWith(profile);
    EXPECT_EQ(nullptr, firstFailure(machine.reenumerate()));

    const auto expanders = DiscoveryMachine::children(controller(), ExpanderType);
    ASSERT_EQ(1u, expanders.size());
    const auto phys = DiscoveryMachine::children(expanders[0], PhyType);
    ASSERT_EQ(4u, phys.size());
    // Nothing attached: the status only, whatever the rate bytes say.
    EXPECT_EQ("ATTR_VALUE_STATUS_DEVICE_NOT_ATTACHED", phys[0]->getValueFor("ATTR_NAME_STATUS"));
    EXPECT_FALSE(phys[0]->hasAttribute("ATTR_NAME_NEGOTIATED_LINK_RATE"));
    EXPECT_FALSE(phys[0]->hasAttribute("ATTR_NAME_ATTACHED_DEVICE_TYPE"));
    EXPECT_EQ("0", phys[0]->getValueFor("ATTR_NAME_PHY_NUMBER"));
    // Type 0 is attached.
    EXPECT_EQ("ATTR_VALUE_STATUS_OK", phys[1]->getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("0", phys[1]->getValueFor("ATTR_NAME_ATTACHED_DEVICE_TYPE"));
    EXPECT_EQ("ATTR_VALUE_NEGOTIATED_LINK_RATE_6_0_GBPS", phys[1]->getValueFor("ATTR_NAME_NEGOTIATED_LINK_RATE"));
    EXPECT_EQ("ATTR_VALUE_MAXIMUM_LINK_RATE_12_0_GBPS", phys[1]->getValueFor("ATTR_NAME_MAXIMUM_LINK_RATE"));
    EXPECT_EQ("ATTR_VALUE_NEGOTIATED_LINK_RATE_UNKNOWN", phys[2]->getValueFor("ATTR_NAME_NEGOTIATED_LINK_RATE"));
    EXPECT_EQ("258", phys[2]->getValueFor("ATTR_NAME_ATTACHED_BMIC_INDEX"));
    EXPECT_EQ("ATTR_VALUE_NEGOTIATED_LINK_RATE_UNKNOWN", phys[3]->getValueFor("ATTR_NAME_NEGOTIATED_LINK_RATE"));
    EXPECT_EQ("ATTR_VALUE_MAXIMUM_LINK_RATE_3_0_GBPS", phys[3]->getValueFor("ATTR_NAME_MAXIMUM_LINK_RATE"));
    EXPECT_EQ("17", phys[3]->getValueFor("ATTR_NAME_ATTACHED_DEVICE_TYPE"));

    // Another pass merges them by index.
    machine.reenumerate();
    EXPECT_EQ(4u, DiscoveryMachine::children(machine.all(ExpanderType).at(0), PhyType).size());
}

// A phy found again stays the same object and is updated as a merge of a
// new phy into it would update it: what the new answer publishes replaces,
// the rest stays, and the type and number come back.
TEST_F(PhyDiscovery, APhyFoundAgainIsUpdatedInPlace)
{
    std::vector<uint8_t> status = ExpanderStatus().bytes();
    putLe16(status, 194, 2);
    status[196] = 0;
    status[197] = 3;
    // Both phys start with the same rates, 6.0 negotiated and 12.0 maximum, so later differences
    // come from the second answer.
    status[1224] = status[1225] = 10;
    status[2031] = status[2032] = 11;
    profile.moreReportEntries.push_back(Sim::BmicControllerProfile::reportEntry(10, 5));
    profile.physicalDevices[10] = status;
    SimController& sim = controllerWith(profile);
    ASSERT_EQ(nullptr, firstFailure(machine.reenumerate()));
    // Holds on to the phy objects themselves, so that the list can be compared with the one after
    // the second run.
    const auto before = DiscoveryMachine::children(machine.all(ExpanderType).at(0), PhyType);
    ASSERT_EQ(2u, before.size());
    const std::string id = before[1]->getValueFor("ATTR_NAME_UNIQUE_ID");
    EXPECT_FALSE(id.empty());
    // An attribute no identify answer publishes, so it can survive only if the phy is updated and
    // not replaced.
    before[0]->Receive(Core::Attribute("ATTR_NAME_NOTE", "kept"));
    // Of the same text as the answer gives, but not held as text.
    before[0]->Receive(Core::Attribute("ATTR_NAME_ATTACHED_DEVICE_TYPE", Core::AttributeValue(0)));
    // Phy 1 loses its number and unique id here and its link below. Both must come back even
    // though the answer then gives little more than a status.
    before[1]->Clear("ATTR_NAME_PHY_NUMBER");
    before[1]->Clear("ATTR_NAME_UNIQUE_ID");
    // The number's text, not the number every phy of the index shares.
    before[0]->Receive(Core::Attribute("ATTR_NAME_PHY_NUMBER", "0"));
    const std::string attachedBefore = before[0]->getValueFor("ATTR_NAME_ATTACHED_BMIC_INDEX");

    status[197] = 0xFF;         // phy 1 loses its link
    status[1224] = 5;           // phy 0 renegotiates
    putLe16(status, 708, 0x1234); // and names another device
    // The edits above changed a local table; this call hands it to the simulator as the new answer
    // for device 10.
    sim.bmic->setBlock(IdentifyPhysicalDevice, 10u << 24, 0, status);
    ASSERT_EQ(nullptr, firstFailure(machine.reenumerate()));
    const auto expander = machine.all(ExpanderType).at(0);
    const auto after = DiscoveryMachine::children(expander, PhyType);
    EXPECT_EQ(before, after);
    EXPECT_EQ("ATTR_VALUE_NEGOTIATED_LINK_RATE_UNKNOWN", after[0]->getValueFor("ATTR_NAME_NEGOTIATED_LINK_RATE"));
    EXPECT_EQ("kept", after[0]->getValueFor("ATTR_NAME_NOTE"));
    EXPECT_EQ("ATTR_VALUE_STATUS_OK", after[0]->getValueFor("ATTR_NAME_STATUS"));
    // Makes sure the next check proves a change: 0x1234 is 4660, and the first answer had given
    // something else.
    EXPECT_NE(attachedBefore, "4660");
    EXPECT_EQ("4660", after[0]->getValueFor("ATTR_NAME_ATTACHED_BMIC_INDEX"));
    // The number is restored as a number, in place of the text "0" put there before the run.
    EXPECT_TRUE(after[0]->getPublicValueFor("ATTR_NAME_PHY_NUMBER").holds<unsigned short>());
    const Core::AttributeValue attached = after[0]->getPublicValueFor("ATTR_NAME_ATTACHED_DEVICE_TYPE");
    // Has to stop the test on failure, since the pointer is read on the next line.
    ASSERT_NE(nullptr, attached.any().ptr<std::string>()) << "the answer's text replaces a typed value";
    EXPECT_EQ("0", *attached.any().ptr<std::string>());
    // Without a link the new answer publishes a status and no rate or type. The 6.0 Gbps and the
    // type 3 checked next are therefore those of the first run, which an update leaves standing.
    EXPECT_EQ("ATTR_VALUE_STATUS_DEVICE_NOT_ATTACHED", after[1]->getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("ATTR_VALUE_NEGOTIATED_LINK_RATE_6_0_GBPS", after[1]->getValueFor("ATTR_NAME_NEGOTIATED_LINK_RATE"));
    EXPECT_EQ("3", after[1]->getValueFor("ATTR_NAME_ATTACHED_DEVICE_TYPE"));
    EXPECT_EQ("1", after[1]->getValueFor("ATTR_NAME_PHY_NUMBER"));
    EXPECT_EQ(id, after[1]->getValueFor("ATTR_NAME_UNIQUE_ID"));
    EXPECT_TRUE(after[1]->isValid());

    // Only a child is taken back.
    EXPECT_FALSE(expander->receiveAgain(Common::shared_ptr<Core::Device>(new Schema::Phy(1))));
    // The phy is genuine, but the controller is not its parent, so it is refused as the new phy
    // with the same number was. Neither attempt may add a child.
    EXPECT_FALSE(controller()->receiveAgain(after[0]));
    EXPECT_EQ(2u, DiscoveryMachine::children(expander, PhyType).size());
}

TEST_F(PhyDiscovery, APhyCountBeyondTheTablesIsTakenAsTheirSizeAndAFailedIdentifyMakesNone)
{
    struct Case {
        unsigned count;
        bool refused;
        std::size_t phys;
    };
    // A count of 300 or 65535 is cut to 256, the number of entries in the tables. The last case
    // expects a failed visit, and its phy number is not used.
    const Case cases[] = {{0, false, 0}, {300, false, 256}, {0xFFFF, false, 256}, {4, true, 0}};
    for (const Case& c : cases) {
        ControllerFixture fixture;
        Sim::BmicControllerProfile profile;
        std::vector<uint8_t> status = ExpanderStatus().bytes();
        putLe16(status, 194, c.count);
        profile.moreReportEntries.push_back(Sim::BmicControllerProfile::reportEntry(10, 5));
        profile.physicalDevices[10] = status;
        SimController& sim = fixture.controllerWith(profile);
        fixture.machine.reenumerate();
        const auto expanders = fixture.machine.all(ExpanderType);
        ASSERT_EQ(1u, expanders.size());
        // Put in after the re-enumeration, which has already attached phys. The visit thus fails
        // on an expander that has children, and the check below compares with their earlier
        // number: a failure neither adds nor removes any.
        if (c.refused)
            sim.bmic->injectFaultFor(IdentifyPhysicalDevice, Sim::checkCondition(5, 0x24, 0));
        Operations::DiscoverPhy discovery;
        auto& expander = dynamic_cast<Schema::Expander&>(*expanders[0]);
        const std::size_t before = DiscoveryMachine::children(expanders[0], PhyType).size();
        const Core::OperationReturn result = discovery.visit(expander);
        EXPECT_EQ(!c.refused, static_cast<bool>(result)) << c.count;
        EXPECT_EQ(c.refused ? before : c.phys, DiscoveryMachine::children(expanders[0], PhyType).size()) << c.count;
    }
}

// A drive's count is bounded by the eight paths a drive can have; the
// count of an expander by the tables alone (above).
TEST_F(PhyDiscovery, ADriveHasAtMostEightPhys)
{
    std::vector<uint8_t> status = Sim::BmicControllerProfile::physicalDeviceStatus();
    profile.drivesPresent = {0};
    profile.physicalDevices[0] = status;
    SimController& sim = controllerWith(profile);
    machine.reenumerate();
    const auto drives = machine.all(PhysicalDriveType);
    ASSERT_EQ(1u, drives.size());
    const Common::shared_ptr<Core::Device> drive = drives[0];
    struct Case {
        unsigned count;
        std::size_t phys;
    };
    // 9 is the first count to be cut. 256 has a low byte of 0, so reading one byte would give no
    // phys at all. A count of 0 has no place here, as the last phy is read below.
    for (const Case& c : {Case{2, 2}, Case{8, 8}, Case{9, 8}, Case{256, 8}, Case{0xFFFF, 8}}) {
        // Takes off the phys of the previous count, so the size below is the work of this visit.
        drive->ClearChildrenFor(drive);
        putLe16(status, 194, c.count);
        // The visit asks the simulator again, so the new count must be stored there as the answer
        // of drive 0.
        sim.bmic->setBlock(IdentifyPhysicalDevice, 0, 0, status);
        Operations::DiscoverPhy discovery;
        EXPECT_TRUE(discovery.visit(dynamic_cast<Schema::PhysicalDrive&>(*drive))) << c.count;
        const auto phys = DiscoveryMachine::children(drive, PhyType);
        ASSERT_EQ(c.phys, phys.size()) << c.count;
        // Phys are numbered from 0 and listed in that order, so the last of eight is "7".
        EXPECT_EQ(std::to_string(c.phys - 1), phys.back()->getValueFor("ATTR_NAME_PHY_NUMBER")) << c.count;
    }
}

TEST_F(PhyDiscovery, ADriveIsAskedByItsOwnSixteenBitNumber)
{
    std::vector<uint8_t> status = Sim::BmicControllerProfile::physicalDeviceStatus();
    putLe16(status, 194, 1);
    // Nothing is attached, yet the phy is still made, so one child is expected.
    status[196] = 0xFF;
    profile.drivesPresent = {0x0102};
    profile.maxPhysicalUnits = 512;
    profile.physicalDevices[0x0102] = status;
    SimController& sim = controllerWith(profile);
    machine.reenumerate();
    // The re-enumeration has sent requests of its own. Clearing them leaves the visit's single
    // request in the two lists below.
    sim.bmic->clearRequests();

    Operations::DiscoverPhy discovery;
    const auto drives = machine.all(PhysicalDriveType);
    ASSERT_EQ(1u, drives.size());
    const Common::shared_ptr<Core::Device> drive = drives[0];
    ASSERT_EQ("258", drive->getValueFor("ATTR_NAME_DEVICE_NUMBER"));
    EXPECT_TRUE(discovery.visit(dynamic_cast<Schema::PhysicalDrive&>(*drive)));
    EXPECT_EQ(1u, DiscoveryMachine::children(drive, PhyType).size());
    // 258 is 0x0102 and travels in two parts: the low byte 0x02 at the top of the parameter, the
    // high byte as 0x0100 in the index. Without the index, drive 2 would be asked.
    EXPECT_EQ((std::vector<uint32_t>{0x02u << 24}), sim.parametersOf(IdentifyPhysicalDevice));
    EXPECT_EQ((std::vector<uint16_t>{0x0100}), sim.indexesOf(IdentifyPhysicalDevice));
}

// Each drive's phys come from its own answer, outside a run and inside one
// (where the answers are kept): a drive read after another takes nothing of
// the other's answer.
TEST_F(PhyDiscovery, EachDrivesPhysComeFromItsOwnAnswer)
{
    std::vector<uint8_t> linked = Sim::BmicControllerProfile::physicalDeviceStatus();
    putLe16(linked, 194, 2);
    for (int i = 0; i < 2; ++i) {
        linked[196 + i] = 3;
        linked[1224 + i] = 10;
        linked[2031 + i] = 11;
    }
    putLe16(linked, 708, 7);
    putLe16(linked, 710, 9);
    // The two drives differ in count, attachment and indexes, so any byte carried over from the
    // other answer changes a checked value.
    std::vector<uint8_t> alone = Sim::BmicControllerProfile::physicalDeviceStatus();
    putLe16(alone, 194, 3);
    for (int i = 0; i < 3; ++i)
        alone[196 + i] = 0xFF;
    profile.drivesPresent = {0, 1};
    profile.physicalDevices[0] = linked;
    profile.physicalDevices[1] = alone;
    controllerWith(profile);
    machine.reenumerate();
    // Keyed by device number, so the test does not depend on the order in which the machine lists
    // its drives.
    std::map<std::string, Common::shared_ptr<Core::Device>> drives;
    for (const auto& drive : machine.all(PhysicalDriveType))
        drives[drive->getValueFor("ATTR_NAME_DEVICE_NUMBER")] = drive;
    ASSERT_EQ(2u, drives.size());
    for (const bool inRun : {false, true}) {
        Operations::DiscoverPhy discovery;
        // The context stands for a re-enumeration and makes the operation keep its answers;
        // without it each visit stands on its own.
        if (inRun)
            discovery.SetOperationContext(Common::shared_ptr<Core::OperationContext>(
                new Core::OperationContext(Core::OperationContext::REENUMERATE_CONTEXT_TOP_DOWN)));
        // Alternating means each drive is read after the other one, and the second round inside a
        // run also covers answers that were kept.
        for (const char* number : {"0", "1", "0", "1"}) {
            drives.at(number)->ClearChildrenFor(drives.at(number));
            ASSERT_TRUE(discovery.visit(dynamic_cast<Schema::PhysicalDrive&>(*drives.at(number)))) << number;
            const auto phys = DiscoveryMachine::children(drives.at(number), PhyType);
            if (std::string(number) == "0") {
                ASSERT_EQ(2u, phys.size()) << inRun;
                EXPECT_EQ("ATTR_VALUE_STATUS_OK", phys[1]->getValueFor("ATTR_NAME_STATUS")) << inRun;
                EXPECT_EQ("3", phys[1]->getValueFor("ATTR_NAME_ATTACHED_DEVICE_TYPE")) << inRun;
                EXPECT_EQ("7", phys[0]->getValueFor("ATTR_NAME_ATTACHED_BMIC_INDEX")) << inRun;
                EXPECT_EQ("9", phys[1]->getValueFor("ATTR_NAME_ATTACHED_BMIC_INDEX")) << inRun;
                EXPECT_EQ("ATTR_VALUE_NEGOTIATED_LINK_RATE_6_0_GBPS",
                          phys[0]->getValueFor("ATTR_NAME_NEGOTIATED_LINK_RATE"))
                    << inRun;
                continue;
            }
            ASSERT_EQ(3u, phys.size()) << inRun;
            for (const auto& phy : phys) {
                EXPECT_EQ("ATTR_VALUE_STATUS_DEVICE_NOT_ATTACHED", phy->getValueFor("ATTR_NAME_STATUS")) << inRun;
                // The indexes 7 and 9 and the rates of drive 0 must not show up on a drive with
                // nothing attached.
                EXPECT_FALSE(phy->hasAttribute("ATTR_NAME_ATTACHED_BMIC_INDEX")) << inRun;
                EXPECT_FALSE(phy->hasAttribute("ATTR_NAME_NEGOTIATED_LINK_RATE")) << inRun;
            }
        }
    }
}

} // namespace
