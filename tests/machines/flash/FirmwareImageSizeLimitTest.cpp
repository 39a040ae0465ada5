// A firmware image file larger than any image its device can take, through
// the program on "mixed" as a user runs it: a SAS drive's image behind
// either controller (WRITE BUFFER's 24-bit fields: 16 MiB), a SATA drive's
// (DOWNLOAD MICROCODE's 16-bit block counts: 65535 blocks of 512 bytes), a
// framework-family controller image (65535 segments of 16384 bytes) and
// its SEEPROM image (one NVRAM pass-through of at most 0xFFFF bytes). One
// byte over the bound, the sparse file is named as refused unread in one
// line, the command fails with exit 1 and nothing reaches the device (the
// error log keeps the refused call's message and return record); a file at
// the bound is not refused for its size (it fails later, as no
// image). A SATA drive takes an image above WRITE BUFFER's bound whole.
#include "common/firmware/FirmwareImageFile.h"
#include "operations/flash/controller/WriteFlashArrayControllerFirmware.h"
#include "simulator/aac/AacAdapter.h"
#include "simulator/drives/SimDisk.h"
#include "transport/scsi/FirmwareDownloadCommands.h"
#include "tests/machines/MachineRun.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint8_t Collect = 0xD2, NvramPassThrough = 0x46, WriteBuffer = 0x3B;
// The SATA drive of the framework-family controller (channel 0, device 6).
constexpr std::size_t SataDrive = 6;
constexpr const char* GenericTooLarge = "The image file is larger than any firmware image the device can take.";

class FirmwareImageSizeLimit : public MachineRun::MixedMachineTest {
protected:
    // What reached the device of each kind: drive pieces or controller
    // segments.
    std::size_t firmwareApiDrivePieces()
    {
        std::size_t sent = 0;
        for (const Sim::AacRawSrb::Record& record : machine.passThroughs.at(0)->records())
            sent += !record.cdb.empty() && record.cdb[0] == WriteBuffer ? 1 : 0;
        return sent;
    }
    std::size_t frameworkDrivePieces() { return machine.frameworkDrives.at(0).at(0)->bufferWrites.size(); }
    const std::vector<Sim::SimDisk::Microcode>& sataDrivePieces()
    {
        return machine.frameworkDrives.at(0).at(SataDrive)->microcode;
    }
    std::size_t controllerRequests(uint8_t opcode)
    {
        std::size_t sent = 0;
        for (const auto& request : machine.frameworkControllers.at(0)->requests())
            sent += request.opcode == opcode ? 1 : 0;
        return sent;
    }

    std::string sparseFile(const std::string& name, uint64_t size)
    {
        const std::string path = scratch.write(name, "");
        EXPECT_EQ(0, ::truncate(path.c_str(), static_cast<off_t>(size)));
        return path;
    }

    std::string errorLog() { return sim->exists("/var/log/QelmErr.log") ? sim->readFile("/var/log/QelmErr.log") : ""; }

    TestSupport::ScratchDir scratch;
};

TEST_F(FirmwareImageSizeLimit, AFileOverTheLargestImageIsRefusedUnreadAndNothingIsSent)
{
    struct Kind {
        const char* what;
        uint64_t largest;
        std::function<std::vector<std::string>(const std::string&)> command;
        std::function<std::size_t()> sent;
        const char* logged; // the command word of its error-log entry, or null
    };
    const Kind kinds[] = {
        {"drive behind the firmware-API adapter", LargestWriteBufferImage,
         [](const std::string& path) {
             return std::vector<std::string>{"IMAGEUPDATE", "2", "DEVICE", "0", "0", "16384", path, "7", "noprompt"};
         },
         [this] { return firmwareApiDrivePieces(); }, "IMAGEUPDATE"},
        {"drive behind the framework-family controller", LargestWriteBufferImage,
         [](const std::string& path) {
             return std::vector<std::string>{"IMAGEUPDATE", "1", "DEVICE", "0", "0", "32768", path, "7", "noprompt"};
         },
         [this] { return frameworkDrivePieces(); }, "IMAGEUPDATE"},
        {"SATA drive behind the framework-family controller", SCSIATADownloadMicrocode::MaxBytes,
         [](const std::string& path) {
             return std::vector<std::string>{"IMAGEUPDATE", "1", "DEVICE", "0", "6", "32768", path, "noprompt"};
         },
         [this] { return sataDrivePieces().size(); }, "IMAGEUPDATE"},
        {"framework-family controller", Operations::WriteFlashArrayControllerFirmware::LargestImage,
         [](const std::string& path) { return std::vector<std::string>{"ROMUPDATE", "1", path, "noprompt"}; },
         [this] { return controllerRequests(Collect); }, "ROMUPDATE"},
        {"framework-family controller's SEEPROM", 0xFFFF,
         [](const std::string& path) { return std::vector<std::string>{"SEEPROM", "1", "UPDATE", path}; },
         [this] { return controllerRequests(NvramPassThrough); }, nullptr},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        const std::string path = sparseFile("over.bin", kind.largest + 1);
        const std::size_t before = kind.sent();
        const std::size_t logBefore = errorLog().size();
        const MachineRun::Outcome result = MachineRun::runOnBuiltMachine(kind.command(path));
        EXPECT_EQ(1, result.exitCode) << result.out;
        EXPECT_NE(std::string::npos,
                  result.out.find("The file " + path +
                                  " is larger than any firmware image the device can take; it is not read.\n"))
            << result.out;
        EXPECT_EQ(std::string::npos, result.out.find(GenericTooLarge)) << "the refusal is said once\n" << result.out;
        EXPECT_EQ(before, kind.sent());
        // The error log keeps the failed call's message and return record.
        if (kind.logged != nullptr) {
            const std::string entry = errorLog().substr(logBefore);
            EXPECT_NE(std::string::npos, entry.find(std::string("VELDRAN ") + kind.logged + " ERROR: " + GenericTooLarge))
                << entry;
            EXPECT_NE(std::string::npos, entry.find("** Return structure details **\n")) << entry;
            EXPECT_NE(std::string::npos, entry.find("   ReturnCode()          = 0xfffffffe\n")) << entry;
        }
    }
}

