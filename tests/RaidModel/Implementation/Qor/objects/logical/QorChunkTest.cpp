// Chunks with the firmware's partition information, the lookup of a
// drive by its firmware-API address and the placeholder of a missing
// member.
#include "RaidModel/Implementation/Qor/objects/logical/QorChunk.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorMemberDrives.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/logical/BasicLogicalDrive.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/writers/XMLWriter.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>

namespace QorTest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Returns what writeTo produced for the object as a string. A pointer that is still null after the
// call becomes an empty string, because building a std::string from a null pointer is undefined.
std::string written(const RaidObject& object)
{
    char* text = nullptr;
    XMLWriter writer(&text);
    object.writeTo(&writer);
    return text == nullptr ? std::string() : text;
}

// Each test gets its own small tree: adapter 0 holds channel 1 with one hard drive, and logical
// drive 0 beside the channel. The raw pointers are handles into that tree; the adapter is the only
// object held by a smart pointer.
class QorChunkTest : public ::testing::Test {
protected:
    QorChunkTest()
    {
        adapter->getAddr().setAdapterID(0);
        channel = new Channel(adapter.get(), 1, CHANNEL_TYPE_SCSI, static_cast<EnumSpeed>(0));
        adapter->addChild(channel);
        char vendor[] = "SIMDISK";
        char empty[] = "";
        // Device id 131077 packs a target and a LUN into one number: 2 * 65536 + 5, so LUN 2 of
        // target 5. DriveIsFoundByBusTargetAndLun relies on this value.
        drive = new HardDrive(adapter.get(), channel, 131077, 1000, PD_STATE_READY, vendor, empty, empty, empty,
                              false, static_cast<EnumHardDriveCacheMode>(0), false, false, false, empty, false);
        channel->addChild(drive);
        logical = new BasicLogicalDrive(adapter.get(), nullptr, 0, LD_STATE_OPTIMAL, RAID_5, 100, 0, false,
                                        LD_CACHE_NOT_SUPPORTED, false, false);
        adapter->addChild(logical);
    }
    // Removes the children while the adapter still exists; channel, drive and logical must not be
    // used after this.
    ~QorChunkTest() override { adapter->deleteAllChildren(); }

    // The default initialiser runs before the constructor body, which already dereferences the
    // adapter in its first statement.
    std::unique_ptr<Adapter> adapter = std::make_unique<Adapter>();
    Channel* channel = nullptr;
    HardDrive* drive = nullptr;
    BasicLogicalDrive* logical = nullptr;
};

// The partition type can override the state handed to the constructor. Types 2, 4, 5 and 7 give
// inconsistent, even over a given rebuilding state (the row for 7), and type 3 turns present into
// rebuilding. The rows for 6 and 1 come out with the state they were given.
TEST_F(QorChunkTest, PartitionTypeDecidesTheStateOfTheChunk)
{
    const struct {
        uint32_t type;
        EnumChunkState given;
        EnumChunkState state;
    } rows[] = {
        {4, CHUNK_STATE_PRESENT, CHUNK_STATE_INCONSISTENT}, {2, CHUNK_STATE_PRESENT, CHUNK_STATE_INCONSISTENT},
        {5, CHUNK_STATE_PRESENT, CHUNK_STATE_INCONSISTENT}, {7, CHUNK_STATE_REBUILDING, CHUNK_STATE_INCONSISTENT},
        {3, CHUNK_STATE_PRESENT, CHUNK_STATE_REBUILDING},   {6, CHUNK_STATE_PRESENT, CHUNK_STATE_PRESENT},
        {1, CHUNK_STATE_REBUILDING, CHUNK_STATE_REBUILDING},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        FSA_PARTITION_INFO info{};
        info.partitionType = row.type;
        // After the chunk type come the group (0), the given state, the position in the group (0)
        // and the group size (3); 10 and 20 are the start sector and the sector count.
        QorChunk chunk(&info, drive, logical, 10, 20, CHUNK_TYPE_LOGICAL_MEMBER, 0, row.given, 0, 3);
        EXPECT_EQ(chunk.getChunkState(), row.state);
        EXPECT_TRUE(chunk.isInstanceOf("QorChunk"));
        EXPECT_TRUE(chunk.isInstanceOf("Chunk"));
        EXPECT_STREQ(chunk.typeName(), "QorChunk");
    }
    // With no partition information there is nothing to override the given state, so rebuilding
    // stays.
    QorChunk without(nullptr, drive, logical, 10, 20, CHUNK_TYPE_LOGICAL_MEMBER, 0, CHUNK_STATE_REBUILDING, 0, 3);
    EXPECT_EQ(without.getChunkState(), CHUNK_STATE_REBUILDING);
}

