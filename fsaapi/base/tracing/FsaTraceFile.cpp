#include "fsaapi/base/tracing/FsaTraceFile.h"

#include "fsaapi/base/clock/FaosTime.h"
#include "platform/Kernel.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The trace files tested in the thread's current outermost call, with
// their answers.
struct TestedFile {
    const char* absolute = nullptr;
    bool usable = false;
};
// A trace file's path under the root it was placed under; placed again
// only when the root is another.
struct PlacedPath {
    const char* absolute = nullptr;
    std::string root;
    std::string path;
};
struct CallScope {
    unsigned depth = 0;
    TestedFile tested[2];
};
// Apart from the paths, so that the scope needs no set-up at a thread's
// first use.
thread_local CallScope scope;
thread_local PlacedPath placedPaths[2];

// The callers name each file by one constant: its address is nearly
// always the one kept.
bool sameFile(const char* kept, const char* absolute)
{
    return kept != nullptr && (kept == absolute || std::strcmp(kept, absolute) == 0);
}

const std::string& placedPath(const char* absolute)
{
    const std::string& root = Platform::current().root();
    PlacedPath* slot = &placedPaths[1];
    for (PlacedPath& placed : placedPaths) {
        if (sameFile(placed.absolute, absolute)) {
            if (placed.root == root)
                return placed.path;
            slot = &placed;
            break;
        }
        if (placed.absolute == nullptr) {
            slot = &placed;
            break;
        }
    }
    slot->absolute = absolute;
    slot->root = root;
    slot->path = Platform::path(absolute);
    return slot->path;
}

bool testFile(const char* absolute) { return Platform::current().access(placedPath(absolute), R_OK | W_OK) == 0; }

} // namespace

void FsaTraceCallBegins()
{
    if (scope.depth++ == 0)
        for (TestedFile& file : scope.tested)
            file = TestedFile();
}

bool FsaTraceCallBeginsTesting(const char* absolute)
{
    // Inside a call the file is nearly always the one tested first.
    CallScope& current = scope;
    if (current.depth++ == 0) {
        for (TestedFile& file : current.tested)
            file = TestedFile();
    } else if (absolute != nullptr && current.tested[0].absolute == absolute) {
        return current.tested[0].usable;
    }
    return FsaTraceFileUsable(absolute);
}

void FsaTraceCallEnds()
{
    if (scope.depth > 0)
        --scope.depth;
}

bool FsaTraceFileUsable(const char* absolute)
{
    if (absolute == nullptr)
        return false;
    if (scope.depth == 0)
        return testFile(absolute);
    // The callers name each file by its constant: the addresses alone
    // nearly always find it, before any name is compared.
    for (const TestedFile& file : scope.tested)
        if (file.absolute == absolute)
            return file.usable;
    for (TestedFile& file : scope.tested) {
        if (sameFile(file.absolute, absolute))
            return file.usable;
        if (file.absolute == nullptr) {
            file.absolute = absolute;
            file.usable = testFile(absolute);
            return file.usable;
        }
    }
    return testFile(absolute);
}

bool FsaAppendToTraceFile(const char* absolute, const std::string& text)
{
    if (!FsaTraceFileUsable(absolute))
        return false;
    const std::string& path = placedPath(absolute);
    // Only a file that is there already is written: nothing is made.
    Platform::Kernel& kernel = Platform::current();
    const int fd = kernel.open(path, O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    bool written = kernel.fstat(fd, info) == 0 && S_ISREG(info.st_mode);
    if (written)
        written = kernel.write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    kernel.close(fd);
    return written;
}

std::string FsaTraceTimeText()
{
    FAOS_TIME_INFO now{};
    faos_GetTime(0, &now);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", now.hour, now.minute, now.second, now.millisecond);
    return text;
}
