#include "simulator/aac/logical/AacCreationCommands.h"

#include "simulator/aac/logical/AacMemberState.h"

#include <algorithm>

namespace Sim {

namespace {

enum : uint32_t {
    CreateOld = 124,
    CreateCurrent = 179,
    Create64 = 221,
    CreateQorIo = 237,
};
constexpr uint32_t AnyNumber = 0xFFFFFFFFu;

// How the firmware reads a description of one kind: the offsets of its
// size (low and high words), stripe (in blocks; -1 none) and member count
// (-1: always two), where the member entries start and how long each is
// (8: slice and start; 12: slice, start and length), and how a member's
// length follows from the size when the entries do not carry it.
enum class MemberLength { Given, Size, SizeOverCount, SizeOverCountLessOne, SizeOverCountLessTwo };
struct DescriptionLayout {
    uint32_t kind;
    int sizeLow, sizeHigh, stripe, count, members, entry;
    MemberLength length;
};
constexpr DescriptionLayout Layouts[] = {
    {1, 8, 420, -1, 28, 36, 12, MemberLength::Given},
    {2, 8, 48, -1, -1, 32, 8, MemberLength::Size},
    {3, 8, 1064, 12, 32, 40, 8, MemberLength::SizeOverCount},
    {4, 8, 168, 12, 36, 40, 8, MemberLength::SizeOverCountLessOne},
    {18, 8, 296, 12, 36, 40, 8, MemberLength::SizeOverCountLessTwo},
};
constexpr uint32_t MaxMembers = 128;

const DescriptionLayout* layoutOf(uint32_t kind)
{
    for (const DescriptionLayout& layout : Layouts)
        if (layout.kind == kind)
            return &layout;
    return nullptr;
}

uint32_t word(const std::vector<unsigned char>& data, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(data[at + i]) << (8 * i);
    return value;
}

uint64_t memberBlocks(const DescriptionLayout& layout, uint64_t size, uint32_t count)
{
    switch (layout.length) {
    case MemberLength::Size:
        return size;
    case MemberLength::SizeOverCount:
        return size / count;
    case MemberLength::SizeOverCountLessOne:
        return count > 1 ? size / (count - 1) : 0;
    case MemberLength::SizeOverCountLessTwo:
        return count > 2 ? size / (count - 2) : 0;
    case MemberLength::Given:
        break;
    }
    return 0;
}

// A partition's place among its drive's members and a mirror half's
// state (both halves in step).
constexpr size_t PartitionMemberIndex = 60;
constexpr uint32_t MirrorInSync = 2;
// Identifiers the firmware gives the drives it builds.
constexpr uint32_t CreatedUidBase = 0x5EED0000u;

uint32_t freeNumber(const AacPartitionTableModel& table, uint32_t asked)
{
    if (asked != AnyNumber && table.drives.count(asked) == 0)
        return asked;
    uint32_t number = 0;
    while (table.drives.count(number) != 0)
        ++number;
    return number;
}

uint32_t freeUid(const AacPartitionTableModel& table, uint32_t number)
{
    uint32_t uid = CreatedUidBase | number;
    auto taken = [&](uint32_t candidate) {
        return std::any_of(table.serialUids.begin(), table.serialUids.end(),
                           [&](const std::pair<const uint32_t, uint32_t>& entry) { return entry.second == candidate; });
    };
    while (taken(uid))
        uid += 0x100;
    return uid;
}

// The drive `wanted` built on `adapter`'s partition table.
void build(AacAdapter& adapter, AacPartitionTableModel& table, AacContainerInfoModel& info,
           AacLogicalDriveModel& states, AacNewDrive wanted, uint64_t keptBlocks)
{
    const uint64_t presented = wanted.sizeBlocks > keptBlocks ? wanted.sizeBlocks - keptBlocks : 0;
    wanted.number = freeNumber(table, wanted.number);
    AacTableDrive drive;
    drive.type = wanted.type;
    for (size_t m = 0; m < wanted.members.size(); ++m) {
        const AacNewDrive::Member& member = wanted.members[m];
        AacPartitionRecord record = AacPartitionRecord::make(adapter.model().serial[0], member.slice,
                                                             static_cast<uint16_t>(wanted.number), wanted.type,
                                                             member.start, member.blocks);
        record.u16(PartitionMemberIndex, static_cast<uint16_t>(m));
        AacMemberState::inService(record, wanted.type);
        if (wanted.type == AacMemberState::MirrorType)
            record.u32(AacMemberState::MirrorStateAt, MirrorInSync);
        drive.members.push_back(table.place(record));
    }
    table.drives[wanted.number] = drive;
    const uint32_t uid = freeUid(table, wanted.number);
    table.serialUids[wanted.number] = uid;
    table.onlineList.push_back(wanted.number);
    ++table.configAge;
    ++table.listAge;
    AacContainerExtras extras;
    extras.sizeSectors = presented;
    extras.chunkSectors = wanted.stripeBlocks;
    info.extras[wanted.number] = extras;
    states.drives[wanted.number] = AacLogicalDrive();
    AacContainer container;
    container.number = wanted.number;
    container.uniqueId = uid;
    container.sizeBlocks = presented;
    adapter.model().containers.push_back(container);
    adapter.noteConfigurationChange();
}

} // namespace

bool readCreationDescription(const std::vector<unsigned char>& data, AacNewDrive& drive)
{
    if (data.size() < 8)
        return false;
    const DescriptionLayout* layout = layoutOf(word(data, 0));
    if (layout == nullptr)
        return false;
    const size_t end = static_cast<size_t>(std::max({layout->sizeLow, layout->sizeHigh, layout->stripe, layout->count}));
    if (data.size() < end + 4)
        return false;
    drive = AacNewDrive();
    drive.type = layout->kind;
    drive.number = word(data, 4);
    drive.sizeBlocks = word(data, static_cast<size_t>(layout->sizeLow)) |
                       static_cast<uint64_t>(word(data, static_cast<size_t>(layout->sizeHigh))) << 32;
    drive.stripeBlocks = layout->stripe >= 0 ? word(data, static_cast<size_t>(layout->stripe)) : 0;
    const uint32_t count = layout->count >= 0 ? word(data, static_cast<size_t>(layout->count)) : 2;
    if (count == 0 || count > MaxMembers ||
        data.size() < static_cast<size_t>(layout->members) + static_cast<size_t>(layout->entry) * count)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = static_cast<size_t>(layout->members) + static_cast<size_t>(layout->entry) * i;
        AacNewDrive::Member member;
        member.slice = word(data, at);
        member.start = word(data, at + 4);
        member.blocks = layout->length == MemberLength::Given ? word(data, at + 8)
                                                              : memberBlocks(*layout, drive.sizeBlocks, count);
        drive.members.push_back(member);
    }
    return true;
}