// The name must match completely and in the same case: a plural, a longer name and the bare prefix
// "Qor" are all refused. Empty and null names answer false instead of failing.
TEST_F(QorChunkTest, ClassTestTakesOnlyWholeNamesOfItsClasses)
{
    QorChunk chunk(nullptr, drive, logical, 10, 20, CHUNK_TYPE_LOGICAL_MEMBER, 0, CHUNK_STATE_PRESENT, 0, 3);
    const struct {
        const char* name;
        bool is;
    } rows[] = {
        {"QorChunk", true},  {"Chunk", true},      {"RaidObject", true}, {"Serializable", true},
        {"Channel", false},  {"Chunks", false},    {"chunk", false},     {"QorChunkX", false},
        {"Qor", false},      {"", false},          {nullptr, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name != nullptr ? row.name : "(none)");
        EXPECT_EQ(chunk.isInstanceOf(row.name), row.is);
    }
}

TEST_F(QorChunkTest, FirmwareFieldsAreWrittenAfterTheChunksOwn)
{
    // Without partition information the firmware attributes are still written, as zeros and false,
    // so a reader of the output finds the same set of names for either kind of chunk.
    QorChunk plain(nullptr, drive, logical, 10, 20, CHUNK_TYPE_LOGICAL_MEMBER, 0, CHUNK_STATE_PRESENT, 0, 3);
    const std::string zeros = written(plain);
    for (const char* attribute :
         {"fsaPartitionType=\"0\"", "fsaPrimaryContainerType=\"0\"", "fsaPrimaryContainerNum=\"0\"",
          "fsaSecondaryContainerType=\"0\"", "fsaSecondaryContainerNum=\"0\"", "fsaReadOnly=\"false\"",
          "fsaMirrorSlaveSpace=\"false\"", "fsaBadBlockCount=\"0\""})
        EXPECT_THAT(zeros, HasSubstr(attribute));
    EXPECT_THAT(zeros, HasSubstr("startSector=\"10\""));

    FSA_PARTITION_INFO info{};
    info.partitionType = 1;
    info.containerType = 4;
    info.owner.containerNumber = 7;
    info.containerType2 = 1;
    info.owner2.containerNumber = 9;
    info.partitionReadOnly = 1;
    // The flag is a number in the record but a boolean in the output: 5 has to appear as "true",
    // not as "5".
    info.isNotFirstMember = 5;
    // This field is what the output calls fsaBadBlockCount and what getBadBlockCount returns.
    info.partitionExtra = 42;
    QorChunk chunk(&info, drive, logical, 10, 20, CHUNK_TYPE_LOGICAL_MEMBER, 0, CHUNK_STATE_PRESENT, 0, 3);
    const std::string text = written(chunk);
    for (const char* attribute :
         {"fsaPartitionType=\"1\"", "fsaPrimaryContainerType=\"4\"", "fsaPrimaryContainerNum=\"7\"",
          "fsaSecondaryContainerType=\"1\"", "fsaSecondaryContainerNum=\"9\"", "fsaReadOnly=\"true\"",
          "fsaMirrorSlaveSpace=\"true\"", "fsaBadBlockCount=\"42\""})
        EXPECT_THAT(text, HasSubstr(attribute));
    // A missing fsaPartitionType would give npos and pass this comparison, but the loop above has
    // already required it.
    EXPECT_LT(text.find("startSector"), text.find("fsaPartitionType"));

    char* user = nullptr;
    XMLWriter writer(&user);
    // writeToXML is a separate path from writeTo, and the firmware fields must stay out of its
    // output.
    chunk.writeToXML(&writer);
    ASSERT_NE(user, nullptr);
    EXPECT_THAT(std::string(user), Not(HasSubstr("fsaPartitionType")));
}

