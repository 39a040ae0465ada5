/*
 * Runs the library's playConfig against a fake back end and a simulated file system, and checks
 * its return code, the log, the error file and which System is current afterwards. A successful
 * run parses the XML into one System, builds a second for the live controllers, and hands both to
 * compareConfig. Other tests make one step fail, from opening the log to the comparison, and check
 * what has been made or replaced by then.
 */
#include "common/streams/NamedFile.h"
#include "common/streams/NamedFileWriting.h"
#include "platform/Kernel.h"
#include "tests/support/RefusedNames.h"
#include "tests/RaidLib/DebugFilesFixture.h"
#include "tests/RaidLib/FakeBackEnd.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <cstring>
#include <regex>

namespace RaidLibTest {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// One playback log line: the 26-character time text, three blanks, the text.
const char* const TimeText = "[A-Z][a-z][a-z] [A-Z][a-z][a-z] [ 1-3][0-9] [0-9:]{8} [0-9]{4}  ";

class Playback : public DebugFiles {
protected:
    void SetUp() override
    {
        DebugFiles::SetUp();
        // The log's folder has to exist: playConfig does not make it, as the test with /tmp/none
        // shows.
        sim->addDirectory("/tmp");
    }
    Ret play(const std::string& xml, char* logFile)
    {
        // Kept in a member so that the buffer outlives the call and a test can compare or free it
        // afterwards. It has no terminating zero, so the length passed marks its end.
        text.assign(xml.begin(), xml.end());
        char* buffer = text.data();
        return library->playConfig(&buffer, static_cast<long>(text.size()),
                                   static_cast<EnumForceOption>(1), logFile, true);
    }
    std::string playLog() { return sim->readFile("/tmp/play.log"); }
    // A missing error file reads as empty text, so a check for a message fails as a plain
    // mismatch.
    std::string errors() { return exists("qorerror.txt") ? file("qorerror.txt") : ""; }

