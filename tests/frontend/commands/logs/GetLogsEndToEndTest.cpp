// GETLOGS through the entry, the back end's library object and a simulated
// firmware-API adapter with its drive logs and monitor history, and in one
// test also its NVRAM event log, statistics, hardware logs, UART dump and
// SMART history: each log fetched from the adapter and printed as it came.
#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/system/QorLib.h"
#include "frontend/entry/ProgramEntry.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "tests/frontend/FrontendWorld.h"
#include "simulator/aac/services/AacAdapterSettingsCache.h"
#include "simulator/aac/services/AacAdapterSettingsHistory.h"
#include "simulator/aac/logical/AacContainerInfo.h"
#include "simulator/aac/physical/AacDriveLogs.h"
#include "simulator/aac/AacDriverTree.h"
#include "simulator/aac/AacDumpSources.h"
#include "simulator/aac/AacEventRecords.h"
#include "simulator/aac/services/AacHardwareServices.h"
#include "simulator/aac/logical/AacLogicalDriveCommands.h"
#include "simulator/aac/services/AacNvram.h"
#include "simulator/aac/logical/AacPartitionTable.h"
#include "simulator/kernel/KernelOverride.h"
#include "simulator/kernel/ShownFolders.h"
#include "tests/frontend/TextChecks.h"
#include "tests/support/FullDiskKernel.h"
#include "tests/support/LeftBeside.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using FrontendTest::contains;

using namespace FrontendTest;

namespace {

class GetLogsEndToEnd : public testing::Test {
protected:
    void SetUp() override
    {
        UtilFreeHandleResources();
        // The debug contexts of earlier tests name their own roots' log
        // folder, where the monitor log would go.
        StorDebugDeleteAll();
        sim.kernel().addDirectory("/var/log");
        tree.addDriver();
        tree.addHost(3);
        adapter->model().options |= 1u << 16;
        adapter->model().options2 |= 1u << 4; // adapter logs
        containers = Sim::AacLogicalDriveModel::install(*adapter);
        partitions = std::make_unique<Sim::AacPartitionTable>(*adapter);
        descriptions = std::make_unique<Sim::AacContainerInfo>(*adapter, *partitions);
        logs = std::make_unique<Sim::AacDriveLogs>(*adapter);
        dumps = std::make_unique<Sim::AacDumpSources>(*adapter);
        tree.addAdapter(0, adapter);
    }
    void TearDown() override
    {
        UtilFreeHandleResources();
        StorDebugDeleteAll();
    }

    RunResult run(std::vector<std::string> words)
    {
        words.insert(words.begin(), "veldran");
        RunResult result = runEntry(words, [] { return std::unique_ptr<NexlorPlugin>(new QorLib()); });
        UtilFreeHandleResources();
        return result;
    }

