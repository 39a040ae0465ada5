// GETPERFORM, SETPERFORM and SETCUSTOMMODE over a controller built in code
// with a recording library: the grammars, the printed parameters, a
// parameter file written by GETPERFORM SAVE read back by SETCUSTOMMODE FILE
// into the same record, and the values at and beyond the controller's
// limits and sizes that are no power of two refused before anything is
// sent.
#include "tests/frontend/commands/CommandRecorder.h"
#include "tests/frontend/ListingWorlds.h"

#include "frontend/arguments/ArgumentHelpers.h"
#include "fsaapi/adapter/FsaSpmParameters.h"
#include "tests/frontend/TextChecks.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>

using namespace FrontendTest;

namespace {

class PerformanceAdapter : public TestAdapter {
public:
    using TestAdapter::TestAdapter;
    // The second argument is a bit mask in which bit n stands for mode n, while the first is a
    // plain mode number.
    void modes(int current, uint64_t supported)
    {
        performanceMode = static_cast<EnumPerformanceMode>(current);
        supportedPerformanceModes = supported;
    }
    void dpo(bool on) { degradedPerformanceOptimization = on; }
};

// Builds one controller, of the second family if asked. The lambda captures both values by copy,
// so it can run after this function has returned.
TreeBuilder performanceTree(bool second, int current = 3)
{
    return [second, current](System& system) {
        auto* controller = new PerformanceAdapter(0, second);
        controller->setFeature(featPerformanceMode, 1);
        controller->setFeature(featUserdefinedSPM, 1);
        // Modes 0, 3, 11 and 29 are supported. The commands take a short number instead of these:
        // 2 stands for mode 3, 3 for mode 11 and 4 for mode 29, as the cases below expect.
        controller->modes(current, (1ull << 0) | (1ull << 3) | (1ull << 11) | (1ull << 29));
        // The delay of 30 and the optimization switched on are what the SETPERFORM rows "MNPDELAY
        // 30" and "DPO enable" run into as already configured. Change them together.
        controller->setMonitorAndPerformanceDelay(30);
        controller->dpo(true);
        system.addChild(controller);
    };
}

// A block: flag masks, the parameter-valid mask, bytes of parameters 1 to
// 12 and parameter 13.
std::vector<unsigned char> block(uint32_t flagValid, uint32_t flagValues, uint32_t parameterValid,
                                 std::vector<uint8_t> bytes, uint32_t thirteen)
{
    // Starts all zero, so bytes that are not set below, such as byte 2 and bytes 16 to 19, stay
    // zero.
    std::vector<unsigned char> b(PERF_MODE_PARAMS_SIZE, 0);
    // Stores the lowest byte first whatever the host's byte order: 500, which is 0x1F4, becomes F4
    // 01 00 00.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    put32(8, flagValid);
    put32(12, parameterValid);
    put32(20, flagValues);
    // Twelve bytes from offset 24 end just before parameter 13 at offset 36, so extra entries are
    // dropped rather than run into it. Missing ones stay zero.
    for (size_t i = 0; i < bytes.size() && i < 12; ++i)
        b[24 + i] = bytes[i];
    // Parameter 13 takes four bytes because its values, such as 500 and 1000, do not fit in one.
    put32(36, thirteen);
    return b;
}

// Fills the script by mode number: 30 answers for the minimum, 31 for the maximum and 29 for the
// user-defined mode. The mask 0x1FFF has thirteen bits set, one for each parameter. Call it before
// the run that reads the blocks.
void scriptLimits(CallScript& script)
{
    script.perfBlocks[30] = block(0, 0, 0x1FFF, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 10);
    // The third parameter, the page size, is held as a power of two, so its limit of 8 means 256
    // KB and not 8 KB.
    script.perfBlocks[31] = block(0, 0, 0x1FFF, {100, 100, 8, 100, 100, 8, 8, 100, 100, 100, 100, 100}, 1000);
    // The user-defined mode as the controller holds it: flags 2 and 4 on.
    script.perfBlocks[29] = block(0xFF, 0x0A, 0x1FFF, {50, 60, 4, 5, 6, 2, 3, 10, 11, 12, 13, 14}, 500);
}

// A fresh folder as the working folder for the test's lifetime.
class InTemporaryFolder {
public:
    InTemporaryFolder()
    {
        char* old = getcwd(nullptr, 0);
        previous_ = old;
        std::free(old);
        EXPECT_EQ(chdir(scratch_.path().c_str()), 0);
    }
    // The body runs before the members are destroyed, so the process has left the scratch folder
    // by the time scratch_ goes.
    ~InTemporaryFolder() { EXPECT_EQ(chdir(previous_.c_str()), 0); }
    std::string path(const char* name) const { return scratch_.path(name); }

private:
    TestSupport::ScratchDir scratch_;
    std::string previous_;
};

// Labels on the screen are made with 1 as the first argument; the checks of the saved file pass 0
// and so cannot use this helper.
std::string label(const char* text)
{
    return formattedLabel(1, text, 45);
}

} // namespace

