#include "fsaapi/dumps/MscShowContainer.h"

#include "fsaapi/ctrequests/logical/CtContainerRecord.h"
#include "fsaapi/partitions/CtPartitionRead.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/dumps/MscSizeText.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace {

// The snapshot line's three logical drives in the container record.
constexpr uint32_t CTTYPE_SNAPSHOT_RW = 540;
constexpr uint32_t CTTYPE_SNAPSHOT_RO = 544;
constexpr uint32_t CTTYPE_SNAPSHOT_ORIGINAL = 548;
// A partition whose parity is being rebuilt.
constexpr uint32_t PARTITION_STATE_REBUILD = 1u << 12;
// Member drives nest only a few levels deep; deeper chains are broken answers.
constexpr unsigned MAX_NESTING = 16;

// The logical drives the current table has printed. Any number may be
// named by an answer, so the set is not limited to a fixed range.
struct PrintedContainers {
    std::mutex mutex;
    std::set<uint32_t> numbers;
};
PrintedContainers& printed()
{
    static PrintedContainers set;
    return set;
}
void forgetPrinted()
{
    std::lock_guard<std::mutex> lock(printed().mutex);
    printed().numbers.clear();
}
// True when `container` was not printed before.
bool markPrinted(uint32_t container)
{
    std::lock_guard<std::mutex> lock(printed().mutex);
    return printed().numbers.insert(container).second;
}

const char* typeName(uint32_t type)
{
    switch (type) {
    case 0: return "NONE";
    case CT_TYPE_VOLUME: return "VOLUME";
    case CT_TYPE_MIRROR: return "MIRROR";
    case CT_TYPE_STRIPE: return "STRIPE";
    case CT_TYPE_RAID5: return "RAID5";
    case CT_TYPE_SNAPSHOT_A: return "SSRW";
    case CT_TYPE_SNAPSHOT_B: return "SSRO";
    case CT_TYPE_PASS_THROUGH: return "PASSTHRU";
    case CT_TYPE_RAID5_VARIANT: return "RAID5EE";
    case CT_TYPE_MIRROR_VARIANT: return "RAID1E";
    case CT_TYPE_RAID6: return "RAID6";
    default: return "???";
    }
}

bool isParityType(uint32_t type)
{
    return type == CT_TYPE_RAID5 || type == CT_TYPE_RAID5_VARIANT || type == CT_TYPE_RAID6;
}

void printHeader(FSA_PRINT_CALLBACK callback, void* user)
{
    MSC_DTprintf(callback, user,
                 "               TOTAL        FSA              CHUNK  SCSI       PARTI                                "
                 "              %16s            USER\n",
                 "SLICE");
    MSC_DTprintf(callback, user,
                 "CONTR TYPE     SIZE   PROT  LOCK SIZE        SIZE  B:T:L SLICE TION  DATE     TIME     SERIAL NUMBER  "
                 "     BN   A %16s     R5     FLAG\n",
                 "OFFSET");
    MSC_DTprintf(callback, user,
                 "----- ------  ------- ----  ---- -----  ---------- ----- ----- ----- -------- -------- -------------------"
                 " ---- - ------------------ ---------- -- ----\n");
}

// One logical drive as read for the table.
struct ContainerView {
    uint32_t number = 0;
    uint32_t type = 0;
    cttype record{};
    std::vector<uint32_t> entries;       // partition-table entry per member, 0 = none
    std::vector<Partition> partitions;   // empty records for entries of 0
};

// Reads the drive and its partitions; false when it cannot be read.
bool readContainer(FSAAPI_CONTEXT* context, ContainerView& view)
{
    try {
        if (!CT_GetContainer(context, view.number, &view.record, &view.type))
            return false;
    } catch (FSA_STATUS) {
        return false;
    }
    const bool snapshot = view.type == CT_TYPE_SNAPSHOT_A || view.type == CT_TYPE_SNAPSHOT_B;
    return view.record.memberCount() != 0 || snapshot;
}

bool readPartitions(FSAAPI_CONTEXT* context, ContainerView& view)
{
    const uint32_t count = std::min(view.record.memberCount(), CT_CONTAINER_MAX_MEMBERS);
    view.entries.assign(count, 0);
    view.partitions.assign(count, Partition{});
    try {
        for (uint32_t i = 0; i < count; ++i) {
            view.entries[i] = view.record.member(i);
            if (view.entries[i] != 0)
                CT_GetPartitionInMemory(context, view.entries[i], &view.partitions[i]);
        }
    } catch (FSA_STATUS) {
        return false;
    }
    return true;
}

const char* containerSize(const cttype& record)
{
    const uint64_t blocks = record.sizeBlocks();
    return blocks <= UINT32_MAX ? SizeString(static_cast<uint32_t>(blocks)) : SizeString64(blocks);
}

