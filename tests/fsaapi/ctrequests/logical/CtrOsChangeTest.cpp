/*
 * These tests cover how the operating system is told that a container is going away, has changed
 * or should appear. A removal has two steps: preparation normally asks the host driver whether the
 * disk is open and hands out a record, and completion takes that record, has the driver delete the
 * disk and writes to the kernel's SCSI list. A change follows the same pattern without a record,
 * and its completion exposes the drive again. Most calls are tried through an adapter handle, some
 * also through a context, and the effects are read from the simulated driver and kernel files.
 */
#include "fsaapi/context/PckHostDriver.h"
#include "fsaapi/ctrequests/logical/FsaCtrOsChange.h"
#include "tests/fsaapi/OsContainerFixture.h"

#include <memory>

namespace {

// The machine of the container fixtures with container 3's disk at sdc,
// the host's scan file and the kernel's SCSI list.
class CtrOsChangeTest : public OsContainerTest {
protected:
    void SetUp() override
    {
        // The base machine has to exist before a disk and files are added to it. The numbers 2, 0,
        // 3 given for sdc return in the texts the tests expect: host 2, channel 0, target 3.
        OsContainerTest::SetUp();
        sdc = addDisk("sdc", 2, 0, 3);
        Sim::addScsiHostScanFile(sim.kernel(), 2);
        Sim::addProcScsiFile(sim.kernel(), "");
    }

    // Presents container 3's disk to the driver again with the given lock word; 1 makes it count
    // as open.
    void presentOpen(uint32_t locked)
    {
        Sim::AacPresentedDisk disk = ContainerMachine::disk();
        disk.locked = locked;
        driver.present(3, disk);
    }

