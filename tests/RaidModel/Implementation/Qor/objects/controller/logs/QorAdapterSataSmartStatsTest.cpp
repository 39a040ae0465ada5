// The SATA drives' SMART report of a firmware-API controller: SATA drives
// behind the simulated adapter's SCSI path answer SMART READ DATA with
// attribute pages built byte by byte; each vendor group's names and raw
// widths, the remaining-life estimates and the wear indicator passed to
// the controller, the drives left out or asleep, answers longer than a
// page, the cached copy, and a report too large for the caller's buffer.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "tests/RaidModel/Implementation/Qor/DriveReportWorld.h"
#include "simulator/drives/SimSmartDisk.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr uint64_t Raw = 0xFEDCBA987654ull;
constexpr uint32_t SetWearOutParams = 257;

struct Drive {
    const char* vendor;
    const char* model;
    const char* firmware;
    bool nonSpinning;
};

class QorAdapterSataSmartStatsTest : public QorTest::DriveReportWorld {
protected:
    // A SATA drive at `target` with the given texts, answering from its own
    // simulated disk; without `attached` the drive has no firmware-API
    // attachment.
    std::shared_ptr<Sim::SimSmartDisk> sataDrive(uint32_t target, const Drive& identity,
                                                 QorHardDrive** made = nullptr, bool attached = true)
    {
        auto disk = std::make_shared<Sim::SimSmartDisk>();
        QorHardDrive* drive = addDrive(target, disk, CHANNEL_TYPE_SATA, attached);
        drive->setVendor(identity.vendor);
        drive->setModel(identity.model);
        drive->setFirmwareLevel(identity.firmware);
        drive->nonSpinning = identity.nonSpinning;
        if (made != nullptr)
            *made = drive;
        return disk;
    }
    // The report, checked for its frame, from its first drive element on.
    std::string report(int expectedResult = 0, std::string* whole = nullptr)
    {
        return framedReport(&QorAdapter::getSmartStats, "SmartStats", expectedResult, whole);
    }
    std::vector<Sim::AacContainerRequest> wearOutRequests() const
    {
        std::vector<Sim::AacContainerRequest> found;
        for (const Sim::AacContainerRequest& request : adapter->containerRequests())
            if (request.subcommand == SetWearOutParams)
                found.push_back(request);
        return found;
    }
};

std::string opening(uint32_t id, bool nonSpinning)
{
    return "<PhysicalDriveSmartStats channel=\"0\" id=\"" + std::to_string(id) + "\" nonSpinning=\"" +
           (nonSpinning ? "true" : "false") + "\" isDescriptionAvailable=\"true\" >\n";
}

std::string attribute(const char* id, const char* name, int current, int worst, const std::string& raw)
{
    return std::string("<Attribute id=\"") + id + "\" name=\"" + name + "\" normalizedCurrent=\"" +
           std::to_string(current) + "\" normalizedWorst=\"" + std::to_string(worst) + "\" rawValue=\"" + raw +
           "\" />\n";
}

// One attribute of a rule table: every entry carries the same raw value,
// so the width each rule keeps shows in the value written.
struct RuleRow {
    uint8_t id;
    const char* text;
    const char* name;
    uint64_t written;
};

struct RuleTable {
    const char* group;
    Drive drive;
    std::vector<RuleRow> rows;
};

