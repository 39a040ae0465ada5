#include "fsaapi/ctrequests/adapter/CtAdapterRequests.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/base/tracing/FsaApiFibDebugger.h"
#include "fsaapi/base/tracing/FsaCodeNames.h"
#include "fsaapi/base/tracing/FsaEnableDebugLogs.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "tests/support/FreedSecretScan.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <future>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The part of a call-trace line after its thread and time.
std::string body(const std::string& line)
{
    const size_t second = line.find(" | ", line.find(" | ") + 3);
    return second == std::string::npos ? line : line.substr(second + 3);
}

// Runs `check` in a child process (process-wide trace state stays
// untouched here) and returns its exit code.
int inChild(const std::function<int()>& check)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(check());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class TraceLogTest : public ::testing::Test {
protected:
    std::string callTrace() { return sim->exists("/var/log/fsaapi.txt") ? sim->readFile("/var/log/fsaapi.txt") : ""; }

    Sim::Environment sim;
};

// A run without the file writes nothing and makes no file; a run that
// finds it traces every call with its nesting.
TEST_F(TraceLogTest, CallsAreTracedOnlyInARunThatFindsTheFileWithTheirNesting)
{
    {
        Sim::Environment without;
        { FsaApiEntryExit untraced("FsaUntraced"); }
        EXPECT_FALSE(without->exists("/var/log/fsaapi.txt"));
    }
    sim->addFile("/var/log/fsaapi.txt", "");
    {
        FsaApiEntryExit outer("FsaPublicCall");
        { FsaApiEntryExit first("CT_First"); }
        {
            FsaApiEntryExit second("CT_Second");
            second.logToFileV("[throw] CT_Second :%d", 37);
        }
    }
    const std::vector<std::string> lines = linesOf(callTrace());
    const std::vector<std::string> expected = {
        " FsaPublicCall In",      "   CT_First In",  "   CT_First Out", "   CT_Second In",
        "     CT_Second [throw] CT_Second :37", "   CT_Second Out", " FsaPublicCall Out"};
    ASSERT_EQ(lines.size(), expected.size()) << callTrace();
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(body(lines[i]), expected[i]) << lines[i];
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("[0-9A-F]{4,} \\| \\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\| .*")))
        << lines[0];

    sim->removePath("/var/log/fsaapi.txt");
    { FsaApiEntryExit gone("FsaAfterRemoval"); }
    EXPECT_FALSE(sim->exists("/var/log/fsaapi.txt"));
}

// The files are looked up once a run, at its first trace line: a file
// made during a run is written from the next run on, and one removed
// during a run is not made again (a file put in its place gets nothing
// from that run).
TEST_F(TraceLogTest, ATraceSwitchedDuringARunTakesEffectFromTheNextRun)
{
    {
        FsaApiEntryExit outer("FsaBeforeTheFile");
        sim->addFile("/var/log/fsaapi.txt", "");
        { FsaApiEntryExit inner("CT_DuringTheRun"); }
        outer.logToFile("free line");
    }
    { FsaApiEntryExit later("FsaLaterInTheRun"); }
    EXPECT_EQ(callTrace(), "");
    {
        Sim::Environment next;
        next->addFile("/var/log/fsaapi.txt", "");
        {
            FsaApiEntryExit outer("FsaWithTheFile");
            next->removePath("/var/log/fsaapi.txt");
            { FsaApiEntryExit inner("CT_AfterRemoval"); }
        }
        EXPECT_FALSE(next->exists("/var/log/fsaapi.txt"));
        next->addFile("/var/log/fsaapi.txt", "");
        { FsaApiEntryExit again("FsaAfterTheNewFile"); }
        EXPECT_EQ(next->readFile("/var/log/fsaapi.txt"), "");
    }
    Sim::Environment last;
    last->addFile("/var/log/fsaapi.txt", "");
    { FsaApiEntryExit call("FsaNextRun"); }
    const std::vector<std::string> lines = linesOf(last->readFile("/var/log/fsaapi.txt"));
    ASSERT_EQ(lines.size(), 2u) << last->readFile("/var/log/fsaapi.txt");
    EXPECT_EQ(body(lines[0]), " FsaNextRun In");
}

