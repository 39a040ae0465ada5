// Sizing of new logical drives: the largest user size, stripe alignment,
// the large-drive test of a record, data offsets and the geometry table.
#include "schema/logical/LogicalDrive.h"
#include "schema/logical/LogicalDriveConfigVocabulary.h"
#include "tests/schema/LogicalDriveRecordFixture.h"
#include "tests/support/rigs/SchemaTree.h"

#include <gtest/gtest.h>

#include <vector>

using namespace SchemaTest;
using Schema::LogicalDrive;

namespace {

namespace F = Schema::LogicalDriveConfigField;
namespace Config = Interface::StorageMod::LogicalDriveConfig;

TEST(MaxUserSize, WorkedExamples)
{
    struct Case {
        const char* what;
        bool over2TiB, bootRule, capAt2G;
        unsigned long long freeBlocks;
        unsigned char sectors;
        unsigned short stripe, drives, dataDrives;
        bool clamp;
        bool accepted;
        unsigned long long size;
    };
    const Case cases[] = {
        {"aligned to 32-sector cylinders", true, true, false, 1000000, 32, 128, 4, 3, false, true, 742560},
        {"aligned to 63-sector cylinders", true, true, false, 1000000, 63, 128, 4, 3, false, true, 738990},
        {"other sector counts are not aligned", true, true, false, 1000000, 17, 128, 4, 3, false, true, 749968},
        {"legacy controller: capped, not aligned", false, true, false, 8000000000ull, 32, 128, 4, 3, false, true,
         4294967295ull},
        {"legacy controller, clamped to the boot boundary", false, true, false, 8000000000ull, 32, 128, 4, 3, true,
         true, 534765600ull},
        {"legacy controller, cylinder rule", false, false, false, 8000000000ull, 63, 128, 4, 3, false, true,
         63ull * 255 * 65535},
        {"2^31 cap with large-volume support", true, true, true, 8000000000ull, 32, 128, 4, 3, false, true,
         2147483648ull},
        {"no drives", true, true, false, 1000000, 32, 128, 0, 0, false, false, 0},
        {"stripe depth 0", true, true, false, 1000000, 32, 0, 4, 3, false, false, 0},
        {"more data drives than drives", true, true, false, 1000000, 32, 128, 2, 3, false, false, 0},
    };
    for (const Case& c : cases) {
        unsigned long long size = 99;
        EXPECT_EQ(c.accepted, LogicalDrive::MaxUserSize(c.over2TiB, c.bootRule, c.capAt2G, c.freeBlocks, c.sectors,
                                                        c.stripe, c.drives, c.dataDrives, size, c.clamp))
            << c.what;
        EXPECT_EQ(c.size, size) << c.what;
    }
}

TEST(MaxStripeAlignment, LargerOfTheControllersNumericStripeSizes)
{
    DevicePtr root = newRoot();
    auto ac = attach(root, controller("1"));
    auto ld = attach(attach(ac, array(0, mapOf(16, {1}))), logicalDrive(0));
    EXPECT_EQ(512, LogicalDrive::maxStripeAlignment(ld, 0));
    ac->Receive(Core::Attribute(Config::ATTR_NAME_RAID_45_STRIPE_SIZE, Core::AttributeValue(static_cast<unsigned short>(256))));
    ac->Receive(Core::Attribute(Config::ATTR_NAME_RAID_6_STRIPE_SIZE, Core::AttributeValue(static_cast<unsigned short>(1024))));
    EXPECT_EQ(1024, LogicalDrive::maxStripeAlignment(ld, 0));
    ac->Receive(Core::Attribute(Config::ATTR_NAME_RAID_6_STRIPE_SIZE, "2048"));
    EXPECT_EQ(256, LogicalDrive::maxStripeAlignment(ld, 0));
}

TEST(LargeDriveRequirement, BlocksPerDriveOrExtendedOffsetBeyond32Bits)
{
    auto ac = controller("1");
    EXPECT_TRUE(LogicalDrive::isGreaterThan2TiBPDDriveRequired(*ac, raid5Record({0, 1, 2, 3}, 128, 3 * 0x100000000ull)));
    EXPECT_FALSE(LogicalDrive::isGreaterThan2TiBPDDriveRequired(*ac, raid5Record({0, 1, 2, 3}, 128, 0x100000000ull)));
    ConfigRecord farOffset = raid5Record({0, 1, 2, 3}, 128, 1000);
    fields(farOffset).setLe64(F::ExtendedOffsetToData, 0x100000000ull);
    EXPECT_TRUE(LogicalDrive::isGreaterThan2TiBPDDriveRequired(*ac, farOffset));

    // Controllers of many drives: the map lies where the record says.
    auto large = controller("2", "h", 64, 256);
    ConfigRecord extended = raid5Record({}, 128, 3 * 0x100000000ull);
    fields(extended).setLe16(F::OffsetToExtendedDriveAssignmentMap, 512);
    fields(extended).set8(512 + 25, 0x0F); // drives 200 to 203
    EXPECT_TRUE(LogicalDrive::isGreaterThan2TiBPDDriveRequired(*large, extended));
}

TEST(LargeDriveRequirement, RecordsThatCannotBeJudgedAreRefused)
{
    auto ac = controller("1");
    auto large = controller("2", "h", 64, 256);
    struct Case {
        const char* what;
        ConfigRecord record;
        BMICDevice* transport;
    };
    ConfigRecord noStripe = raid5Record({0, 1, 2, 3}, 0, 3 * 0x100000000ull);
    ConfigRecord unnamedMode = raid5Record({0, 1, 2, 3}, 128, 3 * 0x100000000ull);
    fields(unnamedMode).setLe16(F::FaultToleranceMode, 9);
    ConfigRecord tooFewDrives = raid5Record({0}, 128, 3 * 0x100000000ull);
    ConfigRecord mapBeyond = raid5Record({}, 128, 3 * 0x100000000ull);
    fields(mapBeyond).setLe16(F::OffsetToExtendedDriveAssignmentMap, 1000); // 32 bytes from 1000
    ConfigRecord shortRecord(100);
    std::vector<Case> cases = {
        {"stripe depth 0", noStripe, ac.get()},
        {"unnamed RAID mode", unnamedMode, ac.get()},
        {"one drive of RAID 5", tooFewDrives, ac.get()},
        {"extended map beyond the record", mapBeyond, large.get()},
        {"record too short", shortRecord, ac.get()},
    };
    for (Case& c : cases) {
        bool required = true;
        EXPECT_FALSE(LogicalDrive::greaterThan2TiBRequirement(*c.transport, c.record, required)) << c.what;
        EXPECT_FALSE(required) << c.what;
        EXPECT_FALSE(LogicalDrive::isGreaterThan2TiBPDDriveRequired(*c.transport, c.record)) << c.what;
    }
}

class DataOffsetTest : public ::testing::Test {
protected:
    DataOffsetTest()
        : root(newRoot()), ac(attach(root, controller("1"))), ld(attach(attach(ac, array(0, mapOf(16, {1}))), logicalDrive(0)))
    {
    }
    void supportLargeDrives()
    {
        ac->Receive(Core::Attribute(Config::ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED,
                                    Config::ATTR_VALUE_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED_TRUE));
    }

