// PHYERRORLOG: its grammar on controllers of both families, the expander
// procedure over a scripted controller that answers SMP requests, and the
// controller and drive procedures through the back end on the simulated
// "mixed" machine.
#include "RaidLib/commands/SCSICommand.h"
#include "RaidLib/commands/SmpCommand.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "frontend/commands/logs/PhyErrorLog.h"
#include "tests/frontend/FrontendWorld.h"
#include "tests/frontend/MixedMachineRun.h"
#include "tests/frontend/PseudoTerminal.h"
#include "simulator/aac/physical/AacSasPhyCounters.h"
#include "tests/frontend/TextChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using FrontendTest::contains;
using FrontendTest::occurrences;

using namespace FrontendTest;

namespace {

// A first-family controller whose expander answers SMP: REPORT GENERAL
// with `phys` phys; REPORT PHY ERROR LOG with the phy's number as its
// invalid-dword count, except the vacant phys (function result 16h).
class ExpanderController : public TestAdapter {
public:
    // The log is kept by reference, so the test's vector must outlive the controller; the vacant
    // list is taken by value and moved in, so a test can pass a temporary.
    ExpanderController(unsigned phys, std::vector<unsigned> vacant, std::vector<std::string>& log)
        : TestAdapter(0), phys_(phys), vacant_(std::move(vacant)), log_(log)
    {
    }
    // Index 290 reads as present and other indexes keep TestAdapter's answer. The unsupported case
    // further down uses a plain TestAdapter, which has neither this answer nor the SMP override
    // below.
    int getFeature(FeatureEnum index) override { return index == 290 ? 1 : TestAdapter::getFeature(index); }
    // The count travels through setNumberOfExpanders while the Ret carries just the status. Two
    // expanders make ids 0 and 1 valid, so id 2 in the refusal test is the first one past the end.
    Ret getExpanderCount() override
    {
        setNumberOfExpanders(2);
        return Ret(0);
    }
    // Stands in for the wire: it records the request, then fills the response by hand. The Ret is
    // 0 even for a vacant phy, because there the transfer itself worked and the refusal lies in
    // the response's function result. The command therefore has to look at both.
    Ret smpPassThrough(unsigned char function, unsigned int expander, SmpCommand& command, unsigned int,
                       unsigned int) override
    {
        Buffer& request = command.getRequestData();
        const int phy = request.getByte(SmpCommand::PhyIdentifierByte);
        // An entry reads function@expander:phy, in decimal. REPORT PHY ERROR LOG is function 11h,
        // so asking expander 1 for phy 2 is logged as "17@1:2". The order of entries is the order
        // of the requests.
        log_.push_back(std::to_string(function) + "@" + std::to_string(expander) + ":" + std::to_string(phy));
        Buffer& response = command.getResponseData();
        // Cleared first because byte 2, the function result, is written just for a vacant phy; for
        // the others it has to read as zero, which means accepted.
        response.Clear();
        // 41h marks an SMP response frame, and the next byte echoes the function that is being
        // answered.
        response.data[0] = 0x41;
        response.data[1] = function;
        if (function == SmpCommand::ReportGeneral) {
            // This byte bounds the ALL loop: with 4 here the command asks for phys 0 to 3. It is
            // one byte wide, so a test can't script more than 255 phys.
            response.data[9] = static_cast<unsigned char>(phys_);
        } else {
            // A vacant phy still gets its number and a count below. The dump must be held back
            // because of the function result, not because there is nothing to print.
            if (std::find(vacant_.begin(), vacant_.end(), static_cast<unsigned>(phy)) != vacant_.end())
                response.data[2] = 0x16;
            response.data[9] = static_cast<unsigned char>(phy);
            // The offset of 100 keeps the count apart from the phy's number: phy 3 reports 103.
            response.data[15] = static_cast<unsigned char>(phy + 100); // invalid dword count, low byte
        }
        return Ret(0);
    }

private:
    unsigned phys_;
    std::vector<unsigned> vacant_;
    std::vector<std::string>& log_;
};

// A powered-off SAS drive whose log request fails with CHECK CONDITION;
// it counts the requests it is sent.
class SleepingDrive : public HardDrive {
public:
    // The drive is built as device 2 and online, so the command line "DEVICE 0 2" reaches it and
    // its power state is what sets it apart from a ready drive. The counter belongs to the test,
    // which reads it after the run.
    SleepingDrive(Adapter* controller, Channel* channel, int& requests)
        : HardDrive(controller, channel, 2, 1953525168ull, PD_STATE_ONLINE,
                    const_cast<char*>("VENDR"), const_cast<char*>("DISK 1000"), const_cast<char*>("ZX12"),
                    const_cast<char*>("FW01"), false, static_cast<EnumHardDriveCacheMode>(1), true, true, false,
                    const_cast<char*>(""), true),
          requests_(requests)
    {
        setInterfaceType(CHANNEL_TYPE_SAS);
        pmState = 3;
    }
    Ret scsiPassThruCommand(SCSICommand& command) override
    {
        // Counted before the answer is made, so a request that fails still shows as sent.
        ++requests_;
        // Status 2 is CHECK CONDITION. The Ret stays 0, since the command was delivered and it is
        // the drive that turned it down.
        command.setScsiStatus(2);
        return Ret(0);
    }

private:
    int& requests_;
};

// Puts the program and command names before the words and runs the whole entry. The builder is
// captured by reference, so the factory must not be kept beyond this call.
RunResult runOn(const std::vector<std::string>& words, const TreeBuilder& builder)
{
    std::vector<std::string> line = {"veldran", "PHYERRORLOG"};
    line.insert(line.end(), words.begin(), words.end());
    return runEntry(line, [&] { return std::unique_ptr<NexlorPlugin>(new TestLibrary(builder)); });
}

} // namespace