void printPartitionLine(FSAAPI_CONTEXT* context, FSA_PRINT_CALLBACK callback, void* user, const char* indent,
                        uint32_t entry, const Partition& partition)
{
    FSA_STORAGE_DEVICE drive{};
    SCSI_GetStandardID(context, &drive, partition.devCookie());
    const FsaByteReader in = partition.reader();
    const uint32_t stamp = in.u32(PARTITION_CREATION_TIME);
    const uint32_t serialLow = in.u32(PARTITION_CREATOR_ID1);
    const uint32_t serialHigh = in.u32(PARTITION_CREATOR_ID2);
    const bool rebuilding = isParityType(partition.containerType()) && (partition.stateFlags() & PARTITION_STATE_REBUILD) != 0;
    MSC_DTprintf(callback, user,
                 "%s%12s %d:%x:%d %3d   %3d   %2d/%2d/%02d %2d:%2d:%2d %04X-%04X-%04X-%04X %04d %1d 0x%016llx %2s %04X\n",
                 indent, SizeString64(partition.sectorCount()), static_cast<int>(drive.bus), drive.target,
                 static_cast<int>(drive.lun), static_cast<int>(partition.slice()), static_cast<int>(entry),
                 static_cast<int>(stamp & 0xF), static_cast<int>((stamp >> 4) & 0x1F),
                 static_cast<int>(in.u8(PARTITION_CREATION_YEAR) % 100), static_cast<int>((stamp >> 10) & 0x1F),
                 static_cast<int>((stamp >> 16) & 0x1F), static_cast<int>((stamp >> 22) & 0x1F), serialHigh >> 16,
                 serialHigh & 0xFFFF, serialLow >> 16, serialLow & 0xFFFF, static_cast<int>(partition.partitionNumber()),
                 static_cast<int>(partition.memberIndex()), static_cast<unsigned long long>(partition.startSector()),
                 rebuilding ? "I" : " ", static_cast<unsigned>(partition.permFlags()));
}

int showContainer(FSAAPI_CONTEXT* context, FSA_PRINT_CALLBACK callback, void* user, uint32_t container, bool tabFirst,
                  unsigned depth)
{
    if (depth > MAX_NESTING)
        return 0;
    auto view = std::make_unique<ContainerView>();
    view->number = container;
    if (!readContainer(context, *view) || !markPrinted(container) || !readPartitions(context, *view))
        return 0;

    const uint32_t count = static_cast<uint32_t>(view->entries.size());
    const bool firstUsed = count > 0 && view->entries[0] != 0;
    // The second partition stands for the drive when the first is missing
    // or is a mirror slice of this same drive.
    const bool useSecond = count > 1 && (!firstUsed || (view->partitions[0].containerType() == CT_TYPE_MIRROR &&
                                                        view->partitions[0].containerNumber() == container));
    const Partition empty{};
    const Partition& shown = count == 0 ? empty : view->partitions[useSecond ? 1 : 0];
    const bool snapshot = view->type == CT_TYPE_SNAPSHOT_A || view->type == CT_TYPE_SNAPSHOT_B;
    const bool onDrives = view->type == CT_TYPE_PASS_THROUGH || (count > 0 && view->partitions[0].startSector() != 0) ||
                          (useSecond && view->partitions[1].startSector() != 0);
    const bool readOnly = shown.readOnlyFlag() != 0 ||
                          (useSecond && (view->type == CT_TYPE_MIRROR || view->type == CT_TYPE_MIRROR_VARIANT));
    const char* lock = static_cast<int32_t>(view->record.reader().u32(CTTYPE_FLAGS)) < 0 ? "YES" : "NO ";
    const char* name = typeName(view->type);
    const char* size = containerSize(view->record);
    const char* chunk = PChunk(shown);

    if (snapshot) {
        MSC_DTprintf(callback, user, "%-2d    %6s %7s       %-3s  %s      ", static_cast<int>(container), name, size, lock,
                     chunk);
        const FsaByteReader record = view->record.reader();
        MSC_DTprintf(callback, user, " SNAPSHOT(rw:%d ro:%d original:%d)\n", record.s32(CTTYPE_SNAPSHOT_RW),
                     record.s32(CTTYPE_SNAPSHOT_RO), record.s32(CTTYPE_SNAPSHOT_ORIGINAL));
        return 1;
    }
    if (!onDrives) {
        MSC_DTprintf(callback, user, "%-2d    %6s %7s         %-3s %s\n", static_cast<int>(container), name, size, lock,
                     chunk);
        for (uint32_t i = 0; i < count; ++i)
            if (view->partitions[i].sectorCount() != 0)
                showContainer(context, callback, user, view->partitions[i].slice(), false, depth + 1);
        return 1;
    }
    MSC_DTprintf(callback, user, "%s%-2d%s %-7s%7s  %3s    %s %s", tabFirst ? "" : "   ", static_cast<int>(container),
                 tabFirst ? "   " : "", name, size, readOnly ? "RO" : "RW", lock, chunk);
    bool first = true;
    for (uint32_t i = 0; i < count; ++i) {
        if (view->entries[i] == 0)
            continue;
        printPartitionLine(context, callback, user, first ? "  " : "                                       ",
                           view->entries[i], view->partitions[i]);
        first = false;
    }
    return 1;
}

} // namespace

int MSC_ShowContainer(FSAAPI_CONTEXT* context, FSA_PRINT_CALLBACK callback, void* user, uint32_t container,
                      int withHeader, int tabFirst)
{
    FsaApiEntryExit trace("MSC_ShowContainer");
    if (context == nullptr)
        return 0;
    if (withHeader != 0) {
        printHeader(callback, user);
        forgetPrinted();
    }
    return showContainer(context, callback, user, container, tabFirst != 0, 0);
}
