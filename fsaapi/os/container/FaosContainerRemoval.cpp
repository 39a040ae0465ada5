// A container's usage by the host, the records and driver calls that
// bracket its removal or change, and the mount test.
#include "fsaapi/os/container/FaosContainerOs.h"

#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/context/FauxCommContext.h"
#include "fsaapi/base/tracing/FauxDebugFile.h"
#include "fsaapi/os/container/FauxDiskQuery.h"
#include "platform/Kernel.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>

namespace {

// A driver that stays busy gets five calls with four waits between them, so a removal can hold its
// caller for about four seconds before it fails.
constexpr int DeleteTries = 5;
constexpr unsigned DeleteRetryMilliseconds = 1000;
constexpr size_t MtabPiece = 1023;

} // namespace

// The driver's flags can be set together, so the order of the tests decides: locked wins over
// deleted, and deleted over valid. A number at or beyond the limit gives FSA_CU_NONE without
// asking the driver, while a failed query throws instead of giving a usage.
FSA_CONTAINER_USAGE faos_CtrGetUsage(FSAAPI_CONTEXT* context, uint32_t ctr)
{
    FsaApiEntryExit trace("faos_CtrGetUsage");
    if (ctr >= faos_ContainerLimit(context))
        return FSA_CU_NONE;
    UNIX_QUERY_DISK query{};
    int error = 0;
    if (!faux_QueryDisk(context, ctr, query, error)) {
        FsaUxDbgFilePrintf(FAUX_DBG_IOCTL, 1, "-- faos_CtrGetUsage, Failed ioctl:FSACTL_QUERY_DISK, errno=%d:%s\n",
                           error, std::strerror(error));
        FsaThrow(FSA_STS_UX_IOCTL_FAILED);
    }
    if (query.locked != 0)
        return FSA_CU_UX_OPEN;
    if (query.deleted != 0)
        return FSA_CU_UX_DELETED;
    if (query.valid != 0)
        return query.unmapped != 0 ? FSA_CU_UX_UNMAPPED : FSA_CU_UX_VALID;
    return FSA_CU_UX_UNKNOWN;
}

// The record returned here belongs to the caller until it is handed to faos_CtrRemovalComplete,
// which deletes it. A null or remote context gets a null record and no usage test, and the
// completion accepts that null.
FAOS_CTR_REMOVE_BASE* faos_PrepareCtrForRemoval(FSAAPI_CONTEXT* context, uint32_t ctr, int permanent, int force)
{
    FsaApiEntryExit trace("faos_PrepareCtrForRemoval");
    (void)permanent;
    if (context == nullptr || context->m_remote != 0)
        return nullptr;
    // With force set the usage is not even queried, so neither an open disk nor a failing query
    // can stop the preparation.
    if (force == 0 && faos_CtrGetUsage(context, ctr) == FSA_CU_UX_OPEN)
        FsaThrow(FSA_STS_UX_DISK_OPEN);
    return new FAOS_CTR_REMOVE_BASE{ctr, force != 0 ? 1u : 0u};
}

void faos_CtrRemovalComplete(FSAAPI_CONTEXT* context, uint32_t ctr, int failed, FAOS_CTR_REMOVE_BASE* record)
{
    FsaApiEntryExit trace("faos_CtrRemovalComplete");
    // Taking ownership first frees the record on every way out, the early returns and the throws
    // included. The caller must not use or delete it afterwards.
    const std::unique_ptr<FAOS_CTR_REMOVE_BASE> owned(record);
    // A removal that did not happen leaves the container where it is: the
    // driver must not drop it and its disk stays with the host.
    if (context == nullptr || context->m_remote != 0 || failed != 0)
        return;
    if (context->m_osComm == nullptr)
        FsaThrow(FSA_STS_UX_IOCTL_FAILED);
    for (int attempt = 1;; ++attempt) {
        // The argument is built anew for each try, so nothing a failed call left in it reaches the
        // next one.
        unsigned char argument[UNIX_DELETE_DISK_SIZE] = {};
        FsaByteWriter out(argument, sizeof argument);
        out.u32(0, 0);
        out.u32(4, ctr);
        if (Platform::current().ioctl(context->m_osComm->fd, FSACTL_DELETE_DISK, argument) == 0)
            break;
        // errno is saved at once because the calls that follow, the trace among them, may
        // overwrite it.
        const int error = errno;
        // Only EBUSY is worth another try. A different error, or EBUSY on the fifth try, falls
        // through to the trace and the throw.
        if (error == EBUSY && attempt < DeleteTries) {
            Platform::sleepMilliseconds(DeleteRetryMilliseconds);
            continue;
        }
        FsaUxDbgFilePrintf(FAUX_DBG_IOCTL, 1,
                           "-- faos_CtrRemovalComplete, Failed ioctl:FSACTL_DELETE_DISK, errno=%d:%s\n", error,
                           std::strerror(error));
        FsaThrow(FSA_STS_UX_IOCTL_FAILED);
    }
    // Reached only after the driver has accepted the deletion, so the host's disk is never dropped
    // for a container the driver still keeps.
    faux_UnExposeCtrToOs(context, ctr);
}

// The container is exposed and its partition table read again whether or not the change failed.
// The record is freed here and may be null, as faos_PrepareCtrForChange gives it.
void faos_CtrChangeComplete(FSAAPI_CONTEXT* context, uint32_t ctr, int failed, FAOS_CTR_CHANGE_BASE* record)
{
    FsaApiEntryExit trace("faos_CtrChangeComplete");
    (void)failed;
    const std::unique_ptr<FAOS_CTR_CHANGE_BASE> owned(record);
    faos_ExposeCtrToOs(context, ctr, 0);
}

int faos_RestoreDriveLetters(FSAAPI_CONTEXT* context, const tag_FSA_CONTAINER* container)
{
    FsaApiEntryExit trace("faos_RestoreDriveLetters");
    if (container != nullptr)
        faos_ExposeCtrToOs(context, container->containerNumber, 1);
    return 1;
}

// This is a plain substring test: "/dev/sdb" is also found in a line for "/dev/sdb1". An empty
// text, or a table that does not open, counts as not mounted.
int faos_ContainerIsMounted(const char* text)
{
    FsaApiEntryExit trace("faos_ContainerIsMounted");
    if (text == nullptr || text[0] == '\0')
        return 0;
    const std::string wanted(text);
    Platform::Kernel& kernel = Platform::current();
    FauxDescriptor mtab(kernel.open(Platform::path("/etc/mtab"), O_RDONLY));
    if (!mtab.valid())
        return 0;
    // The end of each piece is kept in front of the next one, so that a
    // match across two pieces is found as well.
    std::string window;
    char piece[MtabPiece + 1];
    for (;;) {
        std::memset(piece, 0, sizeof piece);
        const ssize_t got = kernel.read(mtab.get(), piece, MtabPiece);
        if (got <= 0)
            return 0;
        window.append(piece, static_cast<size_t>(got));
        if (window.find(wanted) != std::string::npos)
            return 1;
        // One character less than the text is enough to catch a match split between pieces. For
        // the eight characters of "/dev/sdb", a first piece of 1023 bytes loses 1016 and keeps 7.
        // The window thus stays small however long the table is.
        if (window.size() >= wanted.size())
            window.erase(0, window.size() - (wanted.size() - 1));
    }
}
