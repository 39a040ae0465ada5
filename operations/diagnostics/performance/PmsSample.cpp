#include "operations/diagnostics/performance/PmsSample.h"

#include "common/bytes/ByteReader.h"
#include "transport/records/bmic/monitor/PerformanceSampleLayouts.h"

#include <cstring>

namespace Operations {
namespace PmsSample {

namespace {

// The counters are read at the places the sample's records give their
// members.
namespace Sample = StructureLayouts::PmsRecordLayout;
namespace Volume = StructureLayouts::PmsVolumeDataLayout;
namespace Physical = StructureLayouts::PmsPhysicalDataLayout;

struct Field {
    std::size_t offset;
    const char* name;
};

constexpr Field ControllerFields[] = {
    {Sample::at("dwSampleInterval"), "ATTR_NAME_SAMPLE_INTERVAL"},
    {Sample::at("dwStructureVersion"), "ATTR_NAME_STRUCTURE_VERSION"},
    {Sample::at("dwVolumeMask"), "ATTR_NAME_VOLUME_MASK"},
    {Sample::at("dwPercentBusy"), "ATTR_NAME_PERCENT_BUSY"},
    {Sample::at("dwCommandListCount"), "ATTR_NAME_COMMAND_LIST_COUNT"},
    {Sample::at("dwAvgCommandListLatency"), "ATTR_NAME_COMMAND_LIST_LATENCY"},
    {Sample::at("dwPercentActive"), "ATTR_NAME_PERCENT_ACTIVE"},
    {Sample::at("dwLogicalRequestCount"), "ATTR_NAME_LOGICAL_REQUEST_COUNT"},
    {Sample::at("dwMaxOutstandingCmdLists"), "ATTR_NAME_MAX_OUTSTANDING_CMD_LISTS"},
    {Sample::at("dwAvgFreePhysicalRequests"), "ATTR_NAME_AVG_FREE_PHYSICAL_REQUESTS"},
    {Sample::at("dwAvgFreeLogicalRequests"), "ATTR_NAME_AVG_FREE_LOGICAL_REQUESTS"},
    {Sample::at("dwAvgFreeTotalXbufSectors"), "ATTR_NAME_AVG_FREE_TOTAL_XBUF_SECTORS"},
    {Sample::at("dwAvgFreeLargestXbufSectors"), "ATTR_NAME_AVG_FREE_LARGEST_XBUF_SECTORS"},
    {Sample::at("dwAvgFreeProcessorRAM"), "ATTR_NAME_AVG_FREE_PROCESSOR_RAM"},
    {Sample::at("dwAvgLockedStripes"), "ATTR_NAME_AVG_LOCKED_STRIPES"},
    {Sample::at("dwAvgLockedStripesWaiting"), "ATTR_NAME_AVG_LOCKED_STRIPES_WAITING"},
    {Sample::at("dwMaxDMAXferQueueDepth"), "ATTR_NAME_MAX_DMA_XFER_QUEUE_DEPTH"},
    {Sample::at("dwPercentTimeWaitingForDMA"), "ATTR_NAME_PERCENT_TIME_WAITING_FOR_DMA"},
    {Sample::at("dwAvgWriteCacheSectorsAvailable"), "ATTR_NAME_AVG_WRITE_CACHE_SECTORS_AVAILABLE"},
    {Sample::at("dwAvgDirtyCacheLines"), "ATTR_NAME_AVG_DIRTY_CACHE_LINES"},
};

constexpr Field VolumeFields[] = {
    {Volume::at("dwLogicalWrites"), "ATTR_NAME_LOGICAL_WRITES"},
    {Volume::at("dwLogicalReads"), "ATTR_NAME_LOGICAL_READS"},
    {Volume::at("dwAvgQueueDepth"), "ATTR_NAME_AVG_QUEUE_DEPTH"},
    {Volume::at("dwCacheHits"), "ATTR_NAME_CACHE_HITS"},
    {Volume::at("dwCacheMisses"), "ATTR_NAME_CACHE_MISSES"},
    {Volume::at("dwReadAheadSectorCount"), "ATTR_NAME_READ_AHEAD_SECTOR_COUNT"},
    {Volume::at("dwSectorsRead"), "ATTR_NAME_SECTORS_READ"},
    {Volume::at("dwSectorsWritten"), "ATTR_NAME_SECTORS_WRITTEN"},
    {Volume::at("dwUnalignedReads"), "ATTR_NAME_UNALIGNED_READS"},
    {Volume::at("dwUnalignedWrites"), "ATTR_NAME_UNALIGNED_WRITES"},
    {Volume::at("dwNonSeqReads"), "ATTR_NAME_NON_SEQ_READS"},
    {Volume::at("dwNonSeqWrites"), "ATTR_NAME_NON_SEQ_WRITES"},
    {Volume::at("dwAvgReadLatency"), "ATTR_NAME_AVG_READ_LATENCY"},
    {Volume::at("dwAvgWriteLatency"), "ATTR_NAME_AVG_WRITE_LATENCY"},
    {Volume::at("dwMaxReadRequestLatency"), "ATTR_NAME_MAX_REQUEST_LATENCY"},
    {Volume::at("dwMaxWriteRequestLatency"), "ATTR_NAME_MAX_WRITE_REQUEST_LATENCY"},
    {Volume::at("dwPostedWrites"), "ATTR_NAME_POSTED_WRITES"},
    {Volume::at("dwFlushWriteRequests"), "ATTR_NAME_FLUSH_WRITE_REQUESTS"},
    {Volume::at("dwSectorsFlushed"), "ATTR_NAME_SECTORS_FLUSHED"},
    {Volume::at("dwVolumeFlags"), "ATTR_NAME_VOLUME_FLAGS"},
    {Volume::at("dwFlushReadRequests"), "ATTR_NAME_FLUSH_READ_REQUESTS"},
    {Volume::at("dwCoalescedRequests"), "ATTR_NAME_COALESCED_REQUESTS"},
};

constexpr const char* SizeBuckets[] = {"1_2",     "3_4",     "5_8",      "9_16",     "17_32",     "33_64",
                                       "65_128",  "129_256", "257_512",  "513_1024", "1025_2048", "2048_"};

struct ArrayField {
    std::size_t offset;
    const char* prefix;
    bool bySize; // buckets by size; by zone 0 to 15 otherwise
};

constexpr ArrayField VolumeArrays[] = {
    {Volume::at("dwReadRequestCountsBySize"), "ATTR_NAME_READ_REQUEST_COUNT_BY_SIZE_", true},
    {Volume::at("dwWriteRequestCountsBySize"), "ATTR_NAME_WRITE_REQUEST_COUNT_BY_SIZE_", true},
    {Volume::at("dwReadRequestCountsByLBAZone"), "ATTR_NAME_READ_REQUEST_COUNT_BY_LBA_ZONE_", false},
    {Volume::at("dwWriteRequestCountsByLBAZone"), "ATTR_NAME_WRITE_REQUEST_COUNT_BY_LBA_ZONE_", false},
};
constexpr unsigned ZoneCount = 16;

constexpr Field PhysicalFields[] = {
    {Physical::at("dwReadRequests"), "ATTR_NAME_READ_REQUESTS"},
    {Physical::at("dwWriteRequests"), "ATTR_NAME_WRITE_REQUESTS"},
    {Physical::at("dwMaxQueueDepth"), "ATTR_NAME_MAX_QUEUE_DEPTH"},
    {Physical::at("dwAvgRequestLatency"), "ATTR_NAME_AVG_REQUEST_LATENCY"},
    {Physical::at("dwMaxRequestLatency"), "ATTR_NAME_MAX_REQUEST_LATENCY"},
    {Physical::at("dwMaxWaitTimeBetweenCompletions"), "ATTR_NAME_MAX_WAIT_TIME_BETWEEN_COMPLETIONS"},
    {Physical::at("dwPhysicalFlags"), "ATTR_NAME_PHYSICAL_FLAGS"},
};

// The answer's bytes: a counter is the little-endian word at its offset, 0
// when it is not inside the answer.
Common::ByteReader reader(const View& sample) { return Common::ByteReader(sample.bytes, sample.size); }

// The record at `base` whose first `validLength` bytes are valid: inside
// the answer (and not empty) or not read at all.
bool inside(const View& sample, uint64_t base, uint32_t validLength)
{
    return validLength != 0 && base + validLength <= sample.size;
}

void addFields(const View& sample, uint64_t base, uint32_t validLength, const Field* first, const Field* last,
               Counters& counters)
{
    for (const Field* field = first; field != last; ++field)
        if (validLength > field->offset)
            counters.emplace_back(field->name, reader(sample).le32(base + field->offset));
}

} // namespace

Counters controllerCounters(const View& sample)
{
    Counters counters;
    for (const Field& field : ControllerFields)
        counters.emplace_back(field.name, reader(sample).le32(field.offset));
    return counters;
}

bool volumeCounters(const View& sample, unsigned index, Counters& counters)
{
    const uint32_t valid = sample.layout.deviceConversionLength;
    const uint64_t base = uint64_t(sample.layout.firstDeviceOffset) + uint64_t(index) * sample.layout.deviceStride;
    if (!inside(sample, base, valid))
        return false;
    addFields(sample, base, valid, std::begin(VolumeFields), std::end(VolumeFields), counters);
    for (const ArrayField& array : VolumeArrays) {
        if (valid <= array.offset)
            continue;
        const unsigned entries = array.bySize ? unsigned(std::size(SizeBuckets)) : ZoneCount;
        for (unsigned k = 0; k < entries; ++k)
            counters.emplace_back(std::string(array.prefix) + (array.bySize ? SizeBuckets[k] : std::to_string(k)),
                                  reader(sample).le32(base + array.offset + 4 * k));
    }
    return true;
}

bool physicalCounters(const View& sample, unsigned index, Counters& counters)
{
    const uint32_t valid = sample.layout.otherConversionLength;
    const uint64_t base = uint64_t(sample.layout.firstOtherOffset) + uint64_t(index) * sample.layout.otherStride;
    if (!inside(sample, base, valid))
        return false;
    addFields(sample, base, valid, std::begin(PhysicalFields), std::end(PhysicalFields), counters);
    return true;
}

} // namespace PmsSample
} // namespace Operations
