// A run replayed as far as it went: the machine's devices answer until the
// machine has taken a given number of changes more, then refuse every
// request, as controllers gone, until the limit goes.
#pragma once

#include "simulator/kernel/SimKernel.h"
#include "simulator/machines/built/BuiltMachine.h"

#include <cstdint>

namespace Sim {
namespace Machines {

class ChangeLimit {
public:
    // `changes` 0: no limit.
    ChangeLimit(Kernel& kernel, const BuiltMachine& machine, uint64_t changes);
    // The devices answer again.
    ~ChangeLimit();
    ChangeLimit(const ChangeLimit&) = delete;
    ChangeLimit& operator=(const ChangeLimit&) = delete;

private:
    Kernel& kernel_;
    bool limited_ = false;
};

} // namespace Machines
} // namespace Sim