// Calls loadArguments directly, so nothing is sent to a controller. Outcome 0 is an accepted line,
// 3 a line that breaks the grammar, and 6 a well-formed number with no such controller: the
// library holds one, hence "2" gives 6 while "x" gives 3.
TEST(PhyErrorLogCommand, Grammar)
{
    struct Case {
        std::vector<std::string> words;
        bool secondFamily;
        int outcome;
        // Compared for accepted lines alone; in the refused rows the value has no effect.
        PhyErrorLog::Mode mode;
    };
    using M = PhyErrorLog::Mode;
    // The rows come in near pairs. "DEVICE 0" lacks the device id, "DEVICE 0 1 2" has a word too
    // many, and "DEVICE ALL 0" has a word after ALL. The bare "1" passes on the first family but
    // is refused on the second, where DEVICE is still accepted. The lower-case row shows that
    // keywords ignore case.
    const Case cases[] = {
        {{"1"}, false, 0, M::Controller},
        {{"1"}, true, 3, M::Controller},
        {{"1", "DEVICE", "0", "2"}, true, 0, M::Device},
        {{"1", "device", "all"}, false, 0, M::Device},
        {{"1", "EXPANDER", "1", "ALL"}, false, 0, M::Expander},
        {{"1", "EXPANDER", "1", "3"}, false, 0, M::Expander},
        {{"1", "DEVICE", "0"}, false, 3, M::Device},
        {{"1", "DEVICE", "0", "x"}, false, 3, M::Device},
        {{"1", "EXPANDER", "1"}, false, 3, M::Expander},
        {{"1", "EXPANDER", "x", "ALL"}, false, 3, M::Expander},
        {{"1", "PHYS"}, false, 3, M::Controller},
        {{"1", "DEVICE", "ALL", "0"}, false, 3, M::Device},
        {{"1", "DEVICE", "0", "1", "2"}, false, 3, M::Device},
        {{"2"}, false, 6, M::Controller},
        {{"x"}, false, 3, M::Controller},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& w : c.words)
            line += w + " ";
        std::vector<std::string> words = {"veldran", "PHYERRORLOG"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        std::vector<char*> argv;
        // These pointers lead into the strings of `words`, so that vector must not grow or change
        // once argv is filled.
        for (std::string& w : words)
            argv.push_back(&w[0]);
        const bool second = c.secondFamily;
        TestLibrary library([second](System& system) { system.addChild(new TestAdapter(0, second)); });
        // Read before parsing, because the outcome depends on which controllers the library holds.
        library.getSystemConfig();
        // A new command for each row, so no mode is carried over from the row before.
        PhyErrorLog command;
        EXPECT_EQ(c.outcome, command.loadArguments(argv.data(), static_cast<int>(argv.size()), &library)) << line;
        if (c.outcome == 0) {
            EXPECT_EQ(c.mode, command.mode()) << line;
        }
    }
}

