/*
 * Moves a System's reference count as handles take it up and let it go. Taking up ends in Set on a
 * plain pointer; Release, the destructor and a replacing Set let go through DecrementRefCount,
 * which deletes the System at zero.
 */
#include "RaidLib/library/RefSystem.h"

#include "RaidLib/library/RaidObjectInterface.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"

namespace {
constexpr uint64_t HandleMask = StorDebugTracer::LibraryLifetime;
}

RefSystem::RefSystem()
{
    StorDebugTracer tracer(NEXLOR_TYPE_UNKNOWN, HandleMask, "RefSystem::RefSystem()");
}

RefSystem::RefSystem(SystemInterface* pSystemIN)
{
    StorDebugTracer tracer(NEXLOR_TYPE_UNKNOWN, HandleMask,
                           "RefSystem::RefSystem(System * pSystemIN)");
    Set(pSystemIN);
}

RefSystem::RefSystem(const RefSystem& right)
{
    StorDebugTracer tracer(NEXLOR_TYPE_UNKNOWN, HandleMask,
                           "RefSystem::RefSystem(const RefSystem &right)");
    Set(right.pSystem_);
}

RefSystem::~RefSystem()
{
    StorDebugTracer tracer(NEXLOR_TYPE_UNKNOWN, HandleMask, "RefSystem::~RefSystem()");
    DecrementRefCount();
    // Logged after the decrement, so a tree deleted by it is already off the number.
    StorTracePrintf(NEXLOR_TYPE_UNKNOWN, HandleMask, "# RaidObjects = %u",
                    static_cast<unsigned>(globalRaidObjectCounter.load()));
}

RefSystem& RefSystem::Set(SystemInterface* pSystemIN)
{
    StorDebugTracer tracer(NEXLOR_TYPE_UNKNOWN, HandleMask, "RefSystem::Set(System * pSystemIN)");
    // With a count of 1, going on would delete the very System about to be taken up.
    if (pSystemIN == pSystem_)
        return *this;
    // Leaves the handle empty, which is all that setting null needs.
    DecrementRefCount();
    if (pSystemIN != nullptr) {
        osThreadLockerGrabber guard(pSystemIN->lock);
        ++pSystemIN->refCount;
        pSystem_ = pSystemIN;
    }
    return *this;
}

RefSystem& RefSystem::Set(const RefSystem& right)
{
    StorDebugTracer tracer(NEXLOR_TYPE_UNKNOWN, HandleMask,
                           "RefSystem::Set(const RefSystem &right)");
    if (&right != this)
        Set(right.pSystem_);
    return *this;
}

void RefSystem::Release()
{
    StorDebugTracer tracer(NEXLOR_TYPE_UNKNOWN, HandleMask, "RefSystem::Release()");
    DecrementRefCount();
}

// The lock is part of the System, so it is given up before a System whose
// count reached zero is deleted.
void RefSystem::DecrementRefCount()
{
    StorDebugTracer tracer(NEXLOR_TYPE_UNKNOWN, HandleMask, "RefSystem::DecrementRefCount()");
    SystemInterface* system = pSystem_;
    if (system == nullptr)
        return;
    // Cleared first, so the destructor after a Release finds null and takes off no second unit.
    pSystem_ = nullptr;
    bool last = false;
    {
        osThreadLockerGrabber guard(system->lock);
        if (system->refCount != 0)
            --system->refCount;
        // Read under the lock: when two handles let go of a count of 2, one sees 1 and the other
        // 0, so one deletes.
        last = system->refCount == 0;
    }
    if (last)
        delete system;
}
