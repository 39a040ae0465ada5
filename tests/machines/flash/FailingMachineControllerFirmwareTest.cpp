// ROMUPDATE of the "failing" machine's array controller, which takes the
// second segment of a firmware image only in part (4096 of its 16384 bytes,
// answered as a data under-run): the update fails with the failure exit
// code, no segment follows the one taken in part, the flash command never
// reaches the controller, and the controller still reports the firmware
// it had. An image of one segment goes through.
#include "tests/machines/MachineRun.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint8_t Collect = 0xD2, FlashFirmware = 0xF7;

std::string imageOf(std::size_t size)
{
    std::string image;
    for (std::size_t i = 0; i < size; ++i)
        image.push_back(static_cast<char>(i * 7 + i / 512));
    return image;
}

// The value of the controller's "Firmware" line in a listing.
std::string firmwareLine(const std::string& out)
{
    const std::string label = "   Firmware ";
    const std::size_t at = out.find(label);
    if (at == std::string::npos)
        return {};
    return out.substr(at, out.find('\n', at) - at);
}

class FailingMachineControllerFirmware : public testing::Test {
protected:
    void SetUp() override
    {
        UtilFreeHandleResources();
        machine = MachineRun::buildNamedMachine("failing", sim.kernel());
        ASSERT_FALSE(machine.frameworkControllers.empty());
    }
    void TearDown() override { UtilFreeHandleResources(); }

    unsigned sent(uint8_t opcode) const
    {
        unsigned count = 0;
        for (const auto& request : machine.frameworkControllers.at(0)->requests())
            count += request.opcode == opcode ? 1 : 0;
        return count;
    }

    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine;
    TestSupport::ScratchDir scratch;
};

TEST_F(FailingMachineControllerFirmware, ASegmentTakenInPartFailsTheUpdate)
{
    const std::string before = firmwareLine(MachineRun::runOnBuiltMachine({"GETCONFIG", "1", "AD"}).out);
    ASSERT_FALSE(before.empty());
    machine.frameworkControllers.at(0)->clearRequests();

    const std::string path = scratch.write("ctrl.bin", imageOf(40000));
    const MachineRun::Outcome result = MachineRun::runOnBuiltMachine({"ROMUPDATE", "1", path, "noprompt"});
    EXPECT_EQ(1, result.exitCode) << result.out;
    EXPECT_NE(std::string::npos, result.out.find("Updating controller 1 firmware...Failed\n")) << result.out;
    EXPECT_EQ(2u, sent(Collect));
    EXPECT_EQ(0u, sent(FlashFirmware));
    EXPECT_EQ(before, firmwareLine(MachineRun::runOnBuiltMachine({"GETCONFIG", "1", "AD"}).out));
}

TEST_F(FailingMachineControllerFirmware, AnImageOfOneSegmentIsFlashed)
{
    const std::string path = scratch.write("ctrl.bin", imageOf(10000));
    const MachineRun::Outcome result = MachineRun::runOnBuiltMachine({"ROMUPDATE", "1", path, "noprompt"});
    EXPECT_EQ(0, result.exitCode) << result.out;
    EXPECT_EQ(1u, sent(Collect));
    EXPECT_EQ(1u, sent(FlashFirmware));
}

} // namespace
