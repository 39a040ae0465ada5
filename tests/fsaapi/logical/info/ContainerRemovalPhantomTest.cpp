// Clearing the partitions a hidden logical drive left behind, against the
// simulated adapter's partition table.
#include "fsaapi/logical/info/CtPhantomPartitionsDelete.h"
#include "tests/fsaapi/DeadPartitionWorld.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Checks that clearing a hidden logical drive's leftovers touches its own partitions and no
// others. The fixture places partitions for visible and hidden numbers on three drives, each test
// calls deletePhantomContainerPartitions, and changes() reads the resulting commands from the
// simulator's request log.
constexpr uint32_t CtZeroPartitionEntry = 14;
constexpr uint32_t CtReconfig = 34;
using Changes = std::vector<std::pair<uint32_t, uint32_t>>;

// Drives 1 to 3; logical drives 0 to 3 are visible to the host.
class ContainerRemovalPhantomTest : public ::testing::Test, protected DeadPartitionWorld {
protected:
    ContainerRemovalPhantomTest() : DeadPartitionWorld(3)
    {
        // The limit is set in the simulated adapter and in the host's copy so that they agree.
        // Numbers 0 to 3 are visible, and 4 is the first hidden one.
        adapter.adapter->model().accessibleContainers = 4;
        adapter->m_generalInfo.fsaMaxAccessibleContainers = 4;
        adapter->m_handleTable[0] = {adapter.handle(), Serial, 0x42};
        adapter->m_handleTableCount = 1;
        hiddenA = set.add(Sim::AacPlacedPartition(0, 6, 3, 128, 1000));
        hiddenB = set.add(Sim::AacPlacedPartition(1, 6, 3, 128, 1000).memberAt(1));
        // The three partitions on this drive lie end to end, 128 + 1000 = 1128 and 1128 + 1000 =
        // 2128, so none overlap.
        visible = set.add(Sim::AacPlacedPartition(2, 2, 1, 128, 1000));
        atLimit = set.add(Sim::AacPlacedPartition(2, 4, 1, 1128, 1000));
        // Its first owner, 1, is visible, and only the second owner, 9, is hidden.
        secondOwner = set.add(Sim::AacPlacedPartition(2, 1, 1, 2128, 1000).secondOwner(3, 9));
    }
    Changes changes()
    {
        Changes out;
        for (const Sim::AacContainerRequest& r : adapter.adapter->containerRequests())
            if (r.subcommand == CtZeroPartitionEntry || r.subcommand == CtReconfig)
                out.emplace_back(r.subcommand, r.parameters[0]);
        // Emptying the log makes each call report only what happened since the previous one.
        adapter.adapter->clearRequests();
        return out;
    }

    uint32_t hiddenA = 0, hiddenB = 0, visible = 0, atLimit = 0, secondOwner = 0;
};

TEST_F(ContainerRemovalPhantomTest, EveryPartitionOfAHiddenDriveIsCleared)
{
    EXPECT_EQ(deletePhantomContainerPartitions(adapter.handle(), 6), FSA_STS_SUCCESS);
    // Each cleared entry is followed by its own reconfiguration before the next is touched.
    EXPECT_EQ(changes(), (Changes{{CtZeroPartitionEntry, hiddenA}, {CtReconfig, 0},
                                  {CtZeroPartitionEntry, hiddenB}, {CtReconfig, 0}}));
}

TEST_F(ContainerRemovalPhantomTest, TheFirstHiddenNumberAndSecondOwnersCount)
{
    EXPECT_EQ(deletePhantomContainerPartitions(adapter.handle(), 4), FSA_STS_SUCCESS);
    EXPECT_EQ(changes(), (Changes{{CtZeroPartitionEntry, atLimit}, {CtReconfig, 0}}));
    EXPECT_EQ(deletePhantomContainerPartitions(adapter.handle(), 9), FSA_STS_SUCCESS);
    EXPECT_EQ(changes(), (Changes{{CtZeroPartitionEntry, secondOwner}, {CtReconfig, 0}}));
}

TEST_F(ContainerRemovalPhantomTest, VisibleDrivesAndNumbersWithoutPartitionsClearNothing)
{
    // Number 2 has a partition but is visible, and 7 is hidden but has none. Both get the same
    // status.
    EXPECT_EQ(deletePhantomContainerPartitions(adapter.handle(), 2), FSA_STS_CONTAINER_NOT_FOUND);
    EXPECT_EQ(deletePhantomContainerPartitions(adapter.handle(), 7), FSA_STS_CONTAINER_NOT_FOUND);
    EXPECT_EQ(changes(), Changes{});
}

} // namespace
