/*
 * Runs ATA command records against a simulated SATA drive and checks both directions: the
 * registers each record puts into the 16-byte pass-through CDB, and what it makes of the data and
 * registers that come back. The fixture joins drive, controller and handle, so a test only sets
 * fields on the disk, runs a record on the device and looks at the disk's last exchange or at the
 * record. IDENTIFY data gets the closest look, as some of its words are byte-swapped and others
 * must stay as they were. The last test checks the byte swap on its own, without a drive.
 */
#include "simulator/bmic/CissDevice.h"
#include "simulator/drives/SimDisk.h"
#include "simulator/kernel/SimKernel.h"
#include "tests/support/rigs/HandleBuilder.h"
#include "transport/commands/ATACommand.h"
#include "transport/cache/ConcreteTransports.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

using Bytes = std::vector<uint8_t>;

namespace {

// A SATA drive behind a controller, reached by its CISS address; the
// controller carries ATA PASS-THROUGH (16) and returns descriptor sense.
class AtaRecords : public ::testing::Test {
protected:
    // Address8 is given four bytes and the rest become zero, which makes 01 00 00 40 00 00 00 00,
    // the "CISS:0100004000000000" of the handle below.
    AtaRecords()
    {
        auto model = std::make_shared<Sim::StorageModel>();
        model->attachLun(Sim::Address8{0x01, 0x00, 0x00, 0x40}, disk);
        sim->addNode("/dev/cciss/c0d0", std::make_shared<Sim::CissDevice>(model));
    }
    Sim::Environment sim;
    std::shared_ptr<Sim::SimDisk> disk = std::make_shared<Sim::SimDisk>();
    // Member initialisers run before the constructor's body, so this device is built before its
    // node is added; the node is there by the time a test sends a command.
    ConcreteATADevice drive{TransportTest::handleWith(
        {{3, "/sys/c0"}, {4, "/dev/cciss/c0d0"}, {20, "0"}, {21, "CISS:0100004000000000"}})};
};

TEST_F(AtaRecords, EachRecordSendsItsRegisters)
{
    // Two sectors of 512 bytes, to match the count of 2 in the read log row.
    unsigned char log[1024];
    struct Case {
        const char* name;
        // A factory rather than a finished record, since the rows hold different types and each
        // needs a fresh one.
        std::function<std::unique_ptr<ATACommand>()> make;
        // CDB bytes 3..14: features 15:8, 7:0, count 15:8, 7:0, LBA 31:24,
        // 7:0, 39:32, 15:8, 47:40, 23:16, device, command.
        Bytes registers;
        // True for the two rows that read or clear the sanitize state, where an earlier answer
        // must not stand in for a new one.
        bool noCache;
    } const cases[] = {
        {"identify", [] { return std::make_unique<ATAIdentify>(); }, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xEC}, false},
        {"read log ext", [&log] { return std::make_unique<ATAReadLogExt>(0x04, 0x03, 2, log, 1024); },
         {0, 0, 0, 2, 0, 0x04, 0, 0x03, 0, 0, 0, 0x2F}, false},
        {"request sense", [] { return std::make_unique<ATARequestSense>(); }, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0B},
         false},
        {"sanitize status", [] { return std::make_unique<ATAGetSanitizeStatus>(); },
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xB4}, true},
        {"clear failed sanitize", [] { return std::make_unique<ATAClearFailedSanitize>(); },
         {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xB4}, true},
        {"overwrite with failure mode", [] { return std::make_unique<ATASanitizeOverwrite>(true); },
         {0, 0x14, 0, 0x11, 0, 0, 0x57, 0, 0x4F, 0, 0, 0xB4}, false},
        {"overwrite", [] { return std::make_unique<ATASanitizeOverwrite>(false); },
         {0, 0x14, 0, 0x01, 0, 0, 0x57, 0, 0x4F, 0, 0, 0xB4}, false},
        {"crypto scramble", [] { return std::make_unique<ATASanitizeCryptoScramble>(true); },
         {0, 0x11, 0, 0x10, 0x43, 0x70, 0, 0x79, 0, 0x72, 0, 0xB4}, false},
        {"block erase", [] { return std::make_unique<ATASanitizeBlockErase>(false); },
         {0, 0x12, 0, 0x00, 0x42, 0x72, 0, 0x45, 0, 0x6B, 0, 0xB4}, false},
        {"unrestricted block erase", [] { return std::make_unique<ATASanitizeBlockErase>(true); },
         {0, 0x12, 0, 0x10, 0x42, 0x72, 0, 0x45, 0, 0x6B, 0, 0xB4}, false},
    };
    disk->ataIdentify.assign(512, 0);
    // Log pages are keyed by log address and page number, the 0x04 and 0x03 the record asks for.
    disk->ataLogs[{0x04, 0x03}] = Bytes(1024, 0x77);
    for (const Case& c : cases) {
        std::unique_ptr<ATACommand> command = c.make();
        EXPECT_TRUE(command->PassThrough()) << c.name;
        EXPECT_EQ(c.noCache, command->NoCache()) << c.name;
        EXPECT_TRUE((*command)(drive)) << c.name;
        // The last exchange is the one examined, copied so that it does not depend on the disk's
        // list.
        const Sim::ScsiExchange sent = disk->exchanges().back();
        // An assertion that stops the test, because the slice below would run past the end of a
        // shorter CDB.
        ASSERT_EQ(16u, sent.cdb.size()) << c.name;
        // The end is exclusive, so this takes bytes 3 to 14. The LBA bytes are interleaved: crypto
        // scramble's 0x43, 0x70, 0, 0x79, 0, 0x72 stand for LBA 0x43727970. The flag passed as
        // true adds 0x10 to the count, as in 0x11 against 0x01 for the overwrite.
        EXPECT_EQ(c.registers, Bytes(sent.cdb.begin() + 3, sent.cdb.begin() + 15)) << c.name;
    }
    // The last byte of the buffer shows that the second sector arrived too.
    EXPECT_EQ(0x77, log[1023]);
}

