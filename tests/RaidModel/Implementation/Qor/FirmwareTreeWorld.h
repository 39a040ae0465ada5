// One simulated firmware-API adapter whose configuration a controller
// object builds into its tree: buses with devices, drive slices, the
// partition table and container records of its logical drives, spares,
// and the enclosure processors, which answer beside the container
// commands through the container router.
#pragma once

#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/tree/RaidObject.h"
#include "tests/RaidModel/Implementation/Qor/QorAdapterWorld.h"
#include "simulator/aac/physical/AacBusModel.h"
#include "simulator/aac/logical/AacContainerCache.h"
#include "simulator/aac/logical/AacContainerInfo.h"
#include "simulator/aac/AacContainerRouter.h"
#include "simulator/aac/AacDiskNodes.h"
#include "simulator/aac/logical/AacDriveSlices.h"
#include "simulator/aac/physical/AacEnclosure.h"
#include "simulator/aac/logical/AacMemberState.h"
#include "simulator/aac/logical/AacPartitionTable.h"
#include "simulator/aac/logical/AacSpareSlices.h"
#include "simulator/kernel/SimBytes.h"

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace QorTest {

// One line per object below `object`: depth, class and the ids that are
// set.
inline void listTree(const RaidObject& object, int depth, std::ostringstream& out)
{
    for (RaidObject* child : object.getChildren()) {
        out << std::string(static_cast<size_t>(depth) * 2, ' ') << child->typeName();
        const Addr2& a = child->getAddr();
        if (child->isInstanceOf("Channel"))
            out << " ch=" << a.getChannelID();
        else if (child->isInstanceOf("PhysicalDevice"))
            out << " ch=" << a.getChannelID() << " dev=" << a.getDeviceID();
        else if (child->isInstanceOf("LogicalDrive"))
            out << " ld=" << a.getLogicalDriveID();
        else if (child->isInstanceOf("SASPhy") && depth == 0)
            out << " phy=" << a.getSASPhyID();
        out << "\n";
        listTree(*child, depth + 1, out);
    }
}

class FirmwareTreeWorld : public QorAdapterWorld {
protected:
    static constexpr uint64_t ReservedSectors = 128;

    void SetUp() override
    {
        QorAdapterWorld::SetUp();
        // After the logical-drive model, whose spare answers these replace;
        // the slice and identifier lookups stay with the drive slices and
        // the partition table.
        spares = Sim::AacSpareSlices::installLists(*adapter);
        enclosures.reset(new Sim::AacEnclosureService(*adapter));
        router.adopt({Sim::AacContainerRouter::EnclosureManagement});
        // Bus 0 SAS at 1200 MB/s, bus 1 SATA at 600 MB/s.
        model().options |= 1u << 15; // large FIBs
        for (Sim::AacContainerOption& option : model().containerOptions)
            option[8] = 8; // room for eight spares
        buses.setBuses({{7, 1, 12, 8, 1200}, {7, 1, 11, 4, 600}}, 16, 4);
        model().sasPorts = 0; // no controller phys unless a test gives some
        // The miscellaneous status (its older 40-byte answer) carries the
        // adapter's serial words at 16 and 20, the serial the opened
        // adapter is known by.
        Sim::putLe32(model().miscStatus.data(), 16, model().serial[0]);
        Sim::putLe32(model().miscStatus.data(), 20, model().serial[1]);
    }
    void TearDown() override
    {
        if (controller != nullptr) {
            controller->deleteAllChildren();
            controller.reset();
        }
        QorAdapterWorld::TearDown();
    }
    // A device of `peripheral` type at bus, target; a disk gets a slice.
    void addDevice(uint32_t bus, uint32_t target, uint8_t peripheral, bool removable = false,
                   uint64_t blocks = 100000)
    {
        Sim::AacProbedDevice device;
        device.bus = bus;
        device.target = target;
        device.peripheral = peripheral;
        device.removable = removable;
        buses.add(device);
        if (peripheral != 0)
            return;
        // The drive's slice is its place in the partition table's slices.
        Sim::AacDriveSlice slice;
        slice.handle = buses.handleOf(bus, target, 0);
        slice.slice = static_cast<int32_t>(table.model().slices.size());
        slice.capacityBlocks = static_cast<uint32_t>(blocks);
        slices.add(slice);
        Sim::AacPartitionSlice partitionSlice;
        partitionSlice.handle = slice.handle;
        // Metadata at both ends: the data area runs from sector 128 to 128
        // sectors before the end.
        partitionSlice.sizeSectors = static_cast<uint32_t>(blocks - 2 * ReservedSectors);
        table.model().slices.push_back(partitionSlice);
        sliceIndex[bus * 16 + target] = static_cast<uint32_t>(table.model().slices.size() - 1);
    }
    // A logical drive `number` of `type` over partitions of `blocks` on the
    // drives of bus 0 at `targets`.
    void addLogicalDrive(uint16_t number, uint32_t type, std::vector<uint32_t> targets, uint64_t blocks)
    {
        Sim::AacPartitionTableModel& partitions = table.model();
        Sim::AacTableDrive drive;
        drive.type = type;
        for (uint32_t target : targets) {
            drive.members.push_back(static_cast<uint32_t>(partitions.table.size()));
            Sim::AacPartitionRecord record = Sim::AacPartitionRecord::make(model().serial[0], sliceIndex[target],
                                                                           number, type, ReservedSectors, blocks);
            Sim::AacMemberState::inService(record, type, Sim::AacInitialisation::Built);
            partitions.table.push_back(record);
        }
        partitions.drives[number] = drive;
        partitions.serialUids[number] = 0xC0DE0000u | number;
        Sim::AacContainerExtras extras;
        extras.sizeSectors = blocks;
        extras.chunkSectors = 512;
        info->extras[number] = extras;
        Sim::AacContainer container;
        container.number = number;
        container.uniqueId = partitions.serialUids[number];
        container.sizeBlocks = blocks;
        container.name = "Data";
        model().containers.push_back(container);
        partitions.onlineList.push_back(number);
        logicalDrives->drives[number];
    }
    // An enclosure processor of `kind` (80: SES-2) at bus, target.
    Sim::AacEnclosureProcessor& addProcessor(uint32_t bus, uint32_t target, uint32_t kind)
    {
        Sim::AacEnclosureProcessor processor;
        processor.info = {bus, target, 0, kind, 0};
        enclosures->model().processors.push_back(processor);
        return enclosures->model().processors.back();
    }
    void open()
    {
        _tagFSA_ADAPTER_ENUM_INFO record = enumerationRecord();
        Ret ret(0);
        controller = std::make_unique<QorAdapter>(&record, nullptr, 0, nullptr, &ret);
        ASSERT_EQ(ret.ReturnCode, 0) << errors();
    }
    std::string tree()
    {
        std::ostringstream out;
        listTree(*controller, 0, out);
        return out.str();
    }

    // Made first: the services that answer container commands whole are
    // routed through it.
    Sim::AacContainerRouter router{*adapter};
    Sim::AacBusModel buses{*adapter};
    Sim::AacDriveSlices slices{*adapter};
    Sim::AacDiskDriver disks{*adapter};
    Sim::AacPartitionTable table{*adapter};
    Sim::AacContainerInfo info{*adapter, table};
    // The cache settings of the logical drives, read with their descriptions.
    Sim::AacContainerCache driveCache{*adapter};
    std::shared_ptr<Sim::AacSpareSlices> spares;
    std::unique_ptr<Sim::AacEnclosureService> enclosures;
    std::map<uint32_t, uint32_t> sliceIndex;
    std::unique_ptr<QorAdapter> controller;
};

} // namespace QorTest
