// The SAS drives' health report of a firmware-API controller: SAS drives
// behind the simulated adapter's SCSI path answer LOG SENSE pages and READ
// DEFECT DATA; the report's frame, each attribute's rules, the drives left
// out, answers cut short or stating more than they hold, and a report too
// large for the caller's buffer.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "fsaapi/device/passthrough/FsaScsiPassThrough.h"
#include "tests/RaidModel/Implementation/Qor/DriveReportWorld.h"
#include "simulator/drives/SimDisk.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Bytes = std::vector<uint8_t>;

struct Parameter {
    uint16_t code;
    Bytes value;
};

Bytes logPage(uint8_t code, const std::vector<Parameter>& parameters)
{
    Bytes page{code, 0, 0, 0};
    for (const Parameter& p : parameters) {
        page.push_back(static_cast<uint8_t>(p.code >> 8));
        page.push_back(static_cast<uint8_t>(p.code));
        page.push_back(0);
        page.push_back(static_cast<uint8_t>(p.value.size()));
        page.insert(page.end(), p.value.begin(), p.value.end());
    }
    const size_t n = page.size() - 4;
    page[2] = static_cast<uint8_t>(n >> 8);
    page[3] = static_cast<uint8_t>(n);
    return page;
}

Bytes supportedPages(const Bytes& codes)
{
    Bytes page{0, 0, 0, static_cast<uint8_t>(codes.size())};
    page.insert(page.end(), codes.begin(), codes.end());
    return page;
}

// Format `format` with a list of `length` bytes, as the 12- and 10-byte
// commands answer.
Bytes defects12(uint8_t format, uint32_t length)
{
    return {0, static_cast<uint8_t>(0x08 | format), 0, 0, static_cast<uint8_t>(length >> 24),
            static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)};
}
Bytes defects10(uint8_t format, uint16_t length)
{
    return {0, static_cast<uint8_t>(0x08 | format), static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)};
}

void setPage(Sim::SimDisk& disk, uint8_t code, Bytes page) { disk.logPages[0x40 | code] = std::move(page); }

// A drive listing every page the report reads, with known values.
void fullDrive(Sim::SimDisk& disk)
{
    setPage(disk, 0x00, supportedPages({0x00, 0x02, 0x03, 0x0D, 0x2F, 0x37, 0x3E}));
    setPage(disk, 0x2F, logPage(0x2F, {{0x0000, {0x5D, 0x10, 40}}}));
    setPage(disk, 0x0D, logPage(0x0D, {{0x0000, {0, 38}}, {0x0001, {0, 68}}}));
    setPage(disk, 0x03, logPage(0x03, {{0x0000, {1}}, {0x0006, {0, 0, 0x01, 0x02}}}));
    setPage(disk, 0x02, logPage(0x02, {{0x0006, {7}}}));
    setPage(disk, 0x37, logPage(0x37, {{0x0000, {1}}, {0x0001, {2}}, {0x0002, {3}}, {0x0003, {4}}, {0x0004, {5}}}));
    setPage(disk, 0x3E, logPage(0x3E, {{0x0000, {0, 150}}, {0x0008, {0, 45}}}));
    disk.defectData12 = defects12(4, 24);
}

class QorAdapterSasSmartStatsTest : public QorTest::DriveReportWorld {
protected:
    // A SAS drive at `target` answering from its own simulated disk.
    std::shared_ptr<Sim::SimDisk> sasDrive(uint32_t target, QorHardDrive** made = nullptr)
    {
        auto disk = std::make_shared<Sim::SimDisk>();
        QorHardDrive* drive = addDrive(target, disk, CHANNEL_TYPE_SAS);
        if (made != nullptr)
            *made = drive;
        return disk;
    }
    // The report, checked for its frame, from its first drive element on.
    std::string report(int expectedResult = 0)
    {
        return framedReport(&QorAdapter::getSASSmartStats, "SASSmartStats", expectedResult);
    }
};

