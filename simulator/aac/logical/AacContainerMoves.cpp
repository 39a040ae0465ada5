#include "simulator/aac/logical/AacContainerMoves.h"

#include <algorithm>
#include <map>

namespace Sim {

namespace {

constexpr uint32_t CtMoveContainer = 21;
enum : uint32_t {
    MoveDone = 64,
    MoveNoSource = 60,
    MoveTargetTaken = 61,
};
using Field = AacPartitionField;

// The entry of `map` at `from` taken to `to`, when there is one.
template <typename Map>
void rekey(Map& map, uint32_t from, uint32_t to)
{
    auto found = map.find(from);
    if (found == map.end())
        return;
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
        if (record.field<uint64_t>(Field::Start) == 0 && record.field<uint32_t>(Field::Slice) == from)
            record.u32(Field::Slice, to);
    };
    for (std::size_t entry = 1; entry < table.table.size(); ++entry)
        renumber(table.table[entry]);
    for (AacPartitionSlice& slice : table.slices)
        for (AacPartitionRecord& record : slice.onDisk)
            renumber(record);
}

AacContainerAnswer move(AacAdapter& adapter, AacPartitionTableModel& table, AacContainerInfoModel& info,
                        AacLogicalDriveModel& states, AacContainerCacheModel& cache, uint32_t from, uint32_t to)
{
    AacContainerAnswer answer;
    if (table.drives.count(from) == 0) {
        answer.ctStatus = MoveNoSource;
        return answer;
    }
    if (table.drives.count(to) != 0 || to >= adapter.model().containerLimit) {
        answer.ctStatus = MoveTargetTaken;
        return answer;
    }
    renumberRecords(table, from, to);
    rekey(table.drives, from, to);
    rekey(table.serialUids, from, to);
    rekey(table.partitionUids, from, to);
    rekey(table.higherUids, from, to);
    rekey(info.extras, from, to);
    rekey(states.drives, from, to);
    rekey(cache.drives, from, to);
    for (std::vector<uint32_t>* list : {&table.onlineList, &table.offlineList, &table.ssdCacheDrives})
        std::replace(list->begin(), list->end(), from, to);
    for (AacContainer& container : adapter.model().containers)
        if (container.number == from)
            container.number = to;
    ++table.configAge;
    ++table.listAge;
    answer.ctStatus = MoveDone;
    return answer;
}

} // namespace

void AacContainerMoves::install(AacAdapter& adapter, AacPartitionTable& table, AacContainerInfo& info,
                                std::shared_ptr<AacLogicalDriveModel> states, AacContainerCache& cache)
{
    AacAdapter* owner = &adapter; // the adapter keeps the handler
    AacPartitionTableModel* drives = &table.model();
    AacContainerInfoModel* descriptions = &info.model();
    AacContainerCacheModel* settings = &cache.model();
    adapter.setContainerHandler(AacVmContainerConfig, CtMoveContainer,
                                [owner, drives, descriptions, states, settings](const AacContainerRequest& request) {
                                    return move(*owner, *drives, *descriptions, *states, *settings,
                                                request.parameters[0], request.parameters[1]);
                                });
}

} // namespace Sim
