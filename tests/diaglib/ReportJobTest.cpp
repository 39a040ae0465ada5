// The report job over scripted controllers: the archive's members, their
// order and checksum lines (read back by python3's zipfile and unzip), the
// serial-output logs and crash dumps it gathers, the controller list, and
// a threaded job's progress, refusal of a second start, cancel and a
// thread that cannot start.
#include "common/streams/OutputStreamToBuffer.h"
#include "diaglib/SDLGlobals.h"
#include "diaglib/report/SDReportHelper.h"
#include "diaglib/saved/ReportOpener.h"
#include "tests/diaglib/DecodedStructures.h"
#include "tests/support/scripted/ScriptedDiagnosticDevices.h"
#include "simulator/kernel/SimKernel.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/SourcePath.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace KVXSDL_PRIVATE;
using Common::Compression::_ZipDataStream;
using Device = Common::shared_ptr<Core::Device>;
using DiagLibTest::member;
using DiagLibTest::section;

// Tests build a tree of scripted devices under a root stored in the process-wide SDLGlobals, put
// serial logs into a simulated file system, run a job on an SDReportHelper and then inspect the
// archive it holds. Devices and logs must be in place before GenerateReport, because the job walks
// them as it runs. Archive bytes come out through one accessor and go either to outside readers or
// to a scratch folder for checks on single members. The threaded tests swap the generator's
// processDevice hook for one that holds the worker on a condition variable, so the test can act at
// a known point of the walk.
constexpr const char* kSerialFolder = "/var/spool/baldren/qorvell/registry/serial_output/";

// The archive's raw bytes, NULs included, since a std::string carries its own length. Before a
// first report the result is empty, which ContentsWrittenTwiceAreEqual checks.
std::string contentsOf(SDReportHelper& helper)
{
    Common::OutputStreamToBuffer out;
    helper.GetCompleteReportContents(out);
    return out.buffer();
}

// True just for exit status 0. The redirection is appended to the text, so in a chain such as "cd
// x && unzip y" it silences the last command alone.
bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// python3's zipfile finds exactly these members, undamaged, with matching
// checksum lines, and unzip -t passes.
void expectArchive(const std::string& archive, const std::vector<std::string>& members)
{
    TestSupport::ScratchDir scratch;
    const std::string path = scratch.write("report.zip", archive);
    std::string list;
    // Each name is followed by a comma, the last one too: {"slot.1", "report.checksum"} becomes
    // "slot.1,report.checksum,". A name holding a comma would read as two.
    for (const std::string& name : members)
        list += name + ",";
    const std::string script = (TestSupport::sourceFolderOf(__FILE__) / "scripts" / "check_report_archive.py").string();
    // Not sent through run(), so what the script prints about a mismatch stays visible in the test
    // log. The single quotes keep a name with a space, such as "LockupDetails_sn_SRL 42.bin", in
    // one argument.
    EXPECT_EQ(0, std::system(("python3 '" + script + "' '" + path + "' '" + list + "'").c_str()));
    EXPECT_TRUE(run("unzip -t '" + path + "'"));
    // The library's own validator accepts what its job wrote.
    ReportOpener opener(path);
    int status = -1;
    std::string message;
    EXPECT_TRUE(opener.IsValidReportZIPFile(status, message));
    EXPECT_EQ(REPORT_VALID, status) << message;
}

// Unpacks the archive into the scratch folder with unzip.
bool unpack(const TestSupport::ScratchDir& scratch, const std::string& archive)
{
    // The zip lands in the folder it is unpacked into. Use a fresh folder for each archive: unzip
    // asks before it overwrites a file that is already there.
    scratch.write("unpacked.zip", archive);
    return run("cd '" + scratch.path() + "' && unzip -q unpacked.zip");
}

