// PASSTHROUGH: the direction and length an operation code implies, the
// grammar over a small tree, and commands sent through the back end to the
// simulated drives of the "mixed" machine's firmware-API adapter.
#include "frontend/commands/drives/Passthrough.h"
#include "tests/frontend/commands/ChangeCommandWorld.h"
#include "tests/frontend/FrontendWorld.h"
#include "tests/frontend/MixedMachineRun.h"
#include "tests/frontend/TextChecks.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

using FrontendTest::contains;

using namespace FrontendTest;

namespace {

std::unique_ptr<NexlorPlugin> oneController()
{
    std::unique_ptr<NexlorPlugin> library(
        new TestLibrary([](System& system) { system.addChild(new TestAdapter(0)); }));
    library->getSystemConfig();
    return library;
}

int parse(Passthrough& command, std::vector<std::string> words, NexlorPlugin* library)
{
    words.insert(words.begin(), {"veldran", "PASSTHROUGH"});
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(&word[0]);
    return command.loadArguments(argv.data(), static_cast<int>(argv.size()), library);
}

} // namespace

TEST(Passthrough, TheOperationCodeImpliesDirectionAndLength)
{
    struct Case {
        std::vector<uint8_t> cdb;
        int direction;
        int64_t length;
    };
    const Case cases[] = {
        {{0x00, 0, 0, 0, 0, 0}, DIRECTION_NO_TRANSFER, 0},
        {{0x12, 0, 0, 0x01, 0x04, 0}, DIRECTION_READ, 260},
        {{0x03, 0, 0, 0, 18, 0}, DIRECTION_READ, 18},
        {{0x08, 0, 0, 0, 0, 0}, DIRECTION_READ, 131072},
        {{0x0A, 0, 0, 0, 3, 0}, DIRECTION_WRITE, 1536},
        {{0x28, 0, 0, 0, 0, 0, 0, 0, 2, 0}, DIRECTION_READ, 1024},
        {{0x2A, 0, 0, 0, 0, 0, 0, 1, 0, 0}, DIRECTION_WRITE, 131072},
        {{0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0}, DIRECTION_READ, 8},
        {{0x3B, 0, 0, 0, 0, 0, 0x01, 0x00, 0x10, 0}, DIRECTION_WRITE, 65552},
        {{0x4D, 0, 0x40, 0, 0, 0, 0, 0x02, 0x00, 0}, DIRECTION_READ, 512},
        {{0x85, 0, 0, 0, 0, 0, 2}, DIRECTION_WRITE, 1024},
        {{0xA0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x10, 0, 0}, DIRECTION_READ, 272},
        {{0xA8, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0}, DIRECTION_READ, 2048},
        {{0x12, 0, 0}, DIRECTION_READ, 0}, // bytes beyond the CDB count as 0
        {{0x4E, 0, 0, 0, 0, 0}, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.direction, Passthrough::directionOf(c.cdb[0])) << std::hex << int(c.cdb[0]);
        EXPECT_EQ(c.length, Passthrough::lengthOf(c.cdb)) << std::hex << int(c.cdb[0]);
    }
}

TEST(Passthrough, HelpSeparatesTheUsageFromTheDescription)
{
    testing::internal::CaptureStdout();
    Passthrough().displayHelp();
    const std::string help = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(contains(help, "/usr/file.txt \n " + std::string(83, '=') +
                                   "\n\n Sends a passthrough SCSI command.  The CDB bytes are \n"))
        << help;
    EXPECT_TRUE(contains(help, " noprompt    : do not prompt for confirmation\n\n")) << help;
}