TEST(GetPerformCommand, GrammarAndWhatIsRead)
{
    // A save without a name goes to the working folder, so the check after the loop that no file
    // was written needs a folder that starts out fresh.
    InTemporaryFolder folder;
    struct Case {
        std::vector<std::string> words;
        int exitCode;
        const char* read; // the mode read, or ""
    };
    // Without a mode the current one, 3, is read. A bare number is the short one, so 4 reads mode
    // 29, while the number after ENABLE is the mode itself. Bad words and unsupported modes exit
    // with 3, a controller that is not there with 6.
    const Case cases[] = {
        {{"1"}, 0, "GetPerfModeParameters 0:-:-:- 3"},
        {{"1", "4"}, 0, "GetPerfModeParameters 0:-:-:- 29"},
        {{"1", "0"}, 3, ""},
        {{"1", "5"}, 3, ""},
        {{"1", "ENABLE", "0"}, 0, "GetPerfModeParameters 0:-:-:- 0"},
        {{"1", "ENABLE", "12"}, 3, ""},
        {{"1", "MAX"}, 0, "GetPerfModeParameters 0:-:-:- 31"},
        {{"1", "min"}, 0, "GetPerfModeParameters 0:-:-:- 30"},
        {{"1", "fast"}, 3, ""},
        {{"1", "2", "KEEP"}, 3, ""},
        {{"1", "2", "SAVE", "x.cfg", "more"}, 3, ""},
        {{"x"}, 3, ""},
        {{"7"}, 6, ""},
    };
    for (const Case& c : cases) {
        // A new world for each case, so that the recorded calls are those of this case alone.
        RecordingWorld world;
        scriptLimits(*world.script);
        std::vector<std::string> words{"veldran", "GETPERFORM"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        std::string text;
        for (const std::string& word : c.words)
            text += word + " ";
        SCOPED_TRACE(text);
        RunResult run = world.run(words, performanceTree(false));
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
        // The whole list is compared, so a second call of any kind fails the case as well.
        if (*c.read != '\0')
            EXPECT_EQ(world.script->calls, std::vector<std::string>{c.read});
        else
            EXPECT_TRUE(world.script->calls.empty());
    }
    // Without SAVE no file is written; the second family has no modes.
    EXPECT_FALSE(std::ifstream(folder.path("PerformanceMode.cfg")).good());
    // The same grammar on the second family is refused with 2, the code for a request that is well
    // formed but cannot be carried out.
    RecordingWorld second;
    RunResult run = second.run({"veldran", "GETPERFORM", "1"}, performanceTree(true));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(has(run.out, "The requested feature is not supported on this controller.\n"));
}

TEST(GetPerformCommand, PrintsAndSavesTheParameters)
{
    InTemporaryFolder folder;
    RecordingWorld world;
    scriptLimits(*world.script);
    RunResult run = world.run({"veldran", "GETPERFORM", "1", "4", "SAVE"}, performanceTree(false));
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(has(run.out, "\n" + label("Performance Mode") + ": User Defined\n\n" + label("CACHE_REPRESSPREFETCHING") +
                                 ": DISABLE\n" + label("CACHE_IO_SORTING") + ": ENABLE\n"))
        << run.out;
    EXPECT_TRUE(has(run.out, label("CACHE_MAX_DIRTY") + ": 50 percent\n"));
    // The block holds 4 for the page size, and it is printed as 2 to the power of 4, 16 KB.
    EXPECT_TRUE(has(run.out, label("CACHE_PAGE_SIZE") + ": 16 KB\n"));
    EXPECT_TRUE(has(run.out, label("IO_LIMIT_SATA_HDD") + ": 10\n"));
    EXPECT_TRUE(has(run.out, label("R1_SEQ_DETECTION_THRESHOLD") + ": 500\n"));

    std::ifstream saved(folder.path("PerformanceMode.cfg"));
    ASSERT_TRUE(saved.good());
    std::vector<std::string> lines;
    for (std::string line; std::getline(saved, line);)
        lines.push_back(line);
    // Four header lines, eight flags and thirteen parameters. Flags therefore start at index 4 and
    // parameters at 12, which puts the third parameter at 14 and the thirteenth at 24.
    ASSERT_EQ(lines.size(), 4u + 8u + 13u);
    // The width is 43 because "# " takes two of the 45 columns, which keeps the value in line with
    // the rows below.
    EXPECT_EQ(lines[1], "# " + formattedLabel(0, "Performance Mode", 43) + " User Defined");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], formattedLabel(0, "CACHE_REPRESSPREFETCHING", 45) + " DISABLE");
    // The file holds the size in KB without its unit, neither the "16 KB" of the screen nor the
    // exponent 4 of the block.
    EXPECT_EQ(lines[14], formattedLabel(0, "CACHE_PAGE_SIZE", 45) + " 16");
    EXPECT_EQ(lines[24], formattedLabel(0, "R1_SEQ_DETECTION_THRESHOLD", 45) + " 500");
}

