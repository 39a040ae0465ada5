// The container entry points that have no work on this platform: each
// only writes its trace line and gives its fixed answer.
#include "fsaapi/os/FaosContainerOs.h"

#include "fsaapi/core/FsaApiEntryExit.h"

namespace {

// The trace of an entry point whose work this platform does not have.
void traceMissing(const char* function)
{
    FsaApiEntryExit trace(function);
    trace.logToFileV("-- %s: %s() is missing\n", "faos", function);
}

} // namespace

void faos_ExposeExtendedContainer(FSAAPI_CONTEXT* context, uint32_t ctr)
{
    FsaApiEntryExit trace("faos_ExposeExtendedContainer");
    (void)context;
    (void)ctr;
}

int faos_GetMaxExtensionForFileSys(FSAAPI_CONTEXT* context, uint32_t ctr, uint64_t* max)
{
    FsaApiEntryExit trace("faos_GetMaxExtensionForFileSys");
    (void)context;
    (void)ctr;
    if (max != nullptr)
        *max = 0;
    return -1;
}

int faos_DoesFileSystemNotTakeUpFullContainer(FSAAPI_CONTEXT* context, uint32_t ctr, int usage)
{
    FsaApiEntryExit trace("faos_DoesFileSystemNotTakeUpFullContainer");
    (void)context;
    (void)ctr;
    (void)usage;
    return 0;
}

void faos_updateDriveLetter(FSAAPI_CONTEXT* context, char letter)
{
    (void)context;
    (void)letter;
}

int faos_DriveIsSystemBootDevice(FSAAPI_CONTEXT* context, uint32_t drive)
{
    (void)context;
    (void)drive;
    return 0;
}

int faos_DriveIsSystemDevice(FSAAPI_CONTEXT* context, uint32_t drive)
{
    (void)context;
    (void)drive;
    return 0;
}

void faos_FillHandleArray(FSAAPI_CONTEXT* context)
{
    (void)context;
    traceMissing("faos_FillHandleArray");
}

void faos_FreeHandleArray(FSAAPI_CONTEXT* context)
{
    (void)context;
    traceMissing("faos_FreeHandleArray");
}

void faos_FlushDataOnContainer(FSAAPI_CONTEXT* context, uint32_t ctr)
{
    (void)context;
    (void)ctr;
    traceMissing("faos_FlushDataOnContainer");
}

void faos_PauseContainerIO(FSAAPI_CONTEXT* context, uint32_t ctr)
{
    (void)context;
    (void)ctr;
    traceMissing("faos_PauseContainerIO");
}

void faos_ResumeContainerIO(FSAAPI_CONTEXT* context, uint32_t ctr)
{
    (void)context;
    (void)ctr;
    traceMissing("faos_ResumeContainerIO");
}

int faos_CtrIsSystemDevice(FSAAPI_CONTEXT* context, uint32_t ctr)
{
    FsaApiEntryExit trace("faos_CtrIsSystemDevice");
    (void)context;
    (void)ctr;
    return 0;
}

int faos_DrvLtrIsSystemDevice(FSAAPI_CONTEXT* context, char letter)
{
    FsaApiEntryExit trace("faos_DrvLtrIsSystemDevice");
    (void)context;
    (void)letter;
    return 0;
}

int faos_CtrIsSystemBootDevice(FSAAPI_CONTEXT* context, char letter)
{
    FsaApiEntryExit trace("faos_CtrIsSystemBootDevice");
    (void)context;
    (void)letter;
    return 0;
}

int faos_CtrIsSystemBootDevice(FSAAPI_CONTEXT* context, uint32_t ctr)
{
    FsaApiEntryExit trace("faos_CtrIsSystemBootDevice");
    (void)context;
    (void)ctr;
    return 0;
}

int faos_CtrIsSystemBootDevice(FSAAPI_CONTEXT* context, uint32_t ctr, uint32_t drive)
{
    FsaApiEntryExit trace("faos_CtrIsSystemBootDevice");
    (void)context;
    (void)ctr;
    (void)drive;
    return 0;
}

int faos_CtrValid(FSAAPI_CONTEXT* context, uint32_t ctr)
{
    FsaApiEntryExit trace("faos_CtrValid");
    (void)context;
    (void)ctr;
    return 1;
}

FAOS_CTR_CHANGE_BASE* faos_PrepareCtrForChange(FSAAPI_CONTEXT* context, uint32_t ctr)
{
    FsaApiEntryExit trace("faos_PrepareCtrForChange");
    (void)context;
    (void)ctr;
    return nullptr;
}
