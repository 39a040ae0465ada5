#include "fsaapi/aif/AifChannel.h"

#include "fsaapi/base/sync/AifMutexHold.h"
#include "fsaapi/aif/AifStatuses.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/context/FauxCommContext.h"
#include "fsaapi/base/sync/FaosSemaphore.h"
#include "platform/Kernel.h"

#include <cerrno>
#include <cstring>

namespace {

constexpr unsigned POLL_MILLISECONDS = 50;
constexpr size_t GET_NEXT_RECORD_SIZE = 16;

FAUX_COMM_CONTEXT* channelsOf(FSAAPI_CONTEXT* context)
{
    if (context == nullptr || context->m_osComm == nullptr)
        FsaThrow(FSA_STS_UX_IOCTL_FAILED);
    return context->m_osComm;
}

// Takes the posts a semaphore still holds from an earlier use of the entry.
void drain(CSemaHandle* semaphore)
{
    while (semaphore->count() > 0)
        faos_WaitForSemaphore(semaphore, -1);
}

void pause() { Platform::sleepMilliseconds(POLL_MILLISECONDS); }

// The get's wait for the closer's release; the closed result.
int releasedByCloser(FAUX_AIF_CHANNEL* entry)
{
    faos_WaitForSemaphore(entry->WakeSemaphore, -1);
    return AIF_GET_CLOSED;
}

} // namespace

FAUX_AIF_CHANNEL* faos_OpenAIFReceiveChannel(FSAAPI_CONTEXT* context)
{
    FsaApiEntryExit trace("faos_OpenAIFReceiveChannel");
    if (context != nullptr && context->m_remote != 0)
        FsaThrow(FSA_STS_NOT_IMPLEMENTED);
    FAUX_COMM_CONTEXT* comm = channelsOf(context);
    AifMutexHold hold(comm->aifMutex);
    FAUX_AIF_CHANNEL* entry = nullptr;
    for (FAUX_AIF_CHANNEL& candidate : comm->aifChannels) {
        if (candidate.InUse == 0) {
            entry = &candidate;
            break;
        }
    }
    if (entry == nullptr) {
        trace.logToFile("all event channels of the adapter are in use");
        FsaThrow(FSA_STS_UX_IOCTL_FAILED);
    }
    entry->InUse = 1;
    uint32_t channelId = 0;
    if (Platform::current().ioctl(comm->fd, FSACTL_OPEN_GET_ADAPTER_FIB, &channelId) != 0) {
        const int error = errno;
        trace.logToFileV("FSACTL_OPEN_GET_ADAPTER_FIB failed: errno %d (%s)", error, std::strerror(error));
        entry->InUse = 0; // the entry stays free for a later open
        FsaThrow(FSA_STS_UX_IOCTL_FAILED);
    }
    drain(entry->WakeSemaphore);
    drain(entry->DoneSemaphore);
    entry->DriverChannelId = channelId;
    entry->CloseRequested = 0;
    entry->OwnerThread = std::this_thread::get_id();
    trace.logToFileV("channel entry %u holds driver channel %u", entry->Index, channelId);
    return entry;
}

void faos_CloseAIFReceiveChannel(FSAAPI_CONTEXT* context, FAUX_AIF_CHANNEL* entry)
{
    FsaApiEntryExit trace("faos_CloseAIFReceiveChannel");
    FAUX_COMM_CONTEXT* comm = channelsOf(context);
    if (entry == nullptr)
        return;
    {
        AifMutexHold hold(comm->aifMutex);
        entry->CloseRequested = 1;
    }
    if (entry->Busy != 0) {
        faos_SetSemaphore(entry->WakeSemaphore);
        faos_WaitForSemaphore(entry->DoneSemaphore, -1);
    }
    const uintptr_t channelId = entry->DriverChannelId;
    const bool failed =
        Platform::current().ioctl(comm->fd, FSACTL_CLOSE_GET_ADAPTER_FIB, reinterpret_cast<void*>(channelId)) != 0;
    const int error = errno;
    {
        AifMutexHold hold(comm->aifMutex);
        entry->DriverChannelId = 0;
        entry->CloseRequested = 0;
        entry->InUse = 0;
    }
    if (failed) {
        trace.logToFileV("FSACTL_CLOSE_GET_ADAPTER_FIB failed: errno %d (%s)", error, std::strerror(error));
        FsaThrow(FSA_STS_UX_IOCTL_FAILED);
    }
}

int faos_GetAIF(FSAAPI_CONTEXT* context, FAUX_AIF_CHANNEL* entry, int wait, _FIB* fib)
{
    FsaApiEntryExit trace("faos_GetAIF");
    FAUX_COMM_CONTEXT* comm = channelsOf(context);
    if (entry == nullptr || fib == nullptr)
        return AIF_GET_NOT_IN_USE;
    uint32_t channelId = 0;
    {
        AifMutexHold hold(comm->aifMutex);
        if (entry->InUse == 0)
            return AIF_GET_NOT_IN_USE;
        if (entry->CloseRequested != 0)
            return AIF_GET_CLOSED;
        entry->Busy = 1;
        entry->WaitFlag = wait != 0 ? 1 : 0;
        entry->OwnerThread = std::this_thread::get_id();
        channelId = entry->DriverChannelId;
    }

    int result = AIF_GET_EMPTY;
    for (;;) {
        unsigned char record[GET_NEXT_RECORD_SIZE] = {};
        FsaByteWriter out(record, sizeof record);
        out.u32(0, channelId);
        out.u32(4, 0); // never block in the driver
        out.u64(8, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(fib->bytes)));
        if (Platform::current().ioctl(comm->fd, FSACTL_GET_NEXT_ADAPTER_FIB, record) == 0) {
            result = AIF_GET_RECEIVED;
            break;
        }
        const int error = errno;
        if (entry->CloseRequested != 0) {
            result = releasedByCloser(entry);
            break;
        }
        if (error == EINVAL) {
            result = AIF_GET_CLOSED;
            pause();
            break;
        }
        if (error != EAGAIN) {
            trace.logToFileV("FSACTL_GET_NEXT_ADAPTER_FIB failed: errno %d (%s)", error, std::strerror(error));
            pause();
        }
        if (entry->CloseRequested != 0) {
            result = releasedByCloser(entry);
            break;
        }
        pause();
        pause();
        if (wait == 0) {
            result = AIF_GET_EMPTY;
            break;
        }
    }

    {
        AifMutexHold hold(comm->aifMutex);
        if (entry->CloseRequested != 0) {
            faos_SetSemaphore(entry->DoneSemaphore);
            result = AIF_GET_CLOSED;
        }
        entry->WaitFlag = 0;
        entry->Busy = 0;
    }
    pause();
    return result;
}
