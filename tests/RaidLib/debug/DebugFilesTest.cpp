#include "RaidLib/locks/OsThreadLocker.h"
#include "RaidLib/debug/StorDebugInfo.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "platform/Kernel.h"
#include "simulator/kernel/AnswerAlteringKernel.h"
#include "simulator/kernel/KernelOverride.h"
#include "tests/RaidLib/DebugFilesFixture.h"
#include "tests/support/FullDiskKernel.h"
#include "tests/support/HeldLock.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace RaidLibTest {

void DebugFiles::makeFile(const std::string& name, uint64_t size)
{
    sim->addFile("/var/log/" + name, "");
    ASSERT_EQ(::truncate(Platform::path("/var/log/" + name).c_str(), static_cast<off_t>(size)), 0);
}

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::SizeIs;

const char* const DateLine = "[0-9A-F]{4,} \\| (Sun|Mon|Tue|Wed|Thu|Fri|Sat) [0-9]{2}[A-Z][a-z]{2}"
                             "[0-9]{4} \\(tz=-?[0-9]+\\)";
const std::string Prefix = "[0-9A-F]{4,} \\| [0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}  veldran: ";
const std::string Skip(19, ' ');

mode_t modeOf(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

// `count` writers in processes of their own, each ending with what `body`
// returns for its number; all waited for, each to end with 0.
void runWriters(int count, const std::function<int(int writer)>& body)
{
    std::vector<pid_t> writers;
    for (int w = 0; w < count; ++w) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            ::_exit(body(w));
        writers.push_back(child);
    }
    for (pid_t writer : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
}

TEST_F(DebugFiles, TraceFileIsWrittenOnlyWhenItExists)
{
    {
        StorDebugTracer scope(NEXLOR_TYPE_QOR, 0x20, "Nexlor::getSystemConfig()");
        QorTracePrintf("not written");
        sim->addFile("/var/log/qortrace.txt", "");
        QorTracePrintf("not written either: the scope began before the file existed");
    }
    EXPECT_EQ(file("qortrace.txt"), "");
    {
        StorDebugTracer scope(NEXLOR_TYPE_QOR, 0x20, "Nexlor::getSystemConfig()");
        QorTracePrintf("now %s", "traced");
    }
    EXPECT_THAT(lines("qortrace.txt"),
                ElementsAre(MatchesRegex(DateLine), MatchesRegex(Prefix + "Nexlor::getSystemConfig\\(\\) IN"),
                            MatchesRegex(Prefix + "0   now traced"),
                            MatchesRegex(Prefix + "Nexlor::getSystemConfig\\(\\) OUT")));
}

TEST_F(DebugFiles, TraceLinesIndentByEveryOpenScopeButWriteOnlyEnabledMasks)
{
    sim->addFile("/var/log/qortrace.txt", "");
    {
        StorDebugTracer outer(NEXLOR_TYPE_QOR, 0x20, "A::a()");
        StorDebugTracer hidden(NEXLOR_TYPE_UNKNOWN, 0x4020, "B::b()");
        StorDebugTracer inner(static_cast<EnumNexlorType>(15), 0x20, nullptr);
        QorTracePrintf("x=%d", 5);
        QorTracePrintfL2("second level is never written");
        StorTracePrintf(NEXLOR_TYPE_QOR, 0x8020, "nor is this");
    }
    EXPECT_THAT(lines("qortrace.txt"),
                ElementsAre(MatchesRegex(DateLine), MatchesRegex(Prefix + "A::a\\(\\) IN"),
                            MatchesRegex(Prefix + "0   1   \\?\\?\\?\\(\\) IN"),
                            MatchesRegex(Prefix + "0   1   2   x=5"),
                            MatchesRegex(Prefix + "0   1   \\?\\?\\?\\(\\) OUT"),
                            MatchesRegex(Prefix + "A::a\\(\\) OUT")));
}

TEST_F(DebugFiles, DeepScopesRunOutOfMarkers)
{
    sim->addFile("/var/log/qortrace.txt", "");
    std::vector<std::unique_ptr<StorDebugTracer>> scopes;
    for (int i = 0; i < 64; ++i)
        scopes.push_back(std::make_unique<StorDebugTracer>(NEXLOR_TYPE_QOR, 0x4020, "S::s()"));
    QorTracePrintf("deep");
    std::string line = lines("qortrace.txt").at(0);
    EXPECT_THAT(line, ::testing::HasSubstr("8   9   a   "));
    EXPECT_THAT(line, ::testing::EndsWith("Y   Z   |   |   deep"));
    while (!scopes.empty())
        scopes.pop_back();
}

TEST_F(DebugFiles, ErrorEntryListsTheOpenScopes)
{
    sim->addFile("/var/log/qortrace.txt", "");
    {
        StorDebugTracer outer(NEXLOR_TYPE_QOR, 0x20, "Outer::op()");
        StorDebugTracer inner(NEXLOR_TYPE_QOR, 0x4020, "Inner::op()");
        QorErrorPrintf("RaidLib/sub/File.cpp", 42, "*** Bad Parameter: %s, paramValue=%d ***",
                       "pXmlOUT==NULL", 0);
        QorExtraErrorPrintf("detail %d", 7);
    }
    EXPECT_THAT(lines("qorerror.txt"),
                ElementsAre(MatchesRegex(DateLine), MatchesRegex(Prefix + "File.cpp: Line #: 42"),
                            Skip + "Outer::op()", Skip + "    Inner::op()",
                            Skip + "        *** Bad Parameter: pXmlOUT==NULL, paramValue=0 ***",
                            Skip + "        detail 7"));
    EXPECT_EQ(modeOf(Platform::path("/var/log/qorerror.txt")), 0600u);
    auto trace = lines("qortrace.txt");
    ASSERT_THAT(trace, SizeIs(5)) << "the inner scope's mask is never enabled";
    EXPECT_THAT(trace[2], MatchesRegex(Prefix + "0   1   \\*\\*\\* Bad Parameter: pXmlOUT==NULL, paramValue=0 \\*\\*\\*"));
    EXPECT_THAT(trace[3], MatchesRegex(Prefix + "0   1   detail 7"));
}

// Without a trace file, scopes inside scopes still stand in the stack that
// an error entry lists and leave it as they close; a trace file made while
// scopes are open is found by the next outermost scope only.
TEST_F(DebugFiles, NestedScopesWithoutATraceFile)
{
    {
        StorDebugTracer outer(NEXLOR_TYPE_QOR, 0x20, "Outer::op()");
        {
            StorDebugTracer middle(NEXLOR_TYPE_QOR, 0x4020, "Middle::op()");
            StorDebugTracer inner(NEXLOR_TYPE_QOR, 0x8020, "Inner::op()");
            QorErrorPrintf("RaidLib/File.cpp", 1, "first");
        }
        QorErrorPrintf("RaidLib/File.cpp", 2, "second");
        sim->addFile("/var/log/qortrace.txt", "");
        StorDebugTracer late(NEXLOR_TYPE_QOR, 0x20, "Late::op()");
        QorTracePrintf("inside scopes opened before the file");
    }
    {
        StorDebugTracer next(NEXLOR_TYPE_QOR, 0x20, "Next::op()");
        QorTracePrintf("traced");
    }
    EXPECT_THAT(lines("qorerror.txt"),
                ElementsAre(MatchesRegex(DateLine), MatchesRegex(Prefix + "File.cpp: Line #: 1"),
                            Skip + "Outer::op()", Skip + "    Middle::op()", Skip + "        Inner::op()",
                            Skip + "            first", MatchesRegex(DateLine),
                            MatchesRegex(Prefix + "File.cpp: Line #: 2"), Skip + "Outer::op()",
                            Skip + "    second"));
    EXPECT_THAT(lines("qortrace.txt"),
                ElementsAre(MatchesRegex(DateLine), MatchesRegex(Prefix + "Next::op\\(\\) IN"),
                            MatchesRegex(Prefix + "0   traced"), MatchesRegex(Prefix + "Next::op\\(\\) OUT")));
}

TEST_F(DebugFiles, ErrorEntryShowsTheSourceFileName)
{
    struct Case {
        const char* source;
        const char* shown;
    };
    const Case cases[] = {{"a/b/Nexlor", "Nexlor"},
                          {"a\\b\\Methods.cpp", "Methods.cpp"},
                          {"plain.cpp", "plain.cpp"},
                          {nullptr, "???"}};
    for (const Case& c : cases) {
        sim->removePath("/var/log/qorerror.txt");
        StorErrorPrintf(NEXLOR_TYPE_QOR, c.source, 1, "m");
        auto entry = lines("qorerror.txt");
        ASSERT_THAT(entry, SizeIs(3));
        EXPECT_THAT(entry[1], ::testing::EndsWith(std::string(": ") + c.shown + ": Line #: 1"));
        EXPECT_EQ(entry[2], Skip + "m");
    }
}

TEST_F(DebugFiles, ErrorEntriesAppendToTheFileAndNeverGoThroughALink)
{
    sim->addFile("/var/log/qorerror.txt", "earlier\n");
    const std::string longMessage(6000, 'm'); // more than one stream buffer
    QorErrorPrintf("f", 1, "%s", longMessage.c_str());
    QorErrorPrintf("f", 2, "short");
    auto entries = lines("qorerror.txt");
    ASSERT_THAT(entries, SizeIs(7));
    EXPECT_EQ(entries[0], "earlier");
    EXPECT_EQ(entries[3], Skip + longMessage);
    EXPECT_THAT(entries[5], ::testing::EndsWith(": f: Line #: 2"));
    EXPECT_EQ(entries[6], Skip + "short");

    sim->addFile("/etc/passwd", "root\n");
    sim->addSymlink("/var/log/qorerror.txt", "/etc/passwd");
    QorErrorPrintf("f", 3, "through a link");
    EXPECT_EQ(sim->readFile("/etc/passwd"), "root\n");
}

// What a user who may write the debug folder can put at the trace or the
// events file's name: a link to a private file in another folder, or a
// FIFO. Nothing is written through the link nor made beside the file it
// leads to (a lock file there would stop that folder's own tools), and the
// FIFO is neither waited on nor written to.
TEST_F(DebugFiles, TheTraceAndEventsFilesAreOpenedOnlyAsRegularFilesOfTheirOwnName)
{
    const struct {
        const char* name;
        void (*write)();
    } files[] = {
        {"qortrace.txt",
         [] {
             StorDebugTracer scope(NEXLOR_TYPE_QOR, 0x20, "T::t()");
             QorTracePrintf("through the name");
         }},
        {"qorevents.txt", [] { StorEventPrintf(NEXLOR_TYPE_QOR, "<e/>"); }},
    };
    for (const auto& debugFile : files) {
        SCOPED_TRACE(debugFile.name);
        const std::string name = std::string("/var/log/") + debugFile.name;
        const std::string target = std::string("/root/private/") + debugFile.name;
        sim->addDirectory("/root/private");
        sim->addFile(target, "private\n");
        sim->addSymlink(name, target);
        debugFile.write();
        EXPECT_EQ(sim->readFile(target), "private\n");
        EXPECT_FALSE(sim->exists(target + ".lock")) << "a lock file was made beside the link's target";
        EXPECT_FALSE(sim->exists(name + ".lock"));

        ASSERT_EQ(::unlink(Platform::path(name).c_str()), 0);
        ASSERT_EQ(::mkfifo(Platform::path(name).c_str(), 0600), 0);
        const int reader = ::open(Platform::path(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        debugFile.write();
        char got[16];
        EXPECT_LE(::read(reader, got, sizeof got), 0) << "the FIFO was written to";
        ::close(reader);
        ASSERT_EQ(::unlink(Platform::path(name).c_str()), 0);
    }
}

// Another run holding the error file's lock (the runs' lock file beside
// it): the entry waits for it, then goes in and gives the lock up.
TEST_F(DebugFiles, ErrorEntryWaitsForTheRunsLockAndLeavesItFree)
{
    sim->addFile("/var/log/qorerror.txt", "");
    sim->addFile("/var/log/qorerror.txt.lock", "");
    const int holder = ::open(Platform::path("/var/log/qorerror.txt.lock").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    std::thread writer([] { QorErrorPrintf("f", 1, "after the lock"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(file("qorerror.txt"), "") << "nothing is written while another holds the lock";
    ASSERT_EQ(::flock(holder, LOCK_UN), 0);
    writer.join();
    EXPECT_NE(file("qorerror.txt").find("after the lock"), std::string::npos);
    EXPECT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0) << "the entry gave the lock up";
    ::close(holder);
}

// The trace and error files made by hand by the administrator (0644, as
// touch makes them), each locked and kept by a user who may only read them
// (nobody): the runs lock a file of their own beside each, which he cannot
// open, so every line goes in at once.
TEST_F(DebugFiles, AReaderHoldingTheDebugFilesLockedNeitherDelaysNorKeepsOutALine)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's process is started by the administrator only";
    constexpr uid_t Nobody = 65534;
    for (const char* folder : {"", "/var", "/var/log"})
        ASSERT_EQ(::chmod((sim->root() + folder).c_str(), 0755), 0);
    for (const char* name : {"qortrace.txt", "qorerror.txt"}) {
        sim->addFile(std::string("/var/log/") + name, "");
        ASSERT_EQ(::chmod(Platform::path(std::string("/var/log/") + name).c_str(), 0644), 0);
    }
    TestSupport::HeldLock trace(Platform::path("/var/log/qortrace.txt"), Nobody);
    TestSupport::HeldLock error(Platform::path("/var/log/qorerror.txt"), Nobody);
    ASSERT_TRUE(trace.holds() && error.holds());
    const auto start = std::chrono::steady_clock::now();
    {
        StorDebugTracer scope(NEXLOR_TYPE_QOR, 0x20, "Nexlor::getSystemConfig()");
        QorErrorPrintf("f", 1, "an error");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "a reader's lock is not waited for";
    EXPECT_THAT(file("qortrace.txt"), HasSubstr("Nexlor::getSystemConfig() OUT"));
    EXPECT_THAT(file("qorerror.txt"), HasSubstr("an error"));
    for (const char* name : {"qortrace.txt.lock", "qorerror.txt.lock"}) {
        struct stat info {};
        ASSERT_EQ(::lstat(Platform::path(std::string("/var/log/") + name).c_str(), &info), 0) << name;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
        EXPECT_FALSE(TestSupport::HeldLock(Platform::path(std::string("/var/log/") + name), Nobody).holds()) << name;
    }
}

// The runs' lock of the trace file kept by another process: the line
// waits a bounded time, once a run, and every line is then written
// unlocked (none is kept out), and the traced operation goes on.
TEST_F(DebugFiles, ATraceFileWhoseLockIsKeptIsWaitedForABoundedTime)
{
    sim->addFile("/var/log/qortrace.txt", "");
    sim->addFile("/var/log/qortrace.txt.lock", "");
    TestSupport::HeldLock held(Platform::path("/var/log/qortrace.txt.lock"));
    ASSERT_TRUE(held.holds());
    const auto start = std::chrono::steady_clock::now();
    bool ran = false;
    {
        StorDebugTracer scope(NEXLOR_TYPE_QOR, 0x20, "Nexlor::getSystemConfig()");
        QorTracePrintf("inside");
        ran = true;
    }
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(ran);
    EXPECT_GE(took, std::chrono::seconds(9));
    EXPECT_LT(took, std::chrono::seconds(20)) << "one wait, not one a line";
    EXPECT_NE(file("qortrace.txt").find("inside"), std::string::npos) << file("qortrace.txt");
}

// Both of the runs' locks of the trace file kept by other processes (its
// lock file's, and a reader's record lock of the file itself): writers in
// processes of their own wait both out and write at once, unlocked, and
// every line lands whole at the file's end.
TEST_F(DebugFiles, TraceLinesOfRunsAtOnceUnlockedStayWhole)
{
    constexpr int Writers = 16;
    constexpr int Lines = 24;
    sim->addFile("/var/log/qortrace.txt", "");
    sim->addFile("/var/log/qortrace.txt.lock", "");
    TestSupport::HeldLock onLockFile(Platform::path("/var/log/qortrace.txt.lock"));
    TestSupport::HeldLock onRecords(Platform::path("/var/log/qortrace.txt"), ::geteuid(), true);
    ASSERT_TRUE(onLockFile.holds());
    ASSERT_TRUE(onRecords.holds());
    runWriters(Writers, [](int w) {
        StorDebugTracer scope(NEXLOR_TYPE_QOR, 0x20, "T::t()");
        for (int l = 0; l < Lines; ++l)
            QorTracePrintf("writer %d line %d %s", w, l, std::string(200, 'x').c_str());
        return 0;
    });
    const std::vector<std::string> all = lines("qortrace.txt");
    EXPECT_EQ(all.size(), static_cast<size_t>(Writers * (Lines + 3)));
    std::vector<int> seen(Writers * Lines, 0);
    for (const std::string& line : all) {
        int w = -1;
        int l = -1;
        const size_t at = line.find("0   writer ");
        if (at == std::string::npos)
            continue;
        EXPECT_THAT(line, MatchesRegex(Prefix + "0   writer [0-9]+ line [0-9]+ x{200}"));
        if (std::sscanf(line.c_str() + at, "0   writer %d line %d", &w, &l) == 2 && w >= 0 && w < Writers &&
            l >= 0 && l < Lines)
            ++seen[static_cast<size_t>(w * Lines + l)];
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), Writers * Lines) << "every line once";
}

// An entry the error file cannot take whole (a nearly full disk) is taken
// back, the file left as it was, and said once on standard error.
TEST_F(DebugFiles, AnErrorEntryIsWrittenWholeOrNotAtAll)
{
    QorErrorPrintf("f", 1, "first");
    const std::string first = file("qorerror.txt");
    // The next run opens the file on a disk that has filled up since.
    StorDebugDeleteAll();
    doStorDebugInitialization(NEXLOR_TYPE_QOR);
    TestSupport::FullDiskKernel full(sim.kernel(), Platform::path("/var/log/qorerror.txt"), 40);
    testing::internal::CaptureStderr();
    {
        Sim::KernelOverride nearlyFull(full);
        QorErrorPrintf("f", 2, "second, more than the disk still holds");
        QorErrorPrintf("f", 3, "third");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "no message shown anywhere";
    EXPECT_EQ(file("qorerror.txt"), first);
    QorErrorPrintf("f", 4, "fourth");
    EXPECT_THAT(lines("qorerror.txt"), SizeIs(6));
    EXPECT_EQ(lines("qorerror.txt").back(), Skip + "fourth");
}

// Writers in processes of their own under a file-size limit: the error
// file holds whole entries only, and the entries left out are said
// nowhere.
TEST_F(DebugFiles, ManyWritersUnderAFileSizeLimitLeaveWholeEntries)
{
    constexpr int Writers = 16;
    constexpr int Entries = 40;
    constexpr rlim_t Limit = 32768; // about half of what they write
    runWriters(Writers, [](int w) {
        const std::string err = Platform::path("/var/log/writer-" + std::to_string(w) + ".err");
        const int to = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const rlimit limit{Limit, Limit};
        // A write that begins at the limit fails (EFBIG) rather than
        // stopping the writer.
        if (to < 0 || ::dup2(to, 2) < 0 || ::signal(SIGXFSZ, SIG_IGN) == SIG_ERR ||
            ::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 3;
        for (int e = 0; e < Entries; ++e)
            QorErrorPrintf("f", e, "writer %d entry %d %s", w, e, std::string(e % 7 * 11, 'x').c_str());
        return 0;
    });
    const std::string text = file("qorerror.txt");
    EXPECT_LE(text.size(), Limit);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << "no entry cut";
    const std::vector<std::string> all = lines("qorerror.txt");
    ASSERT_EQ(all.size() % 3, 0u);
    EXPECT_LT(all.size() / 3, static_cast<size_t>(Writers * Entries)) << "the limit was reached";
    for (size_t at = 0; at < all.size(); at += 3) {
        EXPECT_THAT(all[at], MatchesRegex(DateLine));
        EXPECT_THAT(all[at + 1], MatchesRegex(Prefix + "f: Line #: [0-9]+"));
        EXPECT_THAT(all[at + 2], MatchesRegex(Skip + "writer [0-9]+ entry [0-9]+ x*"));
    }
    for (int w = 0; w < Writers; ++w)
        EXPECT_EQ(file("writer-" + std::to_string(w) + ".err"), "") << "writer " << w;
}

// An error file already at the process's file-size limit, the limit's
// signal at its default (as a shell's limit leaves it): the first write
// of an entry is not tried, so the writer is not stopped; the file is as
// it was, and nothing is said.
TEST_F(DebugFiles, AnErrorFileAtTheFileSizeLimitStopsNoWriter)
{
    constexpr rlim_t Limit = 4096;
    makeFile("qorerror.txt", Limit);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string err = Platform::path("/var/log/writer.err");
        const int to = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const rlimit limit{Limit, Limit};
        if (to < 0 || ::dup2(to, 2) < 0 || ::signal(SIGXFSZ, SIG_DFL) == SIG_ERR ||
            ::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(3);
        QorErrorPrintf("f", 1, "an entry past the limit");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(file("qorerror.txt"), std::string(Limit, '\0'));
    EXPECT_EQ(file("writer.err"), "");
}

// The opens of one file name, by its path or by its name in a folder
// held open (the writer of the program's own names opens it there).
class OpenCount : public Sim::AnswerAlteringKernel {
public:
    explicit OpenCount(const std::string& path)
        : Sim::AnswerAlteringKernel([](unsigned long, const std::vector<Sim::AnswerSpan>&) {}), path_(path),
          name_(path.substr(path.rfind('/') + 1))
    {
    }
    int open(const std::string& path, int flags, mode_t mode) override
    {
        opens += path == path_ ? 1 : 0;
        return Sim::AnswerAlteringKernel::open(path, flags, mode);
    }
    int openAt(int folder, const std::string& name, int flags, mode_t mode) override
    {
        opens += name == name_ ? 1 : 0;
        return Sim::AnswerAlteringKernel::openAt(folder, name, flags, mode);
    }
    int opens = 0;

private:
    std::string path_;
    std::string name_;
};

TEST_F(DebugFiles, SizeLimitsOfErrorAndTraceFiles)
{
    makeFile("qorerror.txt", StorDebugInfo::ErrorFileLimit);
    makeFile("qortrace.txt", StorDebugInfo::TraceFileLimit);
    OpenCount counted(Platform::path("/var/log/qorerror.txt"));
    {
        Sim::KernelOverride counting(counted);
        StorDebugTracer scope(NEXLOR_TYPE_QOR, 0x20, "T::t()");
        QorErrorPrintf("f", 1, "first");  // written: the file held at most the limit
        QorErrorPrintf("f", 2, "second"); // dropped: now it is larger
        for (int more = 3; more < 10; ++more)
            QorErrorPrintf("f", more, "more");
    }
    EXPECT_EQ(counted.opens, 1) << "a full error file measured once a run";
    EXPECT_NE(file("qorerror.txt").find("first"), std::string::npos);
    EXPECT_EQ(file("qorerror.txt").find("second"), std::string::npos);
    std::string trace = file("qortrace.txt");
    EXPECT_NE(trace.find("second"), std::string::npos) << "the trace copy is still written";

    makeFile("qortrace.txt", StorDebugInfo::TraceFileLimit + 1);
    {
        StorDebugTracer scope(NEXLOR_TYPE_QOR, 0x20, "T::t()");
    }
    EXPECT_EQ(osFileWriter::Size(Platform::path("/var/log/qortrace.txt").c_str()),
              StorDebugInfo::TraceFileLimit + 1);
}

TEST_F(DebugFiles, EventTextsAreAppendedAsDataUntilTheLimit)
{
    StorEventPrintf(NEXLOR_TYPE_QOR, "<e/>");
    EXPECT_FALSE(exists("qorevents.txt")) << "the events file is never created";

    sim->addFile("/var/log/qorevents.txt", "");
    StorEventPrintf(NEXLOR_TYPE_QOR, "<e n=\"100%s\"/>\n");
    StorEventPrintf(NEXLOR_TYPE_UNKNOWN, "<f/>");
    EXPECT_EQ(file("qorevents.txt"), "<e n=\"100%s\"/>\n<f/>");

    makeFile("qorevents.txt", StorDebugInfo::EventFileLimit);
    StorDebugDeleteAll(); // a fresh context opens the file anew
    doStorDebugInitialization(NEXLOR_TYPE_QOR);
    StorEventPrintf(NEXLOR_TYPE_QOR, "ab");   // written at 10,485,759 bytes
    StorEventPrintf(NEXLOR_TYPE_QOR, "cd");   // the stop marker instead
    StorEventPrintf(NEXLOR_TYPE_QOR, "ef");   // nothing
    std::string text = file("qorevents.txt");
    const std::string marker = "<!-- File size limit exceeded.  Event logging stopped. -->\n";
    EXPECT_EQ(text.size(), StorDebugInfo::EventFileLimit + 2 + marker.size());
    EXPECT_EQ(text.substr(StorDebugInfo::EventFileLimit), "ab" + marker);
}

TEST_F(DebugFiles, ConfigurationFileIsReplacedByEachWrite)
{
    StorConfigPrintf(NEXLOR_TYPE_QOR, "<System a=\"1\"/>");
    StorConfigPrintf(static_cast<EnumNexlorType>(15), "<System b=\"100%d\"/>");
    EXPECT_THAT(lines("qorconfig.xml"),
                ElementsAre("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>",
                            MatchesRegex("<!-- (Sun|Mon|Tue|Wed|Thu|Fri|Sat) [0-9]{2}[A-Z][a-z]{2}"
                                         "[0-9]{4} \\(tz=-?[0-9]+\\) -->"),
                            MatchesRegex("<!-- [0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}  veldran: -->"),
                            "<System b=\"100%d\"/>"));
    EXPECT_EQ(modeOf(Platform::path("/var/log/qorconfig.xml")), 0600u)
        << "the configuration is readable by its owner only";
}

// What stands at the configuration file's name and is no regular file of
// its own is refused unopened: a link to nothing makes no file where it
// points, a link to a file leaves that file alone, a pipe is neither
// written nor waited on.
TEST_F(DebugFiles, TheConfigurationFileIsNeverWrittenThroughALinkNorIntoAPipe)
{
    const std::string config = Platform::path("/var/log/qorconfig.xml");
    sim->addDirectory("/etc");
    ASSERT_EQ(::symlink(Platform::path("/etc/made.xml").c_str(), config.c_str()), 0);
    StorConfigPrintf(NEXLOR_TYPE_QOR, "<System/>");
    EXPECT_FALSE(sim->exists("/etc/made.xml"));

    sim->addFile("/etc/passwd", "root\n");
    ASSERT_EQ(::unlink(config.c_str()), 0);
    ASSERT_EQ(::symlink(Platform::path("/etc/passwd").c_str(), config.c_str()), 0);
    StorConfigPrintf(NEXLOR_TYPE_QOR, "<System/>");
    EXPECT_EQ(sim->readFile("/etc/passwd"), "root\n");

    ASSERT_EQ(::unlink(config.c_str()), 0);
    ASSERT_EQ(::mkfifo(config.c_str(), 0600), 0);
    // Held open here, so that a writer would not wait but leave its bytes.
    const int pipe = ::open(config.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(pipe, 0);
    StorConfigPrintf(NEXLOR_TYPE_QOR, "<System/>");
    char back[16];
    EXPECT_EQ(::read(pipe, back, sizeof back), -1) << "nothing was written into the pipe";
    ::close(pipe);
}

TEST_F(DebugFiles, ContextsLiveByTheirCounts)
{
    doStorDebugInitialization(NEXLOR_TYPE_QOR);
    doStorDebugCleanup(NEXLOR_TYPE_QOR);
    doStorDebugCleanup(NEXLOR_TYPE_QOR); // one cleanup for each initialisation
    EXPECT_NE(storDebugInfo[NEXLOR_TYPE_QOR], nullptr) << "family 9 outlives its cleanups";

    const auto family5 = static_cast<EnumNexlorType>(5);
    doStorDebugInitialization(family5);
    doStorDebugInitialization(family5);
    doStorDebugCleanup(family5);
    EXPECT_NE(storDebugInfo[5], nullptr);
    doStorDebugCleanup(family5);
    EXPECT_EQ(storDebugInfo[5], nullptr);
    doStorDebugInitialization(static_cast<EnumNexlorType>(15));
    doStorDebugCleanup(static_cast<EnumNexlorType>(15));

    doStorDebugInitialization(static_cast<EnumNexlorType>(3));
    StorErrorPrintf(static_cast<EnumNexlorType>(3), "f", 1, "reserved family");
    EXPECT_TRUE(exists("unkerror.txt"));

    StorDebugDeleteAll();
    EXPECT_EQ(storDebugInfo[NEXLOR_TYPE_QOR], nullptr);
    QorErrorPrintf("f", 1, "no context: nothing happens");
}

TEST_F(DebugFiles, DisabledLogsStopTracersAndLibraryErrors)
{
    StorDebugInfo* context = storDebugInfo[NEXLOR_TYPE_QOR];
    StorDebugTracer before(NEXLOR_TYPE_QOR, 0x20, "Before::op()");
    disableDebugLog = true;
    {
        StorDebugTracer after(NEXLOR_TYPE_QOR, 0x20, "After::op()");
        EXPECT_EQ(after.debugInfo, nullptr);
        EXPECT_EQ(context->traceDepth(), 1u);
        QorErrorPrintf("f", 1, "dropped");
        QorExtraErrorPrintf("dropped too");
    }
    EXPECT_EQ(context->traceDepth(), 1u);
    EXPECT_FALSE(exists("qorerror.txt"));
    StorErrorPrintf(NEXLOR_TYPE_QOR, "f", 1, "still written");
    EXPECT_NE(file("qorerror.txt").find("still written"), std::string::npos);
}

TEST_F(DebugFiles, TracedOperationsOfOneFamilyRunOneThreadAtATime)
{
    std::atomic<bool> entered{false};
    auto scope = std::make_unique<StorDebugTracer>(NEXLOR_TYPE_QOR, 0x20, "Main::op()");
    auto inner = std::make_unique<StorDebugTracer>(NEXLOR_TYPE_QOR, 0x4020, "Main::inner()");
    std::thread other([&] {
        StorDebugTracer theirs(NEXLOR_TYPE_QOR, 0x20, "Other::op()");
        entered = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(entered);
    inner.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(entered) << "the outer scope still holds the lock";
    scope.reset();
    other.join();
    EXPECT_TRUE(entered);
    EXPECT_EQ(storDebugInfo[NEXLOR_TYPE_QOR]->traceDepth(), 0u);
    osThreadLocker* lock = StorDebugTraceLock(NEXLOR_TYPE_QOR);
    std::atomic<bool> free{false};
    std::thread probe([&] {
        free = lock->TryLock();
        if (free)
            lock->UnLock();
    });
    probe.join();
    EXPECT_TRUE(free) << "every level the scopes took is given up";
}

} // namespace
} // namespace RaidLibTest
