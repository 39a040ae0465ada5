// SAVESUPPORTARCHIVE through the entry over a library whose controller
// logs, SMART statistics, performance parameters, internal logs and
// diagnostic reports come from a script, and a tree whose controller
// answers SMP requests and whose drives answer their PHY log requests: the
// folder tree and its files, failed fetches, internal logs of each format,
// the argument and target rules, the old archive's removal, the hostile
// names and links, and a folder exchanged for a link midway.
#include "RaidLib/commands/SCSICommand.h"
#include "RaidLib/commands/SmpCommand.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/records/physical/SASPhy.h"
#include "frontend/settings/Globals.h"
#include "frontend/commands/logs/SaveSupportArchive.h"
#include "common/streams/NamedFile.h"
#include "common/streams/ReplacedFile.h"
#include "platform/Kernel.h"
#include "tests/frontend/FrontendWorld.h"
#include "tests/frontend/ListingWorlds.h"
#include "tests/frontend/TextChecks.h"
#include "tests/frontend/commands/logs/ScriptedPassThroughDrive.h"
#include "tests/support/FolderExchange.h"
#include "tests/support/LeftBeside.h"
#include "simulator/kernel/KernelOverride.h"
#include "simulator/kernel/ShownFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

using FrontendTest::has;

using namespace FrontendTest;

