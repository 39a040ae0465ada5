// The SAS drives of "mixed" behind either family, as a user meets them:
// an ATA command sent to one through PASSTHROUGH is refused as a SAS drive
// refuses an operation code it does not implement (CHECK CONDITION,
// ILLEGAL REQUEST, 20h/00h), while the SATA drive beside it answers; and
// IMAGEUPDATE of bytes that are no image made for the drive fails, the
// drive keeping none of them, while an image made for it is taken and its
// revision listed.
#include "simulator/drives/SimDisk.h"
#include "simulator/drives/SimDriveFirmware.h"
#include "simulator/scsi/StorageModel.h"
#include "tests/machines/MachineRun.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// SMART RETURN STATUS in ATA PASS-THROUGH (16), non-data, asking for the
// registers back.
const std::vector<std::string> SmartReturnStatus = {"[",  "85", "06", "20", "00", "DA", "00", "00", "00", "00",
                                                    "00", "4F", "00", "C2", "00", "B0", "00", "]"};
// The fixed sense line that holds the ASC (byte 12) as PASSTHROUGH dumps
// it, in words of four bytes, last byte first.
constexpr const char* InvalidOperationCode = "000c: 00000020";

class SasDriveRefusals : public MachineRun::MixedMachineTest {
protected:
    MachineRun::Outcome smartStatus(const std::string& controller, const std::string& device)
    {
        std::vector<std::string> words = {"PASSTHROUGH", controller, "0", device, "notransferwithsense"};
        words.insert(words.end(), SmartReturnStatus.begin(), SmartReturnStatus.end());
        words.push_back("noprompt");
        return MachineRun::runOnBuiltMachine(words);
    }
    MachineRun::Outcome update(const std::string& controller, const std::string& chunk, const std::string& image)
    {
        return MachineRun::runOnBuiltMachine(
            {"IMAGEUPDATE", controller, "DEVICE", "0", "0", chunk, scratch.write("image.bin", image), "7", "noprompt"});
    }
    Sim::SimDisk& frameworkDrive(std::size_t n) { return *machine.frameworkDrives.at(0).at(n); }
    Sim::SimDisk& adapterDrive(uint8_t target)
    {
        return dynamic_cast<Sim::SimDisk&>(*machine.passThroughs.at(0)->model()->atBtl(0, target, 0));
    }
    std::string revisionListed(const std::string& controller)
    {
        const std::string label = "Firmware                           : ";
        const MachineRun::Outcome listed = MachineRun::runOnBuiltMachine({"GETCONFIG", controller, "PD"});
        const std::size_t at = listed.out.find(label);
        if (at == std::string::npos)
            return "";
        return listed.out.substr(at + label.size(), 4);
    }

    TestSupport::ScratchDir scratch;
};

TEST_F(SasDriveRefusals, AnAtaCommandToASasDriveIsRefusedAndTheSataDriveAnswers)
{
    struct Case {
        const char* what;
        const char* controller;
        const char* device;
        bool sas;
    };
    const Case cases[] = {
        {"framework-family SAS drive", "1", "0", true},
        {"framework-family SATA drive", "1", "6", false},
        {"firmware-API SAS drive", "2", "0", true},
        {"firmware-API SAS drive, HBA mode", "3", "1", true},
        {"firmware-API SATA drive, HBA mode", "3", "2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MachineRun::Outcome result = smartStatus(c.controller, c.device);
        if (c.sas) {
            EXPECT_NE(0, result.exitCode) << result.out;
            EXPECT_NE(std::string::npos, result.out.find("Command failed.")) << result.out;
            EXPECT_NE(std::string::npos, result.out.find(InvalidOperationCode)) << result.out;
            EXPECT_EQ(std::string::npos, result.out.find("Command completed successfully.")) << result.out;
        } else {
            EXPECT_EQ(0, result.exitCode) << result.out;
            EXPECT_NE(std::string::npos, result.out.find("Command completed successfully.")) << result.out;
        }
    }
}

TEST_F(SasDriveRefusals, ASasDriveTakesOnlyAnImageMadeForIt)
{
    const std::vector<uint8_t> made = Sim::driveFirmwareImage("SAS 600G 12G", "S102", 40000);
    const std::vector<uint8_t> foreign = Sim::driveFirmwareImage("SIMSATA 1T", "A202", 40000);
    struct Case {
        const char* what;
        std::string image;
        bool taken;
    };
    const Case cases[] = {
        {"three bytes", "abc", false},
        {"no image header", std::string(40000, '\x5A'), false},
        {"made for another product", std::string(foreign.begin(), foreign.end()), false},
        {"made for the drive", std::string(made.begin(), made.end()), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frameworkDrive(0).bufferWrites.clear();
        adapterDrive(0).bufferWrites.clear();
        const MachineRun::Outcome framework = update("1", "32768", c.image);
        const MachineRun::Outcome adapter = update("2", "16384", c.image);
        for (const MachineRun::Outcome* result : {&framework, &adapter}) {
            EXPECT_EQ(c.taken ? 0 : 2, result->exitCode) << result->out;
            EXPECT_NE(std::string::npos, result->out.find(c.taken ? "Succeeded" : "Failed\n")) << result->out;
        }
        EXPECT_EQ(c.taken, !frameworkDrive(0).bufferWrites.empty());
        EXPECT_EQ(c.taken, !adapterDrive(0).bufferWrites.empty());
        EXPECT_EQ(c.taken ? "S102" : "S101", revisionListed("1"));
        EXPECT_EQ(c.taken ? "S102" : "S101", revisionListed("2"));
    }
}

} // namespace
