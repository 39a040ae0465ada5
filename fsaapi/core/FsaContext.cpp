/*
 * Builds an adapter context with a cleared information record and its three internal mutexes, and
 * takes it down again. During destruction a buffer or list is released before the mutex that
 * guards it is destroyed, because the release still locks that mutex.
 */
#include "fsaapi/core/FsaContext.h"

#include <cstdlib>
#include <cstring>

namespace {

// A destructor is noexcept by default, so a status thrown out of it would end the process.
void destroyQuietly(CMutexHandle* mutex)
{
    try {
        faos_DestroyMutex(mutex);
    } catch (FSA_STATUS) {
        // A mutex that cannot be destroyed is only leaked.
    }
}

} // namespace

FSAAPI_CONTEXT::FSAAPI_CONTEXT()
{
    std::memset(&m_generalInfo, 0, sizeof m_generalInfo);
    m_containerUidMutex = faos_CreateMutex("uid");
    m_aifQueueMutex = faos_CreateMutex("aifQueue");
    m_scratchMutex = faos_CreateMutex("scratch");
}

FSAAPI_CONTEXT::~FSAAPI_CONTEXT()
{
    destroyQuietly(m_apiMutex);
    releaseScratch();
    destroyQuietly(m_scratchMutex);
    try {
        m_aifQueueMutex->waitForAndGetMutex();
        m_aifQueue.clear();
        m_aifQueueMutex->releaseMutex();
    } catch (FSA_STATUS) {
        // The queue is emptied even when its mutex fails.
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
    // Without a mutex the buffer is freed unlocked.
    if (m_scratchMutex == nullptr) {
        std::free(m_scratch);
        m_scratch = nullptr;
        return;
    }
    m_scratchMutex->waitForAndGetMutex();
    std::free(m_scratch);
    m_scratch = nullptr;
    m_scratchMutex->releaseMutex();
}
