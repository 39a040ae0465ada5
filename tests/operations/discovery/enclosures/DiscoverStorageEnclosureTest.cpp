/*
 * Runs enclosure discovery against a simulated array controller and checks the enclosures it
 * leaves in the device tree. A test describes its boxes as rows of byte offsets and texts; the
 * fixture lays them over a default Sense Bus Parameters answer and installs the result in the
 * simulator, and an enumeration then turns the answers into children of the controller. The
 * profile and the simulator's blocks are separate state, so a changed profile counts once its
 * block is built and set again. Two tests also call the operation directly, to repeat a box within
 * one visit and to see the result of a failed visit. The last test applies the discovery filter to
 * bare devices and needs no controller.
 */
#include "operations/discovery/enclosures/DiscoverStorageEnclosure.h"
#include "operations/discovery/enclosures/EnclosureProductNames.h"
#include "schema/enclosures/StorageEnclosure.h"
#include "tests/operations/discovery/ArrayFixture.h"
#include "tests/support/rigs/DiscoveryModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The case rows name only the fields they set; the rest keep their default
// member initializers, which GCC's missing-initializer warning does not take
// into account.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using namespace DiscoveryTest;
using Sim::BmicOpcode::IdentifyController;
using Sim::BmicOpcode::SenseBusParameters;

const char* const EnclosureType = "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE";

// Overwrites in place and adds neither terminator nor padding, so whatever lies behind a shorter
// text stays as it was. The vector is not grown: offset plus text length must stay within it.
void put(std::vector<uint8_t>& bytes, std::size_t offset, const std::string& text)
{
    std::copy(text.begin(), text.end(), bytes.begin() + static_cast<long>(offset));
}

// One storage box's Sense Bus Parameters: present (inquiry valid) with
// the chassis serial number given, the rest set by the case.
struct Box {
    // Rows fill these fields by position, so a new field belongs at the end: {1, "", {}, {}, 0}
    // reaches inquiryValid by passing two empty lists.
    unsigned bus = 0;
    std::string serial;
    // Offset and value pairs. They are applied after the serial and before the texts, so on an
    // overlap the later one wins.
    std::vector<std::pair<std::size_t, uint8_t>> bytes;
    std::vector<std::pair<std::size_t, std::string>> texts;
    uint8_t inquiryValid = 1;
};

// Installs box answers before an enumeration and reads the tree after it. Changing an answer has
// no effect on enclosures already built until the next enumeration or direct discover call.
class EnclosureDiscovery : public ::testing::Test, public ControllerFixture {
protected:
    // Runs even when a failed ASSERT leaves a test early, so the attributes set for long connector
    // names do not outlast the test that set them.
    ~EnclosureDiscovery() override { controllerAttributes().clear(); }

    // A controller reporting `count` enclosures and answering these boxes
    // (every other box empty).
    SimController& controllerWithBoxes(unsigned count, const std::vector<Box>& boxes, bool pathLists = false)
    {
        // Has to come before controllerWith, which sets the simulator up from the profile. The
        // cast keeps eight bits, so a count must not exceed 255.
        profile.enclosureCount = static_cast<uint8_t>(count);
        SimController& sim = controllerWith(profile);
        answer(sim, boxes);
        if (pathLists) {
            // Bit 17 of a little-endian field at 184 lies in byte 184 + 17 / 8 = 186, as bit 17 %
            // 8 = 1, hence the mask 0x02. The edited copy goes to the simulator alone; a later
            // block built from the profile would lack the flag.
            std::vector<uint8_t> identify = profile.identifyController();
            identify[186] |= 0x02; // bit 17 of the flags at 184
            sim.bmic->setBlock(IdentifyController, identify);
        }
        return sim;
    }
    // Starts each box from the profile's default answer, so bytes a row leaves out keep their
    // default and not the value of an earlier call. Blocks are stored by bus, which lets a test
    // call this again to change one box and leave the others alone.
    void answer(SimController& sim, const std::vector<Box>& boxes)
    {
        for (const Box& box : boxes) {
            Sim::BmicBoxProfile shape;
            shape.bus = box.bus;
            shape.inquiryValid = box.inquiryValid;
            std::vector<uint8_t> bytes = profile.busParameters(shape);
            put(bytes, 268, box.serial);
            for (const auto& byte : box.bytes)
                bytes[byte.first] = byte.second;
            for (const auto& text : box.texts)
                put(bytes, text.first, text.second);
            sim.bmic->setBlock(SenseBusParameters, box.bus, 0, bytes);
        }
    }
    // Takes a fresh list from the tree on each call, in child order, which the tests index by
    // position. The shared pointers keep a device alive even after it has left the tree.
    std::vector<Common::shared_ptr<Core::Device>> enclosures() const
    {
        return DiscoveryMachine::children(controller(), EnclosureType);
    }
    // Throws std::bad_cast if the device is of another type. The reference owns nothing, so some
    // shared pointer, in the tree or in the test, must outlive it.
    static Schema::StorageEnclosure& as(const Common::shared_ptr<Core::Device>& device)
    {
        return dynamic_cast<Schema::StorageEnclosure&>(*device);
    }

