// The confirmation prompts on a pseudo-terminal and without a terminal.
#include "frontend/files/ParameterFile.h"
#include "frontend/prompts/Prompts.h"
#include "frontend/settings/Globals.h"
#include "tests/frontend/FrontendWorld.h"
#include "tests/frontend/PseudoTerminal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <functional>

using Terminal = FrontendTest::PseudoTerminal;

// Each case gets its own terminal, so unread keys and output of one cannot reach the next. The
// table pins two rules: userwarning takes a lone y in either case and refuses "yes", while
// userwarningYesNo takes the whole word "yes" in either case and refuses both "y" and "yess".
TEST(Prompts, OnATerminalTheAnswerDecides)
{
    struct Case {
        std::function<bool(const std::string&)> ask;
        std::string keys;
        bool yes;
    } cases[] = {
        {userwarning, "y\n", true},
        {userwarning, "Y\n", true},
        {userwarning, "yes\n", false},
        {userwarning, "\n", false},
        {userwarning, "n\n", false},
        {userwarningYesNo, "YES\n", true},
        {userwarningYesNo, "Yes\n", true},
        {userwarningYesNo, "y\n", false},
        {userwarningYesNo, "yess\n", false},
        {userwarningTembraWriteCache, "y\n", true},
    };
    for (const Case& c : cases) {
        Terminal terminal;
        ASSERT_TRUE(terminal.ready());
        Frontend::resetSettings();
        // The keys go in before the question is put and wait in the terminal's input queue, so a
        // prompt that threw away pending input would block here.
        terminal.type(c.keys);
        EXPECT_EQ(c.ask("Delete it?\n"), c.yes) << c.keys;
        std::string shown = terminal.shown();
        // The terminal turns the prompt's "\n" into "\r\n" on output. Comparing rfind at position
        // 0 with 0 means "starts with".
        EXPECT_EQ(shown.rfind("Delete it?\r\n", 0), 0u) << shown;
        EXPECT_NE(shown.find("ENTER"), std::string::npos);
    }
}

TEST(Prompts, TheRestOfALongAnswerIsNotTheNextAnswer)
{
    Terminal terminal;
    ASSERT_TRUE(terminal.ready());
    Frontend::resetSettings();
    // The first prompt must use up its line to the end. If it stopped after the "n", the second
    // would meet "yyyy", which is no lone y, and answer no.
    terminal.type("nyyyy\ny\n");
    EXPECT_FALSE(userwarning("first\n"));
    EXPECT_TRUE(userwarning("second\n"));
}

TEST(Prompts, WithoutATerminalOrWithNopromptTheyGoAheadSilently)
{
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    FILE* in = fdopen(pipeEnds[0], "r");
    FILE* out = std::tmpfile();
    Frontend::PromptStreams saved = Frontend::promptStreams();
    Frontend::promptStreams() = {in, out};
    Frontend::resetSettings();
    // With the write end closed, a read meets end of input at once instead of hanging. End of
    // input counts as no, so the two true results show that nothing was asked.
    close(pipeEnds[1]);
    EXPECT_TRUE(userwarning("x"));
    EXPECT_TRUE(userwarningYesNo("x"));
    EXPECT_EQ(std::ftell(out), 0L);
    // The saved streams go back before the closes and before the Terminal below, which keeps
    // whatever streams it finds and restores them when it ends.
    Frontend::promptStreams() = saved;
    std::fclose(in);
    std::fclose(out);

    Terminal terminal;
    ASSERT_TRUE(terminal.ready());
    // The streams now are a terminal, so this setting alone has to silence the prompt.
    prompt = 0;
    EXPECT_TRUE(userwarningYesNo("x"));
    EXPECT_EQ(terminal.shown(), "");
}