// The files are those under the root of the kernel in use, also when it
// changes between calls and back again.
TEST_F(TraceLogTest, TheTraceFilesAreThoseOfTheCurrentRoot)
{
    sim->addFile("/var/log/fsaapi.txt", "");
    { FsaApiEntryExit first("FsaFirstRoot"); }
    {
        Sim::Environment other;
        other->addFile("/var/log/fsaapi.txt", "");
        { FsaApiEntryExit second("FsaSecondRoot"); }
        const std::vector<std::string> lines = linesOf(other->readFile("/var/log/fsaapi.txt"));
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(body(lines[0]), " FsaSecondRoot In");
    }
    { FsaApiEntryExit again("FsaFirstRootAgain"); }
    const std::vector<std::string> lines = linesOf(callTrace());
    ASSERT_EQ(lines.size(), 4u) << callTrace();
    EXPECT_EQ(body(lines[0]), " FsaFirstRoot In");
    EXPECT_EQ(body(lines[2]), " FsaFirstRootAgain In");
}

// What a user who may write /var/log can put at a trace file's name: a
// link to a private file in another folder, or a FIFO no one reads. The
// run goes on at once (a write to the FIFO would stop it, no one reading),
// and nothing is written through the link.
TEST_F(TraceLogTest, TheTraceFilesAreTakenOnlyAsRegularFilesOfTheirOwnName)
{
    const struct {
        const char* name;
        void (*write)();
    } files[] = {
        {"/var/log/fsaapi.txt",
         [] {
             FsaApiEntryExit call("FsaThroughTheName");
             FsaDebugPrintf("%s", "free line");
         }},
        {"/var/log/fsafibs.txt",
         [] {
             std::vector<unsigned char> fib(FSA_FIB_SIZE, 0);
             fib[FIB_COMMAND] = 500 & 0xFF;
             fib[FIB_COMMAND + 1] = 500 >> 8;
             { FsaApiFibDebugger trace(fib.data(), static_cast<uint32_t>(fib.size())); }
             SetFibDebug(true, "Scan");
         }},
    };
    for (const auto& traceFile : files) {
        SCOPED_TRACE(traceFile.name);
        {
            Sim::Environment run;
            run->addDirectory("/root/private");
            run->addFile("/root/private/trace", "private\n");
            run->addSymlink(traceFile.name, "/root/private/trace");
            traceFile.write();
            EXPECT_EQ(run->readFile("/root/private/trace"), "private\n");
        }
        Sim::Environment run;
        const std::string fifo = Platform::path(traceFile.name);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        std::future<void> done = std::async(std::launch::async, traceFile.write);
        const bool atOnce = done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        EXPECT_TRUE(atOnce) << "the FIFO held the run";
        if (!atOnce) {
            // A reader lets an open that waits go on, so that the run ends.
            const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            done.wait();
            ::close(reader);
        }
    }
}

TEST_F(TraceLogTest, AnEleventhThreadWritesWithoutIndentation)
{
    sim->addFile("/var/log/fsaapi.txt", "");
    const std::string root = sim->root();
    EXPECT_EQ(inChild([&] {
        // Eleven live threads each write a nested pair, one after the other;
        // the ten slots run out before the last.
        std::promise<void> finish;
        std::shared_future<void> finished = finish.get_future().share();
        std::vector<std::thread> threads;
        std::vector<std::promise<void>> writes(11);
        for (int i = 0; i < 11; ++i) {
            std::promise<void>& written = writes[i];
            std::future<void> done = written.get_future();
            threads.emplace_back([i, finished, &written] {
                {
                    FsaApiEntryExit outer("Outer");
                    FsaApiEntryExit inner(("Inner" + std::to_string(i)).c_str());
                }
                written.set_value();
                finished.wait();
            });
            done.wait();
        }
        finish.set_value();
        for (std::thread& thread : threads)
            thread.join();
        const std::string text = Sim::active().readFile("/var/log/fsaapi.txt");
        bool someIndented = false;
        for (const std::string& line : linesOf(text))
            someIndented = someIndented || body(line) == "   Inner0 In";
        const bool lastFlat = text.find("|  Inner10 In") != std::string::npos;
        return someIndented && lastFlat ? 0 : 1;
    }), 0);
}

