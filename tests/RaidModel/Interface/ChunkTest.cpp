// Chunks: their addresses from their providers, their links, their two
// attribute sets and their reader.
#include "tests/RaidModel/Interface/DeviceFixtures.h"
#include "tests/RaidModel/Interface/XmlFixture.h"

#include "RaidModel/Interface/objects/logical/BasicLogicalDrive.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Chunk, ADriveProviderGivesTheAddressAndOnlyAConsumerTurnsItOnline)
{
    FlagController controller(0);
    HardDrive* drive = controller.addDrive(controller.addSASChannel(3), 5, 1000);
    LogicalDrive consumer(&controller, 1);
    // With a null consumer the chunk merely describes space, so the drive stays ready. The start
    // sector, 10, also becomes the chunk ID in the address.
    Chunk unused(drive, nullptr, 10, 20, CHUNK_TYPE_LOGICAL_MEMBER, 0, CHUNK_STATE_PRESENT, 0, 0);
    EXPECT_EQ(drive->getState(), PD_STATE_READY);
    EXPECT_EQ(unused.getAddr().getChannelID(), 3u);
    EXPECT_EQ(unused.getAddr().getDeviceID(), 5u);
    EXPECT_EQ(unused.getAddr().getChunkID(), 10u);

    drive->setStateProperty(PD_STATE_FAILED);
    // Gaining a consumer must not hide a failure: only the ready drive further down goes online,
    // the failed one keeps its state.
    Chunk onFailed(drive, &consumer, 0, 1, CHUNK_TYPE_LOGICAL_MEMBER, 0, CHUNK_STATE_PRESENT, 0, 0);
    EXPECT_EQ(drive->getState(), PD_STATE_FAILED);
    drive->setStateProperty(PD_STATE_READY);
    Chunk used(drive, &consumer, 0, 1, CHUNK_TYPE_LOGICAL_MEMBER, 0, CHUNK_STATE_PRESENT, 0, 0);
    EXPECT_EQ(drive->getState(), PD_STATE_ONLINE);

    // Here the provider is itself a logical drive, so the address carries its logical drive ID, 1,
    // and the device ID stays unset.
    Chunk onLogical(&consumer, nullptr, 0, 1, CHUNK_TYPE_LOGICAL_MEMBER, 0, CHUNK_STATE_PRESENT, 0,
                    0);
    EXPECT_EQ(onLogical.getAddr().getLogicalDriveID(), 1u);
    EXPECT_EQ(onLogical.getAddr().getDeviceID(), Addr::Unset);
    EXPECT_EQ(onLogical.getProviderLogical(), &consumer);
    // A chunk holds its two kinds of provider side by side. Setting a drive leaves the logical
    // provider in place, so neither getter alone tells which one was set last.
    onLogical.setProvider(drive);
    EXPECT_EQ(onLogical.getProviderLogical(), &consumer);
    EXPECT_EQ(onLogical.getProviderHardDrive(), drive);
}

TEST(Chunk, EqualityIsByExtentReservedAndGroup)
{
    Chunk a(0, 1, 100, 50, 0, 2, CHUNK_TYPE_LOGICAL_MEMBER, CHUNK_STATE_PRESENT, 0, 0);
    // Address, chunk type, state and the last two values all differ from the first chunk; start
    // 100, count 50, reserved 0 and group 2 agree, and only those decide equality.
    Chunk b(7, 8, 100, 50, 0, 2, CHUNK_TYPE_SPARE_ASSIGNMENT, CHUNK_STATE_REBUILDING, 1, 1);
    EXPECT_TRUE(a == b);
    b.setGroup(3);
    EXPECT_TRUE(a != b);
}

