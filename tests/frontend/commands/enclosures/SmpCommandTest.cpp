// SMP and EXPANDERLIST over a controller of either family whose enclosures
// carry expander records and whose SMP pass-through records the frames it
// is sent and answers as the test scripts.
#include "frontend/commands/enclosures/Smp.h"
#include "tests/frontend/commands/enclosures/ExpanderCommandWorld.h"
#include "tests/frontend/TextChecks.h"

#include <gtest/gtest.h>

using FrontendTest::contains;

using namespace FrontendTest;

namespace {

// Runs only the argument loader on the words that follow the command word and returns its outcome;
// the command itself is not executed. The words are taken by value because the insertion changes
// them.
int parse(Smp& command, std::vector<std::string> words, NexlorPlugin* library)
{
    words.insert(words.begin(), {"veldran", "SMP"});
    // The pointers refer into the strings of `words`, so they are collected after the insertion,
    // which may move the strings, and are valid only until this function returns.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(&word[0]);
    return command.loadArguments(argv.data(), static_cast<int>(argv.size()), library);
}

// One enclosure at channel 0, device 9, enclosure 2 on connector 0, with
// expanders 0 and 1.
TreeBuilder oneEnclosure(bool second)
{
    return [second](System& system) {
        EnclosurePlan plan;
        plan.enclosureId = 2;
        plan.expanders = {0, 1};
        addExpanderController(system, second, 2, {plan});
    };
}

std::string joined(const std::vector<std::string>& words)
{
    std::string line;
    for (const std::string& w : words)
        line += w + " ";
    return line;
}

class SmpTest : public testing::Test {
protected:
    void SetUp() override { ExpanderScript::current().clear(); }
    // Cleared after the test as well, since the script is shared and a scripted answer or failure
    // would otherwise still apply to whatever test runs next.
    void TearDown() override { ExpanderScript::current().clear(); }
    ExpanderScript& script() { return ExpanderScript::current(); }
    World world;
};

} // namespace

