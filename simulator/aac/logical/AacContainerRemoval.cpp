#include "simulator/aac/logical/AacContainerRemoval.h"

#include "simulator/aac/AacFib.h"

#include <algorithm>
#include <map>

namespace Sim {

namespace {

enum : uint32_t {
    CtMoveContainer = 21,
    CtEnableRaidEnhanced = 224,
    CtDeleteMultiple = 264,
};
enum : uint32_t {
    MoveDone = 64,
    MoveNoSource = 60,
    MoveTargetTaken = 61,
    AllDeleted = 59,
    SomeLeft = 60,
};
constexpr size_t DeleteListSize = 1284;
constexpr uint32_t DeleteListMax = 256;

// The drive whose identifier is `uid`, or the end of the map.
std::map<uint32_t, AacTableDrive>::iterator driveWithUid(AacPartitionTableModel& table, uint32_t uid)
{
    for (const auto& entry : table.serialUids)
        if (entry.second == uid)
            return table.drives.find(entry.first);
    return table.drives.end();
}

AacContainerAnswer deleteMultiple(AacContainerRemovalModel& model, AacPartitionTableModel& table,
                                  const AacContainerRequest& request)
{
    std::vector<unsigned char> data(DeleteListSize, 0);
    std::vector<unsigned char> in = request.data;
    in.resize(DeleteListSize, 0);
    Aac::Bytes list(in);
    Aac::Bytes out(data);
    const uint32_t count = std::min(list.u32(0), DeleteListMax);
    uint32_t left = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t uid = list.u32(4 + 4 * i);
        auto drive = driveWithUid(table, uid);
        if (list.u8(1028 + i) == 2 && model.undeletable.count(uid) == 0 && drive != table.drives.end()) {
            table.serialUids.erase(drive->first);
            table.drives.erase(drive);
            continue;
        }
        out.u32(4 + 4 * left++, uid);
    }
    out.u32(0, left);
    AacContainerAnswer answer;
    answer.ctStatus = left == 0 ? AllDeleted : SomeLeft;
    answer.data = std::move(data);
    return answer;
}

AacContainerAnswer move(AacContainerRemovalModel& model, AacPartitionTableModel& table,
                        const AacContainerRequest& request)
{
    AacContainerAnswer answer;
    const uint32_t from = request.parameters[0];
    const uint32_t to = request.parameters[1];
    if (++model.movesAsked == model.refuseMoveAt) {
        answer.ctStatus = model.refuseMoveStatus;
        return answer;
    }
    auto source = table.drives.find(from);
    if (source == table.drives.end()) {
        answer.ctStatus = MoveNoSource;
        return answer;
    }
    if (table.drives.count(to) != 0) {
        answer.ctStatus = MoveTargetTaken;
        return answer;
    }
    table.drives[to] = source->second;
    table.drives.erase(from);
    auto uid = table.serialUids.find(from);
    if (uid != table.serialUids.end()) {
        table.serialUids[to] = uid->second;
        table.serialUids.erase(from);
    }
    model.moves.emplace_back(from, to);
    answer.ctStatus = MoveDone;
    return answer;
}

} // namespace

AacContainerRemoval::AacContainerRemoval(AacAdapter& adapter, AacPartitionTable& table)
{
    std::shared_ptr<AacContainerRemovalModel> model = model_;
    AacPartitionTableModel* drives = &table.model();
    adapter.setContainerHandler(AacVmContainerConfig, CtDeleteMultiple, [model, drives](const AacContainerRequest& request) {
        return deleteMultiple(*model, *drives, request);
    });
    adapter.setContainerHandler(AacVmContainerConfig, CtMoveContainer, [model, drives](const AacContainerRequest& request) {
        return move(*model, *drives, request);
    });
    adapter.setContainerHandler(AacVmContainerConfig, CtEnableRaidEnhanced, [model](const AacContainerRequest&) {
        AacContainerAnswer answer;
        answer.vmStatus = model->forceOnlineVmStatus;
        answer.echo = model->forceOnlineEcho;
        answer.ctStatus = model->forceOnlineStatus;
        return answer;
    });
}

} // namespace Sim
