// The command cache as a process finds it at its start: off, with no
// default and nothing held. A test that runs the program's entry more than
// once in one process starts each run this way, since a run that started
// the diagnostics library (a support archive) leaves the cache on for the
// rest of the process, and later runs would read stale answers.
#pragma once

#include "transport/cache/CommandCache.h"

namespace TestSupport {

inline void freshCommandCache()
{
    SetCommandCacheState(false);
    SetDefaultCacheFlag(false);
    g_cacheStateMap.clear();
    ClearModRootCache();
}

} // namespace TestSupport