TEST(Passthrough, Grammar)
{
    struct Case {
        std::vector<std::string> words;
        int outcome;
        std::vector<int32_t> devices;
        int direction;
        uint32_t length;
        std::vector<uint8_t> cdb;
    };
    const std::vector<uint8_t> read10 = {0x28, 0, 0, 0, 0, 0, 0, 0, 2, 0};
    const std::vector<uint8_t> inquiry = {0x12, 0, 0, 0, 0x24, 0};
    const Case cases[] = {
        {{"1", "0", "1", "read", "512", "[", "28", "00", "00", "00", "00", "00", "00", "00", "02", "00", "]"}, 0, {1}, DIRECTION_READ, 512, read10},
        {{"1", "0", "1", "[28", "00", "00", "00", "00", "00", "00", "00", "02", "00]"}, 0, {1}, DIRECTION_READ, 1024, read10},
        {{"1", "0", "1", "[", "12", "00", "00", "00", "24", "00", "]"}, 0, {1}, DIRECTION_READ, 36, inquiry},
        {{"1", "0", "1-3", "readwithsense", "[", "12", "00", "00", "00", "24", "00", "]", "rawhex"}, 0, {1, 2, 3}, DIRECTION_READ_WITH_SENSE, 36, inquiry},
        {{"1", "0", "4,2,7", "[", "12", "00", "00", "00", "24", "00", "]"}, 0, {4, 2, 7}, DIRECTION_READ, 36, inquiry},
        {{"1", "0", "3-1", "[", "12", "00", "00", "00", "24", "00", "]"}, 0, {}, DIRECTION_READ, 36, inquiry},
        {{"1", "0", "1", "notransfer", "[", "00", "00", "00", "00", "00", "00", "]"}, 0, {1}, DIRECTION_NO_TRANSFER, 0, {0, 0, 0, 0, 0, 0}},
        {{"1", "0", "1", "write", "[", "2A", "00", "00", "00", "00", "00", "00", "00", "01", "00", "]", "data.bin"}, 0, {1}, DIRECTION_WRITE, 512, {0x2A, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
        // A one-byte CDB is taken; its length counts the missing bytes as 0.
        {{"1", "0", "1", "[", "12]"}, 0, {1}, DIRECTION_READ, 0, {0x12}},
        // Refusals: no file for a write, an unknown operation code without
        // a direction word, no opening bracket, a bad byte, a bad id, too
        // many ids, a controller that is not there, too few words.
        {{"1", "0", "1", "write", "[", "2A", "00", "00", "00", "00", "00", "00", "01", "00", "00", "]"}, 3, {}, 0, 0, {}},
        {{"1", "0", "1", "[", "4E", "00", "00", "00", "00", "00", "]"}, 3, {}, 0, 0, {}},
        {{"1", "0", "1", "read", "12", "00", "00", "00", "24", "00"}, 3, {}, 0, 0, {}},
        {{"1", "0", "1", "[", "1G", "00", "00", "00", "24", "00", "]"}, 3, {}, 0, 0, {}},
        {{"1", "0", "1,x", "[", "12", "00", "00", "00", "24", "00", "]"}, 3, {}, 0, 0, {}},
        {{"1", "0", "0-256", "[", "12", "00", "00", "00", "24", "00", "]"}, 3, {}, 0, 0, {}},
        {{"2", "0", "1", "[", "12", "00", "00", "00", "24", "00", "]"}, 6, {}, 0, 0, {}},
        {{"1", "0", "1", "[", "12", "ZZ]"}, 3, {}, 0, 0, {}},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& w : c.words)
            line += w + " ";
        auto library = oneController();
        Passthrough command;
        EXPECT_EQ(c.outcome, parse(command, c.words, library.get())) << line;
        if (c.outcome != 0)
            continue;
        EXPECT_EQ(c.devices, command.deviceIds()) << line;
        EXPECT_EQ(c.direction, command.transferDirection()) << line;
        EXPECT_EQ(c.length, command.dataLength()) << line;
        EXPECT_EQ(c.cdb, command.cdbBytes()) << line;
    }
    // 256 ids are still taken.
    auto library = oneController();
    Passthrough command;
    EXPECT_EQ(0, parse(command, {"1", "0", "0-255", "[", "12", "00", "00", "00", "24", "00", "]"}, library.get()));
    EXPECT_EQ(256u, command.deviceIds().size());
}

namespace {

// A library whose pass-through answers a chosen result per device id and
// writes down the ids it was sent.
class PassthroughLibrary : public TestLibrary {
public:
    PassthroughLibrary(std::map<uint64_t, int> answers, std::vector<uint64_t>& sent)
        : TestLibrary([](System& system) { addChangeController(system, 0, false, 4); }), answers_(std::move(answers)),
          sent_(sent)
    {
    }
    Ret scsiPassThruCommand(const Addr& addrIN, SCSICommand&) override
    {
        sent_.push_back(addrIN.getDeviceID());
        return Ret(answers_[addrIN.getDeviceID()]);
    }

private:
    std::map<uint64_t, int> answers_;
    std::vector<uint64_t>& sent_;
};

} // namespace

// With several devices a failure stays the result when a later device
// succeeds.
TEST(Passthrough, AFailedDeviceOfAListStaysTheResult)
{
    struct Case {
        std::map<uint64_t, int> answers;
        const char* ids;
        int exitCode;
    };
    const Case cases[] = {
        {{{0, -1}, {1, 0}, {2, 0}}, "0-2", 1},
        {{{0, 0}, {1, 0}, {2, -1}}, "0-2", 1},
        {{{0, 0}, {1, 0}}, "0,1", 0},
        {{{1, 0}}, "9,1", 0}, // 9 is no device: skipped
    };
    for (const Case& c : cases) {
        World world;
        std::vector<uint64_t> sent;
        const std::map<uint64_t, int> answers = c.answers;
        RunResult result = runEntry({"veldran", "PASSTHROUGH", "1", "0", c.ids, "[", "00", "00", "00", "00", "00", "00", "]",
                                     "noprompt"},
                                    [&] { return std::unique_ptr<NexlorPlugin>(new PassthroughLibrary(answers, sent)); });
        EXPECT_EQ(c.exitCode, result.exitCode) << c.ids << result.out << result.err;
    }
}

namespace {

// The "mixed" machine for a whole test; its firmware-API adapter is
// controller 2, with simulated drives at channel 0, ids 0 to 2.
class PassthroughOnTheMachine : public MixedMachineRun {};

} // namespace

TEST_F(PassthroughOnTheMachine, AnInquiryReadsTheDrivesIdentity)
{
    RunResult result = run({"PASSTHROUGH", "2", "0", "1", "[", "12", "00", "00", "00", "24", "00", "]", "noprompt"});
    EXPECT_EQ(0, result.exitCode) << result.out << result.err;
    EXPECT_TRUE(contains(result.out, "CDB: 12 00 00 00 24 00 \n\n")) << result.out;
    EXPECT_TRUE(contains(result.out, "Bytes read from device: 36\n")) << result.out;
    EXPECT_TRUE(contains(result.out, "0008: 444d4953 : DMIS\n")) << result.out; // the vendor, "SIMDISK"

    // The array controller's SATA drive 7, in raw hexadecimal: its vendor
    // "ATA" and model as the SAT layer gives them.
    RunResult framework =
        run({"PASSTHROUGH", "1", "0", "7", "[", "12", "00", "00", "00", "24", "00", "]", "rawhex", "noprompt"});
    EXPECT_EQ(0, framework.exitCode) << framework.out << framework.err;
    EXPECT_TRUE(contains(framework.out, "41 54 41 20 20 20 20 20 53 49 4d 53 41 54 41 20 31 54 ")) << framework.out;
    EXPECT_FALSE(contains(framework.out, "CDB: ")) << framework.out;
}

TEST_F(PassthroughOnTheMachine, SenseComesBackAfterAnUnsupportedCommand)
{
    RunResult result = run({"PASSTHROUGH", "2", "0", "0", "readwithsense", "8", "[", "EE", "00", "00", "00", "00", "00", "]",
                            "noprompt"});
    EXPECT_TRUE(contains(result.out, "Sense data bytes from device: 30\n")) << result.out << result.err;
    // Fixed-format sense, ILLEGAL REQUEST, invalid operation code.
    EXPECT_TRUE(contains(result.out, "0000: 00050070 :    p\n")) << result.out;
    EXPECT_TRUE(contains(result.out, "000c: 00000024 :    $\n")) << result.out;
}

TEST_F(PassthroughOnTheMachine, AShortWriteFileIsRefusedBeforeAnythingIsSent)
{
    TestSupport::ScratchDir scratch;
    const std::string path = scratch.write("passthrough-short.bin", std::string(100, 'x'));
    RunResult result = run({"PASSTHROUGH", "2", "0", "1", "write", "[", "2A", "00", "00", "00", "00", "00", "00", "01",
                            "00", "00", "]", path, "noprompt"});
    EXPECT_EQ(2, result.exitCode) << result.out << result.err;
    EXPECT_TRUE(contains(result.err, "Insufficient data read from data file.\n")) << result.err;
    RunResult missing = run({"PASSTHROUGH", "2", "0", "1", "write", "[", "2A", "00", "00", "00", "00", "00", "00", "01",
                             "00", "00", "]", scratch.path("no-such-file"), "noprompt"});
    EXPECT_EQ(2, missing.exitCode);
    EXPECT_TRUE(contains(missing.err, "Data file not found.\n")) << missing.err;
}

TEST_F(PassthroughOnTheMachine, ListsGoOnPastMissingDevicesAndEmptyRangesServeNone)
{
    RunResult single = run({"PASSTHROUGH", "2", "0", "40", "[", "00", "00", "00", "00", "00", "00", "]", "noprompt"});
    EXPECT_EQ(2, single.exitCode);
    EXPECT_TRUE(contains(single.err, "The device specified does not exist.\n")) << single.err;

    RunResult list = run({"PASSTHROUGH", "2", "0", "40,1", "[", "00", "00", "00", "00", "00", "00", "]", "noprompt"});
    EXPECT_EQ(0, list.exitCode) << list.out << list.err;
    EXPECT_TRUE(contains(list.out, "CDB: 00 00 00 00 00 00 \n\n")) << list.out;

    RunResult none = run({"PASSTHROUGH", "2", "0", "3-1", "[", "00", "00", "00", "00", "00", "00", "]", "noprompt"});
    EXPECT_NE(0, none.exitCode);
    EXPECT_TRUE(contains(none.out + none.err, "The requested action is not supported")) << none.out << none.err;
}
