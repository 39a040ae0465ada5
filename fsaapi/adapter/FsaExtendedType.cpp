#include "fsaapi/adapter/FsaExtendedType.h"

#include "fsaapi/ctrequests/logical/CtContainerRecord.h"
#include "fsaapi/partitions/CtPartitionRead.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"

#include <algorithm>

namespace {

struct TypeRow {
    uint32_t from;
    uint32_t to;
};

constexpr TypeRow DirectTypes[] = {{2, 1},   {4, 4},   {7, 16},  {8, 21},  {9, 9},   {10, 13},
                                   {11, 14}, {12, 15}, {13, 11}, {15, 34}, {17, 40}, {18, 45}};
constexpr TypeRow VolumeTypes[] = {{1, 20}, {2, 15}, {3, 17}, {4, 19}, {13, 18}, {15, 39}, {17, 44}, {18, 49}};
constexpr TypeRow StripeTypes[] = {{2, 13}, {3, 14}, {4, 26}, {15, 37}, {18, 50}};

template <size_t N>
bool lookup(const TypeRow (&rows)[N], uint32_t from, uint32_t& to)
{
    for (const TypeRow& row : rows) {
        if (row.from == from) {
            to = row.to;
            return true;
        }
    }
    return false;
}

// The logical drive under partition-table entry `member`: false when the
// partition or the drive cannot be read.
bool lowerDrive(FSAAPI_CONTEXT* context, uint32_t member, Partition& partition, uint32_t& type)
{
    try {
        CT_GetPartitionInMemory(context, member, &partition);
        cttype lower;
        return CT_GetContainer(context, partition.reader().u32(PARTITION_SLICE), &lower, &type);
    } catch (int32_t) {
        return false;
    }
}

// Volumes and stripes: by the common type of their members' lower drives.
template <size_t N>
uint32_t byLowerDrives(FSAAPI_CONTEXT* context, const cttype& record, uint32_t onDisk, const TypeRow (&rows)[N])
{
    const uint32_t members = std::min(record.memberCount(), CT_CONTAINER_MAX_MEMBERS);
    if (members == 0)
        return onDisk;
    Partition partition;
    uint32_t common = 0;
    if (!lowerDrive(context, record.member(0), partition, common) ||
        partition.reader().u64(PARTITION_START_SECTOR) != 0)
        return onDisk;
    for (uint32_t i = 1; i < members; ++i) {
        uint32_t type = 0;
        if (!lowerDrive(context, record.member(i), partition, type))
            break;
        if (type != common)
            return FSA_EXTENDED_TYPE_UNKNOWN;
    }
    uint32_t extended = FSA_EXTENDED_TYPE_UNKNOWN;
    lookup(rows, common, extended);
    return extended;
}

uint32_t extendedType(FSAAPI_CONTEXT* context, uint32_t typeCode, const cttype& record, unsigned links)
{
    uint32_t extended = FSA_EXTENDED_TYPE_UNKNOWN;
    if (lookup(DirectTypes, typeCode, extended))
        return extended;
    switch (typeCode) {
    case CT_TYPE_SNAPSHOT_A:
    case CT_TYPE_SNAPSHOT_B: {
        // The firmware's links could form a loop: they are followed only so far.
        if (links >= FSA_EXTENDED_TYPE_MAX_LINKS)
            return FSA_EXTENDED_TYPE_UNKNOWN;
        const uint32_t related =
            record.reader().u32(typeCode == CT_TYPE_SNAPSHOT_A ? CTTYPE_RELATED_1 : CTTYPE_RELATED_2);
        cttype lower;
        uint32_t lowerType = 0;
        bool found = false;
        try {
            found = CT_GetContainer(context, related, &lower, &lowerType);
        } catch (int32_t) {
            found = false;
        }
        if (!found)
            return 6;
        return extendedType(context, lowerType, lower, links + 1);
    }
    case CT_TYPE_VOLUME:
        return byLowerDrives(context, record, 3, VolumeTypes);
    case CT_TYPE_STRIPE:
        return byLowerDrives(context, record, 2, StripeTypes);
    default:
        return FSA_EXTENDED_TYPE_UNKNOWN;
    }
}

} // namespace

uint32_t GetExtendedType(FSAAPI_CONTEXT* context, uint32_t container, uint32_t typeCode, const cttype* record)
{
    (void)container;
    FsaApiEntryExit trace("GetExtendedType");
    if (record == nullptr)
        return FSA_EXTENDED_TYPE_UNKNOWN;
    return extendedType(context, typeCode, *record, 0);
}
