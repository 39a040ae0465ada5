/*
 * Checks pausing and resuming adapter I/O against a simulated pause service that records its
 * requests and can be told how to answer. Two states are involved, the service's own and the
 * context's m_paused, and tests set them separately to put them in or out of step. A call with 0
 * seconds is a resume and other values are a pause, applied along the adapter list. A resume
 * releases the I/O and then polls, so its tests also measure simulated sleep and the number of
 * queries.
 */
#include "fsaapi/adapter/FsaPauseResume.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/services/AacPauseService.h"

#include <gtest/gtest.h>

namespace {

using Sim::AacPauseService;

class PauseResumeTest : public ::testing::Test {
protected:
    // The adapter's own entry in its adapter list, as the open makes it.
    void SetUp() override { listOf({adapter.handle()}); }

    // Replaces the list. The count is also the index of the next entry, so it has to go back to 0
    // before the loop.
    void listOf(std::initializer_list<FSA_HANDLE> handles)
    {
        adapter->m_handleTableCount = 0;
        for (FSA_HANDLE member : handles)
            adapter->m_handleTable[adapter->m_handleTableCount++] = {member, 0, 0};
    }

    // Two statuses are involved: the call's own must be success, and the one returned here tells
    // whether I/O is paused or running.
    FSA_STATUS pauseStatus()
    {
        FSA_STATUS status = 0;
        EXPECT_EQ(FsaPauseResumeIoStatus(adapter.handle(), &status), FSA_STS_SUCCESS);
        return status;
    }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    AacPauseService service{*adapter.adapter};
};

TEST_F(PauseResumeTest, APauseSendsItsSecondsAndMarksTheAdapterPaused)
{
    // A negative time is sent as 0x7FFFFFFF, the largest positive 32-bit value, and not as its raw
    // bits.
    const struct {
        int32_t seconds;
        uint32_t sent;
    } cases[] = {{30, 30}, {-5, 0x7FFFFFFF}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // Both states are reset, because the previous row left the adapter paused and pausing it
        // again would send nothing.
        service.setPaused(false);
        adapter->m_paused = 0;
        const size_t before = service.requests().size();
        EXPECT_EQ(FsaPauseResumeIo(adapter.handle(), c.seconds), FSA_STS_SUCCESS);
        ASSERT_EQ(service.requests().size(), before + 1);
        const AacPauseService::Request sent = service.requests().back();
        EXPECT_EQ(sent.subcommand, AacPauseService::PauseIo);
        EXPECT_EQ(sent.parameters[0], c.sent);
        EXPECT_EQ(sent.parameters[1], 0u); // not a pause ahead of a resume
        EXPECT_EQ(pauseStatus(), FSA_STS_CONTROLLER_PAUSED);
    }
    // The caller's option goes with the pause.
    service.setPaused(false);
    EXPECT_EQ(internalPauseResumeIo(adapter.handle(), 10, 7), FSA_STS_SUCCESS);
    EXPECT_EQ(service.requests().back().parameters[2], 7u);
}

TEST_F(PauseResumeTest, PausingAPausedAdapterSendsNothing)
{
    // Only the service is paused and m_paused stays 0. The refusal therefore comes from asking the
    // adapter, and the status, which goes by m_paused, still says running.
    service.setPaused(true);
    EXPECT_EQ(FsaPauseResumeIo(adapter.handle(), 30), FSA_STS_CONTROLLER_PAUSED);
    EXPECT_TRUE(service.requests().empty());
    EXPECT_EQ(pauseStatus(), FSA_STS_IO_RUNNING);
}

TEST_F(PauseResumeTest, ARefusedPauseLeavesTheAdapterRunning)
{
    // The service's 432 reaches the caller as status 669. The context is marked paused only after
    // a pause that succeeds.
    service.answerPauseWith(432);
    EXPECT_EQ(FsaPauseResumeIo(adapter.handle(), 30), 669);
    EXPECT_EQ(adapter->m_paused, 0u);
    EXPECT_EQ(pauseStatus(), FSA_STS_IO_RUNNING);
}

TEST_F(PauseResumeTest, AResumeReleasesAndPollsUntilTheAdapterRuns)
{
    ASSERT_EQ(FsaPauseResumeIo(adapter.handle(), 30), FSA_STS_SUCCESS);
    service.setQueriesUntilRunning(2);
    const uint64_t sleptBefore = sim->sleptMicroseconds();
    EXPECT_EQ(FsaPauseResumeIo(adapter.handle(), 0), FSA_STS_SUCCESS);
    ASSERT_EQ(service.requests().size(), 2u);
    EXPECT_EQ(service.requests()[1].subcommand, AacPauseService::ReleaseIo);
    // Each query follows a sleep of 2.5 seconds. Two queries still find the adapter paused and the
    // third finds it running, which makes 7.5 seconds.
    EXPECT_EQ(sim->sleptMicroseconds() - sleptBefore, 3u * 2500000u);
    EXPECT_EQ(pauseStatus(), FSA_STS_IO_RUNNING);
}

TEST_F(PauseResumeTest, ResumingARunningAdapterPausesItFirst)
{
    EXPECT_EQ(internalPauseResumeIo(adapter.handle(), 0, 3), FSA_STS_SUCCESS);
    const auto sent = service.requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].subcommand, AacPauseService::PauseIo);
    // A resume of a running adapter first sends a pause of 150 seconds, and the 1 in the next
    // parameter marks it as made for a resume. The caller's option 3 goes with this pause.
    EXPECT_EQ(sent[0].parameters[0], 150u);
    EXPECT_EQ(sent[0].parameters[1], 1u);
    EXPECT_EQ(sent[0].parameters[2], 3u);
    EXPECT_EQ(sent[1].subcommand, AacPauseService::ReleaseIo);
    EXPECT_EQ(pauseStatus(), FSA_STS_IO_RUNNING);
}

