#include "fsaapi/os/debug/FauxDebugPrinters.h"

#include "common/records/aacraid/AacFibLayout.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/base/tracing/FsaCodeNames.h"
#include "fsaapi/os/container/FaosContainerOs.h"
#include "fsaapi/base/tracing/FauxDebugFile.h"
#include "platform/Kernel.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

namespace FibCommand = StructureLayouts::AacLayout::FibCommand;

struct FAUX_NAME {
    int32_t code;
    const char* name;
};

// The FIB commands the debug lines name; the names are the code-name
// table's.
constexpr uint32_t NamedFibCommands[] = {
    FibCommand::TestCommandResponse,
    FibCommand::TestAdapterCommand,
    FibCommand::LastTestCommand,
    FibCommand::ReinitHostNormCommandQueue,
    FibCommand::ReinitHostHighCommandQueue,
    FibCommand::ReinitHostHighRespQueue,
    FibCommand::ReinitHostNormRespQueue,
    FibCommand::ReinitAdapNormCommandQueue,
    FibCommand::ReinitAdapHighCommandQueue,
    FibCommand::ReinitAdapHighRespQueue,
    FibCommand::ReinitAdapNormRespQueue,
    FibCommand::InterfaceShutdown,
    FibCommand::DmaCommandFib,
    FibCommand::StartProfile,
    FibCommand::TermProfile,
    FibCommand::SpeedTest,
    FibCommand::TakeABreakPt,
    FibCommand::RequestPerfData,
    FibCommand::SetInterruptDefTimer,
    FibCommand::SetInterruptDefCount,
    FibCommand::GetInterruptDefStatus,
    FibCommand::LastCommCommand,
    FibCommand::NuFileSystem,
    FibCommand::UFS,
    FibCommand::HostFileSystem,
    FibCommand::LastFileSystemCommand,
    FibCommand::ContainerCommand,
    FibCommand::ClusterCommand,
    FibCommand::ScsiPortCommand,
    FibCommand::AifRequest,
    FibCommand::CheckRevision,
    FibCommand::FsaHostShutdown,
    FibCommand::RequestAdapterInfo,
    FibCommand::IsAdapterPaused,
    FibCommand::LastMiscCommand,
};

constexpr FAUX_NAME StructTypeNames[] = {{1, "TFib"}, {2, "TQe"}, {3, "TCtPerf"}};

constexpr FAUX_NAME UsageNames[] = {
    {FSA_CU_NONE, "FSA_CU_NONE"},
    {FSA_CU_RESERVED1, "FSA_CU_RESERVED1"},
    {FSA_CU_MULTI_PARTTN, "FSA_CU_MULTI_PARTTN"},
    {FSA_CU_NOT_AVAILABLE, "FSA_CU_NOT_AVAILABLE"},
    {FSA_CU_UNKNOWN, "FSA_CU_UNKNOWN"},
    {FSA_CU_RESERVED2, "FSA_CU_RESERVED2"},
    {FSA_CU_SNAPSHOT_DEAD, "FSA_CU_SNAPSHOT_DEAD"},
    {FSA_CU_NTFS, "FSA_CU_NTFS"},
    {FSA_CU_FAT, "FSA_CU_FAT"},
    {FSA_CU_HPFS, "FSA_CU_HPFS"},
    {FSA_CU_BUSY, "FSA_CU_BUSY"},
    {FSA_CU_NETWARE, "FSA_CU_NETWARE"},
    {FSA_CU_UX_VALID, "FSA_CU_UX_VALID"},
    {FSA_CU_UX_OPEN, "FSA_CU_UX_OPEN"},
    {FSA_CU_UX_DELETED, "FSA_CU_UX_DELETED"},
    {FSA_CU_UX_UNMAPPED, "FSA_CU_UX_UNMAPPED"},
    {FSA_CU_UX_UNKNOWN, "FSA_CU_UX_UNKNOWN"},
};

constexpr FAUX_NAME AvailNames[] = {
    {1, "FSA_AVL_UNKNOWN"}, {2, "FSA_AVL_READ_ONLY"}, {3, "FSA_AVL_READ_WRITE"}};

constexpr FAUX_NAME AccessNames[] = {
    {0, "FSA_ACC_READ_ONLY"},       {1, "FSA_ACC_READ_WRITE"},        {2, "FSA_ACC_LL_READ_ONLY"},
    {3, "FSA_ACC_LL_READ_WRITE"},   {4, "FSA_ACC_SNAPSHOT"},          {5, "FSA_ACC_LL_SNAPSHOT"},
    {6, "FSA_ACC_UTILITY"},         {7, "FSA_ACC_UNKNOWN"},           {8, "FSA_AAC_CLUSTER_MANAGER"},
    {9, "FSA_AAC_LL_CLUSTER_MANAGER"},
};

constexpr FAUX_NAME WhenceNames[] = {{0, "SEEK_SET"}, {1, "SEEK_CUR"}, {2, "SEEK_END"}};
constexpr FAUX_NAME LockTypeNames[] = {{0, "F_RDLCK"}, {1, "F_WRLCK"}, {2, "F_UNLCK"}};
constexpr FAUX_NAME LockCommandNames[] = {{6, "F_SETLK"}, {5, "F_GETLK"}};

