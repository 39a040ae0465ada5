/*
 * Keeps a simulated partition table and answers the container commands that read it. The
 * constructor installs one handler per subcommand, and all of them read the same shared model at
 * the time of the request, so a change to the model shows in the next answer. Each request is
 * first counted and checked against the refused set; partition requests then pass a generation
 * check that also picks the record size. Data leaves through withData() in most handlers, which
 * turns on paging for long answers. The model's own methods place and free table entries and check
 * that live partitions do not overlap.
 */
#include "simulator/aac/logical/AacPartitionTable.h"

#include "simulator/aac/AacCtStatus.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace Sim {

namespace {

constexpr uint32_t Vm = AacVmContainerConfig;
constexpr uint32_t BadVmStatus = 22;
// What one answer of a 512-byte FIB carries.
constexpr uint32_t PageSize = 448;
constexpr uint32_t SliceCookie = 0x21956;

enum : uint32_t {
    CtGetSliceCount = 1,
    CtGetPartitionCount = 2,
    CtGetPartitionInfo = 3,
    CtWriteMbr = 6,
    CtReadConfigAge = 11,
    CtReadMbr = 15,
    CtGetSliceInfo = 63,
    CtGetPartitionTable = 85,
    CtGetDiskPartitions = 86,
    CtCidToUid = 165,
    CtParToUid = 167,
    CtGetContainerInfo = 178,
    CtGetPartitionTable2 = 198,
    CtGetPartitionInfo2 = 199,
    CtGetDiskPartitions2 = 200,
    CtReadSwSector = 208,
    CtGetPartitionTable500 = 212,
    CtGetPartitionInfo500 = 213,
    CtGetDiskPartitions500 = 214,
    CtGetContainerList = 229,
    CtGetLogDevInfo = 234,
    CtCachePool = 254,
};
constexpr uint32_t CachePoolContainerList = 13;
// A boot record written, no drive of the slice named; a slice of the
// firmware's own.
constexpr uint32_t ContainerSlice = 6;
using Field = AacPartitionField;

// Refuses at the VM level: the CT status keeps its default, so a caller has to look at vmStatus
// first.
AacContainerAnswer refused()
{
    AacContainerAnswer answer;
    answer.vmStatus = BadVmStatus;
    return answer;
}

// Data that does not fit one answer goes out in pages.
AacContainerAnswer withData(uint32_t ctStatus, std::vector<unsigned char> data)
{
    AacContainerAnswer answer = ctStatusAnswer(ctStatus);
    // Exactly 448 bytes still go out whole. One 420-byte record fits, while two records (840
    // bytes) need paging, with the CT status repeated as the final status.
    if (data.size() > PageSize) {
        answer.paging = AacContainerAnswer::Paging::FirstPageIn200;
        answer.pageSize = PageSize;
        answer.finalStatus = ctStatus;
    }
    answer.data = std::move(data);
    return answer;
}

// The generation a partition request belongs to: 0 newest, 2 oldest.
unsigned generationOf(uint32_t subcommand)
{
    // Reached only through partitionRequest, so the default stands for the three oldest partition
    // requests and no others.
    switch (subcommand) {
    case CtGetPartitionInfo500:
    case CtGetPartitionTable500:
    case CtGetDiskPartitions500:
        return 0;
    case CtGetPartitionInfo2:
    case CtGetPartitionTable2:
    case CtGetDiskPartitions2:
        return 1;
    default:
        return 2;
    }
}

size_t recordSize(unsigned generation)
{
    // Indexed by generation, so the order must match generationOf(). The older forms are the first
    // 196 or 160 bytes of the full record; the 64-bit start and count at offsets 256 and 264 are
    // cut off, and their readers have only the 32-bit fields.
    static const size_t sizes[] = {AacPartitionRecord::Size, 196, 160};
    return sizes[generation];
}

// `size` must not exceed the record's 420 bytes, which holds for the sizes recordSize() gives.
void append(std::vector<unsigned char>& out, const AacPartitionRecord& record, size_t size)
{
    out.insert(out.end(), record.bytes.begin(), record.bytes.begin() + static_cast<std::ptrdiff_t>(size));
}

} // namespace

