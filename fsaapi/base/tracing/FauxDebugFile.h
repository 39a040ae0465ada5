// The OS layer's own debug file, apart from the API's trace logs. Every
// faos_/faux_ function, mutex, semaphore and thread primitive reports
// through FsaUxDbgFilePrintf with a module bit and a level; a line is
// written only when its level is between 1 and the level set and its
// module is in the module set. The level starts at 0, so nothing is
// written until a caller turns the file on (FsaUxDbgFileSetLevel or the
// "-L" argument of FsaUxParseCmdLineArg).
//
// The file ("/tmp/dbg.api" unless another name was set) is placed under
// the kernel root with Platform::path and opened through the platform
// seam for each line, without following a link, created with mode 0600;
// a link, a file that is not a regular file, or a file owned by another
// user is refused and nothing is written.
#pragma once

#include "fsaapi/base/FsaStatus.h"

#include <cstdint>

// Module bits of the trace calls.
enum : uint64_t {
    FAUX_DBG_DEBUG = 0x100,
    FAUX_DBG_THROW = 0x200,
    FAUX_DBG_AIF = 0x100000,
    FAUX_DBG_DRIVER = 0x200000,
    FAUX_DBG_FIB = 0x400000,
    FAUX_DBG_IOCTL = 0x800000,
    FAUX_DBG_SNMP = 0x1000000,
    FAUX_DBG_LOCK = 0x100000000,
    FAUX_DBG_MUTEX = 0x200000000,
    FAUX_DBG_SEMA = 0x400000000,
    FAUX_DBG_SIGNAL = 0x800000000,
    FAUX_DBG_THREAD = 0x1000000000,
    FAUX_DBG_LATER = 0x100000000000,
    FAUX_DBG_MISC = 0x200000000000,
    FAUX_DBG_MISSED = 0x400000000000,
    FAUX_DBG_TERM = 0x800000000000,
    FAUX_DBG_TEXT = 0x1000000000000,
};

// Module groups.
constexpr uint64_t FAUX_DBG_GROUP_ADAPTER =
    FAUX_DBG_DEBUG | FAUX_DBG_THROW | FAUX_DBG_AIF | FAUX_DBG_DRIVER | FAUX_DBG_FIB | FAUX_DBG_IOCTL | FAUX_DBG_SNMP;
constexpr uint64_t FAUX_DBG_GROUP_INFRA = FAUX_DBG_DEBUG | FAUX_DBG_THROW | FAUX_DBG_LOCK | FAUX_DBG_MUTEX |
                                          FAUX_DBG_SEMA | FAUX_DBG_SIGNAL | FAUX_DBG_THREAD;
constexpr uint64_t FAUX_DBG_GROUP_OTHER = FAUX_DBG_DEBUG | FAUX_DBG_THROW | FAUX_DBG_LATER | FAUX_DBG_MISC |
                                          FAUX_DBG_MISSED | FAUX_DBG_TERM | FAUX_DBG_TEXT;
constexpr uint64_t FAUX_DBG_GROUP_ALL = FAUX_DBG_GROUP_ADAPTER | FAUX_DBG_GROUP_INFRA | FAUX_DBG_GROUP_OTHER;

// Levels of the callers: entry, exit and thrown statuses at 1 and 2,
// details at 3, object life at 4, every lock and unlock at 5.
constexpr int FAUX_DBG_LEVEL_MAX = 5;

// The longest file name kept.
constexpr unsigned FAUX_DBG_NAME_MAX = 255;
// The default file name, a kernel path.
constexpr const char* FAUX_DBG_DEFAULT_NAME = "/tmp/dbg.api";

// Writes one line "%5d %2d %-5.5s %s" (process id, thread id, module name,
// the formatted text cut at 1023 characters). For FAUX_DBG_MISSED and
// FAUX_DBG_LATER the format is replaced by "-- %s: %s() is missing\n" and
// "-- %s: %s() is put off\n", whose arguments are a source-module name and
// a function name. Nothing is reported and nothing is thrown.
void FsaUxDbgFilePrintf(uint64_t module, int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Whether a line of `module` at `level` would be written: a caller on a
// busy path asks before it gathers the line's arguments.
bool FsaUxDbgFileWants(uint64_t module, int level);

// The line of a failed operation that a thrown status follows:
// "-- <function>, Failed <operation>, errno=%d:%s\n" at level 1.
void faux_TraceFailure(uint64_t module, const char* function, const char* operation, int error);

// Passes `text` to the debug file as one line's text (module DEBUG, level 1).
void faos_OutputDebugString(const char* text);

// The settings. Levels outside 0 to 5 are not taken.
void FsaUxDbgFileSetLevel(int level);
int FsaUxDbgFileGetLevel();
void FsaUxDbgFileSetModule(uint64_t mask);
void FsaUxDbgFileClrModule(uint64_t mask);
// 1 when `mask` has a bit in the module set, else 0.
int FsaUxDbgFileTstModule(uint64_t mask);
void FsaUxDbgFileSetAdapter();
void FsaUxDbgFileSetInfra();
void FsaUxDbgFileSetOther();
void FsaUxDbgFileSetAll();

// Lower-cases `name` in place and keeps a copy as the file name. A null
// name or one longer than 255 characters is ignored (the old name stays).
void FsaUxDbgFileSetName(char* name);
// The file name, the default set first when none was set.
const char* FsaUxDbgFileGetName();

// Opens the file (when it is closed) in the fopen-style `mode` ("a", "a+",
// "w" or "w+") and returns its descriptor, or -1.
int fauxDbgFileOpen(const char* mode);
void fauxDbgFileClose();
int fauxDbgFileIsOpened();
int fauxDbgFileIsClosed();
// The descriptor of the open file, or -1.
int fauxDbgFileGetHandle();
// The module's name, "????" for a value that is not one module bit.
const char* fauxDbgFileModuleName(uint64_t module);

// 6 when the level is 0 or the file is open already; else 1 when the file
// can be opened for appending (it is closed again), or 502.
FSA_STATUS FsaUxDbgFileInUse();
// FsaUxDbgFileInUse's result; when that is 1 the file is emptied (502
// when it cannot be).
FSA_STATUS FsaUxDbgFileOpenEmptyClose();

// Takes one command-line style setting, upper-casing `argument` in place:
// "-L<0..5>" the level, "-F<name>" the file name, "-MALL", "-MADAPTER",
// "-MINFRA" or "-MOTHER" a module group. 1 when it was understood, else 0.
int FsaUxParseCmdLineArg(char* argument);

// Status of a debug file that cannot be opened.
constexpr FSA_STATUS FSA_STS_UX_DBG_FILE_OPEN = 502;
