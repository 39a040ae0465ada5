// Stamping of configuration records, time-based signatures, the disk
// signature of a new logical drive's boot record, and the invalidation and
// restoring of partition tables on a logical drive's volume.
#include "schema/logical/LogicalDrive.h"
#include "schema/logical/LogicalDriveConfigVocabulary.h"
#include "schema/logical/LogicalDriveVocabulary.h"
#include "tests/schema/LogicalDriveRecordFixture.h"
#include "tests/schema/VolumeRig.h"

#include <gtest/gtest.h>

using namespace SchemaTest;
using Schema::LogicalDrive;

namespace {

namespace F = Schema::LogicalDriveConfigField;

std::tm at(int year, int month, int day, int hour, int minute, int second)
{
    std::tm local = {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    return local;
}

TEST(TimeStamps, SignatureAndBackupTimestampPackTheLocalTime)
{
    const std::tm march3 = at(2026, 3, 3, 14, 7, 9);
    EXPECT_EQ(0x1486E1C9u, LogicalDrive::GenerateSignature(5, march3));
    EXPECT_EQ(0x1486E1C9u, LogicalDrive::GenerateSignature(69, march3));
    unsigned int stamp = 0;
    LogicalDrive::GenerateBackupTimestamp(stamp, march3);
    EXPECT_EQ(0x7EA31B87u, stamp);
}

TEST(Stamp, VersionByTheNewestFeatureInUse)
{
    struct Case {
        const char* what;
        unsigned spares;
        uint64_t blocks;
        std::size_t field;
        uint8_t value;
        bool encrypting;
        unsigned version;
    };
    const Case cases[] = {
        {"nothing", 1, 0, 0, 0, false, 4},
        {"size", 1, 1000, 0, 0, false, 5},
        {"two spares", 2, 1000, 0, 0, false, 7},
        {"full 32-sector geometry", 1, 1000, F::ParamTable + 14, 32, false, 8},
        {"more than 2^32 blocks", 1, 0x100000000ull, 0, 0, false, 9},
        {"blocks per drive beyond 32 bits", 1, 3 * 0x100000000ull, 0, 0, false, 10},
        {"parity initialization", 1, 1000, F::ParityInitializationFlags, 0x01, false, 11},
        {"property bit 2", 1, 1000, F::LogicalDriveProperty, 0x04, false, 13},
        {"more-unit flag 3", 1, 1000, F::MoreUnitFlags, 0x08, false, 14},
        {"encrypting controller", 1, 1000, 0, 0, true, 15},
        {"alignment", 1, 1000, F::LogicalDriveAlignment, 1, false, 15},
        {"write policy 3", 1, 1000, F::LUCacheWritePolicy, 3, false, 16},
    };
    for (const Case& c : cases) {
        auto ac = controller("1");
        if (c.encrypting)
            ac->Receive(Core::Attribute(Interface::StorageMod::LogicalDriveConfig::ATTR_NAME_ENCRYPTION_SUPPORTED,
                                        Interface::StorageMod::LogicalDriveConfig::ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE));
        ConfigRecord record = raid5Record({0, 1, 2, 3}, 128, c.blocks);
        fields(record).set8(F::BigSpareAssignmentMap, c.spares == 2 ? 0x30 : 0x10);
        if (c.field != 0)
            fields(record).set8(c.field, c.value);
        fields(record).set8(F::GuiOptions, 0x55);
        ASSERT_TRUE(LogicalDrive::Stamp(ac, *ac, record)) << c.what;
        EXPECT_EQ(c.version, fields(record).u8(F::ConfigModMajorVersion)) << c.what;
        EXPECT_EQ(8, fields(record).u8(F::GuiOptions)) << c.what;
    }
}

TEST(Stamp, ARecordThatCannotBeJudgedIsLeftUnstamped)
{
    auto ac = controller("1");
    ConfigRecord noStripe = raid5Record({0, 1, 2, 3}, 0, 1000);
    fields(noStripe).set8(F::GuiOptions, 0x55);
    EXPECT_FALSE(LogicalDrive::Stamp(ac, *ac, noStripe));
    EXPECT_EQ(0x55, fields(noStripe).u8(F::GuiOptions));
    EXPECT_EQ(0, fields(noStripe).u8(F::ConfigModMajorVersion));
}

class VolumeTest : public ::testing::Test {
protected:
    VolumeTest() : volumes(sim.kernel()), ld(volumes.logicalDriveWithVolume(volumes.ac, 2)), disk(*volumes.volumes[2])
    {
    }

    Sim::Environment sim;
    VolumeRig volumes;
    Common::shared_ptr<LogicalDrive> ld;
    Sim::SimDisk& disk;
};

TEST_F(VolumeTest, BootRecordSignatureIsWrittenOnlyIntoAZeroDiskSignature)
{
    ConfigRecord record = configRecord();
    fields(record).setLe32(F::Signature, 0x1486E1C9);
    LogicalDrive::SetMBRSignatureIfZero(*ld, 2, false, record);
    const auto requests = volumes.rig.controller->requests();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ(0x20, requests[0].opcode);
    EXPECT_EQ(2, requests[0].driveIndex);
    EXPECT_EQ(1, requests[0].cdb[8]);
    EXPECT_EQ(0x30, requests[1].opcode);
    ASSERT_EQ(512u, requests[1].dataOut.size());
    EXPECT_EQ((std::vector<uint8_t>{0x14, 0x86, 0xE1, 0xC9}),
              std::vector<uint8_t>(requests[1].dataOut.begin() + 440, requests[1].dataOut.begin() + 444));

    volumes.rig.controller->clearRequests();
    std::vector<uint8_t> signed_(512, 0);
    signed_[443] = 0x01;
    disk.blocks[0] = signed_;
    LogicalDrive::SetMBRSignatureIfZero(*ld, 2, true, record);
    ASSERT_EQ(1u, volumes.rig.controller->requests().size());
    EXPECT_EQ(0x20, volumes.rig.controller->requests()[0].opcode);

    volumes.rig.controller->clearRequests();
    volumes.rig.controller->injectFault(Sim::checkCondition(0x05, 0x24, 0x00));
    LogicalDrive::SetMBRSignatureIfZero(*ld, 2, false, record);
    EXPECT_EQ(1u, volumes.rig.controller->requests().size());
}

TEST_F(VolumeTest, BootRecordIsSpoiledAndRestoredByteForByte)
{
    VolumeRig::partition(disk, 63);
    const std::vector<uint8_t> original = disk.blocks[0];
    ASSERT_TRUE(LogicalDrive::HasMBR(*ld));
    EXPECT_FALSE(LogicalDrive::RestoreMBR(*ld));
    EXPECT_EQ(original, disk.blocks[0]);

    EXPECT_TRUE(LogicalDrive::DeleteMBR(*ld));
    EXPECT_EQ(0xDE, disk.blocks[0][510]);
    EXPECT_EQ(0xAD, disk.blocks[0][511]);
    EXPECT_FALSE(LogicalDrive::HasMBR(*ld));
    EXPECT_FALSE(LogicalDrive::DeleteMBR(*ld));
    EXPECT_TRUE(LogicalDrive::RestoreMBR(*ld));
    EXPECT_EQ(original, disk.blocks[0]);
}

TEST_F(VolumeTest, GptHeadersAreSpoiledWhereThePrimaryPointsAndRestored)
{
    VolumeRig::partition(disk, 63);
    const std::vector<uint8_t> primary = disk.blocks[1];
    const std::vector<uint8_t> backup = disk.blocks[63];
    const LogicalDrive::SpoiledGPT spoiled = LogicalDrive::DeleteGPT(*ld);
    EXPECT_TRUE(spoiled.primary);
    EXPECT_TRUE(spoiled.backup);
    EXPECT_EQ(63u, spoiled.backupBlock);
    EXPECT_EQ("DEADDEAD", std::string(disk.blocks[1].begin(), disk.blocks[1].begin() + 8));
    EXPECT_EQ("DEADDEAD", std::string(disk.blocks[63].begin(), disk.blocks[63].begin() + 8));
    EXPECT_TRUE(std::equal(primary.begin() + 8, primary.end(), disk.blocks[1].begin() + 8));

    LogicalDrive::RestoreGPT(*ld, spoiled);
    EXPECT_EQ(primary, disk.blocks[1]);
    EXPECT_EQ(backup, disk.blocks[63]);
}

TEST_F(VolumeTest, AnInvalidPrimaryHeaderLeavesTheBackupAlone)
{
    VolumeRig::partition(disk, 63);
    disk.blocks[1][0] = 'X';
    const std::vector<uint8_t> backup = disk.blocks[63];
    const LogicalDrive::SpoiledGPT spoiled = LogicalDrive::DeleteGPT(*ld);
    EXPECT_FALSE(spoiled.primary);
    EXPECT_FALSE(spoiled.backup);
    EXPECT_EQ(backup, disk.blocks[63]);
}

TEST_F(VolumeTest, AVolumeWithoutUsableBlocksIsNeverTouched)
{
    VolumeRig::partition(disk, 63);
    ld->Receive(Core::Attribute(Interface::StorageMod::LogicalDrive::ATTR_NAME_BLOCK_SIZE, "0"));
    EXPECT_FALSE(LogicalDrive::HasMBR(*ld));
    EXPECT_FALSE(LogicalDrive::DeleteMBR(*ld));
    EXPECT_FALSE(LogicalDrive::DeleteGPT(*ld).primary);
    EXPECT_TRUE(disk.exchanges().empty());
}

} // namespace
