#include "platform/Kernel.h"

#include <termios.h>
#include <unistd.h>

namespace Platform {

// The process's terminal is the real one, under the simulated kernel too.
bool Kernel::terminalSettings(int fd, struct termios& settings) { return ::tcgetattr(fd, &settings) == 0; }

bool Kernel::setTerminalSettings(int fd, const struct termios& settings)
{
    return ::tcsetattr(fd, TCSANOW, &settings) == 0;
}

bool Kernel::isTerminal(int fd) { return ::isatty(fd) != 0; }

} // namespace Platform
