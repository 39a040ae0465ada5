#include "simulator/kernel/VirtualClock.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace Sim {

namespace {

pid_t self() { return static_cast<pid_t>(::syscall(SYS_gettid)); }

// A file of /proc/self/task/<thread>/ into `text` (cut to its size, NUL
// ended); false when the thread is gone. Read without taking memory: the
// thread looked at may be waiting for the allocator's lock, and a look
// that took it would see the thread waiting on it.
bool readTask(pid_t thread, const char* file, char (&text)[256])
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/%s", static_cast<int>(thread), file);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    text[got > 0 ? got : 0] = '\0';
    return got > 0;
}

// The thread's scheduling state letter ('R' running or runnable, 'S'
// asleep, 'D' in a disk wait, ...); 0 when it is gone.
char taskState(pid_t thread)
{
    char stat[256];
    if (!readTask(thread, "stat", stat))
        return 0;
    const char* name = std::strrchr(stat, ')');
    return name == nullptr || name[1] == '\0' ? 0 : name[2];
}

// What the thread waits on: the futex word of a lock, a join or a
// condition, which another thread ends (a simulated device waiting for the
// program's next request is one), or 1 for a sleep of real time (a poll
// of real time for another thread's answer, a wait for another process's
// lock); 0 when it waits on neither. Any other call (a write to a full
// pipe) ends by itself, so the thread is taken to be still running.
uintptr_t awaitedWord(pid_t thread)
{
    char call[256];
    unsigned long number = 0;
    unsigned long word = 0;
    if (!readTask(thread, "syscall", call) || std::sscanf(call, "%lu %lx", &number, &word) != 2)
        return 0;
    if (number == SYS_nanosleep || number == SYS_clock_nanosleep)
        return 1;
    return number == SYS_futex ? static_cast<uintptr_t>(word) : 0;
}

constexpr auto FirstRecheck = std::chrono::microseconds(200);
constexpr auto LastRecheck = std::chrono::microseconds(3200);

} // namespace

std::unique_lock<std::mutex> VirtualClock::enter() const
{
    ++entering_;
    std::unique_lock<std::mutex> lock(mutex_);
    --entering_;
    return lock;
}

uint64_t VirtualClock::now() const
{
    const std::unique_lock<std::mutex> lock = enter();
    return now_;
}

void VirtualClock::advance(uint64_t microseconds)
{
    const std::unique_lock<std::mutex> lock = enter();
    now_ += microseconds;
    changed_.notify_all();
}

unsigned VirtualClock::running() const
{
    const std::unique_lock<std::mutex> lock = enter();
    return static_cast<unsigned>(started_.size()) + pendingStarts_;
}

VirtualClock::Quiet VirtualClock::quiet(pid_t thread) const
{
    if (std::any_of(sleepers_.begin(), sleepers_.end(), [&](const Sleeper& s) { return s.thread == thread; }))
        return Quiet::Asleep;
    if (starting_.count(thread) != 0)
        return Quiet::No;
    const char state = taskState(thread);
    if (state == 0 || state == 'Z' || state == 'X')
        return Quiet::Asleep;
    if (state == 'R' || state == 'D')
        return Quiet::No;
    // A wait on this clock's own lock or condition is a thread on its way
    // in or out of it. Read the state again after the call: a thread woken
    // from its wait but not yet run still shows the wait it left.
    const uintptr_t word = awaitedWord(thread);
    const auto own = [&](const void* object, std::size_t size) {
        const uintptr_t start = reinterpret_cast<uintptr_t>(object);
        return word >= start && word < start + size;
    };
    if (word == 0 || own(&mutex_, sizeof mutex_) || own(&changed_, sizeof changed_))
        return Quiet::No;
    return taskState(thread) == state ? Quiet::Seen : Quiet::No;
}

