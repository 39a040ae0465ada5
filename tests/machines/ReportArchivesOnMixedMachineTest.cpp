// The diagnostic and wear report archives SAVESUPPORTARCHIVE writes for the
// mixed machine's framework-family controller: both read back by python3's
// zipfile with matching checksum lines, pass unzip -t, and hold XML that
// xmllint reads and JSON that python3 reads.
#include "tests/machines/SimulatedProgram.h"
#include "tests/support/SourcePath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace SimulatedProgramRun;

namespace {

bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

TEST(SupportArchiveReports, BothArchivesOfTheFrameworkControllerReadBack)
{
    Folder folder;
    ASSERT_FALSE(folder.path.empty());
    const Outcome outcome = runSimulated(folder, {"mixed", "SAVESUPPORTARCHIVE", folder.path + "/archive"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.out << outcome.err;
    const std::string F = folder.path + "/archive/Support/Firmware/";
    const std::string check =
        "python3 '" + (TestSupport::sourceFolderOf(__FILE__) / ".." / "diaglib" / "scripts" / "check_report_archive.py").string() + "' ";
    EXPECT_TRUE(run(check + "'" + F + "KWTReport_Controller_1.zip' KWTReport.htm,KWTReport.txt,KWTReport.xml,report.checksum"));
    EXPECT_TRUE(run(check + "'" + F + "SSDReport_Controller_1.zip' WendleWearGaugeReport.txt,WendleWearGaugeReport.htm,"
                            "WendleWearGaugeReport.json,report.checksum"));
    for (const char* archive : {"KWTReport_Controller_1.zip", "SSDReport_Controller_1.zip"})
        EXPECT_TRUE(run("unzip -t '" + F + archive + "'")) << archive;
    EXPECT_TRUE(run("unzip -p '" + F + "KWTReport_Controller_1.zip' KWTReport.xml | xmllint --noout -"));
    EXPECT_TRUE(run("unzip -p '" + F + "SSDReport_Controller_1.zip' WendleWearGaugeReport.json | "
                    "python3 -c 'import json,sys; json.loads(sys.stdin.buffer.read().decode(\"utf-8\"))'"));
}

} // namespace
