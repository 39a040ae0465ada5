#include "RaidLib/locks/OsThreadLocker.h"

// A recursive mutex checks its owner: an unlock by a thread that does not
// hold it reports EPERM and changes nothing.
osThreadLocker::osThreadLocker()
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&mutex_, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

osThreadLocker::~osThreadLocker() { pthread_mutex_destroy(&mutex_); }

int osThreadLocker::Lock() { return pthread_mutex_lock(&mutex_); }

int osThreadLocker::UnLock() { return pthread_mutex_unlock(&mutex_); }

bool osThreadLocker::TryLock() { return pthread_mutex_trylock(&mutex_) == 0; }
