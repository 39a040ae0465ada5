// One member of a logical drive to create or change: an extent (start and
// size in blocks) on one physical drive, a whole existing array, or a whole
// existing logical drive when the new drive is a RAID volume built of
// logical drives. The setters keep the three kinds apart.
//
// IDs use the unset value of Addr (0x7fffffff); 0 is a valid ID.
#pragma once

#include "RaidLib/types/ModelTypes.h"

#include <cstdint>

// The C record a member can be built from; all fields 32-bit.
struct chunkspec {
    uint32_t logicalID;
    uint32_t channelID;
    uint32_t deviceID;
    uint32_t start;
    uint32_t size;
    uint32_t group;
    uint32_t type;
};

class ChunkSpec {
public:
    ChunkSpec() { reset(); }
    // `logicalID` is unset.
    ChunkSpec(unsigned long channelID, unsigned long deviceID, unsigned long long start,
              unsigned long long size, unsigned long group, EnumChunkType type,
              unsigned long arrayID);
    // The seven fields widened without sign extension; `arrayID` unset.
    explicit ChunkSpec(chunkspec record);

    // IDs unset; start, size, group and type 0.
    void reset();
    // Each stores its ID(s); a set ID makes the other kinds unset (for the
    // drive, only when both channel and device are set).
    void setLogicalID(unsigned long id);
    void setHardDriveID(unsigned long channel, unsigned long device);
    void setArrayID(unsigned long id);

    uint64_t logicalID;
    uint64_t channelID;
    uint64_t deviceID;
    uint64_t arrayID;
    uint64_t start;  // first block of the extent
    uint64_t size;   // blocks of the extent
    // The back end hands members to the controller by increasing group and,
    // within a group, in list order.
    uint64_t group;
    EnumChunkType type;
};
