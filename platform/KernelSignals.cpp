#include "platform/Kernel.h"

#include <csignal>
#include <unistd.h>

namespace Platform {

// The process the signal goes to is the one processId() names.
int Kernel::raiseSignal(int signal) { return ::kill(processId(), signal); }

int Kernel::setSignalHandler(int signal, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    return ::sigaction(signal, &action, nullptr);
}

} // namespace Platform
