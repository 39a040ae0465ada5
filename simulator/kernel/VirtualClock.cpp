#include "simulator/kernel/VirtualClock.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace Sim {

namespace {

pid_t self() { return static_cast<pid_t>(::syscall(SYS_gettid)); }

// The first line of a file of /proc/self/task/<thread>/; empty when the
// thread is gone.
std::string taskLine(pid_t thread, const char* file)
{
    const std::string path = "/proc/self/task/" + std::to_string(thread) + "/" + file;
    std::FILE* stream = std::fopen(path.c_str(), "re");
    if (stream == nullptr)
        return std::string();
    char line[512] = {};
    const bool read = std::fgets(line, sizeof line, stream) != nullptr;
    std::fclose(stream);
    return read ? std::string(line) : std::string();
}

// The thread's scheduling state letter ('R' running or runnable, 'S'
// asleep, 'D' in a disk wait, ...); 0 when it is gone.
char taskState(pid_t thread)
{
    const std::string stat = taskLine(thread, "stat");
    const std::size_t name = stat.rfind(')');
    return name == std::string::npos || name + 2 >= stat.size() ? 0 : stat[name + 2];
}

// Whether the thread waits in a futex: a lock, a join or a condition,
// which another thread ends (a simulated device waiting for the program's
// next request is one). Any other call (a write to a full pipe, a real
// sleep) ends by itself, so the thread is taken to be still running.
bool waitsOnAnotherThread(pid_t thread)
{
    unsigned long number = 0;
    const std::string call = taskLine(thread, "syscall");
    return std::sscanf(call.c_str(), "%lu", &number) == 1 && number == SYS_futex;
}

constexpr auto FirstRecheck = std::chrono::microseconds(200);
constexpr auto LastRecheck = std::chrono::microseconds(3200);

} // namespace

uint64_t VirtualClock::now() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return now_;
}

void VirtualClock::advance(uint64_t microseconds)
{
    std::lock_guard<std::mutex> lock(mutex_);
    now_ += microseconds;
    changed_.notify_all();
}

unsigned VirtualClock::running() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<unsigned>(started_.size()) + pendingStarts_;
}

bool VirtualClock::quiet(pid_t thread) const
{
    if (std::any_of(sleepers_.begin(), sleepers_.end(), [&](const Sleeper& s) { return s.thread == thread; }))
        return true;
    if (starting_.count(thread) != 0)
        return false;
    const char state = taskState(thread);
    if (state == 0 || state == 'Z' || state == 'X')
        return true;
    if (state == 'R' || state == 'D')
        return false;
    // Read again after the call: a thread woken from its wait but not yet
    // run still shows the wait it left.
    return waitsOnAnotherThread(thread) && taskState(thread) == state;
}

bool VirtualClock::othersQuiet(pid_t caller)
{
    if (pendingStarts_ != 0)
        return false;
    for (const std::set<pid_t>* threads : {&started_, &others_})
        for (pid_t thread : *threads)
            if (thread != caller && !quiet(thread))
                return false;
    return true;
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
    std::unique_lock<std::mutex> lock(mutex_);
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
        // Quiet twice, a moment apart: a thread caught between two waits
        // is not taken for a blocked one.
        if (othersQuiet(caller)) {
            changed_.wait_for(lock, FirstRecheck);
            if (due(mine) && othersQuiet(caller))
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
    std::lock_guard<std::mutex> lock(mutex_);
    const pid_t caller = self();
    if (started_.count(caller) == 0)
        others_.insert(caller);
    starting_.insert(caller);
    ++pendingStarts_;
}

void VirtualClock::startFailed()
{
    std::lock_guard<std::mutex> lock(mutex_);
    starting_.erase(starting_.find(self()));
    --pendingStarts_;
    changed_.notify_all();
}

void VirtualClock::awaitStarted()
{
    std::unique_lock<std::mutex> lock(mutex_);
    const pid_t caller = self();
    const auto since = std::chrono::steady_clock::now();
    const auto patience = std::chrono::milliseconds(PatienceMilliseconds);
    while (!othersQuiet(caller) && std::chrono::steady_clock::now() - since < patience)
        changed_.wait_for(lock, FirstRecheck);
    starting_.erase(starting_.find(caller));
    changed_.notify_all();
}

void VirtualClock::begin()
{
    std::lock_guard<std::mutex> lock(mutex_);
    started_.insert(self());
    --pendingStarts_;
    changed_.notify_all();
}

void VirtualClock::end()
{
    std::lock_guard<std::mutex> lock(mutex_);
    started_.erase(self());
    if (started_.empty() && pendingStarts_ == 0)
        others_.clear();
    changed_.notify_all();
}

} // namespace Sim