// The four setters write through a view of `bytes` and return the record itself, so that calls can
// be chained.
AacPartitionRecord& AacPartitionRecord::u8(size_t offset, uint8_t value)
{
    Aac::Bytes(bytes).u8(offset, value);
    return *this;
}
AacPartitionRecord& AacPartitionRecord::u16(size_t offset, uint16_t value)
{
    Aac::Bytes(bytes).u16(offset, value);
    return *this;
}
AacPartitionRecord& AacPartitionRecord::u32(size_t offset, uint32_t value)
{
    Aac::Bytes(bytes).u32(offset, value);
    return *this;
}
AacPartitionRecord& AacPartitionRecord::u64(size_t offset, uint64_t value)
{
    Aac::Bytes(bytes).u64(offset, value);
    return *this;
}

AacPartitionRecord AacPartitionRecord::make(uint32_t owner, uint32_t slice, uint16_t container, uint32_t type,
                                            uint64_t start, uint64_t count, bool live)
{
    AacPartitionRecord record;
    record.u32(Field::Owner, owner).u32(Field::Slice, slice).u32(Field::Type, type).u16(Field::Container, container);
    // The 32-bit fields take only the low half: a start of 0x100000080 is stored as 0x80 here and
    // in full in the 64-bit field below.
    record.u32(Field::Start32, static_cast<uint32_t>(start)).u32(Field::Count32, static_cast<uint32_t>(count));
    record.u64(Field::Start, start).u64(Field::Count, count).u32(Field::Flags, live ? Field::Live : 0u);
    return record;
}

AacPartitionRecord& AacPartitionRecord::owned(uint32_t chunkSectors, uint32_t deviceHandle)
{
    return u32(Field::ChunkSectors, chunkSectors).u32(Field::DeviceCookie, deviceHandle);
}

AacPartitionRecord& AacPartitionRecord::ofLeg(uint32_t type, uint16_t container, uint16_t count, uint16_t place)
{
    return u32(Field::Type2, type)
        .u16(Field::Container2, container)
        .u16(Field::MemberCount2, count)
        .u16(Field::MemberIndex2, place);
}

// This is the test for a free table entry. A record with any byte set counts as in use, even when
// its live flag is off.
bool AacPartitionRecord::blank() const
{
    return std::all_of(bytes.begin(), bytes.end(), [](unsigned char byte) { return byte == 0; });
}

uint32_t AacPartitionTableModel::place(const AacPartitionRecord& record)
{
    // Entry 0 is skipped even though it is blank, which leaves 0 free to mean "no entry". With
    // entries 1 and 3 in use and 2 blank, the record goes into 2, and no other entry changes its
    // number.
    for (size_t entry = 1; entry < table.size(); ++entry)
        if (table[entry].blank()) {
            table[entry] = record;
            return static_cast<uint32_t>(entry);
        }
    table.push_back(record);
    return static_cast<uint32_t>(table.size() - 1);
}

uint32_t AacPartitionTableModel::deviceHandleOf(uint32_t slice) const
{
    return slice < slices.size() ? slices[slice].handle : 0;
}

void AacPartitionTableModel::giveBack(uint32_t entry)
{
    // Entry 0 and numbers past the end are ignored, so a drive's "no member" value can be passed
    // without harm to the table.
    if (entry == 0 || entry >= table.size())
        return;
    table[entry] = AacPartitionRecord();
    // Only blank entries at the end are dropped, since removing one in the middle would renumber
    // those after it. With entries 1 to 4 in use, giving back 3 leaves a gap; giving back 4 next
    // drops both, and the table size falls from 5 to 3. The size never goes below 1, which keeps
    // entry 0.
    while (table.size() > 1 && table.back().blank())
        table.pop_back();
}

