// The job calls against the simulated job service: task lists and their
// descriptors, details, control of a task, progress callbacks and the
// job-service requests.
#include "tests/support/rigs/FsaTestAdapter.h"

#include "fsaapi/aif/AifTaskLists.h"
#include "fsaapi/aif/TaskCallbackCalls.h"
#include "fsaapi/aif/FsaTasks.h"
#include "fsaapi/base/sync/FaosSemaphore.h"
#include "simulator/aac/jobs/AacJobService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

constexpr uint32_t Serial = 0xA5E1;

// Gives each test an adapter with a simulated job service and no event thread. Reports are
// therefore fed in by hand with DoTaskCallbacks, and a test decides itself when one arrives.
struct TaskTest : ::testing::Test {
    Sim::Environment sim;
    FsaTestAdapter t{sim.kernel()};
    Sim::AacJobService jobs{*t.adapter};

    void SetUp() override
    {
        t->m_generalInfo.adapterSerial[0] = Serial;
        t->m_generalInfo.fsaDevicesAvailablePerBus = 16;
        // Unique identifiers of the logical drives the jobs name, already known.
        t->m_containerUids = {{2, 0x2222, Serial}, {4, 0x4444, Serial}};
    }
    // Counts the requests with one code over the whole test, since the service keeps every request
    // it received.
    uint32_t requestsOf(uint32_t code) const
    {
        uint32_t n = 0;
        for (const auto& request : jobs.requests())
            n += request.code == code ? 1 : 0;
        return n;
    }
};

// Each kind of job fills a different part of the descriptor, and the table below has one row for
// each.
TEST_F(TaskTest, TaskListTranslatesEveryKindOfJob)
{
    jobs.add({11, 2, 0x83});   // a device job: bus 1, target 3 in the narrow packing
    jobs.add({12, 101, 2});    // a logical-drive job
    jobs.add({13, 300, 4});    // a logical-drive job of the second range
    jobs.add({14, 400, 9});    // a job without a target
    jobs.add({15, 999, 9});    // a job type the API does not know
    FSA_TASK_DESCRIPTOR list[5];
    // Filled with 0xEE, so an entry past the given size can be seen to be untouched.
    std::memset(list, 0xEE, sizeof list);
    uint32_t found = 0;

    // Room for two: found says five, two are written, the call says so.
    EXPECT_EQ(FsaGetTaskList(t.handle(), nullptr, nullptr, list, &found, 152), 5);
    EXPECT_EQ(found, 5u);
    EXPECT_EQ(list[1].TaskId, 12u);
    // The third entry still holds the filling: the short call wrote two and stopped, although it
    // counted all five.
    EXPECT_EQ(list[2].TaskId, 0xEEEEEEEEu);

    ASSERT_EQ(FsaGetTaskList(t.handle(), nullptr, nullptr, list, &found, sizeof list), FSA_STS_SUCCESS);
    // Only the device job has a device address, with first word 0. The others have 1 there.
    // Container 0xFFFFFFFF means that no logical drive belongs to the job, and the identifiers
    // 0x2222 and 0x4444 come from the list in SetUp.
    const struct {
        uint32_t taskType;
        uint32_t deviceWord0;
        uint32_t bus, target;
        uint32_t container, uid;
    } expected[] = {
        {0, 0, 1, 3, 0xFFFFFFFF, 0},
        {3, 1, 0, 0, 2, 0x2222},
        {15, 1, 0, 0, 4, 0x4444},
        {19, 1, 0, 0, 0xFFFFFFFF, 0},
        {20, 1, 0, 0, 0xFFFFFFFF, 0},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // The list keeps the order in which the jobs were added.
        EXPECT_EQ(list[i].TaskId, 11u + i);
        EXPECT_EQ(list[i].TaskType, expected[i].taskType);
        EXPECT_EQ(list[i].Device.reserved, expected[i].deviceWord0);
        EXPECT_EQ(list[i].Device.bus, expected[i].bus);
        EXPECT_EQ(list[i].Device.target, expected[i].target);
        EXPECT_EQ(list[i].Container.containerNumber, expected[i].container);
        EXPECT_EQ(list[i].Container.uniqueId, expected[i].uid);
        EXPECT_EQ(list[i].AdapterSerial, Serial);
    }
    // The serial is repeated inside whichever target the job has, the device or the logical drive.
    EXPECT_EQ(list[0].Device.adapterSerial, Serial);
    EXPECT_EQ(list[1].Container.adapterSerial, Serial);

    // Without a buffer only the count; a device and a logical drive at once are refused.
    EXPECT_EQ(FsaGetTaskList(t.handle(), nullptr, nullptr, nullptr, &found, 0), FSA_STS_SUCCESS);
    EXPECT_EQ(found, 5u);
    tag_FSA_CONTAINER drive{2, 0, Serial};
    FSA_STORAGE_DEVICE device = {};
    EXPECT_EQ(FsaGetTaskList(t.handle(), &device, &drive, list, &found, sizeof list), FSA_STS_BAD_PARAMETER);
}

