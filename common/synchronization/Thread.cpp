#include "common/synchronization/Thread.h"

#include "platform/Kernel.h"

namespace Common {
namespace Synchronization {

void* thread_proxy(void* work)
{
    Threadable& threadable = *static_cast<Threadable*>(work);
    threadable();
    threadable.OnThreadExit();
    return nullptr;
}

Thread::Thread(Threadable& work)
{
    std::unique_ptr<pthread_t> identity(new pthread_t());
    if (Platform::current().startThread(*identity, thread_proxy, &work) == 0)
        identity_ = std::move(identity);
}

Thread::~Thread()
{
    if (identity_)
        pthread_detach(*identity_);
}

void Thread::Join()
{
    if (!identity_)
        return;
    pthread_join(*identity_, nullptr);
    identity_.reset();
}

bool Thread::attached() const { return identity_ != nullptr; }

bool Thread::operator==(const Thread& other) const
{
    return identity_ && other.identity_ && pthread_equal(*identity_, *other.identity_);
}

bool Thread::Launch(Threadable& work)
{
    pthread_t identity;
    if (Platform::current().startThread(identity, thread_proxy, &work) != 0)
        return false;
    pthread_detach(identity);
    return true;
}

} // namespace Synchronization
} // namespace Common
