#include "fsaapi/base/tracing/FauxDebugFile.h"

#include "fsaapi/base/FauxStrings.h"
#include "common/streams/ProgramFileWriting.h"
#include "platform/Kernel.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct FAUX_DBG_MODULE_NAME {
    uint64_t bit;
    const char* name;
};

constexpr FAUX_DBG_MODULE_NAME ModuleNames[] = {
    {FAUX_DBG_DEBUG, "DEBUG"},   {FAUX_DBG_THROW, "THROW"},   {FAUX_DBG_AIF, "AIF"},       {FAUX_DBG_DRIVER, "DRIVER"},
    {FAUX_DBG_FIB, "FIB"},       {FAUX_DBG_IOCTL, "IOCTL"},   {FAUX_DBG_SNMP, "SNMP"},     {FAUX_DBG_LOCK, "LOCK"},
    {FAUX_DBG_MUTEX, "MUTEX"},   {FAUX_DBG_SEMA, "SEMA"},     {FAUX_DBG_SIGNAL, "SIGNAL"}, {FAUX_DBG_THREAD, "THREAD"},
    {FAUX_DBG_LATER, "LATER"},   {FAUX_DBG_MISC, "MISC"},     {FAUX_DBG_MISSED, "MISSED"}, {FAUX_DBG_TERM, "TERM"},
    {FAUX_DBG_TEXT, "TEXT"},
};

constexpr size_t TextRoom = 1024;

// The level and module set are read by every trace call of every thread.
std::atomic<int> dbgLevel{0};
std::atomic<uint64_t> dbgModules{0};

// The file name, and the file while a caller holds it open.
std::mutex fileMutex;
char dbgName[FAUX_DBG_NAME_MAX + 1] = {};
int dbgHandle = -1;

// Both under fileMutex.
const char* nameLocked()
{
    if (dbgName[0] == '\0')
        std::snprintf(dbgName, sizeof dbgName, "%s", FAUX_DBG_DEFAULT_NAME);
    return dbgName;
}

// open(2) flags of an fopen-style mode, or -1.
int modeFlags(const char* mode)
{
    if (mode == nullptr)
        return -1;
    const bool update = std::strchr(mode, '+') != nullptr;
    const int access = update ? O_RDWR : O_WRONLY;
    if (mode[0] == 'a')
        return access | O_APPEND;
    if (mode[0] == 'w')
        return access | O_TRUNC;
    return -1;
}

// A file the debug lines may go to: a regular file of this user.
bool acceptable(const struct stat& info)
{
    return S_ISREG(info.st_mode) && info.st_uid == Platform::current().fileOwnerId();
}

