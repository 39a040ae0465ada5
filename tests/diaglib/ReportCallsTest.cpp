// The library's report calls over simulated framework controllers: the
// device list a job gets, the archive of a job on the caller's thread and
// what later jobs leave of it, the progress states around a job on the
// report thread (running, generated, cancelled while collecting), a
// refused second start, the formatted renderings, the error report and the
// serial-output logs.
#include "common/streams/OutputStreamToBuffer.h"
#include "diaglib/DeviceClasses.h"
#include "diaglib/SDLCalls.h"
#include "diaglib/SDLGlobals.h"
#include "diaglib/SDLReportCalls.h"
#include "tests/diaglib/LibraryMachine.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace DiagLibTest;
using KVXSDL_PRIVATE::SDLGlobals;
namespace M = Sim::Machines;

constexpr const char* kSerialFolder = "/var/spool/baldren/qorvell/registry/serial_output/";

std::string archiveBytes()
{
    Common::OutputStreamToBuffer out;
    KVXSDL::SDLGetCompleteReportContents(out);
    return out.buffer();
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// python3's zipfile reads the archive undamaged; its member names, one a
// line, or "BAD" when it cannot. With `extract` that member's bytes go to
// `extracted`.
std::string zipMembers(const TestSupport::ScratchDir& scratch, const std::string& archive,
                       const std::string& extract = std::string())
{
    const std::string zip = scratch.write("report.zip", archive);
    const std::string names = scratch.path("names.txt");
    const std::string script =
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "bad = z.testzip() is not None\n"
        "open(sys.argv[2], 'w').write('BAD' if bad else ''.join(n + '\\n' for n in z.namelist()))\n"
        "if sys.argv[3]: open(sys.argv[4], 'wb').write(z.read(sys.argv[3]))\n";
    const std::string scriptPath = scratch.write("members.py", script);
    const std::string command = "python3 '" + scriptPath + "' '" + zip + "' '" + names + "' '" + extract + "' '" +
                                scratch.path("extracted") + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return "BAD";
    return fileText(names);
}

// Holds the report thread at its next BMIC exchange once `when` holds,
// until released; the test thread makes no exchange meanwhile.
class JobGate {
public:
    explicit JobGate(Sim::Kernel& kernel) : kernel_(kernel)
    {
        kernel_.watchIoctls([this](const std::string&, unsigned long) { pass(); });
    }
    ~JobGate()
    {
        release();
        kernel_.watchIoctls(nullptr);
    }

    enum class At { Collecting, WritingArchive };
    // Lets a held thread go on and holds the next one at `at`.
    void holdWhen(At at)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        at_ = at;
        armed_ = true;
        held_ = false;
        ++generation_;
        changed_.notify_all();
    }
    bool waitUntilHeld()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(60), [this] { return held_; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        armed_ = false;
        held_ = false;
        ++generation_;
        changed_.notify_all();
    }

private:
    void pass()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!armed_ || held_)
            return;
        const KVXSDL_PRIVATE::SDReportHelper& helper = KVXSDL_PRIVATE::ReportHelper();
        if (!helper.jobRunningNow() || helper.reportGeneratedNow() != (at_ == At::WritingArchive))
            return;
        held_ = true;
        const unsigned generation = generation_;
        changed_.notify_all();
        changed_.wait_for(lock, std::chrono::seconds(60), [&] { return generation_ != generation; });
    }

    Sim::Kernel& kernel_;
    std::mutex mutex_;
    std::condition_variable changed_;
    At at_ = At::Collecting;
    bool armed_ = false;
    bool held_ = false;
    unsigned generation_ = 0;
};

// Counts the completion callbacks of threaded jobs.
struct Completions {
    std::mutex mutex;
    std::condition_variable done;
    int count = 0;

    static void callback(void* data)
    {
        auto* self = static_cast<Completions*>(data);
        std::lock_guard<std::mutex> lock(self->mutex);
        ++self->count;
        self->done.notify_all();
    }
    bool waitFor(int n)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return done.wait_for(lock, std::chrono::seconds(120), [&] { return count >= n; });
    }
};

class ReportCalls : public LibraryMachine {
protected:
    // Builds the controllers, opens the library and selects the first one.
    std::vector<std::string> open(const std::vector<M::ControllerSpec>& controllers)
    {
        build(controllers);
        EXPECT_TRUE(KVXSDL::SDLInitialize(false, false, true, "2.20.3.5"));
        Common::vector<std::string> listed = KVXSDL::SDLEnumerateDiagDevices(KVXSDL::SDLClassAllDevices);
        std::vector<std::string> ids(listed.begin(), listed.end());
        if (!ids.empty()) {
            EXPECT_TRUE(KVXSDL::SDLSelectDiagDevice(ids[0]));
        }
        return ids;
    }
};