std::shared_ptr<AacCreationModel> AacCreationModel::install(AacAdapter& adapter)
{
    auto model = std::make_shared<AacCreationModel>();
    for (uint32_t subcommand : {CreateOld, CreateCurrent, Create64, CreateQorIo})
        adapter.setContainerHandler(AacVmContainerConfig, subcommand,
                                    [model](const AacContainerRequest& request) { return model->answer(request); });
    return model;
}

std::shared_ptr<AacCreationModel> AacCreationModel::install(AacAdapter& adapter, AacPartitionTable& table,
                                                            AacContainerInfo& info,
                                                            std::shared_ptr<AacLogicalDriveModel> states)
{
    std::shared_ptr<AacCreationModel> model = install(adapter);
    AacAdapter* owner = &adapter; // the adapter keeps the handlers, and so this model
    AacPartitionTableModel* drives = &table.model();
    AacContainerInfoModel* extras = &info.model();
    AacCreationModel* self = model.get(); // holds this handler
    model->onCreated = [owner, drives, extras, states, self](const Created& created) {
        AacNewDrive wanted;
        if ((created.subcommand == CreateCurrent || created.subcommand == Create64) &&
            readCreationDescription(created.data, wanted))
            build(*owner, *drives, *extras, *states, wanted, self->keptBlocks);
    };
    return model;
}

AacContainerAnswer AacCreationModel::answer(const AacContainerRequest& request)
{
    AacContainerAnswer answer;
    if (!knowsCurrentForm && (request.subcommand == CreateCurrent || request.subcommand == Create64)) {
        answer.vmStatus = 22;
        return answer;
    }
    created.push_back({request.subcommand, request.data});
    if (onCreated)
        onCreated(created.back());
    answer.ctStatus = createdStatus;
    return answer;
}

} // namespace Sim
