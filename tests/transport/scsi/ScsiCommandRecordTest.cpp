#include "tests/transport/CissTargetRig.h"
#include "tests/transport/SimDiskRig.h"
#include "transport/scsi/FixedScsiCommand.h"
#include "transport/scsi/ScsiCommandRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

using TransportTest::answerWith;
using Bytes = std::vector<uint8_t>;

namespace {

// Stands in for a transport: writes what a path would report into the
// request and answers as told.
class ScriptedTransport : public SCSIDevice {
public:
    std::function<bool(ScsiCommand&)> send;
    bool sendSCSICommand(ScsiCommand& command) const override { return send(command); }
    std::size_t bufferSizeLimit() const override { return 0; }
    bool rescanScsiBus() const override { return false; }
    bool CanSendSMPCommand() const override { return false; }
    bool sendSMPCommand(SMPCommand&) const override { return false; }
};

class ScsiRecords : public ::testing::Test {
protected:
    TransportTest::SimDiskRig rig;
    unsigned char buffer[0x10000] = {};
};

TEST_F(ScsiRecords, EachRecordSendsItsCdbDirectionAndLength)
{
    static _StandardInquiry inquiry;
    static _VPD_PAGE_80 page80;
    static _VPD_PAGE_86 page86;
    static _VPD_PAGE_D0 pageD0;
    static _WLL_PAGE_36 wll;
    static _WLL_PAGE_2F_PARAM_0 smart0;
    static _WLL_PAGE_2F_PARAM_4 smart4;
    static READ_CAPACITY_10 capacity10;
    static READ_CAPACITY_16 capacity16;
    static MANUFACTURING_DIAGNOSTIC_INQUIRY_ID asic;
    static SWITCH_CONFIGURATION_PAGE switchPage;
    static Common::bitset<256> logPages;
    static Common::bitset<512> nvmeLogPages;
    unsigned char* b = buffer;
    struct Case {
        const char* name;
        std::function<std::unique_ptr<ScsiCommand>()> make;
        Bytes cdb;
        char direction; // i in, o out, n none
        uint32_t length;
    } const cases[] = {
        {"standard inquiry", [] { return std::make_unique<ReportStandardInquiry>(inquiry); },
         {0x12, 0, 0, 0, 0x5F, 0}, 'i', 95},
        {"identify 36", [b] { return std::make_unique<SCSIIdentify>(b, 36); }, {0x12, 0, 0, 0, 36, 0}, 'i', 36},
        // 256 no longer wraps to an allocation length of 0.
        {"identify 256", [b] { return std::make_unique<SCSIIdentify>(b, 256); }, {0x12, 0, 0, 1, 0, 0}, 'i', 256},
        {"vpd 83", [b] { return std::make_unique<SCSIReadVPDPage>(b, 64, 0x83); }, {0x12, 1, 0x83, 0, 64, 0}, 'i', 64},
        {"vpd 80", [] { return std::make_unique<VPDPage80>(page80); }, {0x12, 1, 0x80, 0, 0xFF, 0}, 'i', 255},
        {"vpd 86", [] { return std::make_unique<VPDPage86>(page86); }, {0x12, 1, 0x86, 0, 0x40, 0}, 'i', 64},
        {"vpd d0", [] { return std::make_unique<VPDPageD0>(pageD0); }, {0x12, 1, 0xD0, 0, 0x3C, 0}, 'i', 60},
        {"test unit ready", [] { return std::make_unique<TestUnitReady>(); }, {0, 0, 0, 0, 0, 0}, 'n', 0},
        {"request sense 18", [b] { return std::make_unique<SCSIRequestSense>(b, 18); }, {3, 0, 0, 0, 18, 0}, 'i', 18},
        {"request sense 256", [b] { return std::make_unique<SCSIRequestSense>(b, 256); }, {3, 0, 0, 0, 0xFF, 0}, 'i',
         255},
        {"mode select 6", [b] { return std::make_unique<ModeSelect6>(b, 12); }, {0x15, 0, 0, 0, 12, 0}, 'o', 12},
        {"mode select 10", [b] { return std::make_unique<SCSIModeSelect>(b, 0x120, 1, 1); },
         {0x55, 0x11, 0, 0, 0, 0, 0, 0x01, 0x20, 0}, 'o', 0x120},
        {"mode sense", [b] { return std::make_unique<SCSIModeSense>(b, 0x200, 0x7F, 2); },
         {0x5A, 0x08, 0x7F, 2, 0, 0, 0, 0x02, 0x00, 0}, 'i', 0x200},
        {"log select all", [b] { return std::make_unique<SCSILogSelect>(b, 16, 0, 0, 1, 1, 1); },
         {0x4C, 0x03, 0x40, 0, 0, 0, 0, 0, 16, 0}, 'o', 16},
        {"log select page", [b] { return std::make_unique<SCSILogSelect>(b, 16, 0x4D, 0, 0, 1, 3); },
         {0x4C, 0x01, 0xCD, 0, 0, 0, 0, 0, 0, 0}, 'o', 16},
        {"supported log pages", [] { return std::make_unique<ReadSupportedLogPages>(logPages); },
         {0x4D, 0, 0, 0, 0, 0, 0, 0x01, 0x00, 0}, 'i', 260},
        {"nvme log pages", [] { return std::make_unique<ReadNVMESupportedLogPages>(nvmeLogPages); },
         {0x4D, 0, 0x40, 0, 0, 0, 0, 0x02, 0x00, 0}, 'i', 512},
        {"wll page", [] { return std::make_unique<ReadWLLPage>(wll); }, {0x4D, 0, 0x76, 0, 0, 0, 0, 0x10, 0, 0}, 'i',
         260},
        {"smart param 0", [] { return std::make_unique<ReadWLLSmartPageParam0>(smart0); },
         {0x4D, 0, 0x6F, 0, 0, 0, 0, 0, 0x10, 0}, 'i', 16},
        {"smart param 4", [] { return std::make_unique<ReadWLLSmartPageParam4>(smart4); },
         {0x4D, 0, 0x6F, 0, 0, 0, 0x04, 0x01, 0, 0}, 'i', 12},
        {"capacity 10", [] { return std::make_unique<SCSIReadCapacity10>(0x01020304u, capacity10); },
         {0x25, 0, 1, 2, 3, 4, 0, 0, 0, 0}, 'i', 8},
        {"capacity 16", [] { return std::make_unique<SCSIReadCapacity16>(0x0102030405060708ull, capacity16); },
         {0x9E, 0x10, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0x20, 0, 0}, 'i', 32},
        {"capacity 16 of 64 bytes", [] { return std::make_unique<SCSIReadCapacity16>(0, capacity16, 64); },
         {0x9E, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0}, 'i', 64},
        {"read 10", [b] { return std::make_unique<SCSIRead10>(0x10, b, 1024); }, {0x28, 0, 0, 0, 0, 0x10, 0, 0, 2, 0},
         'i', 1024},
        {"write 10 of 4k blocks", [b] { return std::make_unique<SCSIWrite10>(3, b, 8192, 4096); },
         {0x2A, 0, 0, 0, 0, 3, 0, 0, 2, 0}, 'o', 8192},
        {"read 16", [b] { return std::make_unique<SCSIRead16>(0x100000000ull, b, 8192, 4096); },
         {0x88, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0}, 'i', 8192},
        {"write 16", [b] { return std::make_unique<SCSIWrite16>(7, b, 1024, 512); },
         {0x8A, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 2, 0, 0}, 'o', 1024},
        {"sanitize overwrite", [b] { return std::make_unique<SCSISanitize>(b, 100, 1, 1); },
         {0x48, 0xA1, 0, 0, 0, 0, 0, 0, 8, 0}, 'o', 8},
        {"sanitize block erase", [b] { return std::make_unique<SCSISanitize>(b, 100, 2, 0); },
         {0x48, 0x82, 0, 0, 0, 0, 0, 0, 0, 0}, 'n', 0},
        {"sanitize exit failure mode", [b] { return std::make_unique<SCSISanitize>(b, 0, 0x1F, 0); },
         {0x48, 0x9F, 0, 0, 0, 0, 0, 0, 0, 0}, 'n', 0},
        {"supported opcodes", [b] { return std::make_unique<SCSIReportSupportedOpCodes>(b, 0x1000, 0x28, 5, 0x0A); },
         {0xA3, 0x0C, 0x02, 0x28, 0, 5, 0, 0, 0x10, 0, 0, 0}, 'i', 0x1000},
        {"sep nvram", [b] { return std::make_unique<ReadSEPSubComponentNVRAM>(0xD1, b, 0x10000); },
         {0x3C, 0x01, 0xD1, 0, 0, 0, 0x01, 0, 0, 0}, 'i', 0x10000},
        {"asic revision", [] { return std::make_unique<ReadExpanderAsicRevision>(asic); },
         {0x3C, 0x01, 0xD0, 0, 0, 0, 0, 0, 0x18, 0}, 'i', 24},
        {"switch configuration", [] { return std::make_unique<ReadSwitchConfiguration>(switchPage); },
         {0x3C, 0x01, 0x01, 0, 0, 0, 0, 0x01, 0x60, 0}, 'i', 352},
    };
    for (const Case& c : cases) {
        rig.disk->clearExchanges();
        rig.disk->pending.push_back(Sim::ScsiAnswer()); // GOOD, no data
        std::unique_ptr<ScsiCommand> command = c.make();
        (*command)(rig.device);
        ASSERT_EQ(1u, rig.disk->exchanges().size()) << c.name;
        const Sim::ScsiExchange sent = rig.last();
        EXPECT_EQ(c.cdb, sent.cdb) << c.name;
        const char direction = !sent.dataOut.empty() ? 'o' : sent.dataInLength != 0 ? 'i' : 'n';
        EXPECT_EQ(c.direction, direction) << c.name;
        EXPECT_EQ(c.length, direction == 'o' ? sent.dataOut.size() : sent.dataInLength) << c.name;
    }
}

TEST_F(ScsiRecords, LengthsTheCdbCannotCarrySendNothing)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<ScsiCommand>()> make;
    } const cases[] = {
        {"block size 0", [this] { return std::make_unique<SCSIRead16>(0, buffer, 4096, 0); }},
        {"part of a block", [this] { return std::make_unique<SCSIRead10>(0, buffer, 1000); }},
        {"part of a 4k block", [this] { return std::make_unique<SCSIWrite16>(0, buffer, 512, 4096); }},
        {"more blocks than 16 bits", [this] { return std::make_unique<SCSIWrite10>(0, buffer, 0x10000 * 512u); }},
        {"mode sense past 16 bits", [this] { return std::make_unique<SCSIModeSense>(buffer, 0x10000, 0x3F, 0); }},
        {"inquiry past 16 bits", [this] { return std::make_unique<SCSIIdentify>(buffer, 0x10000); }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ScsiCommand> command = c.make();
        EXPECT_FALSE((*command)(rig.device)) << c.name;
        // A command that never left reads as not delivered, not as success.
        EXPECT_FALSE(command->reached()) << c.name;
        EXPECT_STRNE(SCSIStatus::DEFAULT_SUCCESS, command->statusDescription()) << c.name;
    }
    EXPECT_TRUE(rig.disk->exchanges().empty());
}