    // Source for the controller's identify data and for the default box answers. Tests change
    // enclosureCount here and then set the identify block again, as the simulator works from the
    // bytes it was given.
    Sim::BmicControllerProfile profile;
};

TEST_F(EnclosureDiscovery, AlarmsGiveTheStatesAndTheStatus)
{
    // The bytes at 107, 108 and 109, then the expected attributes; a null means the attribute must
    // be absent. The valid byte gates the other two: 0x01 lets the fan state through, 0x02 the
    // temperature and 0x08 the power supply. In the first row alarm 0x19 with valid 0x00 therefore
    // still gives an OK status. With the fan valid, alarm 0x11 is degraded but 0x01 a failure;
    // with the temperature valid, 0x03 is a warning but 0x02 critical. The power supply attribute
    // is present either way and reads not redundant without its valid bit.
    struct Case {
        uint8_t alarm, temp, valid;
        const char* fan;
        const char* power;
        const char* temperature;
        const char* status;
    } const cases[] = {
        {0x19, 0x03, 0x00, nullptr, "ATTR_VALUE_POWER_SUPPLY_STATUS_NOT_REDUNDANT", nullptr, "ATTR_VALUE_STATUS_OK"},
        {0x11, 0x00, 0x01, "ATTR_VALUE_FAN_STATUS_DEGRADED", "ATTR_VALUE_POWER_SUPPLY_STATUS_NOT_REDUNDANT", nullptr,
         "ATTR_VALUE_STATUS_DEGRADED"},
        {0x01, 0x00, 0x01, "ATTR_VALUE_FAN_STATUS_FAILURE", "ATTR_VALUE_POWER_SUPPLY_STATUS_NOT_REDUNDANT", nullptr,
         "ATTR_VALUE_STATUS_CRITICAL"},
        {0x00, 0x03, 0x02, nullptr, "ATTR_VALUE_POWER_SUPPLY_STATUS_NOT_REDUNDANT",
         "ATTR_VALUE_TEMPERATURE_STATUS_WARNING_CONDITION", "ATTR_VALUE_STATUS_DEGRADED"},
        {0x00, 0x02, 0x02, nullptr, "ATTR_VALUE_POWER_SUPPLY_STATUS_NOT_REDUNDANT",
         "ATTR_VALUE_TEMPERATURE_STATUS_CRITICAL_CONDITION", "ATTR_VALUE_STATUS_CRITICAL"},
        {0x00, 0x00, 0x0B, "ATTR_VALUE_FAN_STATUS_OK", "ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT",
         "ATTR_VALUE_TEMPERATURE_STATUS_OK", "ATTR_VALUE_STATUS_OK"},
        {0x08, 0x00, 0x08, nullptr, "ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED", nullptr,
         "ATTR_VALUE_STATUS_DEGRADED"},
    };
    // The row index serves as bus number, as part of the serial and later as position in the found
    // list, so rows must start at bus 0 and leave no gap.
    std::vector<Box> boxes;
    for (unsigned i = 0; i < std::size(cases); ++i)
        boxes.push_back({i, "ALARM" + std::to_string(i), {{107, cases[i].alarm}, {108, cases[i].temp}, {109, cases[i].valid}}});
    controllerWithBoxes(static_cast<unsigned>(boxes.size()), boxes);
    machine.reenumerate();
    const auto found = enclosures();
    // Stops the test on a wrong count, since the loop below indexes found by row.
    ASSERT_EQ(std::size(cases), found.size());
    for (unsigned i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const auto& e = found[i];
        SCOPED_TRACE(i);
        for (const auto& state : {std::make_pair("ATTR_NAME_FAN_STATUS", c.fan),
                                  std::make_pair("ATTR_NAME_POWER_SUPPLY_STATUS", c.power),
                                  std::make_pair("ATTR_NAME_TEMPERATURE_STATUS", c.temperature)}) {
            // Checks presence first, so an attribute that appears without its valid bit fails too,
            // not just one with a wrong value.
            EXPECT_EQ(state.second != nullptr, e->hasAttribute(state.first)) << state.first;
            if (state.second) {
                EXPECT_EQ(state.second, e->getValueFor(state.first));
            }
        }
        EXPECT_EQ(c.status, e->getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ(std::to_string(i), e->getValueFor("ATTR_NAME_BOX_INDEX"));
    }
}

TEST_F(EnclosureDiscovery, PathMapsPortsAndLocation)
{
    controllerAttributes() = {{"ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED", "ATTR_VALUE_LONG_CONNECTOR_NAMES_SUPPORTED_TRUE"}};
    const std::string blanks(64, ' ');
    // In the last row 423 is a bit map of paths, 424 a bit map of failed ones and 425 the number
    // of the active one. 0x05 gives paths 0 and 2, 0x04 fails path 2, and 2 makes it active. The
    // text at 426 holds two characters per path number, so path 0 is A1 and path 2 is C1; B1
    // belongs to path 1, which is not in the map.
    const std::vector<Box> boxes = {
        // No path maps: no multi-domain state whatever the cabling says.
        {0, "P0", {{128, 0x00}, {129, 0x20}}, {{214, "1E"}, {1210, "  Port 1E long  "}}},
        // Paths present, cabling not recommended; a blank long name.
        {1, "P1", {{423, 0x03}, {129, 0x40}}, {{214, "2E"}, {1210, blanks}}},
        // A failed path; an external box.
        {2, "P2", {{423, 0x05}, {424, 0x04}, {425, 2}, {128, 0x01}}, {{214, "3E"}, {426, "A1B1C1"}}},
    };
    controllerWithBoxes(3, boxes, true);
    machine.reenumerate();
    const auto found = enclosures();
    ASSERT_EQ(3u, found.size());
    EXPECT_FALSE(found[0]->hasAttribute("ATTR_NAME_MULTI_DOMAIN_STATUS"));
    // The long name at 1210 is taken without its surrounding blanks and preferred to the short
    // name 1E at 214.
    EXPECT_EQ("Port 1E long", found[0]->getValueFor("ATTR_NAME_PORT"));
    EXPECT_EQ("ATTR_VALUE_LOCATION_INTERNAL", found[0]->getValueFor("ATTR_NAME_LOCATION"));
    EXPECT_FALSE(found[0]->hasAttribute("ATTR_NAME_MULTI_DOMAIN_PATHS"));

    EXPECT_EQ("ATTR_VALUE_MULTI_DOMAIN_STATUS_CABLING_NOT_RECOMMENDED",
              found[1]->getValueFor("ATTR_NAME_MULTI_DOMAIN_STATUS"));
    // A long name of nothing but blanks counts as none, so the short name is used although long
    // names are supported.
    EXPECT_EQ("2E", found[1]->getValueFor("ATTR_NAME_PORT"));

    EXPECT_EQ("ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE", found[2]->getValueFor("ATTR_NAME_MULTI_DOMAIN_STATUS"));
    EXPECT_EQ("ATTR_VALUE_LOCATION_EXTERNAL", found[2]->getValueFor("ATTR_NAME_LOCATION"));
    ASSERT_TRUE(found[2]->hasAttribute("ATTR_NAME_MULTI_DOMAIN_PATHS"));
    const Core::AttributeValue paths = found[2]->getPublicValueFor("ATTR_NAME_MULTI_DOMAIN_PATHS");
    const auto list = paths.get<Common::list<Core::AttributeValue>>();
    // Two entries, not three: path 1 is skipped because its bit is clear in 0x05. The list runs in
    // path order, so front is path 0 and back is path 2.
    ASSERT_EQ(2u, list.size());
    auto second = list.back().get<Common::map<std::string, Core::AttributeValue>>();
    EXPECT_EQ("C1", second["ATTR_NAME_PORT"].toString());
    EXPECT_EQ("ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE", second["ATTR_NAME_MULTI_DOMAIN_STATUS"].toString());
    // A path can be active and failed at once; the two states come from separate bytes.
    EXPECT_EQ("ATTR_VALUE_IS_PATH_ACTIVE_TRUE", second["ATTR_NAME_IS_PATH_ACTIVE"].toString());
    auto first = list.front().get<Common::map<std::string, Core::AttributeValue>>();
    EXPECT_EQ("A1", first["ATTR_NAME_PORT"].toString());
    EXPECT_EQ("ATTR_VALUE_IS_PATH_ACTIVE_FALSE", first["ATTR_NAME_IS_PATH_ACTIVE"].toString());

    // Without long-name support the short name is taken.
    controllerAttributes().clear();
    // The box answers are unchanged, so the different port name comes from the cleared attribute
    // alone. It also shows that rediscovery updates the port of an enclosure already in the tree.
    machine.reenumerate();
    EXPECT_EQ("1E", enclosures()[0]->getValueFor("ATTR_NAME_PORT"));
}

TEST_F(EnclosureDiscovery, BackplaneBlock)
{
    // Byte 324 says how many of the bytes from 325 on count, and a 5 among those marks the PIC as
    // present. Box 1 has a 5 at 327, the third byte, but a length of 2; box 2 has one at 325 but a
    // length of 0; so neither has a PIC. Box 3 has length 1 and a 5 at 325, which is enough. In
    // box 0 the 5 sits at 340, the sixteenth byte, within a length of 17.
    const std::vector<Box> boxes = {
        {0, "B0", {{324, 17}, {340, 5}, {1190, 3}, {1191, 7}, {1193, 1}}, {{1194, " BP-PIC\0  "}}},
        {1, "B1", {{324, 2}, {327, 5}}, {}},
        {2, "B2", {{324, 0}, {325, 5}}, {}},
        {3, "B3", {{324, 1}, {325, 5}, {1193, 2}}, {}},
    };
    controllerWithBoxes(4, boxes);
    machine.reenumerate();
    const auto found = enclosures();
    ASSERT_EQ(4u, found.size());
    EXPECT_EQ("ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE", found[0]->getValueFor("ATTR_NAME_BACKPLANE_PIC_PRESENT"));
    EXPECT_EQ("3", found[0]->getValueFor("ATTR_NAME_BACKPLANE_PIC_APPLICATION_FW_VERSION"));
    EXPECT_EQ("7", found[0]->getValueFor("ATTR_NAME_BACKPLANE_PIC_BOOTLOADER_FW_VERSION"));
    EXPECT_EQ("ATTR_VALUE_BACKPLANE_PIC_IN_BOOTLOADER_TRUE", found[0]->getValueFor("ATTR_NAME_BACKPLANE_PIC_IN_BOOTLOADER"));
    EXPECT_EQ("BP-PIC", found[0]->getValueFor("ATTR_NAME_BACKPLANE_PIC_PRODUCT_NAME"));
    // An absent PIC is still reported, as PRESENT_FALSE, while the bootloader attribute is left
    // out altogether.
    for (unsigned i : {1u, 2u}) {
        EXPECT_EQ("ATTR_VALUE_BACKPLANE_PIC_PRESENT_FALSE", found[i]->getValueFor("ATTR_NAME_BACKPLANE_PIC_PRESENT"));
        EXPECT_FALSE(found[i]->hasAttribute("ATTR_NAME_BACKPLANE_PIC_IN_BOOTLOADER"));
    }
    // The attribute exists because box 3 has a PIC; 1193 must be 1 for TRUE, and a 2 reads as
    // FALSE.
    EXPECT_EQ("ATTR_VALUE_BACKPLANE_PIC_IN_BOOTLOADER_FALSE", found[3]->getValueFor("ATTR_NAME_BACKPLANE_PIC_IN_BOOTLOADER"));
    EXPECT_FALSE(found[3]->hasAttribute("ATTR_NAME_BACKPLANE_PIC_PRODUCT_NAME"));
}

TEST_F(EnclosureDiscovery, ProbingStopsAtTheCountOrAtBoxFifteen)
{
    // Boxes 1 and 2 are empty and do not count towards the two enclosures, so probing has to go on
    // past them until box 3 supplies the second.
    SimController& sim = controllerWithBoxes(2, {{0, "S0"}, {3, "S3"}});
    machine.reenumerate();
    std::vector<uint32_t> probed;
    for (uint32_t p : sim.parametersOf(SenseBusParameters))
        probed.push_back(p);
    // Enclosure discovery probes 0 to 3; the physical-drive and tape-drive
    // discoveries' scans after it and each enclosure's cage sensing its box
    // take the answers it had.
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 3}), probed);
    EXPECT_EQ(2u, enclosures().size());
    // The box index is the number probed, 3, and not the position in the list, 1.
    EXPECT_EQ("3", enclosures()[1]->getValueFor("ATTR_NAME_BOX_INDEX"));

    // More enclosures than boxes: sixteen are probed, the visit succeeds.
    profile.enclosureCount = 40;
    // The new count reaches the simulator with this block. The request log is cleared next, or the
    // four probes of the first run would be added to the sixteen expected below.
    sim.bmic->setBlock(IdentifyController, profile.identifyController());
    sim.bmic->clearRequests();
    EXPECT_EQ(nullptr, firstFailure(machine.reenumerate()));
    // Boxes 0 to 15 are asked once each, although the count of 40 is not reached.
    EXPECT_EQ(16u, sim.parametersOf(SenseBusParameters).size());
}

