/*
 * Builds, relinks and serialises chunks that hold a private copy of a firmware partition record.
 * Both constructors that take a record use it twice: stateFor lets it override the state the
 * caller gave before the base Chunk is built, and copyOf then stores it by value. The copying
 * constructor takes state and record from an existing chunk and only changes what the chunk is
 * linked to. writeTo later emits the stored record after the base fields, so what is written
 * reflects the record as it was at construction.
 */
#include "RaidModel/Implementation/Qor/objects/logical/QorChunk.h"

#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/serialisation/Writer.h"

#include <cstring>

namespace {

// The record outranks the caller: type 4 with a given state of any kind yields
// CHUNK_STATE_INCONSISTENT, while a type that is neither dead nor FSA_FPT_REBUILD leaves `given`
// as it was. It is a free function working on the raw pointer because it runs while the base class
// is being initialised, before partitionInfo exists.
EnumChunkState stateFor(const FSA_PARTITION_INFO* info, EnumChunkState given)
{
    if (info == nullptr)
        return given;
    if (QorChunk::isDeadPartitionType(info->partitionType))
        return CHUNK_STATE_INCONSISTENT;
    if (info->partitionType == FSA_FPT_REBUILD)
        return CHUNK_STATE_REBUILDING;
    return given;
}

// Copying by value means the chunk does not depend on the caller's record staying alive. The
// value-initialised copy is what a null `info` returns, so the accessors and writeTo need no null
// check.
FSA_PARTITION_INFO copyOf(const FSA_PARTITION_INFO* info)
{
    FSA_PARTITION_INFO copy{};
    if (info != nullptr)
        std::memcpy(&copy, info, sizeof copy);
    return copy;
}

} // namespace

bool QorChunk::isDeadPartitionType(uint32_t type)
{
    return type == 2 || type == 4 || type == 5 || type == 7;
}

QorChunk::QorChunk(const FSA_PARTITION_INFO* info, RaidObject* provider, LogicalDrive* consumer,
                   unsigned long long start, unsigned long long size, EnumChunkType type, unsigned long group,
                   EnumChunkState state, unsigned long groupPosition, unsigned long groupSize)
    : Chunk(provider, consumer, start, size, type, group, stateFor(info, state), groupPosition, groupSize),
      partitionInfo(copyOf(info))
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime,
                          "QorChunk::QorChunk( FSA_PARTITION_INFO *, ...)");
}

QorChunk::QorChunk(const FSA_PARTITION_INFO* info, RaidObject* provider, Array* consumer,
                   LogicalDrive* logicalDrive, unsigned long long start, unsigned long long size,
                   EnumChunkType type, unsigned long group, EnumChunkState state, unsigned long groupPosition,
                   unsigned long groupSize)
    : Chunk(provider, consumer, logicalDrive, start, size, type, group, stateFor(info, state), groupPosition,
            groupSize),
      partitionInfo(copyOf(info))
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime,
                          "QorChunk::QorChunk( RaidObject *pProviderIN, Array *pConsumerIN, ...)");
}

// State, geometry and partition record come from `source`, which must not be null. stateFor is not
// run again, since the source's state was already settled when it was built.
QorChunk::QorChunk(QorAdapter* /*adapter*/, const QorChunk* source, QorBasicLogicalDrive* consumer,
                   RaidObject* provider)
    : Chunk(*source), partitionInfo(source->partitionInfo)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime,
                          "QorChunk::QorChunk( QorAdapter *adapterIN, QorChunk *right)");
    address.setChannelID(source->getAddr().getChannelID());
    address.setDeviceID(source->getAddr().getDeviceID());
    // The links are replaced last because the base copy started from `source`, whose provider and
    // consumer belong to its own tree.
    setProvider(provider);
    setConsumer(consumer);
}

QorChunk::~QorChunk()
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime, "QorChunk::~QorChunk()");
}

// Answers for its own name first and then defers to Chunk, so lookups for either class name find
// this object.
bool QorChunk::isInstanceOf(const char* name) const
{
    return isClassName(name, "QorChunk") || Chunk::isInstanceOf(name);
}

const char* QorChunk::typeName() const
{
    return "QorChunk";
}

void QorChunk::writeTo(Writer* writer) const
{
    Chunk::writeTo(writer);
    // These fields follow the base chunk's own. For a chunk built without a record they are still
    // written, as zeros and false.
    writer->writeInt("fsaPartitionType", static_cast<int>(partitionInfo.partitionType));
    writer->writeInt("fsaPrimaryContainerType", static_cast<int>(partitionInfo.containerType));
    writer->writeUInt("fsaPrimaryContainerNum", partitionInfo.owner.containerNumber);
    writer->writeInt("fsaSecondaryContainerType", static_cast<int>(partitionInfo.containerType2));
    writer->writeUInt("fsaSecondaryContainerNum", partitionInfo.owner2.containerNumber);
    writer->writeBool("fsaReadOnly", partitionInfo.partitionReadOnly != 0);
    writer->writeBool("fsaMirrorSlaveSpace", partitionInfo.isNotFirstMember != 0);
    writer->writeUInt("fsaBadBlockCount", partitionInfo.partitionExtra);
}

void QorChunk::writeToXML(Writer* writer) const
{
    Chunk::writeToXML(writer);
}
