/*
 * Swaps one process-wide pointer and puts the former value back, so overrides must end in the
 * reverse order of their start, also across threads.
 */
#include "simulator/kernel/KernelOverride.h"

#include <atomic>

namespace Sim {

namespace {
std::atomic<Platform::Kernel*> overriding{nullptr};
}

KernelOverride::KernelOverride(Platform::Kernel& kernel) : previous_(overriding.exchange(&kernel)) {}

KernelOverride::~KernelOverride() { overriding.store(previous_); }

Platform::Kernel* overridingKernel() { return overriding.load(); }

} // namespace Sim