TEST(SetCustomModeCommand, AFileSavedByGetPerformIsSentBackAsTheSameRecord)
{
    InTemporaryFolder folder;
    RecordingWorld save;
    scriptLimits(*save.script);
    const std::string path = folder.path("saved.cfg");
    ASSERT_EQ(save.run({"veldran", "GETPERFORM", "1", "4", "SAVE", path}, performanceTree(false)).exitCode, 0);

    // A second world, so what the first one read can reach this command through the file only.
    RecordingWorld load;
    scriptLimits(*load.script);
    RunResult run = load.run({"veldran", "SETCUSTOMMODE", "1", "FILE", path}, performanceTree(false));
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    ASSERT_TRUE(load.script->called("SetPerfModeParameters 0:-:-:- 29"));
    const std::vector<unsigned char>& sent = load.script->lastPerfSet;
    const std::vector<unsigned char>& source = load.script->perfBlocks[29];
    ASSERT_EQ(sent.size(), source.size());
    // These are the valid masks of flags and parameters and the flag values. The blocks are not
    // compared whole because the record sent carries its mode number in byte 2, which block()
    // leaves at zero.
    for (size_t at : {8u, 12u, 20u})
        EXPECT_EQ(std::memcmp(&sent[at], &source[at], 4), 0) << "field at " << at;
    // Sixteen bytes cover the twelve single-byte parameters and the four bytes of parameter 13.
    EXPECT_EQ(std::memcmp(&sent[24], &source[24], 16), 0) << "the parameters";
    EXPECT_EQ(sent[2], 29);

    // A file with none of the keys sends a record with every valid bit
    // clear; a value that is no number stops before anything is sent.
    std::ofstream(folder.path("bad.cfg")) << "# a comment\nUNRELATED 1\n";
    RecordingWorld empty;
    scriptLimits(*empty.script);
    run = empty.run({"veldran", "SETCUSTOMMODE", "1", "FILE", folder.path("bad.cfg")}, performanceTree(false));
    EXPECT_EQ(run.exitCode, 0) << run.out;
    // The OR is zero only if each byte is. Byte 8 holds the bits of the eight flags, bytes 12 and
    // 13 those of the thirteen parameters.
    EXPECT_EQ(empty.script->lastPerfSet[8] | empty.script->lastPerfSet[12] | empty.script->lastPerfSet[13], 0);
    // Replaces the earlier content. The unnamed stream is closed at the end of the statement, so
    // the text is on disk before the command reads it.
    std::ofstream(folder.path("bad.cfg")) << "CACHE_PAGE_SIZE big\n";
    // No limits are scripted here, since the value must be refused before the controller is asked
    // for anything.
    RecordingWorld invalid;
    run = invalid.run({"veldran", "SETCUSTOMMODE", "1", "FILE", folder.path("bad.cfg")}, performanceTree(false));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(has(run.out, "The CACHE_PAGE_SIZE property has an invalid value."));
    EXPECT_TRUE(invalid.script->calls.empty());
    RecordingWorld missing;
    run = missing.run({"veldran", "SETCUSTOMMODE", "1", "FILE", folder.path("none.cfg")}, performanceTree(false));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(has(run.out, "Specified file could not be found\n"));
}

