/*
 * Runs drive cage discovery against a simulated controller and checks the cages that appear as
 * children of a storage enclosure. The fixture builds a controller with one enclosure and
 * re-enumerates, which already leaves a first cage in the tree. A test then plants a bus answer,
 * adds a location or injects a fault, and calls the discovery's visit on the enclosure directly.
 * The order matters: whatever a test plants after start() reaches a cage only through that later
 * visit.
 */
#include "operations/discovery/enclosures/DiscoverDriveCage.h"
#include "schema/enclosures/DriveCage.h"
#include "schema/enclosures/StorageEnclosure.h"
#include "tests/operations/discovery/ArrayFixture.h"
#include "tests/support/rigs/DiscoveryModule.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace DiscoveryTest;
using Sim::BmicOpcode::SenseBusParameters;

const char* const EnclosureType = "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE";
const char* const CageType = "ATTR_VALUE_TYPE_DRIVE_CAGE";

// Overwrites bytes in place and never grows the vector, so offset plus the text length must stay
// within its size. No terminating NUL is written.
void put(std::vector<uint8_t>& bytes, std::size_t offset, const std::string& text)
{
    std::memcpy(bytes.data() + offset, text.data(), text.size());
}

// One controller with one enclosure at box 0; the cage tests then sense
// the locations they add to that enclosure themselves.
struct CageMachine : ControllerFixture {
    // The profile has to be filled in before controllerWith receives it, and the enclosure exists
    // only once the re-enumeration has run.
    SimController& start(uint16_t maxPhysicalUnits = 128)
    {
        profile.maxPhysicalUnits = maxPhysicalUnits;
        profile.enclosureCount = 1;
        Sim::BmicBoxProfile box;
        box.bayCount = 4;
        profile.boxes = {box};
        SimController& sim = controllerWith(profile);
        machine.reenumerate();
        return sim;
    }
    Schema::StorageEnclosure& enclosure() const
    {
        const auto found = DiscoveryMachine::children(controller(), EnclosureType);
        EXPECT_EQ(1u, found.size());
        // The reference stays valid after the local list is gone because the device tree still
        // holds the enclosure. With no enclosure, at(0) throws, since the EXPECT above does not
        // stop the test.
        return dynamic_cast<Schema::StorageEnclosure&>(*found.at(0));
    }
    std::vector<Common::shared_ptr<Core::Device>> cages() const
    {
        return DiscoveryMachine::children(enclosure().getDevicePtr(), CageType);
    }
    static std::vector<uint8_t> busAnswer()
    {
        std::vector<uint8_t> bus(Sim::BmicField::Bus::Size, 0);
        bus[36] = 1;
        return bus;
    }

    Sim::BmicControllerProfile profile;
};

// Inheriting the machine lets a test call start() directly; a test that needs several controllers
// creates its own CageMachine objects instead.
class DriveCageDiscovery : public ::testing::Test, public CageMachine {};