TEST(Prompts, EndOfInputIsNo)
{
    Terminal terminal;
    ASSERT_TRUE(terminal.ready());
    Frontend::resetSettings();
    // Byte 4 is the terminal's end-of-file character: at the start of a line it makes the read
    // return zero bytes, with the master side still open.
    terminal.type(std::string(1, '\x04'));
    EXPECT_FALSE(userwarning("x\n"));
}

TEST(Prompts, GetKeyReadsOneKeyWithoutEnter)
{
    Terminal terminal;
    ASSERT_TRUE(terminal.ready());
    // No newline follows. A terminal in line mode would hold the "q" back, so getKey has to leave
    // that mode to return.
    terminal.type("q");
    EXPECT_EQ(getKey(), 'q');
}

namespace {

// Gives an empty string when the file cannot be opened.
std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(ParameterFiles, LastLineForANameWinsAndCommentsAreSkipped)
{
    Sim::Environment sim;
    std::string path = sim->root() + "/PerformanceMode.cfg";
    // The temporary stream closes at the end of this statement, so the text is on file before
    // config_init reads it. Names match without regard to case: "a 2" replaces "A 1" in its place,
    // spelling included, which leaves a, B and lonely.
    std::ofstream(path) << "# comment 9\nA 1\n/ skipped 8\na 2 trailing words\nB 3\nlonely\n";
    fileconfig_t record;
    EXPECT_EQ(config_init(path.c_str(), &record), 1);
    ASSERT_EQ(record.entries.size(), 3u);
    EXPECT_EQ(record.entries[0].name, "a");
    EXPECT_EQ(record.entries[1].name, "B");
    EXPECT_EQ(record.entries[2].value, "");
    EXPECT_STREQ(config_read("A", &record), "2");
    EXPECT_EQ(config_read("skipped", &record), nullptr);
    // Only the null path gives 0; a file that does not exist gives 1 and an empty record, so the
    // result does not tell whether a file was read.
    EXPECT_EQ(config_init(nullptr, &record), 0);
    fileconfig_t missing;
    EXPECT_EQ(config_init((sim->root() + "/none.cfg").c_str(), &missing), 1);
    EXPECT_TRUE(missing.entries.empty());
}

TEST(ParameterFiles, LinesAreWrittenInTheirFieldsAndAnExistingFileIsReplaced)
{
    Sim::Environment sim;
    std::string path = sim->root() + "/ErrorTunableParams.cfg";
    std::ofstream(path) << "old contents\n";
    Frontend::resetSettings();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(config_may_replace(path));
    // Starts at a value other than 0, so that the check below shows the successful write set it.
    int error = -1;
    EXPECT_TRUE(config_write_whole(path,
                                   config_line("Profile", "Normal", '#', true) +
                                       config_line(std::string(50, 'N').c_str(), "7", '#', false) +
                                       config_line("MAX_RETRY_COUNT", "3", '#', false),
                                   error));
    EXPECT_EQ(error, 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "\n " + path + " file exists.");
    // The name field is 44 characters wide, then come a space and the value. "# Profile" is 9
    // characters and gets 35 spaces, the comment mark counting towards the width; the name of 50
    // is cut to 44.
    EXPECT_EQ(readFile(path), "# Profile" + std::string(35, ' ') + " Normal\n" + std::string(44, 'N') +
                                  " 7\nMAX_RETRY_COUNT" + std::string(29, ' ') + " 3\n");

    const std::string unwritable = sim->root() + "/no/such/dir/x.cfg";
    testing::internal::CaptureStdout();
    EXPECT_FALSE(config_write_whole(unwritable, "A 1\n", error));
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nUnable to write to file\n");

    // A device is no file to write a parameter file to: it is refused
    // unopened, even one that would take the open (a full one refuses only
    // the bytes).
    testing::internal::CaptureStdout();
    EXPECT_FALSE(config_write_whole("/dev/full", "A 1\n", error));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nUnable to write to file\nThe file /dev/full could not be opened for writing: it is no regular "
              "file (a device, a pipe or a socket).\n");
}
