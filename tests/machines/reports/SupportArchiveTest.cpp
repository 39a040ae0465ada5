// SAVESUPPORTARCHIVE on veldran-sim, as a person runs it: the archive goes
// to the folder named on the command line (a real folder, not one under
// the simulated root), and on the default machine it holds every
// controller's files without a log it could not capture.
#include "tests/machines/SimulatedProgram.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

using namespace SimulatedProgramRun;

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

bool isFile(const std::string& path, bool mayBeEmpty = false)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (mayBeEmpty || info.st_size > 0);
}

TEST(SupportArchive, TheMixedMachinesArchiveIsWhereTheUserNamedIt)
{
    Folder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string target = folder.path + "/case 7/below";
    const Outcome run = runSimulated(folder, {"mixed", "SAVESUPPORTARCHIVE", target});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(contains(run.out, "The logs are saved in relevant folders in " + target + "/Support\n")) << run.out;
    EXPECT_FALSE(contains(run.out, "There was an error in capturing")) << run.out;

    const std::string F = target + "/Support/Firmware/";
    // The framework-family controller: its report, and its text log: the
    // diagnostics library lists the controller, so the log holds what its
    // console gave (only the console log's opening line so far).
    EXPECT_TRUE(isFile(F + "Controller_1_Config.txt"));
    EXPECT_TRUE(contains(slurp(F + "Controller_1_Log.txt"), "*****")) << slurp(F + "Controller_1_Log.txt");
    // Both firmware-API adapters: every firmware log, the report, the PHY
    // log and the SMART statistics (the statistics table and the monitor
    // log are empty: the adapters collect none).
    for (const char* controller : {"Controller_2_", "Controller_3_"}) {
        for (const char* name : {"Device_log.txt", "Deaddrives.txt", "Event_log.txt", "Logs.txt", "Config.txt",
                                 "Phy_log.txt", "SmartStats.xml"})
            EXPECT_TRUE(isFile(F + controller + name)) << controller << name;
        for (const char* name : {"Stats.txt", "Monitor_log.txt"})
            EXPECT_TRUE(isFile(F + controller + name, true)) << controller << name;
    }
    const std::string xml = slurp(target + "/Support/Nexlor/qorconfig.xml");
    EXPECT_TRUE(contains(xml, "controllerID=\"2\"")) << xml.substr(0, 200);
    // The program's own logs stay under the simulated root.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"case 7"});
}

} // namespace
