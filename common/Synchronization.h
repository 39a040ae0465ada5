// The locks, threads, timer and sleep of the framework in one include.
#pragma once

#include "common/IpcKey.h"
#include "common/Mutex.h"
#include "common/NamedSemaphores.h"
#include "common/ProcessMutex.h"
#include "common/RecursiveProcessMutex.h"
#include "common/ScopedMutexLock.h"
#include "common/Sleep.h"
#include "common/Thread.h"
#include "common/ThreadGroup.h"
#include "common/Timer.h"