// At the bound the file is read and handed on (a drive's zeros fail
// later, as no image), never refused as too large. (A controller image at
// its bound is a gigabyte held: the reader's bound is shown at a small
// size in the operation's own tests.)
TEST_F(FirmwareImageSizeLimit, AFileAtTheLargestImageIsNotRefusedForItsSize)
{
    const std::string drive = sparseFile("drive.bin", LargestWriteBufferImage);
    const std::string nvram = sparseFile("nvram.bin", 0xFFFF);
    const std::string sata = sparseFile("sata.bin", SCSIATADownloadMicrocode::MaxBytes);
    const std::vector<std::vector<std::string>> commands = {
        {"IMAGEUPDATE", "2", "DEVICE", "0", "0", "16384", drive, "7", "noprompt"},
        {"IMAGEUPDATE", "1", "DEVICE", "0", "0", "16384", drive, "7", "noprompt"},
        {"IMAGEUPDATE", "1", "DEVICE", "0", "6", "32768", sata, "noprompt"},
        {"SEEPROM", "1", "UPDATE", nvram},
    };
    for (const std::vector<std::string>& command : commands) {
        SCOPED_TRACE(command[0] + " " + command[1]);
        const MachineRun::Outcome result = MachineRun::runOnBuiltMachine(command);
        EXPECT_EQ(std::string::npos, result.out.find("larger than any firmware image")) << result.out;
        // The SEEPROM takes the image whole.
        if (command[0] == "SEEPROM") {
            EXPECT_EQ(0, result.exitCode) << result.out;
        }
    }
}

// A 24 MiB image, above WRITE BUFFER's bound and within DOWNLOAD
// MICROCODE's: the SATA drive is sent every byte of it, in pieces whose
// block counts and offsets fit the command's fields; the SAS drive of the
// same controller refuses it unread, in one line, and is sent nothing.
TEST_F(FirmwareImageSizeLimit, AnImageAboveWriteBuffersBoundFlashesASataDriveAndNotASasDrive)
{
    constexpr std::size_t Size = std::size_t(24) << 20;
    ASSERT_GT(Size, LargestWriteBufferImage);
    ASSERT_LE(Size, SCSIATADownloadMicrocode::MaxBytes);
    std::string bytes(Size, '\0');
    for (std::size_t i = 0; i < Size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 4093) & 0xFF);
    const std::string image = scratch.write("large.bin", bytes);

    const MachineRun::Outcome sata =
        MachineRun::runOnBuiltMachine({"IMAGEUPDATE", "1", "DEVICE", "0", "6", "32768", image, "noprompt"});
    EXPECT_EQ(0, sata.exitCode) << sata.out;
    std::string sent(Size, '\0');
    std::size_t covered = 0;
    for (const Sim::SimDisk::Microcode& piece : sataDrivePieces()) {
        const std::size_t at = std::size_t(piece.offsetBlocks) * 512;
        ASSERT_EQ(piece.data.size(), std::size_t(piece.blocks) * 512);
        ASSERT_LE(at + piece.data.size(), Size);
        std::copy(piece.data.begin(), piece.data.end(), sent.begin() + static_cast<std::ptrdiff_t>(at));
        covered += piece.data.size();
    }
    EXPECT_EQ(Size, covered);
    EXPECT_TRUE(sent == bytes) << "the drive was sent the image as the file holds it";

    const std::size_t before = frameworkDrivePieces();
    const MachineRun::Outcome sas =
        MachineRun::runOnBuiltMachine({"IMAGEUPDATE", "1", "DEVICE", "0", "0", "32768", image, "7", "noprompt"});
    EXPECT_EQ(1, sas.exitCode) << sas.out;
    EXPECT_NE(std::string::npos,
              sas.out.find("The file " + image + " is larger than any firmware image the device can take; it is not "
                           "read.\n"))
        << sas.out;
    EXPECT_EQ(std::string::npos, sas.out.find(GenericTooLarge)) << sas.out;
    EXPECT_EQ(before, frameworkDrivePieces());
}

} // namespace
