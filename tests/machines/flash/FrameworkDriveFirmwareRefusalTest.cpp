// IMAGEUPDATE of a SAS drive behind the framework-family controller when
// the drive refuses a piece in the middle of the download: the controller
// answers that WRITE BUFFER with an error command status and GOOD SCSI
// status, the update fails with a non-zero exit, and no piece after the
// refused one reaches the drive.
#include "simulator/drives/SimDriveFirmware.h"
#include "tests/machines/MachineRun.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "offset+length" of each WRITE BUFFER the drive kept.
std::vector<std::string> kept(const Sim::SimDisk& disk)
{
    std::vector<std::string> found;
    for (const auto& write : disk.bufferWrites)
        found.push_back(std::to_string(write.offset) + "+" + std::to_string(write.data.size()));
    return found;
}

// An image of 100000 bytes made for the machines' SAS drives, which take
// no other.
std::string image100000()
{
    const std::vector<uint8_t> image = Sim::driveFirmwareImage("SAS 600G 12G", "S102", 100000);
    return std::string(image.begin(), image.end());
}

class FrameworkDriveFirmwareRefusal : public MachineRun::MixedMachineTest {
protected:
    MachineRun::Outcome update()
    {
        return MachineRun::runOnBuiltMachine(
            {"IMAGEUPDATE", "1", "DEVICE", "0", "0", "32768", path, "7", "noprompt"});
    }
    TestSupport::ScratchDir scratch;
    std::string path = scratch.write("sas.bin", image100000());
};

TEST_F(FrameworkDriveFirmwareRefusal, ARefusedMiddlePieceFailsTheUpdateAndEndsIt)
{
    Sim::SimDisk& drive = *machine.frameworkDrives.at(0).at(0);
    for (uint16_t status : {4, 7, 11}) {
        SCOPED_TRACE("command status " + std::to_string(status));
        drive.bufferWrites.clear();
        drive.refusedPieceOffset = 32768;
        drive.refusedPieceCommandStatus = status;
        const MachineRun::Outcome result = update();
        EXPECT_NE(0, result.exitCode) << result.out;
        EXPECT_NE(std::string::npos, result.out.find("Failed")) << result.out;
        EXPECT_EQ(std::string::npos, result.out.find("Succeeded")) << result.out;
        EXPECT_EQ((std::vector<std::string>{"0+32768"}), kept(drive));
    }
    // The same drive taking every piece keeps the whole image.
    drive.bufferWrites.clear();
    drive.refusedPieceOffset = -1;
    const MachineRun::Outcome result = update();
    EXPECT_EQ(0, result.exitCode) << result.out;
    EXPECT_EQ((std::vector<std::string>{"0+32768", "32768+32768", "65536+32768", "98304+1696"}), kept(drive));
}

// The "failing" machine's SAS drive 0 refuses its second piece as it is
// built, so the simulated program fails the same update.
TEST(FailingMachineDriveFirmware, TheDriveOfTheFailingMachineRefusesItsSecondPiece)
{
    UtilFreeHandleResources();
    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine = MachineRun::buildNamedMachine("failing", sim.kernel());
    ASSERT_FALSE(machine.frameworkDrives.empty());
    TestSupport::ScratchDir scratch;
    const std::string path = scratch.write("sas.bin", image100000());
    const MachineRun::Outcome result =
        MachineRun::runOnBuiltMachine({"IMAGEUPDATE", "1", "DEVICE", "0", "0", "32768", path, "7", "noprompt"});
    EXPECT_NE(0, result.exitCode) << result.out;
    EXPECT_EQ((std::vector<std::string>{"0+32768"}), kept(*machine.frameworkDrives.at(0).at(0)));
    UtilFreeHandleResources();
}

// Behind the aacraid driver the drive's answer travels in a wrapped CSMI
// buffer: drive 7 of that machine refuses every piece with CHECK CONDITION,
// the update fails and sends no piece after the first.
TEST(FrameworkAacDriveFirmware, ADriveRefusingEveryPieceFailsTheUpdateAfterOnePiece)
{
    UtilFreeHandleResources();
    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine = MachineRun::buildNamedMachine("framework-aac", sim.kernel());
    ASSERT_FALSE(machine.frameworkDrives.empty());
    Sim::SimDisk& drive = *machine.frameworkDrives.at(0).at(7);
    ASSERT_TRUE(drive.refusesEveryPiece);
    drive.clearExchanges();
    TestSupport::ScratchDir scratch;
    const std::string path = scratch.write("sas.bin", image100000());
    const MachineRun::Outcome result =
        MachineRun::runOnBuiltMachine({"IMAGEUPDATE", "1", "DEVICE", "0", "7", "32768", path, "7", "noprompt"});
    EXPECT_NE(0, result.exitCode) << result.out;
    EXPECT_NE(std::string::npos, result.out.find("Failed")) << result.out;
    EXPECT_EQ(std::string::npos, result.out.find("Succeeded")) << result.out;
    std::size_t pieces = 0;
    for (const auto& exchange : drive.exchanges())
        pieces += !exchange.cdb.empty() && exchange.cdb[0] == 0x3B;
    EXPECT_EQ(1u, pieces);
    EXPECT_TRUE(drive.bufferWrites.empty());
    UtilFreeHandleResources();
}

} // namespace
