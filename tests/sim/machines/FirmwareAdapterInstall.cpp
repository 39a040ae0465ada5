// A firmware-API adapter of a machine description behind the aacraid
// driver: its SCSI host and /dev/aacN node, its identity, its drives as
// slices of the container layer, and its logical drives as partitions of
// `memberBlocks` on each member (the logical drives of one array stacked
// on its drives), with their sizes, states and spares.
#include "tests/sim/AacBusModel.h"
#include "tests/sim/AacContainerInfo.h"
#include "tests/sim/AacDriveSlices.h"
#include "tests/sim/AacDriverTree.h"
#include "tests/sim/AacFib.h"
#include "tests/sim/AacLogicalDriveCommands.h"
#include "tests/sim/AacPartitionTable.h"
#include "tests/sim/machines/SimulatedMachine.h"

#include <cerrno>

namespace Sim {
namespace Machines {

namespace {

// Firmware type codes of the partition table's logical drives.
uint32_t firmwareType(int raidLevel)
{
    // A level without a case of its own is recorded with the volume code. The result goes into
    // both the logical drive's entry and the partition record of each member, so the two agree.
    switch (raidLevel) {
    case 0:
        return 3;   // stripe
    case 1:
        return 2;   // mirror
    case 5:
        return 4;
    case 6:
        return 18;
    default:
        return 1;   // volume
    }
}

// Metadata the firmware keeps at the start of every drive.
constexpr uint64_t ReservedSectors = 128;

// `text` blank-padded or cut to `width` characters.
std::string field(const std::string& text, std::size_t width)
{
    // substr takes the whole text when it is shorter than the width, and resize then adds the
    // blanks: "AB" at width 4 becomes "AB" and two blanks. The exact width matters because the
    // inquiry text is two fields joined, with the product starting at character 8.
    std::string padded = text.substr(0, width);
    padded.resize(width, ' ');
    return padded;
}

} // namespace

void addFirmwareAdapter(const ControllerSpec& controller, unsigned index, Kernel& kernel, BuiltMachine& machine)
{
    auto adapter = std::make_shared<AacAdapter>();
    AacAdapterModel& model = adapter->model();
    model.options |= 1u << 16; // the supplement information is answered
    model.typeText = controller.model;
    model.serial[0] = 0x5100 + index;
    // The text serial is hashed and cut to 32 bits. std::hash promises equal results only within
    // one run of the program, so this word must not be compared with a stored value.
    model.serial[1] = static_cast<uint32_t>(std::hash<std::string>()(controller.serial));
    model.physicalSlot = static_cast<uint8_t>(4 + index);
    model.pciBus = 0x20 + index;
    model.devicesPerBus = 16;
    // Rounds up to whole buses of 16: 16 drives need one bus, 17 need two and 33 need three. The
    // minimum below then gives two even to a controller without drives.
    model.busCount = static_cast<uint32_t>((controller.drives.size() + 15) / 16);
    if (model.busCount < 2)
        model.busCount = 2;

    // Drives are added in the controller's order, so index n means the same drive in both lists.
    // The probe loop and handleOf rely on that.
    for (uint16_t n = 0; n < controller.drives.size(); ++n) {
        const DriveSpec& d = controller.drives[n];
        AacDrive drive;
        // Drive 17 lands on bus 1 as target 1.
        drive.bus = n / model.devicesPerBus;
        drive.target = n % model.devicesPerBus;
        drive.blocks = d.blocks;
        drive.vendor = d.vendor;
        drive.product = d.product;
        model.drives.push_back(drive);
    }

    // Its buses (SAS, 16 devices each) and each drive's probe record with
    // the drive's identity.
    AacBusModel buses(*adapter);
    buses.setBuses(std::vector<AacBusEntry>(model.busCount, AacBusEntry{7, 1, 12, 8, 1200}), model.devicesPerBus,
                   model.busInfoVersion);
    for (const AacDrive& drive : model.drives) {
        // The index comes from the element's address, which works only while `drive` is a
        // reference into the vector; a copy in the loop would give a meaningless difference.
        const DriveSpec& d = controller.drives[&drive - model.drives.data()];
        AacProbedDevice probed;
        probed.bus = drive.bus;
        probed.target = drive.target;
        probed.inquiry = field(d.vendor, 8) + field(d.product, 16);
        probed.revision = field(d.firmware, 4);
        probed.worldWideName = d.worldWideName;
        // Only a failed drive is not ready; a drive in any other state still answers the probe as
        // ready.
        probed.ready = d.state != DriveState::Failed;
        buses.add(probed);
    }
    auto handleOf = [&](uint16_t n) { return buses.handleOf(model.drives[n].bus, model.drives[n].target, 0); };

    auto states = AacLogicalDriveModel::install(*adapter);
    AacDriveSlices slices(*adapter);
    AacPartitionTable table(*adapter);
    AacContainerInfo info(*adapter, table);
    // A reference, not a copy: what the loops below add lands in the table that `info` was built
    // on.
    AacPartitionTableModel& partitions = table.model();
    for (uint16_t n = 0; n < controller.drives.size(); ++n) {
        AacDriveSlice slice;
        slice.handle = handleOf(n);
        slice.slice = n;
        slice.capacityBlocks = static_cast<uint32_t>(controller.drives[n].blocks);
        slices.add(slice);
        AacPartitionSlice partitionSlice;
        partitionSlice.handle = handleOf(n);
        // The space left behind the metadata: 1000 blocks leave 872 sectors. The subtraction is
        // unsigned, so a drive must hold at least the reserved sectors.
        partitionSlice.sizeSectors = static_cast<uint32_t>(controller.drives[n].blocks - ReservedSectors);
        partitions.slices.push_back(partitionSlice);
    }

    for (const ArraySpec& array : controller.arrays) {
        // Every array starts again right behind the metadata, which presumes that arrays do not
        // share drives.
        uint64_t start = ReservedSectors;
        for (const LogicalDriveSpec& ld : array.logicalDrives) {
            AacTableDrive drive;
            drive.type = firmwareType(ld.raidLevel);
            for (uint16_t member : ld.members) {
                // The index is taken before the record is appended, so it is the record's own
                // position. Two logical drives of two members each get records 0 and 1, then 2 and
                // 3.
                drive.members.push_back(static_cast<uint32_t>(partitions.table.size()));
                partitions.table.push_back(
                    AacPartitionRecord::make(0, member, ld.number, drive.type, start, ld.memberBlocks));
            }
            partitions.drives[ld.number] = drive;
            // Adapter 1 and logical drive 3 give 0xC0DE0103. The number has to stay below 256, or
            // it would run into the adapter's bits.
            partitions.serialUids[ld.number] = 0xC0DE0000u | (index << 8) | ld.number;
            AacContainerExtras extras;
            extras.sizeSectors = logicalDriveBlocks(ld);
            extras.chunkSectors = 512;
            info->extras[ld.number] = extras;
            AacContainer container;
            container.number = ld.number;
            container.uniqueId = partitions.serialUids[ld.number];
            container.sizeBlocks = logicalDriveBlocks(ld);
            container.name = ld.name;
            model.containers.push_back(container);
            AacLogicalDrive& state = states->drives[ld.number];
            state.offline = ld.state == LogicalDriveState::Failed;
            for (uint16_t spare : array.spares)
                state.spares.insert(spare);
            if (ld.state == LogicalDriveState::Failed)
                partitions.offlineList.push_back(ld.number);
            else
                partitions.onlineList.push_back(ld.number);
            // Moves on by the share of one member, not by the logical drive's size. With shares of
            // 1000 and 500 blocks the partitions start at 128 and 1128.
            start += ld.memberBlocks;
        }
    }

    if (controller.failure == ControllerFailure::InformationReadFails)
        adapter->failFib(Aac::RequestAdapterInfo, EIO);
    else if (controller.failure == ControllerFailure::TimesOut)
        adapter->failFib(Aac::ContainerCommand, ETIMEDOUT);

    AacDriverTree drivers(kernel);
    drivers.addHost(static_cast<int>(index) + 3);
    drivers.addAdapter(index, adapter);
    machine.adapters.push_back(adapter);
    machine.partitionTables.push_back(&table.model());
    machine.containerInfo.push_back(&info.model());
}

} // namespace Machines
} // namespace Sim
