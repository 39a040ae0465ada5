#include "fsaapi/os/FauxCommContext.h"

#include "fsaapi/core/FsaStatus.h"

#include "platform/Kernel.h"

FAUX_COMM_CONTEXT::FAUX_COMM_CONTEXT() : aifMutex(faos_CreateMutex("aif")) {}

FAUX_COMM_CONTEXT::~FAUX_COMM_CONTEXT()
{
    if (fd >= 0)
        Platform::current().close(fd);
    try {
        faos_DestroyMutex(aifMutex);
    } catch (FSA_STATUS) {
        // A mutex that cannot be destroyed is only leaked.
    }
}