TEST(Chunk, FullTreeWritesExtentTwiceAndUnsetGroupFieldsNot)
{
    FlagController controller(0);
    auto* logical = new BasicLogicalDrive(&controller, nullptr, 2, LD_STATE_OPTIMAL, RAID_1, 0, 0,
                                          false, LD_CACHE_OFF, false, false);
    controller.addChild(logical);
    HardDrive* drive = controller.addDrive(controller.addSASChannel(0), 1, 1000);
    // Start 128, count 64 and group 4 should each appear under two names in the full tree:
    // startSector and startBlock, numSectors and numBlocks, group and groupNum.
    auto* chunk = new Chunk(drive, logical, 128, 64, CHUNK_TYPE_LOGICAL_MEMBER, 4,
                            CHUNK_STATE_PRESENT, UnsetValue, UnsetValue);
    logical->addChild(chunk);
    std::string full = fullTree(*chunk);
    EXPECT_NE(full.find(" consumerLogicalID=\"2\" startSector=\"128\" numSectors=\"64\" "
                        "reserved=\"0\" group=\"4\" chunkType=\"0\" chunkState=\"0\" "
                        "startBlock=\"128\" numBlocks=\"64\" groupNum=\"4\""),
              std::string::npos)
        << full;

    // The user configuration locates the chunk by its drive's position.
    EXPECT_EQ(userTree(*chunk).find("enclosureID"), std::string::npos);
    // Slot and enclosure are written independently: with only the slot set, slotID appears and
    // enclosureID is still left out.
    drive->setSlotID(6);
    std::string user = userTree(*chunk);
    EXPECT_EQ(user.find("enclosureID"), std::string::npos);
    EXPECT_NE(user.find(" slotID=\"6\""), std::string::npos);
    EXPECT_EQ(user.find("startSector"), std::string::npos);
}

TEST(Chunk, FindsItsDriveByAddressUnderItsController)
{
    FlagController controller(3);
    HardDrive* drive = controller.addDrive(controller.addSASChannel(1), 2, 1000);
    auto* logical = new BasicLogicalDrive(&controller, nullptr, 0, LD_STATE_OPTIMAL, RAID_0, 0, 0,
                                          false, LD_CACHE_OFF, false, false);
    controller.addChild(logical);
    // This chunk knows its drive only as channel 1, device 2, with no pointer to it. The drive has
    // to be looked up from the controller.
    auto* byAddress = new Chunk(1, 2, 0, 10, 0, 0, CHUNK_TYPE_LOGICAL_MEMBER, CHUNK_STATE_PRESENT,
                                0, 0);
    // The lookup climbs from the chunk through its parents, so the chunk must be in the tree
    // before it is asked for its drive.
    logical->addChild(byAddress);
    EXPECT_EQ(byAddress->getPhysicalDevice(), drive);
    // The same address without a parent leads to no controller, and the result is null, which
    // callers have to expect.
    Chunk detached(1, 2, 0, 10, 0, 0, CHUNK_TYPE_LOGICAL_MEMBER, CHUNK_STATE_PRESENT, 0, 0);
    EXPECT_EQ(detached.getPhysicalDevice(), nullptr);
}

TEST(Chunk, ReaderTakesSavedPositionAndIgnoresTheSecondNames)
{
    // The second names contradict the first on purpose: startBlock is 1 against startSector 300,
    // and groupNum is 9 with no group given. The sector count is 2 to the power 53, too large for
    // 32 bits, so it must be read at full width.
    XmlText text("<Chunk channelID=\"1\" deviceID=\"2\" chunkID=\"300\" startSector=\"300\" "
                 "numSectors=\"9007199254740992\" startBlock=\"1\" groupNum=\"9\" "
                 "chunkType=\"3\" slotID=\"4\"/>");
    Chunk chunk(nullptr, nullptr, text.start());
    EXPECT_EQ(chunk.getStartSector(), 300u);
    EXPECT_EQ(chunk.getNumSector(), 9007199254740992ULL);
    // The group falls back to 0, not to the 9 under groupNum.
    EXPECT_EQ(chunk.getGroup(), 0u);
    EXPECT_EQ(chunk.getChunkType(), CHUNK_TYPE_SPARE_ASSIGNMENT);
    EXPECT_EQ(chunk.getSlotID(), 4u);
    // Positions absent from the text read as UnsetId and not as 0, which could be a real
    // enclosure.
    EXPECT_EQ(chunk.getEnclosureID(), UnsetId);
    EXPECT_EQ(chunk.getGroupPosition(), UnsetId);
}

}  // namespace
