// A thin object layer over POSIX threads. The work is a Threadable; a Thread
// runs its operator() and then its OnThreadExit on a new thread. The
// Threadable must outlive the thread that runs it: keep it at least until
// Join returns.
#pragma once

#include "common/synchronization/NonCopyable.h"

#include <memory>
#include <pthread.h>

namespace Common {
namespace Synchronization {

class Threadable {
public:
    virtual ~Threadable() = default;
    // The thread's work.
    virtual void operator()() = 0;
    // Runs on the same thread after operator(); does nothing by default.
    virtual void OnThreadExit() {}
};

class Thread : public NonCopyable {
public:
    // Starts a thread running `work`. When the system cannot start one the
    // Thread is not attached: Join does nothing and it equals no Thread.
    explicit Thread(Threadable& work);
    // Detaches a thread still attached: it runs on, unobserved.
    ~Thread() override;

    // Waits for an attached thread to end; afterwards the object is no
    // longer attached, so a second Join does nothing.
    void Join();
    // True while the object holds a thread that has been neither joined nor
    // detached.
    bool attached() const;
    // True when both are attached to the same thread.
    bool operator==(const Thread& other) const;

    // Starts a thread running `work` that nobody joins: it is detached at
    // once. False when the system cannot start it.
    static bool Launch(Threadable& work);

private:
    std::unique_ptr<pthread_t> identity_;
};

// The entry of every thread: runs the Threadable at `work`, then its
// OnThreadExit, and ends the thread with a null result.
void* thread_proxy(void* work);

} // namespace Synchronization
} // namespace Common
