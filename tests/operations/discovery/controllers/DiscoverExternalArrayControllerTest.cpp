/*
 * Runs a re-enumeration against a simulated controller and checks the external array controllers
 * and remote volumes that appear below it. The raw answers are built first, as a physical device
 * status block and a device identification page per external controller. addExternal puts them
 * into a profile and a list of disks, start turns both into a running simulator, and the tests
 * then re-enumerate and read the child devices. That order matters because start is what attaches
 * the collected disks. The volume tests take the same path and add a logical device report, which
 * can be replaced between two passes.
 */
#include "tests/operations/discovery/ArrayFixture.h"
#include "simulator/drives/SimDisk.h"

#include <array>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace DiscoveryTest;
namespace Field = Sim::BmicField::PhysicalDevice;

const char* const ExternalType = "ATTR_VALUE_TYPE_EXTERNAL_ARRAY_CONTROLLER";

// Copies the characters without a terminator and does not grow the block, so offset plus text
// length must lie within it. A short text leaves the rest of the field as the block had it, and an
// empty one changes nothing.
void putText(std::vector<uint8_t>& block, std::size_t offset, const std::string& text)
{
    std::memcpy(block.data() + offset, text.data(), text.size());
}

// One entry of the identification page. Its length is written into a single byte, so bytes must
// hold fewer than 256 elements.
struct Designator {
    uint8_t type;
    std::vector<uint8_t> bytes;
};

// An empty list gives a page of just the four header bytes with length 0, which the tests use when
// the designators do not matter.
std::vector<uint8_t> identificationPage(const std::vector<Designator>& designators)
{
    std::vector<uint8_t> page = {0x0C, 0x83, 0, 0};
    for (const Designator& d : designators) {
        page.insert(page.end(), {0x01, d.type, 0, static_cast<uint8_t>(d.bytes.size())});
        page.insert(page.end(), d.bytes.begin(), d.bytes.end());
    }
    // The length excludes the page's own four header bytes and is known only after the last
    // insert. An 8-byte and a 19-byte designator give (4 + 8) + (4 + 19) = 35. Byte 2 stays 0, so
    // the sum must fit in one byte.
    page[3] = static_cast<uint8_t>(page.size() - 4);
    return page;
}

// Eight bytes that vary in the first one, so that a published address shows which designator it
// was taken from.
std::vector<uint8_t> naa(uint8_t first) { return {first, 2, 3, 4, 5, 6, 7, 8}; }

// Filler with four known bytes at 16 to 19, written only when the length reaches past them. A
// length of 24 therefore carries the value expected as the TBM address, while 19 ends one byte too
// early for it.
std::vector<uint8_t> vendor(std::size_t length)
{
    std::vector<uint8_t> bytes(length, 0x41);
    if (length >= 20) {
        bytes[16] = 10;
        bytes[17] = 0;
        bytes[18] = 0;
        bytes[19] = 5;
    }
    return bytes;
}

// Collects the external controllers of one simulated machine. Call addExternal for each of them
// before start, with the same profile, because start reads both the profile and the disks gathered
// here.
class ExternalMachine : public ControllerFixture {
public:
    // External controller `index` in box `box`, identified by `status` and
    // answering `page` as its device identification page.
    void addExternal(Sim::BmicControllerProfile& profile, uint8_t index, uint8_t box, std::vector<uint8_t> status,
                     std::vector<uint8_t> page)
    {
        profile.moreReportEntries.push_back(Sim::BmicControllerProfile::externalControllerEntry(index, box));
        // An empty status leaves the profile without an entry for this index, which is how a test
        // makes the identify command for it fail.
        if (!status.empty())
            profile.physicalDevices[index] = std::move(status);
        auto disk = std::make_shared<Sim::SimDisk>();
        disk->vpdPages[0x83] = std::move(page);
        // The address carries the index in byte 0 and the box in byte 3, the same two values the
        // report entry was made from.
        disks.push_back({Sim::Address8{index, 0, 0, box, 0, 0, 0, 0}, disk});
    }
    SimController& start(const Sim::BmicControllerProfile& profile)
    {
        SimController& sim = controllerWith(profile);
        // The simulator has to exist before a disk can be attached to its model, hence the list
        // kept until now.
        for (const auto& disk : disks)
            sim.model->attachLun(disk.first, disk.second);
        return sim;
    }
    std::vector<Common::shared_ptr<Core::Device>> externals() const
    {
        return DiscoveryMachine::children(controller(), ExternalType);
    }

