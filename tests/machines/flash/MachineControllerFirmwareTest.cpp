// ROMUPDATE of a framework-family controller whose firmware segments do
// not all arrive: the "failing" machine's controller takes the second
// segment only in part (4096 of its 16384 bytes, answered as a data
// under-run); behind the aacraid driver, where the segments travel as raw
// SRBs, a segment's SRB ends in error before it reaches the controller, or
// the controller takes it in part. Each update fails with the failure exit
// code, no segment follows the one not taken whole, the flash command never
// reaches the controller, and the controller still reports the firmware it
// had. An image whose segments all arrive is flashed.
#include "tests/machines/MachineRun.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint8_t Collect = 0xD2, FlashFirmware = 0xF7;
constexpr uint32_t SrbError = 0x04;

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

// The segment number a Collect Buffer write carries: its low byte in bits 0
// to 7 of the parameter, its high byte in bits 16 to 23.
unsigned segmentOf(uint32_t parameter)
{
    return (parameter & 0xFF) | ((parameter >> 8) & 0xFF00);
}

bool isSegment(const std::vector<uint8_t>& cdb, unsigned segment)
{
    if (cdb.size() < 10 || cdb[0] != 0x27 || cdb[6] != Collect)
        return false;
    const uint32_t parameter = (uint32_t(cdb[2]) << 24) | (uint32_t(cdb[3]) << 16) | (uint32_t(cdb[4]) << 8) | cdb[5];
    return segmentOf(parameter) == segment;
}

class MachineControllerFirmware : public testing::Test {
protected:
    explicit MachineControllerFirmware(const char* name) : name_(name) {}
    void SetUp() override
    {
        UtilFreeHandleResources();
        machine = MachineRun::buildNamedMachine(name_, sim.kernel());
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

    MachineRun::Outcome flash(std::size_t size)
    {
        const std::string path = scratch.write("ctrl.bin", imageOf(size));
        return MachineRun::runOnBuiltMachine({"ROMUPDATE", "1", path, "noprompt"});
    }

    const char* name_;
    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine;
    TestSupport::ScratchDir scratch;
};

class FailingMachineControllerFirmware : public MachineControllerFirmware {
protected:
    FailingMachineControllerFirmware() : MachineControllerFirmware("failing") {}
};

class FrameworkAacControllerFirmware : public MachineControllerFirmware {
protected:
    FrameworkAacControllerFirmware() : MachineControllerFirmware("framework-aac") {}
    void SetUp() override
    {
        MachineControllerFirmware::SetUp();
        ASSERT_FALSE(machine.frameworkPassThroughs.empty());
        machine.frameworkControllers.at(0)->clearRequests();
    }
};

TEST_F(FailingMachineControllerFirmware, ASegmentTakenInPartFailsTheUpdate)
{
    const std::string before = firmwareLine(MachineRun::runOnBuiltMachine({"GETCONFIG", "1", "AD"}).out);
    ASSERT_FALSE(before.empty());
    machine.frameworkControllers.at(0)->clearRequests();

    const MachineRun::Outcome result = flash(40000);
    EXPECT_EQ(1, result.exitCode) << result.out;
    EXPECT_NE(std::string::npos, result.out.find("Updating controller 1 firmware...Failed\n")) << result.out;
    EXPECT_EQ(2u, sent(Collect));
    EXPECT_EQ(0u, sent(FlashFirmware));
    EXPECT_EQ(before, firmwareLine(MachineRun::runOnBuiltMachine({"GETCONFIG", "1", "AD"}).out));
}

TEST_F(FailingMachineControllerFirmware, AnImageOfOneSegmentIsFlashed)
{
    const MachineRun::Outcome result = flash(10000);
    EXPECT_EQ(0, result.exitCode) << result.out;
    EXPECT_EQ(1u, sent(Collect));
    EXPECT_EQ(1u, sent(FlashFirmware));
}

TEST_F(FrameworkAacControllerFirmware, ASegmentWhoseSrbEndedInErrorFailsTheUpdate)
{
    machine.frameworkPassThroughs.at(0)->srbStatusFor = [](const std::vector<uint8_t>& cdb) {
        return isSegment(cdb, 2) ? SrbError : 0u;
    };
    const MachineRun::Outcome result = flash(40000);
    EXPECT_EQ(1, result.exitCode) << result.out;
    EXPECT_NE(std::string::npos, result.out.find("Updating controller 1 firmware...Failed\n")) << result.out;
    EXPECT_EQ(1u, sent(Collect)); // the second never reached the controller
    EXPECT_EQ(0u, sent(FlashFirmware));
}

TEST_F(FrameworkAacControllerFirmware, ASegmentTakenInPartFailsTheUpdate)
{
    machine.frameworkControllers.at(0)->onWrite(
        Collect, [](const Sim::BmicController::Request& request, Sim::BmicController::Fault& fault) {
            if (segmentOf(request.parameter) != 2)
                return false;
            fault.commandStatus = 2; // data under-run
            fault.dataLength = 4096;
            return true;
        });
    const MachineRun::Outcome result = flash(40000);
    EXPECT_EQ(1, result.exitCode) << result.out;
    EXPECT_NE(std::string::npos, result.out.find("Updating controller 1 firmware...Failed\n")) << result.out;
    EXPECT_EQ(2u, sent(Collect));
    EXPECT_EQ(0u, sent(FlashFirmware));
    bool partSeen = false;
    for (const auto& record : machine.frameworkPassThroughs.at(0)->records())
        partSeen = partSeen || isSegment(record.cdb, 2);
    EXPECT_TRUE(partSeen) << "the segment went out as a raw SRB";
}

TEST_F(FrameworkAacControllerFirmware, AnImageWhoseSegmentsAllArriveIsFlashed)
{
    const MachineRun::Outcome result = flash(40000);
    EXPECT_EQ(0, result.exitCode) << result.out;
    EXPECT_EQ(3u, sent(Collect));
    EXPECT_EQ(1u, sent(FlashFirmware));
}

} // namespace
