/*
 * Exercises starting, resuming, stopping, tuning and querying the background verify through its
 * action call, its on/off form and its two info calls. Two simulated parts work together: the
 * drive model keeps the option word and the verify delay, and the job service lists the verify job
 * that start and stop requests create and remove. Tests either start the verify through the
 * library or plant a job directly, then look at the returned status, the requests sent and the
 * simulated state.
 */
#include "fsaapi/ctrequests/adapter/CtVerifyRequests.h"
#include "fsaapi/logical/snapshots/FsaVerifyContainer.h"
#include "tests/fsaapi/CtRequestFixture.h"
#include "simulator/aac/jobs/AacJobService.h"
#include "simulator/aac/logical/AacLogicalDriveCommands.h"
#include "simulator/aac/jobs/AacVerifyJob.h"

#include <cstring>

namespace {

using Sim::AacVerifyJob;

class VerifyContainerTest : public CtRequestFixture {
protected:
    void SetUp() override
    {
        // The verify simulation is handed both the drive model and the job service, so the drives
        // have to be installed first; jobs already exists as a member.
        drives = Sim::AacLogicalDriveModel::install(*adapter.adapter);
        drives->drives[0] = {};
        verify = AacVerifyJob::install(*adapter.adapter, drives, jobs);
    }
    // Plants a verify without a start request, so verify->starts stays 0. State 102 is running and
    // 101 suspended; the closing 7 and 9 come back as report1 and report2.
    void runningVerify(uint32_t state = 102)
    {
        drives->containerOptions = 1;
        jobs.add({AacVerifyJob::JobId, AacVerifyJob::JobType, 0, state, 1000, 0, 7, 9});
    }
    static FSA_VERIFY_PARAMS params(uint32_t priority, uint32_t days)
    {
        FSA_VERIFY_PARAMS p{};
        p.priority = priority;
        p.periodDays = days;
        return p;
    }
    // Absence is recognised by the type, since looking up the job's id alone does not tell whether
    // it is listed.
    bool jobListed() const { return jobs.job(AacVerifyJob::JobId).type == AacVerifyJob::JobType; }

