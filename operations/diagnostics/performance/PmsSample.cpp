#include "operations/diagnostics/performance/PmsSample.h"

#include "common/bytes/ByteReader.h"

namespace Operations {
namespace PmsSample {

namespace {

struct Field {
    uint32_t offset;
    const char* name;
};

constexpr Field ControllerFields[] = {
    {0, "ATTR_NAME_SAMPLE_INTERVAL"},
    {4, "ATTR_NAME_STRUCTURE_VERSION"},
    {8, "ATTR_NAME_VOLUME_MASK"},
    {12, "ATTR_NAME_PERCENT_BUSY"},
    {16, "ATTR_NAME_COMMAND_LIST_COUNT"},
    {20, "ATTR_NAME_COMMAND_LIST_LATENCY"},
    {24, "ATTR_NAME_PERCENT_ACTIVE"},
    {28, "ATTR_NAME_LOGICAL_REQUEST_COUNT"},
    {32, "ATTR_NAME_MAX_OUTSTANDING_CMD_LISTS"},
    {36, "ATTR_NAME_AVG_FREE_PHYSICAL_REQUESTS"},
    {40, "ATTR_NAME_AVG_FREE_LOGICAL_REQUESTS"},
    {44, "ATTR_NAME_AVG_FREE_TOTAL_XBUF_SECTORS"},
    {48, "ATTR_NAME_AVG_FREE_LARGEST_XBUF_SECTORS"},
    {52, "ATTR_NAME_AVG_FREE_PROCESSOR_RAM"},
    {56, "ATTR_NAME_AVG_LOCKED_STRIPES"},
    {60, "ATTR_NAME_AVG_LOCKED_STRIPES_WAITING"},
    {64, "ATTR_NAME_MAX_DMA_XFER_QUEUE_DEPTH"},
    {68, "ATTR_NAME_PERCENT_TIME_WAITING_FOR_DMA"},
    {92, "ATTR_NAME_AVG_WRITE_CACHE_SECTORS_AVAILABLE"},
    {96, "ATTR_NAME_AVG_DIRTY_CACHE_LINES"},
};

constexpr Field VolumeFields[] = {
    {0, "ATTR_NAME_LOGICAL_WRITES"},
    {4, "ATTR_NAME_LOGICAL_READS"},
    {8, "ATTR_NAME_AVG_QUEUE_DEPTH"},
    {12, "ATTR_NAME_CACHE_HITS"},
    {16, "ATTR_NAME_CACHE_MISSES"},
    {20, "ATTR_NAME_READ_AHEAD_SECTOR_COUNT"},
    {24, "ATTR_NAME_SECTORS_READ"},
    {28, "ATTR_NAME_SECTORS_WRITTEN"},
    {32, "ATTR_NAME_UNALIGNED_READS"},
    {36, "ATTR_NAME_UNALIGNED_WRITES"},
    {40, "ATTR_NAME_NON_SEQ_READS"},
    {44, "ATTR_NAME_NON_SEQ_WRITES"},
    {48, "ATTR_NAME_AVG_READ_LATENCY"},
    {52, "ATTR_NAME_AVG_WRITE_LATENCY"},
    {56, "ATTR_NAME_MAX_REQUEST_LATENCY"},
    {60, "ATTR_NAME_MAX_WRITE_REQUEST_LATENCY"},
    {64, "ATTR_NAME_POSTED_WRITES"},
    {68, "ATTR_NAME_FLUSH_WRITE_REQUESTS"},
    {72, "ATTR_NAME_SECTORS_FLUSHED"},
    {76, "ATTR_NAME_VOLUME_FLAGS"},
    {80, "ATTR_NAME_FLUSH_READ_REQUESTS"},
    {84, "ATTR_NAME_COALESCED_REQUESTS"},
};

constexpr const char* SizeBuckets[] = {"1_2",     "3_4",     "5_8",      "9_16",     "17_32",     "33_64",
                                       "65_128",  "129_256", "257_512",  "513_1024", "1025_2048", "2048_"};

struct ArrayField {
    uint32_t offset;
    const char* prefix;
    bool bySize; // buckets by size; by zone 0 to 15 otherwise
};

constexpr ArrayField VolumeArrays[] = {
    {96, "ATTR_NAME_READ_REQUEST_COUNT_BY_SIZE_", true},
    {144, "ATTR_NAME_WRITE_REQUEST_COUNT_BY_SIZE_", true},
    {192, "ATTR_NAME_READ_REQUEST_COUNT_BY_LBA_ZONE_", false},
    {256, "ATTR_NAME_WRITE_REQUEST_COUNT_BY_LBA_ZONE_", false},
};
constexpr unsigned ZoneCount = 16;

constexpr Field PhysicalFields[] = {
    {0, "ATTR_NAME_READ_REQUESTS"},
    {4, "ATTR_NAME_WRITE_REQUESTS"},
    {8, "ATTR_NAME_MAX_QUEUE_DEPTH"},
    {12, "ATTR_NAME_AVG_REQUEST_LATENCY"},
    {16, "ATTR_NAME_MAX_REQUEST_LATENCY"},
    {20, "ATTR_NAME_MAX_WAIT_TIME_BETWEEN_COMPLETIONS"},
    {24, "ATTR_NAME_PHYSICAL_FLAGS"},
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
