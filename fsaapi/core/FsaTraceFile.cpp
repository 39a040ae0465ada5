/*
 * Appends text to existing trace files and remembers, per thread, whether a file was usable.
 * FsaTraceCallBegins and FsaTraceCallEnds bracket a call and may nest; the answers last until the
 * next outermost call begins. Outside a call, every query tests the file again.
 */
#include "fsaapi/core/FsaTraceFile.h"

#include "fsaapi/os/FaosServices.h"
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
struct CallScope {
    unsigned depth = 0;
    // Holds two files per call; a third is tested at each query.
    TestedFile tested[2];
};
thread_local CallScope scope;

bool testFile(const char* absolute) { return ::access(Platform::path(absolute).c_str(), R_OK | W_OK) == 0; }

} // namespace

void FsaTraceCallBegins()
{
    // Only the step from depth 0 to 1 forgets the answers; a nested call, going from 1 to 2, keeps
    // them.
    if (scope.depth++ == 0)
        for (TestedFile& file : scope.tested)
            file = TestedFile();
}

void FsaTraceCallEnds()
{
    // An unmatched end stays at 0 instead of wrapping the unsigned depth.
    if (scope.depth > 0)
        --scope.depth;
}

bool FsaTraceFileUsable(const char* absolute)
{
    if (absolute == nullptr)
        return false;
    if (scope.depth == 0)
        return testFile(absolute);
    for (TestedFile& file : scope.tested) {
        // The callers name each file by one constant: its address is
        // nearly always the one kept.
        if (file.absolute != nullptr && (file.absolute == absolute || std::strcmp(file.absolute, absolute) == 0))
            return file.usable;
        if (file.absolute == nullptr) {
            // Keeps the pointer, not a copy, so the text must stay valid while the slot can still
            // be compared.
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
    const std::string path = Platform::path(absolute);
    const mode_t previous = ::umask(077);
    // Without O_CREAT a missing file makes the open fail instead of being created.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    ::umask(previous);
    if (fd < 0)
        return false;
    struct stat info;
    // Checks the opened descriptor, not the path, so the answer concerns the very file that is
    // written.
    bool written = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    // A short write reports false although part of the text may already be in the file.
    if (written)
        written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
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
