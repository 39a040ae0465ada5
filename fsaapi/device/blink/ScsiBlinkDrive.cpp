#include "fsaapi/device/blink/ScsiBlinkDrive.h"

#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/device/blink/FsaBlinkManager.h"

void SCSI_BlinkDrive(FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE* device, int seconds)
{
    FsaApiEntryExit trace("SCSI_BlinkDrive");
    // The manager lives from the adapter's open to its close; a context
    // without one has no workers to run a blink.
    const std::shared_ptr<FSA_BLINK_MANAGER> manager = context != nullptr ? context->m_blinkManager : nullptr;
    if (manager == nullptr)
        FsaThrow(FSA_STS_FAILURE);
    manager->BlinkDrive(context, device, seconds);
}
