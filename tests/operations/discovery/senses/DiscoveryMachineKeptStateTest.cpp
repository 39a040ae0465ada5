// What the discoveries and the searches keep for one re-enumeration goes as
// it ends, and the next re-enumeration, keeping nothing from before, sends
// the same commands and finds the same devices.
#include "core/memo/DeviceSearchMemo.h"
#include "core/operations/OperationContext.h"
#include "operations/discovery/drives/DiscoverPhysicalDrive.h"
#include "operations/discovery/senses/EnumerationSenses.h"
#include "tests/operations/discovery/ArrayFixture.h"
#include "tests/support/rigs/DiscoveryMachine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

using namespace DiscoveryTest;

std::atomic<unsigned> g_passEnds{0};
std::atomic<unsigned> g_memoEnds{0};

// Counts the ends of passes and memos, handed in once per process as a
// layer hands in its drop.
bool countEnds()
{
    static const bool handedIn =
        Core::dropAtPassEnd([] { ++g_passEnds; }) && Core::dropAtMemoEnd([] { ++g_memoEnds; });
    return handedIn;
}

// A controller with four drives in two logical drives.
class KeptStateOfAPass : public ::testing::Test {
protected:
    KeptStateOfAPass()
    {
        controller = &machine.addController();
        Sim::BmicControllerProfile profile;
        profile.drivesPresent = {0, 1, 2, 3};
        profile.logicalDrives = {logicalDrive(0, {0, 1}), logicalDrive(1, {2, 3})};
        profile.applyTo(*controller->bmic);
        machine.plantAdapters();
    }

    // The opcodes of one more re-enumeration, and the devices it leaves.
    std::vector<uint8_t> pass(std::vector<std::string>& devices)
    {
        const std::size_t before = controller->opcodes().size();
        EXPECT_EQ(nullptr, firstFailure(machine.reenumerate()));
        const std::vector<uint8_t> all = controller->opcodes();
        devices.clear();
        for (const char* type : {PhysicalDriveType, LogicalDriveType, "ATTR_VALUE_TYPE_PHY"})
            for (const auto& device : machine.all(type)) {
                // With its attributes: the values the pass shared go as it
                // ends, and the next pass forms the same texts again.
                std::string described = device->toString();
                for (auto it = device->beginAttribute(); it != device->endAttribute(); ++it)
                    described += "\n" + it->first + "=" + it->second.text();
                devices.push_back(described);
            }
        return std::vector<uint8_t>(all.begin() + std::ptrdiff_t(before), all.end());
    }

    DiscoveryMachine machine;
    SimController* controller = nullptr;
};

TEST_F(KeptStateOfAPass, AReenumerationEndsOnceAndSoDoesEachOutermostMemo)
{
    ASSERT_TRUE(countEnds());
    const unsigned passes = g_passEnds;
    const unsigned memos = g_memoEnds;
    ASSERT_EQ(nullptr, firstFailure(machine.reenumerate()));
    EXPECT_EQ(passes + 1, g_passEnds);
    // The association and write-registration passes open their memos.
    EXPECT_GT(g_memoEnds, memos);

    const unsigned afterPass = g_memoEnds;
    {
        Core::DeviceSearchMemo outer;
        {
            Core::DeviceSearchMemo inner;
            Core::DeviceSearchMemoScope scope;
        }
        EXPECT_EQ(afterPass, g_memoEnds);
    }
    EXPECT_EQ(afterPass + 1, g_memoEnds);
    EXPECT_EQ(passes + 1, g_passEnds);
}

TEST_F(KeptStateOfAPass, TheSensesARunKeptAreGoneWhenAPassEnds)
{
    Operations::DiscoverPhysicalDrive operation;
    operation.SetOperationContext(Common::shared_ptr<Core::OperationContext>(
        new Core::OperationContext(Core::OperationContext::REENUMERATE_CONTEXT_TOP_DOWN)));
    const Operations::EnumerationSenses senses(operation, machine.root().get());
    const uint32_t key = Operations::EnumerationSenses::derivedKey(1, 7);
    const unsigned char answer[] = {1, 2, 3, 0, 0};
    senses.remember(key, answer, sizeof answer);
    std::string recalled;
    ASSERT_TRUE(senses.recall(key, recalled));
    EXPECT_EQ(std::string("\1\2\3\0\0", 5), recalled);

    Core::endOfPass();
    EXPECT_FALSE(senses.recall(key, recalled));
    // The run keeps answers again from then on.
    const Operations::EnumerationSenses again(operation, machine.root().get());
    EXPECT_FALSE(again.recall(key, recalled));
    again.remember(key, answer, 2);
    ASSERT_TRUE(again.recall(key, recalled));
    EXPECT_EQ(std::string("\1\2", 2), recalled);
}

TEST_F(KeptStateOfAPass, TheNextReenumerationSendsAndFindsWhatTheOneBeforeDid)
{
    std::vector<std::string> first;
    pass(first);
    std::vector<std::string> second;
    const std::vector<uint8_t> sent = pass(second);
    ASSERT_FALSE(sent.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(first, second);
    std::vector<std::string> third;
    EXPECT_EQ(sent, pass(third));
    EXPECT_EQ(second, third);
}

} // namespace
