// IMAGEUPDATE of a SAS drive behind the firmware-API adapter of "mixed",
// through the program as a user runs it: the adapter protects the drive,
// the image goes to it in WRITE BUFFER chunks through the raw pass-through,
// the adapter releases it, and a drive that activated an image made for it
// reports the new revision. A step that fails names its reason in the
// program's error log.
#include "simulator/aac/AacAdapter.h"
#include "simulator/drives/SimDriveFirmware.h"
#include "simulator/drives/SimDisk.h"
#include "tests/machines/MachineRun.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t PhyDevOperation = 251;
constexpr uint8_t Protect = 1, Release = 2;
constexpr std::size_t ImageBytes = 40000, Chunk = 16384;
constexpr const char* DriveProduct = "SAS 600G 12G";

std::string text(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// "mixed" built afresh, with no adapter handle left before or after.
class MixedMachine {
public:
    MixedMachine()
    {
        UtilFreeHandleResources();
        machine = MachineRun::buildNamedMachine("mixed", sim.kernel());
    }
    ~MixedMachine() { UtilFreeHandleResources(); }
    MixedMachine(const MixedMachine&) = delete;
    MixedMachine& operator=(const MixedMachine&) = delete;

    Sim::AacAdapter& adapter() { return *machine.adapters.at(0); }
    Sim::SimDisk& drive(uint8_t target)
    {
        return dynamic_cast<Sim::SimDisk&>(*machine.passThroughs.at(0)->model()->atBtl(0, target, 0));
    }
    MachineRun::Outcome update(const std::string& image, const std::string& mode = "7")
    {
        return MachineRun::runOnBuiltMachine({"IMAGEUPDATE", "2", "DEVICE", "0", "0", std::to_string(Chunk),
                                              scratch.write("image.bin", image), mode, "noprompt"});
    }
    // The drive protection operations the adapter was sent, in order.
    std::vector<uint8_t> protections()
    {
        std::vector<uint8_t> sent;
        for (const Sim::AacContainerRequest& request : adapter().containerRequests())
            if (request.vmCommand == Sim::AacVmContainerConfig && request.subcommand == PhyDevOperation &&
                request.data.size() > 1)
                sent.push_back(request.data[1]);
        return sent;
    }
    // The WRITE BUFFER commands that went through the raw pass-through.
    std::size_t writeBuffersSent()
    {
        std::size_t sent = 0;
        for (const Sim::AacRawSrb::Record& record : machine.passThroughs.at(0)->records())
            sent += !record.cdb.empty() && record.cdb[0] == 0x3B ? 1 : 0;
        return sent;
    }
    std::string errorLog() { return sim->exists("/var/log/QelmErr.log") ? sim->readFile("/var/log/QelmErr.log") : ""; }
    // The firmware revision GETCONFIG lists for drive 0, the first listed.
    std::string firmwareListed()
    {
        const std::string label = "Firmware                           : ";
        const MachineRun::Outcome listed = MachineRun::runOnBuiltMachine({"GETCONFIG", "2", "PD"});
        const std::size_t at = listed.out.find(label);
        if (at == std::string::npos)
            return "";
        return listed.out.substr(at + label.size(), listed.out.find('\n', at) - at - label.size());
    }

    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine;
    TestSupport::ScratchDir scratch;
};

TEST(FirmwareAdapterDriveFirmware, ADriveTakesAnImageMadeForItAndRefusesAnyOther)
{
    struct Case {
        const char* what;
        std::string image;
        std::function<void(MixedMachine&)> arrange;
        int exitCode;
        std::size_t writeBuffers;
        const char* revision;   // what the drive reports afterwards
        const char* logged;     // in the error log (empty: nothing)
    };
    const std::string forTheDrive = text(Sim::driveFirmwareImage(DriveProduct, "S102", ImageBytes));
    const Case cases[] = {
        {"made for the drive", forTheDrive, {}, 0, 3, "S102", ""},
        // The adapter asks for the first chunk again (request status 0Ah):
        // the same chunk goes again and the image is taken whole.
        {"retry asked once", text(Sim::driveFirmwareImage(DriveProduct, "S103", ImageBytes)),
         [](MixedMachine& test) {
             auto asked = std::make_shared<bool>(false);
             test.machine.passThroughs.at(0)->srbStatusFor = [asked](const std::vector<uint8_t>& cdb) -> uint32_t {
                 if (cdb.empty() || cdb[0] != 0x3B || *asked)
                     return 0;
                 *asked = true;
                 return 0x0A;
             };
         },
         0, 4, "S103", ""},
        {"made for another drive", text(Sim::driveFirmwareImage("SIMSATA 1T", "A202", ImageBytes)), {}, 2, 1,
         "S101",
         "VELDRAN IMAGEUPDATE ERROR: The device did not take the image.\n"},
        {"no image header", std::string(ImageBytes, '\x5A'), {}, 2, 1, "S101",
         "   SenseCode()           = 0x26\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MixedMachine mixed;
        if (c.arrange)
            c.arrange(mixed);
        const MachineRun::Outcome result = mixed.update(c.image);
        EXPECT_EQ(c.exitCode, result.exitCode) << result.out;
        EXPECT_NE(std::string::npos, result.out.find(c.exitCode == 0 ? "Succeeded\n" : "Failed\n")) << result.out;
        EXPECT_EQ(c.writeBuffers, mixed.writeBuffersSent());
        // Protected before the download and released after it, whatever it gave.
        EXPECT_EQ((std::vector<uint8_t>{Protect, Release}), mixed.protections());
        EXPECT_EQ(c.revision, mixed.firmwareListed());
        const std::vector<uint8_t>& inquiry = mixed.drive(0).inquiry;
        EXPECT_EQ(c.revision, std::string(inquiry.begin() + 32, inquiry.begin() + 36));
        const std::string log = mixed.errorLog();
        if (*c.logged == '\0') {
            EXPECT_EQ(std::string::npos, log.find("IMAGEUPDATE ERROR")) << log;
            continue;
        }
        EXPECT_NE(std::string::npos, log.find(c.logged)) << log;
        EXPECT_NE(std::string::npos, log.find("   ReturnCode()          = 0x6\n")) << log;
        EXPECT_NE(std::string::npos, log.find("   SenseKey()            = 0x5\n")) << log;
        // The drive's refusal has no library text: the record says it.
        EXPECT_EQ(std::string::npos, log.find("Unsupported Error")) << log;
    }
}

// The drive takes an image made for it in each download mode and nothing
// else in any mode: a few bytes that are no image, an image in a mode that
// is no download (or carries mode-specific bits), or a whole-image mode
// given the image in pieces, fail and leave the drive's revision.
TEST(FirmwareAdapterDriveFirmware, EveryModeTakesOnlyAnImageMadeForTheDrive)
{
    const std::string threeBytes = "abc";
    const std::string onePiece = text(Sim::driveFirmwareImage(DriveProduct, "S102", Chunk - 384));
    const std::string pieces = text(Sim::driveFirmwareImage(DriveProduct, "S102", ImageBytes));
    struct Case {
        const std::string* image;
        std::vector<int> modes;
        int exitCode;
        const char* revision;
    };
    const Case cases[] = {
        {&threeBytes, {0, 1, 2, 3, 4, 5, 6, 7, 10, 13, 14, 15, 28, 31, 239, 255}, 2, "S101"},
        {&onePiece, {0, 1, 2, 3, 10, 15, 28, 135, 239}, 2, "S101"},
        // Activated at once.
        {&onePiece, {4, 5, 6, 7}, 0, "S102"},
        // Saved for the next activation.
        {&onePiece, {13, 14}, 0, "S101"},
        {&pieces, {4, 5}, 2, "S101"},
        {&pieces, {6, 7}, 0, "S102"},
    };
    for (const Case& c : cases)
        for (int mode : c.modes) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", " + std::to_string(c.image->size()) + " bytes");
            MixedMachine mixed;
            const MachineRun::Outcome result = mixed.update(*c.image, std::to_string(mode));
            EXPECT_EQ(c.exitCode, result.exitCode) << result.out;
            EXPECT_NE(std::string::npos, result.out.find(c.exitCode == 0 ? "Succeeded\n" : "Failed\n")) << result.out;
            const std::vector<uint8_t>& inquiry = mixed.drive(0).inquiry;
            EXPECT_EQ(c.revision, std::string(inquiry.begin() + 32, inquiry.begin() + 36));
        }
}