// Binary mode keeps line ends and control bytes as they are. A file that cannot be opened gives an
// empty text, so comparing with "" does not show that a member exists.
std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A crash-dump read that answers `dump`.
Sim::ScriptedDiagnosticRead crashDump(const std::string& dump)
{
    Sim::ScriptedDiagnosticRead read;
    // The size is the byte count in decimal, "8" for "dump one". It has to stay the first entry:
    // CrashDumpIsLeftOnTheControllerAndCutToItsSize overwrites texts[0] to make size and text
    // disagree.
    read.texts = {{"ATTR_NAME_DEBUG_LOG_SIZE", std::to_string(dump.size())}, {"ATTR_NAME_DEBUG_LOG_TEXT", dump}};
    return read;
}

class ReportJob : public testing::Test {
protected:
    // Also called by hand between the cases of SlotAndSerialTextsNamingFiles: a new root leaves
    // the previous case's controller out of the next walk. Files already added to sim stay.
    void SetUp() override
    {
        SDLGlobals = _SDLGlobals();
        root = tree.device({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_MOD_ROOT"}});
        SDLGlobals.m_pRoot = root;
    }
    // Runs before the fixture's members are destroyed, so the global no longer refers to this
    // test's root when the tree goes away.
    void TearDown() override { SDLGlobals = _SDLGlobals(); }

    // Creates a device and hangs it under parent. The order of calls is the child order, which
    // decides the order of crash dumps in the archive.
    Device add(const Device& parent, const std::string& type, const std::string& id,
               std::map<std::string, std::string> attributes = {},
               std::map<std::string, Sim::ScriptedDiagnosticRead> reads = {})
    {
        // Type and id are set last and replace entries of the same name in the caller's map.
        attributes["ATTR_NAME_TYPE"] = type;
        attributes["ATTR_NAME_UNIQUE_ID"] = id;
        // Gives each device a minimal diagnostic answer for the walk to read. Other reads from the
        // caller, such as the debug log, are kept; one under this key is replaced.
        reads["OPERATION_READ_DEVICE_DIAGNOSTIC_INFO"] = Sim::ScriptedDiagnosticTree::diagnosticRead(
            type, {section("IDENTIFY_CONTROLLER", {member("wBlockSize", "0x0200")})});
        const Device made = tree.device(attributes, reads);
        parent->receive(made);
        return made;
    }
    Device controller(const std::string& id, std::map<std::string, std::string> attributes = {},
                      std::map<std::string, Sim::ScriptedDiagnosticRead> reads = {})
    {
        return add(root, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER", id, attributes, reads);
    }
    // The name is joined directly to the folder, which already ends in a slash.
    void serialLog(const std::string& name, const std::string& text)
    {
        sim->addFile(std::string(kSerialFolder) + name, text);
    }

    // Declared first and therefore destroyed last, after the tree and the root that were used
    // within it.
    Sim::Environment sim;
    Sim::ScriptedDiagnosticTree tree;
    Device root;
};

TEST(ReportChecksum, LinesOfMembers)
{
    const std::string abc = "abc";
    // The line is name, length and checksum, the numbers as eight hex digits. The sum agrees with
    // Adler-32: the low half is 1+97+98+99 = 295 = 0x0127, the high half adds the running values
    // 98+196+295 = 589 = 0x024D.
    EXPECT_EQ("a.txt:00000003:024D0127;\r\n", GetChecksumStringForFileStream("a.txt", _ZipDataStream(abc.data(), 3)));
    // With no bytes the low half keeps its starting 1 and the high half 0, so an empty member
    // still gets a line, with checksum 00000001.
    EXPECT_EQ("empty:00000000:00000001;\r\n", GetChecksumStringForFileStream("empty", _ZipDataStream()));
}

TEST(ReportControllerList, ItemsTakenOneByOne)
{
    // A trailing comma adds no empty item: "3,5," yields "3" with more still true, then "5" with
    // more false, just as "3,5" does.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"3,5,", {"3", "5"}}, {"3,5", {"3", "5"}}, {"3", {"3"}}, {"PSIM1,PSIM22,PSIM3", {"PSIM1", "PSIM22", "PSIM3"}}};
    for (const auto& c : cases) {
        std::string list = c.first;
        bool more = true;
        std::vector<std::string> items;
        // The bound of ten turns a list that never reports its end into a failed comparison
        // instead of a hang.
        while (more && items.size() < 10) {
            std::string item;
            SDReportHelper::LoopControllerList(more, list, item);
            items.push_back(item);
        }
        EXPECT_EQ(c.second, items) << c.first;
    }
}

TEST_F(ReportJob, OneControllerWithoutSlotOrDumpGivesFourMembers)
{
    controller("PSIM0001", {{"ATTR_NAME_MARKETING_NAME", "Stellix A1"}});
    SDReportHelper helper;
    // Of the four flags, the second selects the wear report and the fourth runs the job on a
    // thread. With the fourth false the job is finished when the call returns, so its state can be
    // checked at once.
    helper.GenerateReport("PSIM0001", false, false, true, false, nullptr, nullptr);
    EXPECT_FALSE(helper.jobRunningNow());
    EXPECT_TRUE(helper.reportGeneratedNow());
    expectArchive(contentsOf(helper), {"KWTReport.htm", "KWTReport.txt", "KWTReport.xml", "report.checksum"});
}

TEST_F(ReportJob, PageHoldsTheRenderingAndTheXmlIsTheReport)
{
    controller("PSIM0001", {{"ATTR_NAME_MARKETING_NAME", "Stellix A1"}});
    SDReportHelper helper;
    // The device's configuration dump, whose note points at the XML.
    helper.generator.processDevice = [](CReportGenerator& generator, Device device, PropertyPtr parent, bool skip,
                                        bool ssd) {
        // The real step comes first, because the device's node exists under parent only
        // afterwards. The dump is then added to the newest child.
        generator.ProcessDevice(device, parent, skip, ssd);
        const PropertyPtr node = DiagLibTest::childrenOf(parent).back();
        PropertyPtr dump = makeProperty("MetaStructure");
        dump->AddAttribute("id", "Configuration Data");
        PropertyPtr bytes = makeProperty("MetaProperty");
        bytes->AddAttribute("id", "RIS Hex Dump");
        bytes->AddAttribute("value", "0x00 0x01");
        dump->AddChild(bytes);
        node->AddChild(dump);
        // A replacement hook has to pass on the answer of the real step it wrapped.
        return generator.lastAnswer;
    };
    helper.GenerateReport("PSIM0001", false, false, true, false, nullptr, nullptr);
    const std::string archive = contentsOf(helper);
    TestSupport::ScratchDir scratch;
    ASSERT_TRUE(unpack(scratch, archive));
    const std::string page = fileText(scratch.path("KWTReport.htm"));
    // The marker must not survive in the finished page.
    EXPECT_EQ(std::string::npos, page.find("<!.DiagHtmlOutput>"));
    EXPECT_EQ(std::string::npos, page.find("Save Report"));
    // The note names the XML member as it is called in this same archive, so the reader can find
    // it after unpacking.
    EXPECT_NE(std::string::npos, page.find("in KWTReport.xml"));
    EXPECT_NE(std::string::npos, page.find("<table id=\"PSIM0001\""));
    EXPECT_NE(std::string::npos, page.find("id=\"KWT_CONTAINER_AREA\""));
    EXPECT_TRUE(run("xmllint --noout '" + scratch.path("KWTReport.xml") + "'"));
}

TEST_F(ReportJob, SerialLogsAndCrashDumpsInListAndChildOrder)
{
    // The list names PSIM0002 first; the dumps follow the root's child order.
    controller("PSIM0001", {{"ATTR_NAME_SLOT", "1"}}, {{"OPERATION_READ_DEBUG_LOG", crashDump("dump one")}});
    // An unknown slot still names a serial log by its raw text, but the dump falls back to the
    // serial number. That is trimmed at both ends and keeps its inner space: "  SRL 42 \t" gives
    // "SRL 42".
    controller("PSIM0002", {{"ATTR_NAME_SLOT", "ATTR_VALUE_SLOT_UNKNOWN"},
                            {"ATTR_NAME_CONTROLLER_SERIAL_NUMBER", "  SRL 42 \t"}},
               {{"OPERATION_READ_DEBUG_LOG", crashDump("dump two")}});
    // Not in the list: neither its log nor its dump.
    controller("PSIM0003", {{"ATTR_NAME_SLOT", "3"}}, {{"OPERATION_READ_DEBUG_LOG", crashDump("dump three")}});
    serialLog("slot.1", "console of slot 1\n");
    serialLog("slot.1.old", ""); // empty: left out
    serialLog("slot.3", "console of slot 3\n");
    serialLog("slot.ATTR_VALUE_SLOT_UNKNOWN", "the unknown slot's log\n");
    SDReportHelper helper;
    // The list is in the reverse of the child order, so the two orders can be told apart: logs
    // come out as unknown slot then slot 1, dumps as slot 1 then SRL 42.
    helper.GenerateReport("PSIM0002,PSIM0001", false, false, true, false, nullptr, nullptr);
    expectArchive(contentsOf(helper),
                  {"KWTReport.htm", "KWTReport.txt", "KWTReport.xml", "slot.ATTR_VALUE_SLOT_UNKNOWN", "slot.1",
                   "LockupDetails_slot_1.bin", "LockupDetails_sn_SRL 42.bin", "report.checksum"});
}

TEST_F(ReportJob, CrashDumpIsLeftOnTheControllerAndCutToItsSize)
{
    const Device one = controller("PSIM0001", {{"ATTR_NAME_SLOT", "1"}},
                                  {{"OPERATION_READ_DEBUG_LOG", crashDump("0123456789")}});
    auto& scripted = static_cast<Sim::ScriptedDiagnosticDevice&>(*one);
    // The controller now claims 4 bytes for a text of 10, so the member must hold "0123".
    scripted.reads["OPERATION_READ_DEBUG_LOG"].texts[0].second = "4";
    SDReportHelper helper;
    helper.GenerateReport("PSIM0001", false, false, true, false, nullptr, nullptr);
    // The whole map is compared, so an extra argument fails as well. The clear argument must be
    // FALSE, or reading the dump would ask the controller to drop it.
    EXPECT_EQ((std::map<std::string, std::string>{{"ATTR_NAME_LOG_TYPE", "ATTR_VALUE_LOG_TYPE_LAST_CRASH_DUMP"},
                                                  {"ATTR_NAME_CLEAR_CRASH_DUMP_LOG",
                                                   "ATTR_VALUE_CLEAR_CRASH_DUMP_LOG_FALSE"}}),
              scripted.arguments);
    TestSupport::ScratchDir scratch;
    ASSERT_TRUE(unpack(scratch, contentsOf(helper)));
    EXPECT_EQ("0123", fileText(scratch.path("LockupDetails_slot_1.bin")));
}

TEST_F(ReportJob, NoDumpMemberForAFailedOrEmptyRead)
{
    // This read carries a text but a failure status, while the second controller's read succeeds
    // with size "0". Either one alone is enough to leave the member out.
    Sim::ScriptedDiagnosticRead failed = crashDump("x");
    failed.status = "ATTR_VALUE_STATUS_FAILURE";
    controller("PSIM0001", {{"ATTR_NAME_SLOT", "1"}}, {{"OPERATION_READ_DEBUG_LOG", failed}});
    controller("PSIM0002", {{"ATTR_NAME_SLOT", "2"}}, {{"OPERATION_READ_DEBUG_LOG", crashDump("")}});
    SDReportHelper helper;
    helper.GenerateReport("PSIM0001,PSIM0002", false, false, true, false, nullptr, nullptr);
    expectArchive(contentsOf(helper), {"KWTReport.htm", "KWTReport.txt", "KWTReport.xml", "report.checksum"});
}

// Slot and serial texts end up in file paths and member names: those that
// could leave the log folder name no log, and their member names lose the
// separator and control bytes.
TEST_F(ReportJob, SlotAndSerialTextsNamingFiles)
{
    struct Case {
        std::map<std::string, std::string> attributes;
        std::string log;    // the log member, empty for none
        std::string dump;   // the dump member
    };
    // Refused characters cost the log but not the dump: slot "1:2" gives no log and
    // "LockupDetails_slot_1_2.bin". In " AB/../CD " the outer spaces go, each slash becomes an
    // underscore and the dots stay. With neither slot nor serial the name is just
    // "LockupDetails_.bin".
    const std::vector<Case> cases = {
        {{{"ATTR_NAME_SLOT", "1:2"}}, "", "LockupDetails_slot_1_2.bin"},
        {{{"ATTR_NAME_SLOT", "1;2"}}, "", "LockupDetails_slot_1_2.bin"},
        {{{"ATTR_NAME_SLOT", "0b"}}, "slot.0b", "LockupDetails_slot_0b.bin"},
        {{{"ATTR_NAME_SLOT", "-1"}}, "slot.-1", "LockupDetails_slot_-1.bin"},
        {{{"ATTR_NAME_SLOT", "../x"}}, "", "LockupDetails_slot_.._x.bin"},
        {{{"ATTR_NAME_SLOT", "a\\b"}}, "", "LockupDetails_slot_a_b.bin"},
        {{{"ATTR_NAME_SLOT", "7\n"}}, "", "LockupDetails_slot_7_.bin"},
        {{{"ATTR_NAME_CONTROLLER_SERIAL_NUMBER", " AB/../CD "}}, "", "LockupDetails_sn_AB_.._CD.bin"},
        {{}, "", "LockupDetails_.bin"},
    };
    // Files a climbing name would reach.
    sim->addFile("/var/spool/baldren/qorvell/registry/x", "outside the folder");
    for (const auto& c : cases) {
        // GoogleTest calls SetUp once per test, so each further case needs its own call for an
        // empty root.
        SetUp();
        controller("PSIM0001", c.attributes, {{"OPERATION_READ_DEBUG_LOG", crashDump("dump")}});
        // These logs exist in all cases, so when one of these slots has no log member, its text
        // was refused and not merely unmatched by a file.
        for (const char* name : {"slot.1:2", "slot.1;2", "slot.0b", "slot.-1", "slot.a\\b", "slot.7\n"})
            serialLog(name, "log");
        SDReportHelper helper;
        helper.GenerateReport("PSIM0001", false, false, true, false, nullptr, nullptr);
        std::vector<std::string> members = {"KWTReport.htm", "KWTReport.txt", "KWTReport.xml"};
        if (!c.log.empty())
            members.push_back(c.log);
        members.push_back(c.dump);
        members.push_back("report.checksum");
        SCOPED_TRACE(c.dump);
        expectArchive(contentsOf(helper), members);
    }
}

TEST_F(ReportJob, WearReportMembers)
{
    const Device one = controller("PSIM0001", {{"ATTR_NAME_SLOT", "1"}}, {{"OPERATION_READ_DEBUG_LOG", crashDump("d")}});
    // This log and the dump above are there to be ignored: the wear archive holds its three
    // renderings and the checksums, nothing gathered from the controller.
    serialLog("slot.1", "log");
    SDReportHelper helper;
    helper.GenerateReport("PSIM0001", false, true, true, false, nullptr, nullptr);
    const std::string archive = contentsOf(helper);
    expectArchive(archive, {"WendleWearGaugeReport.txt", "WendleWearGaugeReport.htm", "WendleWearGaugeReport.json",
                            "report.checksum"});
    TestSupport::ScratchDir scratch;
    ASSERT_TRUE(unpack(scratch, archive));
    EXPECT_TRUE(run("python3 -c 'import json,sys; json.load(open(sys.argv[1], encoding=\"utf-8\"))' '" +
                    scratch.path("WendleWearGaugeReport.json") + "'"));
}

TEST_F(ReportJob, EmptyListTakesEveryTopLevelControllerAndAdapter)
{
    controller("PSIM0001", {{"ATTR_NAME_SLOT", "1"}});
    add(root, "ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER", "PSIM0002", {{"ATTR_NAME_SLOT", "2"}});
    add(root, "ATTR_VALUE_TYPE_HBA", "HBA0003", {{"ATTR_NAME_SLOT", "3"}});
    // The enclosure sits at the top level too and has a log for its slot, yet "slot.4" must not
    // appear: its type is not taken by an empty list.
    add(root, "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", "ENC0004", {{"ATTR_NAME_SLOT", "4"}});
    for (const char* name : {"slot.1", "slot.2", "slot.3", "slot.4"})
        serialLog(name, name);
    SDReportHelper helper;
    helper.GenerateReport("", false, false, true, false, nullptr, nullptr);
    expectArchive(contentsOf(helper), {"KWTReport.htm", "KWTReport.txt", "KWTReport.xml", "slot.1", "slot.2",
                                       "slot.3", "report.checksum"});
}

TEST_F(ReportJob, ContentsWrittenTwiceAreEqual)
{
    controller("PSIM0001");
    SDReportHelper helper;
    // Asking before any job has run is allowed and gives no bytes.
    EXPECT_EQ("", contentsOf(helper));
    helper.GenerateReport("PSIM0001", false, false, true, false, nullptr, nullptr);
    const std::string first = contentsOf(helper);
    EXPECT_FALSE(first.empty());
    // Reading leaves the stored archive unchanged, so a caller may fetch it again.
    EXPECT_EQ(first, contentsOf(helper));
}

// A threaded job whose walk waits at its first device until the test lets
// it go, and a completion callback counted under a lock.
class ThreadedReportJob : public ReportJob {
protected:
    void SetUp() override
    {
        ReportJob::SetUp();
        controller("PSIM0001", {{"ATTR_NAME_MARKETING_NAME", "Stellix A1"}});
        helper.generator.processDevice = [this](CReportGenerator& generator, Device device, PropertyPtr parent,
                                                bool skip, bool ssd) {
            {
                // The wait gives up the mutex, so the test thread can look at the flags meanwhile.
                // The lock's scope ends before the real step, which therefore runs unlocked. Once
                // released is set it stays set, and later calls pass straight through.
                std::unique_lock<std::mutex> lock(mutex);
                entered = true;
                changed.notify_all();
                changed.wait(lock, [this] { return released; });
            }
            generator.ProcessDevice(device, parent, skip, ssd);
            return generator.lastAnswer;
        };
    }
    // Static so that it fits a plain function pointer; the fixture arrives as the data argument,
    // so GenerateReport must be given `this` along with it.
    static void done(void* data)
    {
        ThreadedReportJob& self = *static_cast<ThreadedReportJob*>(data);
        std::lock_guard<std::mutex> lock(self.mutex);
        ++self.callbacks;
        self.changed.notify_all();
    }
    void waitUntilEntered()
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return entered; });
    }
    // Lets the held walk go on and waits, without a time limit, for at least count callbacks. A
    // return does not mean the job is idle yet, so callers then poll jobRunningNow.
    void releaseAndWaitForCallbacks(int count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
        changed.wait(lock, [this, count] { return callbacks >= count; });
    }

