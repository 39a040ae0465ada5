// The event and error logs under the kernel root: the entry counter, the
// roll-over at 2500 entries, the backup name, user-named files and the
// error-log record of a status record.
#include "tests/frontend/FrontendWorld.h"

#include "frontend/messages/ResultMessages.h"
#include "frontend/output/OutputStreams.h"
#include "frontend/settings/Globals.h"
#include "platform/Kernel.h"
#include "simulator/kernel/KernelOverride.h"
#include "tests/support/FullDiskKernel.h"
#include "tests/support/ProtectedSymlinks.h"
#include "tests/support/RewindingTape.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

using namespace FrontendTest;

namespace {

class Logs : public testing::Test {
protected:
    void SetUp() override { world.startLogs(); }
    std::vector<std::string> eventLog() { return world.eventLog(); }
    std::vector<std::string> errorLog()
    {
        return world.kernel().exists("/var/log/QelmErr.log") ? linesOf(world.file("/var/log/QelmErr.log"))
                                                             : std::vector<std::string>{};
    }
    World world;
};

} // namespace

TEST_F(Logs, CounterCountsEntriesAfterTheFirst)
{
    qelmprintf(QELM_EVENTLOG, "one");
    EXPECT_EQ(eventLog().front(), "0");
    qelmprintf(QELM_EVENTLOG, "two");
    std::vector<std::string> log = eventLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "1");
    EXPECT_EQ(log[1].substr(26), "one");
    EXPECT_EQ(log[2].substr(26), "two");
    EXPECT_EQ(log[1].substr(24, 2), "  ");
}

TEST_F(Logs, ACounterGainingADigitKeepsTheFirstEntry)
{
    world.kernel().addFile("/var/log/QelmEvt.log", "9\nSat Dec 19 12:00:00 2026  first entry\n");
    qelmprintf(QELM_EVENTLOG, "next");
    std::vector<std::string> log = eventLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "10");
    EXPECT_EQ(log[1], "Sat Dec 19 12:00:00 2026  first entry");
}

TEST_F(Logs, RollsOverAt2500IntoTheBackup)
{
    world.kernel().addFile("/var/log/QelmEvt.bak", "old backup\n");
    world.kernel().addFile("/var/log/QelmEvt.log", "2500\nfull log\n");
    qelmprintf(QELM_EVENTLOG, "fresh");
    EXPECT_EQ(world.file("/var/log/QelmEvt.bak"), "2500\nfull log\n");
    std::vector<std::string> log = eventLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "0");
    EXPECT_EQ(log[1].substr(26), "fresh");
}

// A roll-over the disk cannot take moves nothing: the full log and the
// old backup stay as they were, and the run says so once.
TEST_F(Logs, ARollOverTheDiskCannotTakeMovesNothing)
{
    world.kernel().addFile("/var/log/QelmEvt.bak", "old backup\n");
    world.kernel().addFile("/var/log/QelmEvt.log", "2500\nfull log\n");
    TestSupport::FullDiskKernel full(world.kernel(), Platform::path("/var/log/QelmEvt.log"), 0);
    testing::internal::CaptureStderr();
    {
        Sim::KernelOverride onFullDisk(full);
        EXPECT_EQ(qelmprintf(QELM_EVENTLOG, "fresh"), 2);
        EXPECT_EQ(qelmprintf(QELM_EVENTLOG, "again"), 2);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(world.file("/var/log/QelmEvt.log"), "2500\nfull log\n");
    EXPECT_EQ(world.file("/var/log/QelmEvt.bak"), "old backup\n");
    const std::string said = "The log file " + Platform::path("/var/log/QelmEvt.log") +
                             " could not be written: No space left on device; it is left as it was.\n";
    EXPECT_EQ(err, said);
}

// A log named through a symbolic link is kept where the link leads, and
// the link stays.
TEST_F(Logs, ALogNamedThroughALinkIsKeptWhereItLeads)
{
    world.kernel().addFile("/data/events.log", "0\nSat Dec 19 12:00:00 2026  first entry\n");
    world.kernel().addDirectory("/home");
    const std::string link = world.kernel().root() + "/home/events.log";
    ASSERT_EQ(::symlink("../data/events.log", link.c_str()), 0);
    useUserEventLog = true;
    userEventLog = link;
    EXPECT_EQ(qelmprintf(QELM_EVENTLOG, "next"), 1);
    struct stat info {};
    ASSERT_EQ(::lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    const std::vector<std::string> log = linesOf(world.file("/data/events.log"));
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "1");
    EXPECT_EQ(log[2].substr(26), "next");
}

TEST_F(Logs, ADefaultLogWithoutACounterStartsAfresh)
{
    world.kernel().addFile("/var/log/QelmEvt.log", "garbage\n");
    qelmprintf(QELM_EVENTLOG, "entry");
    EXPECT_EQ(world.file("/var/log/QelmEvt.bak"), "garbage\n");
    EXPECT_EQ(eventLog().size(), 2u);
}

TEST_F(Logs, AUserNamedFileThatIsNoLogIsLeftAlone)
{
    world.kernel().addFile("/home/notes.txt", "my notes\n");
    useUserEventLog = true;
    userEventLog = world.kernel().root() + "/home/notes.txt";
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int result = qelmprintf(QELM_STDOUT_EVENTLOG, "entry");
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 2);
    EXPECT_EQ(world.file("/home/notes.txt"), "my notes\n");
    EXPECT_FALSE(world.kernel().exists("/home/notes.bak"));
    EXPECT_NE(out.find("Could not open log file: "), std::string::npos);
    EXPECT_NE(out.find("entry\n"), std::string::npos);
    EXPECT_NE(err.find("is not a log of this program"), std::string::npos);
}

