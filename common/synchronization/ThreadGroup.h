// Threads kept together so that they can be joined together. The group
// owns the Thread objects it still holds when it is destroyed (not their
// Threadable work). It is used from the one thread that owns it.
#pragma once

#include "common/containers/List.h"
#include "common/synchronization/NonCopyable.h"
#include "common/synchronization/Thread.h"

namespace Common {
namespace Synchronization {

class ThreadGroup : public NonCopyable {
public:
    ThreadGroup() = default;
    // Deletes every Thread still in the group; those not joined are
    // detached and run on.
    ~ThreadGroup() override;

    // Appends `thread`, dropping an earlier entry of it first; a null
    // pointer is ignored.
    void Add(Thread* thread);
    // Drops every entry that is `thread` itself or attached to the same
    // thread; the Thread objects are not deleted.
    void Remove(Thread* thread);
    // Joins every entry in order; the entries stay in the group.
    void JoinAll();
    // Drops all entries without deleting the Thread objects.
    void Clear();

private:
    Common::list<Thread*> threads_;
};

} // namespace Synchronization
} // namespace Common
