// The array: its per-level flags, its element, and the linking of the
// chunks it reads to the drives that provide them.
#include "tests/RaidModel/Interface/DeviceFixtures.h"
#include "tests/RaidModel/Interface/XmlFixture.h"

#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/logical/BasicLogicalDrive.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Builds an array from the element at which the text starts. A null controller is accepted for an
// element without chunks; after reading chunks the caller deletes them with deleteAllChildren.
std::unique_ptr<Array> readArray(Adapter* controller, XmlText& text)
{
    return std::make_unique<Array>(controller, text.start());
}

TEST(Array, WritesDefaultsAndOnlyTheFlagsThatAreSet)
{
    Array array;
    std::string full = fullTree(array);
    EXPECT_NE(full.find(" size=\"0\" freeSpace=\"0\" nestedLevel=\"0\" stripeSize=\"0\" "
                        "totalSize=\"0\" blockSize=\"Not Applicable\""),
              std::string::npos)
        << full;
    EXPECT_NE(full.find(" accelarationMode=\"true\""), std::string::npos);
    EXPECT_EQ(full.find("feat"), std::string::npos);
    EXPECT_EQ(userTree(array).find("totalSize"), std::string::npos);

    array.setRaidLevelFeature(RAID_6, 1);
    // 24 and -1 lie outside the levels the array keeps flags for. Setting them must change
    // nothing, and asking for 24 gives 0.
    array.setRaidLevelFeature(static_cast<EnumRaidLevel>(24), 1);
    array.setRaidLevelFeature(static_cast<EnumRaidLevel>(-1), 1);
    EXPECT_EQ(array.getRaidLevelFeature(static_cast<EnumRaidLevel>(24)), 0);
    full = fullTree(array);
    EXPECT_NE(full.find(" featRaid6Support=\"1\""), std::string::npos);
    // The first and last hit being the same place means "feat" occurs exactly once, so neither
    // out-of-range call switched on another flag.
    EXPECT_EQ(full.find("feat"), full.rfind("feat"));
}

TEST(Array, ReadsItsTextsSizesAndFlags)
{
    XmlText text("<Array arrayID=\"2\" size=\"99\" stripeSize=\"256\" arrayName=\"data\" "
                 "unalignedLogicals=\"No\" unUsedSpace=\"1024\" spareCount=\"3\" "
                 "featRaid6Support=\"1\" accelarationMode=\"false\"/>");
    auto array = readArray(nullptr, text);
    EXPECT_EQ(array->getAddr().getArrayID(), 2u);
    EXPECT_EQ(array->arrayName, "data");
    EXPECT_EQ(array->unalignedLogicals, "No");
    EXPECT_EQ(array->unUsedSpace, 1024u);
    EXPECT_EQ(array->getSpareCount(), 3u);
    EXPECT_EQ(array->status, "");
    EXPECT_EQ(array->getSize(), 99u);
    EXPECT_EQ(array->getStripeSize(), 256);
    EXPECT_EQ(array->getRaidLevelFeature(RAID_6), 1);
    EXPECT_FALSE(array->accelarationMode);
    // No freeSpace is given, and it isn't derived from size or unUsedSpace either: it stays 0.
    EXPECT_EQ(array->getFreeSpace(), 0u);
}

