/*
 * Runs whole re-enumerations of a simulated controller with two enclosures and checks the
 * resulting device tree: cages, expanders with phys, tapes, an external controller with remote
 * volumes, and the array's drives. The helpers build raw answers for the simulator. The test fills
 * a profile, hands it to the fixture, then adds the blocks and reports that need the live
 * simulator. The same checks run after each of two passes, so a pass over an existing tree must
 * give the same result as the first.
 */
#include "schema/enclosures/DriveCage.h"
#include "tests/operations/discovery/ArrayFixture.h"
#include "tests/support/rigs/DiscoveryModule.h"
#include "simulator/drives/SimDisk.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

using namespace DiscoveryTest;

const char* const EnclosureType = "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE";
const char* const CageType = "ATTR_VALUE_TYPE_DRIVE_CAGE";
const char* const ExpanderType = "ATTR_VALUE_TYPE_EXPANDER";
const char* const PhyType = "ATTR_VALUE_TYPE_PHY";
const char* const TapeType = "ATTR_VALUE_TYPE_TAPE_DRIVE";
const char* const VolumeType = "ATTR_VALUE_TYPE_REMOTE_VOLUME";
const char* const ExternalType = "ATTR_VALUE_TYPE_EXTERNAL_ARRAY_CONTROLLER";

// Overwrites a few fields of the standard physical device answer to make it an expander's. The box
// index decides the expected parent: 255 is used for the expander directly below the controller, 1
// for the one below enclosures[1].
std::vector<uint8_t> expanderStatus(uint8_t boxIndex)
{
    std::vector<uint8_t> status = Sim::BmicControllerProfile::physicalDeviceStatus();
    std::memcpy(status.data() + 12, "EXPVEND ", 8);
    status[194] = 2; // two phys, the first with a drive on it
    // One byte for each phy: with 0 the first is expected to read as OK, with 0xFF the second as
    // not attached.
    status[196] = 0;
    status[197] = 0xFF;
    status[1220] = boxIndex;
    return status;
}

std::vector<uint8_t> tapeInquiry()
{
    std::vector<uint8_t> inquiry(802, 0);
    inquiry[14] = 1;
    std::memcpy(inquiry.data() + 22, "TAPEVEND", 8);
    inquiry[280] = 1;
    return inquiry;
}

// The caller has to keep the returned pointer: a discarded result would destroy the object at the
// end of the statement.
std::unique_ptr<OperationEnabled> enable(const char* operation, std::vector<std::string> types)
{
    return std::make_unique<OperationEnabled>(operation, std::move(types));
}

class PeripheryEndToEnd : public ::testing::Test, public ControllerFixture {};