TEST_F(EnclosureDiscovery, IdentifiersAndSerialNumbers)
{
    // Longer than the 24 characters taken as the serial number, so the cut can be seen in both the
    // serial and the identifier.
    const std::string thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";
    // Serial X1 in box 0 and serial X in box 10 join to the same text:
    // they are two enclosures all the same, the later one known by the
    // separated form.
    controllerWithBoxes(5, {{0, "X1", {{105, 7}, {109, 0x02}}},
                            {1, ""},
                            {2, thirty},
                            {10, "X", {{105, 9}, {107, 0x09}, {109, 0x0B}, {108, 0x01}}},
                            {15, "Z", {{213, 0x05}, {107, 0x08}, {109, 0x08}}}});
    machine.reenumerate();
    const auto found = enclosures();
    ASSERT_EQ(5u, found.size());
    Schema::StorageEnclosure& first = as(found[0]);
    // The identifier is the serial, the box index and a final 0 joined: X1 + 0 + 0 gives X100. Box
    // 10 would give X + 10 + 0, the same text, and so becomes X:10:0.
    EXPECT_EQ("X100", first.uniqueIdentifier());
    // ATTR_NAME_BOX comes from byte 105 and is independent of the box index, which is 0 here.
    EXPECT_EQ("7", first.getValueFor("ATTR_NAME_BOX"));
    EXPECT_EQ("X1", first.getValueFor("ATTR_NAME_SERIAL_NUMBER"));
    EXPECT_EQ(1u, first.driveCageLocationList().size());

    Schema::StorageEnclosure& unnamed = as(found[1]);
    // Without a serial the controller's unique identifier takes its place, followed by box 1 and
    // the 0. The serial attribute is still set, but empty.
    EXPECT_EQ(controller()->getValueFor("ATTR_NAME_UNIQUE_ID") + "10", unnamed.uniqueIdentifier());
    EXPECT_TRUE(unnamed.hasAttribute("ATTR_NAME_SERIAL_NUMBER"));
    EXPECT_EQ("", unnamed.getValueFor("ATTR_NAME_SERIAL_NUMBER"));
    // Box index plus one, times 16: box 1 gives 32.
    EXPECT_EQ((1 + 1) * 16, unnamed.nonDiskDriveNumber());

    EXPECT_EQ(thirty.substr(0, 24), found[2]->getValueFor("ATTR_NAME_SERIAL_NUMBER"));
    EXPECT_EQ(thirty.substr(0, 24) + "20", as(found[2]).uniqueIdentifier());

    Schema::StorageEnclosure& second = as(found[3]);
    EXPECT_EQ("X:10:0", second.uniqueIdentifier());
    EXPECT_EQ("X", second.getValueFor("ATTR_NAME_SERIAL_NUMBER"));
    EXPECT_EQ("9", second.getValueFor("ATTR_NAME_BOX"));
    EXPECT_NE(first.getValueFor("ATTR_NAME_UNIQUE_ID"), second.getValueFor("ATTR_NAME_UNIQUE_ID"));
    // Box 15: (15 + 1) x 16 leaves nothing in the low byte.
    EXPECT_EQ(5, as(found[4]).nonDiskDriveNumber());

    // Rediscovery keeps the same objects, still apart.
    const Core::Device* kept = found[3].get();
    machine.reenumerate();
    ASSERT_EQ(5u, enclosures().size());
    EXPECT_EQ(kept, enclosures()[3].get());
    EXPECT_EQ("X:10:0", as(enclosures()[3]).uniqueIdentifier());
}