TEST_F(QorAdapterSataSmartStatsTest, EachVendorRuleNamesAndCutsItsAttributes)
{
    const std::vector<RuleTable> tables = {
        {"generic (a spinning drive of any maker)",
         {"INTEL", "SSDSC2BB480", "D2010370", false},
         {{0x09, "0x09", "Power-On Hours", 0xBA987654},
          {0xE9, "0xE9", "Media Wearout Indicator", 0xBA987654},
          {0xAF, "0xAF", "Power Loss Protection Failure", 0x7654},
          {0xBE, "0xBE", "Temperature Difference From 100 in celcius", 0x7654},
          {0xC2, "0xC2", "Current Internal Temperature", 0x7654},
          {0xE7, "0xE7", "Drive Temperature", 0x7654},
          {0x05, "0x05", "Reallocated Sectors Count", Raw},
          {0x99, "0x99", "Unknown Attribute", Raw}}},
        {"Toshiba",
         {"TOSHIBA", "THNSNJ256GCSU", "JURA0101", true},
         {{0x01, "0x01", "Read Error Rate", 0x7654},
          {0xA9, "0xA9", "Total Bad Block Count", 0x7654},
          {0xAD, "0xAD", "Erase Count (User Data)", 0x7654},
          {0xAE, "0xAE", "Erase Count (System Data)", 0x7654},
          {0xC2, "0xC2", "Temperature", 0x7654},
          {0xA7, "0xA7", "SSD Protect Mode", 0x54},
          {0xA8, "0xA8", "SATA PHY Error Count", Raw},
          {0xF1, "0xF1", "Host Writes", Raw},
          {0xF2, "0xF2", "Host Reads", Raw},
          {0xF3, "0xF3", "Refresh Count", Raw},
          {0x09, "0x09", "Power-On Hours Count", 0xBA987654},
          {0x99, "0x99", "Unknown Attribute", 0xBA987654}}},
        {"SandForce",
         {"ATA", "SKC300S37A60G", "525ABBF0", true},
         {{0x01, "0x01", "Raw Read Error Rate", 0xFEDC},
          {0x0D, "0x0D", "Soft Read Error Rate", 0xFEDC},
          {0xBB, "0xBB", "Reported Uncorrectable Errors", 0x7654},
          {0xBD, "0xBD", "Airflow Temperature", 0x7654},
          {0xC2, "0xC2", "Temperature", 0x7654},
          {0xEB, "0xEB", "Power Fail Backup health", 0x7654},
          {0xE6, "0xE6", "Drive Life Protection Status", 0},
          {0xE7, "0xE7", "SSD Life Left", 0x54},
          {0x09, "0x09", "Power-On Hours(POH)", 0xBA987654},
          {0x99, "0x99", "Unknown Attribute", 0xBA987654}}},
        {"Samsung",
         {"ATA", "Samsung SSD 850 PRO", "EXM02B6Q", true},
         {{0x09, "0x09", "Power-on Hours", 0xBA987654},
          {0x0C, "0x0C", "Power-on Count", 0xBA987654},
          {0xB8, "0xB8", "End to End Error data path Error Count", 0xBA987654},
          {0xBB, "0xBB", "Uncorrectable Error Count", 0xBA987654},
          {0xC3, "0xC3", "ECC Error Rate", 0xBA987654},
          {0xC7, "0xC7", "CRC Error Count", 0xBA987654},
          {0xEB, "0xEB", "Power Recovery Count", 0xBA987654},
          {0xB1, "0xB1", "Wear Leveling Count", 0x7654},
          {0xB3, "0xB3", "Used Reserved Block Count (total)", 0x7654},
          {0xB4, "0xB4", "Unused Reserved Block Count (total)", 0x7654},
          {0xB5, "0xB5", "Program Fail Count (total)", 0x7654},
          {0xB6, "0xB6", "Erase Fail Count (total)", 0x7654},
          {0xB7, "0xB7", "Runtime Bad Count (total)", 0x7654},
          {0xBE, "0xBE", "Air Flow Temperature", 0x54},
          {0xCA, "0xCA", "SSD Mode Status", 0x10},
          {0x05, "0x05", "Reallocated Sector Count", Raw},
          {0x99, "0x99", "Unknown Attribute", Raw}}},
    };
    uint32_t target = 2;
    for (const RuleTable& table : tables) {
        SCOPED_TRACE(table.group);
        QorHardDrive* drive = nullptr;
        auto disk = sataDrive(target, table.drive, &drive);
        std::vector<Sim::SmartEntry> entries;
        std::string expected = opening(target, table.drive.nonSpinning);
        int current = 100;
        for (const RuleRow& row : table.rows) {
            entries.push_back({row.id, static_cast<uint8_t>(current), static_cast<uint8_t>(current - 3), Raw});
            expected += attribute(row.text, row.name, current, current - 3, std::to_string(row.written));
            --current;
        }
        disk->smartData = Sim::smartPage(entries);
        EXPECT_EQ(expected + "</PhysicalDriveSmartStats>\n", report());
        EXPECT_EQ(1u, disk->smartReads);
        // The command block of SMART READ DATA, 512 bytes in.
        std::vector<uint8_t> smart;
        uint32_t room = 0;
        for (const auto& exchange : disk->exchanges())
            if (exchange.cdb[0] == 0xA1) {
                smart = exchange.cdb;
                room = exchange.dataInLength;
            }
        EXPECT_EQ((std::vector<uint8_t>{0xA1, 0x08, 0x0E, 0xD0, 0x01, 0x00, 0x4F, 0xC2, 0x00, 0xB0, 0x00, 0x00}),
                  smart);
        EXPECT_EQ(512u, room);
        drive->setInterfaceType(CHANNEL_TYPE_SAS); // out of the next table's report
        ++target;
    }
    EXPECT_TRUE(wearOutRequests().empty());
}

