// Enclosure-processor firmware on the simulated machines, after a fresh
// discovery by the back end: the cage processor of the mixed machine's
// framework-family controller downloaded from bytes held, reset and found
// again between the pause and the resume of the controller; and the three
// cage processors of a large machine flashed in parallel from their
// controller, reset, rescanned for and found again. (No program command
// flashes enclosure processors; the framework operation is performed as a
// front end would perform it.)
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/Filter.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "operations/flash/module/FlashImageArgument.h"
#include "tests/machines/BackEndDiscovery.h"
#include "tests/machines/MachineRun.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const char* const SepFlash = "OPERATION_WRITE_FLASH_SEP_FIRMWARE";

Operations::FlashImage::Bytes imageOf(std::size_t size)
{
    Operations::FlashImage::Bytes bytes(new std::vector<unsigned char>(size));
    for (std::size_t i = 0; i < size; ++i)
        (*bytes)[i] = static_cast<unsigned char>(i * 5 + 3);
    return bytes;
}

void setImage(Core::DeviceOperation& operation, const Operations::FlashImage::Bytes& bytes)
{
    operation.SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_ABSOLUTE, Core::Attribute("ATTR_NAME_BUFFER_ADDRESS", Core::AttributeValue(bytes))));
    operation.SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_ABSOLUTE, Core::Attribute("ATTR_NAME_BUFFER_SIZE", std::to_string(bytes->size()))));
}

// The bytes of the WRITE BUFFERs of `mode` laid out by their offsets.
std::vector<uint8_t> downloaded(const Sim::SimDisk& processor, uint8_t mode)
{
    std::vector<uint8_t> bytes;
    for (const auto& write : processor.bufferWrites)
        if (write.mode == mode) {
            if (bytes.size() < write.offset + write.data.size())
                bytes.resize(write.offset + write.data.size());
            std::copy(write.data.begin(), write.data.end(), bytes.begin() + write.offset);
        }
    return bytes;
}

std::size_t writesOf(const Sim::SimDisk& processor, uint8_t mode)
{
    std::size_t count = 0;
    for (const auto& write : processor.bufferWrites)
        count += write.mode == mode ? 1 : 0;
    return count;
}

std::vector<uint8_t> activity(const Sim::BmicController& controller)
{
    std::vector<uint8_t> opcodes;
    for (const auto& request : controller.requests())
        if (request.opcode == 0x98 || request.opcode == 0x99)
            opcodes.push_back(request.opcode);
    return opcodes;
}

class FrameworkSepFlash : public MachineRun::MixedMachineTest {
protected:
    void TearDown() override
    {
        system.reset();
        MachineRun::MixedMachineTest::TearDown();
    }
    std::unique_ptr<QorSystem> system;
};

TEST_F(FrameworkSepFlash, TheCageProcessorIsDownloadedResetAndFoundAgain)
{
    const Common::shared_ptr<Core::Device> sep =
        MachineRun::discoverFresh(system, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_SEP"}});
    ASSERT_TRUE(sep);
    Common::shared_ptr<Core::DeviceOperation> flash = sep->getOperation(SepFlash);
    ASSERT_TRUE(flash);
    const Core::FilterReturn offered = flash->pFilter()->applyImpl(sep);
    ASSERT_TRUE(offered) << offered.getValueFor("ATTR_NAME_UNAVAILABLE_REASON");

    Sim::BmicController& controller = *machine.frameworkControllers.at(0);
    Sim::SimDisk& processor = *machine.frameworkEnclosureProcessors.at(0).at(0);
    controller.clearRequests();
    const auto image = imageOf(10000);
    setImage(*flash, image);
    const uint64_t before = sim->sleptMicroseconds();
    const Core::OperationReturn result = sep->perform(flash);
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ(std::vector<uint8_t>(image->begin(), image->end()), downloaded(processor, 0x0E));
    EXPECT_EQ(3u, writesOf(processor, 0x0E));
    EXPECT_EQ(1u, writesOf(processor, 0x0F));
    EXPECT_EQ((std::vector<uint8_t>{0x98, 0x99}), activity(controller));
    // Two full pieces, then the wait for the processor after its reset.
    EXPECT_EQ((2u * 50 + 135000u) * 1000, sim->sleptMicroseconds() - before);
}

class LargeMachineSepFlash : public testing::Test {
protected:
    void SetUp() override
    {
        UtilFreeHandleResources();
        machine = MachineRun::buildNamedMachine("large-72", sim.kernel());
        ASSERT_FALSE(machine.frameworkControllers.empty());
    }
    void TearDown() override
    {
        system.reset();
        UtilFreeHandleResources();
    }
    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine;
    std::unique_ptr<QorSystem> system;
};

TEST_F(LargeMachineSepFlash, ThreeCageProcessorsAreFlashedInParallelFromTheirController)
{
    const Common::shared_ptr<Core::Device> controllerNode =
        MachineRun::discoverFresh(system, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}});
    ASSERT_TRUE(controllerNode);
    Common::shared_ptr<Core::DeviceOperation> flash = controllerNode->getOperation(SepFlash);
    ASSERT_TRUE(flash);
    const Core::FilterReturn offered = flash->pFilter()->applyImpl(controllerNode);
    ASSERT_TRUE(offered) << offered.getValueFor("ATTR_NAME_UNAVAILABLE_REASON");
    const auto processors = machine.frameworkEnclosureProcessors.at(0);
    ASSERT_EQ(3u, processors.size());

    Sim::BmicController& controller = *machine.frameworkControllers.at(0);
    controller.clearRequests();
    const auto image = imageOf(6000);
    setImage(*flash, image);
    for (const auto& argument : std::vector<std::pair<const char*, const char*>>{
             {"ATTR_NAME_PRODUCT_ID", "GENERIC SEP     "},
             {"ATTR_NAME_FLASH_TYPE", "ATTR_VALUE_FLASH_TYPE_PARALLEL"},
             {"ATTR_NAME_RESCAN_DELAY", "30"}})
        flash->SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_ABSOLUTE,
                                                           Core::Attribute(argument.first, argument.second)));
    const uint64_t before = sim->sleptMicroseconds();
    const Core::OperationReturn result = controllerNode->perform(flash);
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
    for (const auto& processor : processors) {
        EXPECT_EQ(std::vector<uint8_t>(image->begin(), image->end()), downloaded(*processor, 0x0E));
        EXPECT_EQ(1u, writesOf(*processor, 0x0F));
    }
    EXPECT_EQ((std::vector<uint8_t>{0x98, 0x99}), activity(controller));
    // Each placed, then each found again after the resets.
    std::size_t identifies = 0;
    for (const auto& request : controller.requests())
        identifies += request.opcode == 0x15 ? 1 : 0;
    EXPECT_GE(identifies, 6u);
    // One full piece each, then one wait of the rescan delay for all.
    EXPECT_EQ((3u * 50 + 30000u) * 1000, sim->sleptMicroseconds() - before);
}

} // namespace
