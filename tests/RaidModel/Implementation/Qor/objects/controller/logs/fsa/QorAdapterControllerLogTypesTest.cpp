// Every log type the controller-log dispatchers take, read from one
// simulated firmware-API adapter that answers them all: the drive error
// table, the dead-drive log, the NVRAM event log, the UART dump, the
// monitor archive and the SMART history, the statistics, the SSD-cache
// statistics of one and of all logical drives, and the backup unit's
// hardware log. Each reaches its reader and comes back as its own text.
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Implementation/Qor/objects/controller/fsa/QorHardwareServiceRecords.h"
#include "platform/Kernel.h"
#include "tests/RaidModel/Implementation/Qor/LogControllerWorld.h"
#include "tests/RaidModel/Implementation/Qor/StatsBuffer.h"
#include "simulator/aac/services/AacAdapterSettingsCache.h"
#include "simulator/aac/services/AacAdapterSettingsHistory.h"
#include "simulator/aac/physical/AacDriveLogs.h"
#include "simulator/aac/AacDumpSources.h"
#include "simulator/aac/AacEventRecords.h"
#include "simulator/aac/services/AacHardwareServices.h"
#include "simulator/aac/services/AacNvram.h"
#include "simulator/aac/logical/AacPartitionTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace QorTest {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class QorEveryLogTypeTest : public LogControllerWorld {
protected:
    void SetUp() override
    {
        model().options2 |= 0x10; // NVRAM event log
        LogControllerWorld::SetUp();
        controller->setStatisticDataCollectionEnabled(true);
        controller->setFeature(featHardwareLog, 1);

        // Drive error table (old form): one entry, 2 parity errors on 5:3.
        logs.oldEntries.assign(12, 0);
        logs.oldEntries[0] = 0x83;
        logs.oldEntries[1] = 0x02;
        logs.oldEntries[4] = 2;
        // Dead-drive log (version 0): one drive, 1:4.
        logs.deadCount = 1;
        logs.deadEntries.assign(48, 0);
        logs.deadEntries[1] = 4;
        logs.deadEntries[2] = 1;
        // One event in NVRAM.
        const Sim::AacEventRecord event(3);
        nvram.addEntry(1000, std::vector<unsigned char>(event.bytes().begin(), event.bytes().begin() + 136));
        // Statistics of version 3.0 with two logical drives, ids 4 and 6.
        StatsBuffer buffer(0x30000);
        buffer.sections(2, 1168, 0, 0, 272, 0);
        buffer.put(buffer.ld(0), 4, 4);
        buffer.put(buffer.ld(1), 4, 6);
        stats.statistics = {buffer.bytes};
        // The backup unit's counters.
        services.hardwareLogs[1].counters = {8, 1};

        // The monitor's history, the partition table the UART dump begins
        // with, and the SMART history (read when the feature says so).
        dumps = std::make_unique<Sim::AacDumpSources>(*adapter);
        (*dumps)->historyLog = {'b', 'o', 'o', 't', '\n'};
        partitions = std::make_unique<Sim::AacPartitionTable>(*adapter);
        history = std::make_unique<Sim::AacSmartHistory>(*adapter);
        history->addModule(6, {"Drive %d failed"});
        history->addRecord(6, 0, 5);
        history->bufferSize = 4096;
    }

    Sim::AacDriveLogs logs{*adapter};
    Sim::AacNvram nvram{*adapter};
    Sim::AacAdapterStatsAndCache stats{*adapter};
    Sim::AacHardwareServices services{*adapter};
    std::unique_ptr<Sim::AacDumpSources> dumps;
    std::unique_ptr<Sim::AacPartitionTable> partitions;
    std::unique_ptr<Sim::AacSmartHistory> history;
};

struct LogTypeCase {
    int type;
    bool smartHistory; // featSmartHistoryLog for type 8
    const char* start; // after "<", before " controllerID=\"0\""
    const char* body;  // a piece of the text only the simulated answer gives
    const char* end;
};