// The choice of target is made by the service: the call sends a request code of its own for a
// drive or a device, with the target as argument.
TEST_F(TaskTest, ListsOfOneTargetAskForThatTarget)
{
    jobs.add({21, 101, 2});
    jobs.add({22, 102, 2});
    jobs.add({23, 101, 3});
    jobs.add({24, 3, 0x83});
    FSA_TASK_DESCRIPTOR list[4];
    uint32_t found = 0;
    tag_FSA_CONTAINER drive{2, 0, Serial};
    ASSERT_EQ(FsaGetTaskList(t.handle(), nullptr, &drive, list, &found, sizeof list), FSA_STS_SUCCESS);
    // Jobs 21 and 22 belong to drive 2. Job 23 has the same type as 21 but drive 3, and it is left
    // out.
    EXPECT_EQ(found, 2u);
    EXPECT_EQ(list[1].TaskId, 22u);
    EXPECT_EQ(list[1].TaskType, 4u);
    EXPECT_EQ(jobs.requests().back().code, 101u);
    EXPECT_EQ(jobs.requests().back().argument, 2u);

    FSA_STORAGE_DEVICE device = {};
    device.bus = 1;
    device.target = 3;
    ASSERT_EQ(FsaGetTaskList(t.handle(), &device, nullptr, list, &found, sizeof list), FSA_STS_SUCCESS);
    EXPECT_EQ(found, 1u);
    EXPECT_EQ(list[0].TaskId, 24u);
    EXPECT_EQ(list[0].TaskType, 1u);
    EXPECT_EQ(jobs.requests().back().code, 102u);
    // Bus 1 and target 3 are packed into 0x83 for the request, the same form in which job 24 names
    // its device.
    EXPECT_EQ(jobs.requests().back().argument, 0x83u);
    EXPECT_EQ(jobs.requests().back().size, 72u);
}

// The Size in an answer comes from the service and cannot be taken as a bound. The readers must
// stay within the FIB and within the caller's array.
TEST_F(TaskTest, ListAnswersAreReadWithinTheFib)
{
    // The service answers with a Size far beyond the FIB: no more than a FIB holds is read.
    t.adapter->setFibHandler(700, [](Sim::Aac::Fib& fib) {
        fib.block.u16(8, 0xFFFF);
        fib.payload().u32(4, 1);
    });
    AifJobDesc many[AIF_MAX_JOBS];
    // The array has exactly AIF_MAX_JOBS entries, so a higher count would mean writing past its
    // end.
    EXPECT_EQ(AIF_GetTaskListForAll(t.context.get(), many), AIF_MAX_JOBS);
    EXPECT_EQ(AIF_GetTaskListForContainer(t.context.get(), 2, many), 9u);
    // A Size of 12 is too small to hold any entry, so the list is empty.
    t.adapter->setFibHandler(700, [](Sim::Aac::Fib& fib) { fib.block.u16(8, 12); });
    EXPECT_EQ(AIF_GetTaskListForAll(t.context.get(), many), 0u);
    // Here the request itself fails, and the list call must return that as a status instead of an
    // empty list.
    t.adapter->failFib(700, EIO);
    uint32_t found = 7;
    EXPECT_EQ(FsaGetTaskList(t.handle(), nullptr, nullptr, nullptr, &found, 0), FSA_STS_UX_IOCTL_FAILED);
}

