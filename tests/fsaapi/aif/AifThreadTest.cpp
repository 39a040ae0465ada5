// The event thread of an open adapter: started by the open on its own
// channel, feeding the callbacks from the adapter's AIFs, ended by the close.
#include "fsaapi/aif/AifThread.h"
#include "fsaapi/aif/TaskCallbackCalls.h"
#include "fsaapi/aif/FsaEventPoll.h"
#include "fsaapi/aif/FsaTasks.h"
#include "fsaapi/base/sync/FaosSemaphore.h"
#include "tests/fsaapi/AifTestWorld.h"
#include "tests/support/rigs/FsaTestAdapter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace {

// Log of a general callback that runs on the adapter's event thread while the test reads it, so
// both sides take the mutex.
struct EventLog {
    std::mutex mutex;
    std::vector<uint32_t> codes;
    std::vector<uint32_t> words; // details word 0 of each event
    uint32_t unsubscribe = 0;    // the code answered with 0

    static int record(FSA_HANDLE, uint32_t code, void* details, void* argument)
    {
        EventLog* log = static_cast<EventLog*>(argument);
        std::lock_guard<std::mutex> lock(log->mutex);
        log->codes.push_back(code);
        // An event may come without details. It is logged as word 0, which keeps codes and words
        // the same length.
        log->words.push_back(details != nullptr ? static_cast<FSA_EVENT_DETAILS*>(details)->word(0) : 0);
        return code == log->unsubscribe ? 0 : 1;
    }
    // Takes the lock for the count alone, so a test can poll it without holding up the callback.
    // Comparing the contents needs a lock of its own.
    size_t size()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return codes.size();
    }
};

// The same arrangement for progress callbacks: the event thread writes and the test reads, both
// under the mutex.
struct ProgressLog {
    std::mutex mutex;
    std::vector<uint32_t> tasks;
    static void record(uint32_t, FSA_TASK_INFO* info, void* value)
    {
        ProgressLog* log = static_cast<ProgressLog*>(value);
        std::lock_guard<std::mutex> lock(log->mutex);
        log->tasks.push_back(info->Task.TaskId);
    }
    size_t size()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return tasks.size();
    }
};

// Opens real adapters, so each test has the event thread running beside it and must wait for
// results with eventually.
class AifThreadTest : public ::testing::Test, public AifOpenWorld {
protected:
    // The adapter closes while the logs its callbacks write still exist.
    void TearDown() override
    {
        // A test that closed the adapter itself has no context left, and then there is nothing to
        // do. Otherwise the close has to happen here: members of this class are destroyed before
        // its bases, so the logs would go first.
        if (handle != nullptr && context() != nullptr)
            FsaCloseAdapter(handle);
    }
    // The code goes to offset 40 and word0 to 48, where the details begin, so callbacks see it as
    // details word 0.
    void broadcast(uint32_t code, uint32_t word0)
    {
        channels.queue(Sim::AacAifChannels::aif(3, aifWords({code, 0, word0})));
    }

    EventLog log;
    ProgressLog progress;
};

// Follows one adapter from open to close with two readers of its events, the thread and the poll,
// each on its own channel.
TEST_F(AifThreadTest, ThreadDeliversEventsUntilTheCloseEndsIt)
{
    ASSERT_EQ(open(), FSA_STS_SUCCESS);
    FSAAPI_CONTEXT* context = this->context();
    EXPECT_EQ(context->m_threadStarted, 1u);
    ASSERT_EQ(channels.openChannels().size(), 1u); // the thread's own channel

    log.unsubscribe = 0x80;
    // Without 0x1 in the mask the registration makes no call, so the log holds only what the
    // broadcasts cause.
    ASSERT_EQ(FsaRegisterGeneralCallback(handle, 0xFFFFFFFE, EventLog::record, &log), FSA_STS_SUCCESS);
    // 0x80 answered 0 the first time is not delivered again; 0x800 still is.
    broadcast(0x80, 1);
    broadcast(0x80, 2);
    broadcast(0x800, 3);
    // 0x800 was queued last and serves as the end mark: a second delivery of 0x80 would have been
    // logged ahead of it and would show in the comparison below.
    ASSERT_TRUE(eventually([&] { return log.size() == 2; }));
    {
        std::lock_guard<std::mutex> lock(log.mutex);
        EXPECT_EQ(log.codes, (std::vector<uint32_t>{0x80, 0x800}));
        EXPECT_EQ(log.words, (std::vector<uint32_t>{1, 3}));
    }

    // The poll has a channel of its own: it sees what the thread saw.
    tag_FSA_EVENT event;
    // This call opens the poll's channel, so the three earlier broadcasts are not on it and the
    // answer is 336.
    EXPECT_EQ(FsaPollForEvent(handle, sizeof event, &event), 336);
    ASSERT_EQ(channels.openChannels().size(), 2u);
    broadcast(0x4, 0);
    EXPECT_EQ(FsaPollForEvent(handle, sizeof event, &event), FSA_STS_SUCCESS);
    EXPECT_EQ(event.eventCode, 0x4u);
    // The thread logs the same 0x4 that the poll took: reading it on one channel does not remove
    // it from the other.
    ASSERT_TRUE(eventually([&] { return log.size() == 3; }));

    // The close waits for the thread and gives both channels back.
    EXPECT_TRUE(eventually([&] { return context->m_threadWaiting != 0; }));
    // The checks after the close need no waiting. When it returns, the thread has ended and its
    // channel, the poll's channel and the descriptors have been given back.
    EXPECT_EQ(FsaCloseAdapter(handle), FSA_STS_SUCCESS);
    EXPECT_TRUE(channels.openChannels().empty());
    EXPECT_EQ(sim->openDescriptors(), 0u);
    EXPECT_EQ(log.size(), 4u); // and the adapter-closed event
}

