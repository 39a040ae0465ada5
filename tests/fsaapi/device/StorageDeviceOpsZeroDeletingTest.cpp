// Zeroing a drive after deleting the logical drives on it, end to end: the
// drive check deletes each logical drive the drive carries, then the zero
// task starts; a deletion the controller refuses leaves the drive unzeroed.
#include "fsaapi/device/tasks/FsaStorageDevice2.h"
#include "fsaapi/device/tasks/ScsiDeviceTasks.h"
#include "fsaapi/devicerequest/ScsiSendFib.h"
#include "tests/fsaapi/ContainerOpsWorld.h"
#include "tests/fsaapi/StorageDeviceOpsTestFixture.h"
#include "simulator/aac/logical/AacContainerInfo.h"
#include "simulator/aac/logical/AacContainerOps.h"
#include "simulator/aac/logical/AacDeadPartitions.h"
#include "simulator/aac/AacDiskNodes.h"

namespace {

// Drives at targets 1 and 2 carry a RAID 0 (logical drive 1); target 1
// also a simple logical drive 2; target 3 carries nothing.
class ZeroDeletingTest : public StorageDeviceOpsTest {
protected:
    ZeroDeletingTest()
    {
        adapter.setLargeFibs(true);
        adapter->m_busMode[0] = 1;
        SetContainerOpsLimits(info());
        for (uint32_t target : {1u, 2u, 3u}) {
            Sim::AacDriveSlice entry;
            entry.handle = handleOf(drive(target));
            entry.slice = static_cast<int32_t>(set.addDrive(entry.handle));
            entry.owner = Serial;
            slices.add(entry);
        }
        PlaceLogicalDrive(table, set, 1, 3, {0, 1}, 128, 1000);
        PlaceLogicalDrive(table, set, 2, 1, {0}, 2000, 1000);
        for (uint32_t command : {uint32_t(Create_IO_Task), uint32_t(Create_IO_Task_With_Text)})
            adapter.adapter->setDeviceControlHandler(command, [](const auto&, Sim::Aac::Bytes) { return 0u; });
    }
    FSA_STATUS zero(uint32_t target)
    {
        const FSA_STORAGE_DEVICE device = drive(target);
        return FsaStorageDevice2(adapter.handle(), &device, FSA_SDO_ZERO_DELETING, nullptr, nullptr);
    }
    size_t zeroTasks() const { return controlsOf(Create_IO_Task).size() + controlsOf(Create_IO_Task_With_Text).size(); }

    Sim::AacPartitionTable table{*adapter.adapter};
    Sim::AacPartitionSet set{*adapter.adapter, table, Serial};
    Sim::AacContainerInfo containers{*adapter.adapter, table};
    Sim::AacContainerOps ops{*adapter.adapter, table};
    Sim::AacDiskDriver driver{*adapter.adapter};
};

TEST_F(ZeroDeletingTest, TheLogicalDrivesOnTheDriveGoBeforeItIsZeroed)
{
    ASSERT_EQ(zero(2), FSA_STS_SUCCESS);
    ASSERT_EQ(ops->destroyed.size(), 1u) << "only the RAID 0 uses the drive at target 2";
    EXPECT_EQ(ops->destroyed[0].identifier, ContainerOpsUid(1));
    EXPECT_EQ(ops->destroyed[0].force, 0u);
    EXPECT_EQ(table->drives.count(1), 0u);
    EXPECT_EQ(table->drives.count(2), 1u);
    EXPECT_EQ(zeroTasks(), 1u);

    ASSERT_EQ(zero(1), FSA_STS_SUCCESS);
    EXPECT_TRUE(table->drives.empty());
    EXPECT_EQ(zeroTasks(), 2u);
}

TEST_F(ZeroDeletingTest, ARefusedDeletionLeavesTheDriveUnzeroed)
{
    ops->refuseDestroy = 3;
    EXPECT_EQ(zero(1), 42);
    EXPECT_EQ(zeroTasks(), 0u);
    EXPECT_EQ(table->drives.size(), 2u);
    // A drive no logical drive uses is zeroed without a deletion.
    EXPECT_EQ(zero(3), FSA_STS_SUCCESS);
    EXPECT_EQ(zeroTasks(), 1u);
}

} // namespace
