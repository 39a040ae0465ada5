// EXPANDERUPGRADE over a controller of either family whose enclosures
// record the image reads and downloads they are asked for.
#include "frontend/commands/firmware/ExpanderUpgrade.h"
#include "tests/frontend/commands/enclosures/ExpanderCommandWorld.h"
#include "tests/frontend/TextChecks.h"

#include <gtest/gtest.h>

using FrontendTest::contains;

using namespace FrontendTest;

namespace {

// A Download Microcode Status page whose first descriptor expects buffer
// `bufferId`, cut to `length` bytes.
Buffer statusPage(unsigned char bufferId, unsigned long length = 24)
{
    // `length` cuts a page that is built full size first, so it must not exceed 24: the Buffer is
    // given a pointer to just these 24 bytes.
    std::vector<unsigned char> page(24, 0);
    page[0] = 0x0E;
    // The page length leaves out the four header bytes: 4 + 20 = 24, the whole page.
    page[3] = 20;
    // The first descriptor starts at byte 8 and keeps the expected buffer id at its own byte 11,
    // hence 8 + 11 = 19. A page cut to 19 bytes ends right before the id.
    page[19] = bufferId;
    return Buffer(length, page.data());
}

// Enclosure at channel 0 device 9 on connector 0 (with its status page
// unless `pageLength` is 0), a "Virtual SGPIO" one at device 10.
TreeBuilder enclosures(bool second, unsigned long pageLength = 24)
{
    // Both values are captured by copy because the builder runs after this function has returned.
    return [second, pageLength](System& system) {
        EnclosurePlan cage;
        cage.expanders = {0};
        EnclosurePlan sgpio;
        sgpio.deviceId = 10;
        sgpio.enclosureId = 2;
        sgpio.model = "Virtual SGPIO";
        ExpanderAdapter* controller = addExpanderController(system, second, 1, {cage, sgpio});
        // Buffer id 5 is what a firmware download must later report; a length of 0 leaves the
        // enclosure without any page.
        if (pageLength != 0)
            enclosureOf(controller, 0)->setDeviceDownloadMicrocodeStatus(statusPage(5, pageLength));
    };
}

// Runs only the argument parser and returns its outcome. No "noprompt" is added here, unlike in
// the fixture's run(), so the rows hold the exact words that are parsed.
int parse(ExpanderUpgrade& command, std::vector<std::string> words, NexlorPlugin* library)
{
    // The two leading words go in before the pointers are taken, since an insert may move the
    // strings. They also count as words: six words in a row make a line of eight.
    words.insert(words.begin(), {"veldran", "EXPANDERUPGRADE"});
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(&word[0]);
    return command.loadArguments(argv.data(), static_cast<int>(argv.size()), library);
}

class ExpanderUpgradeTest : public testing::Test {
protected:
    // The script is reached through current() and not owned by the fixture, so calls and results
    // left by an earlier test have to be dropped first.
    void SetUp() override { ExpanderScript::current().clear(); }
    ExpanderScript& script() { return ExpanderScript::current(); }
    RunResult run(const std::vector<std::string>& words, const TreeBuilder& tree)
    {
        std::vector<std::string> line = {"veldran", "EXPANDERUPGRADE"};
        line.insert(line.end(), words.begin(), words.end());
        line.push_back("noprompt");
        return world.run(line, tree);
    }
    World world;
};

} // namespace

