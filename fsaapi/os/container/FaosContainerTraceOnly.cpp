// The container entry points that have no work on this platform: each
// writes its line to the OS layer's debug file and gives its fixed answer.
#include "fsaapi/os/container/FaosContainerOs.h"

#include "fsaapi/base/tracing/FauxDebugFile.h"

namespace {

// The debug line of an entry point whose work this platform does not have.
void traceMissing(const char* function)
{
    // For faos_FillHandleArray the line reads "-- faos: faos_FillHandleArray() is missing".
    FsaUxDbgFilePrintf(FAUX_DBG_MISSED, 1, "-- %s: %s() is missing\n", "faos", function);
}

// The debug line of an entry point that only gives its fixed answer.
void traceEntry(const char* function, uint32_t ctr)
{
    FsaUxDbgFilePrintf(FAUX_DBG_DRIVER, 2, "-- %s: ctr=%u\n", function, ctr);
}

// The same for an entry point given a drive letter.
void traceLetter(const char* function, char letter)
{
    // The letter is printed as its character code, so 'C' appears as 67.
    FsaUxDbgFilePrintf(FAUX_DBG_DRIVER, 2, "-- %s: letter=%d\n", function, letter);
}

} // namespace

void faos_ExposeExtendedContainer(FSAAPI_CONTEXT* context, uint32_t ctr)
{
    traceEntry("faos_ExposeExtendedContainer", ctr);
    (void)context;
}

// The answer is -1 with a maximum of 0, so a caller that looks only at the maximum also finds no
// room to extend. A null `max` is accepted.
int faos_GetMaxExtensionForFileSys(FSAAPI_CONTEXT* context, uint32_t ctr, uint64_t* max)
{
    traceEntry("faos_GetMaxExtensionForFileSys", ctr);
    (void)context;
    if (max != nullptr)
        *max = 0;
    return -1;
}

int faos_DoesFileSystemNotTakeUpFullContainer(FSAAPI_CONTEXT* context, uint32_t ctr, int usage)
{
    traceEntry("faos_DoesFileSystemNotTakeUpFullContainer", ctr);
    (void)context;
    (void)usage;
    return 0;
}

// Unlike most of its neighbours this one leaves no debug line, and neither do the two drive tests
// below it.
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

// Nothing is allocated here, so faos_FreeHandleArray has nothing to release and the two need not
// be called in pairs.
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

// Returning from this call does not mean that data has reached the disk; only the debug line is
// written.
void faos_FlushDataOnContainer(FSAAPI_CONTEXT* context, uint32_t ctr)
{
    (void)context;
    (void)ctr;
    traceMissing("faos_FlushDataOnContainer");
}

// Container I/O goes on between this call and faos_ResumeContainerIO, so code placed between the
// two must not count on a quiet container.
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
    traceEntry("faos_CtrIsSystemDevice", ctr);
    (void)context;
    return 0;
}

int faos_DrvLtrIsSystemDevice(FSAAPI_CONTEXT* context, char letter)
{
    traceLetter("faos_DrvLtrIsSystemDevice", letter);
    (void)context;
    return 0;
}

// The overloads are told apart by argument type alone: a char selects this drive letter form, a
// uint32_t the container form. A plain int converts equally well to both, so such a call does not
// compile without a cast.
int faos_CtrIsSystemBootDevice(FSAAPI_CONTEXT* context, char letter)
{
    traceLetter("faos_CtrIsSystemBootDevice", letter);
    (void)context;
    return 0;
}

int faos_CtrIsSystemBootDevice(FSAAPI_CONTEXT* context, uint32_t ctr)
{
    traceEntry("faos_CtrIsSystemBootDevice", ctr);
    (void)context;
    return 0;
}

int faos_CtrIsSystemBootDevice(FSAAPI_CONTEXT* context, uint32_t ctr, uint32_t drive)
{
    traceEntry("faos_CtrIsSystemBootDevice", ctr);
    (void)context;
    (void)drive;
    return 0;
}

// The answer is 1 for every number, even one beyond the adapter's limit. The range test is the
// comparison with faos_ContainerLimit.
int faos_CtrValid(FSAAPI_CONTEXT* context, uint32_t ctr)
{
    traceEntry("faos_CtrValid", ctr);
    (void)context;
    return 1;
}

// The null record means there is nothing to carry to faos_CtrChangeComplete, which takes it and
// frees nothing. Callers must not read null as a failure.
FAOS_CTR_CHANGE_BASE* faos_PrepareCtrForChange(FSAAPI_CONTEXT* context, uint32_t ctr)
{
    traceEntry("faos_PrepareCtrForChange", ctr);
    (void)context;
    return nullptr;
}