// The one lookup of every name table: `fallback` for a code it lacks.
template <size_t N>
const char* nameOf(const FAUX_NAME (&table)[N], int64_t code, const char* fallback)
{
    for (const FAUX_NAME& row : table)
        if (row.code == code)
            return row.name;
    return fallback;
}

// The CT subcommand names cover the codes below this one.
constexpr uint32_t CtSubcommandCount = 258;

const char* text(const char* title) { return title != nullptr ? title : ""; }
const char* trueFalse(uint32_t value) { return value != 0 ? "TRUE" : "FALSE"; }

} // namespace

const char* fauxAscii_FSA_FIBStructType(uint32_t type)
{
    return nameOf(StructTypeNames, type, "unknown STRUCT_TYPES");
}

const char* fauxAscii_FSA_FIBCommand(uint32_t command)
{
    for (uint32_t named : NamedFibCommands)
        if (named == command)
            return FSA_API_XLATE_FIB_CMD(command);
    return "unknown FIB_COMMAND";
}

const char* fauxAscii_FSA_TFibCommand(const _FIB* fib)
{
    thread_local char name[64];
    name[0] = '\0';
    if (fib == nullptr)
        return name;
    const FsaByteReader in(fib->bytes, sizeof fib->bytes);
    if (in.u8(FIB_STRUCT_TYPE) != 1 || in.u16(FIB_COMMAND) != ContainerCommand)
        return name;
    const uint16_t size = in.u16(FIB_SIZE);
    if (size == 480) {
        const uint32_t subcommand = in.u32(36);
        if (subcommand < CtSubcommandCount)
            return FSA_API_XLATE_CT_SUBCMD(subcommand);
        std::snprintf(name, sizeof name, "[unknown CTCOMMAND:%d]", static_cast<int>(subcommand));
    } else if (size == 12) {
        const uint32_t vmCommand = in.u32(32);
        if (vmCommand == 1)
            return "VM_NameServe";
        std::snprintf(name, sizeof name, "[unknown MNTINFO:VMCOMMAND:%d]", static_cast<int>(vmCommand));
    } else {
        std::snprintf(name, sizeof name, "[unknown TFib, Header.Size:%d]", size);
    }
    return name;
}

const char* fauxAscii_FSA_Usage(int32_t usage) { return nameOf(UsageNames, usage, "unknown"); }
const char* fauxAscii_FSA_Avail(uint32_t value) { return nameOf(AvailNames, value, "unknown"); }
const char* fauxAscii_FSA_Access(uint32_t mode) { return nameOf(AccessNames, mode, "unknown"); }
const char* fauxAscii_OS_Whence(int value) { return nameOf(WhenceNames, value, "unknown"); }
const char* fauxAscii_OS_Type(int value) { return nameOf(LockTypeNames, value, "unknown"); }
const char* fauxAscii_OS_Cmd(int value) { return nameOf(LockCommandNames, value, "unknown"); }

char* fauxAscii_OS_mode(char* buffer, size_t size, unsigned long mode)
{
    if (buffer == nullptr || size == 0)
        return buffer;
    auto bit = [mode](unsigned long mask, char set) { return (mode & mask) != 0 ? set : '-'; };
    std::snprintf(buffer, size, " 0x%08lx %c%c%c %c%c %c%c%c%c%c%c%c%c%c", mode, bit(0x200, 't'), bit(0x400, 'g'),
                  bit(0x800, 'u'), bit(0xA000, 'l'), bit(0x4000, 'd'), bit(0x100, 'r'), bit(0x80, 'w'), bit(0x40, 'x'),
                  bit(0x20, 'r'), bit(0x10, 'w'), bit(0x8, 'x'), bit(0x4, 'r'), bit(0x2, 'w'), bit(0x1, 'x'));
    return buffer;
}

char* fauxAscii_OS_time_t(char* buffer, size_t size, time_t time)
{
    if (buffer == nullptr || size == 0)
        return buffer;
    char calendar[64] = {};
    if (ctime_r(&time, calendar) == nullptr)
        calendar[0] = '\0';
    calendar[std::strcspn(calendar, "\n")] = '\0';
    std::snprintf(buffer, size, "%s", calendar);
    return buffer;
}

char* fauxAscii_OS_dki_ctype(char* buffer, size_t size, int type)
{
    (void)type;
    if (buffer != nullptr && size != 0)
        std::snprintf(buffer, size, "%s", "unknown");
    return buffer;
}

void fauxPrint_FIB(uint64_t module, int level, const char* title, const _FIB* fib)
{
    if (fib == nullptr)
        return;
    const FsaByteReader in(fib->bytes, sizeof fib->bytes);
    const uint16_t command = in.u16(FIB_COMMAND);
    FsaUxDbgFilePrintf(module, level, "-- %s: Size=%d, StructType=%s, Command=%s:%s\n", text(title), in.u16(FIB_SIZE),
                       fauxAscii_FSA_FIBStructType(in.u8(FIB_STRUCT_TYPE)), fauxAscii_FSA_FIBCommand(command),
                       fauxAscii_FSA_TFibCommand(fib));
}

