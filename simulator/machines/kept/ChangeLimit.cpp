#include "simulator/machines/kept/ChangeLimit.h"

namespace Sim {
namespace Machines {

ChangeLimit::ChangeLimit(Kernel& kernel, const BuiltMachine& machine, uint64_t changes)
    : kernel_(kernel), limited_(changes != 0)
{
    if (!limited_)
        return;
    const uint64_t last = changesTaken(machine) + changes;
    DeviceRequestGate& gate = kernel_.deviceRequests();
    // Looked at after each answer: the request that took the last change
    // is answered, none after it.
    gate.afterEach([&gate, &machine, last] {
        if (changesTaken(machine) >= last)
            gate.refuse();
    });
}

ChangeLimit::~ChangeLimit()
{
    if (!limited_)
        return;
    DeviceRequestGate& gate = kernel_.deviceRequests();
    gate.afterEach(nullptr);
    gate.answer();
}

} // namespace Machines
} // namespace Sim
