// The logical-drive creation on the simulated controller: the numbers it
// chooses, the records it writes byte for byte (compact and extended drive
// maps), the sizing and geometry refusals, the placement of further
// volumes, the label, the disk signature, the command order per volume,
// and the refusals made before anything is written.
#include "tests/support/rigs/CreationRig.h"

#include "schema/logical/LogicalDrive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using ConfigTest::Attributes;
using ConfigTest::CreationRig;
using Record = Operations::WriteCreateLogicalDrive::Record;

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
    le16(record, 30, cylinders);
    record[32] = 255;
    le16(record, 35, 0xFFFF);
    record[38] = 8;
    le16(record, 42, cylinders);
    record[44] = sectors;
    unsigned sum = 0;
    for (int i = 30; i < 45; ++i)
        sum += record[i];
    record[45] = static_cast<uint8_t>(0x100 - (sum & 0xFF));
}

const Attributes Raid5 = {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"},
                          {"ATTR_NAME_STRIPE_SIZE", "128"},
                          {"ATTR_NAME_USEABLE_BLOCKS", "1000000"}};

Attributes with(Attributes base, const Attributes& more)
{
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

// The fields every creation writes the same way, on top of the blank
// template; maps, level and size are the caller's.
std::vector<uint8_t> commonFields(CreationRig& rig, uint16_t number, uint16_t assigned)
{
    std::vector<uint8_t> expected = CreationRig::blankTemplate();
    le32(expected, 0, Schema::LogicalDrive::GenerateSignature(number));
    le16(expected, 4, 2);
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
        for (const auto& request : rig.sent(0x51))
            numbers.push_back(request.driveIndex);
        EXPECT_EQ(numbers, c.numbers);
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
    unnumbered->Clear("ATTR_NAME_DRIVE_NUMBER");
    drives.push_back(SchemaTest::DevicePtr(unnumbered));
    drives.push_back(SchemaTest::DevicePtr(numbered));
    Common::list<unsigned short> numbers;
    operation.GetUnusedLogicalDriveNumbers(drives, numbers, 2);
    EXPECT_EQ(std::vector<unsigned short>(numbers.begin(), numbers.end()), (std::vector<unsigned short>{2, 3}));
}

TEST(CreateLogicalDrive, WritesARaid5RecordWithCompactMaps)
{
    CreationRig rig(128);
    rig.controller->Receive(Core::Attribute("ATTR_NAME_PHYSICAL_DRIVE_COUNT", "12"));
    auto array = rig.dataArray({0, 1, 2}, {5});
    ASSERT_TRUE(rig.create(array, Raid5));

    std::vector<uint8_t> expected = commonFields(rig, 0, 3);
    le16(expected, 8, 12);
    le16(expected, 12, 3);
    geometry(expected, 122, 32); // 1000000 / (255 x 32)
    le16(expected, 62, 0xFD00);
    expected[98] = 0x07;
    expected[114] = 0x20;
    le16(expected, 250, 0); // the compact form clears the extended positions
    le16(expected, 252, 0);
    stamp(rig, array, expected);
    const auto written = rig.written();
    ASSERT_EQ(written.count(0), 1u);
    EXPECT_EQ(written.at(0), expected);
}

TEST(CreateLogicalDrive, WritesARaid60RecordWithExtendedMaps)
{
    CreationRig rig(129);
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
    expected[ConfigTest::ExtendedDataPosition + 16] = 0x01;
    expected[ConfigTest::ExtendedSparePosition + 16] = 0x04;
    stamp(rig, array, expected);
    const auto written = rig.written();
    ASSERT_EQ(written.count(0), 1u);
    EXPECT_EQ(written.at(0), expected);
}

} // namespace

