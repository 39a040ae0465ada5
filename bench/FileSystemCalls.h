// The file-system calls a run of the program makes that are not device
// commands: the stats, access tests, opens, link reads and directory opens
// of the sysfs, procfs, /dev and /var/log paths it looks at. They are
// counted where the program reaches the C library (this file's functions
// stand in front of the library's own), so that a path looked at again and
// again shows as plainly as a command sent again and again.
#pragma once

#include <cstdint>

namespace Bench {

struct FileSystemCalls {
    uint64_t stat = 0;        // stat, lstat, fstatat
    uint64_t access = 0;      // access, faccessat, euidaccess
    uint64_t open = 0;        // open, openat, fopen (files and device nodes)
    uint64_t readlink = 0;    // readlink, readlinkat, realpath
    uint64_t directories = 0; // opendir, fdopendir
    uint64_t total() const { return stat + access + open + readlink + directories; }
};

// Zeroes the counts and counts from now on, in this process.
void startCountingFileSystemCalls();
// Stops counting and gives what was counted since the start.
FileSystemCalls stopCountingFileSystemCalls();

} // namespace Bench
