// The diagnostic and wear report archives SAVESUPPORTARCHIVE writes for the
// mixed machine's framework-family controller: both read back by python3's
// zipfile with matching checksum lines, pass unzip -t, and hold XML that
// xmllint reads and JSON that python3 reads. The diagnostic archive holds
// the controller's serial output log (kept by the host under its slot) and
// its last crash dump, byte for byte as the machine gave them. The wear
// report shows the wear the controller reports for its one solid-state
// drive, and no gauge for its spinning drives. The diagnostic report gives
// the lockup its crash dump records as the controller's last one, and
// every page of the archives shows all its images in headless Chromium.
#include "diaglib/render/HtmlReport.h"
#include "tests/machines/SimulatedProgram.h"
#include "simulator/machines/devices/DriveHealth.h"
#include "simulator/machines/description/MachineCatalog.h"
#include "tests/support/HeadlessChromium.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/SourcePath.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

using namespace SimulatedProgramRun;

namespace {

bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// The archives SAVESUPPORTARCHIVE wrote into the test's folder for the
// mixed machine, and that machine's description.
class SupportArchiveReports : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder.path.empty());
        const Outcome outcome = runSimulated(folder, {"mixed", "SAVESUPPORTARCHIVE", folder.path + "/archive"});
        ASSERT_EQ(outcome.exitCode, 0) << outcome.out << outcome.err;
        std::string error;
        ASSERT_TRUE(Sim::Machines::describeMachine("mixed", mixed, error)) << error;
    }

    Folder folder;
    const std::string F = folder.path + "/archive/Support/Firmware/";
    Sim::Machines::MachineSpec mixed;
};