// A box that answers again in the same visit with the identifier of an
// enclosure already made is merged into it.
TEST_F(EnclosureDiscovery, TheSameBoxAgainIsMergedIntoItsEnclosure)
{
    SimController& sim = controllerWithBoxes(1, {{0, "X1", {{105, 7}, {109, 0x02}}}});
    machine.reenumerate();
    // The enumeration has already made X100. The operation is then called twice with the same two
    // lists, which makes both calls part of one visit; two enumerations would be two visits and
    // test rediscovery instead.
    auto& arrayController = dynamic_cast<Schema::ArrayController&>(*controller());
    Operations::DiscoverStorageEnclosure operation;
    Common::list<std::string> seen;
    Common::list<Common::shared_ptr<Core::Device>> stale;
    const Common::copy_ptr<_IDENTIFY_CONTROLLER> identify;
    ASSERT_TRUE(operation.discover(arrayController, arrayController, 0, 0, seen, stale, controller(), identify));
    answer(sim, {{0, "X1", {{107, 0x09}, {109, 0x0B}, {108, 0x01}}}});
    ASSERT_TRUE(operation.discover(arrayController, arrayController, 0, 0, seen, stale, controller(), identify));

    ASSERT_EQ(1u, enclosures().size());
    Schema::StorageEnclosure& merged = as(enclosures()[0]);
    EXPECT_EQ("X100", merged.uniqueIdentifier());
    // The second answer does not set byte 105, yet the 7 of the first answer stays: merging does
    // not overwrite the box number.
    EXPECT_EQ("7", merged.getValueFor("ATTR_NAME_BOX"));
    // Box 0 has been discovered three times by now, but the list holds two locations: the first
    // direct call starts a new visit, and the second one adds to it.
    EXPECT_EQ(2u, merged.driveCageLocationList().size());
    // The first answer's temperature stays; the second adds its fan and
    // power supply, and degraded wins over critical here.
    EXPECT_EQ("ATTR_VALUE_TEMPERATURE_STATUS_OK", merged.getValueFor("ATTR_NAME_TEMPERATURE_STATUS"));
    // Alarm 0x09 has the fan bit 0x01 without 0x10, a failure, and 0x08 for the power supply.
    // Valid 0x0B lets both through.
    EXPECT_EQ("ATTR_VALUE_FAN_STATUS_FAILURE", merged.getValueFor("ATTR_NAME_FAN_STATUS"));
    EXPECT_EQ("ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED", merged.getValueFor("ATTR_NAME_POWER_SUPPLY_STATUS"));
    EXPECT_EQ("ATTR_VALUE_STATUS_DEGRADED", merged.getValueFor("ATTR_NAME_STATUS"));
}

