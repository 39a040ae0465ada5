#include "platform/Kernel.h"

#include <unistd.h>

namespace Platform {

int Kernel::hostName(std::string& name)
{
    name.clear();
    // The kernel's name is at most 64 characters; room for longer ones all
    // the same, and for the zero gethostname may leave out.
    char text[257] = {};
    if (::gethostname(text, sizeof text - 1) != 0)
        return -1;
    name = text;
    return 0;
}

} // namespace Platform
