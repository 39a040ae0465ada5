// A SAVECONFIG whose library read fails leaves the previous save as it was,
// no temporary file beside it and no new file where there was none, and
// logs the failure.
#include "frontend/commands/saved/SaveConfig.h"
#include "platform/Kernel.h"
#include "tests/frontend/FrontendWorld.h"
#include "tests/support/LeftBeside.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace FrontendTest;

// A System whose read of the controllers reports a firmware-API failure.
class FailingSystem : public TestSystem {
public:
    FailingSystem() : TestSystem([](System&) {}) {}
    void buildChildren(Nexlor* library, Ret& result) override
    {
        TestSystem::buildChildren(library, result);
        result = Ret(-5);
    }
};

class FailingLibrary : public NexlorPlugin {
public:
    FailingLibrary() : NexlorPlugin(NEXLOR_TYPE_QOR) {}
    SystemInterface* newSystem() override { return new FailingSystem(); }
};


} // namespace

TEST(SaveConfigFailure, KeepsThePreviousSave)
{
    World world;
    const std::string xml = Platform::path("/var/log/kept.xml");
    const std::string log = Platform::path("/var/log/kept.log");
    std::ofstream(xml) << "previous save\n";
    std::vector<std::string> words = {"veldran", "SAVECONFIG", xml, log};
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(&word[0]);
    FailingLibrary library;
    SaveConfig command;
    testing::internal::CaptureStdout();
    ASSERT_EQ(0, command.loadArguments(argv.data(), static_cast<int>(argv.size()), &library));
    EXPECT_EQ("previous save\n", fileContent(xml)) << "the test open leaves the file as it was";
    EXPECT_EQ(20, command.execute(&library));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("\nProblem in creating Configuration XML. Return Code : 1\n"));
    EXPECT_EQ("previous save\n", fileContent(xml));
    EXPECT_EQ(TestSupport::leftBeside(xml), std::vector<std::string>{});
    EXPECT_NE(std::string::npos, fileContent(log).find("   Problem in creating Configuration XML. Return Code : 1\n"));
}

// The argument check of a path that names no file yet leaves no file: a
// failed save then leaves nothing at that path (no empty file a later
// PLAYCONFIG would read), while a file that was there before, even an
// empty one, stays.
TEST(SaveConfigFailure, LeavesNoFileWhereThereWasNone)
{
    World world;
    struct Case {
        const char* name;
        bool existedBefore;
    } const cases[] = {{"new.xml", false}, {"empty.xml", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string xml = Platform::path(std::string("/var/log/") + c.name);
        if (c.existedBefore)
            std::ofstream{xml};
        std::vector<std::string> words = {"veldran", "SAVECONFIG", xml, Platform::path("/var/log/new.log")};
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(&word[0]);
        FailingLibrary library;
        SaveConfig command;
        testing::internal::CaptureStdout();
        ASSERT_EQ(0, command.loadArguments(argv.data(), static_cast<int>(argv.size()), &library));
        struct stat info {};
        EXPECT_EQ(c.existedBefore, ::stat(xml.c_str(), &info) == 0) << "after the argument check";
        EXPECT_EQ(20, command.execute(&library));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(c.existedBefore, ::stat(xml.c_str(), &info) == 0) << "after the failed save";
    }
}
