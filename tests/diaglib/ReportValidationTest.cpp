// The check of saved report archives against their checksum member, over
// archives python3's zipfile wrote: the five verdicts with their flag, the
// entry form and its separators, members listed but absent, empty or
// declared too large, files that are no archive, and a report job's own
// archive before and after one of its members is changed.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "common/streams/OutputStreamToBuffer.h"
#include "diaglib/FrameworkDiagnosticsLibrary.h"
#include "diaglib/SDLGlobals.h"
#include "diaglib/SDLSavedReportCalls.h"
#include "diaglib/report/SDReportHelper.h"
#include "diaglib/saved/ReportOpener.h"
#include "tests/diaglib/DecodedStructures.h"
#include "tests/diaglib/LibraryMachine.h"
#include "tests/diaglib/SavedReportArchives.h"
#include "tests/support/scripted/ScriptedDiagnosticDevices.h"
#include "tests/machines/BackEndDiscovery.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace {

using KVXSDL_PRIVATE::ReportOpener;
using SavedReportTest::checksumEntry;
using SavedReportTest::makeArchive;
using SavedReportTest::Member;

// Checks the verdict on a saved report archive: a status from 0 to 4, a flag and a message. The
// archives are written to a scratch folder, given to `SDLValidateReport` by path, and the result
// goes to `expectVerdict`, which compares its three parts. One table of crafted checksum members
// covers the entry form; further tests cover paths that hold no archive and one `ReportOpener`
// used repeatedly. The last two take archives from the report code itself, once through a helper
// with a scripted controller and once through the back end, so writer and checker are held to the
// same format.
const std::string kTen = "0123456789";
const std::string kOther = "another member's text\n";
constexpr const char* kChecksum = "report.checksum";
// Far above the cap: an opener that trusted it would allocate 4 GiB.
constexpr unsigned long kHuge = 0xFFFFFFFFul;

const char* messageOf(int code) { return KVXSDL_PRIVATE::ReportVerdictMessage(code); }

