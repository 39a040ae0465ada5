/*
 * Checks how the blink manager makes a drive's light blink by reading random blocks from a worker
 * thread. A blink looks the drive up, adds an entry with a count and starts a worker, which reads
 * until the count runs out, the blink is stopped or the manager goes. The tests follow this
 * through the manager's worker count and entry list and through the reads that the simulated
 * slices record. Since the lookup reads blocks too, its share is measured first and taken off the
 * totals.
 */
#include "fsaapi/device/blink/FsaBlinkManager.h"
#include "fsaapi/device/tasks/FsaStorageDevice2.h"
#include "fsaapi/device/info/FsaStorageDeviceInfo.h"
#include "fsaapi/devicerequest/ScsiSendFib.h"
#include "fsaapi/base/sync/FaosMutex.h"
#include "tests/fsaapi/StorageDeviceOpsTestFixture.h"
#include "simulator/aac/physical/AacBusModel.h"

#include <chrono>
#include <memory>
#include <thread>

namespace {

class BlinkManagerTest : public StorageDeviceOpsTest {
protected:
    BlinkManagerTest()
    {
        adapter->m_busMode[0] = 1;
        for (uint32_t target : {1u, 2u, 3u, 4u}) {
            Sim::AacProbedDevice probed;
            probed.target = target;
            buses.add(probed);
        }
        // The second number is the slice, so drive 1 is read as slice 4. The four drives differ in
        // capacity: 1000 blocks, the default, no answer and zero.
        addDrive(1, 4).capacityBlocks = 1000;
        addDrive(2, 5);
        addDrive(3, 6).capacityAnswered = false;
        addDrive(4, 7).capacityBlocks = 0;
        installDrives();
        adapter->m_blinkManager = std::make_shared<FSA_BLINK_MANAGER>();
    }
    // The workers use the context: they are stopped before it goes.
    ~BlinkManagerTest() override { adapter->m_blinkManager.reset(); }