TEST_F(PeripheryEndToEnd, AReenumerationBuildsCagesExpandersPhysTapesAndRemoteVolumesWithTheirLinks)
{
    // Held in named locals so that both objects live through the two passes below.
    const auto expanders = enable("OPERATION_DISCOVER_EXPANDERS",
                                  {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE"});
    const auto phys = enable("OPERATION_DISCOVER_PHYS", {"ATTR_VALUE_TYPE_EXPANDER"});

    Sim::BmicControllerProfile profile;
    profile.drivesPresent = {0, 1, 2};
    profile.enclosureCount = 2;
    // Box 0 lists device 0 and box 1 lists device 20, the tape set up further down. Tape 50 is in
    // neither list and is expected directly on the controller.
    for (uint32_t bus : {0u, 1u}) {
        Sim::BmicBoxProfile box;
        box.bus = bus;
        box.bayCount = 8;
        box.port = bus == 0 ? "1I" : "2I";
        box.drives = {static_cast<uint16_t>(bus == 0 ? 0 : 20)};
        profile.boxes.push_back(box);
    }
    profile.logicalDrives = {logicalDrive(0, {1, 2})};
    // Expanders 10 (the controller's) and 11 (box 1's).
    for (uint16_t index : {10, 11}) {
        // A device is set up in two places under one number: its entry in the report and the
        // answer kept for it.
        profile.moreReportEntries.push_back(Sim::BmicControllerProfile::reportEntry(index, 5));
        profile.physicalDevices[index] = expanderStatus(index == 10 ? 255 : 1);
    }
    // Tape 20 in box 1, tape 50 on the controller.
    for (uint16_t number : {20, 50}) {
        Sim::BmicController::ReportEntry entry = Sim::BmicControllerProfile::reportEntry(number, 1);
        entry[17] = 0x01;
        profile.moreReportEntries.push_back(entry);
        profile.physicalDevices[number] = Sim::BmicControllerProfile::physicalDeviceStatus();
    }
    // An external controller (index 3) in remote box 2.
    profile.moreReportEntries.push_back(Sim::BmicControllerProfile::externalControllerEntry(3, 2));
    profile.physicalDevices[3] = Sim::BmicControllerProfile::physicalDeviceStatus();

    SimController& sim = controllerWith(profile);
    // The device number goes into the top byte of the 32-bit value, so 20 becomes 0x14000000 and
    // 50 becomes 0x32000000.
    for (uint16_t number : {20, 50})
        sim.bmic->setBlock(0x92, uint32_t(number) << 24, 0, tapeInquiry());
    auto disk = std::make_shared<Sim::SimDisk>();
    // A device identification page of just its header: the two length bytes are zero, so no
    // designator follows.
    disk->vpdPages[0x83] = {0x0C, 0x83, 0, 0};
    // Bytes 0 and 3 of the address repeat the 3 and 2 given to externalControllerEntry above, so
    // the disk answers where the report places the external controller.
    sim.model->attachLun(Sim::Address8{3, 0, 0, 2, 0, 0, 0, 0}, disk);
    std::array<uint8_t, 16> first{}, second{};
    first.fill(0x11);
    second.fill(0x22);
    sim.luns->setLogicalDeviceReport({Sim::LogicalReportBmicController::externalVolumeEntry(5, 2, first),
                                      Sim::LogicalReportBmicController::externalVolumeEntry(6, 2, second)});

    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(nullptr, firstFailure(machine.reenumerate())) << pass;
        const auto enclosures = DiscoveryMachine::children(controller(), EnclosureType);
        ASSERT_EQ(2u, enclosures.size());
        // Collected in child order, so the comparison also fixes that the enclosure with port 1I
        // comes first. The checks below rely on this when they take enclosures[1] for box 1.
        std::vector<std::string> ports;
        for (const auto& enclosure : enclosures)
            for (const auto& cage : DiscoveryMachine::children(enclosure, CageType))
                ports.push_back(cage->getValueFor("ATTR_NAME_PORT"));
        EXPECT_EQ((std::vector<std::string>{"1I", "2I"}), ports);

        // The controller's expander and the one of box 1, each with its phys.
        const auto own = DiscoveryMachine::children(controller(), ExpanderType);
        ASSERT_EQ(1u, own.size());
        EXPECT_EQ("10", own[0]->getValueFor("ATTR_NAME_DEVICE_NUMBER"));
        const auto boxed = DiscoveryMachine::children(enclosures[1], ExpanderType);
        ASSERT_EQ(1u, boxed.size());
        EXPECT_EQ("11", boxed[0]->getValueFor("ATTR_NAME_DEVICE_NUMBER"));
        const auto ownPhys = DiscoveryMachine::children(own[0], PhyType);
        ASSERT_EQ(2u, ownPhys.size());
        EXPECT_EQ("ATTR_VALUE_STATUS_OK", ownPhys[0]->getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ("ATTR_VALUE_STATUS_DEVICE_NOT_ATTACHED", ownPhys[1]->getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ(2u, DiscoveryMachine::children(boxed[0], PhyType).size());

        // Tape 50 on the controller, tape 20 in box 1's cage.
        const auto tapes = DiscoveryMachine::children(controller(), TapeType);
        ASSERT_EQ(1u, tapes.size());
        EXPECT_EQ("50", tapes[0]->getValueFor("ATTR_NAME_DEVICE_NUMBER"));
        // at() throws if the enclosure has no cage, where an index would read past the end.
        const auto cage = DiscoveryMachine::children(enclosures[1], CageType).at(0);
        const auto caged = DiscoveryMachine::children(cage, TapeType);
        ASSERT_EQ(1u, caged.size());
        EXPECT_EQ("20", caged[0]->getValueFor("ATTR_NAME_DEVICE_NUMBER"));

        // Two remote volumes, both linked with the external controller.
        const auto volumes = DiscoveryMachine::children(controller(), VolumeType);
        ASSERT_EQ(2u, volumes.size());
        const auto externals = DiscoveryMachine::children(controller(), ExternalType);
        ASSERT_EQ(1u, externals.size());
        // The link is checked from both ends: this side must hold two devices, and the loop below
        // asks each volume.
        const auto held = externals[0]->getAssociation("ASSOCIATION_REMOTE_VOLUME_EXTERNAL_CONTROLLER");
        ASSERT_TRUE(held);
        EXPECT_EQ(2, std::distance(held->beginDevice(), held->endDevice()));
        for (const auto& volume : volumes)
            EXPECT_TRUE(volume->hasAssociation("ASSOCIATION_REMOTE_VOLUME_EXTERNAL_CONTROLLER"));

        // The array holds its data drives.
        EXPECT_EQ((std::vector<unsigned>{1, 2}), associated(arrays().at(0)->getDevicePtr(), "ASSOCIATION_DATA_DRIVE"));
    }
}

} // namespace
