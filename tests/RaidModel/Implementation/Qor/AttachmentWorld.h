// A firmware-API controller opened on the simulated adapter with one SAS
// channel, drives with firmware-API records on it, and the storage model
// its SCSI commands reach through the raw SRB path.
#pragma once

#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "tests/RaidModel/Implementation/Qor/QorAdapterWorld.h"
#include "simulator/aac/AacRawSrb.h"
#include "simulator/drives/SimDisk.h"
#include "simulator/scsi/StorageModel.h"

#include <memory>
#include <string>
#include <vector>

namespace QorTest {

// A controller opened on the simulated adapter with one SAS channel (bus
// 0); its SCSI commands reach the storage model through the raw SRB path.
class AttachmentWorld : public QorAdapterWorld {
protected:
    void SetUp() override
    {
        QorAdapterWorld::SetUp();
        // Large transfers (which carry ATA commands) and firmware blinking.
        model().options2 |= (1u << 17) | (1u << 18);
        _tagFSA_ADAPTER_ENUM_INFO record = enumerationRecord();
        Ret ret(0);
        controller.reset(new QorAdapter(&record, nullptr, 0, nullptr, &ret));
        ASSERT_EQ(ret.ReturnCode, 0) << errors();
        channel = new SASChannel(controller.get(), 0, static_cast<EnumSpeed>(402));
        controller->addChild(channel);
        srb.reset(new Sim::AacRawSrb(*adapter, storage));
    }
    void TearDown() override
    {
        controller->deleteAllChildren();
        controller.reset();
        QorAdapterWorld::TearDown();
    }

    // A drive at target `target` with a record naming it.
    HardDrive* addDrive(unsigned target)
    {
        HardDrive* drive = new HardDrive(controller.get(), channel, target, 0, PD_STATE_READY, nullptr, nullptr,
                                         nullptr, nullptr, false, static_cast<EnumHardDriveCacheMode>(4), false,
                                         false, false, nullptr, false);
        channel->addChild(drive);
        return drive;
    }
    // The record names the controller by its first serial word.
    FSA_STORAGE_DEVICE_INFO record(unsigned target)
    {
        FSA_STORAGE_DEVICE_INFO info{};
        info.device.target = target;
        info.device.adapterSerial = model().serial[0];
        return info;
    }
    // A disk answering pages 0 and 0x80 with `serial`.
    std::shared_ptr<Sim::SimDisk> serialDisk(unsigned target, const std::string& serial)
    {
        auto disk = std::make_shared<Sim::SimDisk>();
        disk->vpdPages[0x00] = {0, 0x00, 0, 2, 0x00, 0x80};
        std::vector<uint8_t> page = {0, 0x80, 0, static_cast<uint8_t>(serial.size())};
        for (char c : serial)
            page.push_back(static_cast<uint8_t>(c));
        disk->vpdPages[0x80] = page;
        storage->attachBtl(0, static_cast<uint8_t>(target), 0, disk);
        return disk;
    }

    std::unique_ptr<QorAdapter> controller;
    SASChannel* channel = nullptr;
    std::shared_ptr<Sim::StorageModel> storage = std::make_shared<Sim::StorageModel>();
    std::unique_ptr<Sim::AacRawSrb> srb;
};

} // namespace QorTest
