/*
 * Sets up and tears down one communication record; the constructor's failure path and the
 * destructor share release().
 */
#include "fsaapi/context/FauxCommContext.h"

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/sync/FaosSemaphore.h"

#include "platform/Kernel.h"

#include <initializer_list>

namespace {

// Shared by every record in the process, so a second record's channels continue the numbering.
std::atomic<uint32_t> aifChannelIds{0};

} // namespace

FAUX_COMM_CONTEXT::FAUX_COMM_CONTEXT()
{
    try {
        aifMutex = faos_CreateMutex("aif");
        for (FAUX_AIF_CHANNEL& channel : aifChannels) {
            channel.Index = faux_NextWrappingId(aifChannelIds);
            channel.WakeSemaphore = faos_CreateSemaphore();
            channel.DoneSemaphore = faos_CreateSemaphore();
        }
    } catch (FSA_STATUS) {
        // A constructor that throws never has its destructor run, so what was already made must be
        // freed here.
        release();
        throw;
    }
}

FAUX_COMM_CONTEXT::~FAUX_COMM_CONTEXT()
{
    // -1 marks a record that was given no descriptor.
    if (fd >= 0)
        Platform::current().close(fd);
    release();
}

void FAUX_COMM_CONTEXT::release()
{
    // A mutex or semaphore that cannot be destroyed is only leaked.
    for (FAUX_AIF_CHANNEL& channel : aifChannels) {
        for (CSemaHandle** semaphore : {&channel.WakeSemaphore, &channel.DoneSemaphore}) {
            // Each handle has its own try, so one failure neither skips the rest nor escapes the
            // destructor.
            try {
                faos_DestroySemaphore(*semaphore);
            } catch (FSA_STATUS) {
            }
            *semaphore = nullptr;
        }
    }
    try {
        faos_DestroyMutex(aifMutex);
    } catch (FSA_STATUS) {
    }
    aifMutex = nullptr;
}
