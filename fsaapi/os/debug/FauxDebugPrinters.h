// Printers that format OS and FIB records as lines of the OS layer's debug
// file, and the names they print. Each printer writes through
// FsaUxDbgFilePrintf with the caller's module and level, after the
// caller's title. Texts that come from the adapter or the file system are
// passed as arguments, never as formats.
#pragma once

#include "fsaapi/base/fib/FsaFib.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

struct UNIX_QUERY_DISK;

void fauxPrint_FIB(uint64_t module, int level, const char* title, const _FIB* fib);
void fauxPrint_UnixQueryDisk(uint64_t module, int level, const char* title, const UNIX_QUERY_DISK* query);
void fauxPrint_REVISION(uint64_t module, int level, const char* title, const FSA_REVISION* revision);
void fauxPrint_OS_dirent(uint64_t module, int level, const char* title, const struct dirent* entry);
void fauxPrint_OS_StatStruct(uint64_t module, int level, const char* title, const struct stat* info);
// The stat lines of `descriptor`'s status; nothing when it cannot be read.
void fauxPrint_OS_FStatStruct(uint64_t module, int level, const char* title, int descriptor);
void fauxPrint_OS_FileLock(uint64_t module, int level, const char* title, int command, const struct flock* lock);
// Prints nothing on this platform.
void fauxPrint_OS_dk_cfio(uint64_t module, int level, const char* title, const void* record);

// Names of codes; unknown values give the texts noted.
const char* fauxAscii_FSA_FIBStructType(uint32_t type);  // "unknown STRUCT_TYPES"
const char* fauxAscii_FSA_FIBCommand(uint32_t command);  // "unknown FIB_COMMAND"
// The container-command subcommand of a FIB of StructType 1 and command
// 500, or a bracketed "[unknown ...]" text; empty for other FIBs. The text
// is the calling thread's, overwritten by its next call.
const char* fauxAscii_FSA_TFibCommand(const _FIB* fib);
const char* fauxAscii_FSA_Usage(int32_t usage);    // "unknown"
const char* fauxAscii_FSA_Avail(uint32_t value);   // "unknown"
const char* fauxAscii_FSA_Access(uint32_t mode);   // "unknown"
const char* fauxAscii_OS_Whence(int value);        // "unknown"
const char* fauxAscii_OS_Type(int value);          // "unknown"
const char* fauxAscii_OS_Cmd(int value);           // "unknown"

// The room the mode and time texts need.
constexpr size_t FAUX_OS_MODE_TEXT_SIZE = 32;
constexpr size_t FAUX_OS_TIME_TEXT_SIZE = 32;
// " 0x%08lx tgu ld rwxrwxrwx" with "-" for each clear bit, in `buffer`
// (`size` bytes, cut to fit); returns `buffer`.
char* fauxAscii_OS_mode(char* buffer, size_t size, unsigned long mode);
// The local calendar text of `time` without its line end; returns `buffer`.
char* fauxAscii_OS_time_t(char* buffer, size_t size, time_t time);
// "unknown" in `buffer`; returns `buffer`.
char* fauxAscii_OS_dki_ctype(char* buffer, size_t size, int type);
