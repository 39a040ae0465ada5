// A traced scope: created as the first local object of a traced operation,
// it enters its name into the family's trace stack (writing "<name> IN"
// when its mask is enabled) and leaves it again at the end of the scope
// ("<name> OUT"), by return or by exception.
#pragma once

#include "RaidLib/library/NexlorType.h"

#include <cstdint>

class StorDebugInfo;

class StorDebugTracer {
public:
    // Masks of the library's scopes.
    static constexpr uint64_t Operation = 0x20;
    static constexpr uint64_t EventReading = 0x60;
    static constexpr uint64_t LibraryLifetime = 0x4020;
    static constexpr uint64_t BackEndLifetime = 0x8020;

    // `name` must outlive the tracer (a constant text).
    StorDebugTracer(EnumNexlorType type, uint64_t mask, const char* name);
    ~StorDebugTracer();
    StorDebugTracer(const StorDebugTracer&) = delete;
    StorDebugTracer& operator=(const StorDebugTracer&) = delete;

    const char* name;
    uint64_t mask;
    StorDebugInfo* debugInfo = nullptr;
};
