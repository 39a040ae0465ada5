#include "fsaapi/context/FsaContext.h"

#include "fsaapi/context/CTaskCallbackManager.h"
#include "fsaapi/context/FauxCommContext.h"
#include "fsaapi/base/sync/FaosMutex.h"
#include "fsaapi/base/sync/FaosSemaphore.h"

#include <cstdlib>
#include <cstring>

namespace {

void destroyQuietly(CMutexHandle* mutex)
{
    try {
        faos_DestroyMutex(mutex);
    } catch (FSA_STATUS) {
        // A mutex that cannot be destroyed is only leaked.
    }
}

void destroyQuietly(CSemaHandle*& semaphore)
{
    try {
        faos_DestroySemaphore(semaphore);
    } catch (FSA_STATUS) {
    }
    semaphore = nullptr;
}

} // namespace

FSAAPI_CONTEXT::FSAAPI_CONTEXT()
{
    std::memset(&m_generalInfo, 0, sizeof m_generalInfo);
    m_containerUidMutex = faos_CreateMutex("uid");
    m_aifQueueMutex = faos_CreateMutex("aifQueue");
    m_scratchMutex = faos_CreateMutex("scratch");
    m_taskCallbacks = std::make_shared<CTaskCallbackManager>();
}

FSAAPI_CONTEXT::~FSAAPI_CONTEXT()
{
    // Blink workers read through this context: stop and wait for them before
    // anything they use goes.
    m_blinkManager.reset();
    m_taskCallbacks.reset(); // removes every entry first
    // What an event machinery that was never stopped leaves (no thread runs
    // by now: the close stops the thread it started).
    destroyQuietly(m_threadStartedSemaphore);
    destroyQuietly(m_threadDoneSemaphore);
    destroyQuietly(m_stopSemaphore);
    destroyQuietly(m_apiMutex);
    releaseScratch();
    destroyQuietly(m_scratchMutex);
    try {
        m_aifQueueMutex->waitForAndGetMutex();
        m_aifQueue.clear();
        m_aifQueueMutex->releaseMutex();
    } catch (FSA_STATUS) {
        m_aifQueue.clear();
    }
    destroyQuietly(m_aifQueueMutex);
    m_containerUids.clear();
    destroyQuietly(m_containerUidMutex);
    std::free(m_connectorMap);
    delete m_osComm;
}

void FSAAPI_CONTEXT::releaseScratch()
{
    if (m_scratch.load() == nullptr)
        return;
    if (m_scratchMutex == nullptr) {
        std::free(m_scratch.exchange(nullptr));
        return;
    }
    m_scratchMutex->waitForAndGetMutex();
    std::free(m_scratch.exchange(nullptr));
    m_scratchMutex->releaseMutex();
}