TEST_F(ReportCalls, DeviceListJoinsTheSelectionInOrder)
{
    EXPECT_EQ("", KVXSDL::SelectedDeviceList());
    SDLGlobals.m_selectedDevices.push_back("5001438000000001");
    EXPECT_EQ("5001438000000001", KVXSDL::SelectedDeviceList());
    SDLGlobals.m_selectedDevices.push_back("PSIM0A2000");
    EXPECT_EQ("5001438000000001,PSIM0A2000", KVXSDL::SelectedDeviceList());
}

TEST_F(ReportCalls, InlineJobLeavesOneArchiveThatLaterJobsWithoutOneKeep)
{
    open({frameworkController("Stellix A1", "PSIM0A1000")});
    TestSupport::ScratchDir scratch;
    EXPECT_EQ("", archiveBytes());

    ASSERT_TRUE(KVXSDL::SDLBeginKWTReport(true, nullptr, nullptr));
    const std::string archive = archiveBytes();
    const std::string members = zipMembers(scratch, archive, "KWTReport.txt");
    EXPECT_EQ("KWTReport.htm\nKWTReport.txt\nKWTReport.xml\nreport.checksum\n", members);
    // Closed once, written again byte for byte.
    EXPECT_EQ(archive, archiveBytes());
    // The text rendering is the archive's text member; other types render
    // nothing.
    const std::string text = KVXSDL::SDLGetFormattedReportContents(KVXSDL::DIAG_OUTPUT_TEXT);
    EXPECT_NE(std::string::npos, text.find("Stellix A1"));
    EXPECT_EQ(fileText(scratch.path("extracted")), text);
    EXPECT_EQ("", KVXSDL::SDLGetFormattedReportContents(static_cast<KVXSDL::EDiagOutputType>(4)));
    EXPECT_EQ(0u, KVXSDL::SDLGetFormattedReportContents(KVXSDL::DIAG_OUTPUT_XML).find("<?xml version=\"1.0\""));

    // A configuration-data job and a job asked for no archive keep it.
    ASSERT_TRUE(KVXSDL::SDLBeginRISReport(nullptr, nullptr));
    EXPECT_EQ(archive, archiveBytes());
    ASSERT_TRUE(KVXSDL::SDLBeginSSDReport(false, nullptr, nullptr));
    EXPECT_EQ(archive, archiveBytes());
    // The wear report's archive replaces it.
    ASSERT_TRUE(KVXSDL::SDLBeginSSDReport(true, nullptr, nullptr));
    EXPECT_EQ("WendleWearGaugeReport.txt\nWendleWearGaugeReport.htm\nWendleWearGaugeReport.json\nreport.checksum\n",
              zipMembers(scratch, archiveBytes()));
    EXPECT_EQ(KVXSDL::REPORT_IDLE, KVXSDL::SDLGetReportProgress().m_state);
}

TEST_F(ReportCalls, ProgressStatesAroundAThreadedJob)
{
    open({frameworkController("Stellix A1", "PSIM0A1000")});
    const KVXSDL::ReportProgress before = KVXSDL::SDLGetReportProgress();
    EXPECT_EQ(KVXSDL::REPORT_IDLE, before.m_state);
    EXPECT_EQ("", before.m_deviceName);
    EXPECT_EQ(0u, before.m_deviceCount);
    // A cancel without a job shows until a job starts its work, and does
    // not stop that job.
    KVXSDL::SDLCancelReport();
    EXPECT_EQ(KVXSDL::REPORT_CANCELLED, KVXSDL::SDLGetReportProgress().m_state);

    JobGate gate(sim.kernel());
    Completions completions;
    gate.holdWhen(JobGate::At::Collecting);
    ASSERT_TRUE(KVXSDL::SDLBeginKWTReport(true, &Completions::callback, &completions));
    ASSERT_TRUE(gate.waitUntilHeld());
    const KVXSDL::ReportProgress running = KVXSDL::SDLGetReportProgress();
    EXPECT_EQ(KVXSDL::REPORT_RUNNING, running.m_state);
    EXPECT_LE(running.m_devicesDone, running.m_deviceCount);
    // A second threaded start is refused: its callback never comes.
    Completions refused;
    EXPECT_FALSE(KVXSDL::SDLBeginKWTReport(true, &Completions::callback, &refused));
    EXPECT_FALSE(KVXSDL::SDLBeginKWTReport(true, nullptr, nullptr));

    gate.holdWhen(JobGate::At::WritingArchive);
    ASSERT_TRUE(gate.waitUntilHeld());
    EXPECT_EQ(KVXSDL::REPORT_GENERATED, KVXSDL::SDLGetReportProgress().m_state);
    gate.release();
    ASSERT_TRUE(completions.waitFor(1));
    EXPECT_EQ(KVXSDL::REPORT_IDLE, KVXSDL::SDLGetReportProgress().m_state);
    EXPECT_NE("", archiveBytes());
    EXPECT_EQ(1, completions.count);
    EXPECT_EQ(0, refused.count);
}

