#include "simulator/aac/logical/AacCreationCommands.h"

#include "simulator/aac/logical/AacMemberState.h"
#include "simulator/kernel/SimBytes.h"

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
// The CT status of a creation the firmware builds nothing for: no
// container number left for its legs, or no room for its members.
constexpr uint32_t NotBuilt = 17;

// How the firmware reads a description of one kind: the offsets of its
// size (low and high words; the high word only when the description
// reaches it, as the short form of an adapter without 64-bit addressing
// does not), stripe (in blocks; -1 none), member count (-1: always two)
// and build field, where the member entries start and how long each is (8:
// slice and start; 12: slice, start and length), and how a member's length
// follows from the size when the entries do not carry it (a RAID 6's from
// the cycle the adapter reports for its member count).
enum class MemberLength {
    Given,
    Size,
    SizeOverCount,
    SizeOverCountLessOne,
    SizeOverCountLessTwo,
    TwiceSizeOverCount,
    Raid6Cycle
};
struct DescriptionLayout {
    uint32_t kind;
    int sizeLow, sizeHigh, stripe, count;
    size_t build;
    int members, entry;
    MemberLength length;
};
constexpr DescriptionLayout Layouts[] = {
    {1, 8, 420, -1, 28, 32, 36, 12, MemberLength::Given},
    {2, 8, 48, -1, -1, 12, 32, 8, MemberLength::Size},
    {3, 8, 1064, 12, 32, 36, 40, 8, MemberLength::SizeOverCount},
    {4, 8, 168, 12, 36, 16, 40, 8, MemberLength::SizeOverCountLessOne},
    {15, 8, 168, 12, 36, 16, 40, 8, MemberLength::SizeOverCountLessTwo},
    {17, 12, 172, 16, 36, 40, 44, 8, MemberLength::TwiceSizeOverCount},
    {18, 8, 296, 12, 36, 16, 40, 8, MemberLength::Raid6Cycle},
};
// The build field's values: a build or a clear, whose request follows the
// creation; quick initialisation.
constexpr uint32_t BuildOrClear = 0, BuildQuick = 3;
constexpr uint32_t MaxMembers = 128;

// The two-level layouts: a stripe over legs that the firmware builds as
// logical drives of their own. RAID 10 (kind 10): the size, the stripe,
// the pair count and a member table of two halves, the first chunk of pair
// k in slot k and the second in slot S + k (S slots a half). RAID 60
// (kind 19): the size at 24, the stripe at 28, 16-bit leg and per-leg
// counts at 32 and 34, and the member entries leg after leg from 40.
enum : uint32_t { Raid10Kind = 10, Raid60Kind = 19 };
constexpr size_t Raid10Pairs = 32, Raid10Table = 40, Raid60SizeLow = 24, Raid60Stripe = 28, Raid60Legs = 32,
                 Raid60PerLeg = 34, Raid60Members = 40, SizeHigh64 = 1064, TwoLevelBuild = 36;
constexpr uint32_t StripeType = 3, MirrorType = 2, Raid6Type = 18;

const DescriptionLayout* layoutOf(uint32_t kind)
{
    for (const DescriptionLayout& layout : Layouts)
        if (layout.kind == kind)
            return &layout;
    return nullptr;
}

// The size whose low word is at `low`, with its high word at `high` when
// the description reaches it.
uint64_t sizeAt(const std::vector<unsigned char>& data, size_t low, size_t high)
{
    const uint64_t upper = data.size() >= high + 4 ? le32At(data.data(), high) : 0;
    return le32At(data.data(), low) | upper << 32;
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
    case MemberLength::TwiceSizeOverCount:
        return 2 * size / count;
    case MemberLength::Raid6Cycle:
        return aacRaid6MemberBlocks(count, size);
    case MemberLength::Given:
        break;
    }
    return 0;
}