TEST(SetCustomModeCommand, GrammarAndLimits)
{
    struct Case {
        std::vector<std::string> words;
        int exitCode;
        bool sent;
        const char* printed;
    };
    // Wrong words exit with 3, values that are out of range with 2. Page sizes are checked as
    // exponents: 512 is 9, above the limit of 8, and 1 is 0, below the limit of 1. The 300 for
    // MAXDIRTY would become 44 if cut to one byte, inside 1 to 100, so it has to be checked before
    // it is narrowed.
    const Case cases[] = {
        {{"1", "ENABLE", "IOSORT", "DISABLE", "IOSORT"}, 3, false, ""},
        {{"1", "ENABLE"}, 3, false, ""},
        {{"1", "ENABLE", "FASTER"}, 3, false, ""},
        {{"1", "PARAMS", "PAGESIZE"}, 3, false, ""},
        {{"1", "PARAMS", "PAGESIZE", "big"}, 3, false, ""},
        {{"1", "PARAMS", "MAXDIRTY", "5", "PARAMS", "ADDWRITES", "2"}, 3, false, ""},
        {{"1"}, 3, false, ""},
        {{"1", "PARAMS", "PAGESIZE", "3"}, 2, false, "The value for PAGESIZE field should be a power of 2.\n"},
        {{"1", "PARAMS", "PAGESIZE", "512"}, 2, false, "The PAGESIZE property has an invalid value. (Min: 1 and Max: 8)\n"},
        {{"1", "PARAMS", "PAGESIZE", "1"}, 2, false, "The PAGESIZE property has an invalid value. (Min: 1 and Max: 8)\n"},
        {{"1", "PARAMS", "MAXDIRTY", "101"}, 2, false, "The MAXDIRTY property has an invalid value. (Min: 1 and Max: 100)\n"},
        {{"1", "PARAMS", "MAXDIRTY", "300"}, 2, false, "The MAXDIRTY property has an invalid value."},
        {{"1", "PARAMS", "R1SEQDETTHR", "9"}, 2, false, "(Min: 10 and Max: 1000)"},
        {{"1", "PARAMS", "MAXDIRTY", "100", "R1SEQDETTHR", "1000", "PAGESIZE", "2"}, 0, true, ""},
        {{"1", "ENABLE", "IOSORT", "INSLRU", "DISABLE", "REPPREFET", "PARAMS", "PAGESIZE", "64"}, 2, false,
         "The PAGESIZE property has an invalid value. (Min: 1 and Max: 5)\n"},
    };
    // The last row is recognised in the loop by its nine words and gets a lower page size limit.
    // Another row with nine words would get it too.
    for (const Case& c : cases) {
        RecordingWorld world;
        // Scripted anew for each case, so the limit lowered for the last row does not reach other
        // rows.
        scriptLimits(*world.script);
        std::vector<std::string> words{"veldran", "SETCUSTOMMODE"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        std::string text;
        for (const std::string& word : c.words)
            text += word + " ";
        SCOPED_TRACE(text);
        // In the last case the controller takes pages of 32 KB at most.
        if (c.words.size() == 9)
            world.script->perfBlocks[31][24 + 2] = 5;
        RunResult run = world.run(words, performanceTree(false));
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
        EXPECT_TRUE(has(run.out, c.printed)) << run.out;
        // Only the sending is checked here, since a value can be refused after the limits have
        // been read from the controller.
        EXPECT_EQ(world.script->called("SetPerfModeParameters"), c.sent);
    }

    // Flags and a size sent: IOSORT and INSLRU on, REPPREFET off, PAGESIZE
    // 64 KB as exponent 6, a parameter named twice keeps its first value.
    RecordingWorld world;
    scriptLimits(*world.script);
    RunResult run = world.run({"veldran", "SETCUSTOMMODE", "1", "ENABLE", "IOSORT", "INSLRU", "DISABLE", "REPPREFET",
                               "PARAMS", "PAGESIZE", "64", "MAXDIRTY", "20", "MAXDIRTY", "30"},
                              performanceTree(false));
    EXPECT_EQ(run.exitCode, 0) << run.out;
    const std::vector<unsigned char>& sent = world.script->lastPerfSet;
    ASSERT_EQ(sent.size(), PERF_MODE_PARAMS_SIZE);
    // Flag 1 is set in this mask but clear in the value mask at byte 20, which is how a flag named
    // after DISABLE is told from one that was not named.
    EXPECT_EQ(sent[8], 0x07);  // flags 1 to 3 carried
    EXPECT_EQ(sent[20], 0x06); // flags 2 and 3 on
    EXPECT_EQ(sent[12], 0x05); // parameters 1 and 3 carried
    // The first MAXDIRTY wins; the later 30 is dropped without failing the command.
    EXPECT_EQ(sent[24], 20);
    EXPECT_EQ(sent[26], 6);
}

TEST(SetPerformCommand, Lines)
{
    struct Case {
        std::vector<std::string> words;
        bool second;
        int exitCode;
        const char* call;
        const char* printed;
    };
    // The delay is accepted up to and including 1440. Values beyond that and bad words exit with
    // 3, while a setting that is already in force or not supported exits with 2. DPO works on the
    // second family only, the modes on the first only, so the same words appear with both.
    const Case cases[] = {
        {{"1", "MNPDELAY", "1440"}, true, 0, "setMNPDelay 0:-:-:- 1440", ""},
        {{"1", "MNPDELAY", "1441"}, true, 3, "",
         "Monitor and performance delay is out of range. Valid range for delay is 0-1440 seconds.\n"},
        {{"1", "MNPDELAY", "-1"}, true, 3, "", ""},
        {{"1", "MNPDELAY", "30"}, true, 2, "", "The parameter is already configured with the value specified.\n"},
        {{"1", "MNPDELAY"}, true, 3, "", ""},
        {{"1", "DPO", "enable"}, true, 2, "", "The parameter is already configured with the value specified.\n"},
        {{"1", "DPO", "disable"}, true, 0, "setDegradedPerformanceOptimization 0:-:-:- 0", ""},
        {{"1", "DPO", "maybe"}, true, 3, "", ""},
        {{"1", "DPO", "enable"}, false, 2, "", "The requested feature is not supported on this controller.\n"},
        {{"1", "2"}, true, 2, "", "The requested feature is not supported on this controller.\n"},
        {{"1", "2"}, false, 2, "", "Controller 1 is already configured for OLTP/Database.\n"},
        {{"1", "3"}, false, 0, "setPerformanceMode 0:-:-:- 11", ""},
        {{"1", "5"}, false, 3, "", ""},
        {{"1", "3", "now"}, false, 3, "", ""},
        {{"1"}, false, 3, "", ""},
        {{"4", "1"}, false, 6, "", ""},
    };
    for (const Case& c : cases) {
        RecordingWorld world;
        std::vector<std::string> words{"veldran", "SETPERFORM"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        std::string text;
        for (const std::string& word : c.words)
            text += word + " ";
        SCOPED_TRACE(text);
        // No parameter blocks are scripted, as SETPERFORM sends its setting without reading them:
        // the list of calls must hold the one setting call or nothing.
        RunResult run = world.run(words, performanceTree(c.second));
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
        EXPECT_TRUE(has(run.out, c.printed)) << run.out;
        if (*c.call != '\0')
            EXPECT_EQ(world.script->calls, std::vector<std::string>{c.call});
        else
            EXPECT_TRUE(world.script->calls.empty()) << testing::PrintToString(world.script->calls);
    }
}
