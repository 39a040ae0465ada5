#include "common/synchronization/ThreadGroup.h"

namespace Common {
namespace Synchronization {

ThreadGroup::~ThreadGroup()
{
    for (Thread* thread : threads_)
        delete thread;
}

void ThreadGroup::Add(Thread* thread)
{
    if (thread == nullptr)
        return;
    Remove(thread);
    threads_.push_back(thread);
}

void ThreadGroup::Remove(Thread* thread)
{
    // A joined Thread equals no other, itself included: match the object
    // too, or it could stay in the group twice and be deleted twice.
    for (auto entry = threads_.begin(); entry != threads_.end();) {
        if (*entry == thread || (thread != nullptr && **entry == *thread))
            entry = threads_.erase(entry);
        else
            ++entry;
    }
}

void ThreadGroup::JoinAll()
{
    for (Thread* thread : threads_)
        thread->Join();
}

void ThreadGroup::Clear() { threads_.clear(); }

} // namespace Synchronization
} // namespace Common