    FSA_BLINK_MANAGER& manager() { return *adapter->m_blinkManager; }
    uint32_t workers()
    {
        // Workers lower the count on their own threads, so it is read under the manager's mutex.
        faos_WaitForAndGetMutex(manager().Mutex);
        const uint32_t count = manager().WorkerCount;
        faos_ReleaseMutex(manager().Mutex);
        return count;
    }
    // Waits (in real time) until every worker has ended.
    bool allEnded()
    {
        // Gives up after at least ten seconds, so a worker that never ends fails the test and does
        // not hang it.
        for (int i = 0; i < 20000; ++i) {
            if (workers() == 0)
                return true;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return false;
    }
    bool blinking(uint32_t target)
    {
        const FSA_STORAGE_DEVICE device = drive(target);
        return manager().IsDriveBlinking(&device);
    }
    // The raw reads the drive lookup itself makes (the failover count
    // block), which come before the blink's.
    unsigned lookupReads(uint32_t target)
    {
        const FSA_STORAGE_DEVICE device = drive(target);
        FSA_STORAGE_DEVICE_INFO record{};
        // The difference covers the reads of all slices, so this must run while no worker is
        // reading.
        const unsigned before = slices.totalReads();
        EXPECT_EQ(FsaGetStorageDeviceInfo(adapter.handle(), 0, &device, &record), FSA_STS_SUCCESS);
        return slices.totalReads() - before;
    }
    void blink(uint32_t target, int count)
    {
        const FSA_STORAGE_DEVICE device = drive(target);
        // A count of 0 stops a blink and -1 runs it until stopped; both are answered with 1 as
        // well.
        EXPECT_EQ(manager().BlinkDrive(context(), &device, count), 1);
    }

    Sim::AacBusModel buses{*adapter.adapter};
};

TEST_F(BlinkManagerTest, ACountedBlinkReadsThreeRandomBlocksPerCycleForCountPlusOneCycles)
{
    const unsigned lookup = lookupReads(1);
    adapter.adapter->clearRequests();
    blink(1, 2);
    ASSERT_TRUE(allEnded());
    EXPECT_FALSE(blinking(1));
    const auto blocks = slices.readBlocks(4);
    // One lookup is the test's own and one is made by BlinkDrive; the blink adds three reads in
    // each of 2 + 1 cycles, which is 9.
    EXPECT_EQ(blocks.size(), 2 * lookup + 9u);
    for (uint32_t block : blocks)
        EXPECT_LT(block, 1000u);
    // The worker's capacity request comes after the lookup's.
    const auto capacity = controlsOf(GetDeviceCapacity);
    ASSERT_FALSE(capacity.empty());
    EXPECT_EQ(capacity.back().handle, handleOf(drive(1)));
    EXPECT_EQ(capacity.back().data.size(), 24u);
    // The worker's entry has left the list by the time the worker counts as ended.
    EXPECT_EQ(manager().Head, nullptr);
}

TEST_F(BlinkManagerTest, BlinkingADriveAgainChangesItsCountAndStartsNoSecondWorker)
{
    blink(1, -1);
    EXPECT_TRUE(blinking(1));
    // Replaces the endless count. If the running worker did not take up the new one, the wait
    // below would time out.
    blink(1, 1);
    EXPECT_EQ(workers(), 1u);
    ASSERT_TRUE(allEnded());
    EXPECT_FALSE(blinking(1));

    // Stopping a drive that does not blink starts nothing.
    const unsigned lookup = lookupReads(2);
    // Taken after the measured lookup, so the stop may add just the one lookup that BlinkDrive
    // makes.
    const unsigned before = slices.totalReads();
    blink(2, 0);
    EXPECT_FALSE(blinking(2));
    EXPECT_EQ(workers(), 0u);
    EXPECT_EQ(manager().Head, nullptr);
    EXPECT_EQ(slices.totalReads(), before + lookup);

    // A blink until stopped ends when stopped.
    blink(2, -1);
    blink(2, 0);
    ASSERT_TRUE(allEnded());
    EXPECT_FALSE(blinking(2));
}

TEST_F(BlinkManagerTest, ADriveWhoseCapacityCannotBeReadStopsBlinkingWithoutAnyRead)
{
    // The manager looks both drives up once more, hence twice this sum below and nothing beyond
    // it.
    const unsigned lookup = lookupReads(3) + lookupReads(4);
    blink(3, -1);
    blink(4, -1);
    ASSERT_TRUE(allEnded());
    EXPECT_FALSE(blinking(3));
    EXPECT_FALSE(blinking(4));
    EXPECT_EQ(slices.totalReads(), 2 * lookup);
}

TEST_F(BlinkManagerTest, DestroyingTheManagerStopsAndWaitsForEveryWorker)
{
    blink(1, -1);
    blink(2, -1);
    EXPECT_TRUE(blinking(1));
    EXPECT_TRUE(blinking(2));
    EXPECT_EQ(workers(), 2u);
    // Drops the last reference. The destructor has to wait for both workers, since the count is
    // taken directly afterwards and may not move again.
    adapter->m_blinkManager.reset();
    const unsigned reads = slices.totalReads();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(slices.totalReads(), reads);
}

TEST_F(BlinkManagerTest, AnUnknownDriveIsRefusedWithTheLookupsStatus)
{
    const FSA_STORAGE_DEVICE unknown = drive(9);
    // BlinkDrive raises its errors and does not return them, so the status is caught around the
    // call.
    EXPECT_NE(FsaRaisedStatus([&] { manager().BlinkDrive(context(), &unknown, 5); }), FSA_STS_SUCCESS);
    EXPECT_EQ(workers(), 0u);
    EXPECT_FALSE(manager().IsDriveBlinking(&unknown));
    EXPECT_EQ(FsaRaisedStatus([&] { manager().BlinkDrive(context(), nullptr, 5); }), FSA_STS_BAD_PARAMETER);
}

TEST_F(BlinkManagerTest, AWorkerThatCannotStartIsRefusedAndLeavesNoEntry)
{
    // The drive itself is found; the failure comes when the thread is started, after which neither
    // a worker nor an entry may remain.
    sim.kernel().failThreadStart(EAGAIN);
    const FSA_STORAGE_DEVICE device = drive(1);
    EXPECT_EQ(FsaRaisedStatus([&] { manager().BlinkDrive(context(), &device, -1); }), 493);
    EXPECT_EQ(workers(), 0u);
    EXPECT_FALSE(blinking(1));
}

TEST_F(BlinkManagerTest, NoBlinkReadIsSentWhileACallHoldsTheAdapter)
{
    const unsigned lookup = lookupReads(1);
    // The test holds the mutex until the worker has ended, so the worker must leave its reads out.
    // If it waited for the mutex, allEnded would time out.
    faos_WaitForAndGetMutex(adapter->m_apiMutex);
    blink(1, 1);
    ASSERT_TRUE(allEnded());
    faos_ReleaseMutex(adapter->m_apiMutex);
    EXPECT_EQ(slices.totalReads(), 2 * lookup);
    EXPECT_FALSE(blinking(1));
}

TEST_F(BlinkManagerTest, TheDeviceOperationBlinksInSoftwareUnlessTheFirmwareBlinks)
{
    FSA_SDO_DATA data{};
    data.blinkSeconds = 1;
    const FSA_STORAGE_DEVICE device = drive(1);
    // A read-only open is enough for blinking.
    adapter->m_access = FSA_ACC_READ_ONLY;
    const unsigned lookup = lookupReads(1);
    EXPECT_EQ(FsaStorageDevice2(adapter.handle(), &device, FSA_SDO_BLINK_DRIVE, &data, nullptr), FSA_STS_SUCCESS);
    ASSERT_TRUE(allEnded());
    // The worker starts while the call still holds the adapter, and a blink
    // read that falls in that time is left out: a loaded machine can cost
    // some of the two cycles' six reads, never add one.
    const unsigned blinkReads = slices.reads(4) - 2 * lookup;
    EXPECT_GE(blinkReads, 1u);
    EXPECT_LE(blinkReads, 6u);
    // 241 is the subcommand of the firmware's own blink, which must not be sent here.
    EXPECT_TRUE(requestsOf(241).empty());

    // Without a manager the software blink has nothing to run it, and the call fails.
    adapter->m_blinkManager.reset();
    EXPECT_EQ(FsaStorageDevice2(adapter.handle(), &device, FSA_SDO_BLINK_DRIVE, &data, nullptr), FSA_STS_FAILURE);
}

} // namespace
