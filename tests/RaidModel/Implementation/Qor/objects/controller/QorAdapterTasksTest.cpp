// The background tasks of a firmware-API controller over a simulated
// adapter's job service: the task list as progress records, stopping a
// task, task priorities as task delays, and pausing and resuming I/O.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/records/controller/Progress.h"
#include "tests/RaidModel/Implementation/Qor/FirmwareTreeWorld.h"
#include "simulator/aac/jobs/AacJobService.h"
#include "simulator/aac/services/AacPauseService.h"

#include <gmock/gmock.h>

#include <vector>

namespace {

using ::testing::HasSubstr;

constexpr uint32_t ClearJob = 101;     // task function 3: a clear
constexpr uint32_t VerifyDriveJob = 3; // task function 1, on a device
constexpr uint32_t MirrorDelay = 25;
constexpr uint32_t StopJob = 104;

class QorAdapterTasksTest : public QorTest::FirmwareTreeWorld {
protected:
    void SetUp() override
    {
        FirmwareTreeWorld::SetUp();
        addDevice(0, 0, 0);
        addDevice(0, 1, 0);
        addLogicalDrive(0, 3, {0, 1}, 40000);
        open();
        Ret ret(0);
        controller->buildChildren(ret);
        ASSERT_EQ(ret.ReturnCode, 0) << errors();
    }
    void job(uint32_t id, uint32_t type, uint32_t target)
    {
        Sim::AacJob job;
        job.id = id;
        job.type = type;
        job.target = target;
        job.total = 1000;
        job.done = 250;
        jobs.add(job);
    }
    std::vector<uint32_t> delays()
    {
        std::vector<uint32_t> out;
        for (const Sim::AacContainerRequest& request : adapter->containerRequests())
            if (request.subcommand == MirrorDelay)
                out.push_back(request.parameters[1]);
        return out;
    }

    Sim::AacJobService jobs{*adapter};
    Sim::AacPauseService pauses{*adapter};
};

TEST_F(QorAdapterTasksTest, TheListHoldsTheKnownTasksOnTheirObjects)
{
    const uint32_t beyond = controller->getGeneralInfo().fsaMaxContainerNumber + 1;
    job(1, ClearJob, 0);
    job(2, 999, 0);      // a kind the firmware API does not know: left out
    job(3, ClearJob, beyond);
    ProgressCollection list;
    Ret ret = controller->getProgress(list);
    ASSERT_EQ(ret.ReturnCode, 0) << errors();
    const std::vector<Progress> records = list.getCollection();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].getTaskID(), 1u);
    EXPECT_EQ(records[0].getType(), 1);
    EXPECT_EQ(records[0].getPercent(), 25u);
    EXPECT_EQ(records[0].getLogicalDrive(), 0u);
    // Beyond the highest container number the task is a device's.
    EXPECT_EQ(records[1].getTaskID(), 3u);
    EXPECT_EQ(records[1].getLogicalDrive(), Progress::Unset);
    EXPECT_NE(records[1].getDeviceAddr()->getChannelID(), Progress::Unset);

    Progress first;
    ASSERT_EQ(controller->getProgress(first).ReturnCode, 0);
    EXPECT_EQ(first.getTaskID(), 1u);
}

TEST_F(QorAdapterTasksTest, AbortStopsTheTask)
{
    job(5, ClearJob, 0);
    Ret ret = controller->abortTask(5);
    EXPECT_EQ(ret.ReturnCode, 0) << errors();
    // The stop request (104) names the task.
    std::vector<uint32_t> stopped;
    for (const Sim::AacJobService::Request& request : jobs.requests())
        if (request.code == StopJob)
            stopped.push_back(request.argument);
    EXPECT_EQ(stopped, std::vector<uint32_t>{5});
    // An unknown task is a failed details read.
    EXPECT_EQ(controller->abortTask(77).ReturnCode, -5);
}

TEST_F(QorAdapterTasksTest, PriorityLevelsBecomeTaskDelays)
{
    job(5, ClearJob, 0);
    const struct {
        int level;
        uint32_t delay;
    } cases[] = {{0, 100}, {1, 50}, {2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        adapter->clearRequests();
        ASSERT_EQ(controller->setTaskPriority(5, static_cast<EnumPriorityLevel>(c.level)).ReturnCode, 0) << errors();
        EXPECT_EQ(delays(), std::vector<uint32_t>{c.delay});
    }
    // A drive's verify takes no priority.
    job(6, VerifyDriveJob, 0);
    Ret ret = controller->setTaskPriority(6, static_cast<EnumPriorityLevel>(1));
    EXPECT_EQ(ret.ReturnCode, -1);
    EXPECT_THAT(errors(), HasSubstr("!taskSupportsSettingItsPriority(taskInfo.taskDesc.taskFunction)"));
}

TEST_F(QorAdapterTasksTest, ResumeNeedsAnEarlierPause)
{
    Ret ret = controller->pauseResumeIO(0);
    EXPECT_EQ(ret.ReturnCode, -2);
    EXPECT_THAT(errors(), HasSubstr("No saved FSA API read-write handle available"));
    EXPECT_TRUE(pauses.requests().empty());

    ASSERT_EQ(controller->pauseResumeIO(30).ReturnCode, 0) << errors();
    EXPECT_TRUE(controller->getAsyncRescanActive());
    bool paused = false;
    ASSERT_EQ(controller->isPaused(paused).ReturnCode, 0);
    EXPECT_TRUE(paused);
    ASSERT_EQ(controller->pauseResumeIO(0).ReturnCode, 0) << errors();
    const std::vector<Sim::AacPauseService::Request> sent = pauses.requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].subcommand, Sim::AacPauseService::PauseIo);
    EXPECT_EQ(sent[1].subcommand, Sim::AacPauseService::ReleaseIo);
    // The saved handle is closed again: a second resume has none.
    EXPECT_EQ(controller->pauseResumeIO(0).ReturnCode, -2);
}

TEST_F(QorAdapterTasksTest, CoherencyCheckStatusComesFromTheSsdCacheDrives)
{
    LogicalDrive* drive = controller->getLogicalDrive(0);
    ASSERT_NE(drive, nullptr);
    // No SSD-cache drive: 0 even with the background check enabled.
    controller->setTembraBgCheckEnabled(true);
    controller->setIsBackgroundCoherencyCheckStatus(5);
    controller->setTembraBgCoherencyCheckStatus();
    EXPECT_EQ(controller->getIsBackgroundCoherencyCheckStatus(), 0);

    drive->isTembra = true;
    controller->setTembraBgCoherencyCheckStatus();
    EXPECT_EQ(controller->getIsBackgroundCoherencyCheckStatus(), 1);

    // Without the background check, only a running coherency check counts.
    controller->setTembraBgCheckEnabled(false);
    controller->setTembraBgCoherencyCheckStatus();
    EXPECT_EQ(controller->getIsBackgroundCoherencyCheckStatus(), 0);
}

} // namespace
