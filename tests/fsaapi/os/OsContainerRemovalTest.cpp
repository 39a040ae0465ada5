/*
 * Checks the removal of a container in its two steps, with the mount test and the controller reset
 * beside them. Preparing refuses a disk in use and returns a record; completing takes that record,
 * deletes the disk in the driver and then tells the kernel to drop it. The driver must succeed
 * first, since a failure leaves the kernel's list unwritten.
 */
#include "tests/fsaapi/OsContainerFixture.h"

#include <cerrno>
#include <memory>

namespace {

class RemovalTest : public OsContainerTest {
protected:
    void SetUp() override
    {
        // The override hides the base version, so the base setup has to be called here, before the
        // disk is added to what it built.
        OsContainerTest::SetUp();
        addDisk("sdc", 2, 0, 3);
        Sim::addProcScsiFile(sim.kernel(), "");
    }

    // Presents container 3 again with the lock flag that the usage check reads as open; 0 closes
    // it.
    void presentOpen(uint32_t locked)
    {
        Sim::AacPresentedDisk disk = ContainerMachine::disk();
        disk.locked = locked;
        driver.present(3, disk);
    }
};

TEST_F(RemovalTest, PreparingRefusesAnOpenDiskUnlessForced)
{
    presentOpen(1);
    EXPECT_EQ(thrownBy([&] { faos_PrepareCtrForRemoval(adapter.context.get(), 3, 1, 0); }), FSA_STS_UX_DISK_OPEN);

    const unsigned before = driver.queries();
    // The refused call above differs from this one in the last argument alone, so a value other
    // than 0 there skips the check. No completion takes the record in this test, so the unique_ptr
    // frees it.
    std::unique_ptr<FAOS_CTR_REMOVE_BASE> forced(faos_PrepareCtrForRemoval(adapter.context.get(), 3, 1, 7));
    ASSERT_NE(forced, nullptr);
    EXPECT_EQ(forced->containerNumber, 3u);
    EXPECT_EQ(forced->forced, 1u);
    EXPECT_EQ(driver.queries(), before); // the usage is not asked

    presentOpen(0);
    std::unique_ptr<FAOS_CTR_REMOVE_BASE> plain(faos_PrepareCtrForRemoval(adapter.context.get(), 3, 0, 0));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->forced, 0u);

    adapter->m_remote = 1;
    // On a remote adapter there is no record, and nothing is thrown.
    EXPECT_EQ(faos_PrepareCtrForRemoval(adapter.context.get(), 3, 0, 0), nullptr);
}

TEST_F(RemovalTest, CompletionDeletesTheDiskRetryingWhileTheDriverIsBusy)
{
    // The driver gets five tries with one second between them. Three busy answers cost three
    // seconds and the fourth try succeeds; five cost four seconds, as no wait follows the last. An
    // error other than EBUSY ends it at once.
    const struct {
        const char* name;
        int error;
        int failures;
        FSA_STATUS status;
        uint64_t sleptSeconds;
        bool removed;
    } cases[] = {
        {"busy three times", EBUSY, 3, FSA_STS_SUCCESS, 3, true},
        {"busy on every try", EBUSY, 5, FSA_STS_UX_IOCTL_FAILED, 4, false},
        {"another error", EIO, 1, FSA_STS_UX_IOCTL_FAILED, 0, false},
        {"at once", 0, 0, FSA_STS_SUCCESS, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The slept time and the list of deleted disks add up within a machine, so each case needs
        // its own.
        ContainerMachine machine;
        machine.addDisk("sdc", 2, 0, 3);
        Sim::addProcScsiFile(machine.sim.kernel(), "");
        if (c.failures != 0)
            machine.adapter.adapter->failIoctl(Sim::AacDeleteDisk, c.error, c.failures);

        auto* record = faos_PrepareCtrForRemoval(machine.context(), 3, 1, 0);
        EXPECT_EQ(thrownBy([&] { faos_CtrRemovalComplete(machine.context(), 3, 0, record); }), c.status);
        EXPECT_EQ(machine.sim->sleptMicroseconds(), c.sleptSeconds * 1000000u);
        EXPECT_EQ(machine.driver.deleted(), c.removed ? std::vector<uint32_t>{3} : std::vector<uint32_t>{});
        EXPECT_EQ(machine.sim->readFile("/proc/scsi/scsi"), c.removed ? "scsi remove-single-device 2 0 3 0\n" : "");
    }
}

TEST_F(RemovalTest, AFailedOrRemoteRemovalLeavesTheDriverAndTheDiskAlone)
{
    // The 1 reports that the removal failed, so the completion must not delete anything.
    faos_CtrRemovalComplete(adapter.context.get(), 3, 1, faos_PrepareCtrForRemoval(adapter.context.get(), 3, 1, 0));
    adapter->m_remote = 1;
    // The status is good this time; being remote is what stops it, with a null record as the
    // preparation gives.
    faos_CtrRemovalComplete(adapter.context.get(), 3, 0, nullptr);
    EXPECT_TRUE(driver.deleted().empty());
    EXPECT_EQ(sim->readFile("/proc/scsi/scsi"), "");
}

TEST_F(RemovalTest, MountTestSearchesTheMountTable)
{
    EXPECT_EQ(faos_ContainerIsMounted("/dev/sdc"), 0); // no table

    // "/dev/sdc" starts at byte 1020: it spans the first 1023-byte piece
    // and the next.
    const std::string filler(995, 'x');
    // The first line has 24 bytes, and 995 of filler with its line end make 1020. The first piece
    // thus ends in "/de", and a search of each piece alone would miss the name.
    sim->addFile("/etc/mtab", "/dev/sda1 / ext4 rw 0 0\n" + filler + "\n/dev/sdc1 /data xfs rw 0 0\n");
    // The text is matched anywhere in the table: "/dev/sdc" is found within "/dev/sdc1" and "/data
    // xfs" across two fields. An empty text is refused, though it would match everything.
    const struct {
        const char* text;
        int mounted;
    } cases[] = {
        {"/dev/sda1", 1}, {"/dev/sdc", 1}, {"/data xfs", 1}, {"/dev/sdd", 0}, {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(faos_ContainerIsMounted(c.text), c.mounted) << c.text;
    EXPECT_EQ(faos_ContainerIsMounted(nullptr), 0);
}

TEST_F(RemovalTest, ResetWritesTheHostsResetFileOrTheOlderProcFile)
{
    EXPECT_EQ(faux_ResetController(adapter.context.get()), FSA_STS_NOT_SUPPORTED); // neither file

    // The file is named after the host number, 2.
    sim->addFile("/proc/scsi/aacraid/2", "");
    EXPECT_EQ(faux_ResetController(adapter.context.get()), FSA_STS_SUCCESS);
    // Eleven characters and the terminating zero are written. The explicit length keeps that zero
    // in the expected string.
    EXPECT_EQ(sim->readFile("/proc/scsi/aacraid/2"), std::string("reset_host!\0", 12));

    // Both files exist from here on, and the host's own file is preferred.
    sim->addFile("/sys/class/scsi_host/host2/reset_host", "");
    EXPECT_EQ(faux_ResetController(adapter.context.get()), FSA_STS_SUCCESS);
    EXPECT_EQ(sim->readFile("/sys/class/scsi_host/host2/reset_host"), std::string("!\0", 2));

    // A file that exists but cannot be opened is an error; the older file is not tried instead.
    sim->failOpen("/sys/class/scsi_host/host2/reset_host", EACCES);
    EXPECT_EQ(faux_ResetController(adapter.context.get()), FSA_STS_UX_RESET_FILE_OPEN);
}

} // namespace