TEST_F(EnclosureDiscovery, EnclosuresNoLongerReportedLeaveTheTree)
{
    SimController& sim = controllerWithBoxes(2, {{0, "E0"}, {1, "E1"}});
    machine.reenumerate();
    ASSERT_EQ(2u, enclosures().size());

    // The second box is now empty.
    answer(sim, {{1, "", {}, {}, 0}});
    machine.reenumerate();
    ASSERT_EQ(1u, enclosures().size());
    // Serial E0, box 0 and the final 0.
    EXPECT_EQ("E000", as(enclosures()[0]).uniqueIdentifier());

    // Identify Controller fails: the visit fails and every enclosure goes.
    sim.bmic->injectFaultFor(IdentifyController, Sim::checkCondition(5, 0x24, 0), 1);
    Operations::DiscoverStorageEnclosure operation;
    Core::Device& device = *controller();
    // Called directly because the test needs the result of this one operation. The fault has to be
    // used up here, since the enumeration that follows must succeed again.
    const Core::OperationReturn result = operation.visit(dynamic_cast<Schema::ArrayController&>(device));
    EXPECT_FALSE(result);
    EXPECT_TRUE(enclosures().empty());

    // A count of 0 finds nothing and removes what was there.
    machine.reenumerate();
    // Makes sure an enclosure is back, or the empty tree expected after the count of 0 would prove
    // nothing.
    ASSERT_EQ(1u, enclosures().size());
    profile.enclosureCount = 0;
    sim.bmic->setBlock(IdentifyController, profile.identifyController());
    machine.reenumerate();
    EXPECT_TRUE(enclosures().empty());
}