TEST_F(ScsiRecords, SanitizeOverwriteSendsItsOwnOnePassZeroPattern)
{
    SCSISanitize sanitize(buffer, 4, 0x01, 0);
    ASSERT_TRUE(sanitize(rig.device));
    EXPECT_EQ((Bytes{0x01, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00}), rig.last().dataOut);
}

TEST_F(ScsiRecords, CapacityIsConvertedOnlyFromAWholeAnswer)
{
    rig.disk->blockCount = 0x123456789ull;
    rig.disk->blockSize = 4096;
    READ_CAPACITY_16 large;
    ASSERT_TRUE(SCSIReadCapacity16(0, large)(rig.device));
    EXPECT_EQ(0x123456788ull, large.lastLba);
    EXPECT_EQ(4096u, large.blockLength);
    READ_CAPACITY_10 small;
    ASSERT_TRUE(SCSIReadCapacity10(0, small)(rig.device));
    EXPECT_EQ(0xFFFFFFFFu, small.lastLba);
    EXPECT_EQ(4096u, small.blockLength);

    struct Case {
        const char* name;
        Bytes answer;
        bool result;
    } const cases[] = {
        {"truncated", {0, 0, 0x10, 0}, false},
        {"oversized", Bytes(40, 0x01), true},
    };
    for (const Case& c : cases) {
        rig.disk->pending.push_back(answerWith(c.answer));
        READ_CAPACITY_10 capacity;
        SCSIReadCapacity10 command(0, capacity);
        EXPECT_EQ(c.result, command(rig.device)) << c.name;
        EXPECT_EQ(c.result ? 0x01010101u : 0u, capacity.blockLength) << c.name;
        // A truncated answer is delivered but its status word is a failure.
        EXPECT_EQ(c.result, std::string(SCSIStatus::DEFAULT_SUCCESS) == command.statusDescription()) << c.name;
    }
}