bool readTwoLevel(const std::vector<unsigned char>& data, uint32_t slotsPerHalf, AacNewDrive& drive)
{
    const uint32_t kind = le32At(data.data(), 0);
    uint32_t legs = 0, perLeg = 0;
    size_t members = 0;
    if (kind == Raid10Kind) {
        if (data.size() < Raid10Table)
            return false;
        drive.sizeBlocks = sizeAt(data, 8, SizeHigh64);
        drive.stripeBlocks = le32At(data.data(), 12);
        legs = le32At(data.data(), Raid10Pairs);
        perLeg = 2;
        drive.legType = MirrorType;
        if (legs == 0 || legs > slotsPerHalf ||
            data.size() < Raid10Table + 8 * (static_cast<size_t>(slotsPerHalf) + legs))
            return false;
    } else {
        if (data.size() < Raid60Members)
            return false;
        drive.sizeBlocks = sizeAt(data, Raid60SizeLow, SizeHigh64);
        drive.stripeBlocks = le32At(data.data(), Raid60Stripe);
        legs = le16At(data.data(), Raid60Legs);
        perLeg = le16At(data.data(), Raid60PerLeg);
        members = Raid60Members;
        drive.legType = Raid6Type;
        if (legs < 2 || perLeg < 4 || legs * perLeg > MaxMembers ||
            data.size() < members + 8 * static_cast<size_t>(legs) * perLeg)
            return false;
    }
    drive.type = StripeType;
    drive.perLeg = perLeg;
    drive.build = le32At(data.data(), TwoLevelBuild);
    const uint64_t legBlocks = drive.sizeBlocks / legs;
    const uint64_t blocks = kind == Raid10Kind ? legBlocks : aacRaid6MemberBlocks(perLeg, legBlocks);
    for (uint32_t leg = 0; leg < legs; ++leg)
        for (uint32_t m = 0; m < perLeg; ++m) {
            const size_t slot = kind == Raid10Kind ? Raid10Table + 8 * (static_cast<size_t>(m) * slotsPerHalf + leg)
                                                   : members + 8 * (static_cast<size_t>(leg) * perLeg + m);
            AacNewDrive::Member member;
            member.slice = le32At(data.data(), slot);
            member.start = le32At(data.data(), slot + 4);
            member.blocks = blocks;
            drive.members.push_back(member);
        }
    return true;
}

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

} // namespace

uint32_t freshDriveUid(const AacPartitionTableModel& table, uint32_t number)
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