// Progress is done * 1000 / total while a job runs, so 50 of 200 gives 250. Some end states fix
// the value instead: state 2 gives 1000 even with a total of 0.
TEST_F(TaskTest, DetailsTranslateStateAndProgress)
{
    const struct {
        uint32_t state;
        uint64_t total, done;
        uint32_t status, progress;
    } rows[] = {
        {102, 200, 50, 0, 250},
        {101, 200, 50, 1, 250},
        {1, 200, 50, 2, 1000},
        {2, 0, 0, 2, 1000},
        {3, 10, 10, 4, 1000},
        {4, 10, 0, 3, 0},
        {5, 0, 0, 6, 0},
        {6, 0, 0, 7, 0},
        {77, 0, 0, 5, 0},
        {102, 0, 5, 0, 0},                     // no total: no progress
        {102, ~0ull, ~0ull / 2, 0, 499},       // no wrap of the product
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.state);
        // Replaces job 31 in each round. The last two values, 5 and 6, are passed through as
        // Word40 and Word44.
        jobs.set({31, 101, 2, row.state, row.total, row.done, 5, 6});
        FSA_TASK_INFO info;
        ASSERT_EQ(FsaGetTaskDetails(t.handle(), 31, &info), FSA_STS_SUCCESS);
        EXPECT_EQ(info.Status, row.status);
        EXPECT_EQ(info.Progress, row.progress);
        EXPECT_EQ(info.Word40, 5u);
        EXPECT_EQ(info.Word44, 6u);
        EXPECT_EQ(info.AdapterSerial, Serial);
        EXPECT_EQ(info.Task.Container.containerNumber, 2u);
    }
    FSA_TASK_INFO info;
    // An identifier the service does not know gives 100. A job that is still known but finished
    // gives 111, as the next lines show.
    EXPECT_EQ(FsaGetTaskDetails(t.handle(), 99, &info), 100);
    Sim::AacJob finished = jobs.job(31);
    finished.finished = true;
    jobs.set(finished);
    EXPECT_EQ(FsaGetTaskDetails(t.handle(), 31, &info), 111);
}

// The rows build on each other: each action meets the state the row before it left, so their order
// matters. Job 41 goes from 102 to 101, back to 102 and ends in 4.
TEST_F(TaskTest, TaskControlBySuspendResumeAndStop)
{
    jobs.add({41, 101, 2});        // logical-drive job, running
    jobs.add({42, 2, 0x83});       // device job
    jobs.add({43, 300, 4});        // task type 15: finished instead of stopped
    // Action 0 suspends, 1 resumes and 2 stops. A refused action must leave the state as it was,
    // which stateAfter checks.
    const struct {
        const char* what;
        uint32_t task, action;
        FSA_STATUS expected;
        uint32_t stateAfter;
    } rows[] = {
        {"suspend", 41, 0, 1, 101},
        {"suspend again", 41, 0, 112, 101},
        {"resume", 41, 1, 1, 102},
        {"resume a running task", 41, 1, 113, 102},
        {"suspend a device task", 42, 0, 155, 102},
        {"resume a task type 15", 43, 1, 367, 102},
        {"unknown action", 41, 3, 92, 102},
        {"unknown task", 49, 2, 100, 102},
        {"stop", 41, 2, 1, 4},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(FsaTask(t.handle(), row.task, row.action), row.expected) << row.what;
        // For the unknown task 49 there is no job to change, and the simulator answers 102 for it.
        EXPECT_EQ(jobs.job(row.task).state, row.stateAfter) << row.what;
    }
    // A type-15 task is stopped by finishing it with value 3.
    EXPECT_EQ(FsaTask(t.handle(), 43, 2), FSA_STS_SUCCESS);
    EXPECT_TRUE(jobs.job(43).finished);
    EXPECT_EQ(jobs.job(43).finishValue, 3u);
    // Stops were asked for three tasks, 49, 41 and 43, but only one request 104 went out. Task 43
    // was ended by a finish request.
    EXPECT_EQ(requestsOf(104), 1u);

    // Control of a task changes the adapter, so a read-only open is turned away.
    t->m_access = FSA_ACC_READ_ONLY;
    EXPECT_EQ(FsaTask(t.handle(), 41, 0), FSA_STS_NEEDS_READ_WRITE);
}