// A drive answering 4 of the 32 bytes of READ CAPACITY(16) fails alike
// over SG_IO and behind the cciss pass-through, whose residual (and its
// under-run status) tells the bytes moved.
TEST_F(ScsiRecords, AShortCapacityAnswerFailsOverSgIo)
{
    const Bytes four = {0x00, 0x00, 0x10, 0x00};
    rig.disk->pending.push_back(answerWith(four));
    READ_CAPACITY_16 overSg;
    EXPECT_FALSE(SCSIReadCapacity16(0, overSg)(rig.device));
}

TEST(ScsiRecordsBehindCciss, AShortCapacityAnswerFails)
{
    const Bytes four = {0x00, 0x00, 0x10, 0x00};
    TransportTest::CissTargetRig<Sim::ScriptedTarget> ciss;
    ciss.target->on(0x9E, [&](const Sim::ScsiExchange&) {
        Sim::ScsiAnswer answer;
        answer.dataIn = four;
        answer.commandStatus = 2; // data under-run
        return answer;
    });
    READ_CAPACITY_16 overCciss;
    SCSIReadCapacity16 command(0, overCciss);
    EXPECT_FALSE(command(ciss.device));
    EXPECT_EQ(0u, overCciss.blockLength);
    EXPECT_EQ(0u, overCciss.lastLba);
    EXPECT_STRNE(SCSIStatus::DEFAULT_SUCCESS, command.statusDescription());
}

