#include "fsaapi/partitions/CtSortedPartitionList.h"

#include "fsaapi/ctrequests/adapter/CtConfigRequests.h"
#include "fsaapi/partitions/CtPartitionRead.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/os/services/FaosServices.h"

#include <algorithm>
#include <deque>
#include <map>
#include <tuple>
#include <unordered_map>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr uint64_t SLICE_RESERVED_SECTORS = 128;
constexpr uint32_t SLICE_TYPE_PARTITIONED = 6;
constexpr uint32_t CONTAINER_TYPE_PASS_THROUGH = 8;
constexpr uint32_t MIRROR_CREATE_RETRIES = 5;
constexpr uint32_t MIRROR_CREATE_RETRY_MILLISECONDS = 200;
// The most slices, and the most candidates over all of them, a list is
// built from: more is a broken answer.
constexpr uint32_t MAX_SLICES = 4096;
constexpr size_t MAX_CANDIDATES = 65536;

using Element = FSA_PARTITION_CACHE_ELEMENT;
using List = std::vector<Element>;

template <typename T>
void reserveOrThrow(std::vector<T>& list, size_t size)
{
    try {
        list.reserve(size);
    } catch (const std::bad_alloc&) {
        FsaThrow(FSA_STS_OUT_OF_MEMORY);
    }
}

List sizedList(size_t size)
{
    try {
        return List(size);
    } catch (const std::bad_alloc&) {
        FsaThrow(FSA_STS_OUT_OF_MEMORY);
    }
}

// Appends; memory running out fails the call. The list grows by its own
// factor: growing it by a few entries at a time copied the whole list on
// nearly every append of a large configuration.
void push(List& list, const Element& element)
{
    try {
        list.push_back(element);
    } catch (const std::bad_alloc&) {
        FsaThrow(FSA_STS_OUT_OF_MEMORY);
    }
}

bool sliceHasTable(FSAAPI_CONTEXT* context, uint32_t slice, SliceMBR& bootRecord)
{
    return CT_ReadMBR(context, slice, &bootRecord) && bootRecord.fsaCookie == FSA_SLICE_MBR_COOKIE;
}

bool neverMerged(const Partition& partition)
{
    return partition.morphSourceCtr() != 0 || (partition.partitionFlags() & PARTITION_FLAG_NO_MERGE) != 0;
}

uint64_t endOf(const Partition& partition) { return partition.startSector() + partition.sectorCount(); }

Element freeEntry(uint32_t deviceHandle, uint64_t start, uint64_t count, bool noTable)
{
    Element element;
    std::memset(&element, 0, sizeof element);
    element.partition.setStartSector(start);
    element.partition.setSectorCount(count);
    element.partition.setSlice(deviceHandle);
    element.entryKind = noTable ? FSA_PCE_FREE_NO_TABLE : FSA_PCE_FREE;
    return element;
}

class SortedListBuilder {
public:
    SortedListBuilder(FSAAPI_CONTEXT* context, uint32_t retry, const FsaApiEntryExit& trace)
        : context_(context), retry_(retry), trace_(trace)
    {
    }

    // The finished list; `rebuild` is set instead when two in-memory
    // partitions at one place ask for a fresh read.
    List build(bool& rebuild)
    {
        rebuild = false;
        collectInMemory();
        collectOnDisk();
        // Every candidate is placed once, and a slice adds a free stretch
        // before each of its partitions and one behind the last: the
        // partitions and one stretch per slice fit without growing the
        // list, which copied every entry placed so far.
        reserveOrThrow(output_, candidates_.size() + sliceCount_ + 10);
        groupBySlice();
        for (uint32_t slice = 0; slice < sliceCount_; ++slice) {
            if (!walkSlice(slice)) {
                rebuild = true;
                return {};
            }
        }
        appendWithoutStart();
        List().swap(candidates_);
        std::vector<std::vector<size_t>>().swap(bySlice_);
        trimFreeEntries();
        output_.erase(std::remove_if(output_.begin(), output_.end(),
                                     [](const Element& e) {
                                         return FsaPceKindIsFree(e.entryKind) && e.partition.sectorCount() == 0;
                                     }),
                      output_.end());
        mergeTwins();
        for (Element& element : output_)
            element.listMark = -1;
        // The list is kept as long as the cache is valid: room left over
        // by the estimate is given back unless it is small.
        if (output_.capacity() - output_.size() > output_.size() / 8 + 16)
            output_.shrink_to_fit();
        return std::move(output_);
    }

private:
    void addCandidate(const Element& element)
    {
        if (candidates_.size() >= MAX_CANDIDATES)
            FsaThrow(FSA_STS_BAD_ADAPTER_ANSWER);
        push(candidates_, element);
    }