    std::string logPath = Platform::path("/tmp/play.log");
    std::vector<char> text;
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::unique_ptr<FakeLibrary> library = std::make_unique<FakeLibrary>(log);
};

TEST_F(Playback, ParsesTheSavedConfigurationAndHandsBothSystemsToTheBackEnd)
{
    library->plan.controllers = {0};
    Ret applied(-200);
    applied.UnsignedReturnValue = 3;
    library->plan.compareStatus = applied;
    const std::string xml =
        "<System version=\"1\">\n  <Controller controllerID=\"3\" name=\"R&amp;D &lt;lab&gt;\" />\n</System>\n";

    EXPECT_EQ(play(xml, logPath.data()), applied) << "the back end's status comes back whole";
    // The text holds escaped characters, so decoding them in place would show up here.
    EXPECT_EQ(std::string(text.begin(), text.end()), xml) << "the caller's text is only read";
    ASSERT_NE(library->parsed(), nullptr);
    ASSERT_NE(library->current(), nullptr);
    EXPECT_EQ(library->parsed()->number, 1);
    EXPECT_EQ(library->current()->number, 2) << "the live System is the current tree";
    EXPECT_EQ(library->getNumAdapters(), 1u);
    // The order matters: the saved text is parsed before the live tree is built, and the
    // comparison comes last, with both present.
    EXPECT_THAT(*log, ::testing::ElementsAre("System 1 parsed Controller 3",
                                             "System 2 buildChildren",
                                             "System 2 compareConfig parsed 1 live 2 force 1 slots"));
    EXPECT_EQ(playLog(), "compared\n");

    // The parsed System's values point into the library's own copy, which
    // outlives the caller's buffer.
    std::vector<char>().swap(text);
    ASSERT_EQ(library->parsed()->parsedNames.size(), 1u);
    EXPECT_STREQ(library->parsed()->parsedNames[0], "R&D <lab>") << "read back as it was written";
}

TEST_F(Playback, AFailedComparisonStillLeavesTheLiveTreeCurrent)
{
    library->plan.compareStatus = Ret(-5);
    // The new tree takes over even when the comparison fails: System 1 is the parsed one, System 2
    // the live one.
    EXPECT_EQ(play("<System></System>", logPath.data()), Ret(-5));
    EXPECT_EQ(library->current()->number, 2);
}

TEST_F(Playback, AMissingLogFileStopsBeforeAnythingIsTouched)
{
    // Makes System 1, so that a count of 1 and the same pointer afterwards prove that playback
    // added and replaced nothing.
    library->getSystemConfig();
    FakeSystem* before = library->current();
    std::string missing = Platform::path("/tmp/none/play.log");
    ::testing::internal::CaptureStdout();
    Ret r = play("<System/>", missing.data());
    // The message may still sit in stdio's buffer; it has to reach the capture before that is
    // read.
    std::fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\n Unable to find log file \n");
    EXPECT_EQ(r.ReturnCode, -3);
    EXPECT_EQ(library->systemsMade, 1) << "no System made for the playback";
    EXPECT_EQ(library->current(), before);
}

// The library opens the log again after the command has checked its name:
// a name turned since into a link to nothing, a folder, a pipe or a tape's
// node is refused unopened, with its reason, and nothing is played (no
// file made where the link points, no wait on the pipe).
TEST_F(Playback, ALogNameThatIsNoLongerAFileIsRefusedUnopened)
{
    TestSupport::RefusedNames names(sim.kernel(), "/tmp", ".log");
    ASSERT_TRUE(names.made());
    for (const auto& name : names.all()) {
        SCOPED_TRACE(name.path);
        std::string path = name.path;
        ::testing::internal::CaptureStdout();
        const Ret r = play("<System/>", path.data());
        std::fflush(stdout);
        // Only the rule's own refusals have a reason added: a folder,
        // which no plain open writes either, gets the "Unable to find
        // log file" line alone.
        const std::string reason =
            Common::refusedUnopened(name.error) ? Common::unopenedFileText(path, name.error) + "\n" : "";
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\n Unable to find log file \n" + reason);
        EXPECT_EQ(r.ReturnCode, -3);
    }
    EXPECT_EQ(library->systemsMade, 0);
    EXPECT_EQ(names.untouched(), "");
}

TEST_F(Playback, MissingTextIsABadParameterWithOneLogLine)
{
    Ret r = library->playConfig(nullptr, 10, static_cast<EnumForceOption>(0), logPath.data(), false);
    EXPECT_EQ(r.ReturnCode, -2);
    EXPECT_EQ(r.SignedReturnValue, 0);
    // The pattern has to match the whole log, so a second line would fail. It is read before the
    // next call, which uses the same log.
    EXPECT_THAT(playLog(), MatchesRegex(std::string(TimeText) + "   NULL Input XML file\\.\n"));
    EXPECT_THAT(errors(), HasSubstr("NULL Input XML file"));
    EXPECT_THAT(errors(), HasSubstr("*** Bad Parameter: pXmlIN==NULL, paramValue=0 ***"));
    EXPECT_EQ(library->systemsMade, 0);

    // The outer pointer is valid here but what it points to is null; both forms get the same code.
    char* text = nullptr;
    EXPECT_EQ(library->playConfig(&text, 10, static_cast<EnumForceOption>(0), logPath.data(),
                                  false).ReturnCode,
              -2);
}

TEST_F(Playback, ASystemThatCannotBeMadeIsAResourceError)
{
    library->getSystemConfig();
    // Set only after System 1 exists, so that the first call succeeds and there is a current
    // System to lose.
    library->newSystemThrows = true;
    EXPECT_EQ(play("<System/>", logPath.data()).ReturnCode, -3);
    EXPECT_THAT(playLog(),
                MatchesRegex(std::string(TimeText) + "   Exception in creating newSystem\\(\\)\\. \n" +
                             TimeText + "   NULL newParsedSystem\\. \n"));
    EXPECT_THAT(errors(), HasSubstr("*** Resource Error: NULL newParsedSystem ***"));
    // Unlike a parse failure, which keeps System 1, this one leaves no current System.
    EXPECT_EQ(library->current(), nullptr);
}

TEST_F(Playback, MalformedXmlIsCaughtAndLogged)
{
    library->getSystemConfig();
    // An attribute value without quotes is not well-formed XML.
    EXPECT_EQ(play("<System><Controller controllerID=3/></System>", logPath.data()).ReturnCode, -13);
    EXPECT_THAT(playLog(), MatchesRegex(std::string(TimeText) + "   Exception Captured\\. \n"));
    EXPECT_THAT(errors(), HasSubstr("Exception Captured"));
    EXPECT_THAT(errors(), HasSubstr("*** Exception Caught ***"));
    EXPECT_EQ(library->current()->number, 1) << "nothing replaced";
}

TEST_F(Playback, TimeTextIs26CharactersWithinItsBuffer)
{
    char buffer[40];
    // The fill shows stray writes: 26 characters take indexes 0 to 25, the zero is at 26, and the
    // 13 bytes from 27 to 39 must still be x.
    std::memset(buffer, 'x', sizeof buffer);
    library->getTime(buffer);
    EXPECT_EQ(std::strlen(buffer), 26u);
    EXPECT_THAT(std::string(buffer), MatchesRegex(TimeText));
    EXPECT_EQ(std::string(buffer + 27, 13), std::string(13, 'x'));
}

} // namespace
} // namespace RaidLibTest