// A list of `length` entries as the page length states, and `entries`
// entries after the header: codes 0 to 3Fh over and over, 3Fh first.
Bytes listOfPages(unsigned length, std::size_t entries)
{
    Bytes page = {0, 0, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)};
    for (std::size_t i = 0; i < entries; ++i)
        page.push_back(static_cast<uint8_t>((i + 0x3F) & 0x3F));
    return page;
}

std::vector<std::size_t> firstCodes(std::size_t entries)
{
    std::vector<std::size_t> codes;
    for (std::size_t i = 0; i < entries && i < 64; ++i)
        codes.push_back((i + 0x3F) & 0x3F);
    return codes;
}

TEST_F(ScsiRecords, SupportedLogPagesSetOneBitPerListedPageWithinTheAnswer)
{
    struct Case {
        const char* name;
        Bytes answer;
        std::vector<std::size_t> bits;
        bool read = true;
    } const cases[] = {
        {"four pages", {0, 0, 0, 4, 0x00, 0x02, 0x03, 0x0D}, {0, 2, 3, 13}},
        {"count past the answer", {0, 0, 0, 200, 0x2F, 0x30}, {0x2F, 0x30}},
        {"oversized", Bytes(300, 0x15), {0x15}},
        // The page length counts in both of its bytes.
        {"a list of 256 entries", listOfPages(256, 256), firstCodes(64)},
        {"a list of 260 entries, more than the answer holds", listOfPages(260, 260), firstCodes(64)},
        {"three entries of a list of 259", listOfPages(259, 3), firstCodes(3)},
        {"entries past the page length", listOfPages(2, 6), firstCodes(2)},
        {"a header cut short", {0, 0, 0}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.disk->pending.push_back(answerWith(c.answer));
        Common::bitset<256> pages;
        EXPECT_EQ(ReadSupportedLogPages(pages)(rig.device), c.read);
        EXPECT_EQ(c.bits.size(), pages.count());
        for (std::size_t bit : c.bits)
            EXPECT_TRUE(pages.test(bit)) << bit;
        // The list of the NVMe drives' translated pages is read alike.
        rig.disk->pending.push_back(answerWith(c.answer));
        Common::bitset<512> translated;
        EXPECT_EQ(ReadNVMESupportedLogPages(translated)(rig.device), c.read);
        EXPECT_EQ(c.bits.size(), translated.count());
        for (std::size_t bit : c.bits)
            EXPECT_TRUE(translated.test(bit)) << bit;
    }
}

TEST_F(ScsiRecords, ConvertedFieldsOfAFixedPageNeedTheirBytes)
{
    Bytes page(260, 0);
    page[21] = 0x12;
    page[22] = 0x34;
    page[36 + 7] = 0x01;
    page[44] = 0x80;
    rig.disk->pending.push_back(answerWith(page));
    _WLL_PAGE_36 wll;
    ASSERT_TRUE(ReadWLLPage(wll)(rig.device));
    EXPECT_EQ(0x1234, wll.reader().le16(21));
    EXPECT_EQ(1u, wll.reader().le64(36));
    EXPECT_EQ(0x8000000000000000ull, wll.reader().le64(44));

    rig.disk->pending.push_back(answerWith(Bytes(40, 0xAB))); // the 64-bit fields are missing
    _WLL_PAGE_36 truncated;
    EXPECT_FALSE(ReadWLLPage(truncated)(rig.device));
    EXPECT_EQ(0xABAB, truncated.reader().le16(21)); // left as received
}

TEST_F(ScsiRecords, TheRunJudgesTheFinalStatusAndDecodesFixedSense)
{
    Sim::ScsiAnswer check;
    check.status = 2;
    check.sense = {0x70, 0, 0x05, 0, 0, 0, 0, 0x0A, 0, 0, 0, 0, 0x24, 0x00, 0, 0x80, 0x12, 0x34};
    rig.disk->pending.push_back(check);
    TestUnitReady ready;
    EXPECT_FALSE(ready(rig.device));
    EXPECT_TRUE(ready.reached());
    EXPECT_EQ(2, ready.bScsiStatus());
    EXPECT_EQ(5, ready.bSenseKey());
    EXPECT_EQ(0x24, ready.bASC());
    EXPECT_EQ(0, ready.bASCQ());
    EXPECT_EQ(0x1234, ready.wSenseKeyInfo());

    // The status of an earlier run does not survive the next one.
    EXPECT_TRUE(ready(rig.device));
    EXPECT_EQ(0, ready.bSenseKey());

    ConcreteSCSIDevice nowhere(TransportTest::handleWith({{3, "/sys/x"}, {4, "/dev/sg7"}, {20, "5"}}));
    TestUnitReady lost;
    EXPECT_FALSE(lost(nowhere));
    EXPECT_FALSE(lost.reached());
    EXPECT_NE(0, lost.i32LowLevelStatus());
}

// Sense is decoded from the bytes the path delivered, not from the whole
// buffer: a record's own sense buffer still holding an earlier command's
// bytes gives none of them to a sense cut short after its key.
TEST_F(ScsiRecords, OnlyTheSenseBytesDeliveredAreDecoded)
{
    class AtaCheckPowerMode : public SCSIATAPassThrough {
    public:
        using SCSIATAPassThrough::SCSIATAPassThrough;

    protected:
        void fillCommand(unsigned char (&cdb)[16], Interface::SysMod::Command::SCSIRequest&) override
        {
            cdb[1] = 0x06; // non-data
            cdb[14] = 0xE5;
        }
    };
    unsigned char sense[32];
    std::memset(sense, 0xEE, sizeof sense);
    const unsigned short none = 0;
    AtaCheckPowerMode command(nullptr, none, sense, sizeof sense);
    Sim::ScsiAnswer check;
    check.status = 2;
    check.sense = {0x70, 0, 0x02, 0, 0, 0, 0, 0x0A};
    rig.disk->pending.push_back(check);
    EXPECT_FALSE(command(rig.device));
    EXPECT_EQ(2, command.bSenseKey());
    EXPECT_EQ(0, command.bASC());
    EXPECT_EQ(0, command.bASCQ());
    EXPECT_EQ(0, command.wSenseKeyInfo());
}

TEST(ScsiCommandRun, UnderAndOverRunsSucceedUnlessTheDecoderLacksBytes)
{
    ScriptedTransport transport;
    struct Case {
        const char* name;
        uint16_t commandStatus;
        uint8_t scsiStatus;
        uint32_t moved;
        bool result;
    } const cases[] = {
        {"under-run of a whole answer", 2, 0, 8, true},
        {"over-run", 3, 0, 8, true},
        {"under-run too short to decode", 2, 0, 4, false},
        {"other controller status", 4, 0, 8, false},
        {"check condition", 2, 2, 8, false},
    };
    for (const Case& c : cases) {
        transport.send = [&c](ScsiCommand& command) {
            auto& request = command.Request();
            request.commandStatus = c.commandStatus;
            request.scsiStatus = c.scsiStatus;
            request.dataLength = c.moved;
            std::memset(request.data, 0x11, c.moved);
            return c.scsiStatus == 0;
        };
        READ_CAPACITY_10 capacity;
        SCSIReadCapacity10 command(0, capacity);
        EXPECT_EQ(c.result, command(transport)) << c.name;
        EXPECT_EQ(c.commandStatus, command.wCommandStatus()) << c.name;
    }
}

} // namespace