std::string lowerCase(std::string text)
{
    // The cast to unsigned char is needed because `std::tolower` is undefined for negative values,
    // which a plain char can hold.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void expectVerdict(const KVXSDL::ReportValidation& result, int code, const std::string& what)
{
    EXPECT_EQ(code, result.m_status) << what;
    // The flag is expected to be false just for 1 and 3. Codes 2 and 4 say that the report could
    // not be validated and still count as accepted.
    EXPECT_EQ(code != 1 && code != 3, result.m_accepted) << what;
    EXPECT_EQ(messageOf(code), result.m_message) << what;
}

TEST(ReportValidation, VerdictMessages)
{
    // The texts are spelled out here because `expectVerdict` takes its expected message from the
    // same function and would follow a changed wording without failing.
    EXPECT_STREQ("Report File is valid.", messageOf(0));
    EXPECT_STREQ("Report File cannot be validated: Checksum file is corrupt.", messageOf(1));
    EXPECT_STREQ("Report File cannot be validated: The report file is not a ZIP archive.", messageOf(2));
    EXPECT_STREQ("Report File is Invalid: The file is either incomplete, or one of the individual files failed "
                 "the validation tests.",
                 messageOf(3));
    EXPECT_STREQ("Report File cannot be validated: Checksum file not found.", messageOf(4));
    EXPECT_STREQ("Unknown Status", messageOf(-1));
}

TEST(ReportValidation, ChecksumMembersOfArchives)
{
    // `kTen` has 10 bytes, so this entry is "ten.txt:0000000A:0AFF020E". The cases cut it by
    // position: `substr(7)` drops the name and keeps the first colon, the last 9 characters are
    // the second colon with the checksum, and the last 8 are the checksum alone.
    const std::string ten = checksumEntry("ten.txt", kTen);
    const std::string other = checksumEntry("other.txt", kOther);
    // Member names reach python3 in single quotes on a shell command line, so they must hold
    // neither a quote nor a NUL. Member bytes go through files and may hold anything, which is how
    // the name with a NUL gets into a checksum member.
    struct Case {
        const char* what;
        std::vector<Member> members; // the two data members are added in front
        int code;
    };
    // Some rows rule out a particular shortcut. The name with a NUL would match ten.txt, and give
    // 0, if it were cut at the NUL. "long.bin" declares 20 bytes but has 10, and its entry is made
    // for those 10 followed by 10 zero bytes, so a reader that padded the member would accept it.
    // "garbage" has no colon, yet the verdict is 3, from the failing entry in front of it. The
    // same excessive size gives 3 on a listed member but 1 on the checksum member.
    const std::vector<Case> cases = {
        {"one entry", {{kChecksum, ten + ";\r\n"}}, 0},
        {"two entries, members not listed ignored", {{kChecksum, other + ";\r\n"}}, 0},
        {"both entries", {{kChecksum, ten + ";\r\n" + other + ";\r\n"}}, 0},
        {"lower-case digits", {{kChecksum, lowerCase(ten) + ";\r\n"}}, 3},
        {"last entry without its terminator", {{kChecksum, ten + ";\r\n" + other}}, 1},
        {"only entry without its terminator", {{kChecksum, ten}}, 1},
        {"listed member absent", {{kChecksum, checksumEntry("gone.txt", kTen) + ";\r\n"}}, 3},
        {"listed member empty", {{"empty.txt", ""}, {kChecksum, checksumEntry("empty.txt", "") + ";\r\n"}}, 3},
        {"wrong length", {{kChecksum, "ten.txt:0000000B" + ten.substr(ten.size() - 9) + ";"}}, 3},
        {"no checksum member", {}, 4},
        {"empty checksum member", {{kChecksum, ""}}, 4},
        {"single separators", {{kChecksum, ten + ";" + other + ";"}}, 0},
        {"separator runs", {{kChecksum, ten + ";;\r\n\r\n;\n" + other + ";\r\r;;"}}, 0},
        {"one stray byte after the last entry", {{kChecksum, ten + ";\r\nX"}}, 0},
        {"two stray bytes start an entry", {{kChecksum, ten + ";\r\nXY"}}, 1},
        {"empty name", {{kChecksum, ten.substr(7) + ";"}}, 1},
        {"short length field", {{kChecksum, "ten.txt:000000A" + ten.substr(ten.size() - 9) + ";"}}, 1},
        {"no second colon", {{kChecksum, "ten.txt:0000000A-" + ten.substr(ten.size() - 8) + ";"}}, 1},
        {"failing entry before a malformed one", {{kChecksum, lowerCase(ten) + ";garbage;"}}, 3},
        {"name with a NUL byte", {{kChecksum, std::string("ten.txt\0x", 9) + ten.substr(7) + ";"}}, 3},
        {"member declared above the cap", {{"big.bin", kTen, kHuge}, {kChecksum, checksumEntry("big.bin", kTen) + ";"}}, 3},
        {"member declared longer than its data",
         {{"long.bin", kTen, 20}, {kChecksum, checksumEntry("long.bin", std::string(kTen) + std::string(10, '\0')) + ";"}}, 3},
        {"checksum member declared above the cap", {{kChecksum, ten + ";", kHuge}}, 1},
    };
    // Collected first so that one run of python3 writes them all.
    std::vector<std::pair<std::string, std::vector<Member>>> archives;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        std::vector<Member> members = {{"ten.txt", kTen}, {"other.txt", kOther}};
        members.insert(members.end(), cases[i].members.begin(), cases[i].members.end());
        // The index in the name keeps one case's archive from replacing another's.
        archives.push_back({"case" + std::to_string(i) + ".zip", members});
    }
    TestSupport::ScratchDir scratch;
    // The paths come back in the order of `archives`, so `paths[i]` belongs to `cases[i]`.
    const std::vector<std::string> paths = SavedReportTest::makeArchives(scratch, archives);
    for (std::size_t i = 0; i < cases.size(); ++i)
        expectVerdict(KVXSDL::SDLValidateReport(paths[i]), cases[i].code, cases[i].what);
}

TEST(ReportValidation, FilesThatAreNoArchive)
{
    // A path that cannot be read as a file gets the same verdict as a file with other content;
    // there is no separate code for it.
    TestSupport::ScratchDir scratch;
    const std::string text = scratch.write("report.txt", "Diagnostic Module Version   8.4.12.5\r\n");
    expectVerdict(KVXSDL::SDLValidateReport(text), 2, "a text file");
    expectVerdict(KVXSDL::SDLValidateReport(scratch.path("missing.zip")), 2, "a missing file");
    expectVerdict(KVXSDL::SDLValidateReport(scratch.path()), 2, "a folder");
    // Answered at once: nothing waits for a writer.
    ASSERT_EQ(0, ::mkfifo(scratch.path("fifo").c_str(), 0600));
    expectVerdict(KVXSDL::SDLValidateReport(scratch.path("fifo")), 2, "a FIFO");
    expectVerdict(KVXSDL::SDLValidateReport(""), 2, "no path");
}

TEST(ReportValidation, OneOpenerGivesOneVerdict)
{
    TestSupport::ScratchDir scratch;
    const std::string path =
        makeArchive(scratch, "r.zip", {{"ten.txt", kTen}, {kChecksum, lowerCase(checksumEntry("ten.txt", kTen)) + ";"}});
    ReportOpener opener(path);
    int status = 0;
    std::string message;
    EXPECT_FALSE(opener.IsValidReportZIPFile(status, message));
    EXPECT_EQ(3, status);
    // Cleared so that the second call has to set both again; values left from the first would hide
    // a call that returned early.
    status = 0;
    message.clear();
    EXPECT_FALSE(opener.IsValidReportZIPFile(status, message));
    EXPECT_EQ(3, status);
    EXPECT_EQ(messageOf(3), message);

    // A value that no member here has, so the 0 expected next must have been written by the call.
    unsigned long size = 99;
    // The comma operator finishes the call before `size` is read, and the outer parentheses keep
    // the macro from taking the comma as its own. The returned bytes are dropped; the size alone
    // tells whether the member was found.
    EXPECT_EQ(0u, (opener.UnzipFile("absent", size), size));
    EXPECT_EQ(10u, (opener.UnzipFile("ten.txt", size), size));
    // Member names are matched with their case. `size` is 10 from the line before, so a miss has
    // to set it back to 0.
    EXPECT_EQ(0u, (opener.UnzipFile("TEN.TXT", size), size));
}

