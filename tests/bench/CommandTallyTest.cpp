/*
 * Checks how the requests a simulated machine received are tallied per family, by kind and by
 * repeats. The fixture tests send requests straight to a controller or adapter of a freshly built
 * machine, then hand that machine and its kernel to the tally, so the expected counts follow from
 * the sends in the test body. A repeat is a send beyond the first of an identical request. The
 * invocation tests instead start a whole run by machine name and look at the result it reports.
 */
#include "bench/CommandTally.h"
#include "bench/InvocationRun.h"

#include "simulator/aac/AacFib.h"

#include <gtest/gtest.h>

namespace {

class CommandTallyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp keeps the test body from running, so the bodies can use the
        // first controller and adapter without checking that the machine was built.
        std::string error;
        ASSERT_TRUE(Sim::Machines::buildNamedMachine("large-8", sim.kernel(), machine, error)) << error;
    }

    // A BMIC read of `opcode` for drive index `drive`, as the cciss
    // pass-through hands it to the controller.
    void bmicRead(uint8_t opcode, uint8_t drive)
    {
        Sim::ScsiExchange exchange;
        exchange.via = "ciss";
        // Byte 1 carries the drive index and byte 6 the opcode. Bytes 7 and 8 are the big-endian
        // length 0200h, which must agree with the 512 of dataInLength.
        exchange.cdb = {0x26, drive, 0, 0, 0, 0, opcode, 0x02, 0x00, 0};
        exchange.dataInLength = 512;
        machine.frameworkControllers[0]->execute(exchange);
    }

    void fib(uint16_t command, uint8_t payloadByte)
    {
        std::vector<unsigned char> bytes(512, 0);
        // The command goes in low byte first: 703 is 2BFh, so byte 4 gets BFh and byte 5 gets 02h.
        bytes[4] = static_cast<unsigned char>(command);
        bytes[5] = static_cast<unsigned char>(command >> 8);
        // The size field is little-endian too: 00h 02h reads as 0200h, the 512 bytes of the
        // buffer.
        bytes[8] = 0x00;
        bytes[9] = 0x02;
        // The first byte after the header is what makes two requests with the same command differ.
        bytes[Sim::Aac::HeaderSize] = payloadByte;
        int error = 0;
        machine.adapters[0]->ioctl(Sim::Aac::SendFib, bytes.data(), error);
    }

    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine;
};

TEST_F(CommandTallyTest, CountsKindsAndOnlyIdenticalRequestsAsRepeats)
{
    bmicRead(0x11, 0);
    bmicRead(0x11, 0);
    bmicRead(0x11, 0);
    bmicRead(0x11, 1); // another drive index: not the same request
    bmicRead(0x15, 0);
    fib(Sim::Aac::RequestAdapterInfo, 0);
    fib(Sim::Aac::RequestAdapterInfo, 0);
    fib(Sim::Aac::RequestAdapterInfo, 7); // another payload

    const Bench::CommandTally tally = Bench::tallyCommands(machine, sim.kernel());
    const Bench::FamilyTally& framework = tally.families[Bench::Framework];
    EXPECT_EQ(framework.commands, 5u);
    // The kind leaves out the drive index, so the three reads for drive 0 and the one for drive 1
    // add up to 4.
    EXPECT_EQ(framework.kinds.at("BMIC read 11h"), 4u);
    EXPECT_EQ(framework.kinds.at("BMIC read 15h"), 1u);
    // Three equal sends give 3 - 1 = 2 repeats. The requests sent once get no entry in the repeats
    // map, which is why it holds a single one.
    EXPECT_EQ(framework.repeated, 2u);
    ASSERT_EQ(framework.repeats.size(), 1u);
    EXPECT_EQ(framework.repeats.begin()->second, 2u);
    EXPECT_NE(framework.repeats.begin()->first.find("BMIC read 11h"), std::string::npos);

    const Bench::FamilyTally& firmware = tally.families[Bench::FirmwareApi];
    EXPECT_EQ(firmware.commands, 3u);
    EXPECT_EQ(firmware.kinds.at("FIB 703"), 3u);
    // Only the two requests with payload 0 are identical, so 2 - 1 = 1; the one with payload 7
    // shares their kind but repeats nothing.
    EXPECT_EQ(firmware.repeated, 1u);
}