// The open decides by access mode whether to start the thread, and the number of channels it opens
// shows the choice.
TEST_F(AifThreadTest, ThreadRunsInModesZeroOneAndFourOnly)
{
    const struct {
        FSA_ACCESS access;
        bool thread;
    } rows[] = {{FSA_ACC_READ_ONLY, true}, {FSA_ACC_SNAPSHOT, true}, {FSA_ACC_LL_READ_WRITE, false},
                {FSA_ACC_UTILITY, false}};
    for (const auto& row : rows) {
        // The counter runs on over the rows, so each row looks at the difference.
        const uint32_t before = channels.openedCount();
        ASSERT_EQ(open(row.access), FSA_STS_SUCCESS) << row.access;
        EXPECT_EQ(channels.openedCount() - before, row.thread ? 1u : 0u) << row.access;
        EXPECT_EQ(context()->m_threadStarted, row.thread ? 1u : 0u) << row.access;
        // The blink manager does not depend on the thread: it is there in every row.
        EXPECT_NE(context()->m_blinkManager, nullptr) << row.access;
        EXPECT_EQ(FsaCloseAdapter(handle), FSA_STS_SUCCESS);
        EXPECT_TRUE(channels.openChannels().empty()) << row.access;
    }
}

// A failed thread start does not fail the open. The adapter then works without delivering events
// by itself.
TEST_F(AifThreadTest, RefusedChannelLeavesTheAdapterUsableWithoutThread)
{
    // Only one open is refused. The thread's channel is the first to be asked for, so it takes the
    // refusal and the poll's open goes through.
    channels.refuseOpens(ENOMEM, 1);
    ASSERT_EQ(open(), FSA_STS_SUCCESS);
    EXPECT_TRUE(channels.openChannels().empty());
    // The poll still gets a channel.
    tag_FSA_EVENT event;
    EXPECT_EQ(FsaPollForEvent(handle, sizeof event, &event), 336);
    EXPECT_EQ(channels.openChannels().size(), 1u);
    EXPECT_EQ(FsaCloseAdapter(handle), FSA_STS_SUCCESS);
    EXPECT_TRUE(channels.openChannels().empty());
}

// A lost channel is final for the thread, while a poll would open a new one. The close must cope
// with a thread that ended before it was asked to.
TEST_F(AifThreadTest, DroppedThreadChannelEndsTheThreadAndTheCloseStillReturns)
{
    ASSERT_EQ(open(), FSA_STS_SUCCESS);
    ASSERT_EQ(channels.openChannels().size(), 1u);
    channels.drop(channels.openChannels()[0]);
    // The thread's get ends with the channel, and so does the thread: it
    // opens no other.
    EXPECT_TRUE(eventually([&] { return context()->m_threadDoneSemaphore->count() > 0; }));
    // Still the one channel from the open: the thread did not try again.
    EXPECT_EQ(channels.openedCount(), 1u);
    // The done semaphore was posted before this close began, and the close must not hang on a
    // thread that is already gone.
    EXPECT_EQ(FsaCloseAdapter(handle), FSA_STS_SUCCESS);
}

// One AIF can carry several reports. A poll returns only the first, but the progress callbacks get
// all of them, in order.
TEST_F(AifThreadTest, EveryReportOfAProgressAifReachesTheProgressCallbacks)
{
    for (uint32_t id : {51u, 52u, 53u})
        jobs.add(Sim::AacJob{id, 101, 1, 102, 100, 10});
    ASSERT_EQ(open(), FSA_STS_SUCCESS);
    // Added straight to the manager, because FsaGetTaskProgress would report the three jobs at
    // once and the log would hold more than the AIF brought.
    context()->m_taskCallbacks->AddCallback(ProgressCallbackInfo{0, ProgressLog::record, 0, 0, &progress});
    jobs.reportProgress({51, 52, 53});
    ASSERT_TRUE(eventually([&] { return progress.size() == 3; }));
    std::lock_guard<std::mutex> lock(progress.mutex);
    EXPECT_EQ(progress.tasks, (std::vector<uint32_t>{51, 52, 53}));
}

