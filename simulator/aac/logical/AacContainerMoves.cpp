/*
 * Moves a logical drive to another number by rewriting the partition records that name it, then
 * re-keying the maps, lists and container entries that hold the old number. moveContainer checks
 * both numbers before it changes anything, so a refused move leaves the models as they were.
 * install wraps it in a handler that takes the two numbers from the first two request parameters.
 */
#include "simulator/aac/logical/AacContainerMoves.h"

#include <algorithm>
#include <map>

namespace Sim {

namespace {

constexpr uint32_t CtMoveContainer = 21;
using Field = AacPartitionField;

// The entry of `map` at `from` taken to `to`, when there is one.
template <typename Map>
void rekey(Map& map, uint32_t from, uint32_t to)
{
    auto found = map.find(from);
    if (found == map.end())
        return;
    // The value is taken out before the erase, which destroys the node it sits in. The assignment
    // below replaces whatever the new key held.
    auto value = std::move(found->second);
    map.erase(found);
    map[to] = std::move(value);
}

// Every partition record that names drive `from` names `to` instead.
void renumberRecords(AacPartitionTableModel& table, uint32_t from, uint32_t to)
{
    auto renumber = [&](AacPartitionRecord& record) {
        if (record.blank())
            return;
        if (record.field<uint16_t>(Field::Container) == from)
            record.u16(Field::Container, static_cast<uint16_t>(to));
        if (record.field<uint32_t>(Field::Type2) != 0 && record.field<uint16_t>(Field::Container2) == from)
            record.u16(Field::Container2, static_cast<uint16_t>(to));
        // With a start of 0, Slice holds a leg's drive number. Moving drive 5 to 9 changes Slice 5
        // to 9 in such a record, while a partition on slice 5 with another start keeps its slice.
        if (record.field<uint64_t>(Field::Start) == 0 && record.field<uint32_t>(Field::Slice) == from)
            record.u32(Field::Slice, to);
    };
    for (std::size_t entry = 1; entry < table.table.size(); ++entry)
        renumber(table.table[entry]);
    // The on-disk copies must follow the table, because freeEntry in AacContainerOps.cpp finds
    // them by start and owner.
    for (AacPartitionSlice& slice : table.slices)
        for (AacPartitionRecord& record : slice.onDisk)
            renumber(record);
}

} // namespace

AacContainerAnswer moveContainer(AacAdapter& adapter, const AacMovedModels& models, uint32_t from, uint32_t to)
{
    AacPartitionTableModel& table = *models.table;
    AacContainerAnswer answer;
    if (table.drives.count(from) == 0) {
        answer.ctStatus = AacMoveNoSource;
        return answer;
    }
    // A move onto the same number ends here too, as the drive itself holds the target: 3 to 3
    // gives 61.
    if (table.drives.count(to) != 0 || to >= adapter.model().containerLimit) {
        answer.ctStatus = AacMoveTargetTaken;
        return answer;
    }
    renumberRecords(table, from, to);
    rekey(table.drives, from, to);
    rekey(table.serialUids, from, to);
    rekey(table.partitionUids, from, to);
    rekey(table.higherUids, from, to);
    if (models.info != nullptr)
        rekey(models.info->extras, from, to);
    if (models.states != nullptr)
        rekey(models.states->drives, from, to);
    if (models.cache != nullptr)
        rekey(models.cache->drives, from, to);
    for (std::vector<uint32_t>* list : {&table.onlineList, &table.offlineList, &table.ssdCacheDrives})
        std::replace(list->begin(), list->end(), from, to);
    for (AacContainer& container : adapter.model().containers)
        if (container.number == from)
            container.number = to;
    ++table.configAge;
    ++table.listAge;
    answer.ctStatus = AacMoveDone;
    return answer;
}

void AacContainerMoves::install(AacAdapter& adapter, AacPartitionTable& table, AacContainerInfo& info,
                                std::shared_ptr<AacLogicalDriveModel> states, AacContainerCache& cache)
{
    AacAdapter* owner = &adapter; // the adapter keeps the handler
    // The handler keeps the drive states alive, the adapter the other models.
    const AacMovedModels models{&table.model(), &info.model(), states.get(), &cache.model()};
    adapter.setContainerHandler(AacVmContainerConfig, CtMoveContainer,
                                [owner, models, states](const AacContainerRequest& request) {
                                    return moveContainer(*owner, models, request.parameters[0], request.parameters[1]);
                                });
}

} // namespace Sim
