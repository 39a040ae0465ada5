// Making a logical drive number 0 through the highest free number, against
// the simulated adapter's renumbering request.
#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/logical/changes/FsaSwapContainer.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/logical/AacContainerInfo.h"
#include "simulator/aac/logical/AacContainerRemoval.h"
#include "simulator/aac/logical/AacPartitionTable.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Moves = std::vector<std::pair<uint32_t, uint32_t>>;

class ContainerSwapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        adapter->m_generalInfo.fsaMaxContainerNumber = 7;
        // The member values serve as marks: they travel with a drive when it is renumbered, so
        // firstMemberOf() tells which drive now sits under a number.
        table->drives[0].members = {10};
        table->drives[3].members = {30};
        table->drives[7].members = {70}; // the highest number is taken
    }
    uint32_t firstMemberOf(uint32_t n) { return table->drives.at(n).members.at(0); }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    Sim::AacPartitionTable table{*adapter.adapter};
    Sim::AacContainerInfo info{*adapter.adapter, table};
    Sim::AacContainerRemoval removal{*adapter.adapter, table};
};

TEST_F(ContainerSwapTest, TheDriveBecomesZeroAndZeroTakesItsNumber)
{
    ASSERT_EQ(FsaContainerSwapDrives(adapter.handle(), 3), FSA_STS_SUCCESS);
    // Number 7 is taken, so 6 is the highest free one. Drive 0 is parked there first, since 3 can
    // move to 0 only once 0 is free; the parked drive then takes 3.
    EXPECT_EQ(removal->moves, (Moves{{0, 6}, {3, 0}, {6, 3}}));
    EXPECT_EQ(firstMemberOf(0), 30u);
    EXPECT_EQ(firstMemberOf(3), 10u);
    EXPECT_EQ(table->drives.count(6), 0u);
}

TEST_F(ContainerSwapTest, ARefusedSecondMoveLeavesZeroParkedAndGives37)
{
    // Moves are counted from 1, so the first succeeds and 3 to 0 is refused. The first move is not
    // undone: the old drive 0 stays at 6 and number 0 is empty.
    removal->refuseMoveAt = 2;
    EXPECT_EQ(FsaContainerSwapDrives(adapter.handle(), 3), FSA_STS_CT_BAD_STATUS);
    EXPECT_EQ(removal->moves, (Moves{{0, 6}}));
    EXPECT_EQ(firstMemberOf(6), 10u);
    EXPECT_EQ(firstMemberOf(3), 30u);
    EXPECT_EQ(table->drives.count(0), 0u);
}

TEST_F(ContainerSwapTest, NothingMovesForDriveZeroOrADriveThatIsNotThere)
{
    EXPECT_EQ(FsaContainerSwapDrives(adapter.handle(), 0), FSA_STS_SUCCESS);
    EXPECT_EQ(FsaContainerSwapDrives(adapter.handle(), 5), FSA_STS_CT_BAD_STATUS);
    // movesAsked being 0 shows that no move was even attempted; an empty moves list would not, as
    // a refused move is missing there.
    EXPECT_EQ(removal->movesAsked, 0u);
    EXPECT_EQ(firstMemberOf(0), 10u);
}

TEST_F(ContainerSwapTest, NoFreeNumberGives37BeforeAnyMove)
{
    // The bound is inclusive because 7 is itself a valid number; all eight must be taken to leave
    // no parking place.
    for (uint32_t n = 0; n <= 7; ++n)
        table->drives[n].members = {n + 100};
    EXPECT_EQ(FsaContainerSwapDrives(adapter.handle(), 3), FSA_STS_CT_BAD_STATUS);
    EXPECT_EQ(removal->movesAsked, 0u);
}

} // namespace
