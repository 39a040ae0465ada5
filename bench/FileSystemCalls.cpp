// The counted stand-ins of the C library's file-system entry points. Each
// one counts its call while counting is on and hands it to the next
// definition of the same name (the C library's, or a sanitizer's in front
// of it), so the program sees the same answers as without them.
#undef _FORTIFY_SOURCE
#include "bench/FileSystemCalls.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <initializer_list>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Bench {
namespace {

// Off until a start call. The initial values are constants set before any code runs, so file calls
// made during program start-up already find the flag valid and leave the counters alone.
std::atomic<bool> counting{false};
// One counter per group of functions, not per function: lstat and fstatat add to the same number
// as stat.
std::atomic<uint64_t> stats{0}, accesses{0}, opens{0}, linkReads{0}, directoryOpens{0};

void count(std::atomic<uint64_t>& counter)
{
    if (counting.load(std::memory_order_relaxed))
        counter.fetch_add(1, std::memory_order_relaxed);
}

template <class Function> Function next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// The mode argument of an open that creates.
mode_t modeOf(int flags, va_list arguments)
{
    // The argument may be read only when the caller passed one, otherwise va_arg picks up garbage.
    // O_TMPFILE consists of several bits and shares one with O_DIRECTORY, so all of them must
    // match: a plain O_DIRECTORY open has no mode and gives 0.
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(arguments, int))
                                                                       : 0;
}

} // namespace

// Begins a new measurement from zero; figures of an earlier one that were not fetched are lost.
void startCountingFileSystemCalls()
{
    for (std::atomic<uint64_t>* counter : {&stats, &accesses, &opens, &linkReads, &directoryOpens})
        counter->store(0);
    // Switched on last. If the flag came before the resets, a call from another thread could be
    // counted and then wiped.
    counting = true;
}

// Ends the measurement and returns its figures. The counters themselves keep their values until
// the next start, so calling this again without a start returns the same numbers once all file
// calls have finished.
FileSystemCalls stopCountingFileSystemCalls()
{
    // Cleared before the counters are read, so that calls begun after this point no longer change
    // the figures.
    counting = false;
    FileSystemCalls calls;
    calls.stat = stats;
    calls.access = accesses;
    calls.open = opens;
    calls.readlink = linkReads;
    calls.directories = directoryOpens;
    return calls;
}

} // namespace Bench

using Bench::count;

// A counted stand-in of the C library's `name` that takes fixed arguments;
// the trailing words are its exception specification as the C library
// declares it.
#define VELDRAN_COUNTED(counter, result, name, parameters, arguments, ...)                                   \
    result name parameters __VA_ARGS__                                                                        \
    {                                                                                                         \
        static const auto real = Bench::next<result(*) parameters>(#name);                                   \
        count(Bench::counter);                                                                                \
        return real arguments;                                                                                \
    }

// The same for the opens, whose mode follows only when they create.
#define VELDRAN_COUNTED_OPEN(name, parameters, last, arguments)                                               \
    int name parameters                                                                                       \
    {                                                                                                         \
        static const auto real = Bench::next<int(*) parameters>(#name);                                      \
        va_list rest;                                                                                         \
        va_start(rest, last);                                                                                 \
        const mode_t mode = Bench::modeOf(flags, rest);                                                       \
        va_end(rest);                                                                                         \
        count(Bench::opens);                                                                                  \
        return real arguments;                                                                                \
    }

extern "C" {

VELDRAN_COUNTED(stats, int, stat, (const char* __restrict path, struct stat* __restrict info), (path, info), __THROW)
VELDRAN_COUNTED(stats, int, lstat, (const char* __restrict path, struct stat* __restrict info), (path, info), __THROW)
VELDRAN_COUNTED(stats, int, stat64, (const char* __restrict path, struct stat64* __restrict info), (path, info),
                __THROW)
VELDRAN_COUNTED(stats, int, lstat64, (const char* __restrict path, struct stat64* __restrict info), (path, info),
                __THROW)
VELDRAN_COUNTED(stats, int, fstatat, (int folder, const char* __restrict path, struct stat* __restrict info, int flags),
                (folder, path, info, flags), __THROW)
VELDRAN_COUNTED(accesses, int, access, (const char* path, int mode), (path, mode), __THROW)
VELDRAN_COUNTED(accesses, int, faccessat, (int folder, const char* path, int mode, int flags),
                (folder, path, mode, flags), __THROW)
VELDRAN_COUNTED(accesses, int, euidaccess, (const char* path, int mode), (path, mode), __THROW)
VELDRAN_COUNTED_OPEN(open, (const char* path, int flags, ...), flags, (path, flags, mode))
VELDRAN_COUNTED_OPEN(open64, (const char* path, int flags, ...), flags, (path, flags, mode))
VELDRAN_COUNTED_OPEN(openat, (int folder, const char* path, int flags, ...), flags, (folder, path, flags, mode))
VELDRAN_COUNTED(opens, FILE*, fopen, (const char* __restrict path, const char* __restrict mode), (path, mode))
VELDRAN_COUNTED(opens, FILE*, fopen64, (const char* __restrict path, const char* __restrict mode), (path, mode))
VELDRAN_COUNTED(linkReads, ssize_t, readlink, (const char* __restrict path, char* __restrict buffer, size_t length),
                (path, buffer, length), __THROW)
VELDRAN_COUNTED(linkReads, ssize_t, readlinkat,
                (int folder, const char* __restrict path, char* __restrict buffer, size_t length),
                (folder, path, buffer, length), __THROW)
VELDRAN_COUNTED(linkReads, char*, realpath, (const char* __restrict path, char* __restrict resolved),
                (path, resolved), __THROW)
VELDRAN_COUNTED(directoryOpens, DIR*, opendir, (const char* path), (path))
VELDRAN_COUNTED(directoryOpens, DIR*, fdopendir, (int fd), (fd))

} // extern "C"