    void collectInMemory()
    {
        configAge_ = CT_GetConfigAge(context_);
        const uint32_t tableSize = CT_GetPartitionTableSize(context_);
        trace_.logToFileV("CT_GetPartitionTableSize:%d", static_cast<int>(tableSize));
        if (tableSize > FSA_MAX_PARTITION_RECORDS)
            FsaThrow(FSA_STS_BAD_ADAPTER_ANSWER);
        reserveOrThrow(candidates_, static_cast<size_t>(tableSize) + 1);
        List scratch = sizedList(static_cast<size_t>(tableSize) + 1);
        CT_GetPCEsForPartitionsInMemory(context_, scratch.data(), tableSize);
        for (uint32_t index = 1; index < tableSize; ++index) {
            Element element = scratch[index];
            if (element.partition.ownerSerial() == 0)
                continue;
            element.partition.setTableIndex(index);
            element.entryKind = element.partition.startSector() != 0 ? FSA_PCE_IN_MEMORY : FSA_PCE_NO_START;
            addCandidate(element);
        }
    }

    void collectOnDisk()
    {
        sliceCount_ = CT_GetSliceCount(context_);
        trace_.logToFileV("CT_GetSliceCount:%d", static_cast<int>(sliceCount_));
        if (sliceCount_ > MAX_SLICES)
            FsaThrow(FSA_STS_BAD_ADAPTER_ANSWER);
        for (uint32_t slice = 0; slice < sliceCount_; ++slice) {
            SliceMBR bootRecord;
            const bool read = CT_ReadMBR(context_, slice, &bootRecord);
            trace_.logToFileV("CT_ReadMBR: CurrentSlice:%d [PartitionCount:%d FSACookie:%#x]", static_cast<int>(slice),
                              static_cast<int>(bootRecord.partitionCount), bootRecord.fsaCookie);
            if (!read || bootRecord.fsaCookie != FSA_SLICE_MBR_COOKIE)
                continue;
            const uint32_t count = bootRecord.partitionCount;
            if (count > FSA_MAX_PARTITION_RECORDS)
                FsaThrow(FSA_STS_BAD_ADAPTER_ANSWER);
            List onDisk = sizedList(count);
            CT_GetPCEsForDiskPartitions(context_, slice, onDisk.data(), count);
            for (Element& element : onDisk) {
                const Partition& partition = element.partition;
                if (partition.ownerSerial() == 0 || partition.configAge() > configAge_ || partition.sectorCount() == 0)
                    continue;
                element.entryKind = FSA_PCE_ON_DISK;
                element.partition.setSlice(slice);
                element.partition.setDiskSlice(slice);
                addCandidate(element);
            }
        }
    }

    // The candidates of each slice, in list order: a slice's walk looks at
    // its own candidates only, not at every slice's on each pass.
    void groupBySlice()
    {
        try {
            bySlice_.assign(sliceCount_, {});
            for (size_t index = 0; index < candidates_.size(); ++index) {
                const uint32_t slice = candidates_[index].partition.slice();
                if (slice < sliceCount_)
                    bySlice_[slice].push_back(index);
            }
        } catch (const std::bad_alloc&) {
            FsaThrow(FSA_STS_OUT_OF_MEMORY);
        }
    }

