/*
 * Builds a logical drive out of existing logical drives when one of two container-configuration
 * subcommands arrives. Both handlers share one routine, which reads and checks the request first
 * and then changes the partition table, the drive sizes, the drive states and the adapter's
 * container list. These models belong to the code that passed them in, so a drive made here shows
 * up for whatever else reads them.
 */
#include "simulator/aac/logical/AacSecondaryDrives.h"

#include "simulator/aac/AacFib.h"
#include "simulator/aac/logical/AacCreationCommands.h"
#include "simulator/aac/logical/AacMemberState.h"

#include <algorithm>
#include <set>
#include <vector>

namespace Sim {

namespace {

constexpr uint32_t CreateVolumeSet = 171, CreateStripeSet = 172;
constexpr uint32_t VolumeSetMade = 7, StripeSetMade = 322, NoSuchDrive = 3;
constexpr uint32_t VolumeType = 1, StripeType = 3;
constexpr uint32_t MostMembers = 128;

// Copied into both handlers: the states are shared through the pointer, while the adapter, table
// and info are borrowed and must outlive the handlers.
struct Models {
    AacAdapter* adapter;
    AacPartitionTableModel* table;
    AacContainerInfoModel* info;
    std::shared_ptr<AacLogicalDriveModel> states;
};

// The members' numbers the description names, when each is a drive named
// once; empty otherwise.
std::vector<uint32_t> membersOf(const AacPartitionTableModel& table, const std::vector<unsigned char>& data)
{
    std::vector<unsigned char> bytes = data;
    if (bytes.size() < 8)
        return {};
    const Aac::Bytes in(bytes);
    const uint32_t count = in.u32(0);
    // The data must hold the 8-byte head and 4 bytes a member, so 3 members need 20 bytes. The cap
    // of 128 also keeps the count within the 16 bits build() narrows it to.
    if (count == 0 || count > MostMembers || bytes.size() < 8 + 4 * static_cast<size_t>(count))
        return {};
    std::vector<uint32_t> members;
    std::set<uint32_t> seen;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t number = in.u32(8 + 4 * static_cast<size_t>(i));
        // One unknown or repeated number turns down the whole list, so a drive cannot take two
        // places.
        if (table.drives.count(number) == 0 || !seen.insert(number).second)
            return {};
        members.push_back(number);
    }
    return members;
}

AacContainerAnswer build(const Models& m, const AacContainerRequest& request)
{
    AacPartitionTableModel& table = *m.table;
    const bool stripe = request.subcommand == CreateStripeSet;
    const uint32_t number = request.parameters[0];
    const std::vector<uint32_t> members = membersOf(table, request.data);
    // Whatever can refuse the request is tested here, before the first change, so a refused
    // request leaves the models as they were.
    if (members.empty() || table.drives.count(number) != 0 || number >= m.adapter->model().accessibleContainers)
        return ctStatusAnswer(NoSuchDrive);
    std::vector<unsigned char> bytes = request.data;
    const uint32_t stripeSectors = Aac::Bytes(bytes).u32(4);
    const uint32_t type = stripe ? StripeType : VolumeType;
    const auto count = static_cast<uint16_t>(members.size());
    uint64_t smallest = UINT64_MAX, together = 0;
    std::vector<uint32_t> entries;
    for (uint16_t place = 0; place < count; ++place) {
        const uint32_t member = members[place];
        const uint64_t blocks = m.info->extras[member].sizeSectors;
        smallest = std::min(smallest, blocks);
        together += blocks;
        // Entry 0 and entries past the table's end name no partition and are passed over.
        for (uint32_t entry : table.drives[member].members)
            if (entry != 0 && entry < table.table.size())
                table.table[entry].ofLeg(type, static_cast<uint16_t>(number), count, place);
        AacPartitionRecord upper = AacPartitionRecord::make(m.adapter->model().serial[0], member,
                                                            static_cast<uint16_t>(number), type, 0, blocks);
        upper.u16(AacPartitionField::MemberIndex, place);
        upper.owned(stripeSectors, 0);
        AacMemberState::inService(upper, type, AacInitialisation::Built);
        // place() gives back the entry's index in the table; in member order these become the new
        // drive's members.
        entries.push_back(table.place(upper));
        // The member is a part of the new drive now, no drive of its own
        // the host is offered.
        table.onlineList.erase(std::remove(table.onlineList.begin(), table.onlineList.end(), member),
                               table.onlineList.end());
        std::vector<AacContainer>& containers = m.adapter->model().containers;
        containers.erase(std::remove_if(containers.begin(), containers.end(),
                                        [member](const AacContainer& c) { return c.number == member; }),
                         containers.end());
    }
    AacTableDrive drive;
    drive.type = type;
    drive.members = entries;
    // The member drives keep their own entries in table.drives, so their numbers stay taken.
    table.drives[number] = drive;
    table.serialUids[number] = freshDriveUid(table, number);
    AacContainerExtras extras;
    // With members of 1000 and 800 sectors a stripe set gets 800 * 2 = 1600 and a volume set 1000
    // + 800 = 1800.
    extras.sizeSectors = stripe ? smallest * count : together;
    extras.chunkSectors = stripeSectors;
    m.info->extras[number] = extras;
    m.states->drives[number] = AacLogicalDrive();
    table.onlineList.push_back(number);
    ++table.configAge;
    ++table.listAge;
    AacContainer container;
    container.number = number;
    container.uniqueId = table.serialUids[number];
    container.sizeBlocks = extras.sizeSectors;
    m.adapter->model().containers.push_back(container);
    return ctStatusAnswer(stripe ? StripeSetMade : VolumeSetMade);
}

} // namespace

void AacSecondaryDrives::install(AacAdapter& adapter, AacPartitionTable& table, AacContainerInfo& info,
                                 std::shared_ptr<AacLogicalDriveModel> states)
{
    const Models models{&adapter, &table.model(), &info.model(), std::move(states)};
    for (uint32_t subcommand : {CreateVolumeSet, CreateStripeSet})
        adapter.setContainerHandler(AacVmContainerConfig, subcommand,
                                    [models](const AacContainerRequest& request) { return build(models, request); });
}

} // namespace Sim
