// A firmware-API adapter of a machine description behind the aacraid
// driver: its SCSI host and /dev/aacN node, its identity, its drives as
// slices of the container layer, and its logical drives as the adapter's
// firmware lays out those it builds (the logical drives of one array
// stacked on its drives), with their sizes, states and spares.
#include "simulator/machines/firmware/FirmwareAdapterInstall.h"

#include "simulator/aac/services/AacBattery.h"
#include "simulator/aac/services/AacFlashImage.h"
#include "simulator/aac/services/AacFlashMemory.h"
#include "simulator/aac/physical/AacBusModel.h"
#include "simulator/aac/logical/AacContainerCache.h"
#include "simulator/aac/logical/AacContainerInfo.h"
#include "simulator/aac/logical/AacContainerOps.h"
#include "simulator/aac/logical/AacCreationCommands.h"
#include "simulator/aac/logical/AacDriveSlices.h"
#include "simulator/aac/AacDiskNodes.h"
#include "simulator/aac/AacDriverTree.h"
#include "simulator/aac/AacFib.h"
#include "simulator/aac/AacJbodDisks.h"
#include "simulator/aac/jobs/AacJobService.h"
#include "simulator/aac/logical/AacContainerMoves.h"
#include "simulator/aac/jobs/AacScrubJob.h"
#include "simulator/aac/jobs/AacSpareRebuild.h"
#include "simulator/aac/logical/AacLogicalDriveCommands.h"
#include "simulator/aac/logical/AacMemberState.h"
#include "simulator/aac/jobs/AacMorphJob.h"
#include "simulator/aac/logical/AacPartitionTable.h"
#include "simulator/aac/logical/AacSecondaryDrives.h"
#include "simulator/aac/logical/AacSpareSlices.h"
#include "simulator/aac/jobs/AacVerifyJob.h"
#include "simulator/kernel/FakeSysfs.h"
#include "simulator/kernel/SimBytes.h"
#include "simulator/machines/devices/DriveAnswers.h"
#include "simulator/machines/firmware/FirmwareAdapterServices.h"
#include "simulator/machines/firmware/FirmwareDriveUpdates.h"

#include <algorithm>
#include <cerrno>