namespace {

struct InternalLog {
    std::string name;
    int format;
    std::string bytes;
    size_t delivered = SIZE_MAX; // of the bytes, those the data call delivers
};

struct Script {
    // Controller log texts by type; a type not listed fails with -5.
    std::map<int, std::string> logs;
    std::string sataSmart = "<SmartStats controllerID=\"0\"><PhysicalDriveSmartStats id=\"0\"/></SmartStats>\n";
    std::string sasSmart = "<SASSmartStats controllerID=\"0\"><PhysicalDriveSmartStats id=\"1\"/></SASSmartStats>\n";
    // The return code of the SATA document's read.
    int sataSmartCode = 0;
    std::vector<InternalLog> internalLogs;
    std::vector<std::string> diagnosticFolders;
    std::vector<std::string> heldDiagnosticFolders;
    std::vector<std::string> calls;
    // Drive answers by device id: LOG SENSE / READ LOG EXT data, or a
    // failed transfer when empty.
    std::map<unsigned long, std::vector<unsigned char>> driveLogs;
    // REPORT GENERAL answered with this many phys, by expander; an
    // expander not listed answers with a failed function result.
    std::map<unsigned, unsigned char> expanderPhys;
    unsigned expanders = 0;
};

std::shared_ptr<Script> script;

// Not "vendor" and "model": in the drive's constructor those names are
// the device's own fields.
char driveVendor[] = "VENDR";
char driveModel[] = "DISK 1200";
char serial[] = "SN1";
char firmware[] = "A1B2";
char fru[] = "";

// A drive answering its PHY log request from the script.
class ArchiveDrive : public HardDrive {
public:
    ArchiveDrive(Adapter* controller, Channel* channel, unsigned long id, int state, int type)
        : HardDrive(controller, channel, id, 2097152, static_cast<EnumPhysicalDeviceState>(state), driveVendor, driveModel,
                    serial, firmware, false, static_cast<EnumHardDriveCacheMode>(1), true, true, false, fru, true)
    {
        setInterfaceType(static_cast<EnumChannelType>(type));
        blockSize = 512;
    }
    Ret scsiPassThruCommand(SCSICommand& command) override
    {
        auto found = script->driveLogs.find(getDeviceID());
        if (found == script->driveLogs.end() || found->second.empty())
            return Ret(-5);
        Buffer data(static_cast<unsigned long>(found->second.size()), found->second.data());
        command.setReadData(data);
        command.setTransferred(static_cast<uint32_t>(found->second.size()));
        return Ret(0);
    }
};

// A controller whose expanders answer SMP requests from the script.
class ArchiveAdapter : public TestAdapter {
public:
    using TestAdapter::TestAdapter;
    Ret getExpanderCount() override
    {
        setNumberOfExpanders(script->expanders);
        return Ret(0);
    }
    Ret smpPassThrough(unsigned char function, unsigned int expander, SmpCommand& command, unsigned int,
                       unsigned int) override
    {
        Buffer& response = command.getResponseData();
        if (response.length < 28)
            response.Alloc(28, false);
        response.Clear();
        response.data[0] = 0x41;
        response.data[1] = function;
        auto found = script->expanderPhys.find(expander);
        if (found == script->expanderPhys.end()) {
            response.data[2] = 0x02;
            return Ret(0);
        }
        if (function == SmpCommand::ReportGeneral)
            response.data[9] = found->second;
        else {
            response.data[9] = command.getRequestData().data[9];
            response.data[15] = static_cast<unsigned char>(10 + response.data[9]);
        }
        return Ret(0);
    }
};

class ArchiveLibrary : public TestLibrary {
public:
    using TestLibrary::TestLibrary;
    Ret getControllerLog(const Addr& address, EnumLogTypeRequest type, char* buffer, unsigned long& length, bool,
                         unsigned int, EnumHardwareType) override
    {
        script->calls.push_back("log " + std::to_string(address.getAdapterID()) + " " + std::to_string(type));
        auto found = script->logs.find(type);
        if (found == script->logs.end())
            return Ret(-5);
        std::memcpy(buffer, found->second.data(), found->second.size());
        length = static_cast<unsigned long>(found->second.size());
        return Ret(0);
    }
    Ret getSmartStats(const Addr&, char* buffer, unsigned long& length) override
    {
        std::memcpy(buffer, script->sataSmart.c_str(), script->sataSmart.size() + 1);
        length = static_cast<unsigned long>(script->sataSmart.size());
        return Ret(script->sataSmartCode);
    }
    Ret getSASSmartStats(const Addr&, char* buffer, unsigned long& length) override
    {
        std::memcpy(buffer, script->sasSmart.c_str(), script->sasSmart.size() + 1);
        length = static_cast<unsigned long>(script->sasSmart.size());
        return Ret(0);
    }
    Ret GetPerfModeParameters(const Addr&, EnumPerformanceMode, PERF_MODE_PARAMS&) override { return Ret(0); }
    Ret getControllerInternalLogInfo(const Addr&, unsigned int log, int* size, int* format, char* name,
                                     unsigned char*, unsigned long) override
    {
        script->calls.push_back("internal info " + std::to_string(log));
        if (log >= script->internalLogs.size())
            return Ret(-5);
        const InternalLog& entry = script->internalLogs[log];
        *size = static_cast<int>(entry.bytes.size());
        *format = entry.format;
        std::strncpy(name, entry.name.c_str(), 49);
        return Ret(0);
    }
    Ret getControllerInternalLogData(const Addr&, unsigned int log, unsigned char* data, unsigned long) override
    {
        const InternalLog& entry = script->internalLogs[log];
        const size_t delivered = std::min(entry.bytes.size(), entry.delivered);
        std::memcpy(data, entry.bytes.data(), delivered);
        Ret ret(0);
        ret.UnsignedReturnValue = static_cast<uint32_t>(delivered);
        return ret;
    }
    // The folder the reports go to, as the caller names it and as the
    // folder held is named by the kernel.
    Ret getDiagnosticDataInFolder(const Addr&, int folder, const std::string& shown) override
    {
        script->diagnosticFolders.push_back(shown);
        script->heldDiagnosticFolders.push_back(Platform::current().openedPath(folder));
        return Ret(0);
    }
};

std::vector<unsigned char> sataCounters()
{
    std::vector<unsigned char> page(512, 0);
    page[4] = 0x01;
    page[5] = 0x20;
    page[6] = 9;
    return page;
}

void firstFamily(System& system, bool drives = true, bool phys = true)
{
    auto* controller = new ArchiveAdapter(0);
    controller->setDeviceVendor("Morvane");
    controller->setDeviceName("Model 8805");
    for (FeatureEnum f : {featControllerLogExtract, featSMPPassthrough, featUserdefinedSPM, featPerformanceMode})
        controller->setFeature(f, 1);
    system.addChild(controller);
    if (phys) {
        auto* phy = new SASPhy(0, "500605B000000100", 0, 8, 0, "", 0, 0, {}, SAS_LINK_12_GBPS, {}, {}, {}, {}, 0, false,
                               0, {}, 0, 5, 6, 7, 8);
        controller->addChild(phy);
        controller->addSASPhy(phy);
    }
    if (!drives)
        return;
    auto* channel = new SASChannel(controller, 0, static_cast<EnumSpeed>(403));
    controller->addChild(channel);
    const int drive[][2] = {{1, 4}, {1, 1}, {2, 4}, {1, 0}, {1, 4}}; // state, interface
    for (unsigned long id = 0; id < 5; ++id)
        channel->addChild(new ArchiveDrive(controller, channel, id, drive[id][0], drive[id][1]));
}

class SaveSupportArchiveTest : public testing::Test {
protected:
    void SetUp() override
    {
        script = std::make_shared<Script>();
        sim->addDirectory("/var/log");
        script->logs = {
            {0, "<ControllerLog type=\"0\">device errors</ControllerLog>"},
            {5, "<ControllerLog type=\"5\"><deadDriveEntry serialNumber=\"DEAD1\"/></ControllerLog>"},
            {6, "<ControllerLog type=\"6\">events</ControllerLog>"},
            {7, "<ControllerLog type=\"7\"><![CDATA[console text]]></ControllerLog>"},
            {8, "<ControllerLog type=\"8\" filename=\"" + Platform::path("/var/log/Controller 1 Monitor_log.txt") +
                    "\"/>"},
            {9, "<ControllerLog type=\"9\"><stats reads=\"42\"/></ControllerLog>"},
        };
        sim->addFile("/var/log/Controller 1 Monitor_log.txt", "monitor history\n");
        script->driveLogs = {{0, protocolPortPage()}, {1, sataCounters()}, {2, protocolPortPage()}, {4, {}}};
        script->expanders = 2;
        script->expanderPhys = {{0, 2}};
        script->internalLogs = {{"ring", 0, std::string("\x01\x02\x00\x03", 4)},
                                {"text log", 1, "text"},
                                {"skipped", 2, "never"},
                                {"../../etc/x", 0, "x"},
                                {"..", 0, "refused"},
                                {"short", 0, "whole record", 5},
                                {"last", 1, "end"}};
    }
    void TearDown() override { script.reset(); }

