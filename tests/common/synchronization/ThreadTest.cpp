/*
 * Checks that joining a Thread waits for its work, that destroying an unjoined one lets the work
 * run on, and that a failed start leaves nothing attached. The Work objects record events, which
 * the tests compare or wait for.
 */
#include "common/synchronization/Thread.h"

#include "tests/common/RecordingWork.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace Common::Synchronization;
using Testing::RanAndExited;
using Testing::Work;

namespace {

TEST(Thread, JoinWaitsForTheWorkAndItsExit)
{
    Work work;
    Thread thread(work);
    EXPECT_TRUE(thread.attached());
    thread.Join();
    EXPECT_EQ(work.events(), RanAndExited);
    EXPECT_FALSE(thread.attached());
    thread.Join(); // a second join has nothing to wait for
    EXPECT_EQ(work.events(), RanAndExited);
}

TEST(Thread, EqualityNeedsTheSameAttachedThread)
{
    Work first, second;
    Thread one(first), other(second);
    EXPECT_TRUE(one == one);
    EXPECT_FALSE(one == other);
    one.Join();
    // Join leaves the object detached, so it no longer equals even itself.
    EXPECT_FALSE(one == one);
    EXPECT_FALSE(other == one);
    other.Join();
}

TEST(Thread, DestroyingAnUnjoinedThreadLetsItRunOn)
{
    Work& work = Testing::lastingWork(true);
    {
        Thread thread(work);
        // Makes sure the work has begun before the Thread is destroyed; the second event is
        // awaited only after letFinish().
        work.waitForEvents(1);
    }
    work.letFinish();
    EXPECT_EQ(work.waitForEvents(2), RanAndExited);
}

TEST(Thread, LaunchedWorkRunsUnjoined)
{
    Work& work = Testing::lastingWork(false);
    ASSERT_TRUE(Thread::Launch(work));
    EXPECT_EQ(work.waitForEvents(2), RanAndExited);
}

TEST(Thread, AThreadThatCouldNotStartIsNotAttached)
{
    Sim::Environment sim;
    // Set before either start, this fails both the constructor and Launch.
    sim->failThreadStart(EAGAIN);
    Work work;
    Thread thread(work);
    EXPECT_FALSE(thread.attached());
    EXPECT_FALSE(thread == thread);
    thread.Join(); // must not wait on a thread that does not exist
    EXPECT_FALSE(Thread::Launch(work));
    EXPECT_TRUE(work.events().empty());
}

} // namespace
