// Resetting the adapter through the SCSI host files of its driver.
#include "fsaapi/os/container/FaosContainerOs.h"

#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/context/FauxCommContext.h"
#include "fsaapi/os/container/FauxDiskQuery.h"
#include "platform/Kernel.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

bool exists(const std::string& path)
{
    struct stat info {};
    return Platform::current().stat(path, info) == 0;
}

// Writes `bytes` to the reset file `path`: 1, or 162 when it cannot be
// opened or does not take the bytes (no reset was asked).
FSA_STATUS writeReset(const std::string& path, const char* bytes, size_t length)
{
    Platform::Kernel& kernel = Platform::current();
    FauxDescriptor file(kernel.open(path, O_WRONLY));
    if (!file.valid())
        return FSA_STS_UX_RESET_FILE_OPEN;
    const ssize_t written = kernel.write(file.get(), bytes, length);
    if (written != static_cast<ssize_t>(length))
        return FSA_STS_UX_RESET_FILE_OPEN;
    return FSA_STS_SUCCESS;
}

} // namespace

FSA_STATUS faux_ResetController(FSAAPI_CONTEXT* context)
{
    FsaApiEntryExit trace("faux_ResetController");
    if (context == nullptr || context->m_osComm == nullptr || context->m_osComm->scsiHostNumber < 0)
        return FSA_STS_NOT_SUPPORTED;
    const int host = context->m_osComm->scsiHostNumber;
    char path[64];
    std::snprintf(path, sizeof path, "/sys/class/scsi_host/host%d/reset_host", host);
    const std::string hostFile = Platform::path(path);
    if (exists(hostFile))
        return writeReset(hostFile, "!", 2);
    std::snprintf(path, sizeof path, "/proc/scsi/aacraid/%d", host);
    const std::string procFile = Platform::path(path);
    if (exists(procFile))
        return writeReset(procFile, "reset_host!", 12);
    // Neither file: this driver offers no reset, and none took place.
    return FSA_STS_NOT_SUPPORTED;
}

FSA_STATUS faos_ResetController(FSAAPI_CONTEXT* context)
{
    FsaApiEntryExit trace("faos_ResetController");
    return faux_ResetController(context);
}
