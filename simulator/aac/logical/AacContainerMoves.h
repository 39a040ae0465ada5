// Renumbering a logical drive of a simulated adapter (CT_MOVE_CONTAINER,
// parameters: the drive's number and the number it takes): the firmware
// moves the whole drive, so that everything it keeps of it answers at the
// new number: its partitions (their owner field, the upper drive's number
// in a leg's partitions, the leg's number where an upper drive names it),
// its unique identifier, its description, its state and label, its cache
// settings, its place in the logical-device lists and among the adapter's
// containers. A number no drive takes gives 60, a number another drive
// takes (or beyond the adapter's numbers) 61; a move taken gives 64 and
// moves the configuration age on.
#pragma once

#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/logical/AacContainerCache.h"
#include "simulator/aac/logical/AacContainerInfo.h"
#include "simulator/aac/logical/AacLogicalDriveCommands.h"
#include "simulator/aac/logical/AacPartitionTable.h"

#include <memory>

namespace Sim {

// The statuses of a move: taken, no drive at the number, the number it
// would take taken (or beyond the adapter's numbers).
enum : uint32_t {
    AacMoveDone = 64,
    AacMoveNoSource = 60,
    AacMoveTargetTaken = 61,
};

// The models a move renumbers a drive in: the partition table's always, and
// each other one the adapter has (null: one it has none of).
struct AacMovedModels {
    AacPartitionTableModel* table;
    AacContainerInfoModel* info = nullptr;
    AacLogicalDriveModel* states = nullptr;
    AacContainerCacheModel* cache = nullptr;
};

// Drive `from` moved to `to` on `adapter`, in every model given.
AacContainerAnswer moveContainer(AacAdapter& adapter, const AacMovedModels& models, uint32_t from, uint32_t to);

struct AacContainerMoves {
    // Answers the renumbering on `adapter`, which keeps the handler, over
    // the models given (all kept by the adapter's handlers as well).
    static void install(AacAdapter& adapter, AacPartitionTable& table, AacContainerInfo& info,
                        std::shared_ptr<AacLogicalDriveModel> states, AacContainerCache& cache);
};

} // namespace Sim