TEST_F(PauseResumeTest, AResumeTheAdapterNeverReportsEndsAfterTheWait)
{
    // With -1 the adapter never reports that it runs again, so only the limit on the polling can
    // end the call.
    service.setQueriesUntilRunning(-1);
    const unsigned queriesBefore = service.pausedQueries();
    // Still paused after the wait: 129, not success.
    EXPECT_EQ(FsaPauseResumeIo(adapter.handle(), 0), FSA_STS_CONTROLLER_PAUSED);
    EXPECT_EQ(sim->sleptMicroseconds(), 48u * 2500000u);
    // One query finds out whether the adapter is paused at the start, and 48 more follow the
    // sleeps. That is 120 seconds in all, less than the 150 of the pause sent first.
    EXPECT_EQ(service.pausedQueries() - queriesBefore, 1u + 48u);
    EXPECT_EQ(pauseStatus(), FSA_STS_CONTROLLER_PAUSED);
}

TEST_F(PauseResumeTest, AFailedReleaseIsTheResult)
{
    // Both states say paused, so the release is the only request. Its failure ends the call before
    // any polling, which is why no time is slept.
    service.setPaused(true);
    adapter->m_paused = 1;
    service.answerReleaseWith(9999);
    EXPECT_EQ(FsaPauseResumeIo(adapter.handle(), 0), 116);
    EXPECT_EQ(sim->sleptMicroseconds(), 0u);
}

TEST_F(PauseResumeTest, TheAdapterListIsWalkedInOrderUpToTheFirstFailure)
{
    const FSA_HANDLE unknown = FsaHandleFromNumber(1);
    listOf({unknown, adapter.handle()});
    EXPECT_EQ(FsaPauseResumeIo(adapter.handle(), 30), FSA_STS_INVALID_HANDLE);
    EXPECT_TRUE(service.requests().empty());

    // The adapter is now paused before the walk fails at the second entry. The single request
    // shows that this pause is not taken back.
    listOf({adapter.handle(), unknown});
    EXPECT_EQ(FsaPauseResumeIo(adapter.handle(), 30), FSA_STS_INVALID_HANDLE);
    EXPECT_EQ(service.requests().size(), 1u);
}

TEST_F(PauseResumeTest, OpenModesAndTheIndexedStatus)
{
    // The public calls need read-write access. The internal form also accepts read-only and
    // refuses just the unknown mode below, while the plain status call works even then.
    adapter->m_access = FSA_ACC_READ_ONLY;
    EXPECT_EQ(FsaPauseResumeIo(adapter.handle(), 30), FSA_STS_NEEDS_READ_WRITE);
    FSA_STATUS status = 0;
    EXPECT_EQ(FsaPauseResumeIoStatusEx(adapter.handle(), 0, &status), FSA_STS_NEEDS_READ_WRITE);
    EXPECT_EQ(internalPauseResumeIo(adapter.handle(), 30, 0), FSA_STS_SUCCESS);
    adapter->m_access = FSA_ACC_UNKNOWN;
    EXPECT_EQ(internalPauseResumeIo(adapter.handle(), 30, 0), FSA_STS_NEEDS_READ_ACCESS);
    EXPECT_EQ(FsaPauseResumeIoStatus(adapter.handle(), &status), FSA_STS_SUCCESS);
    EXPECT_EQ(status, FSA_STS_CONTROLLER_PAUSED);

    adapter->m_access = FSA_ACC_READ_WRITE;
    EXPECT_EQ(FsaPauseResumeIoStatusEx(adapter.handle(), 0, &status), FSA_STS_CONTROLLER_PAUSED);
    // The service itself is still paused here. The running status that follows shows that the
    // query reads m_paused and does not ask the adapter.
    adapter->m_paused = 0;
    status = 0;
    EXPECT_EQ(FsaPauseResumeIoStatusEx(adapter.handle(), 0, &status), FSA_STS_SUCCESS);
    EXPECT_EQ(status, FSA_STS_IO_RUNNING);
    EXPECT_EQ(FsaPauseResumeIoStatusEx(adapter.handle(), 1, &status), FSA_STS_ADAPTER_NOT_FOUND);

    EXPECT_EQ(FsaPauseResumeIoStatus(FsaHandleFromNumber(1), &status), FSA_STS_INVALID_HANDLE);
    EXPECT_EQ(FsaPauseResumeIoStatus(adapter.handle(), nullptr), FSA_STS_BAD_PARAMETER);
}

} // namespace
