// IMAGEUPDATE of a tape drive on the mixed machine's framework-family
// controller: the program's discovery finds the tape drive the controller
// reports, and the update reaches it through the back end and the tape
// flash operation as WRITE BUFFERs carrying the buffer ID given, in the
// sequence of the mode given (or chosen from the operation's description),
// the whole image in order; a refused piece fails the update and ends it.
#include "RaidModel/Interface/objects/physical/PhysicalDevice.h"
#include "frontend/tree/TreeLookup.h"
#include "tests/machines/MachineRun.h"
#include "simulator/machines/framework/FrameworkTapeDrive.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint16_t TapeNumber = 100;

// "mode/id:offset+length" of each WRITE BUFFER.
std::vector<std::string> writes(const Sim::SimTapeDrive& tape)
{
    std::vector<std::string> found;
    for (const auto& write : tape.bufferWrites)
        found.push_back(std::to_string(write.mode) + "/" + std::to_string(write.bufferId) + ":" +
                        std::to_string(write.offset) + "+" + std::to_string(write.data.size()));
    return found;
}

class FrameworkTapeFirmware : public MachineRun::MixedMachineTest {
protected:
    void SetUp() override
    {
        MachineRun::MixedMachineTest::SetUp();
        tape = Sim::Machines::giveTapeDrive(machine, 0, TapeNumber, Sim::Machines::simulatedTapeIdentity());
        for (std::size_t i = 0; i < 70000; ++i)
            image.push_back(static_cast<char>(i * 11 + i / 4096));
        path = scratch.write("tape.bin", image);
    }
    MachineRun::Outcome update(const std::vector<std::string>& options)
    {
        std::vector<std::string> words = {"IMAGEUPDATE", "1", "DEVICE", "0", std::to_string(TapeNumber), "32768", path};
        words.insert(words.end(), options.begin(), options.end());
        words.push_back("noprompt");
        return MachineRun::runOnBuiltMachine(words);
    }
    // The data of the WRITE BUFFERs of `mode` laid out by their offsets.
    std::string sent(uint8_t mode) const
    {
        std::string bytes;
        for (const auto& write : tape->bufferWrites)
            if (write.mode == mode) {
                if (bytes.size() < write.offset + write.data.size())
                    bytes.resize(write.offset + write.data.size());
                std::copy(write.data.begin(), write.data.end(), bytes.begin() + write.offset);
            }
        return bytes;
    }

    std::shared_ptr<Sim::SimTapeDrive> tape;
    TestSupport::ScratchDir scratch;
    std::string image;
    std::string path;
};

TEST_F(FrameworkTapeFirmware, EachModeReachesTheTapeWithItsBufferId)
{
    struct Case {
        const char* name;
        std::vector<std::string> options; // mode, buffer ID
        std::vector<std::string> writes;
        uint8_t dataMode;
    } const cases[] = {
        {"239 with buffer ID 3: the pieces, then the activation",
         {"239", "3"},
         {"14/3:0+32768", "14/3:32768+32768", "14/3:65536+4464", "15/3:0+0"},
         14},
        {"5: the whole image in one command", {"5", "5"}, {"5/5:0+70000"}, 5},
        {"14, its buffer ID chosen from the operation's description", {"14", "255"},
         {"14/0:0+32768", "14/0:32768+32768", "14/0:65536+4464"}, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tape->bufferWrites.clear();
        const MachineRun::Outcome result = update(c.options);
        EXPECT_EQ(0, result.exitCode) << result.out;
        EXPECT_NE(std::string::npos, result.out.find("Succeeded")) << result.out;
        EXPECT_EQ(c.writes, writes(*tape));
        EXPECT_TRUE(image == sent(c.dataMode));
    }
}

TEST_F(FrameworkTapeFirmware, ARefusedPieceFailsTheUpdateAndEndsIt)
{
    tape->refusedWriteBuffer = 2;
    const MachineRun::Outcome result = update({"239", "3"});
    EXPECT_NE(0, result.exitCode) << result.out;
    EXPECT_NE(std::string::npos, result.out.find("Failed")) << result.out;
    EXPECT_EQ((std::vector<std::string>{"14/3:0+32768", "14/3:32768+32768"}), writes(*tape));
    // The tape took the first piece only.
    EXPECT_EQ(1u, tape->changesTaken());

}

// The modes the program's grammar keeps from this family reach the tape
// through the back end's own download: 4 whole, 6 in pieces of the size
// the operation takes when the back end gives none, and a mode the tape
// drive does not take sends nothing.
TEST_F(FrameworkTapeFirmware, TheBackEndsDownloadTakesTheTapesOtherModes)
{
    struct Case {
        unsigned char mode;
        int returnCode;
        std::vector<std::string> writes;
    } const cases[] = {
        {4, 0, {"4/2:0+70000"}},
        {6, 0, {"6/2:0+32768", "6/2:32768+32768", "6/2:65536+4464"}},
        {3, -5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        UtilFreeHandleResources();
        tape->bufferWrites.clear();
        QorLib library;
        library.getSystemConfig();
        PhysicalDevice* device = Frontend::deviceAt(Frontend::controllerAt(&library, 0), 0, TapeNumber);
        ASSERT_NE(nullptr, device);
        ASSERT_TRUE(device->isInstanceOf("TapeDrive"));
        EXPECT_EQ(c.returnCode, device->upgradeSASDriveFirmware(path.c_str(), 0, c.mode, 2).ReturnCode);
        EXPECT_EQ(c.writes, writes(*tape));
        if (c.returnCode == 0) {
            EXPECT_TRUE(image == sent(c.mode));
        }
    }
    UtilFreeHandleResources();
}

} // namespace