// A waiter that kept the API mutex would block every other call on the adapter, so the wait runs
// on a second thread while this one makes calls.
TEST_F(AifThreadTest, WaitForTaskGivesUpTheApiMutexUntilTheTaskEnds)
{
    jobs.add(Sim::AacJob{61, 101, 1, 102, 100, 10});
    ASSERT_EQ(open(), FSA_STS_SUCCESS);
    // 0 means the call has not returned. That works because success is not 0.
    std::atomic<FSA_STATUS> waited{0};
    std::thread waiter([&] { waited = FsaWaitForTaskComplete(handle, 61, nullptr, nullptr); });
    const bool waiting = eventually([&] { return context()->m_taskCallbacks->WaitedTaskId == 61u; });
    EXPECT_TRUE(waiting);
    // Other calls go on while the waiter waits.
    FSA_TASK_INFO info;
    // This call would block if the waiter still held the mutex. Status 0 shows that the job is
    // still running.
    EXPECT_EQ(FsaGetTaskDetails(handle, 61, &info), FSA_STS_SUCCESS);
    EXPECT_EQ(info.Status, 0u);
    EXPECT_EQ(waited, 0);

    // The job's state changes before the report goes out, so the service and the report agree when
    // the waiter wakes.
    Sim::AacJob done = jobs.job(61);
    done.state = 2;
    jobs.set(done);
    jobs.reportProgress({61});
    EXPECT_TRUE(eventually([&] { return waited != 0; }));
    waiter.join();
    EXPECT_EQ(waited, FSA_STS_SUCCESS);
}

// The notification goes out as a job-service request and returns to the same adapter as a
// broadcast AIF, where the poll picks it up.
TEST_F(AifThreadTest, FileSystemChangeIsBroadcastAndComesBackAsAnEvent)
{
    ASSERT_EQ(open(), FSA_STS_SUCCESS);
    tag_FSA_EVENT event;
    // Opens the poll's channel first. An event sent before that would not be on it.
    ASSERT_EQ(FsaPollForEvent(handle, sizeof event, &event), 336);
    EXPECT_EQ(FtaNotifyAppFilesysChanged(handle, 3), FSA_STS_SUCCESS);
    const auto requests = jobs.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().code, 107u);
    EXPECT_EQ(requests.back().size, 68u);
    ASSERT_EQ(FsaPollForEvent(handle, sizeof event, &event), FSA_STS_SUCCESS);
    EXPECT_EQ(event.eventCode, 0x80u);
    EXPECT_EQ(event.details.word(0), 3u); // the container address
    // The sender's serial number travels with the event, so a receiver can tell which adapter it
    // came from.
    EXPECT_EQ(event.details.word(2), context()->m_generalInfo.adapterSerial[0]);
    EXPECT_EQ(FtaNotifyFormatComplete(handle, 3), FSA_STS_SUCCESS);
}

// Starts and stops the thread directly, without an adapter open, to see what each step leaves in
// the context.
TEST(AifStartStopTest, StartTwiceStopAndTheRefusedStartSignal)
{
    Sim::Environment sim;
    FsaTestAdapter t{sim.kernel()};
    Sim::AacAifChannels channels{*t.adapter};
    FSAAPI_CONTEXT* context = t.context.get();

    ASSERT_EQ(AIF_StartThreadProcessing(context), 1);
    EXPECT_EQ(AIF_StartThreadProcessing(context), 1); // already running: no second thread
    EXPECT_EQ(channels.openedCount(), 1u);
    // The stop also removes the semaphores, so the next start begins with a clean context.
    AIF_StopThreadProcessing(context);
    EXPECT_EQ(context->m_threadStarted, 0u);
    EXPECT_EQ(context->m_threadDoneSemaphore, nullptr);
    EXPECT_TRUE(channels.openChannels().empty());

    // With the cache-change notification on, the thread gives no start
    // signal: the start ends with 490 and the stop still ends the thread.
    context->m_cacheChanged = 1;
    // EXPECT_THROW looks only at the type. The inner catch checks the value and throws it on, so
    // both are tested.
    EXPECT_THROW(
        {
            try {
                AIF_StartThreadProcessing(context);
            } catch (FSA_STATUS status) {
                EXPECT_EQ(status, FSA_STS_UX_SEMA_WAIT);
                throw;
            }
        },
        FSA_STATUS);
    // The start threw but left its thread running, so the stop is needed even after a failed
    // start.
    AIF_StopThreadProcessing(context);
    EXPECT_TRUE(channels.openChannels().empty());
    EXPECT_EQ(context->m_threadStartedSemaphore, nullptr);
}

} // namespace