// Two arrays share one drive: each chunk of the drive is consumed by the
// array whose chunk has its start sector, not by the array read last.
TEST(Array, ChunksLinkToTheDriveExtentWithTheSameStart)
{
    FlagController controller(0);
    HardDrive* drive = controller.addDrive(controller.addSASChannel(1), 4, 10000);
    // The drive's chunks start without a consumer and must be in place before the arrays are read,
    // because reading an array looks for them.
    Chunk* first = new Chunk(drive, nullptr, 0, 1000, CHUNK_TYPE_LOGICAL_MEMBER, 0,
                             CHUNK_STATE_PRESENT, 0, 0);
    Chunk* second = new Chunk(drive, nullptr, 5000, 1000, CHUNK_TYPE_LOGICAL_MEMBER, 0,
                              CHUNK_STATE_PRESENT, 0, 0);
    drive->addChild(first);
    drive->addChild(second);

    // Channel 1 and device 4 lead to the drive, then the start sector picks the chunk: 0 matches
    // `first`, and 5000 in the next text matches `second`.
    XmlText a("<Array arrayID=\"0\"><Chunk channelID=\"1\" deviceID=\"4\" chunkID=\"0\" "
              "startSector=\"0\" numSectors=\"1000\"/></Array>");
    XmlText b("<Array arrayID=\"1\"><Chunk channelID=\"1\" deviceID=\"4\" chunkID=\"5000\" "
              "startSector=\"5000\" numSectors=\"1000\"/></Array>");
    // Declared after the controller, so the arrays are destroyed before the drive their chunks
    // point to.
    auto arrayA = readArray(&controller, a);
    auto arrayB = readArray(&controller, b);
    EXPECT_EQ(first->getProviderArray(), arrayA.get());
    EXPECT_EQ(second->getProviderArray(), arrayB.get());
    EXPECT_EQ(arrayA->getDataHardDrives(), (std::vector<HardDrive*>{drive}));
    EXPECT_EQ(arrayB->getDataHardDrives(), (std::vector<HardDrive*>{drive}));
    // The array keeps its own chunk, read from its element, apart from the drive's chunk. The
    // first points to the drive as provider, the second to the array.
    Chunk* own = static_cast<Chunk*>(arrayA->getChild(0));
    EXPECT_EQ(own->getProviderHardDrive(), drive);
    EXPECT_EQ(own->getAddr().getArrayID(), 0u);

    std::vector<HardDrive*> drives;
    arrayA->setStripeSize(1);
    // Fills the caller's vector, which is empty at this point, and must list the drive just once.
    arrayA->getHardDrives(drives);
    EXPECT_EQ(drives, (std::vector<HardDrive*>{drive}));
    arrayA->deleteAllChildren();
    arrayB->deleteAllChildren();
}

TEST(Array, ChunksOfLogicalDrivesAndOfDrivesNotYetRead)
{
    FlagController controller(0);
    auto* logical = new BasicLogicalDrive(&controller, nullptr, 3, LD_STATE_OPTIMAL, RAID_1, 0, 0,
                                          false, LD_CACHE_OFF, false, false);
    controller.addChild(logical);
    logical->addChild(new Chunk(logical, nullptr, 0, 50, CHUNK_TYPE_LOGICAL_MEMBER, 0,
                                CHUNK_STATE_PRESENT, 0, 0));
    // The first chunk names logical drive 3, which exists, and so makes it a member. The second
    // names device 8, which the controller doesn't have.
    XmlText text("<Array arrayID=\"0\"><Chunk logicalDriveID=\"3\" chunkID=\"0\" "
                 "startSector=\"0\" numSectors=\"50\"/><Chunk channelID=\"0\" deviceID=\"8\" "
                 "chunkID=\"0\" startSector=\"0\"/></Array>");
    auto array = readArray(&controller, text);
    EXPECT_EQ(array->getMemberLogicalDrives(), (std::vector<LogicalDrive*>{logical}));
    ASSERT_EQ(array->getChildCount(), 2u);
    // A chunk whose drive can't be found is still kept as a child, with no provider, so callers
    // must check for null.
    EXPECT_EQ(static_cast<Chunk*>(array->getChild(1))->getProviderHardDrive(), nullptr);
    array->deleteAllChildren();
}

TEST(Array, CopyAndEquality)
{
    FlagController controller(0);
    Array original(&controller, 2, 1000, 100, 1);
    original.setStripeSize(64);
    original.arrayName = "x";
    Array copy(original);
    EXPECT_EQ(copy.getAdapter(), &controller);
    EXPECT_EQ(copy.getStripeSize(), 64);
    EXPECT_EQ(copy.arrayName, "");
    // The copy keeps the adapter but hangs in no tree, so nobody deletes it as a child.
    EXPECT_EQ(copy.getParent(), nullptr);
    copy.setStripeSize(128);
    // Still equal with stripe sizes 128 and 64: equality doesn't look at the stripe size.
    EXPECT_TRUE(copy == original);
}

}  // namespace
