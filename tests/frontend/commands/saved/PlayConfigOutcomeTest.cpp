// PLAYCONFIG's outcome by the library's answer: success, success with a
// reboot and failure, each with its log line; and the library is handed
// the configuration from "<System" on with that text's length.
#include "frontend/commands/saved/PlayConfig.h"
#include "frontend/settings/Globals.h"
#include "platform/Kernel.h"
#include "tests/frontend/FrontendWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace FrontendTest;

// A System whose playback answers a chosen code.
class AnsweringSystem : public TestSystem {
public:
    explicit AnsweringSystem(int answer) : TestSystem([](System&) {}), answer_(answer) {}
    // Ignores its arguments and wraps the fixed code in a Ret, so the outcome depends on the
    // chosen answer alone.
    Ret compareConfig(Nexlor*, SystemInterface&, SystemInterface&, char*, EnumForceOption, bool) override
    {
        return Ret(answer_);
    }

private:
    int answer_;
};

// Its only role is to hand out an AnsweringSystem from newSystem(), which is how the answer given
// to the constructor reaches the command.
class AnsweringLibrary : public NexlorPlugin {
public:
    explicit AnsweringLibrary(int answer) : NexlorPlugin(NEXLOR_TYPE_QOR), answer_(answer) {}
    SystemInterface* newSystem() override { return new AnsweringSystem(answer_); }

private:
    int answer_;
};


} // namespace

TEST(PlayConfigOutcome, FollowsTheLibrarysAnswer)
{
    struct Case {
        int answer;
        int outcome;
        const char* logLine;
    };
    // Three numbers differ for one result: the library's answer, the value execute() returns and
    // the code in the log line. An answer of -200 gives outcome 22 and logs 2, while -5 gives 20
    // and logs 1.
    const Case cases[] = {
        {0, 21, "   New configuration has been successfully applied based on input XML. No Reboot required. "
                "Return Code : 0\n"},
        {-200, 22, "   New configuration has been successfully applied based on input XML. Reboot required.. "
                   "Return Code : 2\n"},
        {-5, 20, "   Problem in applying new configuration . Return Code : 1\n"},
    };
    World world;
    const std::string xml = Platform::path("/var/log/cfg.xml");
    std::ofstream(xml) << "<?xml version=\"1.0\"?>\n<!-- header -->\n<System version=\"1\"></System>\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // A bare name without a folder, which the last check looks for under /var/log. Each
        // outcome has its own log, so a line from an earlier case cannot satisfy a later one.
        const std::string logName = "play" + std::to_string(c.outcome) + ".log";
        std::vector<std::string> words = {"veldran", "PLAYCONFIG", xml, logName};
        // The pointers lead into the strings of words, which must stay alive and unchanged until
        // execute() has returned.
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(&word[0]);
        AnsweringLibrary library(c.answer);
        PlayConfig command;
        testing::internal::CaptureStdout();
        ASSERT_EQ(0, command.loadArguments(argv.data(), static_cast<int>(argv.size()), &library));
        const int outcome = command.execute(&library);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(c.outcome, outcome);
        EXPECT_EQ(c.answer, returnCodes.GetReturnCode());
        EXPECT_NE(std::string::npos, fileContent(Platform::path("/var/log/") + logName).find(c.logLine));
    }
}

TEST(PlayConfigOutcome, KeepsTheTextFromTheSystemElement)
{
    // The first row shows that the search heeds case: "<system" inside the comment is passed over
    // and the text starts at "<System". Without that element nothing is kept.
    const struct {
        std::string file;
        const char* kept;
    } cases[] = {
        {"<?xml?>\n<!-- <system -->\n<System a=\"1\"/>\n", "<System a=\"1\"/>\n"},
        {"<?xml?>\n<Other/>\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string text = c.file;
        keepSavedSystemText(text);
        EXPECT_EQ(c.kept, text) << c.file;
    }
}