    Sim::Environment sim;
    Sim::AacDriverTree tree{sim.kernel()};
    std::shared_ptr<Sim::AacAdapter> adapter = std::make_shared<Sim::AacAdapter>();
    std::shared_ptr<Sim::AacLogicalDriveModel> containers;
    std::unique_ptr<Sim::AacPartitionTable> partitions;
    std::unique_ptr<Sim::AacContainerInfo> descriptions;
    std::unique_ptr<Sim::AacDriveLogs> logs;
    std::unique_ptr<Sim::AacDumpSources> dumps;
};

TEST_F(GetLogsEndToEnd, DriveLogsAndTheMonitorLogOfTheAdapter)
{
    // A dead drive of the newer form, and an old-form error table.
    logs->deadHeader[0] = 1;
    logs->deadHeader[16] = 1;
    std::vector<unsigned char> dead(56, 0);
    std::memcpy(dead.data() + 8, "SERIAL42", 8);
    std::memcpy(dead.data() + 36, "VENDOR", 6);
    dead[52] = 9;
    logs->deadEntries = dead;
    logs->oldEntries.assign(12, 0);
    logs->oldEntries[0] = 0x83;
    logs->oldEntries[4] = 2;

    RunResult result = run({"GETLOGS", "1", "DEAD"});
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_TRUE(contains(result.out, "<ControllerLog controllerID=\"0\" type=\"5\" time=\"")) << result.out;
    EXPECT_TRUE(contains(result.out, "<deadDriveEntry vendorID=\"VENDOR\"")) << result.out;
    EXPECT_TRUE(contains(result.out, "serialNumber=\"SERIAL42\"")) << result.out;
    EXPECT_TRUE(contains(result.out, "</ControllerLog>\n\n")) << result.out;

    result = run({"GETLOGS", "1", "DEVICE"});
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_TRUE(contains(result.out, "<driveErrorEntry adapterID=\"0\" channelID=\"1\" deviceID=\"3\""
                                     " numParityErrors=\"2\"")) << result.out;

    // The monitor log is named where it is kept after the run, not in the
    // run's own root.
    Sim::showFolderAs(sim.kernel(), "/var/log", "/kept/var-log");
    (*dumps)->historyLog = std::vector<unsigned char>{'o', 'k', '\n'};
    result = run({"GETLOGS", "1", "MONITOR"});
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_TRUE(contains(result.out, "filename=\"/kept/var-log/Controller 1 Monitor_log.txt\"/>\n")) << result.out;
    EXPECT_TRUE(contains(sim->readFile("/var/log/Controller 1 Monitor_log.txt"), "ok\n"));
}

TEST_F(GetLogsEndToEnd, EventStatisticsHardwareUartAndHistoryLogsOfTheAdapter)
{
    Sim::AacAdapterModel& model = adapter->model();
    model.options |= 1u << 26;              // statistics
    model.options2 |= 1u << 16;             // dynamic properties
    model.dynamicProperties[5] |= 1u << 3;  // the statistics setting is reported
    model.dynamicProperties[48] |= 1u << 4; // and on
    model.options3 |= 1u << 25;             // SMART history
    model.options4 |= 1u << 7;              // hardware logs
    Sim::AacNvram nvram(*adapter);
    const Sim::AacEventRecord event(3);
    nvram.addEntry(1000, std::vector<unsigned char>(event.bytes().begin(), event.bytes().begin() + 136));
    Sim::AacAdapterStatsAndCache stats(*adapter);
    stats.statistics = {std::vector<unsigned char>(9904, 0)};
    stats.statistics[0][14] = 3; // version 3.0
    Sim::AacHardwareServices services(*adapter);
    services.hardwareLogs[2].counters = {4, 0, 1, 0};
    Sim::AacSmartHistory history(*adapter);
    history.addModule(6, {"Drive %d failed"});
    history.addRecord(6, 0, 5);
    history.bufferSize = 4096;

    struct Case {
        std::vector<std::string> words;
        std::string printed;
    };
    const Case cases[] = {
        {{"EVENT"}, " Date=\"1000\""},
        {{"STATS"}, "<statslog>\n<controllerstats "},
        {{"HARDWARE", "2"}, "Hardware Type                         : Cache Memory\n"},
        {{"UART"}, "HISTORY BUFFER FROM CONTROLLER     ***\n"},
        {{"MONITOR"}, "Controller 1 Monitor_log.csv\"/>\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words{"GETLOGS", "1"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        const RunResult result = run(words);
        EXPECT_EQ(result.exitCode, 0) << c.words[0] << result.out << result.err;
        EXPECT_TRUE(contains(result.out, c.printed)) << c.words[0] << "\n" << result.out;
    }
    EXPECT_EQ(sim->readFile("/var/log/Controller 1 Monitor_log.txt"), "0000000000000000: Drive 5 failed\n");
}

TEST_F(GetLogsEndToEnd, AFailedFetchIsReportedByTheEntry)
{
    adapter->model().options2 &= ~(1u << 4); // no adapter logs
    const RunResult result = run({"GETLOGS", "1", "DEAD"});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_FALSE(contains(result.out, "<ControllerLog")) << result.out;
}

// A history the adapter refuses to read before its announced size is no
// monitor log: the run fails, the file of an earlier run stays as it was
// and none is named. The adapter's end-of-log answer ends a whole one.
TEST_F(GetLogsEndToEnd, AMonitorLogTheAdapterCutShortIsNoLog)
{
    const std::string file = "/var/log/Controller 1 Monitor_log.txt";
    std::string history;
    for (int line = 0; line < 191; ++line)
        history += "entry " + std::to_string(100 + line) + "\n"; // 1,910 bytes
    (*dumps)->historyLog.assign(history.begin(), history.end());
    (*dumps)->chunkLimit = 430; // 43 whole lines a read
    const struct {
        const char* name;
        uint32_t refusedFrom;
        uint32_t refusal;
    } refused[] = {{"every read refused", 0, 152}, {"refused after two reads", 860, 152}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        sim->addFile(file, "an earlier run's log\n");
        (*dumps)->refusedFrom = c.refusedFrom;
        (*dumps)->refusal = c.refusal;
        const RunResult result = run({"GETLOGS", "1", "MONITOR"});
        EXPECT_NE(result.exitCode, 0) << result.out << result.err;
        EXPECT_TRUE(contains(result.out, "get the history log entry from the controller failed.")) << result.out;
        EXPECT_FALSE(contains(result.out, "Monitor_log")) << result.out;
        EXPECT_EQ(sim->readFile(file), "an earlier run's log\n");
    }
    (*dumps)->refusedFrom = 860;
    (*dumps)->refusal = 151;
    const RunResult ended = run({"GETLOGS", "1", "MONITOR"});
    EXPECT_EQ(ended.exitCode, 0) << ended.out << ended.err;
    EXPECT_TRUE(contains(ended.out, "Controller 1 Monitor_log.txt\"/>\n")) << ended.out;
    const std::string log = sim->readFile(file);
    EXPECT_TRUE(contains(log, "[86]: entry 185\n")) << log;
    EXPECT_FALSE(contains(log, "entry 186")) << log;
}

// The files a run writes on a disk that takes only part of them: each is
// either written whole or left as an earlier run left it. A log the
// command wrote is then no log it names, and the command fails with the
// reason; the event log is said once not to be written, and the command's
// own outcome stays.
TEST_F(GetLogsEndToEnd, AFileTheDiskTakesOnlyPartOfIsLeftAsItWas)
{
    std::string history;
    for (int line = 0; line < 1949; ++line)
        history += "entry " + std::to_string(100 + line % 900) + "\n"; // 19,490 bytes
    (*dumps)->historyLog.assign(history.begin(), history.end());
    auto smartHistory = [this] {
        adapter->model().options3 |= 1u << 25;
        auto events = std::make_shared<Sim::AacSmartHistory>(*adapter);
        events->addModule(6, {"Drive %d failed"});
        for (uint32_t k = 0; k < 600; ++k)
            events->addRecord(6, 0, k);
        events->bufferSize = 64 * 600;
        return events;
    };
    std::string eventLog = "62\n";
    for (int entry = 0; entry < 63; ++entry)
        eventLog += "Sat Dec 19 12:00:00 2026  " + std::string(128, 'e') + "\n"; // 9,769 bytes

    const struct {
        const char* name;
        const char* file;
        size_t room;
        bool smart;
        std::vector<std::string> words;
        bool commandFails;
    } limits[] = {
        {"monitor log, no room", "/var/log/Controller 1 Monitor_log.txt", 0, false, {"MONITOR"}, true},
        {"monitor log, 4 KB", "/var/log/Controller 1 Monitor_log.txt", 4096, false, {"MONITOR"}, true},
        {"SMART history text, 4 KB", "/var/log/Controller 1 Monitor_log.txt", 4096, true, {"MONITOR"}, true},
        {"SMART history CSV, 4 KB", "/var/log/Controller 1 Monitor_log.csv", 4096, true, {"MONITOR"}, true},
        {"event log, no room", "/var/log/QelmEvt.log", 0, false, {"DEVICE"}, false},
        {"event log, 4 KB", "/var/log/QelmEvt.log", 4096, false, {"DEVICE"}, false},
    };
    for (const auto& c : limits) {
        SCOPED_TRACE(c.name);
        const std::string earlier = c.file == std::string("/var/log/QelmEvt.log") ? eventLog : "an earlier run's log\n";
        sim->addFile(c.file, earlier);
        sim->addFile("/var/log/QelmErr.log", "0\n");
        const std::shared_ptr<Sim::AacSmartHistory> events = c.smart ? smartHistory() : nullptr;
        std::vector<std::string> words{"GETLOGS", "1"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        TestSupport::FullDiskKernel full(sim.kernel(), Platform::path(c.file), c.room);
        RunResult result;
        {
            Sim::KernelOverride onFullDisk(full);
            result = run(words);
        }
        EXPECT_EQ(sim->readFile(c.file), earlier);
        EXPECT_EQ(TestSupport::leftBeside(Platform::path(c.file)), std::vector<std::string>{});
        if (c.commandFails) {
            EXPECT_NE(result.exitCode, 0) << result.out << result.err;
            // The reason goes with the failure: the errno of the write.
            EXPECT_TRUE(contains(sim->readFile("/var/log/QelmErr.log"), "   SignedReturnValue()   = 0x1c\n"));
            EXPECT_FALSE(contains(result.out, "Monitor_log")) << result.out;
        } else {
            EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
            EXPECT_TRUE(contains(result.out, "<ControllerLog controllerID=\"0\" type=\"0\"")) << result.out;
            EXPECT_TRUE(contains(result.out, "Command completed successfully.")) << result.out;
            const std::string said = "The log file " + Platform::path(c.file) + " could not be written: ";
            const size_t first = result.err.find(said);
            EXPECT_NE(first, std::string::npos) << result.err;
            EXPECT_EQ(result.err.find(said, first + 1), std::string::npos) << "said once\n" << result.err;
        }
        adapter->model().options3 &= ~(1u << 25);
    }
}

} // namespace
