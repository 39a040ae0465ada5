#include "tests/transport/CissTargetRig.h"
#include "tests/transport/LogCapture.h"
#include "tests/transport/SimDiskRig.h"
#include "transport/scsi/FirmwareDownloadCommands.h"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <string>
#include <utility>

using Bytes = std::vector<uint8_t>;
using Writes = std::vector<std::pair<uint32_t, std::size_t>>; // offset, length

namespace {

class FirmwareDownload : public ::testing::Test {
protected:
    Writes writes() const
    {
        Writes result;
        for (const auto& write : rig.disk->bufferWrites)
            result.push_back({write.offset, write.data.size()});
        return result;
    }
    Sim::ScsiAnswer checkCondition(uint8_t key, Bytes information = {0, 0, 0, 0})
    {
        Sim::ScsiAnswer answer;
        answer.status = 2;
        answer.sense = Sim::fixedSense(key, 0x29, 0);
        std::copy(information.begin(), information.end(), answer.sense.begin() + 3);
        return answer;
    }
    TransportTest::SimDiskRig rig;
    Bytes image = Bytes(10000, 0x5A);
};

TEST_F(FirmwareDownload, DriveImagesGoWholeOrInChunksByType)
{
    using T = FlashPhysicalDriveFirmware;
    struct Case {
        const char* name;
        T::EnFlashType type;
        unsigned length;
        unsigned chunk;
        bool result;
        Writes writes;
    } const cases[] = {
        {"three chunks", T::DownloadWithOffsetsSaveAndActivate, 10000, 4096, true, {{0, 4096}, {4096, 4096}, {8192, 1808}}},
        {"two whole chunks", T::DownloadWithOffsetsSaveDeferActivate, 8192, 4096, true, {{0, 4096}, {4096, 4096}}},
        {"vendor specific", T::VendorSpecific, 5000, 5000, true, {{0, 5000}}},
        {"whole image", T::DownloadSaveAndActivate, 10000, 4096, true, {{0, 10000}}},
        {"activate", T::ActivateDeferred, 0, 0, true, {{0, 0}}},
        {"chunk size 0", T::DownloadWithOffsetsAndActivate, 10000, 0, false, {}},
        // Never read: an image the 24-bit length cannot describe sends nothing.
        {"whole image past 24 bits", T::DownloadSaveAndActivate, 0x1000000, 0, false, {}},
        {"chunks past 24 bits", T::DownloadWithOffsetsAndActivate, 0x1000000, 4096, false, {}},
        {"unknown type", static_cast<T::EnFlashType>(2), 10000, 4096, false, {}},
    };
    for (const Case& c : cases) {
        rig.disk->bufferWrites.clear();
        FlashPhysicalDriveFirmware flash(c.type, c.length != 0 ? image.data() : nullptr, c.length, c.chunk, 0x01);
        EXPECT_EQ(c.result, flash(rig.device)) << c.name;
        EXPECT_EQ(c.writes, writes()) << c.name;
        for (const auto& write : rig.disk->bufferWrites) {
            EXPECT_EQ(c.type, write.mode) << c.name;
            EXPECT_EQ(1, write.bufferId) << c.name;
        }
    }
}

TEST_F(FirmwareDownload, AFailedChunkStopsTheDownload)
{
    rig.disk->pending = {Sim::ScsiAnswer(), checkCondition(4)};
    FlashPhysicalDriveFirmware flash(FlashPhysicalDriveFirmware::DownloadWithOffsetsSaveAndActivate, image.data(),
                                     10000, 4096, 0);
    EXPECT_FALSE(flash(rig.device));
    EXPECT_EQ(2u, rig.disk->exchanges().size());
    EXPECT_EQ(4, flash.bSenseKey());
}

TEST_F(FirmwareDownload, AtaMicrocodeCountsBlocksAndRefusesPartialBlocksBeforeSending)
{
    Bytes ata(4096, 0x33);
    FlashATAPhysicalDriveFirmware flash(ata.data(), 4096, 1024);
    ASSERT_TRUE(flash(rig.device));
    ASSERT_EQ(4u, rig.disk->microcode.size());
    const Bytes cdb = rig.last().cdb;
    EXPECT_EQ((Bytes{0x85, 0x0A, 0x06, 0, 0x03, 0, 0x02, 0, 0x00, 0, 0x06, 0, 0x00, 0, 0x92, 0}), cdb);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(2 * i, rig.disk->microcode[i].offsetBlocks);

    rig.disk->microcode.clear();
    Bytes ragged(1500, 0);
    struct Case {
        const char* name;
        FlashATAPhysicalDriveFirmware::EnFlashType type;
        unsigned length;
        unsigned chunk;
    } const refused[] = {
        {"partial last block", FlashATAPhysicalDriveFirmware::DownloadWithOffsetsSave, 1500, 1024},
        {"partial chunk", FlashATAPhysicalDriveFirmware::DownloadWithOffsetsSaveForFuture, 1024, 700},
        {"chunk size 0", FlashATAPhysicalDriveFirmware::DownloadWithOffsetsSave, 1024, 0},
        {"whole image of partial blocks", FlashATAPhysicalDriveFirmware::DownloadAndSave, 1500, 0},
    };
    for (const Case& c : refused)
        EXPECT_FALSE(FlashATAPhysicalDriveFirmware(c.type, ragged.data(), c.length, c.chunk)(rig.device)) << c.name;
    EXPECT_TRUE(rig.disk->microcode.empty());
}

TEST_F(FirmwareDownload, EnclosureChunksAreRetriedOnAFullTaskSetAndUnitAttention)
{
    TransportTest::LogCapture log;
    Sim::ScsiAnswer full;
    full.status = 0x28;
    rig.disk->pending = {full, full, full};
    FlashSESFirmware flash(FlashSESFirmware::DownloadSaveAndActivate, image.data(), 100, 0, 2);
    const uint64_t slept = rig.sim->sleptMicroseconds();
    EXPECT_TRUE(flash(rig.device));
    EXPECT_EQ(150000u, rig.sim->sleptMicroseconds() - slept);
    std::vector<std::string> retries;
    for (const std::string& line : log.lines())
        if (line.find("Retrying") != std::string::npos)
            retries.push_back(line);
    EXPECT_EQ((std::vector<std::string>{"Queue Full 1 Retrying Command", "Queue Full 2 Retrying Command",
                                        "Queue Full 3 Retrying Command"}),
              retries);
    EXPECT_EQ(2, rig.last().cdb[2]); // buffer id

    rig.disk->clearExchanges();
    rig.disk->pending.assign(11, checkCondition(6));
    FlashSESFirmware attention(FlashSESFirmware::DownloadSaveAndActivate, image.data(), 100, 0, 0);
    EXPECT_FALSE(attention(rig.device));
    EXPECT_EQ(11u, rig.disk->exchanges().size());

    rig.disk->pending = {checkCondition(3, {0x00, 0x00, 0x01, 0x2C})};
    FlashSESFirmware failed(FlashSESFirmware::DownloadSaveAndActivate, image.data(), 100, 0, 0);
    EXPECT_FALSE(failed(rig.device));
    EXPECT_EQ(300u, failed.addtionalStatus());
}

TEST_F(FirmwareDownload, AFailedEnclosureChunkIsReportedAsAFailure)
{
    rig.disk->pending = {Sim::ScsiAnswer(), checkCondition(4)};
    FlashSESFirmware flash(FlashSESFirmware::DownloadWithOffsetsSaveAndActivate, image.data(), 10000, 4096, 0);
    EXPECT_FALSE(flash(rig.device));
    EXPECT_EQ(2u, rig.disk->exchanges().size());
}

// S-records of 36 characters (byte count 10h), each followed by CR LF.
std::string textImage(std::size_t lines)
{
    std::string text = "\r\n";
    for (std::size_t i = 0; i < lines; ++i)
        text += "S110" + std::string(32, '0') + "\r\n";
    return text;
}

TEST_F(FirmwareDownload, TextImagesGoInChunksOfWholeRecords)
{
    struct Case {
        const char* name;
        std::string text;
        bool result;
        Writes writes;
    } const cases[] = {
        {"two chunks", textImage(300), true, {{2, 11286}, {11288, 3 * 38}}},
        {"one line", textImage(1), true, {{2, 38}}},
        {"not a record", textImage(300).replace(11288 + 38, 1, "X"), false, {{2, 11286}}},
        {"count past the image", "S1FF0000\r\n", false, {}},
        {"count not hexadecimal", "S1G00000\r\n", false, {}},
        {"cut inside the count", "S1", false, {}},
    };
    for (const Case& c : cases) {
        rig.disk->bufferWrites.clear();
        Bytes bytes(c.text.begin(), c.text.end());
        FlashSESFirmware flash(FlashSESFirmware::TextImageSaveAndActivate, bytes.data(),
                               static_cast<unsigned>(bytes.size()), 0, 0);
        EXPECT_EQ(c.result, flash(rig.device)) << c.name;
        EXPECT_EQ(c.writes, writes()) << c.name;
        for (const auto& write : rig.disk->bufferWrites)
            EXPECT_EQ(0x07, write.mode) << c.name;
    }
}

// A drive behind a controller's cciss pass-through.
using DriveBehindController = TransportTest::CissTargetRig<Sim::SimDisk>;

// A maker of a fresh download record from its constructor's arguments.
template <class Record, class... Arguments>
std::function<std::unique_ptr<PieceDownload>()> making(Arguments... arguments)
{
    return [=] { return std::unique_ptr<PieceDownload>(new Record(arguments...)); };
}

// A piece the controller answers with an error command status and GOOD
// SCSI status did not arrive: the download fails there, its offset kept,
// and no later piece is sent. Each kind of download in pieces, with the
// invalid-command, connection-lost and time-out statuses.
TEST(FirmwareDownloadBehindController, APieceRefusedByCommandStatusEndsTheDownload)
{
    Bytes binary(10000, 0x5A);
    Bytes ata(4096, 0x33);
    const std::string text = textImage(600); // two chunks of records, the second at 11288
    Bytes records(text.begin(), text.end());
    using Drive = FlashPhysicalDriveFirmware;
    using Enclosure = FlashSESFirmware;
    const unsigned textLength = static_cast<unsigned>(records.size());
    struct Kind {
        const char* name;
        std::function<std::unique_ptr<PieceDownload>()> make;
        unsigned secondOffset;
    } const kinds[] = {
        {"drive, mode 7", making<Drive>(Drive::DownloadWithOffsetsSaveAndActivate, binary.data(), 10000u, 4096u, 0), 4096},
        {"tape, mode 6", making<Drive>(Drive::DownloadWithOffsetsAndActivate, binary.data(), 10000u, 4096u, 2), 4096},
        {"enclosure, mode 14",
         making<Enclosure>(Enclosure::DownloadWithOffsetsSaveDeferActivate, binary.data(), 10000u, 4096u, 0), 4096},
        {"enclosure, S-records",
         making<Enclosure>(Enclosure::TextImageSaveDeferActivate, records.data(), textLength, 0u, 0), 11288},
        {"ATA, subcommand 3", making<FlashATAPhysicalDriveFirmware>(ata.data(), 4096u, 1024u), 1024},
    };
    for (const Kind& kind : kinds) {
        for (uint16_t status : {4, 7, 11}) {
            SCOPED_TRACE(std::string(kind.name) + ", command status " + std::to_string(status));
            DriveBehindController rig;
            Sim::ScsiAnswer refused;
            refused.commandStatus = status;
            rig.target->pending = {Sim::ScsiAnswer(), refused, Sim::ScsiAnswer(), Sim::ScsiAnswer()};
            std::unique_ptr<PieceDownload> download = kind.make();
            EXPECT_FALSE((*download)(rig.device));
            EXPECT_EQ(2u, rig.target->exchanges().size());
            EXPECT_EQ(status, download->wCommandStatus());
            EXPECT_EQ(0, download->bScsiStatus());
            EXPECT_TRUE(download->pieceFailed());
            EXPECT_EQ(kind.secondOffset, download->failedPieceOffset());
        }
    }
}

// A piece the controller took only in part (a data under-run) did not
// arrive whole; the same download answered well throughout succeeds with no
// piece failed.
TEST(FirmwareDownloadBehindController, APieceTakenInPartFailsAndAWholeDownloadSucceeds)
{
    Bytes binary(10000, 0x5A);
    DriveBehindController rig;
    Sim::ScsiAnswer underrun;
    underrun.commandStatus = 2;
    rig.target->pending = {underrun};
    FlashPhysicalDriveFirmware cut(FlashPhysicalDriveFirmware::DownloadWithOffsetsSaveAndActivate, binary.data(),
                                   10000, 4096, 0);
    EXPECT_FALSE(cut(rig.device));
    EXPECT_EQ(1u, rig.target->exchanges().size());
    EXPECT_TRUE(cut.pieceFailed());
    EXPECT_EQ(0u, cut.failedPieceOffset());

    rig.target->clearExchanges();
    FlashPhysicalDriveFirmware whole(FlashPhysicalDriveFirmware::DownloadWithOffsetsSaveAndActivate, binary.data(),
                                     10000, 4096, 0);
    EXPECT_TRUE(whole(rig.device));
    EXPECT_EQ(3u, rig.target->exchanges().size());
    EXPECT_FALSE(whole.pieceFailed());
}

} // namespace
