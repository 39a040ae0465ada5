/*
 * Enumerates simulated controllers and checks two kinds of drive links: from a controller to its
 * unassigned drives, and between an active spare and the drive it replaces. A test describes
 * drives and logical drives in a profile, hands it to a fixture, enumerates and then reads the
 * associations from the devices. Later steps change the profile, a status reply or the controller
 * state and enumerate again, so links that no longer hold must disappear. The last tests also call
 * the spare operation's filter, predicate and list function directly.
 */
#include "operations/discovery/associations/AssociationPhysicalDrivePhysicalDrive.h"
#include "core/filters/Filter.h"
#include "schema/drives/PhysicalDrive.h"
#include "tests/operations/discovery/ArrayFixture.h"
#include "tests/support/rigs/DiscoveryModule.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace DiscoveryTest;
using Units = std::vector<unsigned>;

const char* const Unassigned = "ASSOCIATION_UNASSIGNED_PHYSICAL_DRIVE";
const char* const ActiveSpare = "ASSOCIATION_ACTIVE_SPARE";

// Works on its own copy, so callers can compare lists without relying on the order in which
// discovery linked the drives.
Units sorted(Units numbers)
{
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Indexes the drives by number. The cast is to a reference, so a device of this type that is no
// PhysicalDrive throws instead of being passed over. The map is a snapshot: the tests take a new
// one after each enumeration.
std::map<unsigned, Common::shared_ptr<Core::Device>> drivesBelow(const DiscoveryMachine& machine)
{
    std::map<unsigned, Common::shared_ptr<Core::Device>> drives;
    for (const auto& device : machine.all(PhysicalDriveType))
        drives[dynamic_cast<Schema::PhysicalDrive&>(*device).physicalDriveNumber()] = device;
    return drives;
}

class DriveAssociations : public ::testing::Test, public ControllerFixture {};

TEST_F(DriveAssociations, TheControllerListsItsUnassignedDrivesCagedOnesIncluded)
{
    Sim::BmicControllerProfile profile;
    profile.drivesPresent = {0, 1, 2, 3, 4, 5, 6};
    profile.enclosureCount = 1;
    Sim::BmicBoxProfile box;
    box.drives = {5, 6};
    box.port = "1I";
    profile.boxes = {box};
    // Drives 0 and 1 hold data and 2 is a spare, which counts as assigned. That leaves 3 and 4 and
    // the two drives in the box, 5 and 6.
    profile.logicalDrives = {logicalDrive(0, {0, 1}, {2})};
    SimController& sim = controllerWith(profile);
    machine.reenumerate();
    EXPECT_EQ((Units{3, 4, 5, 6}), sorted(associated(controller(), Unassigned)));

    // Drive 3 joins a logical drive: the next pass leaves it out.
    profile.logicalDrives.push_back(logicalDrive(1, {3}));
    // Changing the local profile alone does not alter the simulated replies; it has to be applied
    // again before the next enumeration.
    profile.applyTo(*sim.bmic);
    machine.reenumerate();
    EXPECT_EQ((Units{4, 5, 6}), sorted(associated(controller(), Unassigned)));
}

TEST_F(DriveAssociations, DrivesInHbaModeAndControllersNotOkGetNoUnassignedAssociation)
{
    // The first two cases differ from the third in how the association comes to be missing: with
    // HBA mode, current or pending, the operation runs and links nothing, while a bad controller
    // status makes it unavailable and leaves a reason on the controller.
    struct Case {
        std::map<std::string, std::string> state;
        const char* reason; // null: the operation ran
    };
    const Case cases[] = {
        {{{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"}}, nullptr},
        {{{"ATTR_NAME_PENDING_CONTROLLER_MODE", "ATTR_VALUE_PENDING_CONTROLLER_MODE_HBA"}}, nullptr},
        {{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"}}, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
    };
    for (const Case& c : cases) {
        // Declared before the fixture, so the state is in place when the controller is built and
        // is destroyed after the fixture. Both are made anew for each case, which keeps one case's
        // state out of the next.
        ControllerState state(c.state);
        ControllerFixture fixture;
        Sim::BmicControllerProfile profile;
        profile.drivesPresent = {0, 1};
        fixture.controllerWith(profile);
        fixture.machine.reenumerate();
        // Not even an empty association may be left on the controller.
        EXPECT_FALSE(fixture.controller()->hasAssociation(Unassigned));
        const auto reason =
            fixture.controller()->getUnavailableOperationReason("OPERATION_ASSOCIATION_ARRAY_CONTROLLER_PHYSICAL_DRIVE");
        // The two sides must agree on whether there is a reason at all; the text is compared below
        // when both have one.
        EXPECT_EQ(c.reason != nullptr, static_cast<bool>(reason));
        if (reason && c.reason != nullptr) {
            EXPECT_EQ(c.reason, reason->getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
        }
    }
}

class ActiveSpares : public ::testing::Test, public ControllerFixture {
protected:
    // A controller with logical drives, so the association is available.
    ControllerState configured{{{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "2"}}};
};

TEST_F(ActiveSpares, AnActiveSpareAndTheDriveItReplacesListEachOther)
{
    struct Case {
        unsigned short physicalUnits;
        uint16_t spare;
        uint16_t replaced;
    };
    // The second case uses drive numbers above 255, which do not fit in one byte, together with a
    // unit limit large enough to hold them.
    const Case cases[] = {{128, 4, 3}, {512, 300, 301}};
    for (const Case& c : cases) {
        ControllerFixture fixture;
        Sim::BmicControllerProfile profile;
        profile.maxPhysicalUnits = c.physicalUnits;
        profile.drivesPresent = {1, 2, 3, c.spare, 301, 5};
        Sim::BmicLogicalDriveProfile first = logicalDrive(0, {1, 2});
        // The spares belong to logical drive 1, not 0, so the right logical drive's status has to
        // be consulted. Drive 5 is a spare of the same logical drive but not an active one.
        Sim::BmicLogicalDriveProfile second = logicalDrive(1, {3, 301}, {c.spare, 5});
        second.activeSpares = {c.spare};
        second.spareToReplace = {{c.spare, c.replaced}};
        profile.logicalDrives = {first, second};
        fixture.controllerWith(profile);
        fixture.machine.reenumerate();

        auto drives = drivesBelow(fixture.machine);
        // Checked first because operator[] on the map would add a null device for a missing
        // number, and the next line would then use it.
        ASSERT_EQ(1u, drives.count(c.spare));
        EXPECT_EQ(Units{c.replaced}, associated(drives[c.spare], ActiveSpare)) << c.spare;
        EXPECT_EQ(Units{c.spare}, associated(drives[c.replaced], ActiveSpare)) << c.spare;
        // Two data drives of the other logical drive and the idle spare: none of them may carry
        // the association.
        for (unsigned other : {1u, 2u, 5u})
            EXPECT_FALSE(drives[other]->hasAssociation(ActiveSpare)) << other;
    }
}

TEST_F(ActiveSpares, TheFilterTakesOnlySparesOfConfiguredControllers)
{
    Sim::BmicControllerProfile profile;
    profile.drivesPresent = {0, 1};
    profile.logicalDrives = {logicalDrive(0, {0}, {1})};
    controllerWith(profile);
    machine.reenumerate();
    auto drives = drivesBelow(machine);
    // Drive 0 holds data and is refused with a reason. Drive 1, the spare, must have no reason
    // recorded, although it is not active and so has no link either.
    const auto dataReason = drives[0]->getUnavailableOperationReason("OPERATION_ASSOCIATION_PHYSICAL_DRIVE_PHYSICAL_DRIVE");
    ASSERT_TRUE(dataReason);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", dataReason->getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
    EXPECT_EQ("Device is not a spare drive - ATTR_NAME_DRIVE_TYPE != ATTR_VALUE_DRIVE_TYPE_SPARE",
              dataReason->getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
    EXPECT_FALSE(drives[1]->hasUnavailableOperationReason("OPERATION_ASSOCIATION_PHYSICAL_DRIVE_PHYSICAL_DRIVE"));
    // A device that is not a physical drive.
    const Core::FilterReturn notADrive =
        Operations::AssociationPhysicalDrivePhysicalDrive().pFilter()->applyImpl(controller());
    EXPECT_FALSE(notADrive.isAvailable());
    EXPECT_EQ("Device is not a physical drive - ATTR_NAME_TYPE == ATTR_VALUE_TYPE_PHYSICAL_DRIVE",
              notADrive.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));

    // Takes over from the fixture's count of 2 until the test ends. The spare accepted above must
    // now be refused, because the controller counts as not configured.
    ControllerState unconfigured(std::map<std::string, std::string>{{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "0"}});
    machine.reenumerate();
    drives = drivesBelow(machine);
    const auto spareReason = drives[1]->getUnavailableOperationReason("OPERATION_ASSOCIATION_PHYSICAL_DRIVE_PHYSICAL_DRIVE");
    ASSERT_TRUE(spareReason);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED",
              spareReason->getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
}

// A spare whose replaced drive is gone, a spare-to-replace entry outside
// the answer, and a failed status read: no link.
TEST_F(ActiveSpares, NoLinkWithoutAReadableEntryForAnExistingDrive)
{
    Sim::BmicControllerProfile profile;
    profile.maxPhysicalUnits = 256;
    profile.drivesPresent = {0, 1, 2, 3};
    Sim::BmicLogicalDriveProfile drive = logicalDrive(0, {0, 1}, {2, 3});
    drive.activeSpares = {2, 3};
    // Drive 2 stands in for drive 9, which is not present, and drive 3 for drive 1, which is. One
    // good and one dead entry in the same reply show that the dead one does not spoil the other.
    drive.spareToReplace = {{2, 9}, {3, 1}};
    profile.logicalDrives = {drive};
    SimController& sim = controllerWith(profile);
    machine.reenumerate();
    auto drives = drivesBelow(machine);
    EXPECT_FALSE(drives[2]->hasAssociation(ActiveSpare)); // drive 9 does not exist
    EXPECT_EQ(Units{1}, associated(drives[3], ActiveSpare));

    // Starts from the good reply and alters two bytes. They are read low byte first: 0xF0 + 0xFF *
    // 256 = 65520, far beyond the reply's length, so the entry for drive 3 can no longer be read.
    std::vector<uint8_t> status = profile.status(drive);
    status[1012] = 0xF0; // the entries at 0xFFF0: outside the answer
    status[1013] = 0xFF;
    sim.bmic->setBlock(Sim::BmicOpcode::SenseLogicalDriveStatus, 0, 0, status);
    // Drive 3 was linked after the first pass, so this also shows that a new enumeration drops a
    // link it cannot confirm.
    machine.reenumerate();
    drives = drivesBelow(machine);
    EXPECT_FALSE(drives[3]->hasAssociation(ActiveSpare));

    // Puts the good reply back and checks that the link returns, so the empty results further down
    // come from the failing read and not from the altered reply.
    sim.bmic->setBlock(Sim::BmicOpcode::SenseLogicalDriveStatus, 0, 0, profile.status(drive));
    machine.reenumerate();
    ASSERT_TRUE(drivesBelow(machine)[3]->hasAssociation(ActiveSpare));
    // Once the discoveries have read the status, later reads fail.
    const auto spare = drivesBelow(machine)[3];
    sim.bmic->injectFaultFor(Sim::BmicOpcode::SenseLogicalDriveStatus, Sim::checkCondition(4, 0x44, 0));
    const auto logicalDrives = machine.all(LogicalDriveType);
    ASSERT_EQ(1u, logicalDrives.size());
    // Both functions read the status again instead of relying on the links already made: with the
    // read failing, the list is empty and the predicate refuses the pair 3 and 1, which is still
    // linked.
    EXPECT_TRUE(Operations::GetActiveSpareForList(logicalDrives[0]).empty());
    EXPECT_FALSE(Operations::ActiveSparePredicate()(spare, drivesBelow(machine)[1]));
}

// Above 128 units the active-spare map can hold bits beyond the last
// entry of the spare-to-replace array: such a bit is ignored.
TEST_F(ActiveSpares, ASetBitWithoutAnEntryIsIgnored)
{
    Sim::BmicControllerProfile profile;
    // The entries run from 0 to 249. A map of 250 bits takes 32 whole bytes and so has room for
    // bits up to 255; bit 253 can be set there without an entry to go with it.
    profile.maxPhysicalUnits = 250;
    profile.drivesPresent = {0, 1, 2};
    Sim::BmicLogicalDriveProfile drive = logicalDrive(0, {0, 1}, {2});
    drive.activeSpares = {2, 253};
    drive.spareToReplace = {{2, 1}};
    profile.logicalDrives = {drive};
    controllerWith(profile);
    machine.reenumerate();
    const auto logicalDrives = machine.all(LogicalDriveType);
    ASSERT_EQ(1u, logicalDrives.size());
    const auto spares = Operations::GetActiveSpareForList(logicalDrives[0]);
    EXPECT_EQ(1u, spares.size());
    // The result is keyed by the spare's number, so 2 is looked up here and not 1, the drive it
    // replaces.
    EXPECT_EQ(1u, spares.count(2));
    EXPECT_EQ(0u, spares.count(253));
}

} // namespace
