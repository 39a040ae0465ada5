// The chunk-list trace and the mirrored-pair ordering of RAID 10 requests:
// each pair holds, as far as the drives allow, one solid-state drive and
// one spinning drive, the solid-state drive first.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorChunkSpecTrace.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorDriveAddresses.h"

#include <utility>

void printChunkSpec(const std::vector<ChunkSpec>& chunks)
{
    QorTracePrintf("[");
    // Group 0 is assumed to be open from the start, so groups 0, 0, 1, 1 print as two bracketed
    // pairs on two lines. A list that begins with another group prints an empty bracket first, and
    // an empty list prints "[]".
    uint64_t group = 0;
    for (const ChunkSpec& chunk : chunks) {
        if (chunk.group != group) {
            QorTracePrintf("]\n[");
            group = chunk.group;
        }
        QorTracePrintf("(%d-%d)", static_cast<int>(chunk.channelID), static_cast<int>(chunk.deviceID));
    }
    QorTracePrintf("]");
}

bool QorAdapter::isSSD(const ChunkSpec& chunk)
{
    // An address that finds nothing, or something other than a QorHardDrive, counts as spinning.
    // The class check must come before the static_cast below, which verifies nothing itself.
    RaidObject* object = getObject(qorDeviceAddress(getAddr().getAdapterID(), chunk.channelID, chunk.deviceID));
    if (object == nullptr || !object->isInstanceOf("QorHardDrive"))
        return false;
    return static_cast<QorHardDrive*>(object)->nonSpinning;
}

Ret QorAdapter::sortChunkSpecForTandril(std::vector<ChunkSpec>& chunks)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::sortChunkSpecForTandril()");
    Ret ret(0);
    // An odd count cannot be split into pairs; it is refused before the list is touched, so the
    // caller gets its order back unchanged.
    if (chunks.size() % 2 != 0) {
        ret.ReturnCode = -2;
        ret.SignedReturnValue = 1;
        return ret;
    }
    // A stable sort by device id: one pass per entry over every adjacent
    // pair, swapping only a strictly greater left id.
    for (size_t pass = 0; pass < chunks.size(); ++pass) {
        for (size_t i = 0; i + 1 < chunks.size(); ++i) {
            if (static_cast<uint32_t>(chunks[i].deviceID) > static_cast<uint32_t>(chunks[i + 1].deviceID))
                std::swap(chunks[i], chunks[i + 1]);
        }
    }
    QorTracePrintf("The sorted list according to device ids ");
    QorTracePrintf("[");
    std::vector<ChunkSpec> solidState;
    std::vector<ChunkSpec> spinning;
    // Splitting after the sort keeps each of the two lists in device-id order.
    for (const ChunkSpec& chunk : chunks) {
        QorTracePrintf("(%d-%d)", static_cast<int>(chunk.channelID), static_cast<int>(chunk.deviceID));
        (isSSD(chunk) ? solidState : spinning).push_back(chunk);
    }
    QorTracePrintf("]");

    chunks.clear();
    size_t nextSolid = 0;
    size_t nextSpinning = 0;
    auto append = [&chunks](ChunkSpec chunk) {
        // The size before the push gives the pair number: entries 0 and 1 get group 0, entries 2
        // and 3 get group 1. Any group the caller had set is overwritten.
        chunk.group = chunks.size() / 2;
        chunks.push_back(chunk);
    };
    // Taking one of each per turn keeps mixed pairs aligned until one list runs out; the rest then
    // pair among themselves. Solid-state 2 and 4 with spinning 1 and 3 become (2,1) and (4,3);
    // solid-state 1, 2, 3 with spinning 4 become (1,4) and (2,3).
    while (nextSolid < solidState.size() || nextSpinning < spinning.size()) {
        if (nextSolid < solidState.size())
            append(solidState[nextSolid++]);
        if (nextSpinning < spinning.size())
            append(spinning[nextSpinning++]);
    }
    return ret;
}