const LogTypeCase LogTypeCases[] = {
    {0, false, "ControllerLog", "<driveErrorEntry adapterID=\"0\" channelID=\"5\" deviceID=\"3\" numParityErrors=\"2\"",
     "</ControllerLog>\n"},
    {5, false, "ControllerLog", "<deadDriveEntry adapterID=\"0\" channelID=\"1\" deviceID=\"4\"", "</ControllerLog>\n"},
    {6, false, "ControllerLog", " Date=\"1000\"", "/>\n    </eventlog>\n</ControllerLog>\n"},
    {7, false, "ControllerLog", "\"><![CDATA[", "]]></ControllerLog>\n"},
    {8, false, "ControllerLog", "/var/log/Controller 1 Monitor_log.txt\"/>", "/>\n"},
    {8, true, "ControllerLog", "/var/log/Controller 1 Monitor_log.csv\" textFileName=\"", "/>\n"},
    {9, false, "ControllerLog", "<statslog>\n<controllerstats ", "</statslog>\n</ControllerLog>\n"},
    {14, false, "ControllerLog", "<logicaldrivestats  id=\"4\">\n<CacheStatistics>\n", "</ControllerLog>\n"},
    {15, false, "ControllerLog", "<logicaldrivestats  id=\"ALL\" >\n<CacheStatistics>\n", "</ControllerLog>\n"},
    {17, false, "ControllerHardwareLog", "<TarnweldLog nandNumBlocks=\"8\" nandNumBadBlocks=\"1\" />\n",
     "</ControllerHardwareLog>\n"},
};

// The opening of a log's text up to its time.
std::string opening(const LogTypeCase& c)
{
    if (c.type == 17)
        return std::string("<") + c.start + " controllerID=\"0\" version=\"1\" time=\"";
    return std::string("<") + c.start + " controllerID=\"0\" type=\"" + std::to_string(c.type) + "\" time=\"";
}

TEST_F(QorEveryLogTypeTest, EachTypeThroughTheOneBufferDispatcher)
{
    for (const LogTypeCase& c : LogTypeCases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + (c.smartHistory ? " (SMART history)" : ""));
        controller->setFeature(featSmartHistoryLog, c.smartHistory ? 1 : 0);
        std::vector<char> buffer(65536, 'x');
        unsigned long size = buffer.size();
        const Ret ret = controller->getControllerLog(static_cast<EnumLogTypeRequest>(c.type), buffer.data(), size,
                                                     true, 0, QorHardware::BackupUnit);
        ASSERT_EQ(Ret(0), ret) << errors();
        ASSERT_LT(size, buffer.size());
        EXPECT_EQ('\0', buffer[size]);
        const std::string text(buffer.data(), size);
        EXPECT_THAT(text, StartsWith(opening(c)));
        EXPECT_THAT(text, HasSubstr(c.body));
        EXPECT_THAT(text, EndsWith(c.end));
    }
    EXPECT_EQ("0000000000000000: Drive 5 failed\n", sim->readFile("/var/log/Controller 1 Monitor_log.txt"));
}

TEST_F(QorEveryLogTypeTest, EachTypeOfTheTwoBufferDispatcher)
{
    for (const LogTypeCase& c : LogTypeCases) {
        if (c.type == 14 || c.type == 15)
            continue; // one logical drive's index has no place in this form
        SCOPED_TRACE("type " + std::to_string(c.type) + (c.smartHistory ? " (SMART history)" : ""));
        controller->setFeature(featSmartHistoryLog, c.smartHistory ? 1 : 0);
        std::vector<char> xml(65536, 'x');
        std::vector<char> csv(65536, 'x');
        unsigned long xmlSize = xml.size();
        unsigned long csvSize = csv.size();
        const Ret ret = controller->getControllerLog(static_cast<EnumLogTypeRequest>(c.type), xml.data(), xmlSize,
                                                     csv.data(), csvSize, true, QorHardware::BackupUnit);
        ASSERT_EQ(Ret(0), ret) << errors();
        const std::string text(xml.data(), xmlSize);
        EXPECT_THAT(text, StartsWith(opening(c)));
        EXPECT_THAT(text, HasSubstr(c.body));
        EXPECT_THAT(text, EndsWith(c.end));
        // The statistics fill the CSV buffer too; every other log leaves it
        // the dispatcher's line alone.
        const std::string line = "ControllerLog \n";
        if (c.type == 9) {
            EXPECT_THAT(std::string(csv.data(), csvSize), StartsWith(line + "controllerID,type,time,"));
        } else {
            EXPECT_EQ(csv.size(), csvSize);
            EXPECT_EQ(line, std::string(csv.data(), line.size()));
        }
    }
}

} // namespace
} // namespace QorTest
