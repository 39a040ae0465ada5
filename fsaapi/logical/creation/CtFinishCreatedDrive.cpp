/*
 * Runs the follow-up steps on a drive that already exists, carrying the first failure along
 * instead of undoing anything. A failed naming skips exposing and the job, but clearing, filling
 * the address and the cache settings do not depend on it. The cache status is kept apart and wins
 * at the end.
 */
#include "fsaapi/logical/creation/CtFinishCreatedDrive.h"

#include "fsaapi/ctrequests/adapter/CtConfigRequests.h"
#include "fsaapi/ctrequests/logical/CtDriveRecordRequests.h"
#include "fsaapi/ctrequests/logical/FsaCtrOsChange.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/events/AifEventParsing.h"
#include "fsaapi/logical/changes/CtClearFileSystem.h"
#include "fsaapi/logical/changes/FsaContainerCacheSettings.h"
#include "fsaapi/logical/changes/FsaContainerOps.h"

#include <algorithm>
#include <cstring>

FSA_STATUS CtFinishCreatedDrive(FSAAPI_CONTEXT* context, uint32_t number, tag_FSA_CONTAINER* address,
                                const CtAfterCreate& after)
{
    CT_ReConfig(context, 1);
    FSA_STATUS result = FSA_STS_SUCCESS;
    if (after.name != nullptr) {
        unsigned char label[CT_LABEL_SIZE] = {};
        // A name of CT_LABEL_SIZE bytes or more is cut and has no terminating zero; a shorter one
        // is zero-padded.
        std::memcpy(label, after.name, std::min(std::strlen(after.name), sizeof label));
        result = CT_SetName(context, number, label);
    }
    if (after.noBuild == 0)
        CT_ClearFileSystem(context, number, 0);
    if (result == FSA_STS_SUCCESS && after.expose)
        result = FsaExposeCtrToOs(context, number, after.noBuild != 0 ? 1 : 0);
    PopulateContainerContents(address, context, number);
    FSA_STATUS cacheStatus = FSA_STS_SUCCESS;
    if (after.cache != nullptr && (after.cache[0] != 0 || after.cache[1] != 0))
        cacheStatus = FsaContainerSetCacheParams(context->m_hAdapter, number, after.cache);
    if (result == FSA_STS_SUCCESS && after.noBuild == 0 && after.initOperation != 0) {
        // The job is addressed through *address, so this must stay after
        // PopulateContainerContents.
        const tag_FSA_CONTAINER made = *address;
        result = FsaContainer(context->m_hAdapter, &made, after.initOperation, nullptr);
    }
    return cacheStatus != FSA_STS_SUCCESS ? cacheStatus : result;
}
