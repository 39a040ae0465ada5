// SAVESUPPORTARCHIVE through the entry and the back end's library object on
// the simulated "mixed" machine: a framework-family array controller and two
// firmware-API adapters, their archive folders, files and the final line.
#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/system/QorLib.h"
#include "frontend/entry/ProgramEntry.h"
#include "common/streams/NamedFile.h"
#include "platform/Kernel.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "tests/frontend/FrontendWorld.h"
#include "simulator/machines/description/MachineCatalog.h"
#include "simulator/machines/assembly/SimulatedMachine.h"
#include "tests/frontend/TextChecks.h"
#include "simulator/kernel/KernelOverride.h"
#include "tests/support/FolderExchange.h"
#include "tests/support/FullDiskKernel.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <set>
#include <string>
#include <vector>

using FrontendTest::has;

using namespace FrontendTest;

namespace {

// The regular files below `folder`, by their paths below it.
std::set<std::string> filesBelow(const std::string& folder)
{
    std::set<std::string> files;
    std::error_code failed;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, failed);
         !failed && it != std::filesystem::recursive_directory_iterator(); it.increment(failed))
        if (it->is_regular_file(failed))
            files.insert(std::filesystem::relative(it->path(), folder, failed).string());
    return files;
}

// The simulated "mixed" machine of the test, with its /var/log.
class SaveSupportArchiveEndToEnd : public testing::Test {
protected:
    void SetUp() override
    {
        UtilFreeHandleResources();
        StorDebugDeleteAll();
        sim->addDirectory("/var/log");
        std::string error;
        ASSERT_TRUE(Sim::Machines::buildNamedMachine("mixed", sim.kernel(), machine, error)) << error;
    }

    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine;
};

RunResult archiveTo(const std::string& target)
{
    const RunResult result = runEntry({"veldran", "SAVESUPPORTARCHIVE", target},
                                      [] { return std::unique_ptr<NexlorPlugin>(new QorLib()); });
    UtilFreeHandleResources();
    StorDebugDeleteAll();
    return result;
}

TEST_F(SaveSupportArchiveEndToEnd, TheMixedMachinesArchive)
{
    const RunResult result = archiveTo(Platform::path("/tmp/archive"));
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

// The archive on a disk that fills up after a number of bytes: each file
// the archive holds on a roomy disk is then either there whole or named as
// not written whole, none is left cut short or under a passing name, and
// the run fails.
TEST_F(SaveSupportArchiveEndToEnd, OnAFullDiskEveryFileCutShortIsNamedAndTheRunFails)
{
    const std::string roomy = Platform::path("/tmp/roomy");
    const RunResult whole = archiveTo(roomy);
    ASSERT_EQ(whole.exitCode, 0) << whole.out;
    const std::set<std::string> expected = filesBelow(roomy + "/Support");
    ASSERT_GT(expected.size(), 10u);

    for (size_t room : {size_t(0), size_t(8192), size_t(100000)}) {
        SCOPED_TRACE("room for " + std::to_string(room) + " bytes");
        const std::string target = Platform::path("/tmp/full-" + std::to_string(room));
        TestSupport::FullDiskKernel full(sim.kernel(), target, room);
        RunResult result;
        {
            Sim::KernelOverride onFullDisk(full);
            result = archiveTo(target);
        }
        EXPECT_LE(full.written(), room);
        EXPECT_EQ(result.exitCode, 1) << result.out;
        EXPECT_TRUE(has(result.out, "\nCommand failed.\n")) << result.out;
        EXPECT_TRUE(has(result.out, "could not be written whole")) << result.out;
        const std::set<std::string> found = filesBelow(target + "/Support");
        for (const std::string& file : found)
            EXPECT_EQ(expected.count(file), 1u) << file << " is no file of the archive";
        for (const std::string& file : expected) {
            const std::string path = target + "/Support/" + file;
            const std::string folder = path.substr(0, path.rfind('/') + 1);
            const bool named = has(result.out, "The file " + path + " could not be written whole: ") ||
                               (file.find("Report_Controller_") != std::string::npos &&
                                has(result.out, " could not be written whole in " + folder + ": "));
            EXPECT_NE(found.count(file) == 1, named) << file << (named ? " named yet there" : " neither there nor named");
        }
        // Without room only the empty files are whole.
        if (room == 0) {
            for (const std::string& file : found) {
                EXPECT_EQ(std::filesystem::file_size(target + "/Support/" + file), 0u) << file;
            }
        }
    }
}

// A link at one of the second family's report files, in the folder the
// archive makes, is refused with its reason by the library that writes the
// report: the file it names is left as it was, the link stays, the other
// files of the archive are written, and the run fails.
TEST_F(SaveSupportArchiveEndToEnd, ALinkAtAReportFileIsRefusedWithItsReason)
{
    sim->addFile("/closed/root-only", "root's\n");
    const std::string firmware = Platform::path("/tmp/linked/Support/Firmware/");
    sim->addDirectory("/tmp/linked/Support/Firmware");
    const std::string report = firmware + "KWTReport_Controller_1.zip";
    ASSERT_EQ(::symlink(Platform::path("/closed/root-only").c_str(), report.c_str()), 0);
    const RunResult result = archiveTo(Platform::path("/tmp/linked"));
    EXPECT_EQ(result.exitCode, 1) << result.out;
    EXPECT_TRUE(has(result.out, "The diagnostic reports of controller 1 could not be written whole in " + firmware +
                                    ": " + Common::writtenFileErrorText(ELOOP) + ".\n"))
        << result.out;
    EXPECT_EQ(sim->readFile("/closed/root-only"), "root's\n");
    struct stat info {};
    EXPECT_TRUE(::lstat(report.c_str(), &info) == 0 && S_ISLNK(info.st_mode));
    EXPECT_TRUE(sim->exists("/tmp/linked/Support/Firmware/SSDReport_Controller_1.zip"));
    EXPECT_TRUE(sim->exists("/tmp/linked/Support/Firmware/Controller_1_Config.txt"));
}

// Another user exchanges "Support/Firmware" for a link to another folder
// as the framework-family controller's diagnostic report takes its name:
// that report, the rest of the archive and that controller's wear report
// (the next file the library writes) go into the folder held, under its
// new name, and nothing at all where the link points.
TEST_F(SaveSupportArchiveEndToEnd, TheFirmwareFolderExchangedMidwayGetsNothingWhereTheLinkPoints)
{
    using TestSupport::FolderExchange;
    sim->addDirectory("/outside");
    const std::string target = Platform::path("/tmp/exchanged");
    const std::string firmware = target + "/Support/Firmware";
    FolderExchange swap(
        FolderExchange::At::Moving, [&] { FolderExchange::folderToLink(firmware, Platform::path("/outside"), 1234); },
        "KWTReport_Controller_1.zip");
    RunResult result;
    {
        Sim::KernelOverride exchanged(swap);
        result = archiveTo(target);
    }
    EXPECT_TRUE(swap.changed());
    EXPECT_EQ(result.exitCode, 0) << result.out;
    EXPECT_EQ(filesBelow(Platform::path("/outside")), std::set<std::string>{}) << "nothing goes where the link points";
    const std::set<std::string> written = filesBelow(firmware + ".moved");
    for (const char* file : {"KWTReport_Controller_1.zip", "SSDReport_Controller_1.zip", "Controller_1_Config.txt",
                             "Controller_2_Config.txt"})
        EXPECT_EQ(written.count(file), 1u) << file << "\n" << result.out;
    struct stat info {};
    EXPECT_TRUE(::lstat(firmware.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) << "the link is left as it was";
}

} // namespace
