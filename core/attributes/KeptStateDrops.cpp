#include "core/attributes/KeptStateDrops.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace Core {

namespace {

// The drops handed in for one kind of end, in order; the first empty slot
// ends them. A few layers keep state of their own, each one drop or two.
struct KeptStateDrops {
    std::atomic<KeptStateDrop> slots[32]{};
};

KeptStateDrops& memoEndDrops()
{
    static KeptStateDrops drops;
    return drops;
}

KeptStateDrops& passEndDrops()
{
    static KeptStateDrops drops;
    return drops;
}

bool handIn(KeptStateDrops& drops, KeptStateDrop drop)
{
    for (auto& slot : drops.slots) {
        KeptStateDrop held = nullptr;
        if (slot.compare_exchange_strong(held, drop) || held == drop)
            return true;
    }
    // A drop that is not run would leave kept answers standing past the
    // work they belong to: stop at start-up rather than run with stale state.
    std::fputs("veldran: no room for another kept-state drop\n", stderr);
    std::abort();
}

void runDrops(const KeptStateDrops& drops)
{
    for (const auto& slot : drops.slots) {
        const KeptStateDrop drop = slot.load(std::memory_order_acquire);
        if (drop == nullptr)
            return;
        drop();
    }
}

} // namespace

bool dropAtMemoEnd(KeptStateDrop drop)
{
    return handIn(memoEndDrops(), drop);
}

bool dropAtPassEnd(KeptStateDrop drop)
{
    return handIn(passEndDrops(), drop);
}

void endOfMemo()
{
    runDrops(memoEndDrops());
}

void endOfPass()
{
    runDrops(passEndDrops());
}

} // namespace Core
