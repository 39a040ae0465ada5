#include "fsaapi/core/FsaContext.h"

#include <cstdlib>
#include <cstring>

FSAAPI_CONTEXT::FSAAPI_CONTEXT()
{
    std::memset(&m_generalInfo, 0, sizeof m_generalInfo);
    m_scratchMutex = faos_CreateMutex(nullptr);
}

FSAAPI_CONTEXT::~FSAAPI_CONTEXT()
{
    try {
        faos_DestroyMutex(m_apiMutex);
    } catch (FSA_STATUS) {
    }
    releaseScratch();
    try {
        faos_DestroyMutex(m_scratchMutex);
    } catch (FSA_STATUS) {
    }
    std::free(m_connectorMap);
    delete m_osComm;
}

void FSAAPI_CONTEXT::releaseScratch()
{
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