    std::shared_ptr<Sim::AacLogicalDriveModel> drives;
    Sim::AacJobService jobs{*adapter.adapter};
    std::shared_ptr<AacVerifyJob> verify;
};

TEST_F(VerifyContainerTest, StartingWithoutAJobStartsTheVerifyThenSetsThePriority)
{
    const FSA_VERIFY_PARAMS p = params(2, 0);
    EXPECT_EQ(FsaVerifyContainer2(adapter.handle(), FSA_VERIFY_START, &p), FSA_STS_SUCCESS);
    EXPECT_EQ(verify->starts, 1);
    // Parameter 0 of the request selects the direction: 1 starts the verify, 0 stops it.
    EXPECT_EQ(sentOnce(CT_VERIFY_CONTAINER).parameters[0], 1u);
    EXPECT_TRUE(jobListed());
    EXPECT_EQ(drives->verifyDelay, 2u);

    // Started again while its job runs: refused, nothing more is sent.
    adapter.adapter->clearRequests();
    EXPECT_EQ(FsaVerifyContainer2(adapter.handle(), FSA_VERIFY_START, &p), 505);
    EXPECT_TRUE(sent(CT_VERIFY_CONTAINER).empty());
    EXPECT_TRUE(sent(CT_SET_VERIFY_DELAY).empty());
}

TEST_F(VerifyContainerTest, StartingWithoutParametersStartsTheVerifyAndReportsTheMissingParameters)
{
    // The error does not mean that nothing happened: the verify has been started by the time the
    // missing parameters are reported. A caller that retries would meet the job already running.
    EXPECT_EQ(FsaVerifyContainer2(adapter.handle(), FSA_VERIFY_START, nullptr), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(verify->starts, 1);
    EXPECT_TRUE(sent(CT_SET_VERIFY_DELAY).empty());
}

TEST_F(VerifyContainerTest, ASuspendedVerifyIsResumed)
{
    runningVerify(101);
    const FSA_VERIFY_PARAMS p = params(2, 0);
    EXPECT_EQ(FsaVerifyContainer2(adapter.handle(), FSA_VERIFY_START, &p), FSA_STS_SUCCESS);
    // Resuming changes the existing job from 101 to 102 without a new start request. The priority
    // passed along is not sent in this case.
    EXPECT_EQ(jobs.job(AacVerifyJob::JobId).state, 102u);
    EXPECT_EQ(verify->starts, 0);
    EXPECT_TRUE(sent(CT_SET_VERIFY_DELAY).empty());
}

TEST_F(VerifyContainerTest, StoppingEndsTheJobOrWaitsABoundedTime)
{
    // Without a job, stopping is refused with 506 and no stop reaches the adapter.
    EXPECT_EQ(FsaVerifyContainer2(adapter.handle(), FSA_VERIFY_STOP, nullptr), 506);
    EXPECT_EQ(verify->stops, 0);

    runningVerify();
    EXPECT_EQ(FsaVerifyContainer2(adapter.handle(), FSA_VERIFY_STOP, nullptr), FSA_STS_SUCCESS);
    EXPECT_EQ(verify->stops, 1);
    EXPECT_EQ(sent(CT_VERIFY_CONTAINER).back().parameters[0], 0u);
    EXPECT_FALSE(jobListed());

    // A job that never ends: the call gives up after 500 checks 100 ms apart.
    runningVerify();
    // The job stays listed after the stop request, yet the call still returns success. Success
    // therefore does not prove that the verify has ended.
    verify->ignoreStop = true;
    const uint64_t before = sim.kernel().monotonicMicroseconds();
    EXPECT_EQ(FsaVerifyContainer2(adapter.handle(), FSA_VERIFY_STOP, nullptr), FSA_STS_SUCCESS);
    const uint64_t waited = sim.kernel().monotonicMicroseconds() - before;
    // 500 checks of 100000 microseconds make 50 seconds on the simulated kernel's clock. The upper
    // bound is loose and merely shows that the wait ends.
    EXPECT_GE(waited, 500 * 100000ull);
    EXPECT_LT(waited, 1000 * 1000000ull);
}

TEST_F(VerifyContainerTest, PriorityOrPeriodAndRefusedActions)
{
    struct Case {
        int action;
        bool withParams;
        uint32_t priority, days;
        FSA_STATUS expected;
        uint32_t sentDelay; // 0: nothing sent
    };
    // Priority and period share one request with one value: priority 3 sends 3, and priority 0
    // with 2 days sends 2. Missing parameters send nothing here, unlike the start action, which
    // has already started the verify.
    const Case cases[] = {
        {FSA_VERIFY_SET_PRIORITY, true, 3, 0, FSA_STS_SUCCESS, 3},
        {FSA_VERIFY_SET_PRIORITY, true, 0, 2, FSA_STS_SUCCESS, 2},
        {FSA_VERIFY_SET_PRIORITY, false, 0, 0, FSA_STS_BAD_PARAMETER, 0},
        {-1, true, 3, 0, FSA_STS_BAD_PARAMETER, 0},
        {3, true, 3, 0, FSA_STS_BAD_PARAMETER, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << "/" << c.priority << "/" << c.days);
        adapter.adapter->clearRequests();
        const FSA_VERIFY_PARAMS p = params(c.priority, c.days);
        EXPECT_EQ(FsaVerifyContainer2(adapter.handle(), c.action, c.withParams ? &p : nullptr), c.expected);
        if (c.sentDelay != 0)
            EXPECT_EQ(sentOnce(CT_SET_VERIFY_DELAY).parameters[0], c.sentDelay);
        else
            EXPECT_EQ(sentCount(), 0u);
    }
}

TEST_F(VerifyContainerTest, TheOnOffFormStartsAtPriorityOneAndStops)
{
    // A nonzero argument such as 5 means on and is not taken as the priority, since the delay
    // becomes 1.
    EXPECT_EQ(FsaVerifyContainer(adapter.handle(), 5), FSA_STS_SUCCESS);
    EXPECT_EQ(drives->verifyDelay, 1u);
    EXPECT_TRUE(jobListed());
    EXPECT_EQ(FsaVerifyContainer(adapter.handle(), 0), FSA_STS_SUCCESS);
    EXPECT_FALSE(jobListed());
}

TEST_F(VerifyContainerTest, ChangesNeedAReadWriteOpen)
{
    // A second adapter on the same simulated kernel is opened read-only, so its own request list
    // shows that both forms are refused before sending.
    FsaTestAdapter readOnly{sim.kernel(), FSA_ACC_READ_ONLY};
    const FSA_VERIFY_PARAMS p = params(2, 0);
    EXPECT_EQ(FsaVerifyContainer2(readOnly.handle(), FSA_VERIFY_SET_PRIORITY, &p), FSA_STS_NEEDS_READ_WRITE);
    EXPECT_EQ(FsaVerifyContainer(readOnly.handle(), 1), FSA_STS_NEEDS_READ_WRITE);
    EXPECT_TRUE(readOnly.adapter->containerRequests().empty());
}

TEST_F(VerifyContainerTest, TheStateGivesTheJobsReportWordsWhileOn)
{
    FSA_VERIFY_INFO info;
    // The fill pattern makes the zeros below meaningful: with the verify off, the fields have to
    // be written, not left alone.
    std::memset(&info, 0xAB, sizeof info);
    EXPECT_EQ(FsaVerifyContainerGetInfo(adapter.handle(), &info), FSA_STS_SUCCESS);
    EXPECT_EQ(info.on, 0u);
    EXPECT_EQ(info.report1, 0u);
    EXPECT_EQ(info.report2, 0u);

    runningVerify();
    EXPECT_EQ(FsaVerifyContainerGetInfo(adapter.handle(), &info), FSA_STS_SUCCESS);
    EXPECT_EQ(info.on, 1u);
    EXPECT_EQ(info.report1, 7u);
    EXPECT_EQ(info.report2, 9u);

    FSA_VERIFY_PARAMS p;
    std::memset(&p, 0xAB, sizeof p);
    // A stored delay of 2 is reported as a period of 2 days with priority 0. A verify started at
    // priority 2 stores the same value, so the stored number alone does not tell which was set.
    drives->verifyDelay = 2;
    EXPECT_EQ(FsaVerifyContainerGetInfo2(adapter.handle(), &info, &p), FSA_STS_SUCCESS);
    EXPECT_EQ(info.report2, 9u);
    EXPECT_EQ(p.priority, 0u);
    EXPECT_EQ(p.periodDays, 2u);
    EXPECT_EQ(p.reserved[30], 0u);

    EXPECT_EQ(FsaVerifyContainerGetInfo2(adapter.handle(), nullptr, &p), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(FsaVerifyContainerGetInfo2(adapter.handle(), &info, nullptr), FSA_STS_BAD_PARAMETER);
}

} // namespace
