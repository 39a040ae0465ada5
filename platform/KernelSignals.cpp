#include "platform/Kernel.h"

#include <csignal>
#include <unistd.h>

namespace Platform {

// The process the signal goes to is the one processId() names.
int Kernel::raiseSignal(int signal) { return ::kill(processId(), signal); }

} // namespace Platform
