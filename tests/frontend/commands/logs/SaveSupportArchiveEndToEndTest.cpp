// SAVESUPPORTARCHIVE through the entry and the back end's library object on
// the simulated "mixed" machine: a framework-family array controller and two
// firmware-API adapters, their archive folders, files and the final line.
#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/system/QorLib.h"
#include "frontend/ProgramEntry.h"
#include "platform/Kernel.h"
#include "fsaapi/core/handles/FsaHandleTable.h"
#include "tests/frontend/FrontendWorld.h"
#include "simulator/machines/MachineCatalog.h"
#include "simulator/machines/SimulatedMachine.h"
#include "tests/frontend/TextChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using FrontendTest::has;

using namespace FrontendTest;

namespace {

TEST(SaveSupportArchiveEndToEnd, TheMixedMachinesArchive)
{
    UtilFreeHandleResources();
    StorDebugDeleteAll();
    Sim::Environment sim;
    sim->addDirectory("/var/log");
    Sim::Machines::BuiltMachine machine;
    std::string error;
    ASSERT_TRUE(Sim::Machines::buildNamedMachine("mixed", sim.kernel(), machine, error)) << error;
    const RunResult result = runEntry({"veldran", "SAVESUPPORTARCHIVE", Platform::path("/tmp/archive")},
                                      [] { return std::unique_ptr<NexlorPlugin>(new QorLib()); });
    UtilFreeHandleResources();
    StorDebugDeleteAll();
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_TRUE(has(result.out, "The logs are saved in relevant folders in " + Platform::path("/tmp/archive/Support\n"))) << result.out;

    const std::string F = "/tmp/archive/Support/Firmware/";
    // The framework-family controller: its report with the array section.
    const std::string first = sim->exists(F + "Controller_1_Config.txt") ? sim->readFile(F + "Controller_1_Config.txt") : "";
    EXPECT_TRUE(has(first, "Array Information\n")) << first;
    EXPECT_TRUE(has(first, "Trollan R1")) << first;
    // The firmware-API adapter: its logs, report and PHY log.
    const std::string second = sim->exists(F + "Controller_2_Config.txt") ? sim->readFile(F + "Controller_2_Config.txt") : "";
    EXPECT_TRUE(has(second, "Sim RAID 8i")) << second;
    EXPECT_FALSE(has(second, "Array Information"));
    // Each firmware log is either in its file or named as not captured.
    for (const char* name : {"Device_log.txt", "Deaddrives.txt", "Event_log.txt", "Logs.txt", "Monitor_log.txt",
                             "Stats.txt"}) {
        const std::string file = std::string("Controller_2_") + name;
        EXPECT_NE(sim->exists(F + file), has(result.out, "There was an error in capturing " + file + " Firmware log file.\n"))
            << file << result.out;
    }
    const std::string phy = sim->exists(F + "Controller_2_Phy_log.txt") ? sim->readFile(F + "Controller_2_Phy_log.txt") : "";
    EXPECT_EQ(phy.rfind("\nController PHY Error Log:\n", 0), 0u) << phy;
    EXPECT_TRUE(has(phy, "Controller Model : Sim RAID 8i\n")) << phy;
    EXPECT_TRUE(has(phy, "Drive Logs")) << phy;
    const std::string xml = sim->exists("/tmp/archive/Support/Nexlor/qorconfig.xml")
                                ? sim->readFile("/tmp/archive/Support/Nexlor/qorconfig.xml")
                                : "";
    for (const char* id : {"controllerID=\"0\"", "controllerID=\"1\"", "controllerID=\"2\""})
        EXPECT_TRUE(has(xml, id)) << id;
}

} // namespace