    // A target folder the test names ("/tmp/...") is given to the program
    // as its place in the test's own root: a folder the user names is used
    // as given, not placed under the kernel's root.
    RunResult run(std::vector<std::string> words, TreeBuilder builder = [](System& s) { firstFamily(s); })
    {
        if (words.size() > 1 && words[1].rfind("/tmp/", 0) == 0)
            words[1] = Platform::path(words[1]);
        words.insert(words.begin(), "veldran");
        return runEntry(words, [builder] { return std::unique_ptr<NexlorPlugin>(new ArchiveLibrary(builder)); });
    }
    std::string file(const std::string& path) { return sim->exists(path) ? sim->readFile(path) : "<none>"; }
    bool exists(const std::string& path) { return sim->exists(path); }

    Sim::Environment sim;
};

TEST_F(SaveSupportArchiveTest, TheFirstFamilyControllersFilesUnderANamedTarget)
{
    const RunResult result = run({"SAVESUPPORTARCHIVE", "/tmp/case7"});
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_TRUE(has(result.out, "The logs are saved in relevant folders in " + Platform::path("/tmp/case7/Support\n"))) << result.out;
    const std::string F = "/tmp/case7/Support/Firmware/Controller_1_";
    EXPECT_EQ(file(F + "Device_log.txt"), "<ControllerLog type=\"0\">device errors</ControllerLog>");
    EXPECT_EQ(file(F + "Event_log.txt"), "<ControllerLog type=\"6\">events</ControllerLog>");
    EXPECT_EQ(file(F + "Logs.txt"), "console text\n");
    EXPECT_EQ(file(F + "Monitor_log.txt"), "monitor history\n");
    EXPECT_TRUE(has(file(F + "Deaddrives.txt"), "DEAD1")) << file(F + "Deaddrives.txt");
    EXPECT_FALSE(has(file(F + "Deaddrives.txt"), "<deadDriveEntry"));
    EXPECT_TRUE(has(file(F + "Stats.txt"), "42"));
    EXPECT_EQ(file(F + "SmartStats.xml"), "<SmartStats controllerID=\"0\"><PhysicalDriveSmartStats id=\"0\"/>"
                                          "<PhysicalDriveSmartStats id=\"1\"/></SmartStats>");
    const std::string config = file(F + "Config.txt");
    EXPECT_EQ(config.rfind("\n  | QELM |  Morvane RAID Controller Command Line Utility\n", 0), 0u) << config;
    EXPECT_TRUE(has(config, std::string(70, '-') + "\nController Information\n" + std::string(70, '-') + "\n"));
    EXPECT_TRUE(has(config, "Logical Device Information\n" + std::string(70, '-') + "\n   No logical devices configured\n"));
    EXPECT_FALSE(has(config, "Array Information"));
    EXPECT_TRUE(exists(F + "PerformanceMode.cfg"));

    const std::string phy = file(F + "Phy_log.txt");
    const std::string hashes = "\n" + std::string(97, '#') + "\n";
    EXPECT_EQ(phy.rfind("\nController PHY Error Log:\n", 0), 0u) << phy;
    EXPECT_TRUE(has(phy, "      Loss of DWORD Synchronization Count     : 7\n")) << phy;
    EXPECT_TRUE(has(phy, hashes + "Expander Logs" + hashes + std::string(17, '-') + "\nExpander ID : 0\n")) << phy;
    // Expander 0 has two phys, expander 1 fails its REPORT GENERAL: its
    // heading and nothing more.
    EXPECT_TRUE(has(phy, "\nInvalid DWORD Count                         : 11\n")) << phy;
    const std::string dashes = "\n" + std::string(97, '-') + "\n";
    EXPECT_TRUE(has(phy, dashes + std::string(17, '-') + "\nExpander ID : 1\n" + std::string(17, '-') + "\n" + hashes +
                             "Drive Logs" + hashes)) << phy;
    EXPECT_TRUE(has(result.out, "\nThe SMP Command Failed\n"));
    EXPECT_TRUE(has(phy, "Protocol Specific port log page for SAS SSP:")) << phy;
    EXPECT_TRUE(has(phy, "0x0001  4            9  Command failed due to ICRC error\n")) << phy;
    EXPECT_TRUE(has(phy, "Cannot issue drive PHY error log command to a failed drive, channel: 0 device: 2\n"));
    EXPECT_TRUE(has(phy, "Interface type not supported channel: 0 device: 3.\n"));
    EXPECT_TRUE(has(phy, "Drive PHY error command failed for drive, channel: 0 device: 4\n"));

    // Internal logs: format 0 as .bin with every byte, 1 as .txt, 2 not at
    // all; a name that would leave the folder stays in it; ".." is refused.
    const std::string B = "/tmp/case7/Support/Basecode/Controller_1_";
    EXPECT_EQ(file(B + "ring.bin"), std::string("\x01\x02\x00\x03", 4));
    EXPECT_EQ(file(B + "text_log.txt"), "text");
    EXPECT_FALSE(exists(B + "skipped.bin") || exists(B + "skipped.txt"));
    EXPECT_EQ(file(B + ".._.._etc_x.bin"), "x");
    EXPECT_FALSE(exists("/tmp/case7/Support/Basecode/Controller_1_...bin"));
    // A log whose data call delivered fewer bytes than its record's size:
    // the file holds those bytes only.
    EXPECT_EQ(file(B + "short.bin"), "whole");
    EXPECT_EQ(file(B + "last.txt"), "end");
    EXPECT_TRUE(has(file("/tmp/case7/Support/Nexlor/qorconfig.xml"), "<")) << "no configuration XML";
}

TEST_F(SaveSupportArchiveTest, SiblingToolLogsAndCopiesKeepTheirPermissions)
{
    sim->addFile("/var/log/messages", "system log\n");
    ::chmod(Platform::path("/var/log/messages").c_str(), 0600);
    sim->addFile("/var/log/qorerror.txt", "errors\n");
    sim->addFile("/usr/Pellmar/NexAgnt.pps", "agent\n");
    sim->addFile("/usr/Pellmar/NexDP.log", "gui\n");
    sim->addFile("/usr/Pellmar/logs/provlink-1.log", "provider\n");
    sim->addFile("/usr/Pellmar/logs/other.log", "not copied\n");
    // A user's file named like a writer's unfinished one, which no writer
    // holds, is copied; a log still being written beside its final name is
    // not.
    sim->addFile("/usr/Pellmar/logs/provlink-1.log.new-4242-0", "a user's own\n");
    Common::ReplacedFile writing(Platform::path("/usr/Pellmar/logs/provlink-2.log"));
    ASSERT_TRUE(writing.write("half a li"));
    sim->addFile("/usr/Pellmar/webserver/logs/nexweb.2026.log", "web\n");
    sim->addFile("/usr/Pellmar/webserver/logs/lumivex-access.log", "access\n");
    const RunResult result = run({"SAVESUPPORTARCHIVE", "/tmp/x"});
    EXPECT_EQ(result.exitCode, 0) << result.out;
    const std::string S = "/tmp/x/Support/";
    EXPECT_EQ(file(S + "CIM/messages"), "system log\n");
    struct stat info {};
    ASSERT_EQ(::stat(Platform::path(S + "CIM/messages").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The event log as the run left it, its own entry included.
    EXPECT_TRUE(has(file(S + "Veldran/QelmEvt.log"), "veldran SAVESUPPORTARCHIVE " + Platform::path("/tmp/x"))) << file(S + "Veldran/QelmEvt.log");
    EXPECT_EQ(file(S + "Nexlor/qorerror.txt"), "errors\n");
    EXPECT_EQ(file(S + "Agent/NexAgnt.pps"), "agent\n");
    EXPECT_EQ(file(S + "GUI/NexDP.log"), "gui\n");
    EXPECT_EQ(file(S + "CIM/provlink-1.log"), "provider\n");
    EXPECT_FALSE(exists(S + "CIM/other.log"));
    EXPECT_EQ(file(S + "CIM/provlink-1.log.new-4242-0"), "a user's own\n");
    for (const std::string& copied : TestSupport::leftBeside(Platform::path(S + "CIM/provlink-2.log")))
        ADD_FAILURE() << "an unfinished file copied: " << copied;
    EXPECT_FALSE(exists(S + "CIM/provlink-2.log"));
    EXPECT_EQ(file(S + "GUI/nexweb.2026.log"), "web\n");
    EXPECT_EQ(file(S + "GUI/lumivex-access.log"), "access\n");
}

TEST_F(SaveSupportArchiveTest, FailedFetchesAndAControllerWithoutDrivesOrPhys)
{
    script->logs.clear();
    script->internalLogs.clear();
    script->sasSmart = "<SASSmartStats controllerID=\"0\"/>\n"; // no closing tag: no merged file
    const RunResult result =
        run({"SAVESUPPORTARCHIVE", "/tmp/f", "Firmware"}, [](System& s) { firstFamily(s, false, false); });
    EXPECT_EQ(result.exitCode, 0) << result.out;
    for (const char* name : {"Device_log.txt", "Deaddrives.txt", "Event_log.txt", "Logs.txt", "Monitor_log.txt",
                             "Stats.txt"})
        EXPECT_TRUE(has(result.out, std::string("There was an error in capturing Controller_1_") + name +
                                        " Firmware log file.\n")) << name;
    // Every fetch failed, yet the report and the PHY log are written.
    const std::string F = "/tmp/f/Support/Firmware/Controller_1_";
    EXPECT_TRUE(has(file(F + "Config.txt"), "Controller Information"));
    const std::string phy = file(F + "Phy_log.txt");
    EXPECT_EQ(phy.rfind("No PHY logs reported by controller 1\n\n", 0), 0u) << phy;
    EXPECT_TRUE(has(phy, "Drive Logs\n" + std::string(97, '#') + "\nNo physical devices connected to controller 1\n"));
    EXPECT_FALSE(exists(F + "PerformanceMode.cfg"));
    EXPECT_FALSE(exists(F + "SmartStats.xml"));
    // Named parts: only the firmware folder.
    EXPECT_FALSE(exists("/tmp/f/Support/Nexlor") || exists("/tmp/f/Support/Basecode"));
}

// A failed read of the SATA document leaves the merged file out, and the
// run names it among the files not written, though the SAS read succeeded.
TEST_F(SaveSupportArchiveTest, AFailedSataSmartReadIsAFileNotWritten)
{
    script->sataSmartCode = -5;
    const RunResult result = run({"SAVESUPPORTARCHIVE", "/tmp/m", "Firmware"});
    EXPECT_EQ(result.exitCode, 1) << result.out;
    EXPECT_TRUE(has(result.out, "There was an error in capturing Controller_1_SmartStats.xml Firmware log file.\n"))
        << result.out;
    EXPECT_TRUE(has(result.out, "1 file(s) of the archive could not be written whole.\n")) << result.out;
    EXPECT_FALSE(exists("/tmp/m/Support/Firmware/Controller_1_SmartStats.xml"));
    EXPECT_TRUE(exists("/tmp/m/Support/Firmware/Controller_1_Device_log.txt"));
}

TEST_F(SaveSupportArchiveTest, SecondFamilyDiagnosticsTextLogAndArrays)
{
    script->logs = {{7, "console bytes"}};
    const RunResult result = run({"SAVESUPPORTARCHIVE", "/tmp/s", "Firmware"}, [](System& s) {
        buildSecondFamilyController(s);
        auto* controller = static_cast<Adapter*>(s.getChildren().front());
        auto* cache = new TestArray(controller, 1, 2048);
        cache->arrayName = "CACHE";
        controller->addChild(cache);
        controller->addArray(cache);
    });
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    ASSERT_EQ(script->diagnosticFolders.size(), 1u);
    EXPECT_EQ(script->diagnosticFolders[0], Platform::path("/tmp/s/Support/Firmware/"));
    EXPECT_EQ(script->heldDiagnosticFolders, std::vector<std::string>{Platform::path("/tmp/s/Support/Firmware")});
    EXPECT_EQ(file("/tmp/s/Support/Firmware/Controller_1_Log.txt"), "console bytes");
    const std::string config = file("/tmp/s/Support/Firmware/Controller_1_Config.txt");
    EXPECT_TRUE(has(config, "Array Information\n")) << config;
    EXPECT_FALSE(has(config, "CACHE")) << config;
    EXPECT_FALSE(exists("/tmp/s/Support/Firmware/Controller_1_Phy_log.txt"));
    EXPECT_TRUE(exists("/tmp/s/Support/Firmware/Controller_1_SmartStats.xml"));
}

TEST_F(SaveSupportArchiveTest, TheOldArchiveGoesOnlyFromTheDefaultPlaceAndNoLinkIsFollowed)
{
    sim->addFile("/var/log/Support/Firmware/old.txt", "old\n");
    sim->addFile("/outside/keep.txt", "keep\n");
    sim->addSymlink("/var/log/Support/Firmware/link", Platform::path("/outside"));
    sim->addFile("/tmp/t/Support/GUI/earlier.txt", "earlier\n");
    RunResult result = run({"SAVESUPPORTARCHIVE", "/tmp/t", "GUI"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(file("/tmp/t/Support/GUI/earlier.txt"), "earlier\n");
    EXPECT_EQ(file("/var/log/Support/Firmware/old.txt"), "old\n");

    result = run({"SAVESUPPORTARCHIVE", "Veldran"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(has(result.out, "in " + Platform::path("/var/log/Support\n"))) << result.out;
    EXPECT_FALSE(exists("/var/log/Support/Firmware"));
    EXPECT_TRUE(exists("/var/log/Support"));
    EXPECT_EQ(file("/outside/keep.txt"), "keep\n");

    // A link planted where a copy goes is replaced by nothing: the copy is
    // skipped, the file it points at unchanged.
    sim->addFile("/var/log/QelmErr.log", "error log\n");
    sim->addFile("/tmp/l/Support/Veldran/.keep", "");
    sim->addSymlink("/tmp/l/Support/Veldran/QelmErr.log", Platform::path("/outside/keep.txt"));
    result = run({"SAVESUPPORTARCHIVE", "/tmp/l", "Veldran"});
    EXPECT_EQ(file("/outside/keep.txt"), "keep\n");
}

// A link at a source's name (to a private file in a closed folder), a
// FIFO or a folder there: left out of the archive and named, never read;
// the run goes on and ends as it would. The monitor file the controller's
// log names is a source too.
TEST_F(SaveSupportArchiveTest, OnlyRegularFilesAtTheSourcesNamesAreCopied)
{
    sim->addDirectory("/root/private");
    sim->addFile("/root/private/shadow", "root:secret\n");
    ::chmod(Platform::path("/root/private").c_str(), 0700);
    enum Kind { Link, Fifo, Folder };
    const struct {
        const char* source;
        const char* archived; // below the target's "Support/"
        Kind kind;
    } sources[] = {
        {"/var/log/qortrace.txt", "Nexlor/qortrace.txt", Link},
        {"/var/log/fsaapi.txt", "Nexlor/fsaapi.txt", Link},
        {"/var/log/fsafibs.txt", "Nexlor/fsafibs.txt", Link},
        {"/var/log/QelmErr.log", "Veldran/QelmErr.log", Link},
        {"/var/log/qorerror.txt", "Nexlor/qorerror.txt", Fifo},
        {"/var/log/messages", "CIM/messages", Folder},
        {"/usr/Pellmar/NexAgnt.pps", "Agent/NexAgnt.pps", Link},
        {"/var/log/Controller 1 Monitor_log.txt", "Firmware/Controller_1_Monitor_log.txt", Link},
    };
    for (const auto& source : sources) {
        const std::string path = Platform::path(source.source);
        sim->removePath(source.source);
        if (source.kind == Link)
            sim->addSymlink(source.source, "/root/private/shadow");
        else if (source.kind == Fifo)
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        else
            sim->addDirectory(source.source);
    }
    const RunResult result = run({"SAVESUPPORTARCHIVE", "/tmp/x"});
    EXPECT_EQ(result.exitCode, 0) << result.out;
    EXPECT_EQ(file("/root/private/shadow"), "root:secret\n");
    for (const auto& source : sources) {
        SCOPED_TRACE(source.source);
        const std::string archived = file(std::string("/tmp/x/Support/") + source.archived);
        EXPECT_FALSE(has(archived, "secret")) << archived;
        EXPECT_TRUE(has(result.out, "The file " + Platform::path(source.source) + " is left out of the archive: "))
            << result.out;
    }
    std::error_code failed;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Platform::path("/tmp/x/Support"), failed)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_FALSE(has(text, "secret")) << entry.path();
    }
    EXPECT_FALSE(failed) << failed.message();
}

// A link in place of one of the archive's folders is refused, never taken
// for the folder: each file that would go through it is named as not
// written, with the reason, nothing lands where the link points (the
// second family's reports are not asked for there), and the run fails.
TEST_F(SaveSupportArchiveTest, ALinkInPlaceOfAnArchiveFolderIsRefused)
{
    sim->addDirectory("/outside");
    sim->addFile("/var/log/QelmErr.log", "error log\n");
    const std::string reason = Common::writtenFileErrorText(ELOOP);
    struct Case {
        const char* folder; // made a link to /outside
        std::vector<std::string> words;
        TreeBuilder tree;
        std::vector<std::string> named; // below the target
    };
    const Case cases[] = {
        {"/tmp/f/Support/Firmware", {"SAVESUPPORTARCHIVE", "/tmp/f", "Firmware"}, [](System& s) { firstFamily(s); },
         {"Support/Firmware/Controller_1_Device_log.txt", "Support/Firmware/Controller_1_Config.txt",
          "Support/Firmware/Controller_1_Phy_log.txt"}},
        {"/tmp/g/Support", {"SAVESUPPORTARCHIVE", "/tmp/g", "Veldran"}, [](System& s) { firstFamily(s); },
         {"Support/Veldran/QelmErr.log"}},
        {"/tmp/h/Support/Firmware", {"SAVESUPPORTARCHIVE", "/tmp/h", "Firmware"},
         [](System& s) { buildSecondFamilyController(s); }, {"Support/Firmware/Controller_1_Config.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string link = Platform::path(c.folder);
        sim->addDirectory(std::string(c.folder).substr(0, std::string(c.folder).rfind('/')));
        ASSERT_EQ(::symlink(Platform::path("/outside").c_str(), link.c_str()), 0);
        script->diagnosticFolders.clear();
        const RunResult result = run(c.words, c.tree);
        EXPECT_EQ(result.exitCode, 1) << result.out;
        const std::string target = Platform::path(c.words[1]) + "/";
        for (const std::string& file : c.named)
            EXPECT_TRUE(has(result.out, "The file " + target + file + " could not be written whole: " + reason + ".\n"))
                << file << "\n" << result.out;
        std::vector<std::string> landed;
        std::error_code failed;
        for (const auto& entry : std::filesystem::directory_iterator(Platform::path("/outside"), failed))
            landed.push_back(entry.path().string());
        EXPECT_EQ(landed, std::vector<std::string>{}) << "nothing goes where the link points";
        EXPECT_TRUE(script->diagnosticFolders.empty());
        struct stat info {};
        EXPECT_TRUE(::lstat(link.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) << "the link is left as it was";
    }
}

// An archive folder given to a link to another folder after its check
// (another user's hand on the target folder): the archive's folders are
// held from their check to the last file, so every folder and file made
// since goes into the folder checked, under its new name, and nothing at
// all where the link points.
TEST_F(SaveSupportArchiveTest, AnArchiveFolderExchangedMidwayGetsNothingWhereTheLinkPoints)
{
    using TestSupport::FolderExchange;
    struct Case {
        const char* target;
        const char* exchanged; // below the target
        FolderExchange::At at;
        std::vector<std::string> written; // below the target, once the run ended
    };
    const Case cases[] = {
        {"/tmp/ea", "Support", FolderExchange::At::Making,
         {"Support.moved/Firmware/Controller_1_Device_log.txt", "Support.moved/Firmware/Controller_1_Config.txt",
          "Support.moved/Firmware/Controller_1_PerformanceMode.cfg", "Support.moved/Nexlor/qorconfig.xml"}},
        {"/tmp/eb", "Support/Firmware", FolderExchange::At::Moving,
         {"Support/Firmware.moved/Controller_1_Device_log.txt", "Support/Firmware.moved/Controller_1_Phy_log.txt",
          "Support/Firmware.moved/Controller_1_PerformanceMode.cfg", "Support/Nexlor/qorconfig.xml"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exchanged);
        const std::string outside = std::string("/outside") + (c.at == FolderExchange::At::Making ? "1" : "2");
        sim->addDirectory(outside);
        const std::string folder = Platform::path(c.target) + "/" + c.exchanged;
        FolderExchange swap(c.at, [&] { FolderExchange::folderToLink(folder, Platform::path(outside), 1234); });
        RunResult result;
        {
            Sim::KernelOverride exchanged(swap);
            result = run({"SAVESUPPORTARCHIVE", c.target, "Firmware", "Nexlor", "nologs"});
        }
        EXPECT_TRUE(swap.changed());
        EXPECT_EQ(result.exitCode, 0) << result.out;
        std::vector<std::string> landed;
        std::error_code failed;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Platform::path(outside), failed))
            landed.push_back(entry.path().string());
        EXPECT_EQ(landed, std::vector<std::string>{}) << "nothing goes where the link points";
        for (const std::string& file : c.written)
            EXPECT_TRUE(exists(std::string(c.target) + "/" + file)) << file << "\n" << result.out;
        struct stat info {};
        EXPECT_TRUE(::lstat(folder.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) << "the link is left as it was";
    }
}

TEST_F(SaveSupportArchiveTest, NoControllerMakesTheTreeAndTheFinalLine)
{
    // The back end's count fails there (-5), as it does on a host without
    // a controller.
    const RunResult result = run({"SAVESUPPORTARCHIVE", "/tmp/n"}, [](System&) {});
    EXPECT_EQ(0, result.exitCode) << result.out;
    EXPECT_FALSE(has(result.out, "Command failed.")) << result.out;
    EXPECT_TRUE(has(result.out, "The logs are saved in relevant folders in " + Platform::path("/tmp/n/Support\n"))) << result.out;
    EXPECT_TRUE(exists("/tmp/n/Support"));
    EXPECT_FALSE(exists("/tmp/n/Support/Nexlor") || exists("/tmp/n/Support/Firmware"));
}

TEST_F(SaveSupportArchiveTest, TheHistoryMonitorLogNamesATextAndACsvFile)
{
    sim->addFile("/var/log/hist.txt", "text history\n");
    sim->addFile("/var/log/hist.csv", "a,b\n");
    script->logs[8] = "<ControllerLog type=\"8\" textFileName=\"" + Platform::path("/var/log/hist.txt") +
                      "\" csvFileName=\"" + Platform::path("/var/log/hist.csv") + "\"/>";
    const RunResult result = run({"SAVESUPPORTARCHIVE", "/tmp/h", "Firmware"}, [](System& s) {
        firstFamily(s);
        static_cast<Adapter*>(s.getChildren().front())->setFeature(featSmartHistoryLog, 1);
    });
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(file("/tmp/h/Support/Firmware/Controller_1_Monitor_log.txt"), "text history\n");
    EXPECT_EQ(file("/tmp/h/Support/Firmware/Controller_1_Monitor_log.csv"), "a,b\n");
}

// The argument rules: outcome, kept words, mode and target.
TEST(SaveSupportArchiveArguments, WordsModesAndTargets)
{
    Sim::Environment sim;
    sim->addDirectory("/var/log");
    sim->addFile("/tmp/afile", "");
    const std::string longPath = "/tmp/" + std::string(450, 'p');
    // Named folders are used as given: a file in the test's root where a
    // folder is named.
    const std::string aFile = Platform::path("/tmp/afile");
    struct Case {
        std::vector<std::string> words;
        int outcome;
        std::vector<std::string> kept;
        bool all;
        const char* target;
        const char* printed; // part of standard output
    };
    const Case cases[] = {
        {{}, 0, {}, true, "/var/log/", "The path is not specified, Using the default."},
        {{"/tmp/case7"}, 0, {"/tmp/case7"}, true, "/tmp/case7/", ""},
        {{"Firmware"}, 0, {"Firmware"}, false, "/var/log/", ""},
        {{"firmware", "NEXLOR"}, 0, {"firmware", "NEXLOR"}, false, "/var/log/", ""},
        {{"/tmp/x", "Firmware", "Nexlor"}, 0, {"/tmp/x", "Firmware", "Nexlor"}, false, "/tmp/x/", ""},
        {{"/tmp/x/", "Firmware", "."}, 0, {"/tmp/x/", "Firmware", "."}, true, "/tmp/x/", ""},
        {{"."}, 0, {"."}, true, "./", ""},
        {{"Firmware", "tmp/x"}, 3, {}, false, nullptr, ""},
        {{"Logs"}, 3, {}, false, nullptr, ""},
        {{aFile}, 0, {}, true, "/var/log/", "Cannot create/access the specified directory."},
        {{longPath}, 0, {}, true, "/var/log/", "Cannot create/access the specified directory."},
        {{aFile + "/below", "GUI"}, 0, {"GUI"}, false, "/var/log/", "Cannot create/access the specified directory."},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = {"veldran", "SAVESUPPORTARCHIVE"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(&w[0]);
        SaveSupportArchive command;
        testing::internal::CaptureStdout();
        const int outcome = command.loadArguments(argv.data(), static_cast<int>(argv.size()), nullptr);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string name = c.words.empty() ? "(none)" : c.words[0];
        EXPECT_EQ(outcome, c.outcome) << name;
        EXPECT_TRUE(has(out, c.printed)) << name << ": " << out;
        if (c.outcome != 0)
            continue;
        EXPECT_EQ(command.keptWords(), c.kept) << name;
        EXPECT_EQ(command.collectsAllParts(), c.all) << name;
        EXPECT_EQ(command.getPath(), c.target) << name;
    }
}

} // namespace

namespace {

// The default place is one of the system's log folders: the final line
// names it where the user finds it after the run (a folder the kernel
// keeps outside its tree shown as that folder).
TEST_F(SaveSupportArchiveTest, AloneItShowsItsHelpAndCollectsEverythingIntoTheDefaultPlace)
{
    Sim::showFolderAs(sim.kernel(), "/var/log", "/kept/var-log");
    const RunResult result = run({"SAVESUPPORTARCHIVE"});
    EXPECT_EQ(result.exitCode, 0) << result.out;
    EXPECT_TRUE(has(result.out, " Usage: SAVESUPPORTARCHIVE [Path] [Firmware|GUI|CIM|Veldran|Nexlor|Agent|Basecode] \n"));
    EXPECT_TRUE(has(result.out, "The path is not specified, Using the default.")) << result.out;
    EXPECT_TRUE(has(result.out, "The logs are saved in relevant folders in /kept/var-log/Support\n")) << result.out;
    EXPECT_TRUE(exists("/var/log/Support/Firmware/Controller_1_Device_log.txt"));
    EXPECT_TRUE(exists("/var/log/Support/Basecode/Controller_1_ring.bin"));
    EXPECT_TRUE(exists("/var/log/Support/Nexlor/qorconfig.xml"));
}

TEST_F(SaveSupportArchiveTest, ASecondFamilyReportThatCannotBeCreatedEndsTheRun)
{
    sim->addFile("/tmp/b/Support/Firmware", "a file where the folder goes");
    const RunResult result = run({"SAVESUPPORTARCHIVE", "/tmp/b"}, [](System& s) { buildSecondFamilyController(s); });
    EXPECT_EQ(result.exitCode, 1) << result.out;
    EXPECT_TRUE(has(result.out, "File Pointer cannot be obtained for log File " + Platform::path("/tmp/b/Support/Firmware/Controller_1_Config.txt.\n")))
        << result.out;
    EXPECT_FALSE(has(result.out, "The logs are saved"));
}

} // namespace
