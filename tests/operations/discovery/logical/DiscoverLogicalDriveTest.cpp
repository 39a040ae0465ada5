/*
 * Runs logical drive discovery on a simulated controller and checks which source supplies the
 * drive numbers. A pass from the root takes the details recorded on the array, while a pass whose
 * source is the array itself takes the array's logical drive number map. The fixture does one full
 * pass in SetUp, so each test starts from an array with drives 2 and 7, edits the map so that the
 * two sources differ, or calls the visitor directly.
 */
#include "core/operations/OperationContext.h"
#include "operations/discovery/logical/DiscoverLogicalDrive.h"
#include "schema/logical/LogicalDrive.h"
#include "tests/operations/discovery/ArrayFixture.h"
#include "transport/handles/DeviceHandle.h"

#include <gtest/gtest.h>

namespace {

using namespace DiscoveryTest;
using Core::SysMod::HandleField::DeviceIndex;

std::vector<std::string> numbersOf(const std::vector<Common::shared_ptr<Core::Device>>& drives)
{
    std::vector<std::string> numbers;
    for (const auto& drive : drives)
        numbers.push_back(drive->getValueFor("ATTR_NAME_DRIVE_NUMBER"));
    return numbers;
}

class LogicalDriveDiscovery : public ::testing::Test, public ControllerFixture {
protected:
    void SetUp() override
    {
        Sim::BmicControllerProfile profile;
        profile.logicalDrives = {logicalDrive(2, {0, 1}), logicalDrive(7, {1, 2})};
        controllerWith(profile);
        machine.reenumerate();
        // Both logical drives use physical drive 1 and are expected in one array; array() takes
        // element 0 unchecked, so a test must not go on without it.
        ASSERT_EQ(1u, arrays().size());
    }
    Common::shared_ptr<Core::Device> array() const { return DiscoveryMachine::children(controller(), ArrayType)[0]; }
    std::vector<Common::shared_ptr<Core::Device>> drives() const
    {
        return DiscoveryMachine::children(array(), LogicalDriveType);
    }
};

TEST_F(LogicalDriveDiscovery, APassFromTheRootTakesTheRecordedDetails)
{
    const auto found = drives();
    EXPECT_EQ((std::vector<std::string>{"2", "7"}), numbersOf(found));
    const auto& details = arrays()[0]->logicalDriveDetails();
    auto* seven = dynamic_cast<Schema::LogicalDrive*>(found[1].get());
    ASSERT_NE(nullptr, seven);
    EXPECT_EQ(details.back().handle, seven->handle());
    EXPECT_EQ("7", Core::SysMod::handleField(seven->handle(), DeviceIndex));
    EXPECT_EQ(controller()->getValueFor("ATTR_NAME_UNIQUE_ID") + ",LD:7", seven->getValueFor("ATTR_NAME_UNIQUE_ID"));
}

TEST_F(LogicalDriveDiscovery, APassStartedOnTheArrayFollowsItsLogicalDriveMap)
{
    Schema::Array* target = arrays()[0];
    target->AddLogicalDriveNumber(9);
    // The map now gives 7 and 9 while the recorded details still give 2 and 7, so the numbers
    // found after the pass tell which source was used.
    target->RemoveLogicalDriveNumber(2);
    // Kept to show that drive 7 is still the same object after the pass, not an equal replacement.
    const Core::Device* seven = drives()[1].get();
    machine.reenumerate(array());

    const auto found = drives();
    EXPECT_EQ((std::vector<std::string>{"7", "9"}), numbersOf(found));
    EXPECT_EQ(seven, found[0].get());
    auto* nine = dynamic_cast<Schema::LogicalDrive*>(found[1].get());
    ASSERT_NE(nullptr, nine);
    EXPECT_EQ("9", Core::SysMod::handleField(nine->handle(), DeviceIndex));
}

// Only a source identifier equal byte for byte selects the map.
TEST_F(LogicalDriveDiscovery, ASourceThatOnlyPrefixesTheArraysIdentifierTakesTheDetails)
{
    Schema::Array* target = arrays()[0];
    target->AddLogicalDriveNumber(9);
    const std::string id = target->getValueFor("ATTR_NAME_UNIQUE_ID");
    // One source is a character shorter than the identifier and one a character longer, so a
    // prefix match in either direction would select the map and bring in drive 9.
    for (const std::string& source : {id.substr(0, id.size() - 1), id + "0"}) {
        Operations::DiscoverLogicalDrive discover;
        Common::shared_ptr<Core::OperationContext> context(
            new Core::OperationContext(Core::OperationContext::REENUMERATE_CONTEXT_TOP_DOWN));
        context->addContextItem(Core::OperationContext::ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID, source);
        discover.SetOperationContext(context);
        EXPECT_TRUE(discover.visit(*target));
        EXPECT_EQ((std::vector<std::string>{"2", "7"}), numbersOf(drives())) << source;
    }
}

} // namespace
