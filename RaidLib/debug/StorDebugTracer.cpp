#include "RaidLib/debug/StorDebugTracer.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugInfo.h"

StorDebugTracer::StorDebugTracer(EnumNexlorType type, uint64_t mask, const char* name)
    : name(name), mask(mask)
{
    try {
        StorDebugInfo* context = StorDebugContext(type);
        if (context == nullptr || disableDebugLog)
            return;
        debugInfo = context;
        if (!context->pushNested(name))
            context->TraceStackPush(mask, name);
    } catch (...) {
    }
}

StorDebugTracer::~StorDebugTracer()
{
    try {
        if (debugInfo != nullptr && !debugInfo->popNested())
            debugInfo->TraceStackPop(mask, name);
    } catch (...) {
    }
}
