// Runs the code within its lifetime against a kernel of the test's choice
// (a Platform::LinuxKernel, say) instead of the simulated one; the previous
// choice comes back on destruction. Without one, Platform::current() is the
// simulated kernel of Sim::active().
#pragma once

#include "platform/Kernel.h"

namespace Sim {

class KernelOverride {
public:
    explicit KernelOverride(Platform::Kernel& kernel);
    ~KernelOverride();
    KernelOverride(const KernelOverride&) = delete;
    KernelOverride& operator=(const KernelOverride&) = delete;

private:
    Platform::Kernel* previous_;
};

// The overriding kernel, or null.
Platform::Kernel* overridingKernel();

} // namespace Sim
