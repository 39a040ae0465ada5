// A firmware-API controller with one SCSI channel whose drives answer
// through the simulated adapter's raw pass-through from the simulated
// devices attached to `storage`; the drives made are taken off the
// process-wide do-not-query list at the end of each test.
#pragma once

#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "tests/RaidModel/Implementation/Qor/FirmwareControllerWorld.h"
#include "simulator/aac/AacRawSrb.h"
#include "simulator/scsi/StorageModel.h"

#include <memory>
#include <utility>
#include <vector>

namespace QorTest {

class PassThroughDriveWorld : public FirmwareControllerWorld {
protected:
    void SetUp() override
    {
        FirmwareControllerWorld::SetUp();
        channel = new SCSIChannel(controller.get(), 0, 0, static_cast<EnumSpeed>(0x7FFFFFFF));
        controller->addChild(channel);
        srb.reset(new Sim::AacRawSrb(*adapter, storage));
    }
    void TearDown() override
    {
        for (QorHardDrive* drive : drives)
            QorAdapter::delInquiryFailure(drive);
        FirmwareControllerWorld::TearDown();
    }
    // A drive of `interfaceType` at `target` on the channel; without
    // `attached` it has no firmware-API attachment.
    template <class Drive = QorHardDrive>
    Drive* driveAt(uint32_t target, EnumChannelType interfaceType, bool attached = true)
    {
        Drive* drive = new Drive(controller.get(), channel, target, 1000);
        channel->addChild(drive);
        drives.push_back(drive);
        if (attached) {
            FSA_STORAGE_DEVICE_INFO info{};
            info.device.target = target;
            info.device.adapterSerial = model().serial[0];
            new QorPhysicalDeviceAttach(channel, drive, &info, nullptr);
        }
        drive->setInterfaceType(interfaceType);
        return drive;
    }
    // The same, answering from `disk`.
    QorHardDrive* addDrive(uint32_t target, std::shared_ptr<Sim::ScsiTarget> disk, EnumChannelType interfaceType,
                           bool attached = true)
    {
        storage->attachBtl(0, target, 0, std::move(disk));
        return driveAt(target, interfaceType, attached);
    }

    SCSIChannel* channel = nullptr;
    std::shared_ptr<Sim::StorageModel> storage = std::make_shared<Sim::StorageModel>();
    std::unique_ptr<Sim::AacRawSrb> srb;
    std::vector<QorHardDrive*> drives;
};

} // namespace QorTest
