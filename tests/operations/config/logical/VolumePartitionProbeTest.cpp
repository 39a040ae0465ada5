// The partition-table probe of a logical drive's volume on the simulated
// controller: a header counts only when its whole block arrived.
#include "operations/config/logical/VolumePartitionProbe.h"
#include "tests/operations/config/DeletionRig.h"

#include <gtest/gtest.h>

namespace {

// A read of block 1 the controller answered in part (a data under-run)
// holds the signature but not the rest of the header, whose zeros would
// name no backup: neither the probe before a deletion nor the check after
// an undo takes it for a header.
TEST(VolumePartitionProbe, AHeaderBlockReadInPartIsNoHeader)
{
    ConfigTest::DeletionRig rig;
    auto drive = rig.volume(rig.array("0"), 0, {});
    const Schema::LogicalDrive::SpoiledGPT whole = VolumePartitionProbe::validGptHeaders(*drive);
    ASSERT_TRUE(whole.primary);
    ASSERT_TRUE(whole.backup);
    EXPECT_EQ(63u, whole.backupBlock);

    for (const std::size_t arrived : {std::size_t{100}, std::size_t{511}}) {
        SCOPED_TRACE(arrived);
        Sim::ScsiAnswer cut;
        cut.dataIn = ConfigTest::DeletionRig::gptHeader(63);
        cut.dataIn.resize(arrived);
        cut.commandStatus = 2; // under-run
        rig.disks[0]->pending.push_back(cut);
        EXPECT_FALSE(VolumePartitionProbe::validGptHeaders(*drive).primary);
        rig.disks[0]->pending.push_back(cut);
        EXPECT_FALSE(VolumePartitionProbe::gptHeadersValid(*drive, whole));
    }
}

} // namespace
