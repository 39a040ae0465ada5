// Whether the running kernel refuses to follow a symbolic link in a
// sticky world-writable folder for anyone but the link's owner and the
// folder's (fs.protected_symlinks). It is a setting of the whole machine:
// a test reads it and never changes it.
#pragma once

#include <fstream>

namespace TestSupport {

inline bool symlinksProtected()
{
    std::ifstream setting("/proc/sys/fs/protected_symlinks");
    int value = 0;
    return static_cast<bool>(setting >> value) && value != 0;
}

} // namespace TestSupport