TEST_F(DriveCageDiscovery, EachLocationIsSensedByBusAndTargetAndBecomesACage)
{
    SimController& sim = start();
    std::vector<uint8_t> answer = busAnswer();
    // The explicit length of 8 keeps the NULs, which a plain literal would lose at the first one.
    // The cage is expected to show the text without them.
    put(answer, 8, std::string("ABC\0\0\0\0\0", 8));
    put(answer, 16, "CAGE-PRODUCT    ");
    put(answer, 32, "1.20");
    put(answer, 214, "2I");
    answer[232] = 0x06; // drives 1 and 2
    answer[266] = 0;
    sim.bmic->setBlock(SenseBusParameters, 259, 0, answer);
    Schema::StorageEnclosure& box = enclosure();
    box.AddDriveCageLocation({3, 1});
    // Forgets the requests made during start(), so the list checked below holds just those of this
    // visit.
    sim.bmic->clearRequests();

    Operations::DiscoverDriveCage discovery;
    EXPECT_TRUE(discovery.visit(box));
    // Bus 0 target 0 (the enclosure's own box) is index 0; bus 3 target 1
    // is 3 + 256.
    EXPECT_EQ((std::vector<uint32_t>{0, 259}), sim.parametersOf(SenseBusParameters));
    const auto found = cages();
    ASSERT_EQ(2u, found.size());
    const auto& cage = dynamic_cast<Schema::DriveCage&>(*found[1]);
    EXPECT_EQ(3, cage.busNumber());
    EXPECT_EQ(1, cage.targetNumber());
    EXPECT_EQ("2I", cage.getValueFor("ATTR_NAME_PORT"));
    EXPECT_EQ("ABC", cage.getValueFor("ATTR_NAME_VENDOR_ID"));
    EXPECT_EQ("CAGE-PRODUCT    ", cage.getValueFor("ATTR_NAME_PRODUCT_ID"));
    EXPECT_EQ("1.20", cage.getValueFor("ATTR_NAME_FIRMWARE_REVISION"));
    EXPECT_EQ("0", cage.getValueFor("ATTR_NAME_DRIVE_BAYS"));
    EXPECT_EQ("ATTR_VALUE_STATUS_OK", cage.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ((std::vector<unsigned>{1, 2}), drivesOf(cage.installedDriveList()));
    // One bit per drive: the default 128 units need 128 / 8 = 16 bytes.
    EXPECT_EQ(16u, cage.installedDriveList().byteCount());
    // The enclosure's own cage: its box has four bays and no port text.
    EXPECT_EQ("4", found[0]->getValueFor("ATTR_NAME_DRIVE_BAYS"));
    EXPECT_FALSE(found[0]->hasAttribute("ATTR_NAME_VENDOR_ID"));

    // A second run updates the same two cages.
    EXPECT_TRUE(discovery.visit(box));
    EXPECT_EQ(2u, cages().size());
}

TEST_F(DriveCageDiscovery, AFailedSenseSkipsOnlyThatLocation)
{
    SimController& sim = start();
    Schema::StorageEnclosure& box = enclosure();
    box.AddDriveCageLocation({1, 0});
    // The fault hits index 0, the enclosure's own location, while bus 1 target 0 (index 1) still
    // answers.
    sim.bmic->injectFaultFor(SenseBusParameters, Sim::checkCondition(5, 0x24, 0), Sim::BmicController::Forever,
                             Sim::BmicController::Any, 0);
    Operations::DiscoverDriveCage discovery;
    const Core::OperationReturn result = discovery.visit(box);
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_FALSE(result.hasAttribute("ATTR_NAME_STATUS_DETAIL"));
    // The stale cage of the first run stays; the new location joins it.
    ASSERT_EQ(2u, cages().size());
    EXPECT_EQ(1, dynamic_cast<Schema::DriveCage&>(*cages()[1]).busNumber());
}

TEST_F(DriveCageDiscovery, TheExtendedMapIsReadAtItsOffsetAndNoFurtherThanTheAnswer)
{
    struct Case {
        uint16_t offset;
        std::vector<unsigned> drives;
    };
    // At 600 the 32 bytes are whole; at 1520 only 16 of them lie in the
    // 1536-byte answer and the rest read as zero; at 0xFFFF none does.
    const Case cases[] = {{600, {0, 200, 255}}, {1520, {0}}, {0xFFFF, {}}};
    for (const Case& c : cases) {
        CageMachine fixture;
        SimController& sim = fixture.start(256);
        std::vector<uint8_t> answer = busAnswer();
        // The map's offset is stored low byte first: 600 is 0x0258, so byte 407 gets 0x58 and byte
        // 408 gets 0x02.
        answer[407] = static_cast<uint8_t>(c.offset);
        answer[408] = static_cast<uint8_t>(c.offset >> 8);
        // Drive n is bit n % 8 of byte n / 8, so drive 200 is bit 0 of byte 25. From offset 1520
        // that is byte 1545, past the 1536-byte answer, so the bit is not set.
        for (unsigned n : {0u, 200u, 255u})
            if (c.offset + n / 8 < answer.size())
                answer[c.offset + n / 8] |= static_cast<uint8_t>(1u << (n % 8));
        answer[232] = 0xFF; // the 128-drive map is not read above 128 units
        sim.bmic->setBlock(SenseBusParameters, 0, 0, answer);
        Operations::DiscoverDriveCage discovery;
        EXPECT_TRUE(discovery.visit(fixture.enclosure()));
        const auto& cage = dynamic_cast<Schema::DriveCage&>(*fixture.cages().at(0));
        EXPECT_EQ(32u, cage.installedDriveList().byteCount());
        EXPECT_EQ(c.drives, drivesOf(cage.installedDriveList())) << c.offset;
    }
}

TEST_F(DriveCageDiscovery, AnEnclosureWithoutLocationsGetsNoCage)
{
    start();
    // The shared pointer on the next line takes ownership; bare remains usable while device lives.
    auto* bare = new Schema::StorageEnclosure(1, "SER", "UID", 0);
    const Common::shared_ptr<Core::Device> device(bare);
    controller()->receive(device);
    Operations::DiscoverDriveCage discovery;
    // With no location added there is nothing to sense, and the visit still reports success.
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", discovery.visit(*bare).getValueFor("ATTR_NAME_STATUS"));
    EXPECT_TRUE(DiscoveryMachine::children(device, CageType).empty());
}

} // namespace