    // Destroyed after the mutex and flags declared below, which its hook uses. A test must
    // therefore see the job idle before it ends.
    SDReportHelper helper;
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;
    int callbacks = 0;
};

TEST_F(ThreadedReportJob, ProgressShowsWhileSecondStartsAreRefused)
{
    helper.GenerateReport("PSIM0001", false, false, true, true, &done, this);
    waitUntilEntered();
    EXPECT_TRUE(helper.jobRunningNow());
    EXPECT_FALSE(helper.reportGeneratedNow());
    std::string text, name;
    // Neither expected value is -1, so the counts checked below must have been written by the
    // call.
    long long devicesDone = -1, deviceTotal = -1, reportDone = -1, reportTotal = -1;
    helper.GetReportStatus(text, name, devicesDone, deviceTotal, reportDone, reportTotal);
    EXPECT_EQ(1, reportTotal);
    EXPECT_EQ(0, reportDone);
    // Neither a threaded nor an inline start gets in while the job runs.
    helper.GenerateReport("PSIM0001", false, true, true, true, &done, this);
    // If this inline start got in, it would stop in the hook on the test's own thread, waiting for
    // a release that this thread gives only afterwards.
    helper.GenerateReport("PSIM0001", false, true, true, false, &done, this);
    releaseAndWaitForCallbacks(1);
    // The callback can come while the job still counts as running; the archive is read once that
    // is over.
    while (helper.jobRunningNow())
        ;
    // The refused starts were given the same callback, so a count of one shows that they did not
    // call it.
    EXPECT_EQ(1, callbacks);
    expectArchive(contentsOf(helper), {"KWTReport.htm", "KWTReport.txt", "KWTReport.xml", "report.checksum"});
}