void fauxPrint_UnixQueryDisk(uint64_t module, int level, const char* title, const UNIX_QUERY_DISK* query)
{
    if (query == nullptr)
        return;
    FsaUxDbgFilePrintf(module, level,
                       "%s: ctr=%d, Instance=%d, Bus=%d, Target=%d, Lun=%d, Valid=%s, Locked=%s, Deleted=%s\n",
                       text(title), query->containerNumber, query->instance, query->bus, query->target, query->lun,
                       trueFalse(query->valid), trueFalse(query->locked), trueFalse(query->deleted));
}

void fauxPrint_REVISION(uint64_t module, int level, const char* title, const FSA_REVISION* revision)
{
    if (revision == nullptr)
        return;
    FsaUxDbgFilePrintf(module, level, "-- %s: BN=%d, dash=%d, type=%d, minor=%d, major=%d\n", text(title),
                       static_cast<int>(revision->BN), revision->dash, revision->type, revision->minor,
                       revision->major);
}

void fauxPrint_OS_dirent(uint64_t module, int level, const char* title, const struct dirent* entry)
{
    if (entry == nullptr)
        return;
    char name[sizeof entry->d_name + 1] = {};
    std::memcpy(name, entry->d_name, strnlen(entry->d_name, sizeof entry->d_name));
    FsaUxDbgFilePrintf(module, level, "-- %s: ino_t=%lu, d_off=%lu, d_reclen=%lu, d_name='%s'\n", text(title),
                       static_cast<unsigned long>(entry->d_ino), static_cast<unsigned long>(entry->d_off),
                       static_cast<unsigned long>(entry->d_reclen), name);
}

void fauxPrint_OS_StatStruct(uint64_t module, int level, const char* title, const struct stat* info)
{
    if (info == nullptr)
        return;
    const char* heading = text(title);
    const int width = static_cast<int>(std::strlen(heading));
    char mode[FAUX_OS_MODE_TEXT_SIZE];
    FsaUxDbgFilePrintf(module, level,
                       "-- %s: st_dev=%lu, st_ino=%lu, st_mode=%s, st_nlink=%lu, st_uid=%lu, st_gid=%lu,\n", heading,
                       static_cast<unsigned long>(info->st_dev), static_cast<unsigned long>(info->st_ino),
                       fauxAscii_OS_mode(mode, sizeof mode, info->st_mode), static_cast<unsigned long>(info->st_nlink),
                       static_cast<unsigned long>(info->st_uid), static_cast<unsigned long>(info->st_gid));
    FsaUxDbgFilePrintf(module, level, "   %*.*s  st_rdev=%lu, st_size=%lu, st_blksize=%lu, st_blocks=%lu,\n", width,
                       width, "", static_cast<unsigned long>(info->st_rdev), static_cast<unsigned long>(info->st_size),
                       static_cast<unsigned long>(info->st_blksize), static_cast<unsigned long>(info->st_blocks));
    char accessed[FAUX_OS_TIME_TEXT_SIZE];
    char modified[FAUX_OS_TIME_TEXT_SIZE];
    char changed[FAUX_OS_TIME_TEXT_SIZE];
    FsaUxDbgFilePrintf(module, level, "   %*.*s  st_atim=%s, st_mtim=%s, st_ctim=%s\n", width, width, "",
                       fauxAscii_OS_time_t(accessed, sizeof accessed, info->st_atime),
                       fauxAscii_OS_time_t(modified, sizeof modified, info->st_mtime),
                       fauxAscii_OS_time_t(changed, sizeof changed, info->st_ctime));
}

void fauxPrint_OS_FStatStruct(uint64_t module, int level, const char* title, int descriptor)
{
    struct stat info;
    if (Platform::current().fstat(descriptor, info) != 0)
        return;
    fauxPrint_OS_StatStruct(module, level, title, &info);
}

void fauxPrint_OS_FileLock(uint64_t module, int level, const char* title, int command, const struct flock* lock)
{
    if (lock == nullptr)
        return;
    FsaUxDbgFilePrintf(module, level,
                       "-- %s: psd=%d, cmd=%s, l_type=%s, l_whence=%s, l_start=%ld, l_len=%ld, l_pid=%ld\n",
                       text(title), static_cast<int>(Platform::current().processId()), fauxAscii_OS_Cmd(command),
                       fauxAscii_OS_Type(lock->l_type), fauxAscii_OS_Whence(lock->l_whence),
                       static_cast<long>(lock->l_start), static_cast<long>(lock->l_len),
                       static_cast<long>(lock->l_pid));
}

void fauxPrint_OS_dk_cfio(uint64_t module, int level, const char* title, const void* record)
{
    (void)module;
    (void)level;
    (void)title;
    (void)record;
}