namespace {

// SetupVolumeSize on a blank record, the controller reporting `existing`
// drives and the largest size `maxSize`.
struct SizeCase {
    Attributes arguments;
    unsigned short existing;
    const char* reason; // empty: accepted
};

TEST(CreateLogicalDrive, SizeAndVolumeCountRefusals)
{
    const unsigned long long maxSize = 700000000;
    const SizeCase cases[] = {
        {{{"ATTR_NAME_SECTORS", "63"}, {"ATTR_NAME_USEABLE_BLOCKS", "32129"}}, 0,
         "ATTR_VALUE_OPERATION_FAILURE_REASON_SIZE_TOO_SMALL"},
        {{{"ATTR_NAME_SECTORS", "63"}, {"ATTR_NAME_USEABLE_BLOCKS", "32130"}}, 0, ""},
        {{{"ATTR_NAME_USEABLE_BLOCKS", "32639"}}, 0, "ATTR_VALUE_OPERATION_FAILURE_REASON_SIZE_TOO_SMALL"},
        {{{"ATTR_NAME_USEABLE_BLOCKS", "32640"}}, 0, ""},
        {{}, 0, "ATTR_VALUE_OPERATION_FAILURE_REASON_SIZE_TOO_SMALL"},
        {{{"ATTR_NAME_USEABLE_BLOCKS", "700000001"}}, 0, "ATTR_VALUE_OPERATION_FAILURE_REASON_SIZE_TOO_BIG"},
        {{{"ATTR_NAME_USEABLE_BLOCKS", "18446744073709551615"},
          {"ATTR_NAME_USEABLE_BLOCKS_MODIFIER", "ATTR_VALUE_USEABLE_BLOCKS_MODIFIER_PER_VOLUME"},
          {"ATTR_NAME_VOLUMES_TO_CREATE", "2"}},
         0, "ATTR_VALUE_OPERATION_FAILURE_REASON_SIZE_TOO_BIG"},
        {{{"ATTR_NAME_USEABLE_BLOCKS", "300000"}, {"ATTR_NAME_VOLUMES_TO_CREATE", "3"}}, 30,
         "ATTR_VALUE_OPERATION_FAILURE_REASON_VOLUME_COUNT_TOO_BIG"},
        {{{"ATTR_NAME_USEABLE_BLOCKS", "300000"}, {"ATTR_NAME_VOLUMES_TO_CREATE", "2"}}, 30, ""},
        {{{"ATTR_NAME_USEABLE_BLOCKS", "300000"}, {"ATTR_NAME_VOLUMES_TO_CREATE", "0"}}, 0,
         "ATTR_VALUE_OPERATION_FAILURE_REASON_VOLUME_COUNT_TOO_SMALL"},
        // Sectors per track other than 32 and 63 would divide by zero or
        // make no geometry.
        {{{"ATTR_NAME_SECTORS", "0"}, {"ATTR_NAME_USEABLE_BLOCKS", "300000"}}, 0, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
        {{{"ATTR_NAME_SECTORS", "17"}, {"ATTR_NAME_USEABLE_BLOCKS", "300000"}}, 0, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        CreationRig rig;
        ConfigTest::CreateOperation operation;
        ConfigTest::setArguments(operation, c.arguments);
        Record record(CreationRig::blankTemplate().data(), 1024);
        const Record before = record;
        Common::shared_ptr<Core::Device> controller = rig.controller->getDevicePtr();
        unsigned short volumes = 1;
        std::string reason;
        const bool accepted = operation.SetupVolumeSize(record, controller, volumes, c.existing, maxSize, reason);
        EXPECT_EQ(accepted, std::string(c.reason).empty());
        EXPECT_EQ(reason, c.reason);
        if (!accepted) {
            EXPECT_EQ(std::memcmp(record.bytes(), before.bytes(), 1024), 0);
        }
    }
}

struct GeometryCase {
    const char* sectors;
    const char* blocks;
    uint16_t cylinders;
    uint16_t os;
    bool big;
};

TEST(CreateLogicalDrive, GeometryOfTheSize)
{
    const GeometryCase cases[] = {
        {"32", "600000000", 65535, 0xFD00, true},
        {"63", "1000000", 62, 0xFE00, false},
    };
    for (const auto& c : cases) {
        CreationRig rig;
        ConfigTest::CreateOperation operation;
        ConfigTest::setArguments(operation, {{"ATTR_NAME_SECTORS", c.sectors}, {"ATTR_NAME_USEABLE_BLOCKS", c.blocks}});
        std::vector<uint8_t> sensed = CreationRig::blankTemplate();
        le32(sensed, 16, 0x12345678);
        Record record(sensed.data(), sensed.size());
        Common::shared_ptr<Core::Device> controller = rig.controller->getDevicePtr();
        unsigned short volumes = 1;
        std::string reason;
        ASSERT_TRUE(operation.SetupVolumeSize(record, controller, volumes, 0, 1ull << 40, reason));
        const std::vector<uint8_t> bytes(record.bytes(), record.bytes() + record.size());
        EXPECT_EQ(le16At(bytes, 30), c.cylinders);
        EXPECT_EQ(bytes[44], static_cast<uint8_t>(std::stoi(c.sectors)));
        EXPECT_EQ(le16At(bytes, 62), c.os);
        EXPECT_EQ(bytes[87] & 1, c.big ? 1 : 0);
        EXPECT_EQ(le32At(bytes, 16), c.big ? std::stoul(c.blocks) : 0x12345678u);
    }
}

TEST(CreateLogicalDrive, FaultToleranceFieldsByLevel)
{
    struct Case {
        const char* level;
        const char* groups;
        std::initializer_list<unsigned> drives;
        uint16_t mode;
        uint16_t consumed;
        uint8_t distribution;
    };
    const Case cases[] = {
        {"ATTR_VALUE_RAID_6", "1", {0, 1, 2, 3}, 5, 2, 0},
        {"ATTR_VALUE_RAID_60", "2", {0, 1, 2, 3, 4, 5, 6, 7}, 5, 4, 7},
        {"ATTR_VALUE_RAID_50", "2", {0, 1, 2, 3, 4, 5}, 3, 2, 7},
        {"ATTR_VALUE_RAID_1ZDQ", "1", {0, 1, 2}, 6, 2, 2},
        // A mirror's copies are written whatever the template held, so
        // that the record reads back as the level asked for.
        {"ATTR_VALUE_RAID_1", "1", {0, 1}, 2, 1, 0},
        {"ATTR_VALUE_RAID_10", "1", {0, 1, 2, 3}, 2, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        CreationRig rig;
        auto array = rig.dataArray(c.drives);
        ConfigTest::CreateOperation operation;
        ConfigTest::setArguments(operation, {{"ATTR_NAME_RAID", c.level}, {"ATTR_NAME_PARITY_GROUP_COUNT", c.groups}});
        Record record(CreationRig::blankTemplate().data(), 1024);
        std::string text;
        ASSERT_TRUE(operation.SetupRaidLevel(*array, record, text));
        EXPECT_EQ(text, c.level);
        const std::vector<uint8_t> bytes(record.bytes(), record.bytes() + record.size());
        EXPECT_EQ(le16At(bytes, 12), c.mode);
        EXPECT_EQ(le16At(bytes, 14), c.consumed);
        EXPECT_EQ(bytes[6], c.distribution);
    }
}

// A mirror made from a template whose consumed count is 0: the record
// written reads as the level asked for, RAID 1 on two drives as on four
// RAID 10, and is sent.
TEST(CreateLogicalDrive, AMirrorIsWrittenAsTheLevelAskedFor)
{
    for (const std::string level : {"ATTR_VALUE_RAID_1", "ATTR_VALUE_RAID_10"}) {
        SCOPED_TRACE(level);
        CreationRig rig;
        auto array = level == "ATTR_VALUE_RAID_10" ? rig.dataArray({0, 1, 2, 3}) : rig.dataArray({0, 1});
        const auto result = rig.create(array, {{"ATTR_NAME_RAID", level},
                                               {"ATTR_NAME_STRIPE_SIZE", "128"},
                                               {"ATTR_NAME_USEABLE_BLOCKS", "1000000"}});
        ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON");
        ASSERT_EQ(rig.sent(0x51).size(), 1u);
    }
}

// A RAID 50 or 60 drive count its rule rejects has no data-drive count:
// the creation refuses the arguments before anything is written.
TEST(CreateLogicalDrive, RefusesARaid50Or60CountItsRuleRejects)
{
    for (const char* level : {"ATTR_VALUE_RAID_50", "ATTR_VALUE_RAID_60"}) {
        CreationRig rig;
        auto array = rig.dataArray({0, 1, 2, 3, 4});
        const auto result = rig.create(array, {{"ATTR_NAME_RAID", level},
                                               {"ATTR_NAME_PARITY_GROUP_COUNT", "2"},
                                               {"ATTR_NAME_STRIPE_SIZE", "128"},
                                               {"ATTR_NAME_USEABLE_BLOCKS", "1000000"}});
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_ARGUMENT_INVALID");
        EXPECT_EQ(result.getValueFor("ATTR_NAME_ARGUMENT_NAME"), "ATTR_NAME_PARITY_GROUP_COUNT");
        EXPECT_TRUE(rig.sent(0x51).empty());
    }
}

TEST(CreateLogicalDrive, RefusesASectorsArgumentWithoutGeometry)
{
    CreationRig rig;
    auto array = rig.dataArray({0, 1, 2});
    const auto result = rig.create(array, with(Raid5, {{"ATTR_NAME_SECTORS", "0"}}));
    EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_ARGUMENT_INVALID");
    EXPECT_EQ(result.getValueFor("ATTR_NAME_ARGUMENT_NAME"), "ATTR_NAME_SECTORS");
    EXPECT_TRUE(rig.sent(0x51).empty());
}

TEST(CreateLogicalDrive, PlacesFurtherVolumesOnTheAlignment)
{
    CreationRig rig;
    auto array = rig.dataArray({0, 1}, {}, {}, 1000000, 0);
    Operations::WriteCreateLogicalDrive operation;
    struct Case {
        unsigned long long offset;
        unsigned int alignment;
        unsigned long long placed;
    };
    // Below one 512-byte block there is no unit: the offset stays.
    for (const Case& c : {Case{1000, 1048576, 2048}, Case{2048, 1048576, 2048}, Case{1000, 256, 1000},
                          Case{1000, 0, 1000}}) {
        unsigned long long offset = c.offset;
        EXPECT_TRUE(operation.AlignLogicalDriveOffset(*array, offset, 1000, c.alignment));
        EXPECT_EQ(offset, c.placed);
    }
    unsigned long long offset = 1000;
    EXPECT_FALSE(operation.AlignLogicalDriveOffset(*array, offset, 498000, 1048576)); // 2 x (2048 + 498000) > 1000000
}

// The controller's copy of each record written reports its blocks per
// member drive; the next volume starts after it, on the 1 MiB
// alignment, when it still fits the array's free space.
TEST(CreateLogicalDrive, PlacesTheNextVolumeAfterTheLastOrStops)
{
    struct Case {
        uint32_t blocksPerDrive;
        std::size_t sets;
        uint32_t secondOffset;
        const char* reason;
    };
    for (const Case& c : {Case{100000, 2, 102400, ""},
                          Case{600000, 1, 0, "ATTR_VALUE_OPERATION_FAILURE_REASON_NOT_ALL_VOLUMES_CREATED"}}) {
        CreationRig rig;
        // Blocks per drive pass through the Set unchanged, so the template
        // carries the controller's answer.
        auto record = CreationRig::blankTemplate();
        le32(record, 78, c.blocksPerDrive);
        for (uint16_t number = 0; number < 8; ++number)
            rig.bmic->setBlock(0x50, 0, number, record);
        auto array = rig.dataArray({0, 1, 2}, {}, {}, 3000000);
        const auto result = rig.create(array, with(Raid5, {{"ATTR_NAME_USEABLE_BLOCKS", "600000"},
                                                           {"ATTR_NAME_VOLUMES_TO_CREATE", "2"}}));
        EXPECT_EQ(result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"), c.reason);
        EXPECT_EQ(static_cast<bool>(result), std::string(c.reason).empty());
        // The first volume stays, named in either case.
        EXPECT_EQ(result.getValueFor("ATTR_NAME_DRIVE_NUMBER"), std::string(c.reason).empty() ? "1" : "0");
        const auto written = rig.written();
        ASSERT_EQ(written.size(), c.sets);
        EXPECT_EQ(le32At(written.at(0), 66), 2048u);
        if (c.sets == 2) {
            EXPECT_EQ(le32At(written.at(1), 66), c.secondOffset);
        }
    }
}

TEST(CreateLogicalDrive, LabelsTheDriveWithAtMost64PrintableCharacters)
{
    CreationRig rig;
    std::vector<uint8_t> identity(512, 0);
    le32(identity, 26, 0xCAFEF00D);
    rig.bmic->setBlock(0x10, identity);
    auto array = rig.dataArray({0, 1, 2});
    std::string name = "Data\tvolume-";
    while (name.size() < 70)
        name += static_cast<char>('a' + name.size() % 26);
    ASSERT_TRUE(rig.create(array, with(Raid5, {{"ATTR_NAME_LOGICAL_DRIVE_NAME", name}})));
    const auto labels = rig.sent(0x57);
    ASSERT_EQ(labels.size(), 1u);
    std::vector<uint8_t> expected(512, 0);
    le32(expected, 0, 0xCAFEF00D);
    std::string sent = name.substr(0, 64);
    sent[4] = ' ';
    std::memcpy(expected.data() + 4, sent.data(), sent.size());
    EXPECT_EQ(labels[0].dataOut, expected);
}

TEST(CreateLogicalDrive, WritesTheDiskSignatureOnlyOverZero)
{
    for (bool blank : {true, false}) {
        CreationRig rig;
        std::vector<uint8_t> boot(512, 0);
        if (!blank)
            le32(boot, 440, 0x01020304);
        rig.bootBlocks[0] = boot;
        auto array = rig.dataArray({0, 1, 2});
        ASSERT_TRUE(rig.create(array, Raid5));
        const auto writes = rig.sent(0x30);
        if (!blank) {
            EXPECT_TRUE(writes.empty());
            continue;
        }
        ASSERT_EQ(writes.size(), 1u);
        const uint32_t signature = le32At(rig.written().at(0), 0);
        EXPECT_EQ(writes[0].dataOut[440], static_cast<uint8_t>(signature >> 24));
        EXPECT_EQ(writes[0].dataOut[443], static_cast<uint8_t>(signature));
    }
}

TEST(CreateLogicalDrive, SendsEachVolumesCommandsInOrder)
{
    CreationRig rig;
    auto array = rig.dataArray({0, 1, 2});
    const auto result = rig.create(array, with(Raid5, {{"ATTR_NAME_VOLUMES_TO_CREATE", "2"},
                                                       {"ATTR_NAME_LOGICAL_DRIVE_NAME", "x"}}));
    ASSERT_TRUE(result);
    // Each volume: its record, its controller cache, its label, the record
    // read back and its boot block.
    const std::vector<uint8_t> order = {0x50, 0x11,                                     // template, controller
                                        0x51, 0xC1, 0xC0, 0x10, 0x57, 0x50, 0x20, 0x30,  // first volume
                                        0x51, 0xC1, 0xC0, 0x10, 0x57, 0x50, 0x20, 0x30}; // second volume
    std::vector<uint8_t> opcodes;
    for (uint8_t opcode : rig.opcodes())
        if (opcode != 0x64 && opcode != 0x63)
            opcodes.push_back(opcode);
    EXPECT_EQ(opcodes, order);
}

struct RefusalCase {
    const char* what;
    std::function<void(CreationRig&)> arrange;
    const char* status;
    const char* reason;
};

// Refusals made before the first Set: nothing is written.
TEST(CreateLogicalDrive, RefusesBeforeAnyWrite)
{
    const RefusalCase cases[] = {
        {"assigned template",
         [](CreationRig& rig) {
             auto record = CreationRig::blankTemplate();
             le16(record, 10, 3);
             rig.bmic->setBlock(0x50, 0, 0, record);
         },
         "ATTR_VALUE_STATUS_FAILURE", "ATTR_VALUE_OPERATION_FAILURE_REASON_NO_DRIVES"},
        {"extended map position beyond the record",
         [](CreationRig& rig) {
             auto record = CreationRig::blankTemplate();
             le16(record, 250, 1020);
             rig.bmic->setBlock(0x50, 0, 0, record);
         },
         "ATTR_VALUE_STATUS_FAILURE", "ATTR_VALUE_OPERATION_FAILURE_REASON_UNKNOWN_ERROR"},
        {"spare map position beyond the record",
         [](CreationRig& rig) {
             auto record = CreationRig::blankTemplate();
             le16(record, 252, 1010);
             rig.bmic->setBlock(0x50, 0, 0, record);
         },
         "ATTR_VALUE_STATUS_FAILURE", "ATTR_VALUE_OPERATION_FAILURE_REASON_UNKNOWN_ERROR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CreationRig rig(129);
        c.arrange(rig);
        auto array = rig.dataArray({0, 1, 2}, {4});
        const auto result = rig.create(array, Raid5);
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), c.status);
        EXPECT_EQ(result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"), c.reason);
        EXPECT_TRUE(rig.sent(0x51).empty());
        EXPECT_FALSE(result.hasAttribute("ATTR_NAME_DRIVE_NUMBER"));
    }
}

// A caching RAID 5 drive's stripe follows the safe full-stripe rule; with
// fewer than two data drives the rule does not apply and the sensed
// stripe stays.
TEST(CreateLogicalDrive, CachingRaid5StripeBySafeFullStripeSize)
{
    struct Case {
        std::initializer_list<unsigned> drives;
        uint16_t stripe;
    };
    for (const Case& c : {Case{{0, 1, 2}, 64}, Case{{0, 1, 2, 3}, 32}, Case{{0, 1, 2, 3, 4, 5}, 16}}) {
        CreationRig rig;
        rig.says({{"ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE", "128"}});
        auto record = CreationRig::blankTemplate();
        le16(record, 50, 96);
        rig.bmic->setBlock(0x50, 0, 0, record);
        auto array = rig.dataArray(c.drives, {}, {}, 600000000);
        rig.create(array, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"}, {"ATTR_NAME_USEABLE_BLOCKS", "40000000"}}, true);
        const auto written = rig.written();
        ASSERT_EQ(written.count(0), 1u) << c.stripe;
        EXPECT_EQ(le16At(written.at(0), 50), c.stripe);
        EXPECT_EQ(written.at(0)[73] & 2, 2); // hidden
        EXPECT_EQ(written.at(0)[87] & 4, 4); // caching drive
    }
    // One data drive: the rule is skipped (it would double without end);
    // RAID 5 over one drive then has no size.
    CreationRig rig;
    rig.says({{"ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE", "128"}});
    auto array = rig.dataArray({0}, {}, {}, 600000000);
    const auto result =
        rig.create(array, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"}, {"ATTR_NAME_USEABLE_BLOCKS", "40000000"}}, true);
    EXPECT_EQ(result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"),
              "ATTR_VALUE_OPERATION_FAILURE_REASON_SIZE_TOO_BIG");
}

} // namespace