// The exit code and the request count together tell the paths apart: 1 with one request means the
// drive was asked and failed, 2 with none means the user declined.
TEST(PhyErrorLogCommand, APoweredOffDriveIsReadOnlyWhenTheSpinUpIsAccepted)
{
    int requests = 0;
    // Run three times, once per run, so the drive is new each time while the counter is shared.
    const TreeBuilder tree = [&requests](System& system) {
        auto* controller = new TestAdapter(0);
        system.addChild(controller);
        auto* channel = new SASChannel(controller, 0, static_cast<EnumSpeed>(403));
        controller->addChild(channel);
        channel->addChild(new SleepingDrive(controller, channel, requests));
    };
    // The page request fails as an invalid page: outcome 1.
    RunResult result = runOn({"1", "DEVICE", "0", "2", "noprompt"}, tree);
    EXPECT_EQ(1, result.exitCode) << result.out << result.err;
    EXPECT_EQ(1, requests);
    // "noprompt" skips the message as well as the question, and the request is sent straight away.
    EXPECT_FALSE(contains(result.out, "Power management is active")) << result.out;

    // With prompts: the power message, then a refusal sends nothing and an
    // acceptance reads the drive.
    const std::string message =
        "\nPower management is active on the drive, channel: 0 device: 2.\nThis will cause the drive to spin up.\n";
    // A bare Enter counts as a refusal, so spinning up the drive takes an explicit yes.
    for (const char* answer : {"\n", "y\n"}) {
        // The counter still holds the requests of the run before.
        requests = 0;
        PseudoTerminal terminal;
        ASSERT_TRUE(terminal.ready());
        // Typed ahead of the run, so the answer is already waiting when the command asks.
        ASSERT_TRUE(terminal.type(answer));
        RunResult asked = runOn({"1", "DEVICE", "0", "2"}, tree);
        const bool accepted = answer[0] == 'y';
        EXPECT_EQ(accepted ? 1 : 2, asked.exitCode) << asked.out << asked.err;
        EXPECT_EQ(accepted ? 1 : 0, requests) << answer;
        EXPECT_TRUE(contains(asked.out, message)) << asked.out;
    }
}

TEST(PhyErrorLogCommand, AllExpanderPhysPrintTheAcceptedOnesEachFollowedByARule)
{
    std::vector<std::string> log;
    RunResult result = runOn({"1", "EXPANDER", "1", "ALL"}, [&](System& system) {
        system.addChild(new ExpanderController(4, {2}, log));
    });
    // A vacant phy among several does not fail the run; asked for alone, as in the next test, it
    // gives exit code 1.
    EXPECT_EQ(0, result.exitCode) << result.out << result.err;
    // One REPORT GENERAL learns the phy count, then the phys are asked in order. Phy 3 is still
    // asked after phy 2 is refused.
    EXPECT_EQ((std::vector<std::string>{"0@1:0", "17@1:0", "17@1:1", "17@1:2", "17@1:3"}), log);
    const std::string rule = "\n" + std::string(97, '-') + "\n";
    // Four phys, four rules: the vacant one is closed by a rule too.
    EXPECT_EQ(4u, occurrences(result.out, rule)) << result.out;
    // The vacant phy prints its refusal and no dump.
    EXPECT_TRUE(contains(result.out, "\nThis PHY is Vacant\n")) << result.out;
}

