// The extended drive read on drives reached directly: SAS drives through
// LOG SENSE pages 00h, 2Fh and 36h, SATA drives through READ LOG EXT
// addresses 00h and B6h, NVMe drives through their health log page or the
// SCSI pages of their translation layer; the wear-out estimate's worked
// examples and the filter.
#include "operations/info/drives/ReadExtendedInfo.h"
#include "simulator/drives/NvmeDevice.h"
#include "simulator/scsi/SgDevice.h"
#include "simulator/drives/SimDisk.h"
#include "simulator/kernel/SimKernel.h"
#include "tests/support/rigs/HandleBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <map>

using Operations::ReadExtendedInfo;

namespace {

// An expected value equal to this marker means the attribute must be missing, so one table can
// demand presence and absence with the same comparison.
constexpr const char* Absent = "<absent>";
using Bytes = std::vector<uint8_t>;
using Expected = std::map<std::string, std::string>;

// Asks hasAttribute first, so a missing attribute comes back as the marker and shows up in the
// failure text as "<absent>".
std::string valueOf(const Core::AttributeSource& source, const std::string& name)
{
    return source.hasAttribute(name) ? source.getValueFor(name) : Absent;
}

// Checks just the names listed in the table; an attribute that a case leaves out may have any
// value or none. EXPECT rather than ASSERT lets one run report the other mismatches of the same
// case too.
void expectAttributes(const Core::Device& drive, const Expected& expected, const std::string& where)
{
    for (const auto& attribute : expected)
        EXPECT_EQ(attribute.second, valueOf(drive, attribute.first)) << where << ": " << attribute.first;
}

// Builds a four-byte header whose last byte is the page count, followed by the page codes. {0x00,
// 0x2F, 0x36} becomes 00 00 00 03 00 2F 36. The count is a single byte here, so a list must stay
// below 256 entries.
Bytes supportedPages(std::initializer_list<uint8_t> pages)
{
    Bytes page(4 + pages.size(), 0);
    page[3] = static_cast<uint8_t>(pages.size());
    std::copy(pages.begin(), pages.end(), page.begin() + 4);
    return page;
}

// Writes the value with its most significant byte first: 8760 is 0x2238, so width 2 stores 22 and
// then 38. The use of at() makes a page that is too short throw instead of being written past its
// end.
void putBe(Bytes& bytes, std::size_t offset, std::size_t width, uint64_t value)
{
    for (std::size_t i = 0; i < width; ++i)
        bytes.at(offset + i) = static_cast<uint8_t>(value >> (8 * (width - 1 - i)));
}

// The wear page, as long as the drive cares to make it.
Bytes wearPage(unsigned hours, unsigned hundredths, unsigned logFull, std::size_t length = 260)
{
    // The filler is not zero, so a reader that takes a field from the wrong offset gets a
    // conspicuous number instead of a plausible 0. The last field ends at byte 29, so a length
    // below 30 throws in putBe. Utilization is in hundredths of a percent: 9750 is 97.5 %. A
    // log-full word of 0xFFFF is expected to read as full, 0xFFFE as not full.
    Bytes page(length, 0xEE);
    putBe(page, 18, 2, hours);
    putBe(page, 26, 2, hundredths);
    putBe(page, 28, 2, logFull);
    return page;
}

// A disk that tells page 2Fh's parameters apart by the CDB's parameter
// pointer, as a drive does.
class LogDisk : public Sim::SimDisk {
public:
    // The key is the 16-bit pointer from CDB bytes 5 and 6. A pointer without an entry is refused,
    // which is how a case makes a single parameter fail while the others still answer.
    std::map<unsigned, Bytes> smartParameters; // by parameter pointer

protected:
    // Takes over only LOG SENSE (4Dh) for page 2Fh; other commands go on to SimDisk and its
    // logPages. The mask 0x3F drops the two page-control bits of byte 2, so 0x2F and 0x6F both
    // match. The size check comes first because bytes 5 and 6 are read below.
    Sim::ScsiAnswer answer(const Sim::ScsiExchange& exchange) override
    {
        if (exchange.cdb.size() > 6 && exchange.cdb[0] == 0x4D && (exchange.cdb[2] & 0x3F) == 0x2F) {
            const auto found = smartParameters.find(unsigned(exchange.cdb[5]) << 8 | exchange.cdb[6]);
            Sim::ScsiAnswer answer;
            if (found == smartParameters.end()) {
                // Status 2 is CHECK CONDITION, and the sense is ILLEGAL REQUEST with "invalid
                // field in CDB", the usual reply of a SCSI device to a parameter it does not have.
                answer.status = 2;
                answer.sense = Sim::fixedSense(5, 0x24, 0);
            } else {
                answer.dataIn = found->second;
                // Cuts the answer to the host's buffer. Because of the min, a parameter shorter
                // than the buffer keeps its own length and is not padded with zeros.
                answer.dataIn.resize(std::min<std::size_t>(answer.dataIn.size(), exchange.dataInLength));
            }
            return answer;
        }
        // The supported-pages list and the wear page are answered here, from logPages.
        return SimDisk::answer(exchange);
    }
};

// The fields sit behind the four-byte page header and the four-byte parameter header, hence offset
// 8. Both headers stay zero, so the reader under test gets no page code or length from them. The
// pair 5Dh/73h is the one the SAS table expects to be reported as a wear-out trip.
Bytes smartParameter0(uint8_t asc, uint8_t ascq, uint8_t celsius, std::size_t length = 16)
{
    Bytes page(length, 0);
    page[8] = asc;
    page[9] = ascq;
    page[10] = celsius;
    return page;
}

// The count fills bytes 8 to 11, so the default length of 12 ends exactly behind it. Any extra
// length is 0xCC filler, which must not leak into the number. 0x01020304 reads as 16909060, and a
// byte-order mistake would give a different result.
Bytes smartParameter4(uint32_t cycles, std::size_t length = 12)
{
    Bytes page(length, 0xCC);
    putBe(page, 8, 4, cycles);
    return page;
}

// Fixture for drives that are reached through their own device nodes. GoogleTest builds a new one
// for each test, so nodes and the counter do not carry over between tests, but they do accumulate
// over the cases within one.
struct ExtendedInfo : ::testing::Test {
    // A drive on its own sg node, reached directly.
    Common::shared_ptr<Schema::NonBrisnelPhysicalDrive> drive(std::shared_ptr<Sim::ScsiTarget> target,
                                                              const std::string& transport,
                                                              const std::string& interface,
                                                              const std::string& nvme = "")
    {
        // The running number keeps node names apart when a test adds a drive per case; a repeated
        // name would clash with the node of an earlier case.
        const std::string node = "/dev/sg" + std::to_string(nodes++);
        sim->addNode(node, std::make_shared<Sim::SgDevice>(std::move(target)));
        // substr(5) drops "/dev/", so "/dev/sg0" yields "/sys/class/scsi_generic/sg0".
        const std::string handle = TransportTest::handleWith({{3, "/sys/class/scsi_generic/" + node.substr(5)},
                                                              {4, node}, {22, transport}});
        // The second handle is the NVMe adapter's. Without one, the drive gets its own sg handle
        // twice.
        Common::shared_ptr<Schema::NonBrisnelPhysicalDrive> made(
            new Schema::NonBrisnelPhysicalDrive(handle, nvme.empty() ? handle : nvme));
        // A drive gets its interface as an attribute, as discovery would deliver it, so this has
        // to happen before the operation is performed.
        made->Receive(Core::Attribute("ATTR_NAME_INTERFACE", interface));
        return made;
    }
    // An NVMe controller node answering Get Log Page with `answer`, and
    // the handle that reaches it.
    std::string nvmeController(const Sim::NvmeDevice::Answer& answer)
    {
        // The lambda holds its own copy of the answer, since the caller's object may be gone when
        // the command arrives. It ignores the command it is given, so a request for a different
        // log page would get the same data.
        auto controller = std::make_shared<Sim::NvmeDevice>();
        controller->on(0x02, [answer](const nvme_admin_cmd&) { return answer; });
        const std::string node = "/dev/nvme" + std::to_string(nodes++);
        sim->addNode(node, controller);
        // substr(4) drops "/dev" but keeps the slash: "/dev/nvme0" becomes "/sys/nvme0".
        return TransportTest::handleWith({{3, "/sys" + node.substr(4)}, {4, node}, {23, "NVME_DEVICE"}});
    }
    // Goes through the drive's perform, as a client would, with a new operation each time so that
    // no state is carried from one drive to the next.
    static Core::OperationReturn perform(const Common::shared_ptr<Schema::NonBrisnelPhysicalDrive>& drive)
    {
        return drive->perform(Common::shared_ptr<Core::DeviceOperation>(new ReadExtendedInfo()));
    }