namespace {

// The slots of each half of a RAID 10 description's member table: 64 on
// adapters with the wider table (option word 2, bit 4), else 24.
uint32_t raid10Slots(AacAdapter& adapter) { return (adapter.model().options2 & 1u << 4) != 0 ? 64 : 24; }

// The highest number below the adapter's container count that no drive
// takes and that is not `besides`: where the firmware puts a leg of a
// two-level drive, beyond the numbers the host reaches (none: all ones).
uint32_t highestFreeNumber(AacAdapter& adapter, const AacPartitionTableModel& table, uint32_t besides)
{
    const uint32_t reached = adapter.model().accessibleContainers;
    for (uint32_t number = adapter.model().containerLimit; number-- > reached + 1;)
        if (number != besides && table.drives.count(number) == 0)
            return number;
    return AnyNumber;
}

// A drive of `type` numbered `number` listed in `table` and `info` with
// its members' `entries`, `size` blocks and the stripe `wanted` asks for,
// with a fresh state in `states` that awaits the request of its build or
// clear when `wanted` asked for one.
void list(AacPartitionTableModel& table, AacContainerInfoModel& info, AacLogicalDriveModel& states,
          const AacNewDrive& wanted, uint32_t number, uint32_t type, std::vector<uint32_t> entries, uint64_t size)
{
    AacTableDrive drive;
    drive.type = type;
    drive.members = std::move(entries);
    table.drives[number] = drive;
    table.serialUids[number] = freshDriveUid(table, number);
    AacContainerExtras extras;
    extras.sizeSectors = size;
    extras.chunkSectors = wanted.stripeBlocks;
    info.extras[number] = extras;
    AacLogicalDrive state;
    state.awaitsBuild = wanted.build == BuildOrClear;
    state.mirror = type == AacMemberState::MirrorType;
    states.drives[number] = state;
}

// How the firmware initialises the drive `wanted` asks for.
AacInitialisation initialisationOf(const AacNewDrive& wanted)
{
    return wanted.build == BuildQuick ? AacInitialisation::Quick : AacInitialisation::Built;
}

// The partition on a drive of member `m` of `wanted`, in a drive of `type`
// numbered `number`.
AacPartitionRecord memberRecord(AacAdapter& adapter, const AacPartitionTableModel& table, const AacNewDrive& wanted,
                                size_t m, uint32_t number, uint32_t type)
{
    const AacNewDrive::Member& member = wanted.members[m];
    AacPartitionRecord record = AacPartitionRecord::make(adapter.model().serial[0], member.slice,
                                                         static_cast<uint16_t>(number), type, member.start,
                                                         member.blocks);
    const uint32_t place = wanted.perLeg != 0 ? static_cast<uint32_t>(m % wanted.perLeg) : static_cast<uint32_t>(m);
    record.u16(AacPartitionField::MemberIndex, static_cast<uint16_t>(place));
    record.owned(wanted.stripeBlocks, table.deviceHandleOf(member.slice));
    AacMemberState::inService(record, type, initialisationOf(wanted));
    return record;
}

// The legs of the two-level drive `wanted` numbered `top`, each a drive of
// its own beyond the numbers the host reaches whose partitions name the
// drive above them; the entries of the top drive's members, one a leg,
// each naming its leg's number in place of a slice. False when the
// adapter has no number left for a leg.
bool buildLegs(AacAdapter& adapter, AacPartitionTableModel& table, AacContainerInfoModel& info,
               AacLogicalDriveModel& states, const AacNewDrive& wanted, uint32_t top, std::vector<uint32_t>& entries)
{
    const uint32_t legs = static_cast<uint32_t>(wanted.members.size() / wanted.perLeg);
    const uint64_t legBlocks = wanted.sizeBlocks / legs;
    std::vector<uint32_t> numbers;
    for (uint32_t leg = 0; leg < legs; ++leg) {
        const uint32_t number = highestFreeNumber(adapter, table, top);
        if (number == AnyNumber) {
            for (uint32_t taken : numbers)
                table.drives.erase(taken);
            return false;
        }
        table.drives[number] = AacTableDrive(); // taken while the others are numbered
        numbers.push_back(number);
    }
    for (uint32_t leg = 0; leg < legs; ++leg) {
        std::vector<uint32_t> legEntries;
        for (uint32_t m = 0; m < wanted.perLeg; ++m) {
            AacPartitionRecord record =
                memberRecord(adapter, table, wanted, leg * wanted.perLeg + m, numbers[leg], wanted.legType);
            record.ofLeg(wanted.type, static_cast<uint16_t>(top), static_cast<uint16_t>(legs),
                         static_cast<uint16_t>(leg));
            legEntries.push_back(table.place(record));
        }
        list(table, info, states, wanted, numbers[leg], wanted.legType, legEntries, legBlocks);
        AacPartitionRecord upper = AacPartitionRecord::make(adapter.model().serial[0], numbers[leg],
                                                            static_cast<uint16_t>(top), wanted.type, 0, legBlocks);
        upper.u16(AacPartitionField::MemberIndex, static_cast<uint16_t>(leg));
        upper.owned(wanted.stripeBlocks, 0);
        AacMemberState::inService(upper, wanted.type, initialisationOf(wanted));
        entries.push_back(table.place(upper));
    }
    return true;
}

// Whether every member of `wanted` has sectors of its own: some, and none
// that a partition of the table holds already.
bool laysOut(const AacPartitionTableModel& table, const AacNewDrive& wanted)
{
    return std::all_of(wanted.members.begin(), wanted.members.end(), [&](const AacNewDrive::Member& member) {
        return member.blocks != 0 && table.sharing(member.slice, member.start, member.blocks) == 0;
    });
}

// The drive `wanted` built on `adapter`'s partition table; false when the
// firmware has no number left for a leg of it, or cannot lay its members
// out where asked (a count it has no geometry for, sectors that another
// drive holds), and builds nothing.
bool build(AacAdapter& adapter, AacPartitionTableModel& table, AacContainerInfoModel& info,
           AacLogicalDriveModel& states, AacNewDrive wanted, uint64_t keptBlocks)
{
    if (!laysOut(table, wanted))
        return false;
    const uint64_t presented = wanted.sizeBlocks > keptBlocks ? wanted.sizeBlocks - keptBlocks : 0;
    wanted.number = freeNumber(table, wanted.number);
    std::vector<uint32_t> entries;
    if (wanted.perLeg != 0) {
        if (!buildLegs(adapter, table, info, states, wanted, wanted.number, entries))
            return false;
    } else {
        for (size_t m = 0; m < wanted.members.size(); ++m)
            entries.push_back(table.place(memberRecord(adapter, table, wanted, m, wanted.number, wanted.type)));
    }
    list(table, info, states, wanted, wanted.number, wanted.type, entries, presented);
    table.onlineList.push_back(wanted.number);
    ++table.configAge;
    ++table.listAge;
    AacContainer container;
    container.number = wanted.number;
    container.uniqueId = table.serialUids[wanted.number];
    container.sizeBlocks = presented;
    adapter.model().containers.push_back(container);
    return true;
}

} // namespace

