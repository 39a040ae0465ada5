// What the OS layer's functions write to the debug file: failed driver
// requests, the disk query record, the entry points without work on this
// platform, and the mutex, semaphore and thread primitives.
#include "fsaapi/base/sync/FaosMutex.h"
#include "fsaapi/base/sync/FaosSemaphore.h"
#include "fsaapi/base/tracing/FauxDebugFile.h"
#include "tests/fsaapi/OsContainerFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* DebugFile = "/tmp/dbg.api";
constexpr const char* CallTrace = "/var/log/fsaapi.txt";

// The container machine with the debug file on at `level` for every
// module, and the API's call trace present (so that a line going there
// would show).
class OsLayerDebugLines : public ::testing::Test, protected ContainerMachine {
protected:
    OsLayerDebugLines()
    {
        // Has to name the same path as DebugFile, which lines() reads.
        char name[] = "/tmp/dbg.api";
        FsaUxDbgFileSetName(name);
        FsaUxDbgFileSetAll();
        FsaUxDbgFileSetLevel(5);
        sim->addFile(CallTrace, "");
    }
    // The debug settings are set through free functions and outlive the fixture. Level 0 and
    // clearing all 64 module bits keep them from leaking into later tests.
    ~OsLayerDebugLines() override
    {
        FsaUxDbgFileSetLevel(0);
        FsaUxDbgFileClrModule(~0ull);
    }
    // Reads the whole file anew at each call, so a check sees what was written up to that moment.
    std::string lines() { return sim->readFile(DebugFile); }
    bool has(const std::string& text) { return lines().find(text) != std::string::npos; }
};

TEST_F(OsLayerDebugLines, FailedDriverRequestsAreWrittenBeforeTheStatusIsThrown)
{
    // Two failures, one for each of the two callers of the disk query below. A leftover one would
    // spoil a later query.
    adapter.adapter->failIoctl(Sim::AacQueryDisk, EIO, 2);
    EXPECT_EQ(thrownBy([&] { faos_CtrGetUsage(context(), 3); }), FSA_STS_UX_IOCTL_FAILED);
    EXPECT_EQ(thrownBy([&] { specialFile(3); }), FSA_STS_UX_IOCTL_FAILED);
    adapter.adapter->failIoctl(Sim::AacDeleteDisk, EIO, 1);
    // The completion runs without a record, and its own request to the driver is what fails.
    EXPECT_EQ(thrownBy([&] { faos_CtrRemovalComplete(context(), 3, 0, nullptr); }), FSA_STS_UX_IOCTL_FAILED);

    // Builds the end of the line from the platform's own number and text, on Linux "5:Input/output
    // error", so the test does not depend on their wording.
    const std::string error = std::to_string(EIO) + ":" + std::strerror(EIO) + "\n";
    EXPECT_TRUE(has(" IOCTL -- faos_CtrGetUsage, Failed ioctl:FSACTL_QUERY_DISK, errno=" + error)) << lines();
    EXPECT_TRUE(has(" IOCTL -- faux_CtrGetInstanceBusTargetLunAndDiskDeviceName, Failed ioctl:FSACTL_QUERY_DISK, "
                    "errno=" +
                    error))
        << lines();
    EXPECT_TRUE(has(" IOCTL -- faos_CtrRemovalComplete, Failed ioctl:FSACTL_DELETE_DISK, errno=" + error)) << lines();
    // The call trace exists and is empty at the start, so a failure line sent to the wrong file
    // would be found here.
    EXPECT_EQ(sim->readFile(CallTrace).find("Failed ioctl"), std::string::npos);
}

TEST_F(OsLayerDebugLines, DiskQueryRecordIsADetailLine)
{
    addDisk("sdc", 2, 0, 3);
    EXPECT_EQ(specialFile(3), "/dev/sdc");
    EXPECT_TRUE(has(" DRIVE faux_CtrGetInstanceBusTargetLunAndDiskDeviceName: ctr=3, Instance=2, Bus=0, Target=3, "
                    "Lun=0, Valid=TRUE, Locked=FALSE, Deleted=FALSE\n"))
        << lines();

    // With the old file gone, its absence after the next lookup proves that nothing was written at
    // level 2.
    sim->removePath(DebugFile);
    FsaUxDbgFileSetLevel(2);
    specialFile(3);
    EXPECT_FALSE(sim->exists(DebugFile));
}

TEST_F(OsLayerDebugLines, EntryPointsWithoutWorkWriteOnlyTheirLines)
{
    // Starts at 7 to show that the call clears the value even though it returns -1.
    uint64_t max = 7;
    EXPECT_EQ(faos_GetMaxExtensionForFileSys(context(), 4, &max), -1);
    EXPECT_EQ(max, 0u);
    EXPECT_EQ(faos_CtrValid(context(), 5), 1);
    EXPECT_EQ(faos_PrepareCtrForChange(context(), 6), nullptr);
    // The letter is written as its character code, so 'C' appears as 67.
    EXPECT_EQ(faos_DrvLtrIsSystemDevice(context(), 'C'), 0);
    faos_FillHandleArray(context());
    faos_PauseContainerIO(context(), 3);
    faos_updateDriveLetter(context(), 'D');
    EXPECT_EQ(faos_DriveIsSystemDevice(context(), 1), 0);

    // Six of the eight calls leave a line. Two of those say that the function is missing, the
    // others give the argument.
    const char* expected[] = {
        " DRIVE -- faos_GetMaxExtensionForFileSys: ctr=4\n",
        " DRIVE -- faos_CtrValid: ctr=5\n",
        " DRIVE -- faos_PrepareCtrForChange: ctr=6\n",
        " DRIVE -- faos_DrvLtrIsSystemDevice: letter=67\n",
        " MISSE -- faos: faos_FillHandleArray() is missing\n",
        " MISSE -- faos: faos_PauseContainerIO() is missing\n",
    };
    for (const char* line : expected)
        EXPECT_TRUE(has(line)) << line << lines();
    // The last two functions called above write nothing. Their names differ from
    // faos_DrvLtrIsSystemDevice, whose line is in the file, so neither search can hit it by
    // mistake.
    EXPECT_EQ(lines().find("DriveLetter"), std::string::npos);
    EXPECT_EQ(lines().find("DriveIsSystemDevice"), std::string::npos);
    EXPECT_EQ(sim->readFile(CallTrace), ""); // nothing of theirs reaches the call trace
}

