#include "fsaapi/base/tracing/FsaTraceFile.h"

#include "common/streams/ProgramFileWriting.h"
#include "fsaapi/base/clock/FaosTime.h"
#include "platform/Kernel.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>

namespace {

// One trace file of the run: looked up at its first use under the kernel
// in use (its root), and again only under another kernel. A descriptor
// of a kernel no longer in use is left to that kernel: its number may be
// another file's under this one.
struct TraceFile {
    const char* absolute = nullptr;
    const Platform::Kernel* kernel = nullptr;
    std::string root;
    int fd = -1;
};

std::mutex filesMutex;
// The callers name each file by one constant; two files are traced.
TraceFile files[2];

bool sameFile(const char* kept, const char* absolute)
{
    return kept != nullptr && (kept == absolute || std::strcmp(kept, absolute) == 0);
}

// The file's slot, looked up for this run when it was not; under
// filesMutex. Null for a third name.
TraceFile* lookedUp(const char* absolute)
{
    Platform::Kernel& kernel = Platform::current();
    TraceFile* slot = nullptr;
    for (TraceFile& file : files) {
        if (sameFile(file.absolute, absolute) || file.absolute == nullptr) {
            slot = &file;
            break;
        }
    }
    if (slot == nullptr)
        return nullptr;
    if (slot->absolute != nullptr && slot->kernel == &kernel && slot->root == kernel.root())
        return slot;
    slot->absolute = absolute;
    slot->kernel = &kernel;
    slot->root = kernel.root();
    // Readable and writable, as the switch that turns the trace on is
    // made; appended to, so that another run's lines land whole beside
    // this one's.
    int error = 0;
    slot->fd = Common::openExistingProgramFile(Platform::path(absolute), O_RDWR | O_APPEND | O_NOCTTY, error);
    return slot;
}

} // namespace

bool FsaTraceFileUsable(const char* absolute)
{
    if (absolute == nullptr)
        return false;
    try {
        std::lock_guard<std::mutex> guard(filesMutex);
        const TraceFile* file = lookedUp(absolute);
        return file != nullptr && file->fd >= 0;
    } catch (...) {
        return false;
    }
}

bool FsaAppendToTraceFile(const char* absolute, const std::string& text)
{
    if (absolute == nullptr)
        return false;
    try {
        std::lock_guard<std::mutex> guard(filesMutex);
        const TraceFile* file = lookedUp(absolute);
        if (file == nullptr || file->fd < 0)
            return false;
        ssize_t wrote = -1;
        do
            wrote = Platform::current().write(file->fd, text.data(), text.size());
        while (wrote < 0 && errno == EINTR);
        return wrote == static_cast<ssize_t>(text.size());
    } catch (...) {
        return false;
    }
}

std::string FsaTraceTimeText()
{
    FAOS_TIME_INFO now{};
    faos_GetTime(0, &now);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", now.hour, now.minute, now.second, now.millisecond);
    return text;
}