// A device control request is named by its control command, whatever
// device handle it is for.
TEST_F(CommandTallyTest, DeviceControlRequestsAreNamedByTheirControlCommand)
{
    const auto control = [&](uint32_t handle, uint32_t command) {
        std::vector<unsigned char> bytes(512, 0);
        bytes[4] = static_cast<unsigned char>(Sim::Aac::ContainerCommand);
        bytes[5] = static_cast<unsigned char>(Sim::Aac::ContainerCommand >> 8);
        bytes[8] = 0x00;
        bytes[9] = 0x02;
        const std::size_t payload = Sim::Aac::HeaderSize;
        bytes[payload] = 3;      // device control
        bytes[payload + 4] = 9;  // the kind of object
        // Handle and command fit in one byte here, so only the low byte of each is written and the
        // zeroed buffer supplies the rest.
        bytes[payload + 12] = static_cast<unsigned char>(handle);
        bytes[payload + 16] = static_cast<unsigned char>(command);
        int error = 0;
        machine.adapters[0]->ioctl(Sim::Aac::SendFib, bytes.data(), error);
    };
    control(0x2A, 0x0B);
    control(0x2B, 0x0B);
    control(0x00, 0x0C);
    const Bench::FamilyTally& firmware = Bench::tallyCommands(machine, sim.kernel()).families[Bench::FirmwareApi];
    EXPECT_EQ(firmware.kinds.at("FIB 500 vm 3 ctl Bh"), 2u);
    EXPECT_EQ(firmware.kinds.at("FIB 500 vm 3 ctl Ch"), 1u);
    // Handles 2Ah and 2Bh fall under one kind, yet their payloads differ, so neither request
    // repeats the other.
    EXPECT_EQ(firmware.repeated, 0u);
}

// The adapter keeps no argument of the ioctls its own handlers answer (the
// disk query of each container): they count, but are never taken for
// repeats of each other.
TEST_F(CommandTallyTest, IoctlsWithoutAKeptArgumentAreCountedButNotCompared)
{
    unsigned char query[64] = {};
    int error = 0;
    for (unsigned container = 0; container < 3; ++container) {
        query[0] = static_cast<unsigned char>(container);
        machine.adapters[0]->ioctl(0x173, query, error);
    }
    const Bench::FamilyTally& firmware = Bench::tallyCommands(machine, sim.kernel()).families[Bench::FirmwareApi];
    EXPECT_EQ(firmware.kinds.at("ioctl 173h (argument not kept)"), 3u);
    EXPECT_EQ(firmware.repeated, 0u);
}

TEST(InvocationRunTest, ReportsTheProgramsCommandsFromItsChildProcess)
{
    const Bench::InvocationResult result = Bench::runInvocation("large-8", {"GETVERSION", "1"});
    ASSERT_TRUE(result.ran) << result.failure;
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_GT(result.tally.families[Bench::Framework].commands, 0u);
    // The ioctl total must cover at least the framework commands; other ioctls of the run may add
    // to it.
    EXPECT_GE(result.tally.ioctls, result.tally.families[Bench::Framework].commands);
    EXPECT_GT(result.peakKiB, 0);
    // The counts by kind must add up to the family's total: a command filed under no kind, or
    // under two, would make the sums differ.
    uint64_t byKind = 0;
    for (const auto& kind : result.tally.families[Bench::Framework].kinds)
        byKind += kind.second;
    EXPECT_EQ(byKind, result.tally.families[Bench::Framework].commands);
}

TEST(InvocationRunTest, AMachineThatCannotBeBuiltIsAFailureNotACrash)
{
    const Bench::InvocationResult result = Bench::runInvocation("large-7", {"GETVERSION", "1"});
    EXPECT_FALSE(result.ran);
    EXPECT_NE(result.failure.find("large machine"), std::string::npos) << result.failure;
}

} // namespace