TEST_F(SmpTest, Grammar)
{
    struct Case {
        bool second;
        std::vector<std::string> words;
        int outcome;
        unsigned function;
        std::vector<uint8_t> phys;
        bool rawhex;
        bool ascii;
    };
    // 257 entries, one more than is accepted. The remainder keeps each number below 200, thus a
    // valid phy identifier, so that only the length of the list can be the cause of the refusal.
    std::string longList = "0";
    for (int i = 1; i < 257; ++i)
        longList += "," + std::to_string(i % 200);
    std::string fullList = "0";
    for (int i = 1; i < 256; ++i)
        fullList += "," + std::to_string(i);
    // Outcome 0 means the words were accepted, 3 refused, 6 no such controller. RGR and RMR, given
    // no PHY list, end up with the single phy 0, and a range is expanded, so 3-5 becomes 3, 4, 5.
    // The reversed range 3-1 is accepted and gives an empty list. The second family's form has the
    // connector in front of channel and device.
    const Case cases[] = {
        {false, {"1", "ENCLOSURE", "0", "9", "EXPANDER", "0", "RGR"}, 0, 0x00, {0}, false, false},
        {false, {"1", "enclosure", "0", "9", "expander", "1", "rmr", "ascii"}, 0, 0x01, {0}, false, true},
        {false, {"1", "ENCLOSURE", "0", "9", "EXPANDER", "0", "DR", "0,2,4"}, 0, 0x10, {0, 2, 4}, false, false},
        {false, {"1", "ENCLOSURE", "0", "9", "EXPANDER", "0", "RPELR", "3-5", "rawhex"}, 0, 0x11, {3, 4, 5}, true, false},
        {false, {"1", "ENCLOSURE", "0", "9", "EXPANDER", "0", "DR", "3-1"}, 0, 0x10, {}, false, false},
        {false, {"1", "ENCLOSURE", "0", "9", "EXPANDER", "0", "DR", fullList}, 0, 0x10, {}, false, false},
        {true, {"1", "ENCLOSURE", "0", "0", "9", "EXPANDER", "0", "DR", "7"}, 0, 0x10, {7}, false, false},
        // Refusals: no PHY for DISCOVER, an unknown option, an unknown
        // type, a key word missing, a PHY list longer than 256 entries, a
        // phy identifier beyond one byte, a bad number, the second
        // family's form without its connector, no such controller.
        {false, {"1", "ENCLOSURE", "0", "9", "EXPANDER", "0", "DR"}, 3, 0, {}, false, false},
        {false, {"1", "ENCLOSURE", "0", "9", "EXPANDER", "0", "DR", "1", "hex"}, 3, 0, {}, false, false},
        {false, {"1", "ENCLOSURE", "0", "9", "EXPANDER", "0", "XYZ"}, 3, 0, {}, false, false},
        {false, {"1", "ENCLOSURE", "0", "9", "EXPANDR", "0", "RGR"}, 3, 0, {}, false, false},
        {false, {"1", "ENCLOSURE", "0", "9", "EXPANDER", "0", "DR", longList}, 3, 0, {}, false, false},
        {false, {"1", "ENCLOSURE", "0", "9", "EXPANDER", "0", "DR", "256"}, 3, 0, {}, false, false},
        {false, {"1", "ENCLOSURE", "0", "9", "EXPANDER", "0", "DR", "1,x"}, 3, 0, {}, false, false},
        {true, {"1", "ENCLOSURE", "0", "9", "EXPANDER", "0", "RGR"}, 3, 0, {}, false, false},
        {false, {"2", "ENCLOSURE", "0", "9", "EXPANDER", "0", "RGR"}, 6, 0, {}, false, false},
        {false, {"1", "ENCLOSURE", "0", "9", "EXPANDER", "0"}, 3, 0, {}, false, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<NexlorPlugin> library(new TestLibrary(oneEnclosure(c.second)));
        // The configuration has to be loaded first, because the outcome depends on it: the same
        // words end in 0 for controller 1 and in 6 for controller 2, and the form without a
        // connector is valid for the first family only.
        library->getSystemConfig();
        Smp command;
        EXPECT_EQ(c.outcome, parse(command, c.words, library.get())) << joined(c.words);
        if (c.outcome != 0)
            continue;
        EXPECT_EQ(c.function, command.function()) << joined(c.words);
        if (c.words.back() != fullList)
            EXPECT_EQ(c.phys, command.phyList()) << joined(c.words);
        else
            EXPECT_EQ(256u, command.phyList().size());
        EXPECT_EQ(c.rawhex, command.rawOnly());
        EXPECT_EQ(c.ascii, command.withCharacters());
    }
}

TEST_F(SmpTest, DiscoverOverAPhyListSendsOneFramePerPhyInOrder)
{
    script().answer = [](const ExpanderScript::SmpCall& call, Buffer& response) {
        // DISCOVER: the phy identifier at byte 9 of the response.
        std::vector<unsigned char> tail(52, 0);
        // The tail begins after the four header bytes, so tail[5] is byte 9 of the response. The
        // phy of the request is echoed there, with 0 for a request too short to hold one.
        tail[5] = call.request.size() > 9 ? call.request[9] : 0;
        fillResponse(response, call.function, 0, tail);
        return Ret(0);
    };
    RunResult result = world.run({"veldran", "SMP", "1", "ENCLOSURE", "0", "9", "EXPANDER", "1", "DR", "0,2,4"},
                                 oneEnclosure(false));
    EXPECT_EQ(0, result.exitCode) << result.out << result.err;
    ASSERT_EQ(3u, script().smpCalls.size());
    const uint8_t expected[] = {0, 2, 4};
    for (std::size_t i = 0; i < 3; ++i) {
        const ExpanderScript::SmpCall& call = script().smpCalls[i];
        EXPECT_EQ(0x10u, call.function);
        // The expander number comes from the command line, but enclosure 2 is the number of the
        // enclosure found at channel 0, device 9; the 9 itself is not passed on.
        EXPECT_EQ(1u, call.expander);
        EXPECT_EQ(2u, call.enclosure);
        EXPECT_EQ(0x7FFFFFFFu, call.connector);
        // A request of 12 bytes has the frame type 40h, the function and, at byte 9, the phy,
        // which is what differs between the three frames.
        ASSERT_EQ(12u, call.request.size());
        EXPECT_EQ(0x40, call.request[0]);
        EXPECT_EQ(0x10, call.request[1]);
        EXPECT_EQ(expected[i], call.request[9]);
    }
    EXPECT_EQ(1u, script().expanderCountCalls);
}

TEST_F(SmpTest, RawDumpsOfSeveralPhysSkipAVacantPhyAndEndWithOutcomeOne)
{
    script().answer = [](const ExpanderScript::SmpCall& call, Buffer& response) {
        // Phy 1 is reported vacant through result 16h and the others succeed. The filler ABh
        // cannot be taken for the start of a dump when the output is searched below.
        fillResponse(response, call.function, call.request[9] == 1 ? 0x16 : 0, std::vector<unsigned char>(52, 0xAB));
        return Ret(0);
    };
    RunResult result = world.run(
        {"veldran", "SMP", "1", "ENCLOSURE", "0", "9", "EXPANDER", "0", "DR", "0-2", "rawhex"}, oneEnclosure(false));
    // One vacant phy makes the exit code 1 although the other two were read, and it does not stop
    // the list: the frame for phy 2 is still sent.
    EXPECT_EQ(1, result.exitCode) << result.out << result.err;
    EXPECT_EQ(3u, script().smpCalls.size());
    EXPECT_FALSE(contains(result.out, "This PHY is Vacant")) << result.out;
    // Two bare dumps, each starting with the frame type.
    std::size_t dumps = 0;
    // The search text covers type, function and a result of 0, so it matches the dumps of phys 0
    // and 2; a dump of phy 1 would begin with 41 10 16.
    for (std::size_t at = result.out.find("41 10 00 00 "); at != std::string::npos;
         at = result.out.find("41 10 00 00 ", at + 1))
        ++dumps;
    EXPECT_EQ(2u, dumps) << result.out;

    // A single vacant phy names the reason.
    ExpanderScript::current().smpCalls.clear();
    RunResult one = world.run({"veldran", "SMP", "1", "ENCLOSURE", "0", "9", "EXPANDER", "0", "DR", "1"},
                              oneEnclosure(false));
    EXPECT_EQ(1, one.exitCode);
    EXPECT_TRUE(contains(one.out, "\nThis PHY is Vacant\n")) << one.out;
}

TEST_F(SmpTest, RefusalsBeforeAnythingIsSent)
{
    // These lines all have a valid form, so the exit code is 2 and not the 3 of a grammar error.
    // Device 5 does not exist and device 0 is a drive; the enclosure has expanders 0 and 1 but not
    // 4; connector 7 does not exist, while connector 1 does but has no enclosure.
    expectRefusals(world, "SMP",
                   {
                       {false, {"1", "ENCLOSURE", "0", "5", "EXPANDER", "0", "RGR"}, 2,
                        "The device specified does not exist.\n"},
                       {false, {"1", "ENCLOSURE", "0", "0", "EXPANDER", "0", "RGR"}, 2,
                        "The device specified is not an enclosure device.\n\n"},
                       {false, {"1", "ENCLOSURE", "0", "9", "EXPANDER", "4", "RGR"}, 2,
                        "\nInvalid Expander ID in the Command\n"},
                       {true, {"1", "ENCLOSURE", "7", "0", "9", "EXPANDER", "0", "RGR"}, 2,
                        "Invalid connector ID (7) specified in the command.\n\n"},
                       {true, {"1", "ENCLOSURE", "1", "0", "9", "EXPANDER", "0", "RGR"}, 2,
                        "The connector ID specified does not have an enclosure device connected to it.\n\n"},
                   },
                   oneEnclosure);
}

TEST_F(SmpTest, FailuresOfThePassThroughAndTheExpanderCountAreReported)
{
    // The count is asked for before the first frame, so its failure must leave the list of sent
    // frames empty.
    script().expanderCountResult = Ret(-5);
    RunResult count = world.run({"veldran", "SMP", "1", "ENCLOSURE", "0", "9", "EXPANDER", "0", "RGR"},
                                oneEnclosure(false));
    EXPECT_NE(0, count.exitCode);
    EXPECT_TRUE(script().smpCalls.empty());

    // Resets the failing count as well, so that the second run gets as far as the pass-through and
    // fails there.
    script().clear();
    script().answer = [](const ExpanderScript::SmpCall&, Buffer&) { return Ret(-5); };
    RunResult failed = world.run({"veldran", "SMP", "1", "ENCLOSURE", "0", "9", "EXPANDER", "0", "RGR"},
                                 oneEnclosure(false));
    EXPECT_NE(0, failed.exitCode);
    EXPECT_EQ(1u, script().smpCalls.size());
}

TEST_F(SmpTest, SecondFamilyChecksThePhyAgainstTheExpandersPhyCount)
{
    script().answer = [](const ExpanderScript::SmpCall& call, Buffer& response) {
        std::vector<unsigned char> tail(52, 0);
        if (call.function == 0x00)
            tail[5] = 6; // byte 9: six phys
        fillResponse(response, call.function, 0, tail);
        return Ret(0);
    };
    RunResult result = world.run({"veldran", "SMP", "1", "ENCLOSURE", "0", "0", "9", "EXPANDER", "1", "RPELR", "8"},
                                 oneEnclosure(true));
    // With six phys the valid identifiers are 0 to 5, so 8 is refused. The recorded order shows
    // that the RPELR frame (11h) goes out first and the phy count is asked with function 00h after
    // it.
    EXPECT_EQ(1, result.exitCode) << result.out << result.err;
    EXPECT_TRUE(contains(result.out, "\nThe PHY Identifier does not exist\n")) << result.out;
    ASSERT_EQ(2u, script().smpCalls.size());
    EXPECT_EQ(0x11u, script().smpCalls[0].function);
    EXPECT_EQ(0u, script().smpCalls[0].connector);
    EXPECT_EQ(2u, script().smpCalls[0].enclosure);
    EXPECT_EQ(0x00u, script().smpCalls[1].function);

    script().smpCalls.clear();
    // Phy 5 is the last valid one. The counter of expander count queries was not reset between the
    // runs, so the zero below covers both.
    RunResult within = world.run({"veldran", "SMP", "1", "ENCLOSURE", "0", "0", "9", "EXPANDER", "1", "RPELR", "5"},
                                 oneEnclosure(true));
    EXPECT_EQ(0, within.exitCode) << within.out << within.err;
    EXPECT_EQ(0u, script().expanderCountCalls); // the second family asks no count
}

TEST_F(SmpTest, ExpanderListNumbersTheExpandersAcrossEnclosures)
{
    // The number after Expander# runs on through the enclosures from 1, while the Expander ID is
    // the record's own: IDs 0 and 1 in two enclosures are listed as 1 and 2.
    const auto twoEnclosures = [](bool second) {
        return [second](System& system) {
            EnclosurePlan a;
            a.deviceId = 9;
            a.enclosureId = 1;
            a.expanders = {0};
            EnclosurePlan b;
            b.deviceId = 10;
            b.enclosureId = 2;
            b.connectorId = 1;
            b.expanders = {1};
            EnclosurePlan none;
            none.deviceId = 11;
            none.enclosureId = 3;
            addExpanderController(system, second, 0, {a, b, none});
        };
    };
    RunResult first = world.run({"veldran", "EXPANDERLIST", "1"}, twoEnclosures(false));
    EXPECT_EQ(0, first.exitCode) << first.out << first.err;
    EXPECT_TRUE(contains(first.out, "\nExpander List for Controller 1:\n\n"
                                    "Expander# 1\n"
                                    "   Expander ID                    : 0\n"
                                    "   Reported Channel,Device        : 0,9\n"
                                    "   Vendor ID                      : EXPVNDR\n"
                                    "   Product ID                     : SAS EXP 0\n"
                                    "   Product Revision Level         : 0012\n"
                                    "         Expander SAS Address     : 500C0DE000000000\n\n"
                                    "\nExpander List for Controller 1:\n\nExpander# 2\n"))
        << first.out;

    RunResult second = world.run({"veldran", "EXPANDERLIST", "1"}, twoEnclosures(true));
    EXPECT_EQ(0, second.exitCode) << second.out << second.err;
    EXPECT_TRUE(contains(second.out, "Expander# 2\n"
                                     "   Expander ID                    : 1\n"
                                     "   Reported Channel,Device        : 0,10\n"
                                     "   Reported Location              : Connector 1, Enclosure 2\n"
                                     "   Vendor ID                      : EXPVNDR\n"
                                     "   Product Revision Level         : 0112\n"
                                     "   Expander SAS Address           : 500C0DE000000001\n\n"))
        << second.out;
    // The product ID belongs to the first family's listing only; the second family has the
    // location line with connector and enclosure instead.
    EXPECT_FALSE(contains(second.out, "Product ID"));

    RunResult none = world.run({"veldran", "EXPANDERLIST", "1"}, [](System& system) {
        addExpanderController(system, false, 1, {EnclosurePlan()});
    });
    EXPECT_EQ(2, none.exitCode);
    EXPECT_TRUE(contains(none.out, "\nNo expanders connected to the controller.\n")) << none.out;

    // Set last, as the failing count stays in the script for the rest of the test. No expander may
    // be listed when the count fails.
    script().expanderCountResult = Ret(-5);
    RunResult count = world.run({"veldran", "EXPANDERLIST", "1"}, twoEnclosures(false));
    EXPECT_NE(0, count.exitCode);
    EXPECT_FALSE(contains(count.out, "Expander#"));
}