    std::vector<std::pair<Sim::Address8, std::shared_ptr<Sim::SimDisk>>> disks;
};

class ExternalControllers : public ::testing::Test, public ExternalMachine {};

// Fills in the fields so that each expected attribute can be traced to its source bytes, then
// checks that a second pass keeps the device node.
TEST_F(ExternalControllers, IdentityPortsAndAddressesOfEachExternalController)
{
    Sim::BmicControllerProfile profile;
    std::vector<uint8_t> status = Sim::BmicControllerProfile::physicalDeviceStatus();
    putText(status, Field::Model, "VENDOR01EXTERNAL BOX 200");
    putText(status, Field::FirmwareRevision, "1.50");
    putText(status, Field::PhysicalPort, "1E");
    for (uint8_t i = 0; i < 8; ++i)
        status[Field::Wwid + i] = static_cast<uint8_t>(0x50 + i);
    // Bits 0 and 1 mark paths 0 and 1 as present and path 1 is the active one. Port names take two
    // characters per path, so path 1 reads offset 2 of "1E2E" and the active port is "2E".
    status[Field::RedundantPathPresentMap] = 0x03;
    status[Field::ActivePathNumber] = 1;
    putText(status, Field::MultiPathPorts, "1E2E");
    // The 16-byte designator and the vendor one sit between the 8-byte ones on purpose. The
    // expected enclosure address starts with 62, so it must come from the last 8-byte designator
    // and not from the 60 or 61 one.
    addExternal(profile, 3, 2, status,
                identificationPage({{3, naa(0x60)}, {3, std::vector<uint8_t>(16, 0x11)}, {3, naa(0x61)},
                                    {0, vendor(24)}, {3, naa(0x62)}}));
    start(profile);
    const Core::Device::ResultList results = machine.reenumerate();
    EXPECT_EQ(nullptr, firstFailure(results));

    const auto found = externals();
    ASSERT_EQ(1u, found.size());
    const std::map<std::string, std::string> expected = {
        {"ATTR_NAME_DEVICE_NUMBER", "3"},
        {"ATTR_NAME_VENDOR_ID", "VENDOR01"},
        {"ATTR_NAME_PRODUCT_ID", "EXTERNAL BOX 200"},
        {"ATTR_NAME_FIRMWARE_REVISION", "1.50"},
        {"ATTR_NAME_CONTROLLER_PORT", "1E"},
        {"ATTR_NAME_WWID", "5051525354555657"},
        {"ATTR_NAME_ACTIVE_PORT", "2E"},
        {"ATTR_NAME_ENCLOSURE_ADDRESS", "6202030405060708"},
        {"ATTR_NAME_TBM_ADDRESS", "10.0.0.5"},
        {"ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX", "2"},
    };
    for (const auto& attribute : expected)
        EXPECT_EQ(attribute.second, found[0]->getValueFor(attribute.first)) << attribute.first;

    // found still owns the first node, so equal pointers mean the node was reused and not rebuilt
    // at the same address.
    machine.reenumerate();
    ASSERT_EQ(1u, externals().size());
    EXPECT_EQ(found[0].get(), externals()[0].get());
}