TEST_F(EnclosureDiscovery, IdentityAndModelName)
{
    const std::string known = Operations::EnclosureModelNames[0].productId;
    // The name table is matched on the padded identifier, so entry 0 must end in blanks for this
    // test to mean anything. Writing the shorter text into box 2 leaves the default answer's bytes
    // behind it.
    const std::string trimmed = known.substr(0, known.find_last_not_of(' ') + 1);
    // Offsets 8, 16 and 32 are the vendor, product and revision fields of standard SCSI inquiry
    // data, 8, 16 and 4 characters wide. Box 3 has inquiryValid 0 but still a serial and a value
    // at 266, and it is found nonetheless.
    controllerWithBoxes(4, {{0, "M0", {}, {{8, "VENDOR  "}, {16, known}, {32, "1.0 "}}},
                            {1, "M1", {}, {{16, "VX-E1200 B      "}}},
                            {2, "M2", {}, {{16, trimmed}}},
                            {3, "M3", {{266, 4}}, {}, 0}});
    machine.reenumerate();
    const auto found = enclosures();
    ASSERT_EQ(4u, found.size());
    // The identity texts keep their padding, unlike the port names, which are trimmed.
    EXPECT_EQ(known, found[0]->getValueFor("ATTR_NAME_PRODUCT_ID"));
    EXPECT_EQ("VENDOR  ", found[0]->getValueFor("ATTR_NAME_VENDOR_ID"));
    EXPECT_EQ("1.0 ", found[0]->getValueFor("ATTR_NAME_FIRMWARE_REVISION"));
    EXPECT_EQ(Operations::EnclosureModelNames[0].modelName, found[0]->getValueFor("ATTR_NAME_MARKETING_NAME"));
    // An alias folds onto its family's model.
    EXPECT_EQ("Disk Enclosure E1200", found[1]->getValueFor("ATTR_NAME_MARKETING_NAME"));
    // Trailing blanks matter; no inquiry data gives the default name.
    EXPECT_EQ("Storage Enclosure", found[2]->getValueFor("ATTR_NAME_MARKETING_NAME"));
    EXPECT_FALSE(found[3]->hasAttribute("ATTR_NAME_PRODUCT_ID"));
    EXPECT_EQ("Storage Enclosure", found[3]->getValueFor("ATTR_NAME_MARKETING_NAME"));
    EXPECT_FALSE(found[3]->getValueFor("ATTR_NAME_UNIQUE_ID").empty());
}

