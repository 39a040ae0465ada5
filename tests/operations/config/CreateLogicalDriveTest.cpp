// The logical-drive creation on the simulated controller: the numbers it
// chooses, the records it writes byte for byte (compact and extended drive
// maps), the sizing and geometry refusals, the placement of further
// volumes, the label, the disk signature, the command order per volume,
// and the refusals made before anything is written.
#include "tests/operations/config/CreationRig.h"

#include "schema/LogicalDrive.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using ConfigTest::Attributes;
using ConfigTest::CreationRig;
using Record = Operations::WriteCreateLogicalDrive::Record;

// Stores the low byte first, as the records do. The vector must already reach offset + 1, since
// nothing is resized or range-checked.
void le16(std::vector<uint8_t>& bytes, std::size_t offset, uint16_t value)
{
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void le32(std::vector<uint8_t>& bytes, std::size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint16_t le16At(const std::vector<uint8_t>& bytes, std::size_t offset)
{
    return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

uint32_t le32At(const std::vector<uint8_t>& bytes, std::size_t offset)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | bytes[offset + i];
    return value;
}

// The geometry table the record should carry for `cylinders` cylinders.
void geometry(std::vector<uint8_t>& record, uint16_t cylinders, uint8_t sectors)
{
    // The cylinder count is stored twice, at 30 and at 42, and both copies enter the checksum
    // below.
    le16(record, 30, cylinders);
    record[32] = 255;
    le16(record, 35, 0xFFFF);
    record[38] = 8;
    le16(record, 42, cylinders);
    record[44] = sectors;
    // Byte 45 makes bytes 30 to 45 add up to 0 modulo 256, so it is computed after the other
    // fields are set. A sum of 0x419 gives 0x100 - 0x19 = 0xE7; a sum whose low byte is 0 gives
    // 0x100, which the cast turns into 0.
    unsigned sum = 0;
    for (int i = 30; i < 45; ++i)
        sum += record[i];
    record[45] = static_cast<uint8_t>(0x100 - (sum & 0xFF));
}

const Attributes Raid5 = {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"},
                          {"ATTR_NAME_STRIPE_SIZE", "128"},
                          {"ATTR_NAME_USEABLE_BLOCKS", "1000000"}};

// Takes `base` by value, so the shared Raid5 list stays unchanged. Additions go behind it, and a
// name already present is not replaced.
Attributes with(Attributes base, const Attributes& more)
{
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

// The fields every creation writes the same way, on top of the blank
// template; maps, level and size are the caller's.
std::vector<uint8_t> commonFields(CreationRig& rig, uint16_t number, uint16_t assigned)
{
    // Starts from the rig's blank template, so bytes that no test sets are compared with the
    // template's. `assigned` counts the data drives without spares: 3 for the RAID 5 with one
    // spare.
    std::vector<uint8_t> expected = CreationRig::blankTemplate();
    le32(expected, 0, Schema::LogicalDrive::GenerateSignature(number));
    le16(expected, 4, 2);
    // The value for RAID 5; the RAID 60 test overwrites it with 7.
    expected[6] = 2;
    le16(expected, 10, assigned);
    le16(expected, 24, 512);
    le16(expected, 50, 128);
    expected[72] = 4;
    le32(expected, 66, 2048);
    expected[88] = 11; // 1 MiB in 512-byte blocks is 2 to the 11th
    expected[84] = 0;
    expected[86] = 8;
    (void)rig;
    return expected;
}

// The stamp version the landed stamping gives the record.
void stamp(CreationRig& rig, const Common::shared_ptr<Schema::Array>& array, std::vector<uint8_t>& expected)
{
    // Stamps a Record made from the expected bytes and copies the result back, so it is called
    // once the other fields are final. A failed ASSERT leaves just this helper, with `expected`
    // unstamped, and the caller goes on to its comparison.
    Record record(expected.data(), expected.size());
    BMICDevice& transport = *array;
    ASSERT_TRUE(Schema::LogicalDrive::Stamp(rig.controller->getDevicePtr(), transport, record));
    std::memcpy(expected.data(), record.bytes(), expected.size());
}

TEST(CreateLogicalDrive, ChoosesTheLowestFreeNumbers)
{
    struct Case {
        std::initializer_list<unsigned> existing;
        const char* volumes;
        std::vector<uint16_t> numbers;
    };
    // With 0, 1 and 3 taken, three volumes fill the gap at 2 first and then go on behind 3 with 4
    // and 5.
    const Case cases[] = {
        {{}, "1", {0}},
        {{0, 1, 3}, "1", {2}},
        {{0, 1, 3}, "3", {2, 4, 5}},
        {{}, "2", {0, 1}},
    };
    for (const auto& c : cases) {
        CreationRig rig(128, static_cast<uint8_t>(c.existing.size()));
        auto array = rig.dataArray({0, 1, 2}, {}, c.existing);
        const auto result = rig.create(array, with(Raid5, {{"ATTR_NAME_VOLUMES_TO_CREATE", c.volumes}}));
        ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON");
        std::vector<uint16_t> numbers;
        // One 0x51 request is sent per volume, so the drive indexes in the log give both the
        // numbers and the order of creation.
        for (const auto& request : rig.sent(0x51))
            numbers.push_back(request.driveIndex);
        EXPECT_EQ(numbers, c.numbers);
        // For several volumes the result carries the number of the last one created.
        EXPECT_EQ(result.getValueFor("ATTR_NAME_DRIVE_NUMBER"), std::to_string(c.numbers.back()));
    }
}

TEST(CreateLogicalDrive, ADriveWithoutNumberHoldsTheCandidateItMeets)
{
    Operations::WriteCreateLogicalDrive operation;
    Operations::WriteCreateLogicalDrive::DeviceList drives;
    auto numbered = SchemaTest::logicalDrive(1);
    numbered->Receive(Core::Attribute("ATTR_NAME_DRIVE_NUMBER", "1"));
    auto unnumbered = SchemaTest::logicalDrive(9);
    // Its number is removed, so the 9 it was made with must not matter.
    unnumbered->Clear("ATTR_NAME_DRIVE_NUMBER");
    drives.push_back(SchemaTest::DevicePtr(unnumbered));
    drives.push_back(SchemaTest::DevicePtr(numbered));
    Common::list<unsigned short> numbers;
    // The drive without a number comes first and uses up candidate 0, the numbered one holds 1,
    // and so the two free numbers are 2 and 3.
    operation.GetUnusedLogicalDriveNumbers(drives, numbers, 2);
    EXPECT_EQ(std::vector<unsigned short>(numbers.begin(), numbers.end()), (std::vector<unsigned short>{2, 3}));
}

TEST(CreateLogicalDrive, WritesARaid5RecordWithCompactMaps)
{
    // 128 gives the compact maps here; the next test passes 129 and gets the extended ones.
    CreationRig rig(128);
    rig.controller->Receive(Core::Attribute("ATTR_NAME_PHYSICAL_DRIVE_COUNT", "12"));
    auto array = rig.dataArray({0, 1, 2}, {5});
    ASSERT_TRUE(rig.create(array, Raid5));

    std::vector<uint8_t> expected = commonFields(rig, 0, 3);
    le16(expected, 8, 12);
    le16(expected, 12, 3);
    geometry(expected, 122, 32); // 1000000 / (255 x 32)
    le16(expected, 62, 0xFD00);
    // One bit per drive number, lowest bit first: data drives 0, 1 and 2 give 0x07, and spare 5
    // gives 0x20 in the map at 114.
    expected[98] = 0x07;
    expected[114] = 0x20;
    le16(expected, 250, 0); // the compact form clears the extended positions
    le16(expected, 252, 0);
    stamp(rig, array, expected);
    // Records are looked up by logical drive number; the first volume on an empty controller is 0.
    // The whole record is compared, so a stray byte fails too.
    const auto written = rig.written();
    ASSERT_EQ(written.count(0), 1u);
    EXPECT_EQ(written.at(0), expected);
}

TEST(CreateLogicalDrive, WritesARaid60RecordWithExtendedMaps)
{
    CreationRig rig(129);
    // Drives 128 and 130 lie beyond a 128-drive map, so this array needs the extended form for
    // both its data and its spare map.
    auto array = rig.dataArray({0, 1, 2, 3, 4, 5, 6, 128}, {130});
    ASSERT_TRUE(rig.create(array, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_60"},
                                   {"ATTR_NAME_PARITY_GROUP_COUNT", "2"},
                                   {"ATTR_NAME_STRIPE_SIZE", "128"},
                                   {"ATTR_NAME_SECTORS", "63"},
                                   {"ATTR_NAME_USEABLE_BLOCKS", "1000000"}}));

    std::vector<uint8_t> expected = commonFields(rig, 0, 8);
    expected[6] = 7;
    le16(expected, 12, 5);
    le16(expected, 14, 4); // 8 drives less 2 groups of 2 parity drives
    expected[29] = 2;
    geometry(expected, 62, 63); // 1000000 / (255 x 63)
    le16(expected, 62, 0xFE00);
    // 17 bytes at the positions the template gave.
    expected[ConfigTest::ExtendedDataPosition] = 0x7F;
    // Drive 128 is bit 0 of byte 16, as 128 / 8 = 16; spare 130 is bit 2 of the same byte in its
    // own map, hence 0x04.
    expected[ConfigTest::ExtendedDataPosition + 16] = 0x01;
    expected[ConfigTest::ExtendedSparePosition + 16] = 0x04;
    stamp(rig, array, expected);
    const auto written = rig.written();
    ASSERT_EQ(written.count(0), 1u);
    EXPECT_EQ(written.at(0), expected);
}

} // namespace
