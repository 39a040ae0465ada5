/*
 * Asks the driver where a container's disk is and offers the small disk helpers built around that
 * answer. A query goes out as a zeroed byte record with preset fields and comes back decoded into
 * UNIX_QUERY_DISK, or as a stand-by record when the ioctl fails. Names are checked before they
 * enter a /dev path, and FauxDescriptor closes what was opened.
 */
#include "fsaapi/os/container/FauxDiskQuery.h"

#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/context/FauxCommContext.h"
#include "fsaapi/base/tracing/FauxDebugFile.h"
#include "fsaapi/os/debug/FauxDebugPrinters.h"
#include "platform/Kernel.h"

#include <cerrno>
#include <fcntl.h>

FauxDescriptor::~FauxDescriptor() { close(); }

int FauxDescriptor::close()
{
    if (fd_ < 0)
        return 0;
    const int result = Platform::current().close(fd_);
    // Marks the descriptor as closed, so the destructor after an explicit close does not close a
    // number the kernel may have given out again.
    fd_ = -1;
    return result;
}

bool faux_QueryDisk(FSAAPI_CONTEXT* context, uint32_t ctr, UNIX_QUERY_DISK& query, int& error)
{
    if (context == nullptr || context->m_osComm == nullptr)
        FsaThrow(FSA_STS_UX_IOCTL_FAILED);
    unsigned char argument[UNIX_QUERY_DISK_SIZE] = {};
    FsaByteWriter out(argument, sizeof argument);
    out.u32(0, ctr);
    // These offsets are the bus, target, lun and instance read back below.
    for (size_t offset : {4u, 8u, 12u, 28u})
        out.u32(offset, 0xFFFFFFFFu);
    error = 0;
    if (Platform::current().ioctl(context->m_osComm->fd, FSACTL_QUERY_DISK, argument) != 0) {
        error = errno;
        // Callers still trace the record after a failure, so it is filled with the container's
        // number and -1 for the address.
        query = UNIX_QUERY_DISK{static_cast<int32_t>(ctr), -1, -1, -1, 0, 0, 0, -1, {}, 0};
        return false;
    }
    const FsaByteReader in = out.reader();
    query.containerNumber = in.s32(0);
    query.bus = in.s32(4);
    query.target = in.s32(8);
    query.lun = in.s32(12);
    query.valid = in.u32(16);
    query.locked = in.u32(20);
    query.deleted = in.u32(24);
    query.instance = in.s32(28);
    in.copy(32, query.diskName, sizeof query.diskName);
    // The driver's name may fill the whole field, so the terminator is forced.
    query.diskName[sizeof query.diskName - 1] = '\0';
    query.unmapped = in.u32(44);
    return true;
}

void faux_TraceQueryDisk(const char* title, const UNIX_QUERY_DISK& query)
{
    fauxPrint_UnixQueryDisk(FAUX_DBG_DRIVER, 3, title, &query);
}

bool faux_IsPlainDiskName(const std::string& name)
{
    if (name.empty() || name.size() > 31 || name == "." || name == "..")
        return false;
    // Blanks are refused along with control characters. Bytes from 0x80 up pass, because the
    // comparison is unsigned.
    for (unsigned char c : name)
        if (c == '/' || c < 0x21 || c == 0x7F)
            return false;
    return true;
}

void faux_ReadOneByteOfDisk(const std::string& name)
{
    if (!faux_IsPlainDiskName(name))
        return;
    FauxDescriptor disk(Platform::current().open(Platform::path("/dev/" + name), O_RDONLY));
    if (!disk.valid())
        return;
    unsigned char byte = 0;
    (void)Platform::current().read(disk.get(), &byte, 1);
}