// The service's answers are mapped to a small set of results, which the test walks through by
// changing one job.
TEST_F(TaskTest, FinishAndUpdateResults)
{
    jobs.add({51, 101, 2, 102, 100, 0});
    EXPECT_EQ(FtaUpdateJob(t.handle(), 51, 40), FTA_JOB_DONE);
    EXPECT_EQ(jobs.job(51).done, 40u);
    // 100 reaches the job's total of 100, and the result differs from that of the update to 40.
    EXPECT_EQ(FtaUpdateJob(t.handle(), 51, 100), FTA_JOB_UPDATE_PENDING);
    EXPECT_EQ(FtaUpdateJob(t.handle(), 59, 1), FTA_JOB_NO_SUCH_JOB);
    EXPECT_EQ(FtaFinishJob(t.handle(), 51, 7), FTA_JOB_DONE);
    EXPECT_EQ(jobs.job(51).finishValue, 7u);
    EXPECT_EQ(FtaFinishJob(t.handle(), 51, 7), FTA_JOB_FAILED); // already finished: 5
    // From here the simulator answers request 110, the finish, with a refusal, which must not look
    // like the plain failure above.
    jobs.answerWith(110, 1, true);
    EXPECT_EQ(FtaFinishJob(t.handle(), 51, 7), FTA_JOB_REFUSED);
    // The first request kept is the update to 40. The job identifier goes in as its argument.
    const auto update = jobs.requests().at(0);
    EXPECT_EQ(update.code, 109u);
    EXPECT_EQ(update.argument, 51u);
    EXPECT_EQ(update.size, 72u);
}

// Records each progress call. It has no lock, because the callbacks in these tests run on the
// thread that reads the log.
struct ProgressCalls {
    struct Call {
        uint32_t reason, task, progress;
    };
    std::vector<Call> calls;
    static void record(uint32_t reason, FSA_TASK_INFO* info, void* value)
    {
        static_cast<ProgressCalls*>(value)->calls.push_back({reason, info->Task.TaskId, info->Progress});
    }
};

// The total is 1000, so done is the progress in thousandths directly: 230 done is progress 230.
AifJobProgressReport reportOf(uint32_t id, uint32_t state, uint64_t done)
{
    AifJobProgressReport report = {};
    report.job = {id, 101, 2, 0};
    report.state = state;
    report.totalWork = 1000;
    report.workDone = done;
    return report;
}

// An entry for one task is called when progress has moved on by its step since the last call, and
// at the end of the task with reason 99. An entry for task 0 ignores the step.
TEST_F(TaskTest, CallbacksComeByStepAndOnceMoreAtTheEnd)
{
    CTaskCallbackManager& manager = *t->m_taskCallbacks;
    ProgressCalls one, every;
    // The order of the two entries matters: the one for task 61 comes first, so removing it on the
    // end report cuts the walk short before the second is reached.
    manager.AddCallback({61, ProgressCalls::record, 100, 0, &one});
    manager.AddCallback({0, ProgressCalls::record, 100, 0, &every});
    // With step 100 the first call is due at 100 and the next at 200. So 100 and 230 are reported,
    // while 150 falls between them.
    for (uint64_t done : {0, 50, 99, 100, 150, 230}) {
        const AifJobProgressReport report = reportOf(61, 102, done);
        DoTaskCallbacks(manager, t.context.get(), nullptr, &report, nullptr);
    }
    // Task 62 has no entry of its own, so only the entry for every task hears of it.
    const AifJobProgressReport other = reportOf(62, 102, 10);
    DoTaskCallbacks(manager, t.context.get(), nullptr, &other, nullptr);
    // State 2 means the job is over, so progress becomes 1000 although only 500 is done.
    const AifJobProgressReport end = reportOf(61, 2, 500);
    DoTaskCallbacks(manager, t.context.get(), nullptr, &end, nullptr);
    // The same end report again. The entry for 61 is gone, so this time the walk gets as far as
    // the entry for every task.
    DoTaskCallbacks(manager, t.context.get(), nullptr, &end, nullptr);

    std::vector<uint32_t> progress, reasons;
    for (const auto& call : one.calls) {
        progress.push_back(call.progress);
        reasons.push_back(call.reason);
    }
    // Not at 0 (0 + 100 is above 0), nor at 50 or 99, nor at 150 (100 + 100).
    EXPECT_EQ(progress, (std::vector<uint32_t>{100, 230, 1000}));
    EXPECT_EQ(reasons, (std::vector<uint32_t>{1, 1, 99}));
    // The entry for every task hears every report with reason 1, except the
    // end report whose walk stopped after removing the ended task's entry.
    ASSERT_EQ(every.calls.size(), 8u);
    for (const auto& call : every.calls)
        EXPECT_EQ(call.reason, 1u);
    EXPECT_EQ(manager.count(), 1u);
    // Without a report there is nothing to deliver, and the call answers false.
    EXPECT_FALSE(DoTaskCallbacks(manager, t.context.get(), nullptr, nullptr, nullptr));
}

