// The locks, threads, timer and sleep of the framework in one include.
#pragma once

#include "common/synchronization/IpcKey.h"
#include "common/synchronization/Mutex.h"
#include "common/synchronization/NamedSemaphores.h"
#include "common/synchronization/ProcessMutex.h"
#include "common/synchronization/RecursiveProcessMutex.h"
#include "common/synchronization/ScopedMutexLock.h"
#include "common/synchronization/Sleep.h"
#include "common/synchronization/Thread.h"
#include "common/synchronization/ThreadGroup.h"
#include "common/synchronization/Timer.h"