// A user-named log that is no regular file (a pipe, a folder, a tape's
// rewinding node) is refused before it is opened: the pipe is neither
// waited on nor read, the tape not opened (its close would rewind it),
// and none is replaced by a file.
TEST_F(Logs, ALogThatIsNoRegularFileIsLeftAlone)
{
    world.kernel().addDirectory("/home/events");
    const std::string pipe = world.kernel().root() + "/home/events.pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int queued = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(queued, 0);
    ASSERT_EQ(::write(queued, "queued", 6), 6);
    auto tape = std::make_shared<TestSupport::RewindingTape>();
    world.kernel().addNode("/dev/st0", tape);
    for (const std::string& named : {pipe, world.kernel().root() + "/home/events", Platform::path("/dev/st0")}) {
        SCOPED_TRACE(named);
        useUserEventLog = true;
        userEventLog = named;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(qelmprintf(QELM_EVENTLOG, "entry"), 2);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not open log file: " + named + "\n");
        EXPECT_NE(testing::internal::GetCapturedStderr().find("The log file " + named + " could not be opened: it is "),
                  std::string::npos);
        struct stat info {};
        ASSERT_EQ(::lstat(named.c_str(), &info), 0);
        EXPECT_FALSE(S_ISREG(info.st_mode) && named != Platform::path("/dev/st0"));
    }
    EXPECT_EQ(tape->opens(), 0);
    EXPECT_EQ(tape->rewinds(), 0);
    char back[8] = {};
    EXPECT_EQ(::read(queued, back, sizeof back), 6) << "the pipe was not read";
    ::close(queued);
}

// A log named by a link to nothing (here another user's, in a sticky
// world-writable folder, pointing into a folder only the administrator
// may write) is refused with its reason whether or not the kernel protects
// such links: nothing is made where it points, the link stays.
TEST_F(Logs, ALinkToNothingIsRefusedAndMakesNothing)
{
    world.kernel().addDirectory("/shared");
    world.kernel().addDirectory("/closed");
    ASSERT_EQ(::chmod(Platform::path("/shared").c_str(), 01777), 0);
    ASSERT_EQ(::chmod(Platform::path("/closed").c_str(), 0700), 0);
    const std::string link = Platform::path("/shared/ev.log");
    ASSERT_EQ(::symlink(Platform::path("/closed/made").c_str(), link.c_str()), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::lchown(link.c_str(), 1234, 1234), 0);
    }
    useUserEventLog = true;
    userEventLog = link;
    useUserErrorLog = true;
    userErrorLog = link;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(qelmprintf(QELM_ALL, "entry"), 2);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "Could not open log file: " + link + "\nentry\n");
    // With the kernel's protection on it refuses the link itself.
    const std::string reason = TestSupport::symlinksProtected() && ::geteuid() == 0
                                   ? "Permission denied"
                                   : "it is a symbolic link to a file that does not exist";
    // The reason once, with the event log; the error log's complaint after.
    EXPECT_EQ(err, "The log file " + link + " could not be opened: " + reason + ".\nCould not open log file: " + link +
                       "\nentry\n");
    EXPECT_FALSE(world.kernel().exists("/closed/made"));
    struct stat info {};
    ASSERT_EQ(::lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
}

// Another user's link in a sticky world-writable folder to a log of the
// administrator's is the kernel's to refuse, where its protection of such
// links is on: the log is not appended to.
TEST_F(Logs, AnotherUsersLinkInAStickyFolderIsRefusedByTheKernel)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's link is made by the administrator only";
    if (!TestSupport::symlinksProtected())
        GTEST_SKIP() << "the kernel here follows links in sticky folders for anyone (fs.protected_symlinks is 0)";
    world.kernel().addDirectory("/shared");
    ASSERT_EQ(::chmod(Platform::path("/shared").c_str(), 01777), 0);
    world.kernel().addFile("/closed/root.log", "0\nSat Dec 19 12:00:00 2026  root's entry\n");
    ASSERT_EQ(::chmod(Platform::path("/closed").c_str(), 0700), 0);
    const std::string link = Platform::path("/shared/ev.log");
    ASSERT_EQ(::symlink(Platform::path("/closed/root.log").c_str(), link.c_str()), 0);
    ASSERT_EQ(::lchown(link.c_str(), 1234, 1234), 0);
    useUserEventLog = true;
    userEventLog = link;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(qelmprintf(QELM_EVENTLOG, "entry"), 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not open log file: " + link + "\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "The log file " + link + " could not be opened: Permission denied.\n");
    EXPECT_EQ(world.file("/closed/root.log"), "0\nSat Dec 19 12:00:00 2026  root's entry\n");
}

