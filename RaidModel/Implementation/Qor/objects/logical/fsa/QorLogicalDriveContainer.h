// The firmware-API container identifier of a logical drive: the one its
// cached container description holds, or an identifier naming no
// container when the drive has no description (the firmware API then
// refuses the call).
#pragma once

#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorLogicalDriveInfo.h"
#include "fsaapi/base/FsaTypes.h"

inline tag_FSA_CONTAINER containerOf(const QorLogicalDriveInfo* info)
{
    const FSA_CONTAINER_INFO_EXTND* c = info != nullptr ? info->getContainerInfo() : nullptr;
    if (c == nullptr)
        return tag_FSA_CONTAINER{FSA_CONTAINER_NONE, 0, 0};
    return c->container;
}
