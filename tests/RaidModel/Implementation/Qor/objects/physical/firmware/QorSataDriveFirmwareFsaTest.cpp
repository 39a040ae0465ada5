// Microcode download into a SATA drive of a firmware-API controller: the
// chunks as the simulated drive receives them behind the adapter's raw SRB
// path, the waits on the seam's clock and the resends, and the images and
// chunk sizes that are refused before anything is sent.
#include "RaidLib/commands/SCSICommand.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "tests/RaidModel/Implementation/Qor/PassThroughDriveWorld.h"
#include "simulator/aac/AacRawSrb.h"
#include "simulator/drives/SimDisk.h"
#include "simulator/scsi/StorageModel.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;

// A drive whose pass-through reports API status 10 (the controller busy)
// for the next `busy` downloads before they reach the drive.
class BusyControllerDrive : public QorHardDrive {
public:
    using QorHardDrive::QorHardDrive;
    Ret scsiPassThruCommand(SCSICommand& command) override
    {
        if (command.getCdb().getByte(9) == 0x92 && busy > 0) {
            --busy;
            Ret ret(6);
            ret.APIReturnCode = 10;
            return ret;
        }
        return QorHardDrive::scsiPassThruCommand(command);
    }
    int busy = 0;
};

// A request that ended in error with sense data.
constexpr uint32_t SrbErrorWithSense = 0x82;

Sim::ScsiAnswer notReady()
{
    Sim::ScsiAnswer answer;
    answer.status = 2;
    answer.sense = {0x70, 0, 0x02, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x04, 0x01, 0, 0, 0, 0};
    return answer;
}

class QorSataDriveFirmwareFsaTest : public QorTest::PassThroughDriveWorld {
protected:
    void SetUp() override
    {
        PassThroughDriveWorld::SetUp();
        disk->ataIdentify.assign(512, 0);
        storage->attachBtl(0, 4, 0, disk);
    }

    template <class Drive = QorHardDrive>
    Drive* drive(EnumChannelType interface = CHANNEL_TYPE_SATA)
    {
        return driveAt<Drive>(4, interface);
    }

    // An image file of `size` bytes, byte i holding (i + first) % 251.
    std::string image(size_t size, const char* name = "image.bin", unsigned first = 0)
    {
        const std::string path = sim->root() + "/" + name;
        std::vector<unsigned char> bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<unsigned char>((i + first) % 251);
        FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        return path;
    }

    // Sleeps of 10 seconds on the seam's clock since the calls were cleared.
    size_t busyWaits()
    {
        size_t count = 0;
        for (const auto& call : sim->calls())
            if (call.what == "sleep" && call.value == 10000000u)
                ++count;
        return count;
    }

    std::shared_ptr<Sim::SimDisk> disk = std::make_shared<Sim::SimDisk>();
};

TEST_F(QorSataDriveFirmwareFsaTest, SendsWholeChunksAtTheirOffsetsWithTheMode)
{
    QorHardDrive* sata = drive();
    const std::string path = image(69632); // 136 blocks
    Ret ret = sata->upgradeSATADriveFirmware(path.c_str(), 32768, 7);
    ASSERT_EQ(0, ret.ReturnCode) << errors();
    ASSERT_EQ(3u, disk->microcode.size());
    const unsigned expected[][2] = {{64, 0}, {64, 64}, {8, 128}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(7, disk->microcode[i].subcommand);
        EXPECT_EQ(expected[i][0], disk->microcode[i].blocks);
        EXPECT_EQ(expected[i][1], disk->microcode[i].offsetBlocks);
        // The write buffer keeps the chunk size; the chunk is at its start.
        ASSERT_EQ(32768u, disk->microcode[i].data.size());
        EXPECT_EQ((expected[i][1] * 512) % 251, disk->microcode[i].data[0]);
        EXPECT_EQ((expected[i][1] * 512 + expected[i][0] * 512 - 1) % 251,
                  disk->microcode[i].data[expected[i][0] * 512 - 1]);
    }
    // ATA PASS-THROUGH (12) with PIO data out, the count from the sector
    // count field.
    const std::vector<Sim::AacRawSrb::Record> sent = srb->records();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ((std::vector<uint8_t>{0xA1, 0x0A, 0x06, 7, 8, 0, 128, 0, 0, 0x92, 0, 0}), sent.back().cdb);

    // An image kept in the drive's buffer is sent again without the file.
    disk->microcode.clear();
    std::remove(path.c_str());
    ASSERT_EQ(0, sata->upgradeSATADriveFirmware(path.c_str(), 1000, 3).ReturnCode) << errors();
    EXPECT_EQ(136u, disk->microcode.size()) << "1000 bytes carry one whole block";
}

// A second download naming another file sends that file, not the image
// the first one left in the drive's buffer.
TEST_F(QorSataDriveFirmwareFsaTest, ASecondDownloadOfAnotherFileSendsThatFile)
{
    QorHardDrive* sata = drive();
    ASSERT_EQ(0, sata->upgradeSATADriveFirmware(image(1024).c_str(), 512, 7).ReturnCode) << errors();
    disk->microcode.clear();
    const std::string other = image(1536, "other.bin", 100);
    ASSERT_EQ(0, sata->upgradeSATADriveFirmware(other.c_str(), 512, 7).ReturnCode) << errors();
    ASSERT_EQ(3u, disk->microcode.size());
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((i * 512 + 100) % 251, disk->microcode[i].data[0]);
        EXPECT_EQ((i * 512 + 511 + 100) % 251, disk->microcode[i].data[511]);
    }
}