TEST_F(ReportCalls, CancelWhileCollectingEndsTheJobWithoutANewArchive)
{
    open({frameworkController("Stellix A1", "PSIM0A1000")});
    ASSERT_TRUE(KVXSDL::SDLBeginSSDReport(true, nullptr, nullptr));
    const std::string earlier = archiveBytes();

    JobGate gate(sim.kernel());
    Completions completions;
    gate.holdWhen(JobGate::At::Collecting);
    ASSERT_TRUE(KVXSDL::SDLBeginKWTReport(true, &Completions::callback, &completions));
    ASSERT_TRUE(gate.waitUntilHeld());
    KVXSDL::SDLCancelReport();
    gate.release();
    ASSERT_TRUE(completions.waitFor(1));
    EXPECT_EQ(KVXSDL::REPORT_CANCELLED, KVXSDL::SDLGetReportProgress().m_state);
    EXPECT_EQ(earlier, archiveBytes());
    // The next job sets the flag again.
    ASSERT_TRUE(KVXSDL::SDLBeginRISReport(nullptr, nullptr));
    EXPECT_EQ(KVXSDL::REPORT_IDLE, KVXSDL::SDLGetReportProgress().m_state);
}

TEST_F(ReportCalls, ErrorReportOfTheOneSelectedController)
{
    // Its one message: a warning of its degraded mirror.
    M::ControllerSpec warned = frameworkController("Stellix A1", "PSIM0A1000");
    M::ArraySpec array;
    array.drives = {0, 1};
    M::LogicalDriveSpec logicalDrive;
    logicalDrive.raidLevel = 1;
    logicalDrive.members = {0, 1};
    logicalDrive.memberBlocks = 20ull << 21;
    logicalDrive.state = M::LogicalDriveState::Degraded;
    array.logicalDrives = {logicalDrive};
    warned.arrays = {array};
    const std::vector<std::string> ids = open({warned, frameworkController("Stellix A2", "PSIM0A2000")});
    ASSERT_EQ(2u, ids.size());

    const Common::vector<KVXSDL::ErrorReportDevice> report = KVXSDL::SDLGetErrorReport();
    ASSERT_EQ(1u, report.size());
    EXPECT_EQ(ids[0] + ",LD:0", report[0].deviceId);
    EXPECT_EQ(1, report[0].severity);
    EXPECT_NE(std::string::npos, report[0].message.find("interim recovery mode")) << report[0].message;

    SDLGlobals.m_selectedDevices.push_back(ids[1]);
    EXPECT_TRUE(KVXSDL::SDLGetErrorReport().empty());
    // An id without a recorded device gives nothing and records nothing.
    SDLGlobals.m_selectedDevices.clear();
    SDLGlobals.m_selectedDevices.push_back("NOT-RECORDED");
    EXPECT_TRUE(KVXSDL::SDLGetErrorReport().empty());
    EXPECT_EQ(0u, SDLGlobals.m_diagDevices.count("NOT-RECORDED"));
}

TEST_F(ReportCalls, SlotLogsOfTheSelectedControllerUnderTheRoot)
{
    const std::vector<std::string> ids =
        open({frameworkController("Stellix A1", "PSIM0A1000"), frameworkController("Stellix A2", "PSIM0A2000")});
    ASSERT_EQ(2u, ids.size());
    EXPECT_TRUE(KVXSDL::SDLGetSlotLogs(false).empty());

    const std::string bytes("boot\0\xff log\r\n", 12);
    sim->addFile(std::string(kSerialFolder) + "slot.0", bytes);
    const Common::vector<KVXSDL::SlotLog> logs = KVXSDL::SDLGetSlotLogs(false);
    ASSERT_EQ(1u, logs.size());
    EXPECT_EQ("slot.0", logs[0].m_fileName);
    EXPECT_EQ(bytes, logs[0].m_contents);
    EXPECT_TRUE(KVXSDL::SDLGetSlotLogs(true).empty());

    sim->addFile(std::string(kSerialFolder) + "slot.0.old", "older");
    const Common::vector<KVXSDL::SlotLog> both = KVXSDL::SDLGetSlotLogs(false);
    ASSERT_EQ(2u, both.size());
    EXPECT_EQ("slot.0", both[0].m_fileName);
    EXPECT_EQ("slot.0.old", both[1].m_fileName);
    EXPECT_EQ("older", both[1].m_contents);

    SDLGlobals.m_selectedDevices.push_back(ids[1]);
    EXPECT_TRUE(KVXSDL::SDLGetSlotLogs(false).empty());
}

} // namespace
