// A deferred drive-firmware update on the mixed machine's framework-family
// controller, given a deferred-update package version in its identify data:
// a fresh discovery by the back end finds drive 0, the update is offered on
// it, and performed with an image in memory it leaves the controller
// holding the drive's package, queued for the next reboot; the status read
// answers the package's status and request blocks. (No program command
// queues drive updates; the framework operation is performed as a front
// end would perform it.)
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/Filter.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "operations/flash/module/FlashImageArgument.h"
#include "operations/flash/drives/PhysicalDriveWriteDeferredUpdate.h"
#include "tests/machines/BackEndDiscovery.h"
#include "tests/machines/MachineRun.h"
#include "simulator/bmic/DeferredUpdateStore.h"
#include "tests/transport/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::size_t DdffVersionAt = 148; // sDDFFVersion of the identify data

class FrameworkDeferredUpdate : public MachineRun::MixedMachineTest {
protected:
    void TearDown() override
    {
        system.reset();
        MachineRun::MixedMachineTest::TearDown();
    }

    Common::shared_ptr<Core::Device> discoverDrive(const char* number)
    {
        return MachineRun::discoverFresh(
            system, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"}, {"ATTR_NAME_DEVICE_NUMBER", number}});
    }

    std::unique_ptr<QorSystem> system;
};

TEST_F(FrameworkDeferredUpdate, TheControllerHoldsTheQueuedPackage)
{
    Sim::BmicController& controller = *machine.frameworkControllers.at(0);
    std::vector<uint8_t> identify = controller.blockOf(0x11);
    ASSERT_GT(identify.size(), DdffVersionAt + 4);
    const char version[] = "0102"; // SAS and SATA drives
    std::copy(version, version + 4, identify.begin() + DdffVersionAt);
    controller.setBlock(0x11, identify);
    const std::shared_ptr<Sim::DeferredUpdateStore> store = Sim::DeferredUpdateStore::keepOn(controller);

    const Common::shared_ptr<Core::Device> drive = discoverDrive("0");
    ASSERT_TRUE(drive);
    Common::shared_ptr<Core::DeviceOperation> update(new Operations::PhysicalDriveWriteDeferredUpdate());
    const Core::FilterReturn offered = update->pFilter()->applyImpl(drive);
    ASSERT_TRUE(offered) << offered.getValueFor("ATTR_NAME_UNAVAILABLE_REASON");

    const std::size_t size = 50000;
    Operations::FlashImage::Bytes image(new std::vector<unsigned char>(size));
    for (std::size_t i = 0; i < size; ++i)
        (*image)[i] = static_cast<unsigned char>(i * 3 + 1);
    update->SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_ABSOLUTE,
                                                        Core::Attribute("ATTR_NAME_BUFFER_ADDRESS", Core::AttributeValue(image))));
    update->SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_ABSOLUTE,
                                                        Core::Attribute("ATTR_NAME_BUFFER_SIZE", std::to_string(size))));
    controller.clearRequests();
    const Core::OperationReturn result = drive->perform(update);
    ASSERT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));

    // The segments carry the package: its signature, the image at its
    // data offset, the drive's serial number in the request block.
    std::vector<uint8_t> package;
    for (const auto& request : controller.requests())
        if (request.opcode == 0x36)
            package.insert(package.end(), request.dataOut.begin(), request.dataOut.end());
    ASSERT_GT(package.size(), 204u + size);
    EXPECT_EQ((std::vector<uint8_t>{0x72, 0x42, 0x6C, 0x43}), std::vector<uint8_t>(package.begin(), package.begin() + 4));
    const uint32_t dataOffset = package[36] | package[37] << 8 | package[38] << 16 | uint32_t(package[39]) << 24;
    ASSERT_LE(dataOffset + size, package.size());
    EXPECT_TRUE(std::equal(image->begin(), image->end(), package.begin() + dataOffset));
    const std::string serial = drive->getValueFor("ATTR_NAME_SERIAL_NUMBER");
    ASSERT_FALSE(serial.empty());
    const std::string request(package.begin() + 172, package.begin() + 192);
    EXPECT_NE(std::string::npos, request.find(serial.substr(0, 16)));
    EXPECT_EQ(0x37, controller.requests().back().opcode);
    EXPECT_TRUE(store->queued(0));
    EXPECT_EQ(package, store->package(0));

    // The status read answers what the controller queued.
    TransportTest::LogCapture log;
    auto* physical = dynamic_cast<Schema::PhysicalDrive*>(drive.get());
    ASSERT_NE(nullptr, physical);
    EXPECT_TRUE(Operations::PhysicalDriveWriteDeferredUpdate().verify(*physical));
    EXPECT_TRUE(log.has("Sense Deferred Update Status DUMP:"));
    EXPECT_TRUE(log.has("Fendrel Header:"));
    EXPECT_TRUE(log.has("N/A"));
    // The status block read back is the one sent: its first row.
    const std::string table = Operations::Fendrel::dumpBuffer(package.data() + 48, 44);
    const std::size_t rowStart = table.find('\n', table.find('\n') + 1) + 1;
    EXPECT_TRUE(log.has(table.substr(rowStart, table.find('\n', rowStart) - rowStart)));
}

} // namespace