TEST_F(TraceLogTest, FibLinesNameCommandSubcommandAndResult)
{
    {
        Sim::Environment without;
        FsaTestAdapter adapter(without.kernel());
        CT_GetContainerCount(adapter.context.get(), nullptr, nullptr, nullptr, nullptr, 0);
        EXPECT_FALSE(without->exists("/var/log/fsafibs.txt"));
    }
    sim->addFile("/var/log/fsafibs.txt", "");
    FsaTestAdapter adapter(sim.kernel());
    const uint32_t before = FsaFibDebugCounter();
    CT_GetContainerCount(adapter.context.get(), nullptr, nullptr, nullptr, nullptr, 0);
    const std::string text = sim->readFile("/var/log/fsafibs.txt");
    EXPECT_TRUE(std::regex_match(text, std::regex("\\d\\d:\\d\\d:\\d\\d\\.\\d{3} ContainerCommand\\(500\\) - "
                                                  "CT_GET_CONTAINER_COUNT\\(4\\), ST_OK\\(0\\) "
                                                  "\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\n")))
        << text;
    EXPECT_EQ(FsaFibDebugCounter(), before + 1);

    SetFibDebug(false, nullptr);
    SetFibDebug(true, "Scan");
    EXPECT_EQ(FsaFibDebugCounter(), 0u);
    const std::string dashes(56, '-');
    EXPECT_NE(sim->readFile("/var/log/fsafibs.txt").find(dashes + "\nScan, # Fibs = 0\n" + dashes + "\n"),
              std::string::npos);
}

// Every FIB command the adapters take is named in the FIB trace, the
// backup-unit, power-backup, internal-log, PCIe and expander requests too;
// a number that is no command stays unnamed.
TEST_F(TraceLogTest, FibLinesNameEveryCommand)
{
    sim->addFile("/var/log/fsafibs.txt", "");
    const struct {
        uint16_t command;
        const char* named;
    } cases[] = {{913, "BackupUnitOperation(913)"},  {919, "PciSerdesRequest(919)"},
                 {910, "SasExpanderRequest(910)"},   {916, "RequestPowerBackupInfo(916)"},
                 {911, "InternalLogInfoRequest(911)"}, {918, "HardwareLogRequest(918)"},
                 {908, "AtaPassThruFIB(908)"},       {999, "Unknown(999)"}};
    for (const auto& c : cases) {
        std::vector<unsigned char> fib(FSA_FIB_SIZE, 0);
        fib[FIB_COMMAND] = static_cast<unsigned char>(c.command & 0xFF);
        fib[FIB_COMMAND + 1] = static_cast<unsigned char>(c.command >> 8);
        { FsaApiFibDebugger trace(fib.data(), static_cast<uint32_t>(fib.size())); }
        const std::vector<std::string> lines = linesOf(sim->readFile("/var/log/fsafibs.txt"));
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find(std::string(" ") + c.named + " - "), std::string::npos) << lines.back();
    }
}

// The FIB trace reads the request's names from a copy it overwrites at
// once, and keeps only the command word: a trace made on the heap over a
// FIB that carries a password frees no block holding it, and its line
// names the command without the data.
TEST_F(TraceLogTest, TheFibTraceKeepsAndFreesNoCopyOfTheRequestsData)
{
    if (!TestSupport::FreedSecretScan::available())
        GTEST_SKIP() << "needs a sanitizer's allocator hooks";
    sim->addFile("/var/log/fsafibs.txt", "");
    std::vector<unsigned char> fib(FSA_FIB_SIZE, 0);
    fib[FIB_COMMAND] = 500 & 0xFF;
    fib[FIB_COMMAND + 1] = 500 >> 8;
    std::string secret = "Fib#Pw";
    while (secret.size() < 40)
        secret += static_cast<char>('a' + std::rand() % 26);
    std::copy(secret.begin(), secret.end(), fib.begin() + FSA_FIB_HEADER_SIZE + 8);
    {
        TestSupport::FreedSecretScan scan({secret});
        auto trace = std::make_unique<FsaApiFibDebugger>(fib.data(), static_cast<uint32_t>(fib.size()));
        trace.reset();
        EXPECT_EQ(scan.found(), 0u);
    }
    const std::string text = sim->readFile("/var/log/fsafibs.txt");
    EXPECT_NE(text.find("ContainerCommand(500)"), std::string::npos) << text;
    EXPECT_EQ(text.find(secret), std::string::npos);
}