    std::shared_ptr<Sim::SdDiskNode> sdc;
};

TEST_F(CtrOsChangeTest, NoHostDriverOnlyForALocalContextWithTheWordSet)
{
    const struct {
        uint32_t remote, noHostDriver;
        // The word counts only when it is 1, as the case with 2 shows, and a remote context gives
        // false even then.
        bool expected;
    } cases[] = {{0, 0, false}, {0, 1, true}, {1, 1, false}, {0, 2, false}};
    for (const auto& c : cases) {
        adapter->m_remote = c.remote;
        adapter->m_noHostDriver = c.noHostDriver;
        EXPECT_EQ(PCK_HasNoHostDriver(context()), c.expected) << c.remote << " " << c.noHostDriver;
    }
    EXPECT_FALSE(PCK_HasNoHostDriver(nullptr));
}

TEST_F(CtrOsChangeTest, PreparingARemovalByCase)
{
    const struct {
        const char* name;
        uint32_t remote, noHostDriver, locked;
        int force;
        FSA_STATUS status;
        bool record;
        // Tells whether preparation queried the driver. Forcing skips the query, so an open disk
        // does not stop it.
        bool driverAsked;
    } cases[] = {
        {"closed disk", 0, 0, 0, 0, FSA_STS_SUCCESS, true, true},
        {"open disk", 0, 0, 1, 0, FSA_STS_UX_DISK_OPEN, false, true},
        {"open disk, forced", 0, 0, 1, 1, FSA_STS_SUCCESS, true, false},
        {"no host driver", 0, 1, 1, 0, FSA_STS_SUCCESS, false, false},
        {"remote context", 1, 0, 0, 0, FSA_STS_NO_REMOVAL_RECORD, false, false},
        {"remote context without host driver", 1, 1, 0, 0, FSA_STS_SUCCESS, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        adapter->m_remote = c.remote;
        adapter->m_noHostDriver = c.noHostDriver;
        presentOpen(c.locked);
        // The driver's query counter keeps running across cases, so each case compares against its
        // own starting value.
        const unsigned queriesBefore = driver.queries();

        FAOS_CTR_REMOVE_BASE stale{99, 0};
        FAOS_CTR_REMOVE_BASE* record = &stale; // overwritten on every path
        EXPECT_EQ(FsaPrepareCtrForRemoval(adapter.handle(), 3, 1, c.force, &record), c.status);
        // Has to stop the test here: the unique_ptr below would otherwise delete an object on the
        // stack.
        ASSERT_NE(record, &stale);
        // No completion follows in this test, so the record is the caller's to delete.
        std::unique_ptr<FAOS_CTR_REMOVE_BASE> owned(record);
        EXPECT_EQ(record != nullptr, c.record);
        if (record != nullptr) {
            EXPECT_EQ(record->containerNumber, 3u);
        }
        EXPECT_EQ(driver.queries() > queriesBefore, c.driverAsked);
    }
}

TEST_F(CtrOsChangeTest, ARemovalRunsFromPreparationToCompletionThroughTheHandle)
{
    FAOS_CTR_REMOVE_BASE* record = nullptr;
    ASSERT_EQ(FsaPrepareCtrForRemoval(adapter.handle(), 3, 1, 0, &record), FSA_STS_SUCCESS);
    ASSERT_NE(record, nullptr);
    // The completion takes the record over. The test neither deletes it nor uses it again, and
    // prepares a new one for the second run.
    EXPECT_EQ(FsaCtrRemovalComplete(adapter.handle(), 3, 0, record), FSA_STS_SUCCESS);
    EXPECT_EQ(driver.deleted(), std::vector<uint32_t>{3});
    // The four numbers are host, channel, target and LUN, so container 3 appears as target 3 on
    // host 2.
    EXPECT_EQ(sim->readFile("/proc/scsi/scsi"), "scsi remove-single-device 2 0 3 0\n");

    // The driver refusing the delete is the completion's result.
    adapter.adapter->failIoctl(Sim::AacDeleteDisk, EIO, 1);
    ASSERT_EQ(FsaPrepareCtrForRemoval(context(), 3, 1, 0, &record), FSA_STS_SUCCESS);
    EXPECT_EQ(FsaCtrRemovalComplete(context(), 3, 0, record), FSA_STS_UX_IOCTL_FAILED);
}

TEST_F(CtrOsChangeTest, WithoutAHostDriverTheHandleFormLeavesTheDriverAlone)
{
    adapter->m_noHostDriver = 1;
    // A record prepared before the word was set is still given up.
    EXPECT_EQ(FsaCtrRemovalComplete(adapter.handle(), 3, 0, new FAOS_CTR_REMOVE_BASE{3, 0}), FSA_STS_SUCCESS);
    EXPECT_TRUE(driver.deleted().empty());
    EXPECT_EQ(sim->readFile("/proc/scsi/scsi"), "");

    // The context form completes regardless.
    EXPECT_EQ(FsaCtrRemovalComplete(context(), 3, 0, new FAOS_CTR_REMOVE_BASE{3, 0}), FSA_STS_SUCCESS);
    EXPECT_EQ(driver.deleted(), std::vector<uint32_t>{3});
}

TEST_F(CtrOsChangeTest, ExposingIsLeftToAnAdapterThatExposesItsDrivesItself)
{
    // With this bit set the call reports success but does nothing: no scan, no partition reread
    // and no driver query, which the next checks confirm one by one.
    adapter->m_generalInfo.fsaSupportedOptions = 1u << 25;
    const unsigned queriesBefore = driver.queries();
    EXPECT_EQ(FsaExposeCtrToOs(adapter.handle(), 3, 0), FSA_STS_SUCCESS);
    EXPECT_EQ(sim->readFile("/sys/class/scsi_host/host2/scan"), "");
    EXPECT_EQ(sdc->partitionRereads(), 0u);
    EXPECT_EQ(driver.queries(), queriesBefore);

    adapter->m_generalInfo.fsaSupportedOptions = 0;
    EXPECT_EQ(FsaExposeCtrToOs(adapter.handle(), 3, 0), FSA_STS_SUCCESS);
    // The host is given by the path, so the text holds only channel, target and LUN.
    EXPECT_EQ(sim->readFile("/sys/class/scsi_host/host2/scan"), "0 3 0\n");
    EXPECT_EQ(sdc->partitionRereads(), 1u);
}

TEST_F(CtrOsChangeTest, AChangeHasNoRecordAndItsCompletionExposesTheDriveAgain)
{
    FAOS_CTR_CHANGE_BASE stale{99};
    FAOS_CTR_CHANGE_BASE* record = &stale;
    EXPECT_EQ(FsaPrepareCtrForChange(adapter.handle(), 3, &record), FSA_STS_SUCCESS);
    // A null record beside a success status is the normal outcome here, and the completion has to
    // accept it.
    EXPECT_EQ(record, nullptr);
    EXPECT_EQ(FsaCtrChangeComplete(adapter.handle(), 3, 0, record), FSA_STS_SUCCESS);
    EXPECT_EQ(sim->readFile("/sys/class/scsi_host/host2/scan"), "0 3 0\n");
    EXPECT_EQ(sdc->partitionRereads(), 1u);

    // A driver that cannot be asked fails the completion.
    adapter.adapter->failIoctl(Sim::AacQueryDisk, EIO, 1);
    EXPECT_EQ(FsaCtrChangeComplete(context(), 3, 0, nullptr), FSA_STS_UX_IOCTL_FAILED);
}

TEST_F(CtrOsChangeTest, UnknownHandlesAndMissingOutputs)
{
    // A handle number that belongs to no open adapter. The preparations must still clear their
    // outputs, so a caller never goes on with a stale record.
    const FSA_HANDLE unknown = FsaHandleFromNumber(1);
    FAOS_CTR_REMOVE_BASE staleRemoval{99, 0};
    FAOS_CTR_CHANGE_BASE staleChange{99};
    FAOS_CTR_REMOVE_BASE* removal = &staleRemoval;
    FAOS_CTR_CHANGE_BASE* change = &staleChange;
    EXPECT_EQ(FsaPrepareCtrForRemoval(unknown, 3, 1, 0, &removal), FSA_STS_INVALID_HANDLE);
    EXPECT_EQ(removal, nullptr);
    EXPECT_EQ(FsaPrepareCtrForChange(unknown, 3, &change), FSA_STS_INVALID_HANDLE);
    EXPECT_EQ(change, nullptr);
    EXPECT_EQ(FsaExposeCtrToOs(unknown, 3, 0), FSA_STS_INVALID_HANDLE);
    // The record is created in the call itself and the test keeps no pointer to it, so even with
    // an unknown handle it is left to the completion.
    EXPECT_EQ(FsaCtrChangeComplete(unknown, 3, 0, new FAOS_CTR_CHANGE_BASE{3}), FSA_STS_INVALID_HANDLE);
    EXPECT_EQ(FsaCtrRemovalComplete(unknown, 3, 0, new FAOS_CTR_REMOVE_BASE{3, 0}), FSA_STS_INVALID_HANDLE);
    EXPECT_TRUE(driver.deleted().empty());

    EXPECT_EQ(FsaPrepareCtrForRemoval(adapter.handle(), 3, 1, 0, nullptr), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(FsaPrepareCtrForChange(adapter.handle(), 3, nullptr), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(FsaCtrIsSystemBootDevice(context(), 3, nullptr), FSA_STS_BAD_PARAMETER);
}

TEST_F(CtrOsChangeTest, NoLogicalDriveHoldsTheBootDeviceHere)
{
    // Starts at neither 0 nor 1, so the 0 checked below must have been written by the call.
    int isBoot = 5;
    EXPECT_EQ(FsaCtrIsSystemBootDevice(context(), 3, &isBoot), FSA_STS_SUCCESS);
    EXPECT_EQ(isBoot, 0);
}

} // namespace
