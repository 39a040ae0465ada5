// The chunk list of a logical drive to create, written to the back end's
// trace file: each RAID group in brackets, each extent as (channel-device).
#pragma once

#include "RaidLib/types/ChunkSpec.h"

#include <vector>

void printChunkSpec(const std::vector<ChunkSpec>& chunks);