TEST_F(OsLayerDebugLines, PrimitivesWriteObjectLifeAtFourAndLocksAtFive)
{
    // The same thread takes the mutex twice and must release it twice: the lock count goes 2, 1,
    // released. The third release finds no holder and returns 0 without throwing.
    CMutexHandle* mutex = faos_CreateMutex("table");
    faos_WaitForAndGetMutex(mutex);
    faos_WaitForAndGetMutex(mutex);
    faos_ReleaseMutex(mutex);
    faos_ReleaseMutex(mutex);
    EXPECT_EQ(faos_ReleaseMutex(mutex), 0);
    // The identifier is copied while the handle still exists, because the expected lines are built
    // after it is destroyed.
    const uint32_t id = mutex->Id;
    faos_DestroyMutex(mutex);

    CSemaHandle* semaphore = faos_CreateSemaphore();
    // This is the single post. The first wait takes it, so the second finds none and throws.
    faos_SetSemaphore(semaphore);
    faos_ResetSemaphore(semaphore);
    faos_WaitForSemaphore(semaphore, 100);
    EXPECT_EQ(thrownBy([&] { faos_WaitForSemaphore(semaphore, 100); }), FSA_STS_UX_SEMA_WAIT);
    const uint32_t semaphoreId = semaphore->Id;
    faos_DestroySemaphore(semaphore);

    const std::string m = "Id=" + std::to_string(id) + ", Name='table'";
    const std::string s = "Id=" + std::to_string(semaphoreId);
    // The line for the final release carries the identifier without the name, unlike the other
    // mutex lines. The waits ask for 100 but the lines show the limit that was applied, 5000 ms.
    const std::string expected[] = {
        " MUTEX -- CMutexHandle::createMutex: " + m + "\n",
        " MUTEX -- CMutexHandle::waitForAndGetMutex: " + m + ", taken (was free), 0 ms\n",
        " MUTEX -- CMutexHandle::waitForAndGetMutex: " + m + ", again, LockCount=2\n",
        " MUTEX -- CMutexHandle::releaseMutex: " + m + ", LockCount=1\n",
        " MUTEX -- CMutexHandle::releaseMutex: Id=" + std::to_string(id) + ", released\n",
        " MUTEX -- CMutexHandle::releaseMutex: " + m + ", held by nobody\n",
        " MUTEX -- CMutexHandle::destroyMutex: " + m + "\n",
        " SEMA  -- CSemaHandle::CreateSemaphore: " + s + "\n",
        " SEMA  -- CSemaHandle::SetSemaphore: " + s + "\n",
        " SEMA  -- CSemaHandle::ResetSemaphore: " + s + ", count=1\n",
        " SEMA  -- CSemaHandle::WaitForSemaphore: " + s + ", limit=5000 ms\n",
        " SEMA  -- CSemaHandle::WaitForSemaphore: " + s + ", no post in 5000 ms\n",
        " SEMA  -- CSemaHandle::DestroySemaphore: " + s + "\n",
    };
    for (const std::string& line : expected)
        EXPECT_TRUE(has(line)) << line << lines();

    // At level 4 the object life stays and every lock line goes.
    sim->removePath(DebugFile);
    // The file was removed just before, so lines from the first half cannot satisfy or break the
    // checks below.
    FsaUxDbgFileSetLevel(4);
    mutex = faos_CreateMutex("quiet");
    faos_WaitForAndGetMutex(mutex);
    faos_ReleaseMutex(mutex);
    faos_DestroyMutex(mutex);
    EXPECT_TRUE(has("createMutex")) << lines();
    EXPECT_EQ(lines().find("waitForAndGetMutex"), std::string::npos);
    EXPECT_EQ(lines().find("releaseMutex"), std::string::npos);
}

TEST_F(OsLayerDebugLines, ThreadStartIsADetailLine)
{
    CSemaHandle* done = faos_CreateSemaphore();
    faos_CreateThread(
        [](void* argument) -> void* {
            // The semaphore arrives through the thread's argument, as the function captures
            // nothing.
            faos_SetSemaphore(static_cast<CSemaHandle*>(argument));
            return nullptr;
        },
        done);
    // Waiting before the destruction keeps the semaphore alive until the thread has posted it.
    faos_WaitForSemaphore(done, -1);
    faos_DestroySemaphore(done);
    EXPECT_TRUE(has(" THREA -- faos_CreateThread: started\n")) << lines();
}

} // namespace
