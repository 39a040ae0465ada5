// One simulated kernel for every run of a fuzz target: setting up a fresh
// simulated root per input would cost more than the decoding under test.
// Each run replaces the nodes it uses and starts with an empty call record.
#pragma once

#include "simulator/kernel/SimKernel.h"

inline Sim::Kernel& fuzzKernel()
{
    static Sim::Environment environment;
    environment->clearCalls();
    return environment.kernel();
}