// The drives with a remaining-life estimate: the texts that put a drive in
// the group, its attribute page and the element it gives.
struct LongevityCase {
    const char* name;
    Drive drive;
    std::vector<Sim::SmartEntry> entries;
    std::string attributes;
    std::string longevity;
    uint32_t wearOutId; // 0: none passed to the controller
};

TEST_F(QorAdapterSataSmartStatsTest, RemainingLifeEstimatesAndTheWearIndicator)
{
    const std::vector<LongevityCase> cases = {
        {"Intel: 3200 units of 32 MiB written, worn to 95, 1000 hours",
         {"INTEL", "SSDSC2BB480G4", "D2010370", true},
         {{0x09, 100, 100, 1000}, {0xE1, 100, 100, 3200}, {0xE9, 95, 95, 0x123456}},
         attribute("0x09", "Power-On Hours", 100, 100, "1000") +
             attribute("0xE1", "Load/Unload Cycle Count", 100, 100, "3200") +
             attribute("0xE9", "Media Wearout Indicator", 95, 95, "100.000000"),
         "<CalculatedLongevity powerOnHoursBased=\"19000.000000\" futureWritesBased=\"1900.000000\" />\n", 0xE9},
        {"Intel, as new",
         {"INTEL", "SSDSC2BB480G4", "D2010370", true},
         {{0x09, 100, 100, 1000}, {0xE1, 100, 100, 3200}, {0xE9, 100, 100, 0}},
         attribute("0x09", "Power-On Hours", 100, 100, "1000") +
             attribute("0xE1", "Load/Unload Cycle Count", 100, 100, "3200") +
             attribute("0xE9", "Media Wearout Indicator", 100, 100, "100.000000"),
         "<CalculatedLongevity powerOnHoursBased=\"100000.000000\" futureWritesBased=\"10000.000000\" />\n", 0xE9},
        {"Intel: the written figure is the one read before the wear indicator",
         {"INTEL", "SSDSC2BB480G4", "D2010370", true},
         {{0xE9, 80, 80, 0}, {0xE1, 100, 100, 64}},
         attribute("0xE9", "Media Wearout Indicator", 80, 80, "0.000000") +
             attribute("0xE1", "Load/Unload Cycle Count", 100, 100, "64"),
         "<CalculatedLongevity powerOnHoursBased=\"0.000000\" futureWritesBased=\"8.000000\" />\n", 0xE9},
        {"Zorvik by its firmware level: one attribute counts writes and wear",
         {"ATA", "XS1600", "1ZKG0301", true},
         {{0x09, 100, 100, 0x0100000003E8ull}, {0xAD, 75, 70, 96}},
         attribute("0x09", "Power-On Hours", 100, 100, "1000") +
             attribute("0xAD", "Media Wearout Indicator", 75, 70, "3.000000"),
         "<CalculatedLongevity powerOnHoursBased=\"3000.000000\" futureWritesBased=\"9.000000\" />\n", 0xAD},
        {"OCZ: no wear indicator is passed on",
         {"ATA", "D2CSTK251M20-0120", "2.15", true},
         {{0x09, 100, 100, 500}, {0xE7, 50, 50, 320}},
         attribute("0x09", "Power-On Hours", 100, 100, "500") + attribute("0xE7", "SSD Life Left", 50, 50, "10.000000"),
         "<CalculatedLongevity powerOnHoursBased=\"500.000000\" futureWritesBased=\"10.000000\" />\n", 0},
        {"an empty table still gets its estimate",
         {"ATA", "OCZ-VERTEX4", "1.5", true},
         {},
         "",
         "<CalculatedLongevity powerOnHoursBased=\"0.000000\" futureWritesBased=\"0.000000\" />\n", 0},
        {"a wear value above 100 reads as new, not as a negative life",
         {"INTEL", "SSDSC2BB480G4", "D2010370", true},
         {{0x09, 100, 100, 10}, {0xE9, 150, 150, 0}},
         attribute("0x09", "Power-On Hours", 100, 100, "10") +
             attribute("0xE9", "Media Wearout Indicator", 150, 150, "0.000000"),
         "<CalculatedLongevity powerOnHoursBased=\"1000.000000\" futureWritesBased=\"0.000000\" />\n", 0xE9},
    };
    uint32_t target = 20;
    for (const LongevityCase& c : cases) {
        SCOPED_TRACE(c.name);
        adapter->clearRequests();
        QorHardDrive* drive = nullptr;
        auto disk = sataDrive(target, c.drive, &drive);
        disk->smartData = Sim::smartPage(c.entries);
        EXPECT_EQ(opening(target, true) + c.attributes + c.longevity + "</PhysicalDriveSmartStats>\n", report());
        const std::vector<Sim::AacContainerRequest> wearOut = wearOutRequests();
        if (c.wearOutId == 0) {
            EXPECT_TRUE(wearOut.empty());
        } else {
            ASSERT_EQ(1u, wearOut.size());
            EXPECT_EQ(target, wearOut[0].parameters[0]);
            EXPECT_EQ(c.wearOutId, wearOut[0].parameters[1]);
            EXPECT_EQ(10u, wearOut[0].parameters[2]);
        }
        drive->setInterfaceType(CHANNEL_TYPE_SAS);
        ++target;
    }
}

