// PLAYCONFIG of a file larger than any configuration SAVECONFIG writes,
// through the entry on the simulated "mixed" machine: it is refused before
// any of it is read, named on standard output, with its line in the play
// log and exit code 1; a saved configuration padded to the limit is still
// read and handed on.
#include "frontend/commands/saved/PlayConfig.h"
#include "platform/Kernel.h"
#include "tests/frontend/MixedMachineRun.h"
#include "tests/frontend/TextChecks.h"
#include "tests/support/ChildRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace FrontendTest;

namespace {

class PlayConfigInputLimit : public MixedMachineRun {
protected:
    void SetUp() override
    {
        MixedMachineRun::SetUp();
        ASSERT_EQ(run({"SAVECONFIG", saved, Platform::path("/var/log/saved.log")}).exitCode, 0);
    }

    RunResult play(const std::string& xml) { return run({"PLAYCONFIG", xml, log}); }
    static std::string refusal(const std::string& xml)
    {
        return "The file " + xml + " is larger than any configuration this program saves; it is not read.\n";
    }
    // Whether `entry` is the one line, after its time stamp, of a file
    // refused as too large.
    static bool refusedEntry(const std::string& entry)
    {
        const std::string line = "   Input XML file larger than any saved configuration. \n";
        return entry.find('\n') == entry.size() - 1 && entry.size() > line.size() &&
               entry.compare(entry.size() - line.size(), line.size(), line) == 0;
    }

    const std::string saved = Platform::path("/var/log/saved.xml");
    const std::string log = Platform::path("/var/log/play.log");
};

} // namespace

// A saved configuration with blanks after it up to the limit is read and
// handed on as the file without them is; one byte more and nothing of it
// is read.
TEST_F(PlayConfigInputLimit, AFileOneByteLargerThanTheLimitIsRefused)
{
    const std::string text = fileContent(saved);
    ASSERT_LT(text.size(), SavedConfigurationLimit);
    const RunResult plain = play(saved);
    for (const unsigned long size : {SavedConfigurationLimit, SavedConfigurationLimit + 1}) {
        SCOPED_TRACE(size);
        const std::string xml = Platform::path("/var/log/padded" + std::to_string(size) + ".xml");
        std::ofstream(xml, std::ios::binary) << text << std::string(size - text.size(), ' ');
        const std::size_t logged = fileContent(log).size();
        const RunResult result = play(xml);
        const std::string entry = fileContent(log).substr(logged);
        if (size == SavedConfigurationLimit) {
            // Read and handed on as the file without the blanks is.
            EXPECT_EQ(result.exitCode, plain.exitCode) << result.out << result.err;
            EXPECT_EQ(result.out, plain.out);
        } else {
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_TRUE(has(result.out, refusal(xml))) << result.out;
            EXPECT_TRUE(has(result.out, "Command failed.")) << result.out;
            EXPECT_TRUE(refusedEntry(entry)) << entry;
        }
    }
}

// A 3 GB file (a saved header and holes) in a process that may map only
// 256 MB more: refused, not read, its line in the play log, and the file
// left as it was.
TEST_F(PlayConfigInputLimit, AHugeFileIsRefusedUnreadUnderAMemoryLimit)
{
    constexpr off_t Huge = off_t(3) << 30;
    const std::string xml = Platform::path("/var/log/huge.xml");
    std::ofstream(xml, std::ios::binary) << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<System ";
    ASSERT_EQ(::truncate(xml.c_str(), Huge), 0);
    const TestSupport::ChildEnd end = TestSupport::runInChild([&](int sayTo) {
        if (!TestSupport::limitAddressSpace(rlim_t(256) << 20))
            return 100;
        const RunResult result = play(xml);
        const ssize_t wrote = ::write(sayTo, result.out.data(), result.out.size());
        return wrote == static_cast<ssize_t>(result.out.size()) ? result.exitCode : 101;
    });
    ASSERT_TRUE(end.started);
    ASSERT_TRUE(end.exited) << "stopped by signal " << end.signal;
    EXPECT_EQ(end.exitCode, 1);
    EXPECT_TRUE(has(end.said, refusal(xml))) << end.said;
    const std::string entry = fileContent(log);
    EXPECT_TRUE(refusedEntry(entry)) << entry;
    struct stat info {};
    ASSERT_EQ(::stat(xml.c_str(), &info), 0);
    EXPECT_EQ(info.st_size, Huge);
}