TEST_F(SupportArchiveReports, BothArchivesOfTheFrameworkControllerReadBack)
{
    const std::string check =
        "python3 '" + (TestSupport::sourceFolderOf(__FILE__) / ".." / "diaglib" / "scripts" / "check_report_archive.py").string() + "' ";
    EXPECT_TRUE(run(check + "'" + F + "KWTReport_Controller_1.zip' KWTReport.htm,KWTReport.txt,KWTReport.xml,slot.0,"
                            "LockupDetails_slot_0.bin,report.checksum"));
    EXPECT_TRUE(run(check + "'" + F + "SSDReport_Controller_1.zip' WendleWearGaugeReport.txt,WendleWearGaugeReport.htm,"
                            "WendleWearGaugeReport.json,report.checksum"));
    for (const char* archive : {"KWTReport_Controller_1.zip", "SSDReport_Controller_1.zip"})
        EXPECT_TRUE(run("unzip -t '" + F + archive + "'")) << archive;
    EXPECT_TRUE(run("unzip -p '" + F + "KWTReport_Controller_1.zip' KWTReport.xml | xmllint --noout -"));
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

// The lines of the wear report's text from the heading that holds
// `heading` to the next empty line, the end of its last line included.
std::string sectionOf(const std::string& report, const std::string& heading)
{
    const std::size_t at = report.find(heading);
    if (at == std::string::npos)
        return {};
    const std::size_t end = report.find("\r\n\r\n", report.find("\r\n\r\n", at) + 4);
    return report.substr(at, end == std::string::npos ? std::string::npos : end + 2 - at);
}

TEST_F(SupportArchiveReports, TheWearReportShowsTheWearOfTheSolidStateDrive)
{
    const std::string text = folder.path + "/wear.txt";
    ASSERT_EQ(0, std::system(("unzip -p '" + F + "SSDReport_Controller_1.zip' WendleWearGaugeReport.txt >'" + text +
                              "'").c_str()));
    const std::string report = slurp(text);

    const Sim::Machines::DriveSpec& ssd = mixed.controllers.at(0).drives.at(10);
    ASSERT_TRUE(ssd.solidState);
    // What the drive's record gives: the endurance used in hundredths of a
    // percent and its power-on hours, and the days left at the wear so far.
    const double used = ssd.enduranceUsed / 100.0;
    const double hours = Sim::Machines::DrivePowerOnHours;
    char utilization[32], days[32];
    std::snprintf(utilization, sizeof utilization, "%f", used);
    std::snprintf(days, sizeof days, "%u", static_cast<unsigned>((100.0 - used) / (used / hours * 24.0)));

    // Only the solid-state drive has a gauge.
    std::size_t gauges = 0;
    for (std::size_t at = report.find("Wendle Wear Gauge"); at != std::string::npos;
         at = report.find("Wendle Wear Gauge", at + 1))
        ++gauges;
    EXPECT_EQ(gauges, 1u) << report;
    const std::string gauge = sectionOf(report, "SAS SSD) 1I:1:11 : Wendle Wear Gauge");
    ASSERT_FALSE(gauge.empty()) << report;
    const auto row = [](const std::string& name, const std::string& value) {
        return "   " + name + std::string(37 - name.size(), ' ') + value + "\r\n";
    };
    for (const std::string& line :
         {row("Status", "OK"), row("Supported", "TRUE"), row("Log Full", "FALSE"), row("Utilization", utilization),
          row("Power On Hours", std::to_string(Sim::Machines::DrivePowerOnHours)),
          row("Has Smart Trip SSD Wearout", "FALSE"), row("Remaining Days Until Wearout", days),
          row("Has 56 Day Warning", "FALSE"), row("Has Utilization Warning", "NONE")})
        EXPECT_NE(gauge.find(line), std::string::npos) << line << gauge;
}

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The identify record's last lockup is the one the crash dump records.
TEST_F(SupportArchiveReports, TheReportGivesTheLockupOfTheCrashDump)
{
    const Sim::Machines::ControllerSpec& controller = mixed.controllers.at(0);
    ASSERT_EQ(0xABu, controller.lastLockupCode);
    ASSERT_NE(std::string::npos, controller.lastCrashDump.find("code 0x000000AB "));
    const std::string text = folder.path + "/report.txt";
    ASSERT_EQ(0, std::system(("unzip -p '" + F + "KWTReport_Controller_1.zip' KWTReport.txt >'" + text + "'").c_str()));
    const std::string report = slurp(text);
    const auto row = [](const std::string& name, const std::string& value) {
        return "   " + name + std::string(37 - name.size(), ' ') + value + "\r\n";
    };
    // The identify record's and the local NVRAM's.
    EXPECT_EQ(2u, occurrences(report, row("Last Lockup", "0xab")));
    EXPECT_EQ(0u, occurrences(report, row("Last Lockup", "0x00")));
    EXPECT_NE(std::string::npos, report.find(row("Extended Last Lockup", "0x000000ab")));
}

// Every page of both archives, opened from its unpacked file, shows each of
// its images: the message rows' icons are part of the page, critical and
// warning ones differing, so the archive needs no image file.
TEST_F(SupportArchiveReports, EveryPageOfTheArchivesShowsAllItsImages)
{
    if (!TestSupport::haveChromium())
        GTEST_SKIP() << "chromium is not installed (scripts/test installs it)";
    TestSupport::ScratchDir scratch;
    unsigned pages = 0;
    for (const char* archive : {"KWTReport_Controller_1.zip", "SSDReport_Controller_1.zip"}) {
        const std::string into = scratch.path(archive) + ".d";
        ASSERT_TRUE(run("mkdir -p '" + into + "' && unzip -q '" + F + archive + "' -d '" + into + "'")) << archive;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(into)) {
            const std::string name = entry.path().string();
            if (entry.path().extension() != ".htm")
                continue;
            SCOPED_TRACE(name);
            ++pages;
            const std::string images = TestSupport::pageImages(scratch, name, "page" + std::to_string(pages));
            const std::string::size_type broken = images.find(" broken=");
            ASSERT_TRUE(images.compare(0, 7, "images=") == 0 && broken != std::string::npos) << images;
            EXPECT_EQ("", images.substr(broken + 8));
            if (entry.path().filename() == "KWTReport.htm") {
                // The machine's messages show their icons, warning and
                // informational ones alike.
                EXPECT_NE("0", images.substr(7, broken - 7));
                const std::string page = slurp(name);
                for (const char* severity : {"Warning", "Info"})
                    EXPECT_NE(std::string::npos, page.find(std::string(" src=\"") +
                                                           KVXSDL_PRIVATE::severityIcon(severity) + "\"/>"))
                        << severity;
            }
        }
    }
    EXPECT_EQ(2u, pages);
}

} // namespace
