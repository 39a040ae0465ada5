// SAVESUPPORTARCHIVE on veldran-sim, as a person runs it: the archive goes
// to the folder named on the command line (a real folder, not one under
// the simulated root), and on the default machine it holds every
// controller's files without a log it could not capture.
#include "tests/machines/SimulatedProgram.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <system_error>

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

// The firmware-API adapter's container table in its log: each logical
// drive shows its chunk, and each of its partitions the address of the
// drive it lies on (drive n of the adapter is target n, on slice n), also
// the legs of a RAID 10 made before.
TEST(SupportArchive, TheContainerTableShowsEachPartitionsChunkAndDrive)
{
    Folder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string state = "--state=" + folder.path + "/mixed.runs";
    const Outcome made = runSimulated(folder, {state, "mixed", "CREATE", "2", "LOGICALDRIVE", "10240", "10", "0", "0",
                                               "0", "1", "0", "2", "0", "3", "noprompt"});
    ASSERT_EQ(made.exitCode, 0) << made.out;
    const std::string target = folder.path + "/archive";
    const Outcome saved = runSimulated(folder, {state, "mixed", "SAVESUPPORTARCHIVE", target});
    ASSERT_EQ(saved.exitCode, 0) << saved.out << saved.err;
    const std::string log = slurp(target + "/Support/Firmware/Controller_2_Logs.txt");
    const std::size_t table = log.find("CONTR TYPE");
    ASSERT_NE(table, std::string::npos) << log;
    const std::string rows = log.substr(table);

    for (const char* drive : {"0     RAID5    600GB   RW    NO  256KB ", "2     STRIPE  10.0GB         NO  256KB\n"})
        EXPECT_TRUE(contains(rows, drive)) << drive << "\n" << rows;
    // A partition's size, then its drive's bus:target:lun, slice and table
    // entry.
    static const std::regex partition(R"re(GB (\d+):([0-9a-f]+):(\d+) +(\d+) +(\d+) )re");
    std::map<std::string, unsigned> perSlice;
    for (auto p = std::sregex_iterator(rows.begin(), rows.end(), partition); p != std::sregex_iterator(); ++p) {
        const std::smatch& m = *p;
        EXPECT_EQ(m[1].str(), "0") << m[0];
        EXPECT_EQ(std::stoul(m[2].str(), nullptr, 16), std::stoul(m[4].str())) << m[0];
        EXPECT_EQ(m[3].str(), "0") << m[0];
        ++perSlice[m[4].str()];
    }
    // Drives 0 to 2: the RAID 5 and a leg; drive 3: the RAID 1 and a leg;
    // drive 4: the RAID 1.
    EXPECT_EQ(perSlice, (std::map<std::string, unsigned>{{"0", 2}, {"1", 2}, {"2", 2}, {"3", 2}, {"4", 1}})) << rows;
}

// Every file of the archive below `folder`, by its path below it, with its
// bytes. The library's debug logs begin each line with the number of the
// thread that wrote it, the one thing two runs of a process cannot share;
// it is left out.
std::map<std::string, std::string> archiveFiles(const std::string& folder)
{
    static const std::regex threadColumn("(^|\n)[0-9A-F]{1,8} \\| ");
    std::map<std::string, std::string> files;
    std::error_code failed;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, failed);
         !failed && it != std::filesystem::recursive_directory_iterator(); it.increment(failed)) {
        if (!it->is_regular_file(failed))
            continue;
        const std::string name = std::filesystem::relative(it->path(), folder, failed).string();
        const std::string bytes = slurp(it->path().string());
        files[name] = name.rfind("Support/Nexlor/qor", 0) == 0 ? std::regex_replace(bytes, threadColumn, "$1")
                                                                : bytes;
    }
    return files;
}

// Two archives of one simulated machine, each made by a run of its own, are
// the same byte for byte, the report archives of the framework-family
// controller and every firmware-API adapter's files alike: the machine
// answers every clock, name and sysfs path the archive is made of, so the
// diagnostic report's time is the machine's own and its controller's id
// does not come from where the run put the machine's tree.
TEST(SupportArchive, TwoArchivesOfOneMachineAreTheSame)
{
    for (const char* machine : {"mixed", "large-8"}) {
        SCOPED_TRACE(machine);
        Folder first, second;
        for (const Folder* folder : {&first, &second}) {
            const Outcome run = runSimulated(*folder, {machine, "SAVESUPPORTARCHIVE", "./archive"});
            ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        }
        const std::map<std::string, std::string> made = archiveFiles(first.path + "/archive");
        const std::map<std::string, std::string> again = archiveFiles(second.path + "/archive");
        for (const char* file : {"Support/Firmware/KWTReport_Controller_1.zip", "Support/Firmware/SSDReport_Controller_1.zip",
                                 "Support/Firmware/Controller_2_Config.txt", "Support/Veldran/QelmEvt.log"})
            EXPECT_EQ(made.count(file), 1u) << file;
        ASSERT_EQ(made.size(), again.size());
        for (const auto& [name, bytes] : made) {
            const auto other = again.find(name);
            ASSERT_NE(other, again.end()) << name;
            EXPECT_TRUE(other->second == bytes) << name << " differs";
        }
        const std::string xml = first.path + "/report.xml";
        ASSERT_EQ(0, std::system(("unzip -p " + shellWord(first.path + "/archive/Support/Firmware/KWTReport_Controller_1.zip") +
                                  " KWTReport.xml >" + shellWord(xml)).c_str()));
        EXPECT_TRUE(contains(slurp(xml), "<MetaProperty id=\"Time Generated\" value=\"Thursday January 01, 2026 "))
            << slurp(xml).substr(0, 400);
    }
}

} // namespace
