// Task progress of firmware-API logical drives from the simulated
// adapter's job service: the task list asked again after status 5, the
// state map, lowest-percent merging, verify tasks, and the collection form
// of a drive with member containers.
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorTaskProgress.h"
#include "RaidModel/Interface/records/controller/Progress.h"
#include "tests/RaidModel/Implementation/Qor/QorLogicalDriveWorld.h"
#include "simulator/aac/jobs/AacJobService.h"

#include <gmock/gmock.h>

namespace QorTest {
namespace {

using ::testing::HasSubstr;

// The job state used unless a test asks for another; the progress record shows it as status 2.
constexpr uint32_t Running = 102;

class QorTaskProgressTest : public QorLogicalDriveWorld {
protected:
    void SetUp() override
    {
        QorLogicalDriveWorld::SetUp();
        // The service attaches to the adapter that the base SetUp() prepares, so it is created
        // after it. Tests then call open() themselves, after adding the jobs they need.
        jobs = std::make_unique<Sim::AacJobService>(*adapter);
    }
    // A job of `type` on container `target` at `done` of 1000.
    void job(uint32_t id, uint32_t type, uint32_t target, uint64_t done, uint32_t state = Running,
             uint32_t explanation = 0)
    {
        // The total is fixed at 1000, so the percentage is done / 10 without its fraction: 255
        // gives 25.
        jobs->add({id, type, target, state, 1000, done, 0, explanation});
    }
    // Asks for one task and returns the updated record. Passing in the result of an earlier call
    // merges the two tasks, as the lowest-percent test does.
    Progress details(uint32_t id, Progress progress = Progress())
    {
        progress.setTaskID(id);
        Ret ret(0);
        QorGetTaskDetails(controller->getAdapterHandle(), progress, ret);
        EXPECT_EQ(ret.ReturnCode, 0) << errors();
        return progress;
    }

    std::unique_ptr<Sim::AacJobService> jobs;
};

TEST_F(QorTaskProgressTest, FirstTaskOfTheContainerAfterTheListIsAskedAgain)
{
    job(11, 101, 2, 400);
    job(12, 101, 2, 100);
    job(13, 101, 2, 900);
    job(14, 101, 3, 50);
    open();
    Description d = Description::make(2, FSA_CT_VOLUME, 512);
    // A delay of 50 falls in the range 30 to 79, hence the priority 1 expected below.
    d->containerDelay = 50;
    QorLogicalDriveInfo* info = cache(d);
    Progress progress;
    Ret ret(0);
    QorGetLogicalDriveProgress(controller->getAdapterHandle(), info, progress, ret);
    EXPECT_EQ(ret.ReturnCode, 0) << errors();
    // Job 11 is taken because it is listed first for container 2, although job 12 is further
    // behind at 10 percent. Job 14 belongs to another container.
    EXPECT_EQ(progress.getTaskID(), 11u);
    EXPECT_EQ(progress.getStatus(), 2);
    EXPECT_EQ(progress.getPercent(), 40u);
    EXPECT_EQ(progress.getPriority(), 1);
    EXPECT_NE(progress.getType(), 0);
    unsigned lists = 0;
    // Code 101 here is the request for the task list; it is unrelated to the job type 101 used
    // above.
    for (const auto& request : jobs->requests())
        lists += request.code == 101 ? 1 : 0;
    EXPECT_EQ(lists, 2u); // the count, then the three tasks

    // A container without tasks leaves the record as it was.
    Description idle = Description::make(7, FSA_CT_VOLUME, 512);
    Progress untouched;
    QorGetLogicalDriveProgress(controller->getAdapterHandle(), cache(idle), untouched, ret);
    EXPECT_EQ(untouched, Progress());
}

TEST_F(QorTaskProgressTest, StateMapOfTheFirmwaresTaskStates)
{
    // The last row is a state the map does not know, which must come out as 0 and not as one of
    // the named states.
    const struct {
        uint32_t simState; // the job service's state
        int state;
    } rows[] = {{102, 2}, {101, 4}, {1, 1}, {4, 3}, {3, 5}, {5, 6}, {6, 7}, {77, 0}};
    open();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.simState);
        // The same job number is set again for each row, so just its state differs between the
        // queries.
        jobs->set({31, 101, 2, row.simState, 1000, 500, 0, 0});
        EXPECT_EQ(details(31).getStatus(), row.state);
    }
    // Task 99 does not exist. The firmware's status 100 is kept in the result, and the record's
    // status stays 0.
    Progress progress;
    progress.setTaskID(99);
    Ret ret(0);
    QorGetTaskDetails(controller->getAdapterHandle(), progress, ret);
    EXPECT_EQ(ret.ReturnCode, -5);
    EXPECT_EQ(ret.APIReturnCode, 100);
    EXPECT_EQ(progress.getStatus(), 0);
    EXPECT_THAT(errors(), HasSubstr("QorGetTaskDetails(): FsaGetTaskDetails(x,x,x) fsaStatus=100"));
}

