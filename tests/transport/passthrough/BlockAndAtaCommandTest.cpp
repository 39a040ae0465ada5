/*
 * Checks, without any device, the functions that build BMIC, logical-drive, READ/WRITE(16) and ATA
 * pass-through CDBs, and those that judge and decode ATA sense data. Inputs are mostly patterned
 * so that each output byte reveals which input byte it came from. CheckSenseData decides whether
 * an ATA command ran cleanly, and DecodeResult extracts the registers from the same sense bytes;
 * both accept fixed and descriptor format.
 */
#include "transport/passthrough/ATACommandHandler.h"
#include "transport/passthrough/BMICCommandHandler.h"
#include "transport/passthrough/LogicalIOCommandHandler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Core::SysMod;
using namespace Interface::SysMod::Command;

namespace {

// Widening to int makes a failed comparison print numbers and lets the expected lists be written
// as plain integers.
std::vector<int> bytes(const unsigned char* data, std::size_t length)
{
    return std::vector<int>(data, data + length);
}

TEST(BmicCdb, CarriesDirectionIndexBlockOpcodeAndLength)
{
    // The drive index 0x1234 is split: its low byte 0x34 is in byte 1, its high byte 0x12 in byte
    // 9. Commands without data use the write opcode 0x27. A non-zero block count takes the place
    // of the length in bytes 7 and 8: 1536 bytes with count 3 give 00 03, with count 0 they give
    // 06 00.
    struct Case {
        EnTransferType transfer;
        uint32_t dataLength;
        uint32_t blockCount;
        std::vector<int> expected;
    } const cases[] = {
        {TransferIn, 512, 0, {0x26, 0x34, 0x01, 0x02, 0x03, 0x04, 0x11, 0x02, 0x00, 0x12}},
        {TransferNone, 0, 0, {0x27, 0x34, 0x01, 0x02, 0x03, 0x04, 0x11, 0x00, 0x00, 0x12}},
        {TransferOut, 1536, 3, {0x27, 0x34, 0x01, 0x02, 0x03, 0x04, 0x11, 0x00, 0x03, 0x12}},
        {TransferOut, 1536, 0, {0x27, 0x34, 0x01, 0x02, 0x03, 0x04, 0x11, 0x06, 0x00, 0x12}},
        {TransferIn, 0x12345, 0, {0x26, 0x34, 0x01, 0x02, 0x03, 0x04, 0x11, 0x23, 0x45, 0x12}},
    };
    for (const Case& c : cases) {
        unsigned char cdb[10];
        // Bytes 7 and 8 hold just 16 bits. The last case shows the effect: a length of 0x12345 is
        // sent as 0x2345, so larger transfers cannot rely on this field.
        buildBmicCdb(cdb, c.transfer, 0x11, 0x1234, 0x01020304, c.dataLength, c.blockCount);
        EXPECT_EQ(bytes(cdb, 10), c.expected) << c.transfer << " " << c.dataLength << " " << c.blockCount;
    }
}

TEST(LogicalDriveCdb, AacraidAndCcissForms)
{
    unsigned char cdb[16];
    // 131072 bytes are 256 blocks, 0x0100 in bytes 7 and 8. The drive number 0x0102 is split
    // between byte 1 (0x02) and byte 9 (0x01).
    buildAacLogicalDriveCdb(cdb, true, 0x0102, 0x100000000ull, 131072 >> 9);
    EXPECT_EQ(bytes(cdb, 16),
              (std::vector<int>{0x26, 0x02, 0, 0, 0, 0, 0x20, 0x01, 0x00, 0x01, 0, 0, 0, 0x01, 0, 0}));
    // A block count above 16 bits continues in byte 15: 0x123456 gives 34 56 in bytes 7 and 8 and
    // 12 at the end. The block address is split as well, with its low half ending in byte 5 and
    // its high half in byte 13.
    buildAacLogicalDriveCdb(cdb, false, 3, 0x0000000200000010ull, 0x123456);
    EXPECT_EQ(bytes(cdb, 16),
              (std::vector<int>{0x27, 3, 0, 0, 0, 0x10, 0x30, 0x34, 0x56, 0, 0, 0, 0, 0x02, 0, 0x12}));
    // The flag is true for a read: false gives 0x8A and true 0x88. The address fills bytes 2 to 9
    // and the count bytes 10 to 13, high byte first.
    buildReadWrite16Cdb(cdb, false, 0x0102030405060708ull, 0x0A0B0C0D);
    EXPECT_EQ(bytes(cdb, 16), (std::vector<int>{0x8A, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0x0A, 0x0B, 0x0C, 0x0D, 0, 0}));
    buildReadWrite16Cdb(cdb, true, 0, 1);
    EXPECT_EQ(cdb[0], 0x88);
}

// Register i holds 0xA0 + i, so a CDB byte of 0xAB is recognizably register 11.
ATARequest identify(EnTransferType transfer, uint32_t length)
{
    ATARequest request;
    request.transfer = transfer;
    request.dataLength = length;
    for (int i = 0; i < 16; ++i)
        request.registers[i] = static_cast<unsigned char>(0xA0 + i);
    // Registers 1 and 9 are the sector count. With both at zero, the count seen in a data
    // command's CDB must have come from the length: 512 >> 9 is 1.
    request.registers[1] = 0;
    request.registers[9] = 0;
    return request;
}

TEST(AtaPassThroughCdb, ProtocolFlagsRegistersAndCountFromTheLength)
{
    unsigned char cdb[16];
    ASSERT_TRUE(ATACommandHandler::ConvertToSCSIRequest(identify(TransferIn, 512), cdb, 16));
    EXPECT_EQ(bytes(cdb, 16), (std::vector<int>{0x85, 0x09, 0x2E, 0xA0, 0xA8, 0x00, 0x01, 0xA2, 0xAA, 0xA3, 0xAB,
                                                 0xA4, 0xAC, 0xAD, 0xAE, 0x00}));
    ASSERT_TRUE(ATACommandHandler::ConvertToSCSIRequest(identify(TransferOut, 0x40000), cdb, 16));
    // Byte 1 is the protocol shifted left by one, plus the extend bit: 4 for data in gives 0x09, 5
    // for data out 0x0B, 3 for no data 0x07. The direction also clears bit 3 of byte 2, so 0x2E
    // becomes 0x26.
    EXPECT_EQ(cdb[1], 0x0B);
    EXPECT_EQ(cdb[2], 0x26);
    EXPECT_EQ(cdb[5], 0x02); // 0x40000 >> 17
    EXPECT_EQ(cdb[6], 0x00); // the low byte of 0x40000 >> 9
    ATARequest nonData = identify(TransferNone, 0);
    // Without data there is no length to derive a count from, so both count registers must pass
    // through unchanged.
    nonData.registers[1] = 0x07;
    nonData.registers[9] = 0x08;
    ASSERT_TRUE(ATACommandHandler::ConvertToSCSIRequest(nonData, cdb, 16));
    EXPECT_EQ(cdb[1], 0x07);
    EXPECT_EQ(cdb[5], 0x07);
    EXPECT_EQ(cdb[6], 0x08);
    EXPECT_FALSE(ATACommandHandler::ConvertToSCSIRequest(nonData, cdb, 12));
}

std::vector<unsigned char> descriptorSense(uint8_t status)
{
    std::vector<unsigned char> sense(22, 0);
    sense[0] = 0x72;
    // The additional length 14 is the whole ATA Status Return descriptor: two header bytes and the
    // 0x0C bytes announced in byte 9. With the eight bytes before it, the sense is 22 bytes long,
    // and the ATA status is the last one.
    sense[7] = 14;
    sense[8] = 0x09;
    sense[9] = 0x0C;
    for (int i = 11; i <= 20; ++i)
        sense[i] = static_cast<unsigned char>(i);
    sense[21] = status;
    return sense;
}

TEST(AtaSense, TheErrorBitDecides)
{
    std::vector<unsigned char> fixed(18, 0);
    fixed[0] = 0x70;
    std::vector<unsigned char> fixedError = fixed;
    // Fixed format carries the ATA status in byte 4. 0x51 differs from 0x50 in bit 0, the error
    // bit.
    fixedError[4] = 0x51;
    std::vector<unsigned char> otherDescriptor = descriptorSense(0x50);
    otherDescriptor[8] = 0x00;
    const std::vector<unsigned char> empty(8, 0);
    std::vector<unsigned char> truncated = descriptorSense(0x50);
    // Twelve bytes end before the status at index 21. The length byte still promises it, so the
    // check has to respect the size it is given.
    truncated.resize(12);
    // As a current kernel answers: a virtio-scsi disk refusing the
    // pass-through (ILLEGAL REQUEST, invalid command operation code), and a
    // SATA disk behind libata that ran IDENTIFY (ABORTED COMMAND, 00h/00h).
    const std::vector<unsigned char> refused = {0x70, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x00,
                                                0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00};
    const std::vector<unsigned char> ranOnSata = {0x70, 0x00, 0x0B, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x00,
                                                  0x58, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00};
    std::vector<unsigned char> descriptorRefused = descriptorSense(0x50);
    // Descriptor format has the sense key in byte 1 and the additional code in byte 2, where fixed
    // format uses bytes 2 and 12.
    descriptorRefused[1] = 0x05;
    descriptorRefused[2] = 0x24;
    // The kernel's ATA layer answering a command that asked for its
    // registers: RECOVERED ERROR, 00h/1Dh, in either format; fixed sense
    // with the information-valid bit set in byte 0.
    std::vector<unsigned char> descriptorInformationAvailable = descriptorSense(0x50);
    descriptorInformationAvailable[1] = 0x01;
    descriptorInformationAvailable[3] = 0x1D;
    const std::vector<unsigned char> fixedInformationAvailable = {0xF0, 0x00, 0x01, 0x00, 0x50, 0x40, 0x00, 0x0A, 0x00,
                                                                  0x00, 0x00, 0x00, 0x00, 0x1D, 0x00, 0x00, 0x00, 0x00};
    // The sense code is one that is accepted, but the error bit in the status still makes the
    // result a failure.
    std::vector<unsigned char> fixedInformationAvailableError = fixedInformationAvailable;
    fixedInformationAvailableError[4] = 0x51;
    std::vector<unsigned char> descriptorOtherAsc = descriptorSense(0x50);
    // The same key 0x0B passes in ranOnSata, where the additional code is zero. With 0x47 it must
    // fail, so the key alone does not decide.
    descriptorOtherAsc[1] = 0x0B;
    descriptorOtherAsc[2] = 0x47;
    struct Case {
        const char* what;
        std::vector<unsigned char> sense;
        bool clean;
    } const cases[] = {{"descriptor clean", descriptorSense(0x50), true},
                       {"descriptor error", descriptorSense(0x51), false},
                       {"fixed clean", fixed, true},
                       {"fixed error", fixedError, false},
                       {"other descriptor", otherDescriptor, false},
                       {"no sense", empty, false},
                       {"truncated descriptor", truncated, false},
                       {"fixed illegal request", refused, false},
                       {"fixed aborted, ATA information", ranOnSata, true},
                       {"descriptor illegal request", descriptorRefused, false},
                       {"descriptor other sense code", descriptorOtherAsc, false},
                       {"descriptor, ATA information available", descriptorInformationAvailable, true},
                       {"fixed, valid bit, ATA information available", fixedInformationAvailable, true},
                       {"fixed, valid bit, error", fixedInformationAvailableError, false}};
    for (const Case& c : cases)
        EXPECT_EQ(ATACommandHandler::CheckSenseData(c.sense.data(), static_cast<uint32_t>(c.sense.size())), c.clean)
            << c.what;
    EXPECT_FALSE(ATACommandHandler::CheckSenseData(fixed.data(), 0));
}

TEST(AtaSense, OutputRegistersComeFromEitherFormat)
{
    ATARequest request;
    const std::vector<unsigned char> descriptor = descriptorSense(0x50);
    ATACommandHandler::DecodeResult(descriptor.data(), 22, request);
    // The ten register bytes keep the order of the descriptor, followed by the ATA status at index
    // 10 and the response code at index 11.
    EXPECT_EQ(bytes(request.result, 12), (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 0x50, 0x72}));

