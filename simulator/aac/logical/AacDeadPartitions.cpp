/*
 * Turns placed partitions into table records and files them in the in-memory table, on a slice's
 * on-disk table, or both. A slice has to come from addDrive before a partition is put on its disk:
 * for a slice number beyond the list, add stores no on-disk copy. The handler installed here
 * answers with a status alone and changes no record.
 */
#include "simulator/aac/logical/AacDeadPartitions.h"

namespace Sim {

namespace {

constexpr uint32_t VmContainerConfig = 2;
constexpr uint32_t CtSetDead = 72;
using Field = AacPartitionField;

AacPartitionRecord record(const AacPlacedPartition& p, uint32_t owner)
{
    AacPartitionRecord r = AacPartitionRecord::make(owner, p.slice, p.container, p.type, p.start, p.count, p.live);
    r.u32(Field::Flags, (p.live ? Field::Live : 0) | (p.locked ? Field::Locked : 0));
    r.u16(Field::MemberIndex, p.member).u32(Field::DeadMap, p.deadMap).u32(Field::StateFlags, p.stateFlags);
    r.u16(Field::Number, p.partitionNumber);
    r.u32(Field::Type2, p.type2).u16(Field::Container2, p.container2).u32(Field::MirrorState, p.mirrorState);
    return r;
}

} // namespace

AacPartitionSet::AacPartitionSet(AacAdapter& adapter, AacPartitionTable& table, uint32_t serial)
    : table_(table), serial_(serial)
{
    // The handler holds `this`, so the set must outlive the adapter's use of it. The status is
    // read at each request, so a later change to setDeadStatus takes effect.
    adapter.setContainerHandler(VmContainerConfig, CtSetDead, [this](const AacContainerRequest&) {
        AacContainerAnswer answer;
        answer.ctStatus = setDeadStatus;
        return answer;
    });
}

uint32_t AacPartitionSet::addDrive(uint32_t handle, bool withTable, uint32_t sizeSectors)
{
    AacPartitionSlice slice;
    slice.handle = handle;
    slice.hasTable = withTable;
    slice.sizeSectors = sizeSectors;
    table_->slices.push_back(slice);
    return static_cast<uint32_t>(table_->slices.size() - 1);
}

uint32_t AacPartitionSet::add(const AacPlacedPartition& partition)
{
    const AacPartitionRecord r = record(partition, partition.owner != 0 ? partition.owner : serial_);
    if (partition.onDisk && partition.slice < table_->slices.size())
        table_->slices[partition.slice].onDisk.push_back(r);
    // 0 is also the index of the first in-memory entry, so only `inMemory` tells the two apart.
    if (!partition.inMemory)
        return 0;
    table_->table.push_back(r);
    return static_cast<uint32_t>(table_->table.size() - 1);
}

std::vector<AacContainerRequest> containerRequestsOf(AacAdapter& adapter, uint32_t subcommand)
{
    std::vector<AacContainerRequest> found;
    for (const AacContainerRequest& request : adapter.containerRequests())
        if (request.subcommand == subcommand)
            found.push_back(request);
    return found;
}

} // namespace Sim