TEST(LogNames, BackupIsCutAtTheFileNamesLastDot)
{
    EXPECT_EQ(backupLogPath("/var/log/QelmEvt.log"), "/var/log/QelmEvt.bak");
    EXPECT_EQ(backupLogPath("/tmp/a.b/ev.log"), "/tmp/a.b/ev.bak");
    EXPECT_EQ(backupLogPath("/tmp/a.b/events"), "/tmp/a.b/events.bak");
    EXPECT_EQ(backupLogPath("/tmp/x/ev.2026.log"), "/tmp/x/ev.2026.bak");
}

TEST_F(Logs, LongTextsAreCutInTheLogButPrintedWhole)
{
    std::string text(400, 'x');
    testing::internal::CaptureStdout();
    qelmprintf(QELM_STDOUT_EVENTLOG, text + "%s%n");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, text + "%s%n\n");
    EXPECT_EQ(eventLog().at(1).substr(26), text.substr(0, 373));
}

TEST_F(Logs, ErrorLogCounterAdvancesWhenLoggingIsOff)
{
    qelmprintf(QELM_ERRORLOG, "first");
    disableQelmLog = true;
    qelmprintf(QELM_ERRORLOG, "second");
    std::vector<std::string> log = errorLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "1");
    EXPECT_EQ(log[1].substr(26), "first");
}

TEST_F(Logs, FailureMessagesAndTheirRecord)
{
    Ret api(-5);
    api.APIReturnCode = 0x1F;
    std::string message = getErrorMessage("SETCACHE", api);
    std::vector<std::string> log = errorLog();
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[1].substr(26), "VELDRAN SETCACHE ERROR: " + message);
    EXPECT_EQ(log[2].substr(26), "** Return structure details **");
    EXPECT_EQ(log[3].substr(26), "   ReturnCode()          = 0xfffffffb");
    EXPECT_EQ(log[4].substr(26), "   APIReturnCode()       = 0x1f");

    Ret check(-2);
    check.SignedReturnValue = 52;
    EXPECT_EQ(getErrorMessage("X", check),
              "One or more drives doesn't have the capability of setting the move array\n");
    check.SignedReturnValue = 77;
    EXPECT_EQ(getErrorMessage("X", check), "Parameter Check failure occured (0x4d)");
    EXPECT_EQ(getErrorMessage("X", Ret(-4)), " ");
    Ret ioctl(-4);
    ioctl.IOCTLReturnCode = 0x16;
    EXPECT_EQ(getErrorMessage("X", ioctl), "IOCTL failure occurred (0x16)");
    EXPECT_EQ(getErrorMessage("X", Ret(-12)), "Unsupported Error (object not found)");
    EXPECT_EQ(getErrorMessage("X", Ret(-99)), "Unsupported Error (unknown failure)");
}

TEST_F(Logs, ErrorTunableMessages)
{
    Ret r(-23);
    r.APIReturnCode = 693;
    r.ErrorData1 = 5;
    r.ErrorData2 = 5;
    r.ErrorData3 = 9;
    EXPECT_EQ(getErrorTunableErrorMessage("ERRORTUNABLE", r),
              "The value for parameter (MAX_RETRY_COUNT) can only take one value (5).");
    r.ErrorData2 = 20;
    EXPECT_EQ(getErrorTunableErrorMessage("ERRORTUNABLE", r),
              "The value for parameter (MAX_RETRY_COUNT) can be in the range of 5 and 20.");
    r.APIReturnCode = 691;
    r.ErrorData1 = 0;
    EXPECT_EQ(getErrorTunableErrorMessage("ERRORTUNABLE", r),
              "The profile id (0: Unknown) requested in the error tunable command is not supported on "
              "this controller.");
    EXPECT_EQ(errorLog().size(), 4u);
}

TEST(TextOperations, ReplaceAndDottedLabels)
{
    EXPECT_EQ(replace_str("a_b_c", "_", " "), "a b_c");
    EXPECT_EQ(replace_str("abc", "x", "y"), "abc");
    std::string big(5000, 'a');
    EXPECT_EQ(replace_str(big + "X", "X", big).size(), 10000u);
    EXPECT_EQ(append_str("key"), "key" + std::string(46, '.'));
    EXPECT_EQ(append_str(std::string(49, 'k')), std::string(49, 'k'));
}

TEST_F(Logs, TheListingStreamCanBeAFile)
{
    std::string path = world.kernel().root() + "/listing.txt";
    FILE* file = setFilePointer(path.c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(CONFIGOUT, file);
    std::fputs("listed\n", CONFIGOUT);
    std::fclose(file);
    EXPECT_EQ(world.file("/listing.txt"), "listed\n");
    EXPECT_EQ(setFilePointer((world.kernel().root() + "/no/such/folder/x").c_str()), nullptr);
    EXPECT_EQ(CONFIGOUT, nullptr);
    CONFIGOUT = stdout;
}