// An adapter that refuses to protect the drive: nothing is sent to the
// drive, and the error log names the step and the adapter's status.
TEST(FirmwareAdapterDriveFirmware, ARefusedProtectionIsNamedInTheErrorLog)
{
    MixedMachine mixed;
    mixed.adapter().setContainerHandler(Sim::AacVmContainerConfig, PhyDevOperation, [](const Sim::AacContainerRequest&) {
        Sim::AacContainerAnswer refused;
        refused.ctStatus = 3;
        return refused;
    });
    const MachineRun::Outcome result = mixed.update(text(Sim::driveFirmwareImage(DriveProduct, "S102", ImageBytes)));
    EXPECT_EQ(1, result.exitCode) << result.out;
    EXPECT_NE(std::string::npos, result.out.find("Failed\n")) << result.out;
    EXPECT_EQ(0u, mixed.writeBuffersSent());
    const std::string log = mixed.errorLog();
    EXPECT_NE(std::string::npos, log.find("VELDRAN IMAGEUPDATE ERROR: The drive could not be protected for the update.\n"))
        << log;
    EXPECT_NE(std::string::npos, log.find("   ReturnCode()          = 0xfffffffb\n")) << log;
    EXPECT_EQ("S101", mixed.firmwareListed());
}

} // namespace