    // Places the partitions of one slice in sector order with the free
    // stretches between them. False when the whole list must be re-read.
    bool walkSlice(uint32_t slice)
    {
        uint64_t sliceSize = 0;
        uint32_t deviceHandle = 0, sliceType = 0;
        CT_GetSliceInfo(context_, slice, &sliceSize, nullptr, nullptr, &deviceHandle, nullptr, &sliceType);
        if (sliceType != SLICE_TYPE_PARTITIONED)
            return true;
        const uint64_t dataEnd = sliceSize + SLICE_RESERVED_SECTORS;
        SliceMBR bootRecord;
        const bool noTable = !sliceHasTable(context_, slice, bootRecord);

        uint64_t next = SLICE_RESERVED_SECTORS;
        // Partitions that overlap one placed before them stay listed, and
        // the sectors they cover are never shown as free.
        uint64_t coveredTo = 0;
        List overlapping;
        const auto flushOverlapping = [&]() {
            for (const Element& element : overlapping)
                push(output_, element);
            overlapping.clear();
        };
        for (;;) {
            bool anyCandidate = false;
            bool placed = false;
            bool lowestFound = false;
            uint64_t lowest = 0;
            for (const size_t index : bySlice_[slice]) {
                Element& candidate = candidates_[index];
                if (candidate.entryKind == FSA_PCE_NO_START || candidate.entryKind == FSA_PCE_PLACED)
                    continue;
                const uint64_t start = candidate.partition.startSector();
                if (start < next) {
                    trace_.logToFileV("partition at %llu on slice %u overlaps sector %llu",
                                      static_cast<unsigned long long>(start), slice,
                                      static_cast<unsigned long long>(next));
                    Element copy = candidate;
                    copy.partition.setSlice(deviceHandle);
                    if (noTable)
                        copy.entryKind = FSA_PCE_NO_TABLE;
                    overlapping.push_back(copy);
                    coveredTo = std::max(coveredTo, start + candidate.partition.sectorCount());
                    candidate.entryKind = FSA_PCE_PLACED;
                    continue;
                }
                anyCandidate = true;
                if (start != next) {
                    if (!lowestFound || start < lowest) {
                        lowest = start;
                        lowestFound = true;
                    }
                    continue;
                }
                if (placed && !neverMerged(candidate.partition) && !neverMerged(output_.back().partition)) {
                    if (!mergeIntoLastPlaced(candidate))
                        return false;
                } else {
                    Element copy = candidate;
                    copy.partition.setSlice(deviceHandle);
                    if (noTable)
                        copy.entryKind = FSA_PCE_NO_TABLE;
                    push(output_, copy);
                    placed = true;
                }
                candidate.entryKind = FSA_PCE_PLACED;
            }
            if (!placed && coveredTo > next) {
                // What an overlapping partition covers is not free.
                next = coveredTo;
                if (noTable || next > dataEnd) {
                    flushOverlapping();
                    return true;
                }
                continue;
            }
            // Listed before what follows them (not between an entry just
            // placed and the count that moves `next` past it).
            if (!placed)
                flushOverlapping();
            if (!anyCandidate) {
                if (!noTable && next < dataEnd)
                    push(output_, freeEntry(deviceHandle, next, dataEnd - next, false));
                return true;
            }
            bool added = placed;
            if (!placed && next < dataEnd && lowestFound && next < lowest) {
                push(output_, freeEntry(deviceHandle, next, std::min(lowest, dataEnd) - next, noTable));
                added = true;
            }
            // Nothing more can be placed on this slice: what is left lies
            // beyond its data area.
            if (!added) {
                flushOverlapping();
                return true;
            }
            trace_.logToFileV("nextFreeSector:%llu for slice:%u", static_cast<unsigned long long>(next), slice);
            next += output_.back().partition.sectorCount();
            next = std::max(next, coveredTo);
            trace_.logToFileV("updating to: nextFreeSector:%llu", static_cast<unsigned long long>(next));
            if (noTable || next > dataEnd) {
                flushOverlapping();
                return true;
            }
        }
    }

    // A second candidate at the place of the entry placed last. False when
    // two in-memory partitions share it and the list is to be read again.
    bool mergeIntoLastPlaced(const Element& candidate)
    {
        Element& last = output_.back();
        const uint64_t lastCount = last.partition.sectorCount();
        const uint64_t count = candidate.partition.sectorCount();
        if (lastCount != count) {
            trace_.logToFileV("... StartingSector=%llu, SectorCounts=%llu and %llu\n",
                              static_cast<unsigned long long>(last.partition.startSector()),
                              static_cast<unsigned long long>(lastCount), static_cast<unsigned long long>(count));
            last.partition.setSectorCount(std::min(lastCount, count));
            return true;
        }
        if (last.entryKind != FSA_PCE_IN_MEMORY)
            return true;
        if (candidate.entryKind == FSA_PCE_ON_DISK) {
            last.entryKind = FSA_PCE_MEMORY_AND_DISK;
        } else if (candidate.entryKind == FSA_PCE_IN_MEMORY) {
            if (retry_ < MIRROR_CREATE_RETRIES) {
                trace_.logToFileV("CT_GetSortedPartitionList: WARNING: Matching in-memory partitions, probably from "
                                  "mirror create.\n");
                return false;
            }
            last.entryKind = FSA_PCE_MEMORY_AND_DISK;
        }
        return true;
    }

    void appendWithoutStart()
    {
        for (const Element& candidate : candidates_) {
            if (candidate.entryKind != FSA_PCE_NO_START)
                continue;
            Element copy = candidate;
            if (copy.partition.containerType() == CONTAINER_TYPE_PASS_THROUGH) {
                uint32_t deviceHandle = 0;
                CT_GetSliceInfo(context_, copy.partition.slice(), nullptr, nullptr, nullptr, &deviceHandle, nullptr,
                                nullptr);
                copy.partition.setSlice(deviceHandle);
            }
            std::memset(copy.cacheData, 0, sizeof copy.cacheData);
            push(output_, copy);
        }
    }