bool readCreationDescription(const std::vector<unsigned char>& data, uint32_t raid10SlotsPerHalf, AacNewDrive& drive)
{
    if (data.size() < 8)
        return false;
    drive = AacNewDrive();
    drive.number = le32At(data.data(), 4);
    const uint32_t kind = le32At(data.data(), 0);
    if (kind == Raid10Kind || kind == Raid60Kind)
        return readTwoLevel(data, raid10SlotsPerHalf, drive);
    const DescriptionLayout* layout = layoutOf(kind);
    if (layout == nullptr)
        return false;
    const size_t end = std::max(static_cast<size_t>(std::max({layout->sizeLow, layout->stripe, layout->count})),
                                layout->build);
    if (data.size() < end + 4)
        return false;
    drive.type = layout->kind;
    drive.sizeBlocks = sizeAt(data, static_cast<size_t>(layout->sizeLow), static_cast<size_t>(layout->sizeHigh));
    drive.stripeBlocks = layout->stripe >= 0 ? le32At(data.data(), static_cast<size_t>(layout->stripe)) : 0;
    drive.build = le32At(data.data(), static_cast<size_t>(layout->build));
    const uint32_t count = layout->count >= 0 ? le32At(data.data(), static_cast<size_t>(layout->count)) : 2;
    if (count == 0 || count > MaxMembers ||
        data.size() < static_cast<size_t>(layout->members) + static_cast<size_t>(layout->entry) * count)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = static_cast<size_t>(layout->members) + static_cast<size_t>(layout->entry) * i;
        AacNewDrive::Member member;
        member.slice = le32At(data.data(), at);
        member.start = le32At(data.data(), at + 4);
        member.blocks = layout->length == MemberLength::Given ? le32At(data.data(), at + 8)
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
            readCreationDescription(created.data, raid10Slots(*owner), wanted) &&
            !build(*owner, *drives, *extras, *states, wanted, self->keptBlocks))
            self->refusedBuild = true;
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
    answer.ctStatus = refusedBuild ? NotBuilt : createdStatus;
    refusedBuild = false;
    return answer;
}

} // namespace Sim
