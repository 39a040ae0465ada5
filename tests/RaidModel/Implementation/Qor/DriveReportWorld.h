// A firmware-API controller with one SCSI channel whose drives answer
// through the simulated adapter's raw pass-through from their own
// simulated disks, and the frame check of the controller's drive health
// reports (the SATA drives' SMART report and the SAS drives' one): the
// start tag with the controller's number, the time and its escaped vendor,
// name and serial number, the closing tag and the NUL after the text.
#pragma once

#include "RaidModel/Implementation/Qor/QorAdapter.h"
#include "RaidModel/Implementation/Qor/QorHardDrive.h"
#include "RaidModel/Implementation/Qor/QorPhysicalDeviceAttach.h"
#include "RaidModel/Interface/Channel.h"
#include "tests/RaidModel/Implementation/Qor/FirmwareControllerWorld.h"
#include "tests/sim/AacRawSrb.h"
#include "tests/sim/StorageModel.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace QorTest {

class DriveReportWorld : public FirmwareControllerWorld {
protected:
    void SetUp() override
    {
        FirmwareControllerWorld::SetUp();
        channel = new SCSIChannel(controller.get(), 0, 0, static_cast<EnumSpeed>(0x7FFFFFFF));
        controller->addChild(channel);
        srb.reset(new Sim::AacRawSrb(*adapter, storage));
        controller->setDeviceVendor("Vendor & Co");
        controller->setDeviceName("Ctl<8>");
        controller->setSerialNumber("SN\"1\"");
    }
    void TearDown() override
    {
        for (QorHardDrive* drive : drives)
            QorAdapter::delInquiryFailure(drive);
        FirmwareControllerWorld::TearDown();
    }
    // A drive of `interfaceType` at `target` answering from `disk`; without
    // `attached` it has no firmware-API attachment.
    QorHardDrive* addDrive(uint32_t target, std::shared_ptr<Sim::ScsiTarget> disk, EnumChannelType interfaceType,
                           bool attached = true)
    {
        storage->attachBtl(0, target, 0, std::move(disk));
        QorHardDrive* drive = new QorHardDrive(controller.get(), channel, target, 1000);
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
    // The report `get` writes, checked for the frame of element `tag`, from
    // its first drive element on; `whole` receives the whole text.
    std::string framedReport(Ret (QorAdapter::*get)(char*, unsigned long&), const std::string& tag,
                             int expectedResult, std::string* whole = nullptr)
    {
        std::vector<char> out(64 * 1024, 'z');
        unsigned long size = out.size();
        const Ret ret = (controller.get()->*get)(out.data(), size);
        EXPECT_EQ(expectedResult, ret.ReturnCode) << errors();
        const std::string text(out.data(), size);
        EXPECT_EQ('\0', out[size]);
        const std::string start =
            "<" + tag + " controllerID=\"" + std::to_string(controller->getAddr().getAdapterID()) + "\" time=\"";
        EXPECT_EQ(0u, text.find(start)) << text;
        EXPECT_THAT(text, ::testing::HasSubstr(" deviceVendor=\"Vendor &amp; Co\" deviceName=\"Ctl&lt;8&gt;\" "
                                               "serialNumber=\"SN&quot;1&quot;\">\n"));
        const std::string end = "</" + tag + ">\n";
        EXPECT_GE(text.size(), end.size());
        EXPECT_EQ(end, text.substr(text.size() - std::min(text.size(), end.size())));
        if (whole != nullptr)
            *whole = text;
        const size_t first = text.find(">\n");
        return text.substr(first + 2, text.size() - end.size() - first - 2);
    }

    SCSIChannel* channel = nullptr;
    std::shared_ptr<Sim::StorageModel> storage = std::make_shared<Sim::StorageModel>();
    std::unique_ptr<Sim::AacRawSrb> srb;
    std::vector<QorHardDrive*> drives;
};

} // namespace QorTest
