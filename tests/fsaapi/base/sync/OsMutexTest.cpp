/*
 * Checks the OS layer's re-entrant mutex, its counting semaphore, the wrapping trace numbers and
 * detached threads. Ownership of the mutex goes by thread, so the tests play a second party
 * through onOtherThread, which joins before it returns and so keeps the steps in strict order. A
 * wait that runs out is thrown as an FSA_STATUS, and the length of such waits is read from the
 * simulated kernel's count of slept microseconds.
 */
#include "fsaapi/base/sync/FaosMutex.h"
#include "fsaapi/base/sync/FaosSemaphore.h"
#include "fsaapi/base/FsaStatus.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Runs `body` on another thread and returns what it returned.
template <typename Body>
auto onOtherThread(Body body)
{
    // The result needs a type that can be default-constructed, and it is read only after the join.
    // An exception leaving `body` would end the process.
    decltype(body()) result{};
    std::thread thread([&] { result = body(); });
    thread.join();
    return result;
}

// Turns a thrown status into a returned one, so that a failed wait can be reported from another
// thread.
FSA_STATUS statusOf(CMutexHandle* mutex)
{
    try {
        return mutex->waitForAndGetMutex();
    } catch (FSA_STATUS status) {
        return status;
    }
}

TEST(OsMutexTest, ReentryCountsAndOnlyTheHolderReleases)
{
    Sim::Environment sim;
    CMutexHandle* mutex = faos_CreateMutex("test");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(faos_WaitForAndGetMutex(mutex), 1);
    // The refused release must leave the count at 3: two releases by the holder then still leave
    // the mutex locked.
    EXPECT_EQ(onOtherThread([&] { return faos_ReleaseMutex(mutex); }), 0);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(faos_ReleaseMutex(mutex), 1);
    EXPECT_EQ(faux_locked(mutex), 1);
    EXPECT_EQ(onOtherThread([&] { return statusOf(mutex); }), FSA_STS_UX_MUTEX_GET_LOCK);
    EXPECT_EQ(sim->sleptMicroseconds(), 120000000u);
    EXPECT_EQ(faos_ReleaseMutex(mutex), 1);
    EXPECT_EQ(faux_locked(mutex), 0);
    EXPECT_EQ(faos_ReleaseMutex(mutex), 0); // held by nobody
    // The thread that takes the mutex also has to release it, since nobody else can before the
    // destroy below.
    EXPECT_EQ(onOtherThread([&] {
        const FSA_STATUS taken = statusOf(mutex);
        faos_ReleaseMutex(mutex);
        return taken;
    }), 1);
    EXPECT_EQ(faos_DestroyMutex(mutex), 1);
    EXPECT_EQ(faos_DestroyMutex(nullptr), 0);
}

TEST(OsMutexTest, TraceNumbersWrapAfter9999)
{
    std::atomic<uint32_t> counter{9998};
    EXPECT_EQ(faux_NextWrappingId(counter), 9998u);
    EXPECT_EQ(faux_NextWrappingId(counter), 9999u);
    EXPECT_EQ(faux_NextWrappingId(counter), 0u);
}

TEST(OsMutexTest, FiniteSemaphoreWaitsAreBoundedAtFiveSeconds)
{
    Sim::Environment sim;
    CSemaHandle* semaphore = faos_CreateSemaphore();
    faos_SetSemaphore(semaphore);
    faos_SetSemaphore(semaphore);
    // The reset takes no posts away: two sets leave a count of 2, which the next two waits use up.
    faos_ResetSemaphore(semaphore);
    EXPECT_EQ(semaphore->count(), 2);
    EXPECT_EQ(faos_WaitForSemaphore(semaphore, 180000), 1);
    EXPECT_EQ(faos_WaitForSemaphore(semaphore, -1), 1);
    // Starts as a success value, so a wait that wrongly returned would not pass for a timeout.
    FSA_STATUS status = 1;
    try {
        faos_WaitForSemaphore(semaphore, 180000);
    } catch (FSA_STATUS thrown) {
        status = thrown;
    }
    EXPECT_EQ(status, FSA_STS_UX_SEMA_WAIT);
    EXPECT_EQ(sim->sleptMicroseconds(), 5000000u);
    EXPECT_EQ(semaphore->WaitForSemaphore(0), 1); // no post needed
    EXPECT_EQ(faos_DestroySemaphore(semaphore), 1);
}

TEST(OsMutexTest, DetachedThreadRuns)
{
    CSemaHandle* done = faos_CreateSemaphore();
    faos_CreateThread([](void* argument) -> void* {
        static_cast<CSemaHandle*>(argument)->SetSemaphore();
        return nullptr;
    }, done);
    // The thread is never joined. Its post tells that it ran, and the semaphore must live until
    // then.
    EXPECT_EQ(faos_WaitForSemaphore(done, -1), 1);
    faos_DestroySemaphore(done);
}

} // namespace
