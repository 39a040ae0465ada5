// The controller's self-describing buffer and the enclosure processor's
// memory, chassis serial number and switch configuration.
#include "simulator/enclosures/EnclosureBufferTarget.h"
#include "simulator/drives/SimDisk.h"
#include "tests/transport/CissTargetRig.h"
#include "tests/transport/ScsiTargetRig.h"
#include "transport/scsi/ControllerBufferCommands.h"
#include "transport/scsi/FixedScsiCommand.h"

#include <gtest/gtest.h>

#include <cstring>

using TransportTest::ScsiTargetRig;

namespace {

using Bytes = std::vector<uint8_t>;

// A buffer image of `size` bytes in wire order: the version word, the
// signature A5 A5 5A 5A, the size word and a counting pattern of words.
Bytes sobImage(uint32_t version, uint32_t sizeWord, std::size_t size)
{
    Bytes bytes(size, 0);
    auto putBe = [&](std::size_t at, uint32_t v) {
        // Bytes past the end are dropped, so an image of 8 bytes holds the version and the
        // signature but no size word, which belongs at bytes 8 to 11. The refusal test uses
        // exactly that.
        for (int i = 0; i < 4 && at + i < bytes.size(); ++i)
            bytes[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
    };
    // Words 0 to 2 are left to the header below; from word 3 on each word holds its own index, so
    // a test can tell from one word whether it was converted.
    for (std::size_t word = 3; 4 * word < size; ++word)
        putBe(4 * word, static_cast<uint32_t>(word));
    putBe(0, version);
    putBe(4, 0xA5A55A5A);
    putBe(8, sizeWord);
    return bytes;
}

// Reads a word as the host sees it. On a little-endian host, word 300 (00 00 01 2C on the wire)
// gives 0x2C010000 unconverted and 300 once converted.
uint32_t hostWord(const unsigned char* buffer, std::size_t word)
{
    uint32_t value;
    std::memcpy(&value, buffer + 4 * word, 4);
    return value;
}

struct SobRig : ScsiTargetRig<Sim::SimDisk> {
    // Queues one answer for each read, in the order the reads are expected. The images come by
    // value, so moving them out leaves the caller's table untouched.
    void answers(std::vector<Bytes> images)
    {
        for (Bytes& image : images) {
            Sim::ScsiAnswer answer;
            answer.dataIn = std::move(image);
            target->pending.push_back(answer);
        }
    }
};

TEST(ReadSOB, ReadsUntilTheSizeWordSettles)
{
    SobRig rig;
    // The first read of 1024 bytes learns of 2048; the second, of 2048 bytes, finds the same size
    // and ends the loop.
    rig.answers({sobImage(1, 2048, 1024), sobImage(1, 2048, 2048)});
    ReadSOB read;
    ASSERT_TRUE(read(rig.device));
    EXPECT_EQ(2048u, read.size());
    const unsigned char* buffer = read.pBuffer();
    ASSERT_NE(nullptr, buffer);
    // Version 1: every word in host order.
    EXPECT_EQ(2048u, hostWord(buffer, 2));
    // The last of the 512 words shows that the conversion reaches the end of the buffer.
    EXPECT_EQ(511u, hostWord(buffer, 511));
    const auto sent = rig.exchanges();
    ASSERT_EQ(2u, sent.size());
    // Bytes 6 to 8 are the big-endian length asked for: 00 04 00 is 1024 and, in the second read,
    // 00 08 00 is 2048.
    EXPECT_EQ((Bytes{0x3C, 0x05, 0, 0, 0, 0, 0x00, 0x04, 0x00, 0}), sent[0].cdb);
    EXPECT_EQ((Bytes{0x3C, 0x05, 0, 0, 0, 0, 0x00, 0x08, 0x00, 0}), sent[1].cdb);
    // The buffer changes owner without a copy: the address stays the same, and the reader gives
    // null afterwards.
    std::unique_ptr<unsigned char[]> taken = read.takeBuffer();
    EXPECT_EQ(buffer, taken.get());
    EXPECT_EQ(nullptr, read.pBuffer());
}

TEST(ReadSOB, ConversionFollowsTheVersionAndTheSignature)
{
    struct Case {
        const char* what;
        Bytes image;
        uint32_t word300; // word 300 as the record leaves it
    };
    Bytes unsigned1 = sobImage(1, 2048, 2048);
    unsigned1[4] = 0; // no signature: left as it came
    const Case cases[] = {
        {"version 2 converts the first 256 words only", sobImage(2, 2048, 2048), 0x2C010000u},
        {"version 0 converts every word", sobImage(0, 2048, 2048), 300u},
        {"without the signature nothing is converted", unsigned1, 0x2C010000u},
    };
    for (const Case& c : cases) {
        SobRig rig;
        rig.answers({c.image});
        std::vector<unsigned char> buffer(2048, 0);
        ReadSOB read;
        // sendCommand fills the caller's buffer in a single read. It succeeds without the
        // signature too: a missing signature only leaves the words as they came.
        ASSERT_TRUE(read.sendCommand(rig.device, buffer.data(), 2048)) << c.what;
        EXPECT_EQ(c.word300, hostWord(buffer.data(), 300)) << c.what;
    }
}

TEST(ReadSOB, ASizeThatNeverSettlesCannotBeOrCameShortIsRefused)
{
    // In the first case each answer names 1024 bytes more than it delivers, so the size never
    // settles. Six images serve the first read and five repeats; a larger MaxRounds would need
    // more. The size 0x1000000 is one above 0xFFFFFF, the largest value three length bytes can
    // hold.
    struct Case {
        const char* what;
        std::vector<Bytes> images;
        std::size_t reads;
    };
    const Case cases[] = {
        {"a size word that keeps changing",
         {sobImage(1, 2048, 1024), sobImage(1, 3072, 2048), sobImage(1, 4096, 3072), sobImage(1, 5120, 4096),
          sobImage(1, 6144, 5120), sobImage(1, 7168, 6144)},
         1 + ReadSOB::MaxRounds},
        {"a size word below the size word's own place", {sobImage(1, 8, 1024)}, 1},
        {"a size word beyond the 24-bit length", {sobImage(1, 0x1000000, 1024)}, 1},
        // The buffer read of the size it named brings 2000 of its 2048 bytes.
        {"a second read that came back short", {sobImage(1, 2048, 1024), sobImage(1, 2048, 2000)}, 2},
        {"a first read without the size word", {sobImage(1, 2048, 8)}, 1},
    };
    for (const Case& c : cases) {
        SobRig rig;
        rig.answers(c.images);
        ReadSOB read;
        EXPECT_FALSE(read(rig.device)) << c.what;
        // A failed read must not leave part of a buffer behind, even when some of its reads
        // brought data.
        EXPECT_EQ(nullptr, read.pBuffer()) << c.what;
        EXPECT_EQ(c.reads, rig.exchanges().size()) << c.what;
    }
}

TEST(ReadAutoRevNumber, TheRevisionFollowsTheFirstLetterS)
{
    // The revision is the byte three places after the letter: 10 + 3 = 13, and position 13 holds
    // 13. From 253 that place would be 256, just past the memory, so nothing is found.
    struct Case {
        const char* what;
        std::size_t at; // where the first 73h lies, or 256 for nowhere
        bool found;
        uint8_t revision;
    };
    const Case cases[] = {
        {"an s at position 10", 10, true, 13},
        {"an s too near the end", 253, false, 0},
        {"no s at all", 256, false, 0},
    };
    for (const Case& c : cases) {
        ScsiTargetRig<Sim::EnclosureBufferTarget> rig;
        // Position 0x73 would by itself hold the letter searched for, so it is set to 0; otherwise
        // the case with no s would find one.
        for (std::size_t i = 0; i < 256; ++i)
            rig.target->memory[i] = static_cast<uint8_t>(i == 0x73 ? 0 : i); // position i holds i
        if (c.at < 256)
            rig.target->memory[c.at] = 0x73;
        _AUTO_REV_NUMBER revision;
        // A value that no case expects as a revision shows that a failed read leaves the caller's
        // record alone.
        revision.bRevision = 0xEE;
        ReadAutoRevNumber read(revision);
        EXPECT_EQ(c.found, read(rig.device)) << c.what;
        EXPECT_EQ(c.found ? c.revision : 0xEE, revision.bRevision) << c.what;
        const auto sent = rig.exchanges();
        // All 128 exchanges are sent even when the s lies at position 10: the whole memory is read
        // before the search. As write and read pairs that is 64 pairs for 256 bytes, 4 bytes a
        // pair.
        ASSERT_EQ(128u, sent.size()) << c.what;
        EXPECT_EQ((Bytes{0x0A, 0xE0, 0x00, 0x90, 0x08, 0x00}), sent[2].cdb) << c.what;
        ASSERT_EQ(512u, sent[2].dataOut.size()) << c.what;
        EXPECT_EQ((Bytes{0x90, 0x02, 0xAC, 0x04}), Bytes(sent[2].dataOut.begin(), sent[2].dataOut.begin() + 4));
        EXPECT_EQ((Bytes{0x08, 0x00, 0x00, 0x90, 0x08, 0x00}), sent[3].cdb) << c.what;
    }
}

// A write the controller answers with an error command status (and GOOD
// SCSI status) did not happen: the read that depends on it is not sent.
TEST(ReadAutoRevNumber, AWriteRefusedByTheControllerEndsTheRead)
{
    for (uint16_t status : {4, 7, 11}) {
        TransportTest::CissTargetRig<Sim::ScriptedTarget> rig;
        // Only the write is scripted to fail. A single recorded exchange then proves that its read
        // never followed.
        rig.target->on(0x0A, [status](const Sim::ScsiExchange&) {
            Sim::ScsiAnswer refused;
            refused.commandStatus = status;
            return refused;
        });
        _AUTO_REV_NUMBER revision;
        revision.bRevision = 0xEE;
        ReadAutoRevNumber read(revision);
        EXPECT_FALSE(read(rig.device)) << status;
        EXPECT_EQ(1u, rig.target->exchanges().size()) << status;
        EXPECT_EQ(status, read.wCommandStatus());
        EXPECT_EQ(0xEE, revision.bRevision);
    }
}

TEST(ChassisSerialNumber, WrittenThenTheEnclosureIsAwaited)
{
    ScsiTargetRig<Sim::EnclosureBufferTarget> rig;
    // Three checks fail and the fourth succeeds, which makes the 4 readiness checks expected
    // below.
    rig.target->notReadyFor = 3;
    _CHASSIS_SERIAL_NUMBER_PAGE page;
    std::memcpy(page.bytes, "CHASSIS-0001", 12);
    WriteChassisSerialNumber write(page);
    EXPECT_TRUE(write(rig.device));
    EXPECT_EQ((Bytes{0x0A, 0xE0, 0x00, 0x93, 0x20, 0x00}), rig.exchanges().at(0).cdb);
    EXPECT_EQ(4u, rig.target->readinessChecks);
    // 500 ms before, 500 ms after each of the three failures, 500 ms after.
    EXPECT_EQ(2500u * 1000u, rig.sim->sleptMicroseconds());

    _CHASSIS_SERIAL_NUMBER_PAGE read;
    ReadChassisSerialNumber receive(read);
    EXPECT_TRUE(receive(rig.device));
    EXPECT_EQ(0, std::memcmp(read.bytes, page.bytes, sizeof page.bytes));
    EXPECT_EQ((Bytes{0x08, 0x00, 0x00, 0x93, 0x20, 0x00}), rig.exchanges().back().cdb);

    // An enclosure that never becomes ready: 59 checks, and still written.
    ScsiTargetRig<Sim::EnclosureBufferTarget> slow;
    // Far more failures than the wait allows, so its own limit ends it and not the device.
    slow.target->notReadyFor = 1000;
    WriteChassisSerialNumber again(page);
    EXPECT_TRUE(again(slow.device));
    EXPECT_EQ(59u, slow.target->readinessChecks);
}

TEST(SwitchConfiguration, EverySendCarriesTheFieldsBigEndian)
{
    ScsiTargetRig<Sim::EnclosureBufferTarget> rig;
    rig.target->notReadyFor = 2;
    SWITCH_CONFIGURATION_PAGE page;
    // The page holds both fields in host order; on a little-endian host 0x1234 lies in it as 34 12
    // and must be sent as 12 34.
    const uint16_t first = 0x1234, second = 0xABCD;
    std::memcpy(page.bytes + 2, &first, 2); // as ReadSwitchConfiguration leaves them
    std::memcpy(page.bytes + 16, &second, 2);
    page.bytes[300] = 0x5A;
    WriteSwitchConfiguration write(page);
    EXPECT_TRUE(write(rig.device));
    // The same object sends twice because a swap done in the page itself would be undone by the
    // second send, which would then carry 34 12.
    EXPECT_TRUE(write(rig.device));
    ASSERT_EQ(2u, rig.target->bufferWrites.size());
    for (const Bytes& sent : rig.target->bufferWrites) {
        ASSERT_EQ(352u, sent.size());
        EXPECT_EQ((Bytes{0x12, 0x34}), Bytes(sent.begin() + 2, sent.begin() + 4));
        EXPECT_EQ((Bytes{0xAB, 0xCD}), Bytes(sent.begin() + 16, sent.begin() + 18));
        EXPECT_EQ(0x5A, sent[300]);
    }
    // The length bytes 00 01 60 are 352, the size of each write recorded above.
    EXPECT_EQ((Bytes{0x3B, 0x01, 0x01, 0, 0, 0, 0, 0x01, 0x60, 0}), rig.exchanges().at(0).cdb);
    EXPECT_EQ(4u, rig.target->readinessChecks); // 3 after the first write, 1 after the second
    EXPECT_EQ(2u * 2000u * 1000u, rig.sim->sleptMicroseconds());

    // The device never becomes ready: 120 checks, and the write still counts.
    ScsiTargetRig<Sim::EnclosureBufferTarget> slow;
    slow.target->notReadyFor = 1000;
    WriteSwitchConfiguration patient(page);
    EXPECT_TRUE(patient(slow.device));
    EXPECT_EQ(120u, slow.target->readinessChecks);

    // A refused write answers false and waits for nothing.
    ScsiTargetRig<Sim::SimDisk> refusing;
    Sim::ScsiAnswer check;
    check.status = 0x02;
    // An ILLEGAL REQUEST with CHECK CONDITION. The single exchange counted below shows that no
    // readiness check followed the refusal.
    check.sense = Sim::fixedSense(0x05, 0x24, 0x00);
    refusing.target->pending.push_back(check);
    WriteSwitchConfiguration refused(page);
    EXPECT_FALSE(refused(refusing.device));
    EXPECT_EQ(1u, refusing.exchanges().size());
}

} // namespace
