#include "fsaapi/partitions/CtPartitionRead.h"

#include "fsaapi/ctrequests/exchange/CtReadMemo.h"
#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr uint32_t CT_STATUS_PARTITION_OK = 68;
constexpr uint32_t CT_STATUS_TABLE_OK = 202;
constexpr uint32_t CT_STATUS_DISK_PARTITIONS_OK = 204;
constexpr FSA_STATUS FSA_STS_PARTITION_READ_FAILED = 39;

// The three answer generations of one request, newest first, with their
// record sizes.
struct Generation {
    uint32_t subcommand;
    uint32_t size;
};
using Generations = Generation[3];

constexpr Generations EntryGenerations = {
    {CT_GET_PARTITION_INFO_500, FSA_PARTITION_RECORD_SIZE},
    {CT_GET_PARTITION_INFO_2, FSA_PARTITION_RECORD_SIZE_2},
    {CT_GET_PARTITION_INFO, FSA_PARTITION_RECORD_SIZE_1},
};
constexpr Generations DiskGenerations = {
    {CT_GET_DISK_PARTITIONS_500, FSA_PARTITION_RECORD_SIZE},
    {CT_GET_DISK_PARTITIONS_2, FSA_PARTITION_RECORD_SIZE_2},
    {CT_GET_DISK_PARTITIONS, FSA_PARTITION_RECORD_SIZE_1},
};
constexpr Generations TableGenerations = {
    {CT_GET_PARTITION_TABLE_500, FSA_PARTITION_RECORD_SIZE},
    {CT_GET_PARTITION_TABLE_2, FSA_PARTITION_RECORD_SIZE_2},
    {CT_GET_PARTITION_TABLE, FSA_PARTITION_RECORD_SIZE_1},
};

// How a request that is not answered as wanted ends.
enum class OtherFailure {
    Raise,           // the exchange's failure is raised as it is
    JudgeByCtStatus, // only the CT status counts: every failure ends with 39
};

std::vector<unsigned char> allocate(size_t size)
{
    try {
        return std::vector<unsigned char>(size, 0);
    } catch (const std::bad_alloc&) {
        FsaThrow(FSA_STS_OUT_OF_MEMORY);
    }
}

// Reads `count` records with the newest generation that answers: a bad VM
// status (37) moves to the next older one. Older records are widened into
// the caller's 420-byte records with zeros.
void readRecords(FSAAPI_CONTEXT* context, const Generations& generations, uint32_t param0, Partition* partitions,
                 uint32_t count, uint32_t successStatus, OtherFailure otherFailure, bool zeroRequestData)
{
    if (partitions == nullptr && count != 0)
        FsaThrow(FSA_STS_BAD_PARAMETER);
    if (count > FSA_MAX_PARTITION_RECORDS)
        FsaThrow(FSA_STS_BAD_PARAMETER);
    if (count == 0)
        return;
    std::memset(partitions, 0, sizeof(Partition) * count);
    constexpr size_t generationCount = sizeof(Generations) / sizeof(Generation);
    for (size_t g = 0; g < generationCount; ++g) {
        const Generation& generation = generations[g];
        const uint32_t size = generation.size * count;
        const bool widen = generation.size != FSA_PARTITION_RECORD_SIZE;
        std::vector<unsigned char> older;
        if (widen)
            older = allocate(size);
        // A single record's cleared request block is a shared block of zeros.
        static const unsigned char SmallZeroRequest[FSA_PARTITION_RECORD_SIZE] = {};
        std::vector<unsigned char> zeros;
        const unsigned char* requestData = nullptr;
        if (zeroRequestData && size <= sizeof SmallZeroRequest) {
            requestData = SmallZeroRequest;
        } else if (zeroRequestData) {
            zeros = allocate(size);
            requestData = zeros.data();
        }
        unsigned char* answer = widen ? older.data() : partitions->bytes;
        uint32_t status = param0;
        const FSA_STATUS sent =
            CtRememberedConfigRead(context, generation.subcommand, &status, nullptr, answer, size, 0, requestData,
                                   zeroRequestData ? size : 0);
        const bool oldest = g + 1 == generationCount;
        if (sent == FSA_STS_CT_BAD_STATUS && !oldest)
            continue;
        if (sent != FSA_STS_SUCCESS) {
            if (otherFailure == OtherFailure::Raise)
                FsaThrow(sent);
            FsaThrow(FSA_STS_PARTITION_READ_FAILED);
        }
        if (status != successStatus)
            FsaThrow(FSA_STS_PARTITION_READ_FAILED);
        if (widen) {
            const FsaByteReader in(older.data(), older.size());
            for (uint32_t i = 0; i < count; ++i) {
                std::memset(partitions[i].bytes, 0, sizeof partitions[i].bytes);
                in.copy(static_cast<size_t>(i) * generation.size, partitions[i].bytes, generation.size);
            }
        }
        return;
    }
}

