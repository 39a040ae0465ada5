// The back end's chunk: a Chunk that also keeps the firmware's partition
// information of its stretch, so that the XML of a firmware-API
// configuration carries the partition's firmware fields. Chunks come in
// pairs of the same geometry: one below the consumer, one below the
// provider.
#pragma once

#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "fsaapi/logical/info/FsaContainerInfo.h"

class Array;
class LogicalDrive;
class QorAdapter;
class QorBasicLogicalDrive;
class QorHardDrive;

class QorChunk : public Chunk {
public:
    // A stretch a logical drive uses. `info` may be null (all firmware
    // fields read 0); a dead partition type (2, 4, 5, 7) makes the state
    // inconsistent (2), a partition being rebuilt (3) rebuilding (1).
    QorChunk(const FSA_PARTITION_INFO* info, RaidObject* provider, LogicalDrive* consumer,
             unsigned long long start, unsigned long long size, EnumChunkType type, unsigned long group,
             EnumChunkState state, unsigned long groupPosition, unsigned long groupSize);
    // A stretch an array uses (for `logicalDrive`).
    QorChunk(const FSA_PARTITION_INFO* info, RaidObject* provider, Array* consumer, LogicalDrive* logicalDrive,
             unsigned long long start, unsigned long long size, EnumChunkType type, unsigned long group,
             EnumChunkState state, unsigned long groupPosition, unsigned long groupSize);
    // A copy of `source` linking `consumer` and `provider` of another
    // controller (the controller argument is not used).
    QorChunk(QorAdapter* adapter, const QorChunk* source, QorBasicLogicalDrive* consumer, RaidObject* provider);
    ~QorChunk() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    void writeTo(Writer* writer) const override;
    void writeToXML(Writer* writer) const override;

    const FSA_PARTITION_INFO& getPartitionInfo() const { return partitionInfo; }
    // The bad blocks of the partition.
    uint32_t getBadBlockCount() const { return partitionInfo.partitionExtra; }

    // True for the partition types of a dead partition.
    static bool isDeadPartitionType(uint32_t type);

private:
    FSA_PARTITION_INFO partitionInfo{};
};
