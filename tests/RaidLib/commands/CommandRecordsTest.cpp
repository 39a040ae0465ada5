// The SCSI, SMP and ATA command records: every builder's CDB, data and
// sense lengths and direction, the ATA password blocks,
// SMP frames and the DOWNLOAD MICROCODE block counts.
#include "RaidLib/commands/SATACommand.h"
#include "RaidLib/commands/SCSICommand.h"
#include "RaidLib/commands/SmpCommand.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> bytesOf(const Buffer& buffer)
{
    return std::vector<uint8_t>(buffer.data, buffer.data + buffer.length);
}

TEST(SCSICommandBuilders, EachBuilderFillsItsCommand)
{
    struct Case {
        const char* name;
        std::function<void(SCSICommand&)> build;
        std::vector<uint8_t> cdb;
        EnumDirection direction;
        unsigned long readLength;
        unsigned long senseLength;
    };
    const Case cases[] = {
        {"test unit ready", [](SCSICommand& c) { c.initTestUnitReady(); },
         {0, 0, 0, 0, 0, 0}, DIRECTION_NO_TRANSFER, 0, 255},
        {"inquiry evpd", [](SCSICommand& c) { c.initInquiry(0, 12, true); },
         {0x12, 0x01, 0, 0, 0x0c, 0}, DIRECTION_READ_WITH_SENSE, 12, 12},
        {"inquiry of a page, two length bytes", [](SCSICommand& c) { c.initInquiry(0x83, 300, true); },
         {0x12, 0x01, 0x83, 0x01, 0x2c, 0}, DIRECTION_READ_WITH_SENSE, 300, 300},
        // The length field holds at most 65535: a larger buffer is asked
        // for that much, never for the low bytes of its size.
        {"inquiry past the length field", [](SCSICommand& c) { c.initInquiry(0x83, 0x10010, true); },
         {0x12, 0x01, 0x83, 0xff, 0xff, 0}, DIRECTION_READ_WITH_SENSE, 0x10010, 0x10010},
        {"inquiry page 80", [](SCSICommand& c) { c.initInquiry(0x80); },
         {0x12, 0x01, 0x80, 0, 0xff, 0}, DIRECTION_READ_WITH_SENSE, 255, 255},
        {"inquiry standard", [](SCSICommand& c) { c.initInquiry(0); },
         {0x12, 0, 0, 0, 0xff, 0}, DIRECTION_READ_WITH_SENSE, 255, 255},
        {"report luns", [](SCSICommand& c) { c.reportLuns12(2); },
         {0xa0, 0, 2, 0, 0, 0, 0, 0, 0, 32, 0, 0}, DIRECTION_READ_WITH_SENSE, 32, 512},
        {"read capacity 16", [](SCSICommand& c) { c.initReadCapacity16(); },
         {0x9e, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0}, DIRECTION_READ_WITH_SENSE, 32,
         512},
        {"read capacity 10", [](SCSICommand& c) { c.initReadCapacity10(); },
         {0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0}, DIRECTION_READ_WITH_SENSE, 8, 512},
        {"read defect data 12", [](SCSICommand& c) { c.initReadDefectData12(); },
         {0xb7, 0x0c, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0}, DIRECTION_READ_WITH_SENSE, 8, 512},
        {"read defect data 10", [](SCSICommand& c) { c.initReadDefectData10(); },
         {0x37, 0, 0x0c, 0, 0, 0, 0, 0, 4, 0}, DIRECTION_READ_WITH_SENSE, 4, 512},
        {"log sense", [](SCSICommand& c) { c.initLogSenseCommand(0x4d); },
         {0x4d, 0, 0x4d, 0, 0, 0, 0, 0x02, 0x00, 0}, DIRECTION_READ_WITH_SENSE, 512, 512},
        {"mode sense", [](SCSICommand& c) { c.initModeSense(0x08); },
         {0x1a, 0x08, 0x08, 0, 0xfc, 0}, DIRECTION_READ_WITH_SENSE, 252, 252},
        {"read 10", [](SCSICommand& c) { c.initRead(0x1234ul, 2ul, true); },
         {0x28, 0x08, 0, 0, 0x12, 0x34, 0, 0, 0x02, 0}, DIRECTION_READ_WITH_SENSE, 1024, 255},
        {"read SES page", [](SCSICommand& c) { c.initReadSES(0x02, 0x2000); },
         {0x1c, 0x01, 0x02, 0x20, 0x00, 0}, DIRECTION_READ_WITH_SENSE, 0x2000, 255},
        {"identify device", [](SCSICommand& c) { c.initAtaPassthrough12IdentifyDevice(); },
         {0xa1, 0x08, 0x0e, 0, 0x01, 0, 0, 0, 0, 0xec, 0, 0}, DIRECTION_READ_WITH_SENSE, 512, 255},
        {"read log ext", [](SCSICommand& c) { c.initATAReadLogExt(); },
         {0xa1, 0x08, 0x0a, 0, 0x01, 0x11, 0, 0, 0, 0x2f, 0, 0}, DIRECTION_READ_WITH_SENSE, 512,
         255},
        {"smart read data", [](SCSICommand& c) { c.initRead(0xd0, 0xb0, DIRECTION_READ); },
         {0xa1, 0x08, 0x0e, 0xd0, 0x01, 0, 0x4f, 0xc2, 0, 0xb0, 0, 0}, DIRECTION_READ, 512, 0},
        {"smart with sense",
         [](SCSICommand& c) { c.initRead(0xda, 0xb0, DIRECTION_READ_WITH_SENSE); },
         {0xa1, 0x08, 0x0e, 0xda, 0x01, 0, 0x4f, 0xc2, 0, 0xb0, 0, 0}, DIRECTION_READ_WITH_SENSE,
         512, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SCSICommand command;
        c.build(command);
        EXPECT_EQ(bytesOf(command.getCdb()), c.cdb);
        EXPECT_EQ(command.getDirection(), c.direction);
        EXPECT_EQ(command.getReadData().length, c.readLength);
        EXPECT_EQ(command.getSenseData().length, c.senseLength);
        EXPECT_EQ(command.getMaxTransferLength(), static_cast<long>(c.readLength));
        EXPECT_EQ(bytesOf(command.getReadData()), std::vector<uint8_t>(c.readLength, 0));
    }
}

TEST(SCSICommandBuilders, WritingBuildersCarryTheirData)
{
    const unsigned char page[4] = {1, 2, 3, 4};
    SCSICommand select;
    select.initModeSelect(4, page);
    EXPECT_EQ(bytesOf(select.getCdb()), (std::vector<uint8_t>{0x15, 0x11, 0, 0, 4, 0}));
    EXPECT_EQ(bytesOf(select.getWriteData()), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(select.getDirection(), DIRECTION_WRITE_WITH_SENSE);
    EXPECT_EQ(select.getMaxTransferLength(), 4);

    SCSICommand write;
    write.initWrite(7, 2, nullptr, false);
    EXPECT_EQ(bytesOf(write.getCdb()), (std::vector<uint8_t>{0x2a, 0, 0, 0, 0, 7, 0, 0, 2, 0}));
    EXPECT_EQ(bytesOf(write.getWriteData()), std::vector<uint8_t>(1024, 0));

    SCSICommand buffer;
    buffer.initWriteBuffer(0x07, 0x123456);
    EXPECT_EQ(bytesOf(buffer.getCdb()),
              (std::vector<uint8_t>{0x3b, 0x07, 0, 0, 0, 0, 0x12, 0x34, 0x56, 0}));
    EXPECT_EQ(buffer.getWriteData().length, 0u);
    SCSICommand ses;
    ses.initSESDownloadMicrocode(0x123456, 0x07);
    EXPECT_EQ(bytesOf(ses.getCdb()), bytesOf(buffer.getCdb()));

    SCSICommand microcode;
    microcode.initAtaPassthrough12DownloadMicrocode(0x07, 0x1234);
    EXPECT_EQ(bytesOf(microcode.getCdb()),
              (std::vector<uint8_t>{0xa1, 0x0a, 0x06, 0x07, 0x34, 0x12, 0, 0, 0, 0x92, 0, 0}));
    EXPECT_EQ(microcode.getSenseData().length, 255u);

    SCSICommand unit;
    unit.initTestUnitReady();
    EXPECT_EQ(unit.getMaxTransferLength(), 0);
}

TEST(SCSICommandBuilders, BuildersKeepTheBuffersTheyDoNotName)
{
    SCSICommand command;
    Buffer data(3, reinterpret_cast<const unsigned char*>("abc"));
    command.setWriteData(data);
    command.initInquiry(0);
    EXPECT_EQ(command.getWriteData().length, 3u);
    EXPECT_EQ(command.getMaxTransferLength(), 255);

    SCSICommand copy(command);
    EXPECT_EQ(bytesOf(copy.getWriteData()), bytesOf(command.getWriteData()));
    EXPECT_EQ(copy.getScsiStatus(), 0u);
}

// The sense is read as far as the sender counted it delivered, within the
// buffer: the bytes behind the count are not the device's, even where the
// buffer holds some; a copy starts with none.
TEST(SCSICommandSense, OnlyTheSenseReceivedIsRead)
{
    // Fixed sense, ILLEGAL REQUEST, 24h/00h.
    std::vector<uint8_t> fixed(18, 0);
    fixed[0] = 0x70;
    fixed[2] = 0x05;
    fixed[7] = 10;
    fixed[12] = 0x24;
    const struct {
        uint32_t received;
        bool hasResponseCode, hasKey, hasAsc;
        uint8_t key, asc;
    } cases[] = {
        {0, false, false, false, 0, 0},
        {2, true, false, false, 0, 0},
        {3, true, true, false, 5, 0},
        {18, true, true, true, 5, 0x24},
        {4000, true, true, true, 5, 0x24}, // a count past the buffer reads the buffer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.received);
        SCSICommand command;
        Buffer sense(static_cast<unsigned long>(fixed.size()), fixed.data());
        command.setSenseData(sense);
        command.setSenseReceived(c.received);
        EXPECT_EQ(command.getSenseReceived(), c.received);
        const StructureLayouts::Sense::NormalisedSense read = command.receivedSense();
        EXPECT_EQ(read.hasResponseCode, c.hasResponseCode);
        EXPECT_EQ(read.hasKey, c.hasKey);
        EXPECT_EQ(read.hasAsc, c.hasAsc);
        EXPECT_EQ(read.key, c.key);
        EXPECT_EQ(read.asc, c.asc);
        const SCSICommand copy(command);
        EXPECT_EQ(copy.getSenseReceived(), 0u);
        SCSICommand assigned;
        assigned.setSenseReceived(7);
        assigned = command;
        EXPECT_EQ(assigned.getSenseReceived(), 0u);
        EXPECT_FALSE(assigned.receivedSense().hasResponseCode);
    }
}

TEST(SCSICommandPasswords, PasswordGoesIntoThePasswordField)
{
    struct Case {
        std::string password;
        bool accepted;
    };
    const Case cases[] = {{"", true},
                          {"secret", true},
                          {std::string(32, 'p'), true},
                          {std::string(33, 'p'), false}};
    for (const Case& c : cases) {
        for (bool disable : {false, true}) {
            SCOPED_TRACE(c.password.size());
            SCSICommand command;
            const bool built = disable ? command.initAtaPassthroughDisablePassword(c.password.c_str())
                                       : command.initAtaPassthroughSetPassword(c.password.c_str());
            EXPECT_EQ(built, c.accepted);
            std::vector<uint8_t> expected(512, 0);
            if (c.accepted)
                std::copy(c.password.begin(), c.password.end(), expected.begin() + 2);
            EXPECT_EQ(bytesOf(command.getWriteData()), expected);
            const std::vector<uint8_t> cdb = bytesOf(command.getCdb());
            ASSERT_EQ(cdb.size(), 16u);
            EXPECT_EQ(cdb[0], 0x85);
            EXPECT_EQ(cdb[1], 0x0a);
            EXPECT_EQ(cdb[2], 0x02);
            EXPECT_EQ(cdb[6], 0x02);
            EXPECT_EQ(cdb[14], disable ? 0xf6 : 0xf1);
        }
    }
    SCSICommand nothing;
    EXPECT_FALSE(nothing.initAtaPassthroughSetPassword(nullptr));
}

TEST(SCSICommandPasswords, EarlyBlockPutsThePasswordAtByteOne)
{
    SCSICommand command;
    ASSERT_TRUE(command.initAtaPassthroughDisablePasswordEarlyBlock(std::string(31, 'x').c_str()));
    std::vector<uint8_t> expected(512, 0);
    std::fill(expected.begin() + 1, expected.begin() + 32, 'x');
    EXPECT_EQ(bytesOf(command.getWriteData()), expected);
    EXPECT_EQ(command.getCdb().data[14], 0xf6);
    EXPECT_FALSE(command.initAtaPassthroughDisablePasswordEarlyBlock(std::string(32, 'x').c_str()));
}

TEST(SmpCommand, FramesAndResponseSizes)
{
    SmpCommand smp;
    ASSERT_TRUE(smp.initSMPCommand(SmpCommand::ReportPhyErrorLog, 12));
    ASSERT_TRUE(smp.setphyID(5));
    EXPECT_EQ(bytesOf(smp.getRequestData()),
              (std::vector<uint8_t>{0x40, 0x11, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0}));
    EXPECT_EQ(bytesOf(smp.getResponseData()), std::vector<uint8_t>(32, 0));

    struct Size {
        uint8_t function;
        unsigned long response;
    };
    for (const Size& s : {Size{0x00, 32}, Size{0x01, 64}, Size{0x10, 56}, Size{0x11, 32}}) {
        SmpCommand command;
        command.initSMPCommand(s.function, 4);
        EXPECT_EQ(command.getResponseData().length, s.response) << int(s.function);
    }

    // A function of unknown size keeps the response with its bytes.
    smp.getResponseData().data[0] = 0x77;
    ASSERT_TRUE(smp.initSMPCommand(0x40, 4));
    EXPECT_EQ(smp.getResponseData().length, 32u);
    EXPECT_EQ(smp.getResponseData().data[0], 0x77);
}

TEST(SmpCommand, RequestsTooShortAreRefusedUnchanged)
{
    SmpCommand smp;
    ASSERT_TRUE(smp.initSMPCommand(SmpCommand::ReportGeneral, 4));
    EXPECT_FALSE(smp.setphyID(3));
    EXPECT_EQ(bytesOf(smp.getRequestData()), (std::vector<uint8_t>{0x40, 0, 0, 0}));
    EXPECT_FALSE(smp.initSMPCommand(SmpCommand::Discover, 1));
    EXPECT_FALSE(smp.initSMPCommand(SmpCommand::Discover, 0));
    EXPECT_EQ(smp.getRequestData().length, 4u);
    EXPECT_EQ(smp.getResponseData().length, 32u);
}

TEST(SmpCommand, CreatedFramesAreCappedAt1024Bytes)
{
    std::vector<unsigned char> data(2000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i);
    SmpCommand smp;
    smp.initSMPCommand(SmpCommand::ReportGeneral, 4);
    smp.createSMPCommand(2000, 0, data.data());
    EXPECT_EQ(bytesOf(smp.getRequestData()),
              std::vector<uint8_t>(data.begin(), data.begin() + 1024));
    EXPECT_EQ(smp.getResponseData().length, 32u);
    smp.createSMPCommand(0, 3000, nullptr);
    EXPECT_EQ(smp.getRequestData().length, 1024u);
    EXPECT_EQ(bytesOf(smp.getResponseData()), std::vector<uint8_t>(1024, 0));
}

TEST(SATACommand, DownloadMicrocodeCountsBlocks)
{
    struct Case {
        unsigned long length;
        uint8_t sectorCount;
        uint8_t lbaLow;
    };
    const Case cases[] = {{0, 0, 0},        {1000, 2, 0},       {131072, 0, 1},
                          {131073, 1, 1},   {33554432, 0, 0},   {33554433, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        SATACommand command;
        command.getWriteData().Alloc(c.length, false);
        command.initDownloadMicroCode(0x07);
        const uint8_t* r = command.getRegisters();
        EXPECT_EQ(r[0], 0x07);
        EXPECT_EQ(r[1], c.sectorCount);
        EXPECT_EQ(r[2], c.lbaLow);
        EXPECT_EQ(r[6], 0x92);
        EXPECT_FALSE(command.isExtended());
        EXPECT_EQ(command.getProtocol(), 5);
        EXPECT_EQ(command.getDirection(), DIRECTION_WRITE);
        EXPECT_EQ(command.getControlBits(), 2);
    }
}

TEST(SATACommand, RegisterSetsAndCopies)
{
    _ATARegistersExtended wide = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}};
    SATACommand command(wide);
    EXPECT_TRUE(command.isExtended());
    _ATARegistersNonExtended narrow = {{21, 22, 23, 24, 25, 26, 27, 28}};
    command.setATARegs(&narrow);
    EXPECT_FALSE(command.isExtended());
    EXPECT_EQ(command.getRegisters()[0], 21);
    EXPECT_EQ(command.getRegisters()[12], 13);
    command.getWriteData().Alloc(16, false);
    command.setProtocol(4);

    SATACommand copy(command);
    EXPECT_EQ(std::vector<uint8_t>(copy.getRegisters(), copy.getRegisters() + 13),
              std::vector<uint8_t>(command.getRegisters(), command.getRegisters() + 13));
    EXPECT_EQ(copy.getProtocol(), 4);
    EXPECT_EQ(copy.getWriteData().length, 0u);

    SATACommand plain(narrow);
    EXPECT_EQ(plain.getRegisters()[8], 0);
    EXPECT_EQ(plain.getProtocol(), 3);
    EXPECT_EQ(plain.getDirection(), DIRECTION_NO_TRANSFER);
}

}  // namespace
