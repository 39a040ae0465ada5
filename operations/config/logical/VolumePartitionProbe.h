// Reads, without changing anything, which partition table headers a
// logical drive's volume carries, so that a deletion can record what it
// is about to invalidate and an undo can check what it put back.
#pragma once

#include "schema/logical/LogicalDrive.h"

namespace VolumePartitionProbe {

// The valid GUID partition table headers of the volume: the primary at
// block 1 and the backup it names (the same shape the invalidation of the
// headers reports).
Schema::LogicalDrive::SpoiledGPT validGptHeaders(Schema::LogicalDrive& drive);

// Every header of `expected` reads valid again.
bool gptHeadersValid(Schema::LogicalDrive& drive, const Schema::LogicalDrive::SpoiledGPT& expected);

} // namespace VolumePartitionProbe