namespace {

// A live partition that lies on a slice: its slice and sectors.
struct SliceExtent {
    uint32_t slice = 0;
    // `end` is the first sector after the partition.
    uint64_t start = 0, end = 0;
};
// Fills `extent` from the 64-bit fields and tells whether it may be used. Records that are not
// live, start at 0 or have no sectors are turned down; callers must not read the extent then.
bool onSlice(const AacPartitionRecord& record, SliceExtent& extent)
{
    if ((record.field<uint32_t>(Field::Flags) & Field::Live) == 0 || record.field<uint64_t>(Field::Start) == 0)
        return false;
    extent.slice = record.field<uint32_t>(Field::Slice);
    extent.start = record.field<uint64_t>(Field::Start);
    extent.end = extent.start + record.field<uint64_t>(Field::Count);
    return extent.end > extent.start;
}

} // namespace

uint32_t AacPartitionTableModel::sharing(uint32_t slice, uint64_t start, uint64_t count) const
{
    for (size_t entry = 1; entry < table.size(); ++entry) {
        SliceExtent extent;
        // Both ranges exclude their end, so neighbours do not clash. Against a partition on
        // sectors 1000 to 1999, a request from 2000 is free, while one from 1999 shares a sector.
        if (onSlice(table[entry], extent) && extent.slice == slice && extent.start < start + count &&
            start < extent.end)
            return static_cast<uint32_t>(entry);
    }
    return 0;
}

void AacPartitionTableModel::holdApart() const
{
    std::vector<std::pair<SliceExtent, size_t>> extents;
    for (size_t entry = 1; entry < table.size(); ++entry) {
        SliceExtent extent;
        if (onSlice(table[entry], extent))
            extents.emplace_back(extent, entry);
    }
    // Sorted by slice and then by start, so that comparing neighbours is enough: if a partition
    // overlaps any later one on its slice, it also overlaps the very next one, which starts no
    // later.
    std::sort(extents.begin(), extents.end(), [](const auto& a, const auto& b) {
        return a.first.slice != b.first.slice ? a.first.slice < b.first.slice : a.first.start < b.first.start;
    });
    for (size_t k = 1; k < extents.size(); ++k) {
        const auto& before = extents[k - 1];
        const auto& after = extents[k];
        // Touching is allowed: a partition that ends at 2000 may be followed by one that starts at
        // 2000.
        if (before.first.slice != after.first.slice || before.first.end <= after.first.start)
            continue;
        auto owner = [&](size_t entry) {
            return std::to_string(table[entry].field<uint16_t>(Field::Container));
        };
        // The later start is the first sector the two share, so it is the one reported. Only the
        // first clash found is named.
        throw std::logic_error("the partitions of logical drives " + owner(before.second) + " and " +
                               owner(after.second) + " share sectors of slice " +
                               std::to_string(after.first.slice) + " from sector " +
                               std::to_string(after.first.start));
    }
}

std::vector<unsigned char> AacPartitionTable::logDevRecord(uint32_t handle, int32_t containerNumber, uint32_t flags1)
{
    // At 432 bytes the record stays under the 448-byte page, so CtGetLogDevInfo sends it in one
    // answer.
    std::vector<unsigned char> record(432, 0);
    Aac::Bytes out(record);
    out.u32(16, handle);
    // A negative container number goes out in two's complement: -1 becomes 0xFFFFFFFF.
    out.u32(20, static_cast<uint32_t>(containerNumber));
    out.u32(52, 0xFFFFFFFF);
    out.u32(88, flags1);
    return record;
}

