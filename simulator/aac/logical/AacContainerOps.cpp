/*
 * Registers four container-configuration handlers: destroying a drive, blanking a partition entry,
 * storing a metadata sector and answering a clear request. They work on the partition table's
 * model, and all but the sector write also use the ops model, which holds the recorded requests,
 * the preset answers and the callbacks. A destroy finds the drive, collects its legs while the
 * member entries can still be read, frees the entries, drops the drives and runs the callback
 * last. A clear changes no partition record; it is recorded and answered with a preset status.
 */
#include "simulator/aac/logical/AacContainerOps.h"

#include "simulator/aac/AacCtStatus.h"
#include "simulator/aac/AacFib.h"

#include <algorithm>
#include <utility>

namespace Sim {

namespace {

enum : uint32_t {
    CtDestroyContainer = 17,
    CtZeroContainerSpace = 59,
    CtZeroPartitionEntry = 14,
    CtWriteSwSector = 209,
};
enum : uint32_t {
    Destroyed = 59,
    NoSuchDrive = 3,
};
// Serves both as the block count that asks for a whole-drive clear and, in destroy, as the number
// standing for no match.
constexpr uint32_t WholeDrive = 0xFFFFFFFFu;
constexpr uint32_t ByUid = 2;
constexpr size_t SwSectorBytes = 384;
using Field = AacPartitionField;

// Table entry `entry` becomes free space: gone from its drive's on-disk
// table, its in-memory entry blank.
void freeEntry(AacPartitionTableModel& table, uint32_t entry)
{
    // Entry 0 and indexes past the table are ignored, so such a number in a request or a member
    // list changes nothing.
    if (entry == 0 || entry >= table.table.size())
        return;
    const AacPartitionRecord& record = table.table[entry];
    const uint32_t slice = record.field<uint32_t>(Field::Slice);
    const uint64_t start = record.field<uint64_t>(Field::Start);
    const uint16_t owner = record.field<uint16_t>(Field::Container);
    // A two-level member may hold a leg's number here that is no slice index; the on-disk step is
    // then passed over and only the table entry is given back.
    if (slice < table.slices.size()) {
        auto& onDisk = table.slices[slice].onDisk;
        // Each slice keeps a list of its own, not indexed like the table, so the record is
        // recognised by start and owner together.
        onDisk.erase(std::remove_if(onDisk.begin(), onDisk.end(),
                                    [&](const AacPartitionRecord& r) {
                                        return r.field<uint64_t>(Field::Start) == start &&
                                               r.field<uint16_t>(Field::Container) == owner;
                                    }),
                     onDisk.end());
    }
    table.giveBack(entry);
}

// Drive `number` gone from the logical-device lists and the adapter's
// containers; the configuration has changed.
void forget(AacAdapter& adapter, AacPartitionTableModel& table, uint32_t number)
{
    for (std::vector<uint32_t>* list : {&table.onlineList, &table.offlineList})
        list->erase(std::remove(list->begin(), list->end(), number), list->end());
    std::vector<AacContainer>& containers = adapter.model().containers;
    containers.erase(std::remove_if(containers.begin(), containers.end(),
                                    [&](const AacContainer& container) { return container.number == number; }),
                     containers.end());
    ++table.configAge;
    ++table.listAge;
}

AacContainerAnswer destroy(AacAdapter& adapter, AacContainerOpsModel& model, AacPartitionTableModel& table,
                           const AacContainerRequest& request)
{
    AacContainerAnswer answer;
    const uint32_t identifier = request.parameters[0];
    const bool byUid = request.parameters[2] == ByUid;
    // Recorded before the checks, so refused requests and those for an unknown drive are listed as
    // well.
    model.destroyed.push_back({identifier, request.parameters[1], byUid});
    if (model.refuseDestroy != 0) {
        answer.ctStatus = model.refuseDestroy;
        return answer;
    }
    uint32_t number = identifier;
    if (byUid) {
        // If no identifier matches, number stays all ones and the lookup below normally ends in
        // NoSuchDrive. If several drives carry the identifier, the last one visited is taken.
        number = WholeDrive;
        for (const auto& entry : table.serialUids)
            if (entry.second == identifier)
                number = entry.first;
    }
    auto drive = table.drives.find(number);
    if (drive == table.drives.end()) {
        answer.ctStatus = NoSuchDrive;
        return answer;
    }
    // The legs of a two-level drive go with it: a member that lies on no
    // drive (its start is 0) names a leg by its number in place of a slice.
    std::vector<uint32_t> legs;
    // This pass must come before freeEntry, which blanks the entries read here. A drive 0 over
    // legs 62 and 63 has two members with start 0 and Slice 62 and 63, so legs becomes 62, 63. The
    // drive's own number is left out because the drive is erased before its legs are looked up.
    for (uint32_t entry : drive->second.members)
        if (entry != 0 && entry < table.table.size() && table.table[entry].field<uint64_t>(Field::Start) == 0) {
            const uint32_t leg = table.table[entry].field<uint32_t>(Field::Slice);
            if (leg != number && table.drives.count(leg) != 0)
                legs.push_back(leg);
        }
    std::vector<std::pair<uint32_t, uint32_t>> gone;
    // Identifiers are noted before they are erased from serialUids, since the callback needs them
    // afterwards. A drive without one is reported with 0.
    auto note = [&](uint32_t destroyed) {
        const auto uid = table.serialUids.find(destroyed);
        gone.emplace_back(destroyed, uid == table.serialUids.end() ? 0 : uid->second);
    };
    note(number);
    for (uint32_t entry : drive->second.members)
        freeEntry(table, entry);
    table.drives.erase(drive);
    table.serialUids.erase(number);
    for (uint32_t leg : legs) {
        note(leg);
        auto lower = table.drives.find(leg);
        for (uint32_t entry : lower->second.members)
            freeEntry(table, entry);
        table.drives.erase(lower);
        table.serialUids.erase(leg);
    }
    forget(adapter, table, number);
    // The callback sees the table with the drives already gone, and gets the upper drive first,
    // then its legs.
    if (model.onDestroyed)
        for (const auto& destroyed : gone)
            model.onDestroyed(destroyed.first, destroyed.second);
    answer.ctStatus = Destroyed;
    return answer;
}

} // namespace

AacContainerOps::AacContainerOps(AacAdapter& adapter, AacPartitionTable& table)
{
    // The handlers hold this shared pointer, so the model outlives the AacContainerOps object. The
    // table's model is a plain pointer and must stay alive as long as the handlers do.
    std::shared_ptr<AacContainerOpsModel> model = model_;
    AacPartitionTableModel* drives = &table.model();
    AacAdapter* owner = &adapter; // the adapter keeps the handlers
    adapter.setContainerHandler(AacVmContainerConfig, CtDestroyContainer,
                                [owner, model, drives](const AacContainerRequest& request) {
        return destroy(*owner, *model, *drives, request);
    });
    adapter.setContainerHandler(AacVmContainerConfig, CtZeroPartitionEntry,
                                [model, drives](const AacContainerRequest& request) {
        model->zeroedEntries.push_back(request.parameters[0]);
        freeEntry(*drives, request.parameters[0]);
        AacContainerAnswer answer;
        answer.ctStatus = 0;
        return answer;
    });
    adapter.setContainerHandler(AacVmContainerConfig, CtWriteSwSector, [drives](const AacContainerRequest& request) {
        // Longer data is cut to 384 bytes and shorter data is stored without padding. A later
        // write with the same parameter replaces the earlier one.
        const size_t length = std::min(request.data.size(), SwSectorBytes);
        drives->swSectors[request.parameters[0]].assign(request.data.begin(), request.data.begin() + length);
        AacContainerAnswer answer;
        answer.ctStatus = AacCtStatus::Ok;
        return answer;
    });
    adapter.setContainerHandler(AacVmContainerConfig, CtZeroContainerSpace,
                                [model, drives](const AacContainerRequest& request) {
        model->cleared.emplace_back(request.parameters[0], request.parameters[1]);
        AacContainerAnswer answer;
        // Only a logical drive that is there has space to clear.
        if (drives->drives.count(request.parameters[0]) == 0) {
            answer.ctStatus = NoSuchDrive;
            return answer;
        }
        // Any block count but all ones, 0 included, gets clearStartStatus. By default 2048 blocks
        // gives 153, and all ones gives 159 and also runs the callback, whatever clearWholeStatus
        // is set to.
        answer.ctStatus = request.parameters[1] == WholeDrive ? model->clearWholeStatus : model->clearStartStatus;
        if (request.parameters[1] == WholeDrive && model->onClearedWhole)
            model->onClearedWhole(request.parameters[0]);
        return answer;
    });
}

} // namespace Sim