TEST_F(QorChunkTest, CopyTakesGeometryGroupAndFirmwareFieldsWithNewLinks)
{
    FSA_PARTITION_INFO info{};
    info.partitionType = 3;
    info.partitionExtra = 8;
    // Type 3 makes this chunk rebuilding although present is passed in, so the state check on the
    // copy shows that the resulting state is taken over, not the constructor argument.
    QorChunk source(&info, drive, logical, 64, 128, CHUNK_TYPE_LOGICAL_MEMBER, 2, CHUNK_STATE_PRESENT, 1, 4);
    char vendor[] = "OTHER";
    char empty[] = "";
    auto* other = new HardDrive(adapter.get(), channel, 5, 1000, PD_STATE_READY, vendor, empty, empty, empty, false,
                                static_cast<EnumHardDriveCacheMode>(0), false, false, false, empty, false);
    channel->addChild(other);
    // The last two arguments are the new links, consumer and then provider. They replace the
    // source's links even when null: the copy has no consumer although the source belongs to a
    // logical drive.
    QorChunk copy(nullptr, &source, nullptr, other);
    EXPECT_EQ(copy.getProvider(), other);
    EXPECT_EQ(copy.getConsumer(), nullptr);
    EXPECT_EQ(copy.getStartSector(), 64u);
    EXPECT_EQ(copy.getNumSector(), 128u);
    EXPECT_EQ(copy.getGroup(), 2u);
    EXPECT_EQ(copy.getGroupPosition(), 1u);
    EXPECT_EQ(copy.getGroupSize(), 4u);
    EXPECT_EQ(copy.getChunkState(), CHUNK_STATE_REBUILDING);
    EXPECT_EQ(copy.getAddr().getChannelID(), source.getAddr().getChannelID());
    EXPECT_EQ(copy.getAddr().getDeviceID(), source.getAddr().getDeviceID());
    EXPECT_EQ(copy.getBadBlockCount(), 8u);
}

TEST_F(QorChunkTest, DriveIsFoundByBusTargetAndLun)
{
    FSA_STORAGE_DEVICE device{};
    device.bus = 1;
    device.target = 5;
    device.lun = 2;
    EXPECT_EQ(qorFsaDeviceId(5, 2), 131077u);
    EXPECT_EQ(getHardDriveFromFsa(adapter.get(), device), drive);
    // LUN 0 of target 5 makes device id 5, which no drive in this tree has, so the LUN must take
    // part in the lookup.
    device.lun = 0;
    EXPECT_EQ(getHardDriveFromFsa(adapter.get(), device), nullptr);
    // The channel itself is found at no device id, and it is no drive.
    device.bus = 7;
    EXPECT_EQ(getHardDriveFromFsa(adapter.get(), device), nullptr);
}

// The placeholder is a failed drive of size 0 with the vendor "*MISSING*". It goes below channel 0
// when that exists; otherwise a channel with id 0xFFFFFFFF is made for it, and the fixture's
// channel 1 is not used instead.
TEST_F(QorChunkTest, PlaceholderJoinsAnExistingChannelOrANewOne)
{
    Channel* zero = new Channel(adapter.get(), 0, CHANNEL_TYPE_SCSI, static_cast<EnumSpeed>(0));
    adapter->addChild(zero);
    Addr address(0, Addr::Unset, Addr::Unset, 0xFFFFFFFF, 9, Addr::UnsetChunk, Addr::Unset, Addr::Unset);
    HardDrive* missing = addDeadHardDrive(adapter.get(), address);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getParent(), zero);
    EXPECT_STREQ(missing->getVendor(), "*MISSING*");
    EXPECT_EQ(missing->getState(), PD_STATE_FAILED);
    EXPECT_EQ(missing->getSize(), 0u);
    EXPECT_EQ(missing->getAddr().getDeviceID(), 9u);
    EXPECT_EQ(address.getChannelID(), 0u);
    // The 9 becomes the device id of the new drive only; the caller's address still has its device
    // id unset after the call.
    EXPECT_EQ(address.getDeviceID(), Addr::Unset);

    // Takes channel 0 out together with the first placeholder, so neither zero nor missing may be
    // used from here on.
    adapter->deleteChild(zero);
    Addr again(0, Addr::Unset, Addr::Unset, 0xFFFFFFFF, 9, Addr::UnsetChunk, Addr::Unset, Addr::Unset);
    HardDrive* second = addDeadHardDrive(adapter.get(), again);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->getParent(), nullptr);
    EXPECT_TRUE(second->getParent()->isInstanceOf("Channel"));
    EXPECT_EQ(second->getParent()->getAddr().getChannelID(), 0xFFFFFFFFu);
}

} // namespace
} // namespace QorTest