// A report job's archive as the job writes it, over a scripted controller.
TEST(ReportValidation, ReportJobArchiveAndOneChangedByte)
{
    using namespace KVXSDL_PRIVATE;
    Sim::Environment sim;
    Sim::ScriptedDiagnosticTree tree;
    SDLGlobals = _SDLGlobals();
    const Common::shared_ptr<Core::Device> root = tree.device({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_MOD_ROOT"}});
    SDLGlobals.m_pRoot = root;
    root->receive(tree.device(
        {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}, {"ATTR_NAME_UNIQUE_ID", "PSIM0001"},
         {"ATTR_NAME_MARKETING_NAME", "Stellix A1"}},
        {{"OPERATION_READ_DEVICE_DIAGNOSTIC_INFO",
          Sim::ScriptedDiagnosticTree::diagnosticRead(
              "ATTR_VALUE_TYPE_ARRAY_CONTROLLER",
              {DiagLibTest::section("IDENTIFY_CONTROLLER", {DiagLibTest::member("wBlockSize", "0x0200")})})}}));
    SDReportHelper helper;
    helper.GenerateReport("PSIM0001", false, false, true, false, nullptr, nullptr);
    Common::OutputStreamToBuffer archive;
    // The archive is copied into the buffer before the globals are reset, and the rest of the test
    // works from that copy.
    helper.GetCompleteReportContents(archive);
    SDLGlobals = _SDLGlobals();

    TestSupport::ScratchDir scratch;
    const std::string path = scratch.write("KWTReport_Controller_1.zip", archive.buffer());
    expectVerdict(KVXSDL::SDLValidateReport(path), 0, "the job's archive");

    // The text rendering with one byte changed, its length kept.
    std::string text;
    {
        // The inner block ends the opener before `rewriteMember` writes a new archive to the same
        // path; the text is copied out because the bytes belong to the block too.
        ReportOpener opener(path);
        unsigned long size = 0;
        const Common::shared_ptr<unsigned char> bytes = opener.UnzipFile("KWTReport.txt", size);
        text.assign(reinterpret_cast<const char*>(bytes.get()), size);
    }
    ASSERT_GT(text.size(), 100u);
    // Flipping one bit always gives a different byte, for example 0x41 becomes 0x61. The length
    // stays the same, so the checksum is what has to reveal the change.
    text[100] = static_cast<char>(text[100] ^ 0x20);
    // The other members, the checksum member among them, are written back with their old bytes, so
    // the entry still describes the unchanged text.
    SavedReportTest::rewriteMember(scratch, path, "KWTReport.txt", text);
    expectVerdict(KVXSDL::SDLValidateReport(path), 3, "a member with one byte changed");
}

// Both archives the back end saves for a simulated controller validate.
class BackEndSavedReports : public DiagLibTest::LibraryMachine {
protected:
    void TearDown() override
    {
        // The library is uninstalled and the system destroyed before the base class runs its own
        // `TearDown`.
        QorDiagnosticsLibrary::install(nullptr);
        system.reset();
        LibraryMachine::TearDown();
    }
    std::unique_ptr<QorSystem> system;
};

TEST_F(BackEndSavedReports, ArchivesOfTheControllerAreValid)
{
    build({DiagLibTest::frameworkController("Stellix A1", "PSIM0A1000")});
    ASSERT_TRUE(MachineRun::discoverFresh(system, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}}));
    // Discovery comes first; the library is then cleared and installed anew, so the data request
    // below meets the one under test.
    QorDiagnosticsLibrary::install(nullptr);
    KVXSDL::installDiagnosticsLibrary();
    QorAdapter* adapter = system->getQorAdapter(0);
    ASSERT_NE(nullptr, adapter);
    TestSupport::ScratchDir scratch;
    std::string folder = scratch.path();
    // The size counts the NUL that `std::string` keeps after its last character: a path of 6
    // characters is passed as 7.
    ASSERT_EQ(0, adapter->getDiagnosticData(&folder[0], folder.size() + 1).ReturnCode);
    // An archive that was not written would give verdict 2, as a missing file does, so 0 also
    // proves that it exists.
    for (const char* archive : {"/KWTReport_Controller_1.zip", "/SSDReport_Controller_1.zip"})
        expectVerdict(KVXSDL::SDLValidateReport(folder + archive), 0, archive);
}

} // namespace
