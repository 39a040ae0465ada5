// A firmware-API controller object opened on the simulated adapter, with
// the adapter's partition table, and helpers that build container
// descriptions, the controller's cached descriptions and the hard drives
// and channels the logical drives find their members in.
#pragma once

#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorLogicalDriveInfo.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "tests/RaidModel/Implementation/Qor/QorAdapterWorld.h"
#include "simulator/aac/logical/AacPartitionTable.h"

#include <cstring>
#include <memory>
#include <vector>

namespace QorTest {

// One container description in a buffer as large as the controller reads.
struct Description {
    std::vector<uint64_t> storage = std::vector<uint64_t>((FsaContainerInfoSizeFor(129) + 7) / 8, 0);

    FSA_CONTAINER_INFO_EXTND* operator->() { return reinterpret_cast<FSA_CONTAINER_INFO_EXTND*>(storage.data()); }
    FSA_CONTAINER_INFO_EXTND* get() { return operator->(); }
    FSA_PARTITION& element(uint32_t i)
    {
        return *reinterpret_cast<FSA_PARTITION*>(reinterpret_cast<unsigned char*>(storage.data()) +
                                                 FsaContainerMemberOffset(i));
    }
    // A container of `number` with `type` (plain and extended) and the
    // block size 512.
    static Description make(uint32_t number, uint32_t type, uint64_t bytes)
    {
        Description d;
        d->container = {number, 0x1000 + number, 0xC0FFEE};
        d->containerType = type;
        d->extendedContainerType = type;
        d->size = bytes;
        d->blockSize = 512;
        d->containerUsage = 3; // the partition flag needs no disk
        d->raid5InitiallyRedundant = 1;
        d->snapshotSource.containerNumber = FSA_CONTAINER_NONE;
        d->morphContainer.containerNumber = FSA_CONTAINER_NONE;
        std::memcpy(d->name, "Data            ", 16);
        return d;
    }
    // Element i as a partition of the drive at bus, target (LUN 0).
    Description& partition(uint32_t bus, uint32_t target, uint64_t startBlock, uint64_t blocks)
    {
        const uint32_t i = (*this)->numberOfElements++;
        (*this)->hasDriveMembers = 1;
        FSA_PARTITION& e = element(i);
        e.device.bus = bus;
        e.device.target = target;
        e.memberStart = startBlock * 512;
        e.memberSize = blocks * 512;
        return *this;
    }
    // Element i as member container `number`.
    Description& member(uint32_t number)
    {
        const uint32_t i = (*this)->numberOfElements++;
        element(i).device.reserved = number;
        return *this;
    }
};

class QorLogicalDriveWorld : public QorAdapterWorld {
protected:
    void SetUp() override
    {
        QorAdapterWorld::SetUp();
        table = std::make_unique<Sim::AacPartitionTable>(*adapter);
    }
    void TearDown() override
    {
        if (controller != nullptr) {
            controller->deleteAllChildren();
            controller.reset();
        }
        QorAdapterWorld::TearDown();
    }
    void open()
    {
        _tagFSA_ADAPTER_ENUM_INFO record = enumerationRecord();
        Ret ret(0);
        controller = std::make_unique<QorAdapter>(&record, nullptr, 0, nullptr, &ret);
        ASSERT_EQ(ret.ReturnCode, 0) << errors();
    }
    // The controller's cached description of `d`.
    QorLogicalDriveInfo* cache(Description& d, tag_FSA_CONTAINER_PARAMS params = {},
                               tag_FSA_CONTAINER_PARAMS mode = {})
    {
        auto info = std::make_shared<QorLogicalDriveInfo>(d.get(), &params, &mode);
        controller->addLogicalDriveInfo(info);
        return info.get();
    }
    Channel* channel(unsigned long id)
    {
        auto* c = new Channel(controller.get(), id, CHANNEL_TYPE_SCSI, static_cast<EnumSpeed>(0));
        controller->addChild(c);
        return c;
    }
    HardDrive* drive(Channel* on, unsigned long id, EnumPhysicalDeviceState state = PD_STATE_READY)
    {
        char vendor[] = "SIMDISK";
        char empty[] = "";
        auto* d = new HardDrive(controller.get(), on, id, 1 << 20, state, vendor, empty, empty, empty, false,
                                static_cast<EnumHardDriveCacheMode>(0), false, false, false, empty, false);
        d->blockSize = 512;
        on->addChild(d);
        return d;
    }

    std::unique_ptr<Sim::AacPartitionTable> table;
    std::unique_ptr<QorAdapter> controller;
};

} // namespace QorTest
