#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/logical/info/FsaContainerInfo.h"

void FsaInitContainerInfo(FSA_CONTAINER_INFO_EXTND* info)
{
    for (tag_FSA_CONTAINER* related : {&info->morphContainer, &info->morphSource, &info->morphDestination,
                                       &info->morphLinkA, &info->morphLinkB, &info->morphLinkC, &info->mirrorPartner,
                                       &info->parentContainer, &info->snapshotSource})
        related->containerNumber = FSA_CONTAINER_NONE;
    for (uint32_t* word : {&info->mirrorStatus, &info->chunkSize, &info->slaveHalfOfMirror, &info->raid5IsNotRedundant,
                           &info->hasDriveMembers, &info->specialFlagMask, &info->morphStatus,
                           &info->usedAsBootContainer, &info->notConfigured, &info->fileSysCanBeExpanded,
                           &info->partitionNotTakeUpFullDisk, &info->raid5InitiallyRedundant, &info->orphanMorph,
                           &info->usedAsSystemContainer, &info->containerIsQuickInit, &info->containerIsUnconfig,
                           &info->pmEnabled, &info->pmTimer1, &info->pmTimer2, &info->pmTimer3})
        *word = 0;
    info->maxFileSysExtension = 0;
    info->containerUsage = 3;
}

void DebugPrintContainerInfo(const char* /*text*/, const FSA_CONTAINER_INFO_EXTND* /*info*/)
{
    FsaApiEntryExit trace("DebugPrintContainerInfo");
}