TEST_F(TraceLogTest, DisabledLogsWriteNothingEvenWhenTheFilesExist)
{
    sim->addFile("/var/log/fsaapi.txt", "");
    sim->addFile("/var/log/fsafibs.txt", "");
    FsaTestAdapter adapter(sim.kernel());
    EXPECT_EQ(inChild([&] {
        if (FsaDisableDebugLogs() != FSA_STS_SUCCESS)
            return 1;
        CT_GetContainerCount(adapter.context.get(), nullptr, nullptr, nullptr, nullptr, 0);
        FsaDebugPrintf("%s", "text");
        SetFibDebug(true, "x");
        return Sim::active().readFile("/var/log/fsaapi.txt").empty() &&
                       Sim::active().readFile("/var/log/fsafibs.txt").empty()
                   ? 0
                   : 1;
    }), 0);
}

// A call that began while the logs were turned off, and during which they
// are turned on again, writes its last line under its own name.
TEST_F(TraceLogTest, LogsTurnedOnAgainDuringACallWriteTheCallsName)
{
    sim->addFile("/var/log/fsaapi.txt", "");
    EXPECT_EQ(inChild([&] {
        FsaDisableDebugLogs();
        {
            FsaApiEntryExit call("FsaAcrossTheSwitch");
            FsaEnableDebugLogs();
        }
        const std::vector<std::string> lines = linesOf(Sim::active().readFile("/var/log/fsaapi.txt"));
        return lines.size() == 1 && body(lines[0]) == " FsaAcrossTheSwitch Out" ? 0 : 1;
    }), 0);
}

TEST(CodeNameTest, SampledNamesAndFallbacks)
{
    EXPECT_STREQ(FSA_API_XLATE_FIB_CMD(500), "ContainerCommand");
    EXPECT_STREQ(FSA_API_XLATE_FIB_CMD(908), "AtaPassThruFIB");
    EXPECT_STREQ(FSA_API_XLATE_FIB_CMD(999), "Unknown");
    EXPECT_STREQ(FSA_API_XLATE_CT_SUBCMD(0), "CT_Null");
    EXPECT_STREQ(FSA_API_XLATE_CT_SUBCMD(249), "CT_GET_LOGDEV_SEGMENT64_LIST");
    EXPECT_STREQ(FSA_API_XLATE_CT_SUBCMD(257), "CT_SET_WEAROUT_PARAMS");
    EXPECT_STREQ(FSA_API_XLATE_CT_SUBCMD(258), "CT_UNKNOWN");
    EXPECT_STREQ(FSA_API_XLATE_CT_SUBCMD(0xFFFFFFFF), "CT_UNKNOWN");
    EXPECT_STREQ(FSA_API_XLATE_CTVM_SUBCMD(23), "VM_SasNvsramAccess");
    EXPECT_STREQ(FSA_API_XLATE_CTVM_SUBCMD(24), "MAX_VMCOMMAND_NUM");
    EXPECT_STREQ(FSA_API_XLATE_CTVM_SUBCMD(30), "MAX_VMCOMMAND_NUM");
    EXPECT_STREQ(FSA_API_XLATE_CT_RESULTS(10011), "ST_STALEACL");
    EXPECT_STREQ(FSA_API_XLATE_IOCTL_SUBCMD(128), "IdentifyDisk");
    EXPECT_STREQ(FSA_API_XLATE_IOCTL_SUBCMD(14), "Unknown");
    EXPECT_STREQ(FSA_API_XLATE_EM_SUBCMD(16385), "EM_SUB_SCSI_READ_BUFFER");
    EXPECT_STREQ(FSA_API_XLATE_EM_CMD(100), "EM_SCSI");
    EXPECT_STREQ(FSA_API_XLATE_CL_SUBCMD(768), "CQ_QUORUM_OP");
    EXPECT_STREQ(FSA_API_XLATE_CL_RESULTS(26), "CL_STATUS_LAST");
    EXPECT_STREQ(FSA_API_XLATE_AIF_SUBCMD(111), "AifReqTerminatePendJob");
    EXPECT_STREQ(FSA_API_XLATE_AIF_RESULTS(0), "Unknown");
}

} // namespace
