// The diagnostic and wear report archives SAVESUPPORTARCHIVE writes for the
// mixed machine's framework-family controller: both read back by python3's
// zipfile with matching checksum lines, pass unzip -t, and hold XML that
// xmllint reads and JSON that python3 reads. The diagnostic archive holds
// the controller's serial output log (kept by the host under its slot) and
// its last crash dump, byte for byte as the machine gave them.
#include "tests/machines/SimulatedProgram.h"
#include "tests/sim/machines/MachineCatalog.h"
#include "tests/support/SourcePath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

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
    EXPECT_TRUE(run(check + "'" + F + "KWTReport_Controller_1.zip' KWTReport.htm,KWTReport.txt,KWTReport.xml,slot.0,"
                            "LockupDetails_slot_0.bin,report.checksum"));
    EXPECT_TRUE(run(check + "'" + F + "SSDReport_Controller_1.zip' WendleWearGaugeReport.txt,WendleWearGaugeReport.htm,"
                            "WendleWearGaugeReport.json,report.checksum"));
    for (const char* archive : {"KWTReport_Controller_1.zip", "SSDReport_Controller_1.zip"})
        EXPECT_TRUE(run("unzip -t '" + F + archive + "'")) << archive;
    EXPECT_TRUE(run("unzip -p '" + F + "KWTReport_Controller_1.zip' KWTReport.xml | xmllint --noout -"));
    Sim::Machines::MachineSpec mixed;
    std::string error;
    ASSERT_TRUE(Sim::Machines::describeMachine("mixed", mixed, error)) << error;
    const Sim::Machines::ControllerSpec& controller = mixed.controllers.at(0);
    for (const auto& member : {std::make_pair("slot.0", &controller.serialOutputLog),
                               std::make_pair("LockupDetails_slot_0.bin", &controller.lastCrashDump)}) {
        ASSERT_FALSE(member.second->empty()) << member.first;
        const std::string copy = folder.path + "/" + member.first;
        const std::string extract = "unzip -p '" + F + "KWTReport_Controller_1.zip' " + member.first + " >'" + copy + "'";
        ASSERT_EQ(0, std::system(extract.c_str())) << member.first;
        EXPECT_EQ(*member.second, slurp(copy)) << member.first;
    }
    EXPECT_TRUE(run("unzip -p '" + F + "SSDReport_Controller_1.zip' WendleWearGaugeReport.json | "
                    "python3 -c 'import json,sys; json.loads(sys.stdin.buffer.read().decode(\"utf-8\"))'"));
}

} // namespace