// Checks which lines the parser takes and what it stores. A second-family line carries one word
// more, the connector id ahead of channel and device, so "0 0 9" there names the same enclosure as
// "0 9" on the first family.
TEST_F(ExpanderUpgradeTest, Grammar)
{
    using T = ExpanderUpgrade::UpgradeType;
    struct Case {
        bool second;
        std::vector<std::string> words;
        int outcome;
        int32_t chunk;
        T type;
        int32_t mode;
    };
    // Without a chunk word the chunk is 65536, and the CPLD row without a mode gets mode 2.
    // Outcome 3 is a refused line, 6 an unknown controller.
    const Case cases[] = {
        {false, {"1", "ENCLOSURE", "0", "9", "EXPANDER", "fw.bin", "2"}, 0, 65536, T::Firmware, 2},
        {false, {"1", "enclosure", "0", "9", "4096", "mfg", "fw.bin", "7"}, 0, 4096, T::Manufacturing, 7},
        {false, {"1", "ENCLOSURE", "0", "9", "8192", "CPLD", "fw.bin"}, 0, 8192, T::Cpld, 2},
        {true, {"1", "ENCLOSURE", "0", "0", "9", "EXPANDER", "fw.bin", "6"}, 0, 65536, T::Firmware, 6},
        // Eight words; a chunk of 0 read as the type; modes 5 and "x"; a
        // word after the mode; no file; no such controller.
        {false, {"1", "ENCLOSURE", "0", "9", "EXPANDER", "fw.bin"}, 3, 0, T::Firmware, 0},
        {false, {"1", "ENCLOSURE", "0", "9", "0", "EXPANDER", "fw.bin"}, 3, 0, T::Firmware, 0},
        {false, {"1", "ENCLOSURE", "0", "9", "EXPANDER", "fw.bin", "5"}, 3, 0, T::Firmware, 0},
        {false, {"1", "ENCLOSURE", "0", "9", "EXPANDER", "fw.bin", "x"}, 3, 0, T::Firmware, 0},
        {false, {"1", "ENCLOSURE", "0", "9", "4096", "EXPANDER", "fw.bin", "2", "more"}, 3, 0, T::Firmware, 0},
        {false, {"1", "ENCLOSURE", "0", "9", "4096", "EXPANDER"}, 3, 0, T::Firmware, 0},
        {false, {"2", "ENCLOSURE", "0", "9", "EXPANDER", "fw.bin", "2"}, 6, 0, T::Firmware, 0},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& w : c.words)
            line += w + " ";
        std::unique_ptr<NexlorPlugin> library(new TestLibrary(enclosures(c.second)));
        library->getSystemConfig();
        ExpanderUpgrade command;
        EXPECT_EQ(c.outcome, parse(command, c.words, library.get())) << line;
        // Refused rows hold fillers in the remaining fields, which must not be compared.
        if (c.outcome != 0)
            continue;
        EXPECT_EQ(c.chunk, command.chunk()) << line;
        EXPECT_EQ(c.type, command.type()) << line;
        EXPECT_EQ("fw.bin", command.path());
        EXPECT_EQ(c.mode, command.downloadMode()) << line;
    }
    // The message texts need a full run, because parse() hands back only the outcome.
    RunResult mode = run({"1", "ENCLOSURE", "0", "9", "EXPANDER", "fw.bin", "5"}, enclosures(false));
    EXPECT_TRUE(contains(mode.out, "Invalid expander upgrade mode (5) specified in the command.\n")) << mode.out;
    // A mode that is not a number is reported as the smallest 32-bit integer, so "x" ends in the
    // same message as an unsupported mode.
    RunResult word = run({"1", "ENCLOSURE", "0", "9", "EXPANDER", "fw.bin", "x"}, enclosures(false));
    EXPECT_TRUE(contains(word.out, "Invalid expander upgrade mode (-2147483648) specified in the command.\n"))
        << word.out;
}