TEST(StorageEnclosureFilter, ControllersThatAreOkAndCsmiAdaptersOnly)
{
    struct Case {
        std::map<std::string, std::string> attributes;
        const char* reason; // null: available
    } const cases[] = {
        {{{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_HBA"}, {"ATTR_NAME_ADAPTER_TYPE", "ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA"}}, nullptr},
        {{{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_HBA"}, {"ATTR_NAME_ADAPTER_TYPE", "ATTR_VALUE_ADAPTER_TYPE_NVME"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"},
        {{{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}}, nullptr},
        {{{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
        {{{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE"}}, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"},
    };
    for (const Case& c : cases) {
        // The device is a StorageEnclosure in every row, whatever type the row states, so the
        // verdict has to come from the attributes and not from the C++ class.
        Common::shared_ptr<Core::Device> device(new Schema::StorageEnclosure(0, "", "", 0));
        for (const auto& attribute : c.attributes)
            device->Receive(Core::Attribute(attribute.first, attribute.second));
        const Core::FilterReturn verdict = Operations::DiscoverStorageEnclosureFilter().applyImpl(device);
        // The map is sorted by name, so the first value is the adapter type or the status where a
        // row has one, and the type otherwise. That names the failing row.
        EXPECT_EQ(c.reason == nullptr, verdict.isAvailable()) << c.attributes.begin()->second;
        if (c.reason) {
            EXPECT_EQ(c.reason, verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
        }
    }
}

} // namespace
