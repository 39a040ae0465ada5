// The drive workload log on drives reached directly: SAS drives through
// LOG SENSE pages 00h and 36h, SATA drives through READ LOG EXT of the log
// directory, log B6h or the Device Statistics log; the rated workload by
// model, the branded-firmware reads, and the figures kept on the drive.
#include "core/devicemodel/Device.h"
#include "core/devicemodel/OperationRegistry.h"
#include "operations/diagnostics/module/DiagnosticModule.h"
#include "operations/diagnostics/data/ReadPhysicalDriveExtInfo.h"
#include "tests/support/rigs/SchemaTree.h"
#include "simulator/scsi/SgDevice.h"
#include "simulator/drives/SimDisk.h"
#include "simulator/kernel/SimKernel.h"
#include "tests/support/rigs/HandleBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <string>
#include <vector>

using Operations::ReadPhysicalDriveExtInfo;

namespace {

constexpr const char* Absent = "<absent>";
using Bytes = std::vector<uint8_t>;
using Expected = std::map<std::string, std::string>;
const char* const Figures[] = {"ATTR_NAME_WLL_POWER_ON_HOURS", "ATTR_NAME_WLL_SSD_UTILIZATION",
                               "ATTR_NAME_WLL_MAX_RATED_TB_PER_YEAR", "ATTR_NAME_WLL_TOTAL_LBA_READ",
                               "ATTR_NAME_WLL_TOTAL_LBA_WRITTEN"};

// Every workload figure of the drive, absent ones marked.
Expected figuresOf(const Core::Device& drive)
{
    Expected found;
    for (const char* name : Figures)
        found[name] = drive.hasAttribute(name) ? drive.getValueFor(name) : Absent;
    return found;
}

Expected expected(const char* hours, const char* utilisation, const char* rated, const char* read, const char* written)
{
    return {{Figures[0], hours}, {Figures[1], utilisation}, {Figures[2], rated}, {Figures[3], read}, {Figures[4], written}};
}
const Expected None = expected(Absent, Absent, Absent, Absent, Absent);

void putBe(Bytes& bytes, std::size_t offset, std::size_t width, uint64_t value)
{
    for (std::size_t i = 0; i < width; ++i)
        bytes.at(offset + i) = static_cast<uint8_t>(value >> (8 * (width - 1 - i)));
}

void putLe(Bytes& bytes, std::size_t offset, std::size_t width, uint64_t value)
{
    for (std::size_t i = 0; i < width; ++i)
        bytes.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
}

// The workload log: the rated workload at the odd offset 21.
Bytes workloadLog(unsigned hours, unsigned rated, unsigned hundredths, uint64_t read, uint64_t written,
                  std::size_t length = 512)
{
    Bytes page(length, 0xEE);
    putBe(page, 18, 2, hours);
    putBe(page, 21, 2, rated);
    putBe(page, 26, 2, hundredths);
    putBe(page, 36, 8, read);
    putBe(page, 44, 8, written);
    return page;
}

// The General Statistics page of the Device Statistics log; the counts'
// top 16 bits are the standard's flags.
Bytes generalStatistics(uint32_t hours, uint64_t written, uint64_t read)
{
    Bytes page(512, 0);
    putLe(page, 16, 4, hours);
    putLe(page, 24, 8, written);
    putLe(page, 40, 8, read);
    return page;
}

// The log directory listing the logs given.
Bytes directory(std::initializer_list<uint8_t> logs)
{
    Bytes page(512, 0);
    for (uint8_t log : logs)
        putLe(page, 2 * log, 2, 1);
    return page;
}

Bytes supportedPages(std::initializer_list<uint8_t> pages)
{
    Bytes page(4 + pages.size(), 0);
    page[3] = static_cast<uint8_t>(pages.size());
    std::copy(pages.begin(), pages.end(), page.begin() + 4);
    return page;
}

struct DriveWorkloadLog : ::testing::Test {
    // A drive on its own sg node, reached directly.
    Common::shared_ptr<Schema::NonBrisnelPhysicalDrive> drive(std::shared_ptr<Sim::ScsiTarget> target,
                                                              const std::string& transport, const std::string& interface,
                                                              const std::map<std::string, std::string>& attributes = {})
    {
        const std::string node = "/dev/sg" + std::to_string(nodes++);
        sim->addNode(node, std::make_shared<Sim::SgDevice>(std::move(target)));
        const std::string handle = TransportTest::handleWith({{3, "/sys/class/scsi_generic/" + node.substr(5)},
                                                              {4, node}, {22, transport}});
        Common::shared_ptr<Schema::NonBrisnelPhysicalDrive> made(new Schema::NonBrisnelPhysicalDrive(handle, handle));
        made->Receive(Core::Attribute("ATTR_NAME_INTERFACE", interface));
        for (const auto& attribute : attributes)
            made->Receive(Core::Attribute(attribute.first, attribute.second));
        return made;
    }
    static Core::OperationReturn perform(const Common::shared_ptr<Schema::NonBrisnelPhysicalDrive>& drive)
    {
        return drive->perform(Common::shared_ptr<Core::DeviceOperation>(new ReadPhysicalDriveExtInfo()));
    }

