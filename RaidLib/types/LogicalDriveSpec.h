// Everything needed to create a logical drive or change an existing one's
// layout: name, RAID level, stripe size, cache and initialisation settings
// and the ordered list of its members. Filled by the creating and modifying
// commands and by configuration playback, read by the back end.
#pragma once

#include "RaidLib/types/ChunkSpec.h"
#include "RaidLib/types/ModelTypes.h"

#include <cstdint>
#include <vector>

class LogicalDriveSpec {
public:
    static constexpr int NameSize = 32;

    // Level unset (0x7fffffff), stripe size 1, empty name.
    LogicalDriveSpec();
    LogicalDriveSpec(EnumRaidLevel raidLevel, EnumStripeSize stripeSize, const char* name);

    // Empties the members, stores level, stripe size and name and gives the
    // cache, initialisation and priority settings their defaults. The
    // settings from `blockSize` on keep their values.
    void reset(EnumRaidLevel raidLevel, EnumStripeSize stripeSize, const char* name);
    void reset();
    // Keeps at most 31 characters; null gives an empty name.
    void setName(const char* text);
    // Appends ChunkSpec(channelID, deviceID, start, size, group, type,
    // arrayID).
    void addChunk(unsigned long channelID, unsigned long deviceID, unsigned long long start,
                  unsigned long long size, unsigned long group, EnumChunkType type,
                  unsigned long arrayID);

    char name[NameSize];
    std::vector<ChunkSpec> chunks;
    EnumRaidLevel raidLevel;
    EnumStripeSize stripeSize;
    int32_t readCache;       // 1 off, 2 on
    int32_t writeCache;      // 1 write through, 2 write back, 3 write back with battery
    int32_t ssdReadCache;    // 1 disabled, 2 enabled
    int32_t ssdWriteCache;   // 1 disabled, 2 enabled
    int32_t ssdWritePolicy;  // 0 not given, 1 WB, 2 instant WB, 3 WT, 4 WB with WT
    // 0 build, 1 clear, 2 quick, 3 none requested, 4 skip, 5 rapid parity
    // initialisation, 6 the controller's default parity initialisation.
    int32_t initMethod;
    EnumPriorityLevel taskPriority;  // 0 low, 1 medium, 2 high, 3 medium-high
    bool ssdCacheDrive;              // the drive is the SSD cache itself

    // Set by whoever fills this record for the back end it targets.
    int32_t blockSize = 0;           // bytes per block of the members: 512 or 4096
    int32_t driveKind = 0;           // 0, 2 ordinary; 1 the SSD cache
    int32_t sectors = 0;             // 32 or 63
    bool overProvisioning = false;
    int32_t dataLogicalDriveID = 0;  // the drive an SSD cache drive caches
    uint64_t usableBlocks = 0;       // 0 asks for the largest size
    int32_t parityGroupCount = 0;    // for the 50 and 60 families
};