VirtualClock::Quiet VirtualClock::othersQuiet(pid_t caller) const
{
    if (pendingStarts_ != 0 || entering_ != 0)
        return Quiet::No;
    Quiet all = Quiet::Asleep;
    for (const std::set<pid_t>* threads : {&started_, &others_})
        for (pid_t thread : *threads) {
            if (thread == caller)
                continue;
            const Quiet one = quiet(thread);
            if (one == Quiet::No)
                return Quiet::No;
            if (one == Quiet::Seen)
                all = Quiet::Seen;
        }
    return all;
}

bool VirtualClock::due(const Sleeper& sleeper) const
{
    for (const Sleeper& other : sleepers_)
        if (other.moment < sleeper.moment || (other.moment == sleeper.moment && other.order < sleeper.order))
            return false;
    return true;
}

void VirtualClock::sleep(uint64_t microseconds)
{
    std::unique_lock<std::mutex> lock = enter();
    if (started_.empty() && pendingStarts_ == 0) {
        others_.clear();
        now_ += microseconds;
        return;
    }
    const pid_t caller = self();
    if (started_.count(caller) == 0)
        others_.insert(caller);
    const Sleeper mine{now_ + microseconds, nextOrder_++, caller};
    sleepers_.push_back(mine);
    changed_.notify_all();
    const auto patience = std::chrono::milliseconds(PatienceMilliseconds);
    auto heldSince = std::chrono::steady_clock::now();
    auto recheck = FirstRecheck;
    // Waits for a change, or for a while longer each time none came: a
    // thread that keeps running is looked at less and less often.
    const auto await = [&] {
        if (changed_.wait_for(lock, recheck) == std::cv_status::no_timeout)
            recheck = FirstRecheck;
        else
            recheck = std::min(recheck * 2, LastRecheck);
    };
    for (;;) {
        if (!due(mine)) {
            heldSince = std::chrono::steady_clock::now();
            await();
            continue;
        }
        const Quiet others = othersQuiet(caller);
        if (others == Quiet::Asleep)
            break;
        // A thread seen waiting is seen so twice, a moment apart: one
        // caught between two waits is not taken for a blocked one.
        if (others == Quiet::Seen) {
            changed_.wait_for(lock, FirstRecheck);
            if (due(mine) && othersQuiet(caller) != Quiet::No)
                break;
            continue;
        }
        if (std::chrono::steady_clock::now() - heldSince >= patience)
            break;
        await();
    }
    sleepers_.erase(std::find_if(sleepers_.begin(), sleepers_.end(),
                                 [&](const Sleeper& s) { return s.order == mine.order; }));
    now_ = std::max(now_, mine.moment);
    changed_.notify_all();
}

void VirtualClock::starting()
{
    const std::unique_lock<std::mutex> lock = enter();
    const pid_t caller = self();
    if (started_.count(caller) == 0)
        others_.insert(caller);
    starting_.insert(caller);
    ++pendingStarts_;
}

void VirtualClock::startFailed()
{
    const std::unique_lock<std::mutex> lock = enter();
    starting_.erase(starting_.find(self()));
    --pendingStarts_;
    changed_.notify_all();
}

void VirtualClock::awaitStarted()
{
    std::unique_lock<std::mutex> lock = enter();
    const pid_t caller = self();
    const auto since = std::chrono::steady_clock::now();
    const auto patience = std::chrono::milliseconds(PatienceMilliseconds);
    // As a sleeper does: a thread only seen waiting is seen so twice.
    for (Quiet others = othersQuiet(caller); others != Quiet::Asleep;) {
        if (std::chrono::steady_clock::now() - since >= patience)
            break;
        changed_.wait_for(lock, FirstRecheck);
        const Quiet again = othersQuiet(caller);
        if (others == Quiet::Seen && again != Quiet::No)
            break;
        others = again;
    }
    starting_.erase(starting_.find(caller));
    changed_.notify_all();
}

void VirtualClock::begin()
{
    const std::unique_lock<std::mutex> lock = enter();
    started_.insert(self());
    --pendingStarts_;
    changed_.notify_all();
}

void VirtualClock::end()
{
    const std::unique_lock<std::mutex> lock = enter();
    started_.erase(self());
    if (started_.empty() && pendingStarts_ == 0)
        others_.clear();
    changed_.notify_all();
}

} // namespace Sim