// FsaGetTaskProgress both registers and removes: with a callback it adds an entry and reports the
// current state, without one it takes entries away.
TEST_F(TaskTest, ProgressRegistrationReportsAtOnceAndRemovalEmptiesTheManager)
{
    jobs.add({71, 101, 2, 102, 100, 30});
    jobs.add({72, 101, 2, 102, 100, 60});
    ProgressCalls log;
    // Task 0 stands for every task, so both listed jobs are reported during the call, 30 of 100 as
    // 300 and 60 of 100 as 600.
    ASSERT_EQ(FsaGetTaskProgress(t.handle(), 0, 10, ProgressCalls::record, &log), FSA_STS_SUCCESS);
    ASSERT_EQ(log.calls.size(), 2u);
    EXPECT_EQ(log.calls[0].progress, 300u);
    EXPECT_EQ(log.calls[1].task, 72u);
    ASSERT_EQ(FsaGetTaskProgress(t.handle(), 72, 10, ProgressCalls::record, &log), FSA_STS_SUCCESS);
    // Two entries, one for task 0 and one for 72. A task already covered by the general entry
    // still gets its own.
    EXPECT_EQ(t->m_taskCallbacks->count(), 2u);
    // The array grows five entries at a time; removing one task keeps the others.
    for (uint32_t task : {73u, 74u, 73u, 75u})
        t->m_taskCallbacks->AddCallback({task, ProgressCalls::record, 10, 0, &log});
    EXPECT_EQ(t->m_taskCallbacks->count(), 6u);
    // The sixth entry did not fit into the first five places, so the array grew to ten.
    EXPECT_EQ(t->m_taskCallbacks->Capacity, 10u);
    ASSERT_EQ(FsaGetTaskProgress(t.handle(), 73, 0, nullptr, nullptr), FSA_STS_SUCCESS);
    // Task 73 was entered twice and both entries go, which leaves four of six.
    EXPECT_EQ(t->m_taskCallbacks->count(), 4u);
    for (uint32_t i = 0; i < t->m_taskCallbacks->Count; ++i)
        EXPECT_NE(t->m_taskCallbacks->Entries[i].TaskId, 73u);
    // Task 0 without a callback removes everything, and the array itself is released too.
    ASSERT_EQ(FsaGetTaskProgress(t.handle(), 0, 0, nullptr, nullptr), FSA_STS_SUCCESS);
    EXPECT_EQ(t->m_taskCallbacks->count(), 0u);
    EXPECT_EQ(t->m_taskCallbacks->Entries, nullptr);
}