TEST_F(ExternalControllers, BlankPortsASingleAddressAndAnInactivePathPublishNothing)
{
    struct Case {
        const char* port;
        const char* published; // null: no controller port
    };
    const Case cases[] = {{"  ", nullptr}, {"", nullptr}, {"??", "ATTR_VALUE_CONTROLLER_PORT_UNKNOWN"}};
    for (const Case& c : cases) {
        // A separate machine per case keeps the disks and the controller of one case out of the
        // next.
        ExternalMachine fixture;
        Sim::BmicControllerProfile profile;
        std::vector<uint8_t> status = Sim::BmicControllerProfile::physicalDeviceStatus();
        putText(status, Field::PhysicalPort, c.port);
        // Only path 0 is present while the active path number says 1, so there is no active port
        // to publish.
        status[Field::RedundantPathPresentMap] = 0x01;
        status[Field::ActivePathNumber] = 1;
        // One 8-byte designator is not enough for an enclosure address, and 19 vendor bytes are
        // too short for a TBM address. Box 0 is still published, as "0".
        fixture.addExternal(profile, 4, 0, status, identificationPage({{3, naa(0x60)}, {0, vendor(19)}}));
        fixture.start(profile);
        fixture.machine.reenumerate();
        const auto found = fixture.externals();
        ASSERT_EQ(1u, found.size()) << c.port;
        EXPECT_EQ(c.published != nullptr, found[0]->hasAttribute("ATTR_NAME_CONTROLLER_PORT")) << c.port;
        if (c.published != nullptr) {
            EXPECT_EQ(c.published, found[0]->getValueFor("ATTR_NAME_CONTROLLER_PORT"));
        }
        EXPECT_FALSE(found[0]->hasAttribute("ATTR_NAME_ACTIVE_PORT"));
        EXPECT_FALSE(found[0]->hasAttribute("ATTR_NAME_ENCLOSURE_ADDRESS"));
        EXPECT_FALSE(found[0]->hasAttribute("ATTR_NAME_TBM_ADDRESS"));
        EXPECT_EQ("0", found[0]->getValueFor("ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX"));
    }
}

// Controller 6 has no status to answer with, while controller 7 does. The failure at 6 must stop
// the discovery before 7 is asked, and no external controller is left behind.
TEST_F(ExternalControllers, AFailedIdentifyEndsTheDiscoveryWithItsStatus)
{
    Sim::BmicControllerProfile profile;
    addExternal(profile, 6, 0, {}, identificationPage({}));
    addExternal(profile, 7, 0, Sim::BmicControllerProfile::physicalDeviceStatus(), identificationPage({}));
    SimController& sim = start(profile);
    const Core::Device::ResultList results = machine.reenumerate();
    EXPECT_TRUE(externals().empty());
    const Core::OperationReturn* failure = firstFailure(results);
    ASSERT_NE(nullptr, failure);
    EXPECT_EQ("OPERATION_DISCOVER_EXTERNAL_ARRAY_CONTROLLERS", failure->getValueFor("ATTR_NAME_OPERATION_NAME"));
    // The device index travels in the top byte of the parameter, so a single 6 << 24 proves that 7
    // was not identified.
    std::vector<uint32_t> identified = sim.parametersOf(Sim::BmicOpcode::IdentifyPhysicalDevice);
    EXPECT_EQ((std::vector<uint32_t>{6u << 24}), identified);
}

// Drive 0 is configured but no external controller is, and the whole pass must send no identify
// command, not even for that drive.
TEST_F(ExternalControllers, AControllerWithoutThemIdentifiesNothing)
{
    Sim::BmicControllerProfile profile;
    profile.drivesPresent = {0};
    SimController& sim = start(profile);
    machine.reenumerate();
    EXPECT_TRUE(externals().empty());
    EXPECT_TRUE(sim.parametersOf(Sim::BmicOpcode::IdentifyPhysicalDevice).empty());
}