bool has64BitPartitions(const FSAAPI_CONTEXT* context)
{
    return FsaBit(context->m_generalInfo.fsaSupportedOptions3, FSA_OPT3_64BIT_SLICES);
}

// Without 64-bit partitions the 64-bit start and length are taken from
// their 32-bit forms; true when the record's own 64-bit values stand.
bool completePosition(const FSAAPI_CONTEXT* context, Partition& partition)
{
    if (has64BitPartitions(context))
        return true;
    partition.setStartSector(partition.startSector32());
    partition.setSectorCount(partition.sectorCount32());
    return false;
}

// Turns `count` records into cleared cache elements with the records at
// their start, tracing each one that has a place.
void toElements(const FSAAPI_CONTEXT* context, const FsaApiEntryExit& trace, const std::vector<Partition>& records,
                FSA_PARTITION_CACHE_ELEMENT* elements)
{
    for (size_t i = 0; i < records.size(); ++i) {
        FSA_PARTITION_CACHE_ELEMENT& element = elements[i];
        std::memset(&element, 0, sizeof element);
        element.partition = records[i];
        Partition& partition = element.partition;
        const bool supported = completePosition(context, partition);
        if (partition.startSector() == 0 && partition.sectorCount() == 0)
            continue;
        trace.logToFileV("%s: [i:%d] [%d] %llu %llu (%u %u)", supported ? "SUPP" : "NOT SUPP", static_cast<int>(i),
                         static_cast<int>(partition.slice()),
                         static_cast<unsigned long long>(partition.startSector()),
                         static_cast<unsigned long long>(partition.sectorCount()), partition.startSector32(),
                         partition.sectorCount32());
    }
}

std::vector<Partition> allocateRecords(uint32_t count)
{
    if (count > FSA_MAX_PARTITION_RECORDS)
        FsaThrow(FSA_STS_BAD_PARAMETER);
    try {
        return std::vector<Partition>(count);
    } catch (const std::bad_alloc&) {
        FsaThrow(FSA_STS_OUT_OF_MEMORY);
    }
}

} // namespace

void CT_GetPartitionInMemory(FSAAPI_CONTEXT* context, uint32_t entry, Partition* partition)
{
    FsaApiEntryExit trace("CT_GetPartitionInMemory");
    if (partition == nullptr)
        FsaThrow(FSA_STS_BAD_PARAMETER);
    readRecords(context, EntryGenerations, entry, partition, 1, CT_STATUS_PARTITION_OK, OtherFailure::Raise, true);
    const bool supported = completePosition(context, *partition);
    trace.logToFileV("%s: [TableOffset:%u] %llu %llu (%u %u)", supported ? "SUPP" : "NOT SUPP", entry,
                     static_cast<unsigned long long>(partition->startSector()),
                     static_cast<unsigned long long>(partition->sectorCount()), partition->startSector32(),
                     partition->sectorCount32());
}

void CT_GetDiskPartitions(FSAAPI_CONTEXT* context, uint32_t slice, Partition* partitions, uint32_t count)
{
    FsaApiEntryExit trace("CT_GetDiskPartitions");
    readRecords(context, DiskGenerations, slice, partitions, count, CT_STATUS_DISK_PARTITIONS_OK,
                OtherFailure::JudgeByCtStatus, false);
}

void CT_GetPartitionsInMemory(FSAAPI_CONTEXT* context, Partition* partitions, uint32_t count)
{
    FsaApiEntryExit trace("CT_GetPartitionsInMemory");
    readRecords(context, TableGenerations, 0, partitions, count, CT_STATUS_TABLE_OK, OtherFailure::Raise, false);
}

void CT_GetPCEsForDiskPartitions(FSAAPI_CONTEXT* context, uint32_t slice, FSA_PARTITION_CACHE_ELEMENT* elements,
                                 uint32_t count)
{
    FsaApiEntryExit trace("CT_GetPCEsForDiskPartitions");
    if (elements == nullptr && count != 0)
        FsaThrow(FSA_STS_BAD_PARAMETER);
    std::vector<Partition> records = allocateRecords(count);
    CT_GetDiskPartitions(context, slice, records.data(), count);
    toElements(context, trace, records, elements);
}

void CT_GetPCEsForPartitionsInMemory(FSAAPI_CONTEXT* context, FSA_PARTITION_CACHE_ELEMENT* elements, uint32_t count)
{
    FsaApiEntryExit trace("CT_GetPCEsForPartitionsInMemory");
    if (elements == nullptr && count != 0)
        FsaThrow(FSA_STS_BAD_PARAMETER);
    std::vector<Partition> records = allocateRecords(count);
    CT_GetPartitionsInMemory(context, records.data(), count);
    toElements(context, trace, records, elements);
}
