// A firmware image file larger than any image its device can take, through
// the program on "mixed" as a user runs it: a drive image behind either
// controller (WRITE BUFFER's 24-bit fields: 16 MiB) and a framework-family
// controller image (65535 segments of 16384 bytes). One byte over the
// bound, the sparse file is named as refused unread, the command fails
// with exit 1 and nothing reaches the device; a file at the bound is not
// refused for its size (it fails later, as no image).
#include "RaidModel/Interface/firmware/FirmwareImageFile.h"
#include "operations/flash/controller/WriteFlashArrayControllerFirmware.h"
#include "simulator/aac/AacAdapter.h"
#include "simulator/drives/SimDisk.h"
#include "tests/machines/MachineRun.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint8_t Collect = 0xD2, WriteBuffer = 0x3B;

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
    std::size_t controllerSegments()
    {
        std::size_t sent = 0;
        for (const auto& request : machine.frameworkControllers.at(0)->requests())
            sent += request.opcode == Collect ? 1 : 0;
        return sent;
    }

    std::string sparseFile(const std::string& name, uint64_t size)
    {
        const std::string path = scratch.write(name, "");
        EXPECT_EQ(0, ::truncate(path.c_str(), static_cast<off_t>(size)));
        return path;
    }

    TestSupport::ScratchDir scratch;
};

TEST_F(FirmwareImageSizeLimit, AFileOverTheLargestImageIsRefusedUnreadAndNothingIsSent)
{
    struct Kind {
        const char* what;
        uint64_t largest;
        std::function<std::vector<std::string>(const std::string&)> command;
        std::function<std::size_t()> sent;
    };
    const Kind kinds[] = {
        {"drive behind the firmware-API adapter", LargestDriveImage,
         [](const std::string& path) {
             return std::vector<std::string>{"IMAGEUPDATE", "2", "DEVICE", "0", "0", "16384", path, "7", "noprompt"};
         },
         [this] { return firmwareApiDrivePieces(); }},
        {"drive behind the framework-family controller", LargestDriveImage,
         [](const std::string& path) {
             return std::vector<std::string>{"IMAGEUPDATE", "1", "DEVICE", "0", "0", "32768", path, "7", "noprompt"};
         },
         [this] { return frameworkDrivePieces(); }},
        {"framework-family controller", Operations::WriteFlashArrayControllerFirmware::LargestImage,
         [](const std::string& path) { return std::vector<std::string>{"ROMUPDATE", "1", path, "noprompt"}; },
         [this] { return controllerSegments(); }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        const std::string path = sparseFile("over.bin", kind.largest + 1);
        const std::size_t before = kind.sent();
        const MachineRun::Outcome result = MachineRun::runOnBuiltMachine(kind.command(path));
        EXPECT_EQ(1, result.exitCode) << result.out;
        EXPECT_NE(std::string::npos,
                  result.out.find("The file " + path +
                                  " is larger than any firmware image the device can take; it is not read.\n"))
            << result.out;
        EXPECT_EQ(before, kind.sent());
    }
}

// At the bound the file is read and handed on; it fails later, as the
// zeros it holds are no image, but never as too large.
TEST_F(FirmwareImageSizeLimit, AFileAtTheLargestDriveImageIsNotRefusedForItsSize)
{
    const std::string path = sparseFile("at.bin", LargestDriveImage);
    for (const char* controller : {"2", "1"}) {
        SCOPED_TRACE(controller);
        const MachineRun::Outcome result = MachineRun::runOnBuiltMachine(
            {"IMAGEUPDATE", controller, "DEVICE", "0", "0", "16384", path, "7", "noprompt"});
        EXPECT_EQ(std::string::npos, result.out.find("larger than any firmware image")) << result.out;
    }
}

} // namespace
