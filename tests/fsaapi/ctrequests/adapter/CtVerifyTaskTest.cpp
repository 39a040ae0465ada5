/*
 * Checks how CtFindVerifyTask looks for a running background verify. The drives model holds the
 * option that turns the verify on, and the job service supplies the job list and records how often
 * it was asked for.
 */
#include "fsaapi/ctrequests/adapter/CtVerifyRequests.h"
#include "fsaapi/logical/snapshots/CtVerifyTask.h"
#include "tests/fsaapi/CtRequestFixture.h"
#include "simulator/aac/jobs/AacJobService.h"
#include "simulator/aac/logical/AacLogicalDriveCommands.h"

#include <cstring>

namespace {

// The adapter's code of the background verify job.
constexpr uint32_t VerifyJob = 400;

class CtVerifyTaskTest : public CtRequestFixture {
protected:
    void SetUp() override { drives = Sim::AacLogicalDriveModel::install(*adapter.adapter); }
    size_t lists() const
    {
        // Counts the requests with code 100, those that ask for the job list.
        size_t n = 0;
        for (const auto& request : jobs.requests())
            n += request.code == 100;
        return n;
    }

    std::shared_ptr<Sim::AacLogicalDriveModel> drives;
    Sim::AacJobService jobs{*adapter.adapter};
};

TEST_F(CtVerifyTaskTest, NothingIsListedWhileTheVerifyIsOff)
{
    jobs.add({7, VerifyJob, 0, 102});
    FSA_TASK_INFO info;
    // Filled with a nonzero pattern, so a cleared descriptor afterwards is the work of the call.
    std::memset(&info, 0xAB, sizeof info);
    EXPECT_FALSE(CtFindVerifyTask(context(), &info));
    const FSA_TASK_DESCRIPTOR cleared{};
    EXPECT_EQ(std::memcmp(&info.Task, &cleared, sizeof cleared), 0);
    EXPECT_EQ(lists(), 0u);
}

TEST_F(CtVerifyTaskTest, TheRunningVerifyJobIsFoundInFiveLooks)
{
    drives->containerOptions = 1;
    jobs.add({3, 118, 0, 102});          // another kind of job
    jobs.add({5, VerifyJob, 0, 1});      // a verify that has ended
    jobs.add({7, VerifyJob, 0, 101, 1000, 250});
    FSA_TASK_INFO info{};
    const uint64_t before = sim.kernel().monotonicMicroseconds();
    EXPECT_TRUE(CtFindVerifyTask(context(), &info));
    EXPECT_EQ(info.Task.TaskId, 7u);
    EXPECT_EQ(info.Task.TaskType, 19u);
    EXPECT_LE(info.Status, 1u);
    EXPECT_EQ(lists(), 5u);
    // Five looks have four pauses between them, 4 * 200000 = 800000 microseconds on the simulated
    // clock.
    EXPECT_GE(sim.kernel().monotonicMicroseconds() - before, 4 * 200000u);

    jobs.remove(7);
    EXPECT_FALSE(CtFindVerifyTask(context(), &info));
    // A failed read of the option is thrown as an FSA_STATUS, not reported as no task found.
    answer(CT_GET_CONTAINER_OPTION, 219);
    EXPECT_THROW(CtFindVerifyTask(context(), &info), FSA_STATUS);
}

} // namespace