TEST_F(ExpanderUpgradeTest, EachImageTypeReachesItsDownloadWithItsBuffer)
{
    struct Case {
        bool second;
        std::vector<std::string> words;
        unsigned long pageLength;
        std::vector<std::string> calls;
    };
    // In the firmware calls the last number is the buffer id: 5 comes from the status page, while
    // a manufacturing image uses 1 although the page says 5. The CPLD call carries neither mode
    // nor buffer id.
    const Case cases[] = {
        {false, {"1", "ENCLOSURE", "0", "9", "EXPANDER", "fw.bin", "2"}, 24, {"read fw.bin", "firmware fw.bin 65536 2 5"}},
        {false, {"1", "ENCLOSURE", "0", "9", "4096", "MFG", "fw.bin", "7"}, 24, {"read fw.bin", "firmware fw.bin 4096 7 1"}},
        // A CPLD image needs no status page.
        {false, {"1", "ENCLOSURE", "0", "9", "8192", "CPLD", "fw.bin"}, 0, {"read fw.bin", "cpld fw.bin 8192"}},
        {true, {"1", "ENCLOSURE", "0", "0", "9", "EXPANDER", "fw.bin", "6"}, 24, {"read fw.bin", "firmware fw.bin 65536 6 5"}},
    };
    for (const Case& c : cases) {
        // The calls are compared as a whole list, so those of the previous row must be gone.
        script().clear();
        RunResult result = run(c.words, enclosures(c.second, c.pageLength));
        EXPECT_EQ(0, result.exitCode) << result.out << result.err;
        EXPECT_EQ(c.calls, script().enclosureCalls);
        EXPECT_TRUE(contains(result.out, "You must power cycle the system for firmware updates to take effect.\n"));
    }
    script().clear();
    // A download that was started and failed ends with 1, whereas the refusals before a download
    // end with 2.
    script().upgradeResult = Ret(-5);
    RunResult failed = run({"1", "ENCLOSURE", "0", "9", "MFG", "fw.bin", "2"}, enclosures(false));
    EXPECT_EQ(1, failed.exitCode) << failed.out << failed.err;
    EXPECT_TRUE(contains(failed.out, "\nExpander manufacturing upgrade failed\n")) << failed.out;
}

TEST_F(ExpanderUpgradeTest, RefusalsBeforeTheDownload)
{
    // The limit row uses 262145, one above the largest accepted chunk of 262144. Device 0 exists
    // but is no enclosure, device 5 does not exist at all, and connector 1 has nothing attached.
    expectRefusals(world, "EXPANDERUPGRADE",
                   {
                       {false, {"1", "ENCLOSURE", "0", "5", "EXPANDER", "fw.bin", "2"}, 2,
                        "The device specified does not exist.\n"},
                       {false, {"1", "ENCLOSURE", "0", "0", "EXPANDER", "fw.bin", "2"}, 2,
                        "The device specified is not an enclosure device.\n\n"},
                       {false, {"1", "ENCLOSURE", "0", "9", "262145", "EXPANDER", "fw.bin"}, 2,
                        "Chunk size specified in the command is greater than the max supported value of 262144 "
                        "bytes.\n"},
                       {false, {"1", "ENCLOSURE", "0", "10", "EXPANDER", "fw.bin", "2"}, 2,
                        "Expander upgrade is not supported on a Virtual SGPIO enclosure device.\n"},
                       {true, {"1", "ENCLOSURE", "1", "0", "9", "EXPANDER", "fw.bin", "2"}, 2,
                        "The connector ID specified does not have an enclosure device connected to it.\n\n"},
                   },
                   [](bool second) { return enclosures(second); });
    // No status page, or one too short for its first descriptor.
    for (unsigned long length : {0ul, 19ul}) {
        script().clear();
        RunResult result = run({"1", "ENCLOSURE", "0", "9", "EXPANDER", "fw.bin", "2"}, enclosures(false, length));
        EXPECT_EQ(2, result.exitCode);
        EXPECT_TRUE(contains(result.out, "\nCould not find download microcode status page for the SES enclosure\n"))
            << result.out;
        // Not even a read is recorded: the status page is checked before the image file is
        // touched.
        EXPECT_TRUE(script().enclosureCalls.empty());
    }
    script().clear();
    // With a good page the read is reached and fails; the list then ends with it, which shows that
    // no download followed.
    script().readResult = Ret(-5);
    RunResult unreadable = run({"1", "ENCLOSURE", "0", "9", "EXPANDER", "fw.bin", "2"}, enclosures(false));
    EXPECT_EQ(2, unreadable.exitCode);
    EXPECT_TRUE(contains(unreadable.out, "\nReading the expander firmware/manufacturing image file failed\n"));
    EXPECT_EQ(std::vector<std::string>({"read fw.bin"}), script().enclosureCalls);
}
