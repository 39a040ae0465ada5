/*
 * Answers from a set of providing drives, filled on the first question about a drive of this
 * controller; other drives are judged by their own chunks and leave the set untouched.
 */
#include "frontend/printers/FailedSegments.h"

#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/tree/NodeLists.h"

bool FailedSegments::has(HardDrive* drive) const
{
    if (drive == nullptr)
        return false;
    // A drive of another controller (or of none) is asked on its own.
    if (controller_ == nullptr || drive->getAdapter() != controller_) {
        for (Chunk* chunk : drive->getChunks())
            if (chunk->getChunkState() == 2)
                return true;
        return false;
    }
    // The set is a snapshot: chunk states that change after the walk go unnoticed. An empty set is
    // a valid result, hence the separate flag.
    if (!walked_) {
        for (RaidObject* node : breadthFirst(controller_, "LogicalDrive"))
            for (Chunk* chunk : static_cast<LogicalDrive*>(node)->enumerateChunks())
                if (chunk->getChunkState() == 2 && chunk->getProviderHardDrive() != nullptr)
                    drives_.insert(chunk->getProviderHardDrive());
        walked_ = true;
    }
    return drives_.count(drive) != 0;
}