// Opens the debug file under fileMutex, by the rule of the program's own
// names (see ProgramFileWriting.h): created with mode 0600 when it is
// missing; a link, anything but a regular file (refused unopened, a FIFO
// never waited on), or another user's file is refused (errno ELOOP,
// ENOLINK, EISDIR, EINVAL or EPERM) before anything is written or emptied.
// It is opened for writing at its end; a mode that empties it empties it
// once the file opened is known to be this user's.
int openLocked(int flags)
{
    if (flags < 0) {
        errno = EINVAL;
        return -1;
    }
    Platform::Kernel& kernel = Platform::current();
    const std::string path = Platform::path(nameLocked());
    const bool empty = (flags & O_TRUNC) != 0;
    int error = 0;
    const int fd = Common::openProgramFileForWriting(path, Common::Writing::Appended, error, 0600);
    if (fd < 0) {
        errno = error;
        return -1;
    }
    // The status of what was opened decides: another user's file is
    // refused.
    struct stat opened;
    if (kernel.fstat(fd, opened) != 0)
        error = errno;
    else if (!acceptable(opened))
        error = S_ISREG(opened.st_mode) ? EPERM : EINVAL;
    else if (empty && kernel.truncate(fd, 0) != 0)
        error = errno;
    if (error != 0) {
        kernel.close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

void closeLocked()
{
    if (dbgHandle >= 0)
        Platform::current().close(dbgHandle);
    dbgHandle = -1;
}

// Appends `line` to the held file, or to the file opened and closed again
// around it.
void appendLine(const char* line, size_t length)
{
    std::lock_guard<std::mutex> lock(fileMutex);
    const bool held = dbgHandle >= 0;
    const int fd = held ? dbgHandle : openLocked(O_WRONLY | O_APPEND);
    if (fd < 0)
        return;
    (void)Platform::current().write(fd, line, length);
    if (!held)
        Platform::current().close(fd);
}

bool wanted(uint64_t module, int level)
{
    return level >= 1 && level <= dbgLevel.load(std::memory_order_relaxed) &&
           (module & dbgModules.load(std::memory_order_relaxed)) != 0;
}

void writeLine(uint64_t module, const char* format, va_list args)
{
    const char* used = format;
    if (module == FAUX_DBG_MISSED)
        used = "-- %s: %s() is missing\n";
    else if (module == FAUX_DBG_LATER)
        used = "-- %s: %s() is put off\n";
    if (used == nullptr)
        return;
    char text[TextRoom];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    if (std::vsnprintf(text, sizeof text, used, args) < 0)
        return;
#pragma GCC diagnostic pop
    char line[TextRoom + 32];
    Platform::Kernel& kernel = Platform::current();
    const int length = std::snprintf(line, sizeof line, "%5d %2d %-5.5s %s", static_cast<int>(kernel.processId()),
                                     static_cast<int>(kernel.threadId()), fauxDbgFileModuleName(module), text);
    if (length <= 0)
        return;
    appendLine(line, std::strlen(line));
}

void addGroup(const char* name)
{
    if (std::strcmp(name, "ALL") == 0)
        FsaUxDbgFileSetAll();
    else if (std::strcmp(name, "ADAPTER") == 0)
        FsaUxDbgFileSetAdapter();
    else if (std::strcmp(name, "INFRA") == 0)
        FsaUxDbgFileSetInfra();
    else
        FsaUxDbgFileSetOther();
}

bool isGroup(const char* name)
{
    for (const char* group : {"ALL", "ADAPTER", "INFRA", "OTHER"})
        if (std::strcmp(name, group) == 0)
            return true;
    return false;
}

} // namespace

bool FsaUxDbgFileWants(uint64_t module, int level) { return wanted(module, level); }

void FsaUxDbgFilePrintf(uint64_t module, int level, const char* format, ...)
{
    if (!wanted(module, level))
        return;
    try {
        va_list args;
        va_start(args, format);
        writeLine(module, format, args);
        va_end(args);
    } catch (...) {
    }
}

void faux_TraceFailure(uint64_t module, const char* function, const char* operation, int error)
{
    FsaUxDbgFilePrintf(module, 1, "-- %s, Failed %s, errno=%d:%s\n", function != nullptr ? function : "",
                       operation != nullptr ? operation : "", error, std::strerror(error));
}

void faos_OutputDebugString(const char* text)
{
    if (text != nullptr)
        FsaUxDbgFilePrintf(FAUX_DBG_DEBUG, 1, "%s", text);
}

void FsaUxDbgFileSetLevel(int level)
{
    if (level >= 0 && level <= FAUX_DBG_LEVEL_MAX)
        dbgLevel = level;
}

int FsaUxDbgFileGetLevel() { return dbgLevel; }
void FsaUxDbgFileSetModule(uint64_t mask) { dbgModules.fetch_or(mask); }
void FsaUxDbgFileClrModule(uint64_t mask) { dbgModules.fetch_and(~mask); }
int FsaUxDbgFileTstModule(uint64_t mask) { return (dbgModules.load() & mask) != 0 ? 1 : 0; }
void FsaUxDbgFileSetAdapter() { FsaUxDbgFileSetModule(FAUX_DBG_GROUP_ADAPTER); }
void FsaUxDbgFileSetInfra() { FsaUxDbgFileSetModule(FAUX_DBG_GROUP_INFRA); }
void FsaUxDbgFileSetOther() { FsaUxDbgFileSetModule(FAUX_DBG_GROUP_OTHER); }
void FsaUxDbgFileSetAll() { FsaUxDbgFileSetModule(FAUX_DBG_GROUP_ALL); }

namespace {

// Takes `name` as the file name: false (the old name kept, `name` left as
// it was) for a null name or one longer than the name's room, which cut
// short would name another file.
bool setName(char* name)
{
    if (name == nullptr || std::strlen(name) > FAUX_DBG_NAME_MAX)
        return false;
    FA_strlwr(name);
    std::lock_guard<std::mutex> lock(fileMutex);
    std::snprintf(dbgName, sizeof dbgName, "%s", name);
    return true;
}

} // namespace

void FsaUxDbgFileSetName(char* name) { setName(name); }

const char* FsaUxDbgFileGetName()
{
    std::lock_guard<std::mutex> lock(fileMutex);
    return nameLocked();
}

int fauxDbgFileOpen(const char* mode)
{
    std::lock_guard<std::mutex> lock(fileMutex);
    if (dbgHandle < 0)
        dbgHandle = openLocked(modeFlags(mode));
    return dbgHandle;
}

void fauxDbgFileClose()
{
    std::lock_guard<std::mutex> lock(fileMutex);
    closeLocked();
}

int fauxDbgFileIsOpened() { return fauxDbgFileGetHandle() >= 0 ? 1 : 0; }
int fauxDbgFileIsClosed() { return fauxDbgFileIsOpened() != 0 ? 0 : 1; }

int fauxDbgFileGetHandle()
{
    std::lock_guard<std::mutex> lock(fileMutex);
    return dbgHandle;
}

const char* fauxDbgFileModuleName(uint64_t module)
{
    for (const FAUX_DBG_MODULE_NAME& row : ModuleNames)
        if (row.bit == module)
            return row.name;
    return "????";
}

FSA_STATUS FsaUxDbgFileInUse()
{
    if (dbgLevel == 0 || fauxDbgFileIsOpened() != 0)
        return FSA_STS_FAILURE;
    if (fauxDbgFileOpen("a+") < 0) {
        const int error = errno;
        FsaUxDbgFilePrintf(FAUX_DBG_DEBUG, 1, "-- FsaUxDbgFileInUse, errno=%d:%s\n", error, std::strerror(error));
        return FSA_STS_UX_DBG_FILE_OPEN;
    }
    fauxDbgFileClose();
    return FSA_STS_SUCCESS;
}

FSA_STATUS FsaUxDbgFileOpenEmptyClose()
{
    const FSA_STATUS status = FsaUxDbgFileInUse();
    if (status != FSA_STS_SUCCESS)
        return status;
    if (fauxDbgFileOpen("w") < 0) {
        const int error = errno;
        FsaUxDbgFilePrintf(FAUX_DBG_DEBUG, 1, "-- FsaUxDbgFileOpenEmptyClose, errno=%d:%s\n", error,
                           std::strerror(error));
        return FSA_STS_UX_DBG_FILE_OPEN;
    }
    fauxDbgFileClose();
    return status;
}

int FsaUxParseCmdLineArg(char* argument)
{
    if (argument == nullptr)
        return 0;
    FA_strupr(argument);
    if (std::strlen(argument) <= 2 || argument[0] != '-')
        return 0;
    char* value = argument + 2;
    switch (argument[1]) {
    case 'L': {
        if (*value < '0' || *value > '9')
            return 0;
        char* end = nullptr;
        errno = 0;
        const long level = std::strtol(value, &end, 10);
        if (errno != 0 || end == value || *end != '\0' || level < 0 || level > FAUX_DBG_LEVEL_MAX)
            return 0;
        FsaUxDbgFileSetLevel(static_cast<int>(level));
        return 1;
    }
    case 'F':
        return setName(value) ? 1 : 0;
    case 'M':
        if (!isGroup(value))
            return 0;
        addGroup(value);
        return 1;
    default:
        return 0;
    }
}