TEST_F(QorAdapterSataSmartStatsTest, DrivesAsleepRefusingOrNotSata)
{
    QorHardDrive* drive = nullptr;
    auto reduced = sataDrive(1, {"INTEL", "SSDSC2BB480G4", "D2010370", true}, &drive);
    reduced->smartData = Sim::smartPage({{0x09, 100, 100, 1}});
    drive->pmState = 2;
    auto off = sataDrive(2, {"ATA", "ST2000", "CC43", false}, &drive);
    drive->pmState = 3;
    auto sas = sataDrive(3, {"SEAGATE", "ST600", "0004", false}, &drive);
    sas->smartData = Sim::smartPage({{0x09, 100, 100, 1}});
    drive->setInterfaceType(CHANNEL_TYPE_SAS);
    auto refusing = sataDrive(4, {"ATA", "ST2000", "CC43", false});
    auto good = sataDrive(5, {"ATA", "ST2000", "CC43", false});
    good->smartData = Sim::smartPage({{0xC2, 100, 100, 0x100000028ull}});
    EXPECT_EQ("<PhysicalDriveSmartStats channel=\"0\" id=\"1\" nonSpinning=\"true\" isDescriptionAvailable=\"true\" "
              "sleeping=\"true\" />\n"
              "<PhysicalDriveSmartStats channel=\"0\" id=\"2\" nonSpinning=\"false\" isDescriptionAvailable=\"true\" "
              "sleeping=\"true\" />\n" +
                  opening(5, false) + attribute("0xC2", "Current Internal Temperature", 100, 100, "40") +
                  "</PhysicalDriveSmartStats>\n",
              report());
    EXPECT_EQ(0u, reduced->smartReads);
    EXPECT_EQ(0u, off->smartReads);
    EXPECT_EQ(0u, sas->smartReads);
    EXPECT_EQ(1u, refusing->smartReads);
    EXPECT_TRUE(wearOutRequests().empty()); // the sleeping Intel drive was not read

    // A drive without a firmware-API attachment is left out, and its
    // pass-through's result is the report's.
    sataDrive(6, {"ATA", "ST2000", "CC43", false}, nullptr, false);
    EXPECT_THAT(report(-2), HasSubstr(opening(5, false)));
}