namespace Sim {
namespace Machines {

namespace {

// A flash request the flash refuses: device control status 5 (an I/O
// error) with 9 in the answer's first word. Status 5 with another word is
// how the flash says a request was done.
constexpr uint32_t FlashWriteRefused = 5;
constexpr uint32_t FlashRefusal = 9;

// Firmware type codes of the partition table's logical drives.
uint32_t firmwareType(int raidLevel)
{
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

using Field = AacPartitionField;
// A partition's cache settings (of its logical drive): the write cache,
// on while the battery protects it (1), and the read cache on (1).
constexpr uint8_t WriteCacheProtected = 1;
constexpr uint8_t ReadCacheOn = 1;

constexpr uint32_t DrivesPerBus = 64;
// The container numbers beyond those the host reaches, where the firmware
// puts the legs of the two-level drives it builds: a RAID 10 of the most
// members it takes (128) has 64.
constexpr uint32_t LegNumbers = 64;
constexpr uint32_t MostContainers = 256;
// The world-wide names of the adapters: this base and the adapter's number.
constexpr uint64_t ControllerNameBase = 0x5000C0DE0C000000ull;
// The device types a probe record gives a SAS drive and a SATA drive on SAS.
constexpr uint32_t SasDevice = 1, SataOnSas = 2;

// The negotiated link rate of every drive: 12 Gb/s.
constexpr uint32_t LinkSpeedMbps = 12000;

// Metadata the firmware keeps at the start of every drive.
constexpr uint64_t ReservedSectors = 128;

// The stripe of the logical drives of a description, in sectors (256 KB).
constexpr uint32_t DescribedStripe = 512;
// The firmware takes each member's share of the room it keeps of every
// drive it builds in whole megabytes, so that the drive's size is a whole
// number of megabytes too.
constexpr uint64_t MegabyteSectors = 2048;

// How the adapter's firmware lays out logical drive `ld`, whose data
// members give `memberBlocks` each: besides, every member holds its share
// of the room the firmware keeps of each drive it builds, and the drive
// presents what its members hold less that room, as a drive the firmware
// builds on request does.
struct FirmwareLayout {
    uint64_t memberExtent = 0;
    uint64_t presentedBlocks = 0;
};
FirmwareLayout firmwareLayout(const LogicalDriveSpec& ld)
{
    const uint64_t data = dataMembers(ld.raidLevel, ld.members.size());
    FirmwareLayout layout;
    layout.memberExtent = ld.memberBlocks;
    if (data == 0)
        return layout;
    const uint64_t share = (FirmwareKeptBlocks + data - 1) / data;
    layout.memberExtent += (share + MegabyteSectors - 1) / MegabyteSectors * MegabyteSectors;
    // A RAID 6 member is taken in whole units of the firmware's cycle.
    if (ld.raidLevel == 6) {
        const uint64_t unit = uint64_t{aacRaid6MemberUnitMegabytes(ld.members.size())} * MegabyteSectors;
        layout.memberExtent = (layout.memberExtent + unit - 1) / unit * unit;
    }
    layout.presentedBlocks = layout.memberExtent * data - FirmwareKeptBlocks;
    return layout;
}

// Logical drive `number` of the adapter on SCSI host `host` as the disk the
// host sees: the driver's disk query answers with its address and name,
// the sd node answers with that address, and sysfs lists the disk below
// the SCSI device.
void presentDisk(Kernel& kernel, AacDiskDriver& driver, int host, uint32_t number, const std::string& name)
{
    AacPresentedDisk disk;
    disk.instance = host;
    disk.bus = 0;
    disk.target = static_cast<int32_t>(number);
    disk.diskName = name;
    driver.present(number, disk);
    const std::string device = std::to_string(host) + ":0:" + std::to_string(number) + ":0";
    const std::string folder = "/sys/class/scsi_host/host" + std::to_string(host) + "/device/" + device + "/block/" + name;
    kernel.addDirectory(folder);
    addBlockNumbers(kernel, folder, name);
    kernel.addNode("/dev/" + name, std::make_shared<SdDiskNode>(host, 0, static_cast<int>(number), 0));
}

// The battery of an adapter with a cache module: present, charged and
// full, at 298.1 kelvin (25 degrees Celsius, in tenths of a kelvin).
void installBattery(AacAdapter& adapter)
{
    AacBattery battery(adapter);
    std::vector<unsigned char>& basic = battery.answer(AacBattery::Basic, 24);
    basic[0] = 1;   // present
    basic[1] = 1;   // charged
    putLe16(basic.data(), 8, 2981);
    putLe16(basic.data(), 14, 1200);   // design capacity
    putLe16(basic.data(), 16, 1150);   // full charge
    putLe16(basic.data(), 18, 1150);   // remaining
    constexpr uint16_t Present = 0x1, Charged = 0x2, Temperature = 0x20, Design = 0x100, Full = 0x200,
                       Remaining = 0x400;
    putLe16(basic.data(), 22, Present | Charged | Temperature | Design | Full | Remaining);
}

// An adapter in HBA mode: its dynamic properties (which it answers) report
// the mode (present bit 1 of byte 7, mode code 3 in byte 121), and it
// flags the drives the host reaches directly.
void setHbaMode(AacAdapterModel& model)
{
    constexpr std::size_t ModePresent = 7, ModeCode = 121;
    constexpr uint8_t HbaModeCode = 3;
    model.dynamicProperties[ModePresent] |= 0x02;
    model.dynamicProperties[ModeCode] = HbaModeCode;
    model.options2 |= 1u << 27 | 1u << 16;
    // The HBA-mode feature: bit 16 of the supplement's option word at 144
    // (the general information's option word after the host bus speed).
    model.options3 |= 1u << 16;
}

} // namespace

void addFirmwareAdapter(const ControllerSpec& controller, unsigned index, Kernel& kernel, BuiltMachine& machine)
{
    auto adapter = std::make_shared<AacAdapter>();
    AacAdapterModel& model = adapter->model();
    model.options |= 1u << 16; // the supplement information is answered
    model.typeText = controller.model;
    model.serial[0] = 0x5100 + index;
    model.serial[1] = static_cast<uint32_t>(std::hash<std::string>()(controller.serial));
    // The miscellaneous status (its older 40-byte answer) carries the serial
    // words at 16 and 20: the serial the opened adapter is known by, which
    // its logical drives name.
    putLe32(model.miscStatus.data(), 16, model.serial[0]);
    putLe32(model.miscStatus.data(), 20, model.serial[1]);
    // Its own world-wide name, kept most significant byte first as the
    // firmware reports it.
    model.worldWideName = __builtin_bswap64(ControllerNameBase | index);
    model.physicalSlot = static_cast<uint8_t>(4 + index);
    model.pciBus = 0x20 + index;
    // Wide device handles, so that a bus holds up to 64 drives and the ten
    // buses the firmware can report hold every machine's drives.
    model.options2 |= 1u << 21;
    // Its own logs (drive errors, dead drives, events) are answered.
    model.options2 |= 1u << 4;
    if (controller.hbaMode)
        setHbaMode(model);
    // The firmware reports the same serial number in its miscellaneous
    // status, where the open reads it: little-endian words at 24 and 28 of
    // the extended answer, at 16 and 20 of the older 40-byte one.
    const unsigned serialAt = (model.options2 & 1u << 4) != 0 ? 24 : 16;
    for (unsigned word = 0; word < 2; ++word)
        putLe32(model.miscStatus.data(), serialAt + 4 * word, model.serial[word]);
    // RAID 6 over 4 to 16 members, whose geometries it reports.
    model.raid6Options = true;
    // Room in its partition table for twice the partitions its logical
    // drives lie on (and the adapter's usual 64 at least): a machine of many
    // drives holds its logical drives and room to build them again.
    std::size_t partitionsHeld = 0;
    for (const ArraySpec& array : controller.arrays)
        for (const LogicalDriveSpec& ld : array.logicalDrives)
            partitionsHeld += ld.members.size();
    model.accessibleContainers =
        std::max<uint32_t>(model.accessibleContainers, static_cast<uint32_t>(2 * partitionsHeld));
    // One limit: every number the host reaches is one the firmware can give
    // a logical drive, and beyond them it keeps numbers for the legs of its
    // two-level drives (RAID 10, RAID 60), as far as the 256 numbers the
    // firmware has at most.
    model.containerLimit = std::min(MostContainers, model.accessibleContainers + LegNumbers);
    model.devicesPerBus = DrivesPerBus;
    const auto busesNeeded = static_cast<uint32_t>((controller.drives.size() + DrivesPerBus - 1) / DrivesPerBus);
    model.busCount = std::max<uint32_t>(2, busesNeeded);

    for (uint16_t n = 0; n < controller.drives.size(); ++n) {
        const DriveSpec& d = controller.drives[n];
        AacDrive drive;
        drive.bus = n / model.devicesPerBus;
        drive.target = n % model.devicesPerBus;
        drive.blocks = d.blocks;
        drive.vendor = d.vendor;
        drive.product = d.product;
        model.drives.push_back(drive);
    }

    // Its buses (SAS, 16 devices each) and each drive's probe record with
    // the drive's identity.
    AacBusModel buses(*adapter, true);
    buses.setBuses(std::vector<AacBusEntry>(model.busCount, AacBusEntry{7, 1, 12, 8, 1200}), model.devicesPerBus,
                   model.busInfoVersion);
    for (const AacDrive& drive : model.drives) {
        const DriveSpec& d = controller.drives[&drive - model.drives.data()];
        AacProbedDevice probed;
        probed.bus = drive.bus;
        probed.target = drive.target;
        probed.inquiry = blankPadded(d.vendor, 8) + blankPadded(d.product, 16);
        probed.revision = blankPadded(d.firmware, 4);
        probed.worldWideName = d.worldWideName;
        // The firmware's fingerprint of a drive is one word: the low half
        // of its world-wide name.
        probed.fingerprint = static_cast<uint32_t>(d.worldWideName);
        probed.speed = LinkSpeedMbps;
        probed.deviceType = d.interface == DriveInterface::Sata ? SataOnSas : SasDevice;
        // A failed drive still answers its probe; it is its capacity that
        // it no longer gives (below), so the firmware reports it as failed.
        probed.ready = true;
        buses.add(probed);
    }
    // The drives answer SCSI commands sent through the raw pass-through at
    // their bus and target with the identity of the description.
    auto drivesModel = std::make_shared<StorageModel>();
    for (std::size_t n = 0; n < model.drives.size(); ++n)
        drivesModel->attachBtl(static_cast<uint8_t>(model.drives[n].bus), static_cast<uint8_t>(model.drives[n].target),
                               0, simulatedDisk(controller.drives[n]));
    machine.passThroughs.push_back(std::make_shared<AacRawSrb>(*adapter, drivesModel));
    addDriveFirmwareUpdates(adapter, buses, *drivesModel);
    machine.busModels.push_back(std::make_shared<AacBusModel>(buses));

    auto handleOf = [&](uint16_t n) { return buses.handleOf(model.drives[n].bus, model.drives[n].target, 0); };

    const int host = static_cast<int>(index) + 3;
    auto disks = std::make_shared<AacDiskDriver>(*adapter);
    // The drives it makes JBODs the host reaches as disks of their own.
    presentJbodDisks(kernel, *adapter, host);
    auto states = AacLogicalDriveModel::install(*adapter);
    // Its background consistency check: started, it turns on and runs as a
    // job of the adapter's job list; stopped, it ends. A logical drive's
    // migration runs as a job of the same list.
    AacJobService jobs(*adapter);
    AacVerifyJob::install(*adapter, states, jobs);
    AacMorphJob::install(*adapter, jobs);
    // The spare lists by logical drive (its unique identifier) and for every
    // logical drive; the slice and identifier lookups installed after it
    // answer from the drives and the partition table.
    auto spareSlices = AacSpareSlices::install(*adapter);
    AacContainerCache cache(*adapter);
    if (controller.battery)
        installBattery(*adapter);
    AacDriveSlices slices(*adapter);
    AacPartitionTable table(*adapter);
    AacContainerInfo info(*adapter, table);
    // No two logical drives ever lie on the same sectors of a drive,
    // whatever command changed them.
    AacPartitionTableModel* laidOut = &table.model(); // the adapter keeps the table, and so this check
    adapter->addStateCheck([laidOut] { laidOut->holdApart(); });
    // A logical drive's consistency check runs as a job of that drive.
    AacScrubJob::install(*adapter, states, table.model(), jobs);
    // The firmware builds the logical drives it is asked to create and
    // destroys those it is asked to delete, on the same partition table,
    // and keeps 10 MB of each drive it builds for itself, as real firmware
    // of this family does.
    machine.creationModels.push_back(AacCreationModel::install(*adapter, table, info, states));
    machine.creationModels.back()->keptBlocks = FirmwareKeptBlocks;
    AacContainerOps removal(*adapter, table);
    // A logical drive renumbered keeps everything the firmware holds of it.
    AacContainerMoves::install(*adapter, table, info, states, cache);
    // It makes stripe sets and volume sets of its logical drives.
    AacSecondaryDrives::install(*adapter, table, info, states);
    // The clear of a drive just made is done at once too: no scrub that
    // follows is its build.
    removal->onClearedWhole = [states](uint32_t number) {
        auto drive = states->drives.find(number);
        if (drive != states->drives.end())
            drive->second.awaitsBuild = false;
    };
    // A logical drive destroyed takes its dedicated spares with it: the
    // drives are free again, and a drive made later that gets the same
    // number or identifier has none.
    removal->onDestroyed = [states, spareSlices](uint32_t number, uint32_t uid) {
        auto drive = states->drives.find(number);
        if (drive != states->drives.end())
            drive->second.spares.clear();
        spareSlices->spares.erase(uid);
    };
    // Cache settings taken for a logical drive go into its members'
    // partition records, where the drive's cache settings are read back.
    AacPartitionTableModel* cacheRecords = &table.model();
    cache->onSettingsTaken = [cacheRecords](uint32_t number, const AacDriveCache& settings) {
        auto drive = cacheRecords->drives.find(number);
        if (drive == cacheRecords->drives.end())
            return;
        for (uint32_t member : drive->second.members)
            if (member < cacheRecords->table.size())
                cacheRecords->table[member]
                    .u8(Field::WriteCache, static_cast<uint8_t>(settings.writeSetting))
                    .u8(Field::ReadCache, static_cast<uint8_t>(settings.readSetting));
    };
    AacPartitionTableModel& partitions = table.model();
    std::vector<std::pair<uint32_t, uint32_t>> capacities;
    for (uint16_t n = 0; n < controller.drives.size(); ++n)
        capacities.emplace_back(handleOf(n), static_cast<uint32_t>(controller.drives[n].blocks));
    // A member that fails is rebuilt on a spare of its logical drive, and
    // a logical drive destroyed mid-rebuild takes its rebuild with it.
    const std::shared_ptr<AacSpareRebuild> rebuilds =
        AacSpareRebuild::install(*adapter, table.model(), states, spareSlices, jobs, slices);
    addDriveStateRequests(*adapter, slices, capacities, rebuilds);
    const auto destroyed = removal->onDestroyed;
    removal->onDestroyed = [destroyed, rebuilds](uint32_t number, uint32_t uid) {
        destroyed(number, uid);
        rebuilds->driveDestroyed(number);
    };
    for (uint16_t n = 0; n < controller.drives.size(); ++n) {
        AacDriveSlice slice;
        slice.handle = handleOf(n);
        slice.slice = n;
        slice.capacityBlocks =
            controller.drives[n].state == DriveState::Failed ? 0 : static_cast<uint32_t>(controller.drives[n].blocks);
        slices.add(slice);
        AacPartitionSlice partitionSlice;
        partitionSlice.handle = handleOf(n);
        partitionSlice.sizeSectors = static_cast<uint32_t>(controller.drives[n].blocks - ReservedSectors);
        // In HBA mode the firmware keeps no configuration on the drives.
        partitionSlice.hasTable = !controller.hbaMode;
        partitions.slices.push_back(partitionSlice);
    }

    for (const ArraySpec& array : controller.arrays) {
        uint64_t start = ReservedSectors;
        for (const LogicalDriveSpec& ld : array.logicalDrives) {
            const FirmwareLayout layout = firmwareLayout(ld);
            AacTableDrive drive;
            drive.type = firmwareType(ld.raidLevel);
            for (std::size_t m = 0; m < ld.members.size(); ++m) {
                drive.members.push_back(static_cast<uint32_t>(partitions.table.size()));
                AacPartitionRecord record = AacPartitionRecord::make(model.serial[0], ld.members[m], ld.number,
                                                                     drive.type, start, layout.memberExtent);
                record.u16(Field::MemberIndex, static_cast<uint16_t>(m));
                record.owned(DescribedStripe, handleOf(ld.members[m]));
                if (controller.cacheModule)
                    record.u8(Field::WriteCache, WriteCacheProtected).u8(Field::ReadCache, ReadCacheOn);
                // The machine's own logical drives were built.
                if (ld.state != LogicalDriveState::Failed)
                    AacMemberState::inService(record, drive.type, AacInitialisation::Built);
                else if (drive.type == AacMemberState::MirrorType)
                    record.u32(Field::MirrorState, AacMemberState::MirrorInStep);
                partitions.table.push_back(record);
            }
            partitions.drives[ld.number] = drive;
            partitions.serialUids[ld.number] = 0xC0DE0000u | (index << 8) | ld.number;
            AacContainerExtras extras;
            extras.sizeSectors = layout.presentedBlocks;
            extras.chunkSectors = DescribedStripe;
            info->extras[ld.number] = extras;
            AacContainer container;
            container.number = ld.number;
            container.uniqueId = partitions.serialUids[ld.number];
            container.sizeBlocks = layout.presentedBlocks;
            container.name = ld.name;
            model.containers.push_back(container);
            presentDisk(kernel, *disks, host, ld.number, sdDiskName(machine.presentedDisks++));
            AacLogicalDrive& state = states->drives[ld.number];
            std::copy_n(ld.name.begin(), std::min(ld.name.size(), state.label.size()), state.label.begin());
            state.mirror = drive.type == AacMemberState::MirrorType;
            if (controller.cacheModule)
                cache->drives[ld.number] = AacDriveCache{0, ReadCacheOn, WriteCacheProtected};
            state.offline = ld.state == LogicalDriveState::Failed;
            for (uint16_t spare : array.spares) {
                state.spares.insert(spare);
                spareSlices->spares[container.uniqueId].push_back(spare);
            }
            if (ld.state == LogicalDriveState::Failed)
                partitions.offlineList.push_back(ld.number);
            else
                partitions.onlineList.push_back(ld.number);
            start += layout.memberExtent;
        }
    }

    if (controller.failure == ControllerFailure::InformationReadFails)
        adapter->failFib(Aac::RequestAdapterInfo, EIO);
    else if (controller.failure == ControllerFailure::TimesOut)
        adapter->failFib(Aac::ContainerCommand, ETIMEDOUT);

    addFirmwareAdapterServices(*adapter, table.model());
    addFirmwareAdapterLogs(*adapter, controller);
    // Its flash, which takes images made for the vendor and type it
    // reports (those user images are made for by default).
    const AacFlashImageRecipe flashIdentity;
    AacFlashMemory flash(*adapter, flashIdentity.identity1, flashIdentity.identity2);
    if (controller.refusedFlashChunk != 0)
        flash.failAt(AacFlashMemory::WriteChunk, controller.refusedFlashChunk, FlashWriteRefused, FlashRefusal);

    AacDriverTree drivers(kernel);
    drivers.addHost(host);
    drivers.addAdapter(index, adapter);
    machine.adapters.push_back(adapter);
    machine.partitionTables.push_back(&table.model());
    machine.containerInfo.push_back(&info.model());
    machine.diskDrivers.push_back(disks);
}

} // namespace Machines
} // namespace Sim