TEST_F(QorTaskProgressTest, LowestPercentWinsAndZeroCountsAsUnset)
{
    job(41, 101, 2, 400);
    job(42, 101, 2, 255);
    job(43, 101, 2, 0);
    job(44, 101, 2, 300);
    open();
    // Both orders are tried, 40 then 25 and 25 then 40, because the result must not depend on
    // which task is asked first.
    EXPECT_EQ(details(42, details(41)).getPercent(), 25u);
    EXPECT_EQ(details(41, details(42)).getPercent(), 25u);
    // Job 43 stands at 0 percent. If 0 took part in the minimum it would win, but it counts as no
    // value yet, so 30 replaces it.
    EXPECT_EQ(details(44, details(43)).getPercent(), 30u);
}

TEST_F(QorTaskProgressTest, BuildVerifyWithTheVerifyBitIsAVerify)
{
    // The two jobs differ only in the explanation word: 0x2 turns type 4 into type 5, and 0x1
    // leaves it at 4.
    job(51, 101, 2, 100, Running, 0x2);
    job(52, 101, 2, 100, Running, 0x1);
    open();
    Progress progress;
    progress.setType(static_cast<EnumTaskType>(4));
    EXPECT_EQ(details(51, progress).getType(), 5);
    EXPECT_EQ(details(52, progress).getType(), 4);
}

TEST_F(QorTaskProgressTest, DriveWithMembersReportsTheLowestOfItsContainers)
{
    // The top container is at 70 percent, member 11 at 20, and member 12 has no job, so a
    // container without tasks must not pull the result down.
    job(61, 101, 10, 700);
    job(62, 101, 11, 200);
    open();
    Description m0 = Description::make(11, FSA_CT_MIRROR, 512);
    Description m1 = Description::make(12, FSA_CT_MIRROR, 512);
    Description top = Description::make(10, 13, 512);
    top.member(11).member(12);
    // The members are cached before the top drive is built, so their descriptions are there when
    // its progress is collected.
    cache(m0);
    cache(m1);
    QorLogicalDriveInfo* info = cache(top);
    auto* ld = new QorBasicLogicalDrive(info, controller.get(), 10, RAID_10, 0, 0, LD_STATE_OPTIMAL, false);
    controller->addChild(ld);
    ProgressCollection tasks;
    EXPECT_EQ(ld->getProgress(tasks).ReturnCode, 0);
    ASSERT_EQ(tasks.getProgressCount(), 1u);
    const Progress record = tasks.getCollection()[0];
    EXPECT_EQ(record.getPercent(), 20u);
    // The task number goes with the lowest percentage, so it is the member's job 62 and not job 61
    // of the top container.
    EXPECT_EQ(record.getTaskID(), 62u);
    // The record still names the drive itself, not the member container whose task was chosen.
    EXPECT_EQ(record.getLogicalDrive(), ld->getAddr().getLogicalDriveID());

    // A drive without tasks adds nothing.
    Description idle = Description::make(20, FSA_CT_VOLUME, 512);
    auto* quiet = new QorBasicLogicalDrive(cache(idle), controller.get(), 20, RAID_SIMPLE_VOLUME, 0, 0,
                                           LD_STATE_OPTIMAL, false);
    controller->addChild(quiet);
    ProgressCollection none;
    EXPECT_EQ(quiet->getProgress(none).ReturnCode, 0);
    EXPECT_EQ(none.getProgressCount(), 0u);
}

TEST_F(QorTaskProgressTest, RunningTaskOfTheDescriptionSetsTheDrivesState)
{
    // Both drives are built as LD_STATE_OPTIMAL, so the states expected here can come only from
    // the running task.
    const struct {
        uint32_t jobType;
        EnumLogicalDeviceState state;
        EnumLogicalDeviceSubState subState;
    } rows[] = {
        {106, static_cast<EnumLogicalDeviceState>(11), LD_SUBSTATE_IMPACTED}, // rebuild
        {101, LD_STATE_FAILED, LD_SUBSTATE_CLEARING},                         // clear
    };
    job(71, rows[0].jobType, 2, 500);
    job(72, rows[1].jobType, 3, 500);
    open();
    for (uint32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(rows[i].jobType);
        Description d = Description::make(2 + i, FSA_CT_RAID5, 512);
        // This flag in the description announces a running task; the job's container number, 2 or
        // 3, matches the drive built in the same pass.
        d->taskInProgress = 1;
        auto* ld = new QorBasicLogicalDrive(cache(d), controller.get(), 2 + i, RAID_5, 0, 0, LD_STATE_OPTIMAL, false);
        controller->addChild(ld);
        EXPECT_EQ(ld->getState(), rows[i].state);
        EXPECT_EQ(ld->getSubState(), rows[i].subState);
    }
}

} // namespace
} // namespace QorTest
