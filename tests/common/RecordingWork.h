// Thread work for the tests: records what ran on which thread, and can be
// held back until the test lets it finish.
#pragma once

#include "common/synchronization/Thread.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Testing {

class Work : public Common::Synchronization::Threadable {
public:
    explicit Work(bool heldBack = false) : heldBack_(heldBack) {}

    void operator()() override
    {
        std::unique_lock<std::mutex> lock(mutex_);
        events_.push_back("run");
        runThread_ = std::this_thread::get_id();
        changed_.notify_all();
        changed_.wait(lock, [this] { return !heldBack_; });
    }
    void OnThreadExit() override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(std::this_thread::get_id() == runThread_ ? "exit" : "exit elsewhere");
        changed_.notify_all();
    }

    void letFinish()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        heldBack_ = false;
        changed_.notify_all();
    }
    // Waits until `count` events have happened; the events so far.
    std::vector<std::string> waitForEvents(size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return events_.size() >= count; });
        return events_;
    }
    std::vector<std::string> events()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return events_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> events_;
    std::thread::id runThread_;
    bool heldBack_;
};

// What a Work records when it has run to its end.
const std::vector<std::string> RanAndExited{"run", "exit"};

// A fresh Work for a detached thread, kept until the process ends: the
// thread may still be leaving it when the test is over.
inline Work& lastingWork(bool heldBack)
{
    static std::vector<std::unique_ptr<Work>> kept;
    kept.emplace_back(new Work(heldBack));
    return *kept.back();
}

} // namespace Testing
