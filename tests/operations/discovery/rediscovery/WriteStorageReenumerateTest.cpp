/*
 * Runs the forced re-enumeration operation against a simulated controller and checks which parts
 * of the device tree it refreshes. Each of the first three tests changes the controller profile,
 * applies it to the simulator, performs the operation with one variant, and then compares the tree
 * with what changed. A difference that shows up in the tree means that side was rediscovered; one
 * that stays hidden means the variant left it alone. The last test queries the capability, the
 * logical predicate and the filter directly, without performing the operation.
 */
#include "core/capabilities/Capability.h"
#include "operations/discovery/rediscovery/WriteStorageReenumerate.h"
#include "schema/logical/Array.h"
#include "tests/operations/discovery/ArrayFixture.h"
#include "tests/support/rigs/DiscoveryModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace DiscoveryTest;
using Sim::BmicOpcode::SenseBusParameters;

const char* const EnclosureType = "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE";

class ForcedReenumeration : public ::testing::Test, public ControllerFixture {
protected:
    // Two arrays (logical drives 0 and 1 on drives 0 and 1; logical drive
    // 2 on drive 2), drives 0 to 3, no enclosure.
    ForcedReenumeration()
    {
        // Drive 3 belongs to no logical drive, so the tree starts with four physical drives but
        // only two arrays.
        profile.drivesPresent = {0, 1, 2, 3};
        profile.logicalDrives = {logicalDrive(0, {0, 1}), logicalDrive(1, {0, 1}), logicalDrive(2, {2})};
        // The controller has to exist before the machine enumerates. The pointer is kept so that
        // tests can alter the simulator and read its requests later.
        sim = &controllerWith(profile);
        machine.reenumerate();
    }
    Core::OperationReturn reenumerate(const char* variant)
    {
        // A null variant leaves the argument off entirely, which is how a test asks for the
        // default behaviour; any other text is passed on unchecked, even one the operation does
        // not recognise.
        Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteStorageReenumerate());
        if (variant != nullptr)
            operation->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_ABSOLUTE, Core::Attribute("ATTR_NAME_REENUMERATE_TYPE", variant)));
        return controller()->perform(operation);
    }
    std::vector<std::string> logicalDrivesOf(std::size_t array) const
    {
        // The array index is not checked here, so callers assert the number of arrays first.
        std::vector<std::string> numbers;
        for (const auto& drive : DiscoveryMachine::children(arrays()[array]->getDevicePtr(), LogicalDriveType))
            numbers.push_back(drive->getValueFor("ATTR_NAME_DRIVE_NUMBER"));
        return numbers;
    }
    std::size_t drives() const { return DiscoveryMachine::children(controller(), PhysicalDriveType).size(); }
    bool sent(uint8_t opcode) const
    {
        // The list is held in a local so that both iterators passed to the search come from the
        // same vector.
        const std::vector<uint8_t> opcodes = sim->opcodes();
        return std::find(opcodes.begin(), opcodes.end(), opcode) != opcodes.end();
    }

    Sim::BmicControllerProfile profile;
    SimController* sim = nullptr;
};

TEST_F(ForcedReenumeration, TheLogicalVariantRenewsArraysButRemovesNoneOfThem)
{
    ASSERT_EQ(2u, arrays().size());
    ASSERT_EQ(4u, drives());
    // Logical drive 1 and the second array go away; a drive is added.
    profile.logicalDrives = {logicalDrive(0, {0, 1})};
    profile.drivesPresent = {0, 1, 2, 3, 4};
    profile.enclosureCount = 1;
    profile.boxes = {Sim::BmicBoxProfile()};
    profile.applyTo(*sim->bmic);
    // Clearing the log keeps commands from the constructor's full enumeration out of the later
    // check on sent opcodes.
    sim->bmic->clearRequests();

    EXPECT_TRUE(reenumerate("ATTR_VALUE_REENUMERATE_TYPE_LOGICAL"));
    // The stale array stays under the controller; the deleted logical
    // drive leaves its array.
    ASSERT_EQ(2u, arrays().size());
    EXPECT_EQ((std::vector<std::string>{"0"}), logicalDrivesOf(0));
    // No physical-drive or enclosure discovery ran.
    EXPECT_EQ(4u, drives());
    EXPECT_FALSE(sent(SenseBusParameters));
    EXPECT_TRUE(machine.all(EnclosureType).empty());

    // Without the argument everything is rediscovered.
    EXPECT_TRUE(reenumerate(nullptr));
    // The default run catches up with all the pending changes: arrays drop from 2 to 1, drives
    // grow from 4 to 5, and the one enclosure appears.
    EXPECT_EQ(1u, arrays().size());
    EXPECT_EQ(5u, drives());
    EXPECT_EQ(1u, machine.all(EnclosureType).size());
}

