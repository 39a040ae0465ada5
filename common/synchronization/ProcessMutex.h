// A plain in-process mutex. It is not recursive: a thread that locks it
// twice blocks itself.
#pragma once

#include "common/synchronization/NonCopyable.h"

#include <pthread.h>

namespace Common {
namespace Synchronization {

class ProcessMutex : public NonCopyable {
public:
    ProcessMutex();
    ~ProcessMutex() override;

    void Lock();
    void Unlock();

private:
    pthread_mutex_t mutex_;
};

} // namespace Synchronization
} // namespace Common
