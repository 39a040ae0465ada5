/*
 * Answers five container requests from one map of logical drives keyed by number, so that each
 * answer reflects the moves and removals made before it. install() registers one shared model for
 * the five subcommands, and answer() tells them apart by the request's subcommand. A drive number
 * that the map lacks gets status 3, except from the existence check, which reports 0.
 */
#include "simulator/aac/logical/AacSnapshotDrives.h"

#include "simulator/kernel/SimBytes.h"

namespace Sim {

namespace {

constexpr uint32_t DescriptionRequest = 178;
constexpr uint32_t StatisticsRequest = 110;
constexpr uint32_t ExistsRequest = 153;
constexpr uint32_t MoveRequest = 21;
constexpr uint32_t RemoveRequest = 105;
constexpr uint32_t Removed = 234;
constexpr uint32_t Moved = 64;
constexpr size_t DescriptionSize = 1160;

} // namespace

std::shared_ptr<AacSnapshotDrives> AacSnapshotDrives::install(AacAdapter& adapter)
{
    auto model = std::make_shared<AacSnapshotDrives>();
    // Each handler holds its own shared pointer, so the model lives as long as a handler does,
    // even when the caller drops the returned pointer.
    for (uint32_t subcommand : {DescriptionRequest, StatisticsRequest, ExistsRequest, MoveRequest, RemoveRequest})
        adapter.setContainerHandler(AacVmContainerConfig, subcommand,
                                    [model](const AacContainerRequest& request) { return model->answer(request); });
    return model;
}

AacContainerAnswer AacSnapshotDrives::answer(const AacContainerRequest& request)
{
    AacContainerAnswer answer;
    if (request.subcommand == ExistsRequest) {
        answer.ctStatus = drives.count(request.parameters[0]) != 0 ? 1 : 0;
        return answer;
    }
    if (request.subcommand == MoveRequest) {
        if (refuseMoveTo.count(request.parameters[1]) != 0) {
            answer.ctStatus = 3;
            return answer;
        }
        const auto moving = drives.find(request.parameters[0]);
        // A move needs an existing source and a free target, so moving a drive onto its own number
        // is refused as well.
        if (moving == drives.end() || drives.count(request.parameters[1]) != 0) {
            answer.ctStatus = 3;
            return answer;
        }
        // Copied before the erase, which would leave a reference into the map dangling.
        const AacSnapshotDrive drive = moving->second;
        drives.erase(moving);
        drives[request.parameters[1]] = drive;
        answer.ctStatus = Moved;
        return answer;
    }
    const auto found = drives.find(request.parameters[0]);
    if (found == drives.end()) {
        answer.ctStatus = 3;
        return answer;
    }
    if (request.subcommand == RemoveRequest) {
        // The snapshot drive goes; its source becomes an ordinary volume and
        // the backing drive stays hidden where it is.
        const AacSnapshotDrive removed = found->second;
        if (removed.type != 6) {
            answer.ctStatus = 3;
            return answer;
        }
        drives.erase(found);
        if (removalDropsBacking)
            drives.erase(removed.related[0]);
        // The source is looked up after the erasures; one that is missing by then is skipped, and
        // the removal still succeeds.
        const auto source = drives.find(removed.related[2]);
        if (source != drives.end()) {
            source->second.type = 1;
            for (uint32_t& word : source->second.related)
                word = 0;
        }
        removedSnapshots.push_back(request.parameters[0]);
        answer.ctStatus = Removed;
        return answer;
    }
    const AacSnapshotDrive& drive = found->second;
    if (request.subcommand == StatisticsRequest) {
        answer.ctStatus = drive.info.empty() ? 1 : 262;
        answer.data = drive.info;
        return answer;
    }
    answer.ctStatus = drive.type;
    answer.data.assign(DescriptionSize, 0);
    // The 64-bit size is split into a low word at 4 and a high word at 8: 0x100000002 blocks
    // become 2 and 1.
    putLe32(answer.data.data(), 0, 1);
    putLe32(answer.data.data(), 4, static_cast<uint32_t>(drive.sizeBlocks));
    putLe32(answer.data.data(), 8, static_cast<uint32_t>(drive.sizeBlocks >> 32));
    for (size_t word = 0; word < 4; ++word)
        putLe32(answer.data.data(), 540 + 4 * word, drive.related[word]);
    return answer;
}

} // namespace Sim