    Sim::Environment sim;
    int nodes = 0;
};

// The ATA logs read, in order, as (log address, page).
std::vector<std::pair<uint8_t, uint8_t>> logsRead(const Sim::SimDisk& disk)
{
    std::vector<std::pair<uint8_t, uint8_t>> read;
    for (const auto& exchange : disk.exchanges())
        if (exchange.cdb.size() >= 16 && exchange.cdb[0] == 0x85 && exchange.cdb[14] == 0x2F)
            read.push_back({exchange.cdb[8], exchange.cdb[10]});
    return read;
}

TEST_F(DriveWorkloadLog, SataDrivesByTheirLogDirectory)
{
    using Logs = std::vector<std::pair<uint8_t, uint8_t>>;
    struct Case {
        const char* what;
        Bytes directory;          // empty: the directory read is refused
        bool workloadAnswered;    // log B6h
        bool statisticsAnswered;  // log 04h page 1
        std::map<std::string, std::string> drive;
        Logs read;
        Expected figures;
    };
    const Bytes flagged = generalStatistics(43210, (uint64_t(0xC000) << 48) | 777, (uint64_t(0x8000) << 48) | 999);
    const Case cases[] = {
        {"both logs: only B6h", directory({0x00, 0x04, 0xB6}), true, true, {}, {{0x00, 0}, {0xB6, 0}},
         expected("1000", "12.340000", "7", "123456789012", "42")},
        {"B6h refused: no fallback", directory({0x04, 0xB6}), false, true, {}, {{0x00, 0}, {0xB6, 0}}, None},
        {"Device Statistics: the flag bits dropped, a model not listed", directory({0x04}), false, true,
         {{"ATTR_NAME_DRIVE_MODEL", "OTHER MODEL"}}, {{0x00, 0}, {0x04, 1}},
         expected("43210", Absent, "0", "999", "777")},
        {"Device Statistics, a listed model", directory({0x04}), false, true,
         {{"ATTR_NAME_DRIVE_MODEL", "ST3000DM001-1CH166"}}, {{0x00, 0}, {0x04, 1}},
         expected("43210", Absent, "55", "999", "777")},
        {"neither log", directory({0x00}), true, true, {}, {{0x00, 0}}, None},
        {"directory refused", {}, true, true, {}, {{0x00, 0}}, None},
        {"directory refused, branded firmware", {}, true, true, {{"ATTR_NAME_FIRMWARE_REVISION", "ZK03"}},
         {{0x00, 0}, {0x04, 1}}, expected("43210", Absent, "0", "999", "777")},
        {"neither log, branded firmware", directory({}), true, true, {{"ATTR_NAME_FIRMWARE_REVISION", "ZK03"}},
         {{0x00, 0}, {0x04, 1}}, expected("43210", Absent, "0", "999", "777")},
        {"the prefix is case-sensitive", {}, true, true, {{"ATTR_NAME_FIRMWARE_REVISION", "zk03"}}, {{0x00, 0}}, None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto disk = std::make_shared<Sim::SimDisk>();
        if (!c.directory.empty())
            disk->ataLogs[{0x00, 0}] = c.directory;
        if (c.workloadAnswered)
            disk->ataLogs[{0xB6, 0}] = workloadLog(1000, 7, 1234, 123456789012ull, 42);
        if (c.statisticsAnswered)
            disk->ataLogs[{0x04, 1}] = flagged;
        auto sata = drive(disk, "SCSIPT", "ATTR_VALUE_INTERFACE_SATA_SSD", c.drive);
        const Core::OperationReturn result = perform(sata);
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ(c.figures, figuresOf(*sata));
        EXPECT_EQ(c.read, logsRead(*disk));
    }
}

TEST_F(DriveWorkloadLog, TheRatedWorkloadComesFromTheModelOnlyWhereTheLogGivesNone)
{
    struct Case {
        unsigned rated;
        const char* model; // null: no model attribute
        const char* published;
    };
    const Case cases[] = {
        {0, "ST3000NC002-1DY166", "180"}, {0, "ST3000DM001", "55"}, {0, "OTHER", "0"},
        {0, nullptr, "0"},                {3, "ST3000NC002", "3"}, {0xFFFF, "OTHER", "65535"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model ? c.model : "no model");
        auto disk = std::make_shared<Sim::SimDisk>();
        disk->ataLogs[{0x00, 0}] = directory({0xB6});
        disk->ataLogs[{0xB6, 0}] = workloadLog(1, c.rated, 0, 0, 0);
        std::map<std::string, std::string> attributes;
        if (c.model)
            attributes["ATTR_NAME_DRIVE_MODEL"] = c.model;
        auto sata = drive(disk, "SCSIPT", "ATTR_VALUE_INTERFACE_SATA", attributes);
        perform(sata);
        EXPECT_EQ(c.published, sata->getValueFor("ATTR_NAME_WLL_MAX_RATED_TB_PER_YEAR"));
        EXPECT_EQ("0.000000", sata->getValueFor("ATTR_NAME_WLL_SSD_UTILIZATION"));
        EXPECT_EQ("0", sata->getValueFor("ATTR_NAME_WLL_TOTAL_LBA_READ"));
    }
}

TEST_F(DriveWorkloadLog, SasDrivesByTheirSupportedPages)
{
    struct Case {
        const char* what;
        bool supportedAnswered;
        std::initializer_list<uint8_t> pages;
        bool pageAnswered;
        const char* firmware; // null: none
        bool pageRead;
        Expected figures;
    };
    const Case cases[] = {
        {"page 36h listed", true, {0x00, 0x36}, true, nullptr, true,
         expected("65535", "100.000000", "1000", "18446744073709551615", "1")},
        {"not listed", true, {0x00, 0x2F}, true, nullptr, false, None},
        {"not listed, branded firmware", true, {0x00}, true, "ZK01", true,
         expected("65535", "100.000000", "1000", "18446744073709551615", "1")},
        {"supported pages refused, branded firmware", false, {}, true, "ZK01", false, None},
        {"page 36h refused", true, {0x00, 0x36}, false, nullptr, true, None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto disk = std::make_shared<Sim::SimDisk>();
        if (c.supportedAnswered)
            disk->logPages[0x00] = supportedPages(c.pages);
        if (c.pageAnswered)
            disk->logPages[0x76] = workloadLog(0xFFFF, 1000, 10000, ~uint64_t(0), 1, 260);
        std::map<std::string, std::string> attributes;
        if (c.firmware)
            attributes["ATTR_NAME_FIRMWARE_REVISION"] = c.firmware;
        auto sas = drive(disk, "SCSI", "ATTR_VALUE_INTERFACE_SAS", attributes);
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", perform(sas).getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ(c.figures, figuresOf(*sas));
        bool pageRead = false;
        for (const auto& exchange : disk->exchanges()) {
            if (exchange.cdb[0] != 0x4D)
                continue;
            EXPECT_EQ(15u, exchange.timeoutMilliseconds / 1000);
            if (exchange.cdb[2] == 0x76) {
                pageRead = true;
                EXPECT_EQ(260u, exchange.dataInLength);
            }
        }
        EXPECT_EQ(c.pageRead, pageRead);
    }
}

// A second read replaces the figures it reaches and leaves the others; a
// drive of another interface reads nothing and succeeds.
TEST_F(DriveWorkloadLog, ASecondReadReplacesWhatItReachesAndOtherInterfacesReadNothing)
{
    auto disk = std::make_shared<Sim::SimDisk>();
    disk->ataLogs[{0x00, 0}] = directory({0xB6});
    disk->ataLogs[{0xB6, 0}] = workloadLog(10, 1, 500, 2, 3);
    auto sata = drive(disk, "SCSIPT", "ATTR_VALUE_INTERFACE_SATA_SSD");
    perform(sata);
    disk->ataLogs[{0x00, 0}] = directory({0x04});
    disk->ataLogs[{0x04, 1}] = generalStatistics(20, 30, 40);
    perform(sata);
    EXPECT_EQ(expected("20", "5.000000", "0", "40", "30"), figuresOf(*sata));

    auto other = std::make_shared<Sim::SimDisk>();
    other->ataLogs[{0x00, 0}] = directory({0xB6});
    other->ataLogs[{0xB6, 0}] = workloadLog(10, 1, 500, 2, 3);
    auto nvme = drive(other, "SCSIPT", "ATTR_VALUE_INTERFACE_NVME");
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", perform(nvme).getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ(None, figuresOf(*nvme));
    EXPECT_TRUE(other->exchanges().empty());
}

TEST_F(DriveWorkloadLog, PerformedByNameOnceEnabledAndOfferedOnEveryDrive)
{
    Core::OperationList& drives = DeviceOperationRegistry<Schema::NonBrisnelPhysicalDrive>::sm_operations;
    const Core::OperationList saved = drives;
    Interface::DiagnosticMod::InitializeModule();
    Core::Device::RegisterOperation("ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE", "OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO");

    auto disk = std::make_shared<Sim::SimDisk>();
    disk->logPages[0x00] = supportedPages({0x00, 0x36});
    disk->logPages[0x76] = workloadLog(5, 6, 7, 8, 9, 260);
    const SchemaTest::DevicePtr root = SchemaTest::newRoot();
    auto sas = SchemaTest::attach(root, drive(disk, "SCSI", "ATTR_VALUE_INTERFACE_SAS_SSD"));
    sas->RefreshOperations();
    ASSERT_TRUE(sas->hasOperation("OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO"));
    const auto read = sas->getOperation("OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO");
    EXPECT_EQ(Core::DeviceOperation::OPERATION_TYPE_WRITE, read->eType());
    EXPECT_TRUE(static_cast<bool>(sas->perform(read)));
    EXPECT_EQ(expected("5", "0.070000", "6", "8", "9"), figuresOf(*sas));

    drives = saved;
}

} // namespace