TEST_F(ThreadedReportJob, CancelDuringTheWalkKeepsTheEarlierArchive)
{
    auto step = helper.generator.processDevice;
    // A new generator supplies the ordinary step; with the holding one, the inline job below would
    // wait for ever.
    helper.generator.processDevice = CReportGenerator().processDevice;
    helper.GenerateReport("PSIM0001", false, false, true, false, nullptr, nullptr);
    const std::string earlier = contentsOf(helper);
    helper.generator.processDevice = step;

    // A wear report this time, so its members would differ from the earlier archive if the
    // cancelled job stored anything.
    helper.GenerateReport("PSIM0001", false, true, true, true, &done, this);
    waitUntilEntered();
    // The worker is certainly inside the walk here, held at its device. It can act on the cancel
    // only after the release, and the callback still comes for a cancelled job.
    helper.CancelReport();
    releaseAndWaitForCallbacks(1);
    while (helper.jobRunningNow())
        ;
    EXPECT_FALSE(helper.keepGoingNow());
    // Still true because of the first job: a cancel withdraws neither the flag nor the stored
    // archive.
    EXPECT_TRUE(helper.reportGeneratedNow());
    EXPECT_EQ(earlier, contentsOf(helper));
    // The next job is not cancelled by the earlier cancel.
    helper.generator.processDevice = CReportGenerator().processDevice;
    helper.GenerateReport("PSIM0001", false, true, true, false, nullptr, nullptr);
    // Starting a job sets the flag again, which the cancel had left false.
    EXPECT_TRUE(helper.keepGoingNow());
    expectArchive(contentsOf(helper), {"WendleWearGaugeReport.txt", "WendleWearGaugeReport.htm",
                                       "WendleWearGaugeReport.json", "report.checksum"});
}

TEST_F(ThreadedReportJob, AThreadThatCannotStartLeavesTheJobIdle)
{
    // The simulated system now answers thread starts with EAGAIN, the error for too few resources.
    sim->failThreadStart(EAGAIN);
    helper.GenerateReport("PSIM0001", false, false, true, true, &done, this);
    EXPECT_FALSE(helper.jobRunningNow());
    // No thread ran, so no callback is due and the count can be read without the lock.
    EXPECT_EQ(0, callbacks);
    sim->failThreadStart(0);
    // The same helper must accept a new start, which it would refuse if the failed one had left it
    // marked as running.
    helper.GenerateReport("PSIM0001", false, false, true, true, &done, this);
    waitUntilEntered();
    EXPECT_TRUE(helper.jobRunningNow());
    releaseAndWaitForCallbacks(1);
    while (helper.jobRunningNow())
        ;
    EXPECT_EQ(1, callbacks);
}

} // namespace