TEST(PhyErrorLogCommand, OneExpanderPhyAndTheRefusals)
{
    std::vector<std::string> log;
    const auto controller = [&](unsigned phys, std::vector<unsigned> vacant) {
        // The phy count and vacant list are captured by value because the returned builder
        // outlives this call; the log is by reference so that the test sees the requests.
        return [&log, phys, vacant](System& system) { system.addChild(new ExpanderController(phys, vacant, log)); };
    };
    RunResult one = runOn({"1", "EXPANDER", "0", "3"}, controller(8, {}));
    EXPECT_EQ(0, one.exitCode) << one.out << one.err;
    // A single named phy is asked for directly, with no REPORT GENERAL first.
    EXPECT_EQ((std::vector<std::string>{"17@0:3"}), log);

    log.clear();
    RunResult vacant = runOn({"1", "EXPANDER", "0", "3"}, controller(8, {3}));
    EXPECT_EQ(1, vacant.exitCode) << vacant.out << vacant.err;
    EXPECT_TRUE(contains(vacant.out, "\nThis PHY is Vacant\n")) << vacant.out;

    RunResult beyond = runOn({"1", "EXPANDER", "2", "ALL"}, controller(8, {}));
    EXPECT_EQ(2, beyond.exitCode);
    EXPECT_TRUE(contains(beyond.out, "\nInvalid Expander ID in the Command\n")) << beyond.out;

    RunResult second = runOn({"1", "EXPANDER", "0", "ALL"},
                             [](System& system) { system.addChild(new TestAdapter(0, true)); });
    // Exit code 2 rather than 3: the line passes the grammar, and it is the controller that rules
    // the request out.
    EXPECT_EQ(2, second.exitCode);
    EXPECT_TRUE(contains(second.out, "The requested feature is not supported on this controller.\n")) << second.out;

    // Without SMP support the library's not-supported result is reported.
    RunResult unsupported = runOn({"1", "EXPANDER", "0", "ALL"},
                                  [](System& system) { system.addChild(new TestAdapter(0)); });
    // The exact code and the stream are left open here; both streams are searched for the text.
    EXPECT_NE(0, unsupported.exitCode);
    EXPECT_TRUE(contains(unsupported.out + unsupported.err, "The requested action is not supported")) << unsupported.out;
}

namespace {

// The "mixed" machine: the framework-family controller is controller 1,
// the firmware-API adapter 2 (drives at channel 0, ids 0 to 5).
class PhyErrorLogOnTheMachine : public MixedMachineRun {
protected:
    RunResult log(std::vector<std::string> words)
    {
        words.insert(words.begin(), "PHYERRORLOG");
        return run(words);
    }
};

} // namespace

TEST_F(PhyErrorLogOnTheMachine, TheAdaptersPhysWithTheirCounters)
{
    // Adapter 0 of the simulated machine is controller 2 on the command line, as the
    // framework-family controller is numbered first. The records must be in place before the run
    // reads them.
    Sim::AacSasPhyCounters counters(*machine.adapters[0]);
    for (uint32_t phy = 0; phy < 8; ++phy) {
        Sim::AacSasPhyCounters::Record record{};
        record[20] = static_cast<unsigned char>(phy);
        // Counts run from 10 to 17, one value per phy, so the 17 looked for below can come from
        // phy 7 alone.
        record[64] = static_cast<unsigned char>(10 + phy); // invalid dwords
        record[76] = 3;                                  // phy reset problems
        counters.set(phy, record);
    }
    RunResult result = log({"2"});
    EXPECT_EQ(0, result.exitCode) << result.out << result.err;
    EXPECT_TRUE(contains(result.out, "Controller PHY Error Log:\n")) << result.out;
    EXPECT_TRUE(contains(result.out, "   PHY Identifier                             : 7\n")) << result.out;
    EXPECT_TRUE(contains(result.out, "      Invalid DWORD Count                     : 17\n")) << result.out;
    // The same value in all eight records turns this count into a check that no phy is left out or
    // printed twice.
    EXPECT_EQ(8u, occurrences(result.out, "      PHY Reset Problem Count                 : 3\n")) << result.out;
}