// Remote volumes: the controller's external logical devices, linked with
// the external controller of their remote box.
class RemoteVolumes : public ::testing::Test, public ExternalMachine {
protected:
    // Sixteen consecutive byte values, so 0xA0 gives A0 to AF. The cast wraps a sum above 255.
    static std::array<uint8_t, 16> identifier(uint8_t first)
    {
        std::array<uint8_t, 16> bytes{};
        for (uint8_t i = 0; i < 16; ++i)
            bytes[i] = static_cast<uint8_t>(first + i);
        return bytes;
    }
    // External controllers 3 (box 1) and 4 (box 2); volumes as given.
    SimController& build(const std::vector<Sim::LogicalReportBmicController::LogicalEntry>& volumes)
    {
        Sim::BmicControllerProfile profile;
        addExternal(profile, 3, 1, Sim::BmicControllerProfile::physicalDeviceStatus(), identificationPage({}));
        addExternal(profile, 4, 2, Sim::BmicControllerProfile::physicalDeviceStatus(), identificationPage({}));
        SimController& sim = start(profile);
        // The report belongs to the running simulator, so it is set after start and before the
        // test re-enumerates.
        sim.luns->setLogicalDeviceReport(volumes);
        return sim;
    }
    std::vector<Common::shared_ptr<Core::Device>> volumes() const
    {
        return DiscoveryMachine::children(controller(), "ATTR_VALUE_TYPE_REMOTE_VOLUME");
    }
    // Works from either end, volume or controller, as both are looked up under the same
    // association name. A device without the association gives an empty list.
    static std::vector<std::string> linked(const Common::shared_ptr<Core::Device>& device)
    {
        std::vector<std::string> keys;
        if (const auto association = device->getAssociation("ASSOCIATION_REMOTE_VOLUME_EXTERNAL_CONTROLLER"))
            for (auto it = association->beginDevice(); it != association->endDevice(); ++it)
                keys.push_back((*it)->toString());
        return keys;
    }
};

TEST_F(RemoteVolumes, EachExternalVolumeIsAChildLinkedWithTheControllerOfItsBox)
{
    using Entry = Sim::LogicalReportBmicController;
    build({Entry::externalVolumeEntry(7, 2, identifier(0xA0)), Entry::externalVolumeEntry(8, 2, identifier(0xB0))});
    EXPECT_EQ(nullptr, firstFailure(machine.reenumerate()));
    const auto found = volumes();
    ASSERT_EQ(2u, found.size());
    EXPECT_EQ("A0A1A2A3A4A5A6A7A8A9AAABACADAEAF", found[0]->getValueFor("ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER"));
    EXPECT_EQ("2", found[0]->getValueFor("ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX"));
    EXPECT_EQ("7", found[0]->getValueFor("ATTR_NAME_VOLUME_NUMBER"));
    EXPECT_EQ("8", found[1]->getValueFor("ATTR_NAME_VOLUME_NUMBER"));

    // Both volumes are linked with the box-2 controller only, both ways.
    const auto controllers = externals();
    ASSERT_EQ(2u, controllers.size());
    // The controllers are told apart by box number, so the test does not depend on their child
    // order.
    const auto& box2 = controllers[0]->getValueFor("ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX") == "2" ? controllers[0]
                                                                                                  : controllers[1];
    const auto& box1 = box2 == controllers[0] ? controllers[1] : controllers[0];
    for (const auto& volume : found)
        EXPECT_EQ((std::vector<std::string>{box2->toString()}), linked(volume));
    // The extra parentheses keep the comma inside the braces from splitting the macro argument.
    // The volumes are expected in report order.
    EXPECT_EQ((std::vector<std::string>{found[0]->toString(), found[1]->toString()}), linked(box2));
    EXPECT_TRUE(linked(box1).empty());

    // Another pass updates the same two volumes and adds no link.
    machine.reenumerate();
    ASSERT_EQ(2u, volumes().size());
    // A link added again would show up here as four keys on the controller and two on the volume.
    EXPECT_EQ(2u, linked(box2).size());
    EXPECT_EQ(1u, linked(volumes()[0]).size());
}

TEST_F(RemoteVolumes, NoExternalVolumesMakeNothingAndAnUnmatchedBoxLinksNothing)
{
    SimController& sim = build({});
    EXPECT_EQ(nullptr, firstFailure(machine.reenumerate()));
    EXPECT_TRUE(volumes().empty());
    // Box 9 matches neither controller, as they sit in boxes 1 and 2. The volume must still be
    // created, just without a link.
    sim.luns->setLogicalDeviceReport({Sim::LogicalReportBmicController::externalVolumeEntry(1, 9, identifier(1))});
    machine.reenumerate();
    ASSERT_EQ(1u, volumes().size());
    EXPECT_TRUE(linked(volumes()[0]).empty());
}

} // namespace