    std::vector<unsigned char> fixed(18, 0);
    fixed[0] = 0x70;
    for (int i = 3; i <= 11; ++i)
        fixed[i] = static_cast<unsigned char>(0xB0 + i);
    fixed[7] = 3; // additional length 3: the command-specific bytes are not there
    // The 0xEE filler proves that registers absent from the sense are set to zero and do not keep
    // old contents.
    std::memset(request.result, 0xEE, sizeof request.result);
    ATACommandHandler::DecodeResult(fixed.data(), 18, request);
    // Fixed bytes 3 to 6 supply error, status, device and count, which go to result indexes 0, 10,
    // 9 and 2.
    EXPECT_EQ(bytes(request.result, 12), (std::vector<int>{0xB3, 0, 0xB6, 0, 0, 0, 0, 0, 0, 0xB5, 0xB4, 0x70}));
    // The command-specific bytes: the flags byte, then LBA 7:0, 15:8 and
    // 23:16; the flags take the LBA 47:40 place.
    fixed[7] = 10;
    ATACommandHandler::DecodeResult(fixed.data(), 18, request);
    EXPECT_EQ(request.result[7], 0xB8);
    EXPECT_EQ(request.result[4], 0xB9);
    EXPECT_EQ(request.result[6], 0xBA);
    EXPECT_EQ(request.result[8], 0xBB);
    // Delivered short of the command-specific bytes, they are not read.
    ATACommandHandler::DecodeResult(fixed.data(), 10, request);
    EXPECT_EQ(bytes(request.result, 12), (std::vector<int>{0xB3, 0, 0xB6, 0, 0, 0, 0, 0, 0, 0xB5, 0xB4, 0x70}));
    // The ATA Status Return descriptor after another descriptor.
    std::vector<unsigned char> second = {0x72, 0x01, 0x00, 0x1D, 0, 0, 0, 18, 0x00, 0x02, 0xEE, 0xEE};
    const std::vector<unsigned char> status = descriptorSense(0x50);
    // The first descriptor takes four bytes, so the ATA one starts at index 12 and the sense is 26
    // bytes long. That matches the additional length 18 = 4 + 14. The decoder has to step over the
    // first one by its own length.
    second.insert(second.end(), status.begin() + 8, status.end());
    ATACommandHandler::DecodeResult(second.data(), static_cast<uint32_t>(second.size()), request);
    EXPECT_EQ(bytes(request.result, 12), (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 0x50, 0x72}));
}

} // namespace