    DevicePtr root;
    Common::shared_ptr<Schema::ArrayController> ac;
    Common::shared_ptr<Schema::LogicalDrive> ld;
    ConfigRecord record = configRecord();
};

TEST_F(DataOffsetTest, LargeOffsetsGoToTheExtendedFieldWithSupport)
{
    supportLargeDrives();
    ASSERT_TRUE(LogicalDrive::SetDataOffset(*ld, record, 0x100000000ull));
    EXPECT_EQ(0xFFFFFFFFu, fields(record).le32(F::DataOffset));
    EXPECT_EQ(0x100000000ull, fields(record).le64(F::ExtendedOffsetToData));
    fields(record).setLe32(F::BlocksPerDrive, 0xFFFFFFFF);
    fields(record).setLe64(F::ExtendedBlocksPerDrive, 0x200000000ull);
    unsigned long long offset = 0, perDrive = 0;
    LogicalDrive::ReadDataOffsetAndBlocksPerDrive(*ld, record, offset, perDrive);
    EXPECT_EQ(0x100000000ull, offset);
    EXPECT_EQ(0x200000000ull, perDrive);
}

TEST_F(DataOffsetTest, WithoutSupportThe32BitFieldsStandAndLargerOffsetsAreRefused)
{
    ASSERT_TRUE(LogicalDrive::SetDataOffset(*ld, record, 2048));
    EXPECT_EQ(2048u, fields(record).le32(F::DataOffset));
    EXPECT_FALSE(LogicalDrive::SetDataOffset(*ld, record, 0x100000000ull));
    EXPECT_EQ(2048u, fields(record).le32(F::DataOffset));
    EXPECT_EQ(0u, fields(record).le64(F::ExtendedOffsetToData));

    ASSERT_TRUE(LogicalDrive::SetDataOffset(*ld, record, 0xFFFFFFFFull));
    fields(record).setLe64(F::ExtendedOffsetToData, 0x100000000ull);
    unsigned long long offset = 0, perDrive = 0;
    LogicalDrive::ReadDataOffsetAndBlocksPerDrive(*ld, record, offset, perDrive);
    EXPECT_EQ(4294967295ull, offset);
}

TEST(DriveParameterTable, GeometryAndChecksum)
{
    _DRIVE_PARAM_TABLE table = {};
    LogicalDrive::SetDriveParameterTable(table, 255, 63, 65535);
    const std::vector<unsigned char> expected = {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00,
                                                 0x08, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x3F, 0xC0};
    EXPECT_EQ(expected, std::vector<unsigned char>(table.bytes, table.bytes + 16));

    _DRIVE_PARAM_TABLE kept = {};
    kept.bytes[3] = 0xA0; // translation signature stays
    LogicalDrive::SetDriveParameterTable(kept, 8, 32, 100);
    EXPECT_EQ(0, kept.bytes[8]);
    EXPECT_EQ(0xA0, kept.bytes[3]);
    unsigned char sum = 0;
    for (unsigned char b : kept.bytes)
        sum = static_cast<unsigned char>(sum + b);
    EXPECT_EQ(0, sum);
}

} // namespace