// A wait names a task, a logical drive or a device, and exactly one of them. None and two are both
// refused before anything is waited for.
TEST_F(TaskTest, WaitForTaskNeedsExactlyOneTarget)
{
    tag_FSA_CONTAINER drive{2, 0, Serial};
    FSA_STORAGE_DEVICE device = {};
    EXPECT_EQ(FsaWaitForTaskComplete(t.handle(), 0, nullptr, nullptr), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(FsaWaitForTaskComplete(t.handle(), 0, &drive, &device), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(FsaWaitForTaskComplete(t.handle(), 5, &drive, nullptr), FSA_STS_BAD_PARAMETER);
    // Tasks that have already ended are not waited for; a drive with an
    // ended job still listed does not keep the wait going.
    jobs.add({81, 101, 2, 2, 100, 100});
    jobs.add({82, 101, 2, 3, 100, 10});
    // State 2 is an ended job, so the call returns without any report, which matters here as no
    // event thread would bring one.
    EXPECT_EQ(FsaWaitForTaskComplete(t.handle(), 81, nullptr, nullptr), FSA_STS_SUCCESS);
    EXPECT_EQ(FsaWaitForTaskComplete(t.handle(), 0, &drive, nullptr), FSA_STS_SUCCESS);
    // A task that was never there is an error, unlike one that has ended.
    EXPECT_EQ(FsaWaitForTaskComplete(t.handle(), 89, nullptr, nullptr), 100);
}

// The wait gives up the API mutex and has to restore the state it found, which depends on the
// access mode. Both cases run through the same steps.
TEST_F(TaskTest, WaitLeavesTheApiMutexAsItFoundIt)
{
    // In mode 2 a call holds no API mutex: the wait must not come back holding one.
    for (FSA_ACCESS access : {FSA_ACC_LL_READ_ONLY, FSA_ACC_READ_WRITE}) {
        SCOPED_TRACE(access);
        t->m_access = access;
        jobs.set({91, 101, 2, 102, 100, 10});
        std::atomic<FSA_STATUS> waited{0};
        std::thread waiter([&] { waited = FsaWaitForTaskComplete(t.handle(), 91, nullptr, nullptr); });
        // Waits at most 20000 steps of 1 ms. Both conditions are needed: the task number alone
        // does not show that the mutex has been given up.
        for (int i = 0; i < 20000 && (t->m_taskCallbacks->WaitedTaskId != 91u || t->m_busy.load() != 0); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(t->m_busy.load(), 0u); // given up while waiting
        // The test plays the event thread here: the end report of task 91 is what wakes the
        // waiter.
        const AifJobProgressReport end = reportOf(91, 2, 100);
        DoTaskCallbacks(*t->m_taskCallbacks, t.context.get(), nullptr, &end, nullptr);
        waiter.join();
        EXPECT_EQ(waited, FSA_STS_SUCCESS);
        // Checked after the join, when the call has returned: a mutex still held now would block
        // the next call.
        EXPECT_EQ(faux_locked(t->m_apiMutex), 0);
        EXPECT_EQ(t->m_busy.load(), 0u);
        // Cleared for the next round. Otherwise the loop above would find 91 from this round and
        // go on before the new waiter is ready.
        t->m_taskCallbacks->WaitedTaskId = 0;
    }
}

// The semaphore can hold a post that no wait has used. A new wait must not take it for the end of
// its own task.
TEST_F(TaskTest, AStalePostDoesNotEndALaterWait)
{
    jobs.set({93, 101, 2, 102, 100, 10});
    faos_SetSemaphore(t->m_taskCallbacks->Semaphore); // left from an earlier wait
    std::atomic<bool> done{false};
    std::thread waiter([&] {
        FsaWaitForTaskComplete(t.handle(), 93, nullptr, nullptr);
        done = true;
    });
    for (int i = 0; i < 20000 && t->m_taskCallbacks->WaitedTaskId != 93u; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Gives a wait that took the old post time to return, since a check made at once could pass by
    // luck.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(done.load()) << "the job still runs";
    // Now the real end report comes, and the same wait must finish.
    const AifJobProgressReport end = reportOf(93, 2, 100);
    DoTaskCallbacks(*t->m_taskCallbacks, t.context.get(), nullptr, &end, nullptr);
    waiter.join();
    EXPECT_TRUE(done.load());
    t->m_taskCallbacks->WaitedTaskId = 0;
}

// A report can fail to arrive. The wait therefore looks at the job itself from time to time, and
// ends both when the job is over and when it has disappeared.
TEST_F(TaskTest, AWaitEndsWhenTheJobEndsOrGoesWithoutAReport)
{
    for (bool gone : {false, true}) {
        SCOPED_TRACE(gone);
        // Puts the job back as running. The second round needs this too, because the first left it
        // ended.
        jobs.set({94, 101, 2, 102, 100, 10});
        std::atomic<bool> done{false};
        std::thread waiter([&] {
            FsaWaitForTaskComplete(t.handle(), 94, nullptr, nullptr);
            done = true;
        });
        // The change must come after the wait has begun, or the call would return at once and
        // prove nothing about the waiting.
        for (int i = 0; i < 20000 && t->m_taskCallbacks->WaitedTaskId != 94u; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (gone)
            jobs.remove(94);
        else
            jobs.set({94, 101, 2, 1, 100, 100});
        waiter.join(); // no report comes: the bounded steps see the change
        EXPECT_TRUE(done.load());
        // The task number stays set after a wait, so it is cleared, or the next round would not
        // wait for its own thread.
        t->m_taskCallbacks->WaitedTaskId = 0;
    }
}

} // namespace