TEST_F(QorAdapterSasSmartStatsTest, EveryPageOfADriveBecomesItsAttributes)
{
    auto disk = sasDrive(5);
    fullDrive(*disk);
    EXPECT_EQ("<PhysicalDriveSmartStats channel=\"0\" id=\"5\" >\n"
              "<Attribute name=\"SMART Health Status\" Additional Sense Code=\"93\" "
              "Additional Sense Code Qualifier=\"16\" />\n"
              "<Attribute name=\"Current Drive Temperature in Celcius\" Value=\"38\" />\n"
              "<Attribute name=\"Drive Trip Temperature in Celcius\" Value=\"68\" />\n"
              "<Attribute name=\"Length of Defect List\" Value=\"3\" />\n"
              "<Attribute name=\"Total Uncorrected Read Errors\" Value=\"258\" />\n"
              "<Attribute name=\"Total Uncorrected Write Errors\" Value=\"7\" />\n"
              "<Attribute name=\"Blocks sent to initiator\" Value=\"1\" />\n"
              "<Attribute name=\"Blocks received from initiator\" Value=\"2\" />\n"
              "<Attribute name=\"Blocks read from cache and sent to initiator\" Value=\"3\" />\n"
              "<Attribute name=\"Number of read and write commands whose size &lt;= segment size\" Value=\"4\" />\n"
              "<Attribute name=\"Number of read and write commands whose size &gt; segment size\" Value=\"5\" />\n"
              "<Attribute name=\"Number of hours powered up\" Value=\"2\" />\n"
              "<Attribute name=\"Number of minutes until next internal SMART test\" Value=\"45\" />\n"
              "</PhysicalDriveSmartStats>\n",
              report());
    // The supported list, four pages, two defect-data tries at most, the
    // cache and factory pages: one LOG SENSE per page, nothing else sent.
    // (The pass-through's own INQUIRY of the drive aside.)
    std::vector<std::vector<uint8_t>> sent;
    for (const auto& exchange : disk->exchanges())
        if (exchange.cdb[0] != 0x12)
            sent.push_back(exchange.cdb);
    std::vector<uint8_t> opcodes;
    for (const auto& cdb : sent)
        opcodes.push_back(cdb[0]);
    EXPECT_EQ((std::vector<uint8_t>{0x4D, 0x4D, 0x4D, 0xB7, 0x4D, 0x4D, 0x4D, 0x4D}), opcodes);
    ASSERT_EQ(8u, sent.size());
    EXPECT_EQ(0x40 | 0x2F, sent[1][2]);
    EXPECT_EQ(0x02, sent[0][7]);
}

// One drive per case, its pages changed from the full drive; the lines the
// report must and must not hold, and its result: that of the last command
// sent.
struct PageCase {
    const char* name;
    void (*change)(Sim::SimDisk&);
    std::vector<const char*> present;
    std::vector<const char*> absent;
    int result = 0;
};

