#include "fsaapi/aif/AifThread.h"

#include "fsaapi/aif/AifChannel.h"
#include "fsaapi/aif/AifDispatch.h"
#include "fsaapi/base/sync/AifMutexHold.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/context/FauxCommContext.h"
#include "fsaapi/base/sync/FaosSemaphore.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t START_WAIT_MILLISECONDS = 180000;

void destroySemaphore(CSemaHandle*& semaphore)
{
    CSemaHandle* doomed = semaphore;
    semaphore = nullptr;
    try {
        faos_DestroySemaphore(doomed);
    } catch (FSA_STATUS) {
        // A semaphore that cannot be destroyed is only leaked.
    }
}

// The opener's side of the start handshake. The thread answers once it has
// its channel (a post of the started semaphore) or ends when it cannot get
// one (a post of the done semaphore, left for the stop to take).
int waitForThreadAnswer(FSAAPI_CONTEXT* context)
{
    // While the cache-change notification is on the thread does not post:
    // the OS layer's bounded wait then ends the start with 490.
    if (context->m_cacheChanged != 0)
        return faos_WaitForSemaphore(context->m_threadStartedSemaphore, START_WAIT_MILLISECONDS);
    for (;;) {
        if (context->m_threadStartedSemaphore->count() > 0) {
            faos_WaitForSemaphore(context->m_threadStartedSemaphore, -1);
            return 1;
        }
        if (context->m_threadDoneSemaphore->count() > 0) {
            destroySemaphore(context->m_threadStartedSemaphore);
            return 0;
        }
        faos_SwitchThread();
    }
}

// The thread's channel, opened on its first wait. The open and the check of
// the stop request are made under the "aif" mutex, which the stop takes to
// collect the channel: either the stop finds the channel and closes it, or
// this sees the stop and opens none.
FAUX_AIF_CHANNEL* threadChannel(FSAAPI_CONTEXT* context)
{
    FAUX_AIF_CHANNEL* channel = context->m_threadChannel;
    if (channel != nullptr)
        return channel;
    AifMutexHold hold(context->m_osComm->aifMutex);
    if (context->m_threadStopRequested != 0)
        return nullptr;
    channel = faos_OpenAIFReceiveChannel(context);
    context->m_threadChannel = channel;
    return channel;
}

// The oldest AIF the context holds in its own queue, if any.
bool takeQueuedFib(FSAAPI_CONTEXT* context, _FIB* fib)
{
    AifMutexHold hold(context->m_aifQueueMutex);
    if (context->m_aifQueue.empty())
        return false;
    const std::vector<unsigned char>& oldest = context->m_aifQueue.front();
    std::memset(fib->bytes, 0, sizeof fib->bytes);
    std::memcpy(fib->bytes, oldest.data(), std::min(oldest.size(), sizeof fib->bytes));
    context->m_aifQueue.pop_front();
    return true;
}

} // namespace

int AIF_StartThreadProcessing(FSAAPI_CONTEXT* context)
{
    FsaApiEntryExit trace("AIF_StartThreadProcessing");
    if (context->m_threadStarted != 0)
        return 1;
    if (context->m_remote == 0)
        context->m_threadChannel = nullptr;
    context->m_threadStarted = 1;
    try {
        context->m_stopSemaphore = faos_CreateSemaphore();
        context->m_threadDoneSemaphore = faos_CreateSemaphore();
        if (context->m_callerOwnsEventThread != 0)
            return 1;
        context->m_threadStartedSemaphore = faos_CreateSemaphore();
        context->m_threadId = static_cast<uint64_t>(faos_CreateThread(AIF_FibThreadProcessing, context));
    } catch (FSA_STATUS) {
        // No thread runs: nothing is left to stop.
        destroySemaphore(context->m_threadStartedSemaphore);
        destroySemaphore(context->m_threadDoneSemaphore);
        destroySemaphore(context->m_stopSemaphore);
        context->m_threadStarted = 0;
        throw;
    }
    const int started = waitForThreadAnswer(context);
    if (started == 0)
        trace.logToFile("the event thread ended without an event channel");
    return started;
}

void AIF_StopThreadProcessing(FSAAPI_CONTEXT* context)
{
    FsaApiEntryExit trace("AIF_StopThreadProcessing");
    context->m_threadStopRequested = 1;
    if (context->m_remote != 0) {
        if (context->m_stopSemaphore != nullptr)
            faos_SetSemaphore(context->m_stopSemaphore);
    } else if (context->m_osComm != nullptr) {
        FAUX_AIF_CHANNEL* channel = nullptr;
        {
            AifMutexHold hold(context->m_osComm->aifMutex);
            channel = context->m_threadChannel.exchange(nullptr);
        }
        if (channel != nullptr) {
            try {
                faos_CloseAIFReceiveChannel(context, channel);
            } catch (FSA_STATUS) {
                // The entry is free and the thread's get released all the same.
            }
        }
    }
    if (context->m_threadDoneSemaphore != nullptr)
        faos_WaitForSemaphore(context->m_threadDoneSemaphore, -1);
    if (context->m_callerOwnsEventThread == 0)
        destroySemaphore(context->m_threadStartedSemaphore);
    destroySemaphore(context->m_stopSemaphore);
    destroySemaphore(context->m_threadDoneSemaphore);
    context->m_threadStarted = 0;
    context->m_threadStopRequested = 0;
}

void* AIF_FibThreadProcessing(void* argument)
{
    FSAAPI_CONTEXT* context = static_cast<FSAAPI_CONTEXT*>(argument);
    CSemaHandle* done = context->m_threadDoneSemaphore;
    {
        FsaApiEntryExit trace("AIF_FibThreadProcessing");
        _FIB fib;
        for (;;) {
            std::memset(fib.bytes, 0, sizeof fib.bytes);
            bool received = false;
            try {
                received = InternalWaitAndGetAsyncFib(context, &fib);
            } catch (...) {
                received = false; // no channel: the thread has nothing to wait on
            }
            if (!received)
                break;
            try {
                AIF_ParseAndProcessFib(context, nullptr, &fib);
            } catch (...) {
                // A failed decode or callback is dropped; the next AIF follows.
            }
        }
    }
    // The last touch of the context's state: after this post the closer may free it.
    try {
        faos_SetSemaphore(done);
    } catch (FSA_STATUS) {
    }
    return nullptr;
}

bool AdapterWaitAndGetAsyncFib(FSAAPI_CONTEXT* context, _FIB* fib)
{
    FsaApiEntryExit trace("AdapterWaitAndGetAsyncFib");
    if (context->m_threadStopRequested != 0 || context->m_threadStarted == 0)
        return false;
    context->m_threadWaiting = 1;
    struct WaitingMark {
        FSAAPI_CONTEXT* context;
        ~WaitingMark() { context->m_threadWaiting = 0; }
    } mark{context};
    FAUX_AIF_CHANNEL* channel = threadChannel(context);
    if (channel == nullptr)
        return false;
    // The first post releases the opener; the count never grows past one.
    CSemaHandle* started = context->m_threadStartedSemaphore;
    if (context->m_cacheChanged == 0 && context->m_callerOwnsEventThread == 0 && started != nullptr &&
        started->count() == 0)
        faos_SetSemaphore(started);
    if (takeQueuedFib(context, fib))
        return true;
    return faos_GetAIF(context, channel, 1, fib) == AIF_GET_RECEIVED;
}

bool InternalWaitAndGetAsyncFib(FSAAPI_CONTEXT* context, _FIB* fib)
{
    FsaApiEntryExit trace("InternalWaitAndGetAsyncFib");
    return AdapterWaitAndGetAsyncFib(context, fib);
}