TEST_F(ForcedReenumeration, OtherLetterCaseRunsTheDefaultVariant)
{
    profile.logicalDrives = {logicalDrive(0, {0, 1})};
    profile.applyTo(*sim->bmic);
    // Only the case of the last word differs from the logical variant. That variant would have
    // kept the stale array and left 2; a count of 1 shows the value was not matched.
    EXPECT_TRUE(reenumerate("ATTR_VALUE_REENUMERATE_TYPE_logical"));
    EXPECT_EQ(1u, arrays().size());
}

TEST_F(ForcedReenumeration, ThePhysicalVariantRebuildsTheEnclosures)
{
    // Without enclosures it succeeds.
    EXPECT_TRUE(reenumerate("ATTR_VALUE_REENUMERATE_TYPE_PHYSICAL"));
    EXPECT_TRUE(machine.all(EnclosureType).empty());

    profile.enclosureCount = 1;
    Sim::BmicBoxProfile box;
    box.bayCount = 4;
    box.port = "1I";
    profile.boxes = {box};
    // Two logical drives are dropped on purpose. Had the physical variant refreshed the logical
    // side, the array count checked below would be 1 instead of 2.
    profile.logicalDrives = {logicalDrive(0, {0, 1})};
    profile.applyTo(*sim->bmic);
    EXPECT_TRUE(reenumerate("ATTR_VALUE_REENUMERATE_TYPE_PHYSICAL"));
    const auto enclosures = machine.all(EnclosureType);
    ASSERT_EQ(1u, enclosures.size());
    // The enclosure was re-enumerated: its cage is there; the logical side
    // was not touched.
    EXPECT_EQ(1u, DiscoveryMachine::children(enclosures[0], "ATTR_VALUE_TYPE_DRIVE_CAGE").size());
    EXPECT_EQ(2u, arrays().size());

    // A failing enclosure discovery fails the variant.
    sim->bmic->injectFaultFor(Sim::BmicOpcode::IdentifyController, Sim::checkCondition(5, 0x24, 0));
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", reenumerate("ATTR_VALUE_REENUMERATE_TYPE_PHYSICAL").getValueFor("ATTR_NAME_STATUS"));
}

TEST_F(ForcedReenumeration, FilterCapabilityAndThePredicate)
{
    Operations::WriteStorageReenumerate operation;
    const auto capability = operation.getCapabilityPtr(controller());
    // This must be an assertion that stops the test, because the next line dereferences the first
    // child.
    ASSERT_EQ(1, std::distance(capability->beginChild(), capability->endChild()));
    EXPECT_EQ(3, std::distance((*capability->beginChild())->beginChild(), (*capability->beginChild())->endChild()));
    const auto onArray = operation.getCapabilityPtr(arrays()[0]->getDevicePtr());
    EXPECT_EQ(1, std::distance((*onArray->beginChild())->beginChild(), (*onArray->beginChild())->endChild()));

    // These answers mirror the first test: stale children are kept under the controller but
    // removed under an array, so an old array stays while a deleted logical drive goes.
    const Operations::LogicalReenumeratePredicate predicate;
    const auto array = arrays()[0]->getDevicePtr();
    const auto drive = DiscoveryMachine::children(controller(), PhysicalDriveType).front();
    EXPECT_TRUE(predicate.canPerformDiscoverFor(controller(), "OPERATION_DISCOVER_ARRAYS"));
    EXPECT_FALSE(predicate.canPerformDiscoverFor(controller(), "OPERATION_DISCOVER_PHYSICAL_DRIVES"));
    EXPECT_TRUE(predicate.canPerformDiscoverFor(array, "OPERATION_DISCOVER_LOGICAL_DRIVES"));
    EXPECT_FALSE(predicate.canPerformDiscoverFor(drive, "OPERATION_DISCOVER_PHYS"));
    EXPECT_FALSE(predicate.canRemoveStaleChildrenFor(controller()));
    EXPECT_TRUE(predicate.canRemoveStaleChildrenFor(array));
    EXPECT_FALSE(predicate.canReenumerateChildrenFor(drive, true));
    EXPECT_TRUE(predicate.canRegisterWriteOperationsFor(controller(), "OPERATION_WRITE_REENUMERATE"));
    EXPECT_TRUE(Operations::isListOK({}));

    EXPECT_TRUE(Operations::WriteStorageReenumerateFilter().applyImpl(controller()));
    {
        ControllerState failed(std::map<std::string, std::string>{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}});
        // Re-enumerating while the failed state is in place, and before the filter runs, lets the
        // filter judge a controller discovered with that status.
        machine.reenumerate();
        const Core::FilterReturn verdict = Operations::WriteStorageReenumerateFilter().applyImpl(controller());
        EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK",
                  verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
    }
}

} // namespace