// A page cut short in the drive's answer or longer than the table: nothing
// past the thirtieth entry or the answer is read.
TEST_F(QorAdapterSataSmartStatsTest, PagesLongerOrShorterThanTheTable)
{
    std::vector<Sim::SmartEntry> thirty;
    for (uint8_t k = 0; k < 30; ++k)
        thirty.push_back({static_cast<uint8_t>(0x60 + k), 100, 100, k});
    auto full = sataDrive(1, {"ATA", "ST2000", "CC43", false});
    full->smartData = Sim::smartPage(thirty);
    full->smartData[362] = 0x05; // where a 31st entry would start
    full->smartData[367] = 0x07;
    full->smartData.resize(600, 0xEE); // more than the 512 bytes asked for
    const std::string text = report();
    EXPECT_THAT(text, HasSubstr("id=\"0x7D\""));
    EXPECT_THAT(text, Not(HasSubstr("id=\"0x05\"")));
    EXPECT_THAT(text, Not(HasSubstr("0xEE")));
    size_t count = 0;
    for (size_t at = text.find("<Attribute"); at != std::string::npos; at = text.find("<Attribute", at + 1))
        ++count;
    EXPECT_EQ(30u, count);

    full->smartData = Sim::smartPage({{0x09, 100, 90, 12}, {0x0C, 100, 90, 3}});
    // The second entry cut after its current value: only the bytes the
    // drive sent are read, never the cleared rest of the 512-byte buffer,
    // so the cut entry is no entry.
    full->smartData.resize(14 + 4);
    EXPECT_EQ(opening(1, false) + attribute("0x09", "Power-On Hours", 100, 90, "12") + "</PhysicalDriveSmartStats>\n",
              report());
}

TEST_F(QorAdapterSataSmartStatsTest, TheCachedCopyOfTheLastReport)
{
    std::vector<char> dst(64, '#');
    EXPECT_EQ(dst.data(), controller->getCachedSmartStatXml(dst.data()));
    EXPECT_EQ(std::string(64, '#'), std::string(dst.data(), dst.size())); // nothing cached yet
    EXPECT_EQ(nullptr, controller->getCachedSmartStatXml(nullptr));

    // No SATA drive: the frame alone is the report and the copy.
    std::string whole;
    EXPECT_EQ("", report(0, &whole));
    ASSERT_EQ(whole.size(), controller->getCachedSmartStatXml().size());
    std::vector<char> copy(whole.size() + 1, '#');
    controller->getCachedSmartStatXml(copy.data());
    EXPECT_EQ(whole, std::string(copy.data(), whole.size()));
    EXPECT_EQ('#', copy.back()); // no terminator is copied

    // A report the caller's buffer cannot hold: -14, an empty text, and the
    // copy of the last whole report stays.
    sataDrive(1, {"ATA", "ST2000", "CC43", false})->smartData = Sim::smartPage({{0x09, 100, 100, 1}});
    expectOverflow(&QorAdapter::getSmartStats, 200);
    EXPECT_EQ(whole, std::string(controller->getCachedSmartStatXml().begin(),
                                 controller->getCachedSmartStatXml().end()));

    expectNoBufferRefused(&QorAdapter::getSmartStats);
    EXPECT_EQ(whole.size(), controller->getCachedSmartStatXml().size());

    // The next whole report replaces it; an emptied copy copies nothing.
    const std::string drives = report(0, &whole);
    EXPECT_THAT(drives, HasSubstr("Power-On Hours"));
    EXPECT_EQ(whole, std::string(controller->getCachedSmartStatXml().begin(),
                                 controller->getCachedSmartStatXml().end()));
    controller->setCachedSmartStatXml(nullptr, 0);
    controller->getCachedSmartStatXml(dst.data());
    EXPECT_EQ(std::string(64, '#'), std::string(dst.data(), dst.size()));
}

} // namespace