AacPartitionTable::AacPartitionTable(AacAdapter& adapter)
{
    // The handlers capture this shared pointer and not `this`, so they keep working on a live
    // model after the AacPartitionTable object is gone.
    auto model = model_;
    // Wraps every handler below. `adapter` is captured by reference, which is sound because `on`
    // is called only inside this constructor; the handler it stores holds copies.
    auto on = [&adapter, model](uint32_t subcommand, std::function<AacContainerAnswer(const AacContainerRequest&)> answer) {
        adapter.setContainerHandler(Vm, subcommand, [model, subcommand, answer](const AacContainerRequest& request) {
            // Counted before the refusal test, so `asked` includes refused requests.
            ++model->asked[subcommand];
            if (model->refused.count(subcommand) != 0)
                return refused();
            return answer(request);
        });
    };

    // The CT status word carries the count itself here, not a success code. An override of 0 is
    // honoured; only a negative value falls back to the real size.
    on(CtGetSliceCount, [model](const AacContainerRequest&) {
        return ctStatusAnswer(model->sliceCount >= 0 ? static_cast<uint32_t>(model->sliceCount)
                                             : static_cast<uint32_t>(model->slices.size()));
    });
    // Entry 0 is part of the count, so a table without partitions reports 1.
    on(CtGetPartitionCount, [model](const AacContainerRequest&) {
        return ctStatusAnswer(model->tableSize >= 0 ? static_cast<uint32_t>(model->tableSize)
                                            : static_cast<uint32_t>(model->table.size()));
    });
    // The age is also returned as the CT status. No handler or table method here advances it, not
    // even a boot record write.
    on(CtReadConfigAge, [model](const AacContainerRequest&) { return ctStatusAnswer(model->configAge); });
    on(CtReadMbr, [model](const AacContainerRequest& request) {
        const uint32_t s = request.parameters[0];
        // A slice that does not exist and one whose boot record cannot be read give the same
        // status, 133; a good read gives 132.
        if (s >= model->slices.size() || !model->slices[s].bootRecordReadable)
            return ctStatusAnswer(133);
        const AacPartitionSlice& slice = model->slices[s];
        AacContainerAnswer answer = ctStatusAnswer(132);
        answer.data.assign(48, 0);
        Aac::Bytes out(answer.data);
        out.u32(0, slice.hasTable ? SliceCookie : 0);
        // The announced count may differ from the entries held, which lets a slice claim more or
        // fewer partitions than CtGetDiskPartitions returns.
        out.u32(4, slice.announcedCount >= 0 ? static_cast<uint32_t>(slice.announcedCount)
                                             : static_cast<uint32_t>(slice.onDisk.size()));
        return answer;
    });
    // A boot record written: the slice holds the firmware's partition table
    // from then on, with none of the entries it held (the drive's metadata
    // is erased), whatever was there before (a DOS partition, a record the
    // firmware could not read).
    on(CtWriteMbr, [model](const AacContainerRequest& request) {
        const uint32_t s = request.parameters[0];
        if (s >= model->slices.size())
            return ctStatusAnswer(AacCtStatus::NoSuchDevice);
        AacPartitionSlice& slice = model->slices[s];
        slice.type = ContainerSlice;
        slice.bootRecordReadable = true;
        slice.hasTable = true;
        // Only the on-disk entries go; the in-memory table keeps its records for this slice. The
        // announced count must be reset along with them, or the next boot record read would still
        // report an old override instead of 0.
        slice.onDisk.clear();
        slice.announcedCount = -1;
        return ctStatusAnswer(AacCtStatus::Ok);
    });
    on(CtGetSliceInfo, [model](const AacContainerRequest& request) {
        const uint32_t s = request.parameters[0];
        AacContainerAnswer answer = ctStatusAnswer(AacCtStatus::Ok);
        answer.data.assign(32, 0);
        // An unknown slice still gets an Ok status, with 32 zero bytes, so the caller sees a
        // handle of 0 and not an error.
        if (s < model->slices.size()) {
            const AacPartitionSlice& slice = model->slices[s];
            Aac::Bytes out(answer.data);
            out.u32(12, slice.handle);
            out.u32(20, slice.type);
            out.u32(24, slice.sizeSectors);
            out.u32(28, slice.sizeSectors);
        }
        return answer;
    });

    // Adds the generation check to a partition handler and passes it the matching record size. It
    // runs inside the wrapper made by `on`, so requests it refuses are counted too.
    auto partitionRequest = [model](uint32_t subcommand, std::function<AacContainerAnswer(const AacContainerRequest&, size_t)> answer) {
        return [model, subcommand, answer](const AacContainerRequest& request) {
            const unsigned generation = generationOf(subcommand);
            // Lower numbers are newer. With the model at generation 1, the newest requests are
            // refused, and the other two kinds answer with 196-byte and 160-byte records.
            if (generation < model->generation)
                return refused();
            return answer(request, recordSize(generation));
        };
    };
    for (uint32_t subcommand : {CtGetPartitionInfo500, CtGetPartitionInfo2, CtGetPartitionInfo}) {
        on(subcommand, partitionRequest(subcommand, [model](const AacContainerRequest& request, size_t size) {
               const uint32_t index = request.parameters[0];
               // Entry 0 and blank entries are served like any other; only an index past the table
               // gets 69.
               if (index >= model->table.size())
                   return ctStatusAnswer(69);
               std::vector<unsigned char> data;
               append(data, model->table[index], size);
               return withData(68, std::move(data));
           }));
    }
    for (uint32_t subcommand : {CtGetPartitionTable500, CtGetPartitionTable2, CtGetPartitionTable}) {
        on(subcommand, partitionRequest(subcommand, [model](const AacContainerRequest&, size_t size) {
               // The swap comes before the read and is lasting, so later count and info requests
               // see the new table as well. With A and B queued, the first read gives A, the
               // second B, and so does each read after that until the table changes. The three
               // generations share the queue, and a refused request takes nothing from it.
               if (!model->laterTables.empty()) {
                   std::vector<AacPartitionRecord> next = model->laterTables.front();
                   model->laterTables.erase(model->laterTables.begin());
                   model->table = std::move(next);
               }
               std::vector<unsigned char> data;
               data.reserve(model->table.size() * size);
               for (const AacPartitionRecord& record : model->table)
                   append(data, record, size);
               // Three full records make 1260 bytes, sent as pages of 448, 448 and 364.
               return withData(202, std::move(data));
           }));
    }
    for (uint32_t subcommand : {CtGetDiskPartitions500, CtGetDiskPartitions2, CtGetDiskPartitions}) {
        on(subcommand, partitionRequest(subcommand, [model](const AacContainerRequest& request, size_t size) {
               const uint32_t s = request.parameters[0];
               // Reads the slice's own on-disk entries, which may differ from the in-memory table.
               // A slice without entries answers 204 with no data; only an unknown slice gets 205.
               if (s >= model->slices.size())
                   return ctStatusAnswer(205);
               std::vector<unsigned char> data;
               data.reserve(model->slices[s].onDisk.size() * size);
               for (const AacPartitionRecord& record : model->slices[s].onDisk)
                   append(data, record, size);
               return withData(204, std::move(data));
           }));
    }

    on(CtCidToUid, [model](const AacContainerRequest& request) {
        auto found = model->serialUids.find(request.parameters[0]);
        if (found == model->serialUids.end())
            return ctStatusAnswer(12);
        AacContainerAnswer answer = ctStatusAnswer(AacCtStatus::Ok);
        answer.result1 = found->second;
        return answer;
    });
    on(CtParToUid, [model](const AacContainerRequest& request) {
        std::vector<unsigned char> record = request.data;
        // The record sent may be one of the shorter forms. Padding it with zeros to full size
        // keeps both owner fields, at offsets 52 and 72, inside the buffer.
        record.resize(AacPartitionRecord::Size, 0);
        const Aac::Bytes in(record);
        const uint32_t selector = request.parameters[0];
        const std::map<uint32_t, uint32_t>& uids = selector == 2 ? model->higherUids : model->partitionUids;
        // Only selector 1 reads the second owner. A selector other than 1 or 2 is treated like 0:
        // the first owner, looked up in partitionUids.
        auto found = uids.find(in.u16(selector == 1 ? Field::Container2 : Field::Container));
        if (found == uids.end())
            return refused();
        AacContainerAnswer answer = ctStatusAnswer(AacCtStatus::Ok);
        answer.result1 = found->second;
        return answer;
    });
    on(CtGetContainerInfo, [model](const AacContainerRequest& request) {
        auto found = model->drives.find(request.parameters[0]);
        std::vector<unsigned char> data(1160, 0);
        // The CT status is the drive's type, so 0 tells the caller that there is no such drive. An
        // entry with `exists` off answers just like a missing one.
        if (found == model->drives.end() || !found->second.exists)
            return withData(0, std::move(data));
        Aac::Bytes out(data);
        const AacTableDrive& drive = found->second;
        out.u32(0, static_cast<uint32_t>(drive.members.size()));
        // Member entries start at offset 20, four bytes each. The limit of 128 ends them at 20 +
        // 512 = 532, well inside the 1160 bytes.
        for (size_t i = 0; i < drive.members.size() && i < 128; ++i)
            out.u32(20 + 4 * i, drive.members[i]);
        return withData(drive.type, std::move(data));
    });
    on(CtReadSwSector, [model](const AacContainerRequest& request) {
        auto found = model->swSectors.find(request.parameters[0]);
        if (found == model->swSectors.end())
            return ctStatusAnswer(AacCtStatus::NoSuchDevice);
        // withData() takes its data by value, so the stored sector is copied and can be read
        // again.
        return withData(AacCtStatus::Ok, found->second);
    });

    on(CtGetContainerList, [model](const AacContainerRequest& request) {
        const std::vector<uint32_t>& list = request.parameters[0] == 0 ? model->onlineList : model->offlineList;
        AacContainerAnswer answer = ctStatusAnswer(AacCtStatus::Ok);
        // The list's own status travels in result2, while the CT status stays Ok whatever
        // listStatus says.
        answer.result2 = model->listStatus;
        // Age and count take 8 bytes and each number 4 more, so three drives make 20 bytes and an
        // empty list still has its header.
        std::vector<unsigned char> data(8 + 4 * list.size(), 0);
        Aac::Bytes out(data);
        out.u32(0, model->listAge);
        out.u32(4, static_cast<uint32_t>(list.size()));
        for (size_t i = 0; i < list.size(); ++i)
            out.u32(8 + 4 * i, list[i]);
        answer.data = std::move(data);
        return answer;
    });
    on(CtCachePool, [model](const AacContainerRequest& request) {
        if (request.parameters[0] != CachePoolContainerList)
            return refused();
        // The extra slot stays zero and ends the list: two drives give 12 bytes, the last four of
        // them zero.
        std::vector<unsigned char> data(4 * (model->ssdCacheDrives.size() + 1), 0);
        for (size_t i = 0; i < model->ssdCacheDrives.size(); ++i)
            Aac::Bytes(data).u32(4 * i, model->ssdCacheDrives[i]);
        return withData(AacCtStatus::Ok, std::move(data));
    });
    on(CtGetLogDevInfo, [model](const AacContainerRequest& request) {
        AacContainerAnswer answer = ctStatusAnswer(AacCtStatus::Ok);
        const uint32_t key = request.parameters[0];
        auto found = model->logDevInfo.find(key);
        // Even a failed lookup has an Ok CT status; the result is in result2. A key in
        // logDevInfoRefused fails although its record exists.
        if (found == model->logDevInfo.end() || model->logDevInfoRefused.count(key) != 0) {
            answer.result2 = AacCtStatus::NoSuchDevice;
            return answer;
        }
        // Replaces the whole answer, so result2 must be set after it.
        answer = withData(AacCtStatus::Ok, found->second);
        answer.result2 = AacCtStatus::Ok;
        return answer;
    });
}

} // namespace Sim
