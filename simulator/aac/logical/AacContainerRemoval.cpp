/*
 * Handles the multiple delete, the move and the force-online request, with a shared model that
 * steers and records the outcomes. The delete erases the drives it may and returns the identifiers
 * it kept. The move refuses one chosen request and passes the others to moveContainer, while
 * force-online changes nothing and returns preset values.
 */
#include "simulator/aac/logical/AacContainerRemoval.h"

#include "simulator/aac/AacFib.h"
#include "simulator/aac/logical/AacContainerMoves.h"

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
    AllDeleted = 59,
    SomeLeft = 60,
};
// A count word and 256 identifiers take 4 + 4 * 256 = 1028 bytes; one byte per identifier follows,
// which makes 1284.
constexpr size_t DeleteListSize = 1284;
constexpr uint32_t DeleteListMax = 256;

// The drive whose identifier is `uid`, or the end of the map.
std::map<uint32_t, AacTableDrive>::iterator driveWithUid(AacPartitionTableModel& table, uint32_t uid)
{
    // The end comes back both for an unknown identifier and for one whose number has no drive.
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
    // Padding with zeros keeps the fixed offsets below readable when the request is short.
    in.resize(DeleteListSize, 0);
    Aac::Bytes list(in);
    Aac::Bytes out(data);
    const uint32_t count = std::min(list.u32(0), DeleteListMax);
    uint32_t left = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t uid = list.u32(4 + 4 * i);
        auto drive = driveWithUid(table, uid);
        // An identifier listed twice is deleted once; the second time it normally finds no drive
        // and counts as kept.
        if (list.u8(1028 + i) == 2 && model.undeletable.count(uid) == 0 && drive != table.drives.end()) {
            table.serialUids.erase(drive->first);
            table.drives.erase(drive);
            continue;
        }
        // Kept identifiers are packed from the front: if only the second of three stays, it lands
        // at offset 4 with a count of 1 and status 60. An empty list gives 59.
        out.u32(4 + 4 * left++, uid);
    }
    out.u32(0, left);
    AacContainerAnswer answer;
    answer.ctStatus = left == 0 ? AllDeleted : SomeLeft;
    answer.data = std::move(data);
    return answer;
}

// The move refused where the model says, taken in full otherwise.
AacContainerAnswer move(AacAdapter& adapter, AacContainerRemovalModel& model, AacPartitionTableModel& table,
                        const AacContainerRequest& request)
{
    const uint32_t from = request.parameters[0];
    const uint32_t to = request.parameters[1];
    // The count includes moves that moveContainer turns down. With refuseMoveAt at 2 the second
    // request is refused.
    if (++model.movesAsked == model.refuseMoveAt) {
        AacContainerAnswer answer;
        answer.ctStatus = model.refuseMoveStatus;
        return answer;
    }
    // The other model pointers stay null, so only the partition table and the adapter's containers
    // are renumbered.
    AacContainerAnswer answer = moveContainer(adapter, AacMovedModels{&table}, from, to);
    if (answer.ctStatus == AacMoveDone)
        model.moves.emplace_back(from, to);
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
    AacAdapter* owner = &adapter; // the adapter keeps the handler
    adapter.setContainerHandler(AacVmContainerConfig, CtMoveContainer,
                                [owner, model, drives](const AacContainerRequest& request) {
                                    return move(*owner, *model, *drives, request);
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