TEST_F(QorSataDriveFirmwareFsaTest, RefusesWhatCannotBeSentWhole)
{
    const struct {
        const char* name;
        size_t imageSize;
        unsigned long chunk;
    } cases[] = {
        {"bytes after the last whole block", 70000, 32768},
        {"an image shorter than a block", 100, 32768},
        {"a chunk below one block", 4096, 511},
        {"a chunk whose count does not fit", 4096, 65536ul * 512},
        {"offsets beyond 16 bits", 65537ul * 512, 512},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QorHardDrive* sata = drive();
        Ret ret = sata->upgradeSATADriveFirmware(image(c.imageSize).c_str(), c.chunk, 3);
        EXPECT_EQ(-2, ret.ReturnCode);
        EXPECT_TRUE(disk->microcode.empty());
        EXPECT_THAT(errors(), HasSubstr("*** Bad Parameter:"));
    }
}

TEST_F(QorSataDriveFirmwareFsaTest, FamilyInterfaceAndFileRefusals)
{
    Ret ssd = drive(CHANNEL_TYPE_SATA_SSD)->upgradeSATADriveFirmware(image(1024).c_str(), 512, 3);
    EXPECT_EQ(-1, ssd.ReturnCode);
    EXPECT_EQ(CHANNEL_TYPE_SATA_SSD, ssd.SignedReturnValue);
    EXPECT_THAT(errors(), HasSubstr("Hard drive is not SATA"));

    Ret missing = drive()->upgradeSATADriveFirmware((sim->root() + "/none.bin").c_str(), 512, 3);
    EXPECT_EQ(-5, missing.ReturnCode);
    EXPECT_EQ(591, missing.APIReturnCode);
    EXPECT_TRUE(disk->microcode.empty());
}

TEST_F(QorSataDriveFirmwareFsaTest, WaitsTwiceForABusyControllerThenGivesItsStatus)
{
    auto* sata = drive<BusyControllerDrive>();
    sata->busy = 2;
    sim->clearCalls();
    ASSERT_EQ(0, sata->upgradeSATADriveFirmware(image(1024).c_str(), 512, 3).ReturnCode) << errors();
    EXPECT_EQ(2u, busyWaits());
    EXPECT_EQ(2u, disk->microcode.size());

    // The waits serve the whole download: a third busy answer ends it.
    auto* again = drive<BusyControllerDrive>();
    again->busy = 3;
    disk->microcode.clear();
    sim->clearCalls();
    Ret ret = again->upgradeSATADriveFirmware(image(1024).c_str(), 512, 3);
    EXPECT_EQ(-10, ret.ReturnCode);
    EXPECT_EQ(10, ret.APIReturnCode);
    EXPECT_TRUE(disk->microcode.empty());
    EXPECT_THAT(errors(), HasSubstr("API Return Code =  fsaStatus=10"));
    EXPECT_EQ(2u, busyWaits());
}

TEST_F(QorSataDriveFirmwareFsaTest, ResendsServeTheWholeDownloadAndAThirdFaultEndsIt)
{
    // Identify first, then NOT READY on chunk 1 and SRB status 10 on chunk
    // 2: both resends used, the image is sent.
    QorHardDrive* sata = drive();
    disk->pending.push_back(Sim::ScsiAnswer{}); // IDENTIFY DEVICE (no data)
    disk->pending.push_back(notReady());
    srb->pendingSrbStatus = {0, SrbErrorWithSense, 0, 10};
    ASSERT_EQ(0, sata->upgradeSATADriveFirmware(image(2048).c_str(), 1024, 3).ReturnCode) << errors();
    ASSERT_EQ(2u, disk->microcode.size());
    EXPECT_EQ(0, disk->microcode[0].offsetBlocks);
    EXPECT_EQ(2, disk->microcode[1].offsetBlocks);

    // A third NOT READY ends the download with the drive's statuses.
    disk->microcode.clear();
    QorHardDrive* second = drive();
    disk->pending = {Sim::ScsiAnswer{}, notReady(), notReady(), notReady()};
    srb->pendingSrbStatus = {0, SrbErrorWithSense, SrbErrorWithSense, SrbErrorWithSense};
    Ret ret = second->upgradeSATADriveFirmware(image(2048).c_str(), 1024, 3);
    EXPECT_EQ(-10, ret.ReturnCode);
    EXPECT_EQ(2, ret.ErrorData1) << "CHECK CONDITION";
    EXPECT_EQ(2, ret.SenseKey);
    EXPECT_EQ(4, ret.SenseCode);
    EXPECT_TRUE(disk->microcode.empty());

    // A third SRB status 10 is not taken for a sent chunk.
    QorHardDrive* third = drive();
    disk->pending.clear();
    srb->pendingSrbStatus = {0, 10, 10, 10};
    ret = third->upgradeSATADriveFirmware(image(1024).c_str(), 512, 3);
    EXPECT_EQ(-10, ret.ReturnCode);
    EXPECT_EQ(10, ret.ErrorData2);
    EXPECT_TRUE(disk->microcode.empty());

    // Any other sense key fails at once.
    QorHardDrive* fourth = drive();
    Sim::ScsiAnswer illegal = notReady();
    illegal.sense[2] = 0x05;
    disk->pending = {Sim::ScsiAnswer{}, illegal};
    srb->pendingSrbStatus = {0, SrbErrorWithSense};
    EXPECT_EQ(-10, fourth->upgradeSATADriveFirmware(image(1024).c_str(), 512, 3).ReturnCode);
    EXPECT_EQ(0u, disk->pending.size());
}

} // namespace