    Sim::Environment sim;
    // Shared by the sg and NVMe nodes: a test that makes an adapter and then its drive gets nvme0
    // and sg1, then nvme2 and sg3.
    int nodes = 0;
};

TEST_F(ExtendedInfo, SasDrivesByTheirLogPages)
{
    struct Case {
        const char* what;
        // An initializer_list does not own its elements. Their array lives as long as the cases
        // table it was initialized in, so a Case copied out of the test would be left with a
        // dangling list.
        std::initializer_list<uint8_t> pages;
        Bytes wear;
        std::map<unsigned, Bytes> smart;
        Expected expected;
    };
    // The estimate scales the hours so far by the share left: 8760 hours are 365 days, and 365 *
    // 90 / 10 = 3285. Likewise 20000 hours at 97.5 % give 833.3 * 2.5 / 97.5 = 21.4, cut to 21. A
    // wear-out trip suppresses the days and both warnings. Zero hours suppress only the days,
    // while the warnings are still published as FALSE and NONE. With no page 2Fh the trip
    // attribute is absent rather than FALSE.
    const Case cases[] = {
        {"pages 00, 2F and 36; the estimate",
         {0x00, 0x2F, 0x36},
         wearPage(8760, 1000, 0xFFFE),
         {{0, smartParameter0(0, 0, 30)}, {4, smartParameter4(0x01020304)}},
         {{"ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST", "00 2f 36 "},
          {"ATTR_NAME_EXINFO_SUPPORTED", "ATTR_VALUE_EXINFO_SUPPORTED_TRUE"},
          {"ATTR_NAME_EXINFO_POWER_ON_HOURS", "8760"},
          {"ATTR_NAME_EXINFO_SSD_UTILIZATION", "10.000000"},
          {"ATTR_NAME_EXINFO_LOG_FULL", "ATTR_VALUE_EXINFO_LOG_FULL_FALSE"},
          {"ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT", "ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_FALSE"},
          {"ATTR_NAME_EXINFO_POWER_CYCLES", "16909060"},
          {"ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT", "3285"},
          {"ATTR_NAME_EXINFO_HAS_56DAY_WARNING", "ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_FALSE"},
          {"ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING", "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_NONE"}}},
        // Longer answers than the records hold (page 36h asks for 4096
        // bytes, parameter 4 for 256) are cut at 260 and 12 bytes.
        {"a wear-out trip; long answers",
         {0x00, 0x2F, 0x36},
         wearPage(100, 10000, 0xFFFF, 4096),
         {{0, smartParameter0(0x5D, 0x73, 30)}, {4, smartParameter4(7, 256)}},
         {{"ATTR_NAME_EXINFO_SSD_UTILIZATION", "100.000000"},
          {"ATTR_NAME_EXINFO_LOG_FULL", "ATTR_VALUE_EXINFO_LOG_FULL_TRUE"},
          {"ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT", "ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_TRUE"},
          {"ATTR_NAME_EXINFO_POWER_CYCLES", "7"},
          {"ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT", Absent},
          {"ATTR_NAME_EXINFO_HAS_56DAY_WARNING", Absent},
          {"ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING", Absent}}},
        {"no page 2F: the estimate still runs",
         {0x00, 0x36},
         wearPage(20000, 9750, 0),
         {},
         {{"ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST", "00 36 "},
          {"ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT", Absent},
          {"ATTR_NAME_EXINFO_POWER_CYCLES", Absent},
          {"ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT", "21"},
          {"ATTR_NAME_EXINFO_HAS_56DAY_WARNING", "ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE"},
          {"ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING", "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_5PERCENT"}}},
        {"no hours: warnings without days; parameter 0 refused",
         {0x00, 0x2F, 0x36},
         wearPage(0, 500, 0),
         {{4, smartParameter4(3)}},
         {{"ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT", Absent},
          {"ATTR_NAME_EXINFO_POWER_CYCLES", "3"},
          {"ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT", Absent},
          {"ATTR_NAME_EXINFO_HAS_56DAY_WARNING", "ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_FALSE"},
          {"ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING", "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_NONE"}}},
        {"no wear page",
         {0x00, 0x2F},
         {},
         {{0, smartParameter0(0, 0, 30)}, {4, smartParameter4(3)}},
         {{"ATTR_NAME_EXINFO_SUPPORTED", "ATTR_VALUE_EXINFO_SUPPORTED_FALSE"},
          {"ATTR_NAME_EXINFO_POWER_ON_HOURS", Absent},
          {"ATTR_NAME_EXINFO_LOG_FULL", Absent},
          {"ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT", Absent},
          {"ATTR_NAME_EXINFO_HAS_56DAY_WARNING", Absent}}},
    };
    for (const Case& c : cases) {
        auto disk = std::make_shared<LogDisk>();
        // The keys are the whole second CDB byte, page-control bits included. The supported list
        // is asked for with control 0, hence 0x00, but the wear page with control 1: 0x40 | 0x36 =
        // 0x76.
        disk->logPages[0x00] = supportedPages(c.pages);
        if (!c.wear.empty())
            disk->logPages[0x76] = c.wear;
        disk->smartParameters = c.smart;
        auto sas = drive(disk, "SCSI", "ATTR_VALUE_INTERFACE_SAS_SSD");
        // Success is expected in every case, including those where a page is missing or a
        // parameter is refused: gaps in the data leave attributes out but do not fail the
        // operation.
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", perform(sas).getValueFor("ATTR_NAME_STATUS")) << c.what;
        expectAttributes(*sas, c.expected, c.what);
        // The attributes cannot show how the pages were asked for, so the recorded commands are
        // checked as well. These checks run only for commands that were sent; that they were sent
        // follows from the attributes above.
        for (const auto& exchange : disk->exchanges()) {
            if (exchange.cdb[0] != 0x4D)
                continue;
            // The integer division accepts 15000 to 15999 milliseconds.
            EXPECT_EQ(15u, exchange.timeoutMilliseconds / 1000) << c.what; // the 15-second time-out
            if (exchange.cdb[2] == 0x76) {
                EXPECT_EQ(260u, exchange.dataInLength) << c.what;
            }
            // 0x6F is page 2Fh with page control 1, and byte 6 is the low half of the parameter
            // pointer, so this picks out the power-cycle parameter.
            if (exchange.cdb[2] == 0x6F && exchange.cdb[6] == 4) {
                EXPECT_EQ(12u, exchange.dataInLength) << c.what;
            }
        }
    }

    // A refused supported-pages read publishes nothing.
    auto silent = std::make_shared<LogDisk>();
    auto sas = drive(silent, "SCSI", "ATTR_VALUE_INTERFACE_SAS");
    EXPECT_TRUE(perform(sas));
    // Even the FALSE form of the supported attribute is missing: it would claim that the list was
    // read and had no wear page.
    EXPECT_EQ(Absent, valueOf(*sas, "ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST"));
    EXPECT_EQ(Absent, valueOf(*sas, "ATTR_NAME_EXINFO_SUPPORTED"));
}

TEST_F(ExtendedInfo, SataDrivesByTheirLogDirectory)
{
    // The directory has one 16-bit little-endian word per log address, holding that log's page
    // count. Address 0xB6 therefore lands at byte 364, and 256 words fill the 512-byte sector. A
    // zero word means the log does not exist.
    const auto directory = [](std::initializer_list<uint8_t> logs) {
        Bytes words(512, 0);
        for (uint8_t log : logs)
            words[2 * log] = 1;
        return words;
    };
    struct Case {
        const char* what;
        Bytes directory;
        Bytes wear;
        Expected expected;
    };
    // The wear data has the same layout as the SAS page, sized to one 512-byte sector. Trip and
    // power cycles stay absent, as this path has no page 2Fh. Zero hours behave differently from
    // SAS: the warnings are absent too, not FALSE and NONE. An empty directory still publishes the
    // page list, as an empty string, which is not the same as absent.
    const Case cases[] = {
        {"log B6",
         directory({0x00, 0x30, 0xB6}),
         wearPage(20000, 9750, 0xFFFF, 512),
         {{"ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST", "00 30 b6 "},
          {"ATTR_NAME_EXINFO_SUPPORTED", "ATTR_VALUE_EXINFO_SUPPORTED_TRUE"},
          {"ATTR_NAME_EXINFO_POWER_ON_HOURS", "20000"},
          {"ATTR_NAME_EXINFO_SSD_UTILIZATION", "97.500000"},
          {"ATTR_NAME_EXINFO_LOG_FULL", "ATTR_VALUE_EXINFO_LOG_FULL_TRUE"},
          {"ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT", "21"},
          {"ATTR_NAME_EXINFO_HAS_56DAY_WARNING", "ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE"},
          {"ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING", "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_5PERCENT"},
          {"ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT", Absent},
          {"ATTR_NAME_EXINFO_POWER_CYCLES", Absent}}},
        {"no hours: no estimate and no warnings",
         directory({0xB6}),
         wearPage(0, 500, 0, 512),
         {{"ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST", "b6 "},
          {"ATTR_NAME_EXINFO_SSD_UTILIZATION", "5.000000"},
          {"ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT", Absent},
          {"ATTR_NAME_EXINFO_HAS_56DAY_WARNING", Absent},
          {"ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING", Absent}}},
        {"no log B6",
         directory({0x00}),
         {},
         {{"ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST", "00 "},
          {"ATTR_NAME_EXINFO_SUPPORTED", "ATTR_VALUE_EXINFO_SUPPORTED_FALSE"},
          {"ATTR_NAME_EXINFO_POWER_ON_HOURS", Absent}}},
        {"an empty directory", Bytes(512, 0), {}, {{"ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST", ""}}},
    };
    for (const Case& c : cases) {
        auto disk = std::make_shared<Sim::SimDisk>();
        disk->ataLogs[{0x00, 0}] = c.directory;
        // A case without wear data stores no log B6h, in step with its directory.
        if (!c.wear.empty())
            disk->ataLogs[{0xB6, 0}] = c.wear;
        auto sata = drive(disk, "SCSIPT", "ATTR_VALUE_INTERFACE_SATA_SSD");
        EXPECT_TRUE(perform(sata)) << c.what;
        expectAttributes(*sata, c.expected, c.what);
    }

    // With ATA commands aborted, even the directory cannot be read, so neither the list nor a
    // supported value may appear.
    auto aborting = std::make_shared<Sim::SimDisk>();
    aborting->ataAborts = true;
    auto sata = drive(aborting, "SCSIPT", "ATTR_VALUE_INTERFACE_SATA");
    EXPECT_TRUE(perform(sata));
    EXPECT_EQ(Absent, valueOf(*sata, "ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST"));
    EXPECT_EQ(Absent, valueOf(*sata, "ATTR_NAME_EXINFO_SUPPORTED"));
}

// The health log page: critical warning, temperature in kelvin, percentage
// used and the low 64 bits of the power-on hours.
Bytes healthPage(uint8_t warning, uint16_t kelvin, uint8_t used, uint64_t hours)
{
    Bytes page(512, 0);
    page[0] = warning;
    // NVMe fields are little-endian: 310 K is 0x0136, stored as 36 01.
    page[1] = static_cast<uint8_t>(kelvin);
    page[2] = static_cast<uint8_t>(kelvin >> 8);
    page[5] = used;
    for (int i = 0; i < 8; ++i)
        page[128 + i] = static_cast<uint8_t>(hours >> (8 * i));
    page[136] = 0xFF; // the high half is not read
    return page;
}

TEST_F(ExtendedInfo, NvmeDrivesByTheirHealthLog)
{
    // The order is that of the bits in the critical-warning byte, because the loop below uses the
    // bit number as the index.
    const std::string warnings[] = {"AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD", "TEMPERATURE_EXCEEDED_CRITICAL_THRESHOLD",
                                    "DEVICE_RELIABILITY_DEGRADED", "MEDIA_IN_READ_ONLY_MODE",
                                    "VOLATILE_MEMORY_BACKUP_DEVICE_FAILED"};
    struct Case {
        const char* what;
        Bytes page;
        Expected expected;
    };
    // The temperature is kelvin minus 273, so 310 gives 37, while 273 and 200 give none. The trip
    // needs both the reliability bit and a use of at least 100: 100 with the bit trips, 99 with it
    // does not, and 120 without it still gets an estimate, held at 0 days. The reliability bit
    // alone turns the status into a predictive failure, whereas the backup-device bit leaves it
    // OK. Utilization is a whole number here, "10" and not "10.000000".
    const Case cases[] = {
        {"backup device only", healthPage(0x10, 310, 10, 8760),
         {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
          {"ATTR_NAME_CURRENT_TEMPERATURE", "37"},
          {"ATTR_NAME_EXINFO_SSD_UTILIZATION", "10"},
          {"ATTR_NAME_EXINFO_POWER_ON_HOURS", "8760"},
          {"ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT", "3285"},
          {"ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT", "ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_FALSE"}}},
        {"reliability degraded and worn out", healthPage(0x04, 273, 100, 5000),
         {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE"},
          {"ATTR_NAME_CURRENT_TEMPERATURE", Absent},
          {"ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT", "ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_TRUE"},
          {"ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT", Absent},
          {"ATTR_NAME_EXINFO_HAS_56DAY_WARNING", Absent},
          {"ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING", Absent}}},
        {"reliability degraded at 99", healthPage(0x04, 300, 99, 5000),
         {{"ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT", "ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_FALSE"},
          {"ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING", "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT"}}},
        // A drive that reports 0 K (or anything up to 0 degrees Celsius)
        // gets no temperature instead of one wrapped to 65263.
        {"used 120, no temperature", healthPage(0, 0, 120, 1000),
         {{"ATTR_NAME_CURRENT_TEMPERATURE", Absent},
          {"ATTR_NAME_EXINFO_SSD_UTILIZATION", "120"},
          {"ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT", "0"},
          {"ATTR_NAME_EXINFO_HAS_56DAY_WARNING", "ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE"}}},
        {"no hours", healthPage(0, 200, 5, 0),
         {{"ATTR_NAME_CURRENT_TEMPERATURE", Absent},
          {"ATTR_NAME_EXINFO_POWER_ON_HOURS", "0"},
          {"ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT", Absent},
          {"ATTR_NAME_EXINFO_HAS_56DAY_WARNING", "ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_FALSE"},
          {"ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING", "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_NONE"}}},
    };
    for (const Case& c : cases) {
        Sim::NvmeDevice::Answer health;
        health.data = c.page;
        const std::string adapter = nvmeController(health);
        // The disk behind the sg node is given no log pages, so the expected values have to come
        // from the adapter's health log.
        auto nvme = drive(std::make_shared<Sim::SimDisk>(), "NVME", "ATTR_VALUE_INTERFACE_NVME", adapter);
        EXPECT_TRUE(perform(nvme)) << c.what;
        EXPECT_EQ("ATTR_VALUE_EXINFO_SUPPORTED_TRUE", valueOf(*nvme, "ATTR_NAME_EXINFO_SUPPORTED")) << c.what;
        expectAttributes(*nvme, c.expected, c.what);
        // All five warnings must be published, clear ones as FALSE. The shift binds tighter than
        // the &, so 0x10 gives 1 for bit 4 and 0 for the others.
        for (unsigned bit = 0; bit < 5; ++bit)
            EXPECT_EQ("ATTR_VALUE_WARNING_" + warnings[bit] + ((c.page[0] >> bit & 1) ? "_TRUE" : "_FALSE"),
                      valueOf(*nvme, "ATTR_NAME_WARNING_" + warnings[bit]))
                << c.what;
    }
}

TEST_F(ExtendedInfo, NvmeDrivesWithoutTheLogFallBackOnTheTranslatedPages)
{
    struct Case {
        // 0 and 255 count as no temperature; their neighbours 1 and 254 are the outermost values
        // still published.
        uint8_t celsius;
        const char* expected;
    } cases[] = {{40, "40"}, {0, Absent}, {255, Absent}, {1, "1"}, {254, "254"}};
    for (const Case& c : cases) {
        Sim::NvmeDevice::Answer refused;
        refused.status = 0x4002; // invalid field
        const std::string adapter = nvmeController(refused);
        auto translation = std::make_shared<LogDisk>();
        // Here the list is asked for with page control 1, so its key is 0x40 and not the 0x00 of
        // the SAS test. Page 0Dh is listed but not served, so the temperature has to come from
        // parameter 0 of page 2Fh.
        translation->logPages[0x40] = supportedPages({0x00, 0x0D, 0x2F});
        translation->smartParameters[0] = smartParameter0(0, 0, c.celsius);
        auto nvme = drive(translation, "NVME", "ATTR_VALUE_INTERFACE_NVME", adapter);
        EXPECT_TRUE(perform(nvme));
        EXPECT_EQ("ATTR_VALUE_EXINFO_SUPPORTED_FALSE", valueOf(*nvme, "ATTR_NAME_EXINFO_SUPPORTED"));
        EXPECT_EQ("00 0d 2f ", valueOf(*nvme, "ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST"));
        EXPECT_EQ(c.expected, valueOf(*nvme, "ATTR_NAME_CURRENT_TEMPERATURE")) << unsigned(c.celsius);
        // No status is derived without the health log, since its warning bits are the source.
        EXPECT_EQ(Absent, valueOf(*nvme, "ATTR_NAME_STATUS"));
    }
}

TEST(ExtendedInfoEstimate, WorkedExamples)
{
    // 1000 hours at 98 % leave 41.7 * 2 / 98 = 0.85 days, cut to 0. At 150 % the share left would
    // be negative, so 0 is expected. Zero hours or zero utilization give no days, as there is no
    // rate to extend, yet both warnings are published. 97.5 gives the 5 percent warning, 98
    // already the 2 percent one.
    struct Case {
        double utilization, hours;
        const char* days;
        const char* within56;
        const char* warning;
    } cases[] = {
        {10.0, 8760, "3285", "FALSE", "NONE"},
        {97.5, 20000, "21", "TRUE", "5PERCENT"},
        {150, 1000, "0", "TRUE", "2PERCENT"},
        {98, 1000, "0", "TRUE", "2PERCENT"},
        {50, 0, Absent, "FALSE", "NONE"},
        {0, 1000, Absent, "FALSE", "NONE"},
    };
    for (const Case& c : cases) {
        // A new drive per case, so that an expected absence cannot be spoiled by the previous
        // case's days.
        Schema::NonBrisnelPhysicalDrive drive("h", "h");
        ReadExtendedInfo::PublishDaysUntilWearout(drive, c.utilization, c.hours);
        const std::string where = std::to_string(c.utilization) + " % over " + std::to_string(c.hours) + " h";
        EXPECT_EQ(c.days, valueOf(drive, "ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT")) << where;
        EXPECT_EQ(std::string("ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_") + c.within56,
                  valueOf(drive, "ATTR_NAME_EXINFO_HAS_56DAY_WARNING"))
            << where;
        EXPECT_EQ(std::string("ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_") + c.warning,
                  valueOf(drive, "ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING"))
            << where;
    }
}

TEST(ExtendedInfoFilter, SolidStateAndNvmeDrivesOnly)
{
    // The null entry is a drive that never received an interface; it must be turned down like a
    // drive with a spinning disk's interface.
    const std::pair<const char*, bool> cases[] = {
        {"ATTR_VALUE_INTERFACE_SAS_SSD", true}, {"ATTR_VALUE_INTERFACE_SATA_SSD", true},
        {"ATTR_VALUE_INTERFACE_NVME", true},    {"ATTR_VALUE_INTERFACE_SAS", false},
        {"ATTR_VALUE_INTERFACE_SATA", false},   {nullptr, false},
    };
    for (const auto& c : cases) {
        Common::shared_ptr<Core::Device> drive(new Schema::PhysicalDrive("drive-handle", 0, Schema::PhysicalDrive::DATA_DRIVE));
        if (c.first)
            drive->Receive(Core::Attribute("ATTR_NAME_INTERFACE", c.first));
        // The temporary operation lives until the end of this statement, long enough for the
        // filter it hands out to be applied.
        const Core::FilterReturn result = ReadExtendedInfo().pFilter()->applyImpl(drive);
        EXPECT_EQ(c.second, result.isAvailable()) << (c.first ? c.first : "none");
        if (!c.second) {
            EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", valueOf(result, "ATTR_NAME_UNAVAILABLE_REASON"));
        }
    }
    // Behind a controller, a plain SAS drive performed anyway: nothing
    // published, a success.
    Common::shared_ptr<Schema::PhysicalDrive> behind(new Schema::PhysicalDrive("drive-handle", 0, Schema::PhysicalDrive::DATA_DRIVE));
    behind->Receive(Core::Attribute("ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"));
    EXPECT_TRUE(behind->perform(Common::shared_ptr<Core::DeviceOperation>(new ReadExtendedInfo())));
    EXPECT_EQ(Absent, valueOf(*behind, "ATTR_NAME_EXINFO_SUPPORTED"));
}

} // namespace