TEST_F(QorAdapterSasSmartStatsTest, AttributeRulesOfEachPage)
{
    const std::vector<PageCase> cases = {
        {"only the temperature page; 255 is no reading; a missing trip reads 0; defect list from the 10-byte command",
         [](Sim::SimDisk& d) {
             d.logPages.clear();
             setPage(d, 0x00, supportedPages({0x00, 0x0D}));
             setPage(d, 0x0D, logPage(0x0D, {{0x0000, {0, 255}}}));
             d.defectData12.clear();
             d.defectData10 = defects10(0, 40);
         },
         {"Current Drive Temperature in Celcius\" Value=\"Not Available\"",
          "Drive Trip Temperature in Celcius\" Value=\"0\"", "Length of Defect List\" Value=\"10\""},
         {"SMART Health", "Uncorrected", "initiator", "powered"}},
        {"a health page with ASC 0 is OK; a counter of 9 bytes is not taken",
         [](Sim::SimDisk& d) {
             setPage(d, 0x2F, logPage(0x2F, {{0x0001, {9, 9}}, {0x0000, {0, 4}}}));
             setPage(d, 0x03, logPage(0x03, {{0x0006, {0, 0, 0, 0, 0, 0, 0, 0, 1}}}));
         },
         {"SMART Health Status\" Status=\"OK\"", "Total Uncorrected Read Errors\" Value=\"Not Available\""},
         {"Additional Sense"}},
        {"a health page the drive refuses is no verdict, whatever the drive would have said",
         [](Sim::SimDisk& d) { d.logPages.erase(0x40 | 0x2F); },
         {"SMART Health Status\" Status=\"Not Available\""},
         {"Status=\"OK\"", "Additional Sense"}},
        {"a health page without its first parameter is no verdict",
         [](Sim::SimDisk& d) { setPage(d, 0x2F, logPage(0x2F, {{0x0001, {0x5D, 0x10}}})); },
         {"SMART Health Status\" Status=\"Not Available\""},
         {"Status=\"OK\"", "Additional Sense"}},
        {"a first parameter too short to hold the sense code is no verdict",
         [](Sim::SimDisk& d) { setPage(d, 0x2F, logPage(0x2F, {{0x0000, {0x5D}}})); },
         {"SMART Health Status\" Status=\"Not Available\""},
         {"Status=\"OK\"", "Additional Sense"}},
        {"a defect format other than 0, 3, 4, 5 on both commands",
         [](Sim::SimDisk& d) {
             d.defectData12 = defects12(6, 80);
             d.defectData10 = defects10(6, 80);
         },
         {"Length of Defect List\" Value=\"Not Available / Unknown\""},
         {}},
        {"seven cache parameters fill five slots; a long one gives its last eight bytes",
         [](Sim::SimDisk& d) {
             setPage(d, 0x37, logPage(0x37, {{0x0010, {0xAA, 0, 0, 0, 0, 0, 0, 0, 9}},
                                             {0x0011, {}},
                                             {0x0012, {3}},
                                             {0x0013, {4}},
                                             {0x0014, {5}},
                                             {0x0015, {6}},
                                             {0x0016, {7}}}));
         },
         {"Blocks sent to initiator\" Value=\"9\"", "Blocks received from initiator\" Value=\"0\"",
          "whose size &gt; segment size\" Value=\"5\""},
         {"Value=\"6\""}},
        {"a factory page the drive refuses gives no factory attributes",
         [](Sim::SimDisk& d) { d.logPages.erase(0x40 | 0x3E); },
         {"whose size &gt; segment size\" Value=\"5\""},
         {"powered up", "minutes until"},
         -10},
        {"a cache page the drive refuses reads Not Available",
         [](Sim::SimDisk& d) { d.logPages.erase(0x40 | 0x37); },
         {"Blocks sent to initiator\" Value=\"Not Available\"", "Number of hours powered up\" Value=\"2\""},
         {}},
        {"seventeen listed pages, the cache page last",
         [](Sim::SimDisk& d) {
             setPage(d, 0x00, supportedPages({0x00, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0E, 0x0F,
                                              0x10, 0x11, 0x15, 0x18, 0x37}));
         },
         {"Blocks sent to initiator\" Value=\"1\""},
         {"SMART Health", "Temperature", "Uncorrected"}},
    };
    uint32_t target = 10;
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        QorHardDrive* drive = nullptr;
        auto disk = sasDrive(target++, &drive);
        fullDrive(*disk);
        c.change(*disk);
        const std::string text = report(c.result);
        for (const char* line : c.present)
            EXPECT_THAT(text, HasSubstr(line));
        for (const char* line : c.absent)
            EXPECT_THAT(text, Not(HasSubstr(line)));
        drive->setStateProperty(PD_STATE_FAILED); // out of the next case's report
    }
}