TEST_F(PhyErrorLogOnTheMachine, DrivesOneOrAllAndTheRefusals)
{
    // A SAS drive of the adapter: its protocol-specific port page, the
    // drive's own address and the initiator's with the phy's counters.
    RunResult one = log({"2", "DEVICE", "0", "1"});
    EXPECT_EQ(0, one.exitCode) << one.out << one.err;
    EXPECT_TRUE(contains(one.out, "Protocol Specific port log page for SAS SSP:\n")) << one.out;
    EXPECT_TRUE(contains(one.out, "      SAS Address                           : 0x5000c0de00010001\n"
                                  "      Attached SAS Address                  : 0x5000c0de0001ff00\n"))
        << one.out;
    EXPECT_TRUE(contains(one.out, "      Invalid DWORD Count                   : 3\n")) << one.out;
    EXPECT_TRUE(contains(one.out, "      Loss of DWORD Synchronization Count   : 1\n")) << one.out;
    EXPECT_FALSE(contains(one.out, std::string(80, '-'))) << "one drive ends without the separator";

    // Every drive of the HBA-mode adapter in turn: two SAS drives' port
    // pages and the SATA drive's phy event counters, each closed by the
    // separator.
    RunResult all = log({"3", "DEVICE", "ALL"});
    EXPECT_EQ(0, all.exitCode) << all.out << all.err;
    EXPECT_EQ(2u, occurrences(all.out, "Protocol Specific port log page for SAS SSP:\n")) << all.out;
    EXPECT_TRUE(contains(all.out, "SATA Phy Event Counters:\n------------------------\n\n"
                                  "ID      Size     Value  Description\n"
                                  "0x0001  4            2  Command failed due to ICRC error\n"
                                  "0x0009  4            5  Transition from drive PHYRDY to drive PHYRDYn\n"))
        << all.out;
    // Two SAS drives and one SATA drive make three separators, the last drive's included.
    EXPECT_EQ(3u, occurrences(all.out, std::string(80, '-') + "\n")) << all.out;
    EXPECT_FALSE(contains(all.out, "Drive PHY error command failed")) << all.out;

    RunResult missing = log({"2", "DEVICE", "0", "40"});
    // The line is well formed, so the refusal comes from the device lookup with 2, not from the
    // grammar with 3.
    EXPECT_EQ(2, missing.exitCode);
    EXPECT_TRUE(contains(missing.out, "The device specified does not exist.\n")) << missing.out;

    // The framework-family controller has no controller phys level; its
    // drives sit in the cage, cabled to the cage's expander on their bay's
    // phy.
    RunResult framework = log({"1"});
    EXPECT_EQ(3, framework.exitCode) << framework.out << framework.err;
    RunResult caged = log({"1", "DEVICE", "0", "2"});
    EXPECT_EQ(0, caged.exitCode) << caged.out << caged.err;
    // The attached side is the cage's expander, not the controller, and the attached phy below
    // equals the device id asked for, 2.
    EXPECT_TRUE(contains(caged.out, "      Attached Device Type                  : Expander device\n")) << caged.out;
    EXPECT_TRUE(contains(caged.out, "      SAS Address                           : 0x5000c0de00000002\n"
                                    "      Attached SAS Address                  : 0x500c0de0000e0001\n"
                                    "      Attached PHY Identifier               : 2\n"))
        << caged.out;
    RunResult cage = log({"1", "DEVICE", "ALL"});
    EXPECT_EQ(0, cage.exitCode) << cage.out << cage.err;
    // With the two SATA drives below, ten drives answer in one run, and the mix of page types
    // leaves the exit code at 0.
    EXPECT_EQ(8u, occurrences(cage.out, "Protocol Specific port log page for SAS SSP:\n")) << cage.out;
    EXPECT_EQ(2u, occurrences(cage.out, "SATA Phy Event Counters:\n")) << cage.out;
}
