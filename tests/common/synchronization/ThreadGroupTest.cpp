#include "common/synchronization/ThreadGroup.h"

#include "tests/common/RecordingWork.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Common::Synchronization;
using Testing::RanAndExited;
using Testing::Work;

namespace {

// The group deletes the Thread objects it still holds at its end: the
// sanitizer's leak and double-free checks see any miscount.
TEST(ThreadGroup, JoinAllJoinsEveryMember)
{
    Work works[3];
    ThreadGroup group;
    for (Work& work : works)
        group.Add(new Thread(work));
    group.JoinAll();
    for (Work& work : works)
        EXPECT_EQ(work.events(), RanAndExited);
    group.JoinAll(); // joined members stay and are not joined again
}

// A Thread that counts its deletions.
class CountedThread : public Thread {
public:
    CountedThread(Threadable& work, int& deletions) : Thread(work), deletions_(deletions) {}
    ~CountedThread() override { ++deletions_; }

private:
    int& deletions_;
};

// A Thread added again, joined or not, is one entry: the group deletes it
// once at its end.
TEST(ThreadGroup, HoldsEachThreadOnce)
{
    Work running, joined;
    int firstDeleted = 0, secondDeleted = 0;
    {
        ThreadGroup group;
        Thread* first = new CountedThread(running, firstDeleted);
        group.Add(first);
        group.Add(first);
        Thread* second = new CountedThread(joined, secondDeleted);
        group.Add(second);
        group.JoinAll();
        // A joined Thread equals nothing, yet it is still the same entry.
        group.Add(second);
        group.Add(nullptr);
    }
    EXPECT_EQ(firstDeleted, 1);
    EXPECT_EQ(secondDeleted, 1);
}

TEST(ThreadGroup, RemoveAndClearLeaveTheThreadsToTheCaller)
{
    Work first, second;
    std::unique_ptr<Thread> removed(new Thread(first));
    std::unique_ptr<Thread> cleared(new Thread(second));
    ThreadGroup group;
    group.Add(removed.get());
    group.Add(cleared.get());
    removed->Join();
    group.Remove(removed.get());
    group.Clear();
    group.JoinAll();
    EXPECT_TRUE(cleared->attached()) << "a cleared Thread was joined by the group";
    cleared->Join();
}

TEST(ThreadGroup, DestroyingTheGroupDetachesUnjoinedThreads)
{
    Work& work = Testing::lastingWork(true);
    {
        ThreadGroup group;
        group.Add(new Thread(work));
        work.waitForEvents(1);
    }
    work.letFinish();
    EXPECT_EQ(work.waitForEvents(2), RanAndExited);
}

} // namespace