TEST_F(AtaRecords, IdentifyDataIsTurnedIntoHostFormOnlyAfterAGoodRun)
{
    Bytes identify(512, 0);
    // Bytes 20 to 23 are the start of the serial number, words 10 and 11; each pair is expected
    // back in reverse.
    identify[20] = 0x32, identify[21] = 0x53, identify[22] = 0x31, identify[23] = 0x20;
    // Words 100 to 103 hold the sector count, low byte first: 0x10 at byte 201 gives 0x1000 and
    // 0x01 at byte 204 gives 0x100000000, together 0x100001000.
    identify[200] = 0x00, identify[201] = 0x10, identify[204] = 0x01;
    disk->ataIdentify = identify;
    ATAIdentify good;
    ASSERT_TRUE(good(drive));
    EXPECT_EQ((Bytes{0x53, 0x32, 0x20, 0x31}), Bytes(good.data() + 20, good.data() + 24));
    uint64_t sectors = 0;
    std::memcpy(&sectors, good.data() + 200, 8);
    EXPECT_EQ(0x100001000ull, sectors);

    disk->ataAborts = true;
    ATAIdentify refused;
    EXPECT_FALSE(refused(drive));
    // The string starts with the error register, 04 for an aborted command, and ends with the
    // status register, 51, whose lowest bit marks an error.
    EXPECT_EQ("04 00 00 00 00 00 00 00 00 00 51", refused.ResultRegisters());
}

// Every byte numbered by its place: the serial number (words 10-19), the
// firmware revision (23-26), the model number (27-46) and the world-wide
// name (108-111) come back byte-swapped, every other byte where it was.
TEST_F(AtaRecords, IdentifySwapsTheTextWordsAndNoOthers)
{
    Bytes identify(512);
    // Neighbouring bytes differ by 7, so a swap always shows. Word 10 holds 0x8F, 0x96 and must
    // come back as 0x96, 0x8F.
    for (std::size_t i = 0; i < identify.size(); ++i)
        identify[i] = static_cast<uint8_t>(i * 7 + 3);
    disk->ataIdentify = identify;
    ATAIdentify read;
    ASSERT_TRUE(read(drive));
    struct Words {
        // Both ends are word numbers and belong to the range.
        std::size_t first, last;
    } const swapped[] = {{10, 19}, {23, 26}, {27, 46}, {108, 111}};
    for (std::size_t word = 0; word < 256; ++word) {
        bool turned = false;
        for (const Words& w : swapped)
            turned = turned || (word >= w.first && word <= w.last);
        const std::size_t low = 2 * word, high = low + 1;
        if (turned) {
            EXPECT_EQ(identify[high], read.data()[low]) << "word " << word;
            EXPECT_EQ(identify[low], read.data()[high]) << "word " << word;
        } else if (word < 100 || word > 103) { // the sector count, checked above
            EXPECT_EQ(identify[low], read.data()[low]) << "word " << word;
            EXPECT_EQ(identify[high], read.data()[high]) << "word " << word;
        }
    }
}

TEST_F(AtaRecords, SanitizeStatusReadsProgressAndAbortsFromTheReturnedRegisters)
{
    // The drive returns its progress in the LBA registers, so 0x8000 is read back as 32768.
    disk->sanitizeProgress = 0x8000;
    ATAGetSanitizeStatus status;
    ASSERT_TRUE(status(drive));
    EXPECT_EQ(32768u, status.GetLBA());
    EXPECT_FALSE(status.isFixedFormat());
    EXPECT_FALSE(status.isCommandAborted());

    disk->ataAborts = true;
    ATASanitizeBlockErase erase(false);
    // The return value is not looked at; the abort has to be visible in the registers the record
    // kept.
    erase(drive);
    EXPECT_TRUE(erase.isCommandAborted());
}

TEST(SwapBytes, ExchangesPairsAndLeavesAnOddLastByte)
{
    struct Case {
        Bytes in;
        unsigned long length;
        Bytes out;
    } const cases[] = {
        {{1, 2, 3, 4, 5}, 5, {2, 1, 4, 3, 5}},
        {{1, 2}, 1, {1, 2}},
        {{1, 2}, 0, {1, 2}},
    };
    for (const Case& c : cases) {
        Bytes data = c.in;
        // The length is passed apart from the vector's size: {1, 2} with length 1 has no whole
        // pair, so neither byte may move.
        SwapBytes(data.data(), c.length);
        EXPECT_EQ(c.out, data);
    }
}

} // namespace
