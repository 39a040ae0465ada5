/*
 * Forwards locking and unlocking to a pthread mutex made with default attributes, which lives as
 * long as the object does.
 */
#include "common/synchronization/ProcessMutex.h"

namespace Common {
namespace Synchronization {

ProcessMutex::ProcessMutex() { pthread_mutex_init(&mutex_, nullptr); }

ProcessMutex::~ProcessMutex() { pthread_mutex_destroy(&mutex_); }

void ProcessMutex::Lock() { pthread_mutex_lock(&mutex_); }

void ProcessMutex::Unlock() { pthread_mutex_unlock(&mutex_); }

} // namespace Synchronization
} // namespace Common