    // Cuts off the front of a free stretch what a partition placed before
    // it still covers.
    void trimFreeEntries()
    {
        // The entries that occupy sectors, by the slice they lie on.
        std::unordered_map<uint32_t, std::vector<size_t>> occupied;
        for (size_t i = 0; i < output_.size(); ++i) {
            const uint32_t kind = output_[i].entryKind;
            if (kind == FSA_PCE_IN_MEMORY || kind == FSA_PCE_ON_DISK || kind == FSA_PCE_MEMORY_AND_DISK)
                occupied[output_[i].partition.slice()].push_back(i);
        }
        for (Element& free : output_) {
            if (!FsaPceKindIsFree(free.entryKind))
                continue;
            const auto others = occupied.find(free.partition.slice());
            if (others == occupied.end())
                continue;
            const uint64_t start = free.partition.startSector();
            uint64_t overhang = 0;
            for (const size_t index : others->second) {
                const Partition& other = output_[index].partition;
                if (other.startSector() <= start && endOf(other) > start)
                    overhang = std::max(overhang, endOf(other) - start);
            }
            if (overhang != 0 && free.partition.sectorCount() >= overhang) {
                free.partition.setStartSector(start + overhang);
                free.partition.setSectorCount(free.partition.sectorCount() - overhang);
            }
        }
    }

    // An in-memory entry and its on-disk twin (the first on-disk entry at
    // the same place of the same logical drive) become one entry.
    void mergeTwins()
    {
        using Place = std::tuple<uint32_t, uint64_t, uint16_t, uint64_t>;
        const auto placeOf = [](const Partition& p) {
            return Place{p.slice(), p.startSector(), p.containerNumber(), p.sectorCount()};
        };
        // The on-disk entries of each place in list order, the next one to
        // take first.
        std::map<Place, std::deque<size_t>> onDisk;
        for (size_t j = 0; j < output_.size(); ++j)
            if (output_[j].entryKind == FSA_PCE_ON_DISK)
                onDisk[placeOf(output_[j].partition)].push_back(j);
        if (onDisk.empty())
            return;
        std::vector<bool> taken(output_.size(), false);
        bool anyTaken = false;
        for (Element& memory : output_) {
            if (memory.entryKind != FSA_PCE_IN_MEMORY)
                continue;
            const auto twins = onDisk.find(placeOf(memory.partition));
            if (twins == onDisk.end() || twins->second.empty())
                continue;
            memory.entryKind = FSA_PCE_MEMORY_AND_DISK;
            taken[twins->second.front()] = true;
            twins->second.pop_front();
            anyTaken = true;
        }
        if (!anyTaken)
            return;
        size_t kept = 0;
        for (size_t i = 0; i < output_.size(); ++i)
            if (!taken[i])
                output_[kept++] = output_[i];
        output_.resize(kept);
    }

    FSAAPI_CONTEXT* context_;
    uint32_t retry_;
    const FsaApiEntryExit& trace_;
    uint32_t configAge_ = 0;
    uint32_t sliceCount_ = 0;
    List candidates_;
    std::vector<std::vector<size_t>> bySlice_;
    List output_;
};

} // namespace

std::vector<FSA_PARTITION_CACHE_ELEMENT> CtBuildSortedPartitionList(FSAAPI_CONTEXT* context, uint32_t retry)
{
    for (;;) {
        FsaApiEntryExit trace("2TB: CT_GetSortedPartitionList");
        bool rebuild = false;
        List list = SortedListBuilder(context, retry, trace).build(rebuild);
        if (!rebuild)
            return list;
        faos_Sleep(MIRROR_CREATE_RETRY_MILLISECONDS);
        ++retry;
    }
}

FSA_PARTITION_CACHE_ELEMENT* CT_GetSortedPartitionList(FSAAPI_CONTEXT* context, uint32_t* count, uint32_t retry)
{
    if (count != nullptr)
        *count = 0;
    const List list = CtBuildSortedPartitionList(context, retry);
    if (list.empty())
        return nullptr;
    auto* copy = static_cast<FSA_PARTITION_CACHE_ELEMENT*>(std::malloc(sizeof(FSA_PARTITION_CACHE_ELEMENT) * list.size()));
    if (copy == nullptr)
        FsaThrow(FSA_STS_OUT_OF_MEMORY);
    std::memcpy(copy, list.data(), sizeof(FSA_PARTITION_CACHE_ELEMENT) * list.size());
    if (count != nullptr)
        *count = static_cast<uint32_t>(list.size());
    return copy;
}

FSA_STATUS FsaGetSortedPartitionList(FSA_HANDLE handle, uint32_t* count, FSA_PARTITION_CACHE_ELEMENT** list)
{
    FsaCallNeeds needs;
    needs.kind = FsaCallKind::Read;
    return FsaApiCall("FsaGetSortedPartitionList", handle, needs, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (count == nullptr || list == nullptr)
            return FSA_STS_BAD_PARAMETER;
        *list = nullptr;
        *count = 0;
        uint32_t built = 0;
        FSA_PARTITION_CACHE_ELEMENT* elements = CT_GetSortedPartitionList(context, &built, 0);
        *list = elements;
        *count = built;
        return FSA_STS_SUCCESS;
    });
}