TEST_F(QorAdapterSasSmartStatsTest, DrivesLeftOutOfTheReport)
{
    QorHardDrive* drive = nullptr;
    fullDrive(*sasDrive(1, &drive));
    drive->setStateProperty(PD_STATE_FAILED);
    fullDrive(*sasDrive(2, &drive));
    drive->pmState = 2; // reduced speed
    fullDrive(*sasDrive(3, &drive));
    drive->pmState = 3; // powered off
    fullDrive(*sasDrive(4, &drive));
    drive->setInterfaceType(CHANNEL_TYPE_SATA);
    auto unlisted = sasDrive(5);
    fullDrive(*unlisted);
    unlisted->logPages.erase(0x40);
    // The refused list is the last command sent: its failure is the result.
    EXPECT_EQ("", report(-10));
    size_t logSenses = 0;
    for (const auto& exchange : unlisted->exchanges())
        logSenses += exchange.cdb[0] == 0x4D ? 1 : 0;
    EXPECT_EQ(1u, logSenses);
}

// Page lengths and parameter lengths a drive states beyond what it answered
// are followed only as far as the answer goes.
TEST_F(QorAdapterSasSmartStatsTest, AnswersCutShortOrOverstated)
{
    auto disk = sasDrive(7);
    fullDrive(*disk);
    Bytes overstated = logPage(0x03, {{0x0001, {1}}});
    overstated[2] = 0xFF;
    overstated[3] = 0xFF;
    setPage(*disk, 0x03, overstated);
    // The counter's value would lie past the 512 bytes LOG SENSE fetches.
    setPage(*disk, 0x02, logPage(0x02, {{0x0001, Bytes(246, 0)}, {0x0001, Bytes(246, 0)}, {0x0006, {0, 0, 0, 0, 0, 0, 0, 5}}}));
    Bytes longList(600, 0);
    for (size_t k = 4; k < longList.size(); ++k)
        longList[k] = Bytes{0x02, 0x03, 0x37}[k % 3];
    longList[2] = 0x02;
    longList[3] = 0x54; // 596 entries stated, more than one page carries
    setPage(*disk, 0x00, longList);
    Bytes cache = logPage(0x37, {{0x0000, {1}}, {0x0001, Bytes(200, 0)}});
    cache.resize(12);
    setPage(*disk, 0x37, cache);
    setPage(*disk, 0x3E, Bytes{0x3E, 0, 0});
    disk->defectData12 = {0, 0x0C, 0, 0, 0};
    disk->defectData10 = {0, 0x0C};
    const std::string text = report();
    EXPECT_THAT(text, HasSubstr("Blocks sent to initiator\" Value=\"1\""));
    EXPECT_THAT(text, HasSubstr("Blocks received from initiator\" Value=\"0\""));
    EXPECT_THAT(text, HasSubstr("Number of hours powered up\" Value=\"Not Available\""));
    // A defect header cut short is no header: the bytes the drive moved
    // bound the answer, not the cleared rest of the 8 bytes asked.
    EXPECT_THAT(text, HasSubstr("Length of Defect List\" Value=\"Not Available / Unknown\""));
    EXPECT_THAT(text, HasSubstr("Total Uncorrected Read Errors\" Value=\"Not Available\""));
    EXPECT_THAT(text, HasSubstr("Total Uncorrected Write Errors\" Value=\"Not Available\""));
    EXPECT_THAT(text, Not(HasSubstr("Temperature")));
}

TEST_F(QorAdapterSasSmartStatsTest, AReportTooLargeOrNoBuffer)
{
    fullDrive(*sasDrive(5));
    fullDrive(*sasDrive(6));
    expectOverflow(&QorAdapter::getSASSmartStats, 700);
    expectNoBufferRefused(&QorAdapter::getSASSmartStats);
}

TEST_F(QorAdapterSasSmartStatsTest, NoSasDriveGivesTheFrameOnly)
{
    EXPECT_EQ("", report());
}

} // namespace
