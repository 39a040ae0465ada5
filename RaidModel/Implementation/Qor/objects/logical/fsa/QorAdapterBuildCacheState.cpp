// The last phases of a firmware-API controller's child building: the
// SSD cache pool's state (background coherency check, dirty data) and the
// error-tunable profile.
#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/objects/controller/fsa/QorAdapterChildBuilder.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "fsaapi/ctrequests/adapter/CtAdapterSettings.h"

void QorAdapterChildBuilder::readCachePoolState()
{
    if (controller.getFeature(featTembraSupport) == 0)
        return;
    // The background coherency-check status from the cache drives just
    // built, then the dirty-data flag; neither answer is a failure of the
    // build.
    controller.setTembraBgCoherencyCheckStatus();
    (void)controller.isTembraHasDirtyData();
}

void QorAdapterChildBuilder::readErrorTunableProfile()
{
    if (controller.getFeature(featErrorTunable) != 1)
        return;
    uint32_t profile = 0;
    const FSA_STATUS status = FsaGetErrorTunableProfileID(controller.getAdapterHandle(), &profile);
    if (status == FSA_STS_SUCCESS)
        controller.setErrorTunableProfileID(static_cast<EnumErrorTunableProfile>(profile));
    else
        QorErrorPrintf(SourceFile, __LINE__, "FsaGetErrorTunableProfileID() failed with fsaStatus: %d",
                       static_cast<int>(status));
}
