// The free extents of a drive and the holes between its chunks.
#include "tests/RaidModel/Interface/DeviceFixtures.h"

#include "RaidModel/Interface/objects/logical/BasicLogicalDrive.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/records/physical/FreeSpace.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using Extent = std::pair<unsigned long long, unsigned long long>;

// Keeps the list's own order, so the comparisons below also check the order of the extents.
std::vector<Extent> extentsOf(const FreeSpaceVector& list)
{
    std::vector<Extent> out;
    for (const FreeSpace& extent : list.getExtents())
        out.emplace_back(extent.startSector, extent.numSectors);
    return out;
}

// One run: a list of `size` blocks loses each used range in turn, and must end with these extents
// and this largest one. Every pair is a start and a count, not a start and an end.
struct SubtractCase {
    const char* what;
    unsigned long long size;
    std::vector<Extent> used;
    std::vector<Extent> extents;
    Extent largest;
};

TEST(FreeSpaceVector, SubtractsUsedRanges)
{
    // The split case runs so: taking (0, 100) from 1000 blocks leaves (100, 900), then taking
    // (200, 100) leaves (100, 100) and (300, 700). For the range past the end, 900 plus the
    // largest 64-bit count wraps to 899, so the end has to be limited to the extent instead of
    // being added up blindly.
    const SubtractCase cases[] = {
        {"fresh list", 1000, {}, {{0, 1000}}, {0, 1000}},
        {"used beginning", 1000, {{0, 100}}, {{100, 900}}, {100, 900}},
        {"used middle splits", 1000, {{0, 100}, {200, 100}}, {{100, 100}, {300, 700}}, {300, 700}},
        {"exact cover leaves an empty slot", 1000, {{0, 1000}}, {{0, 0}}, {0, 0}},
        {"count 0 changes nothing", 1000, {{0, 0}}, {{0, 1000}}, {0, 1000}},
        {"range past the end", 1000, {{900, ~0ULL}}, {{0, 900}}, {0, 900}},
        {"equal extents keep the first", 300, {{100, 100}}, {{0, 100}, {200, 100}}, {0, 100}},
    };
    for (const SubtractCase& c : cases) {
        SCOPED_TRACE(c.what);
        FreeSpaceVector list;
        // The size has to be set first, since it creates the one extent that the ranges are taken
        // from.
        list.SetNumSectors(c.size);
        for (const Extent& range : c.used)
            list.SubtractUsedSpace(range.first, range.second);
        EXPECT_EQ(extentsOf(list), c.extents);
        EXPECT_EQ(Extent(list.getLargestStartSector(), list.getLargestNumSectors()), c.largest);
    }
}

TEST(FreeSpaceVector, FindsTheBestFittingExtent)
{
    FreeSpaceVector list;
    list.SetNumSectors(1000);
    list.SubtractUsedSpace(0, 100);
    list.SubtractUsedSpace(200, 100);  // (100, 100) and (300, 700)
    struct Case {
        unsigned long long wanted;
        Extent found;
    };
    // The smallest extent that is large enough wins: 100 fits (100, 100) exactly, 101 needs (300,
    // 700). Nothing holds 800, which gives zeros, and a wish of 0 asks for the largest.
    for (const Case& c : {Case{50, {100, 100}}, Case{100, {100, 100}}, Case{101, {300, 700}},
                          Case{800, {0, 0}}, Case{0, {300, 700}}}) {
        // The start begins with a value no extent has, so a result of (0, 0) shows that it was
        // overwritten. The count goes in as the wish and comes out as the size found.
        unsigned long long start = 12345;
        unsigned long long count = c.wanted;
        list.FindAdequate(start, count);
        EXPECT_EQ(Extent(start, count), c.found) << "wanted " << c.wanted;
    }
}

TEST(FreeSpaceVector, AnUnsizedExtentIsNeverChosen)
{
    FreeSpaceVector list;
    unsigned long long start = 0;
    unsigned long long count = 10;
    list.FindAdequate(start, count);
    // A count of 0 is the sign that nothing was found; the start alone cannot tell, since 0 is
    // also a valid start.
    EXPECT_EQ(count, 0u);
}

class DriveSpace : public ::testing::Test {
protected:
    FlagController controller{0};
    // This initialiser uses the controller, which must therefore stay declared above it.
    Channel* channel = controller.addSASChannel(2);

    HardDrive* drive(unsigned long long size) { return controller.addDrive(channel, 5, size); }
};

TEST_F(DriveSpace, InitFreeSpaceTakesOutReservedAreasAndChunks)
{
    struct Case {
        const char* what;
        uint32_t reservedStart;
        uint32_t reservedEnd;
        unsigned long long size;
        std::vector<Extent> chunks;
        std::vector<Extent> extents;
    };
    // In the worked example the reserved areas leave blocks 64 to 871. The chunk takes 100 to 299,
    // so 36 blocks remain from 64 and 572 from 300. An end area larger than the drive is left out
    // of account, where subtracting it would wrap below zero.
    const Case cases[] = {
        {"worked example", 64, 128, 1000, {{100, 200}}, {{64, 36}, {300, 572}}},
        {"end area larger than the drive", 0, 2000, 1000, {}, {{0, 1000}}},
        {"no reserved areas", 0, 0, 1000, {{0, 1000}}, {{0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reserved sizes belong to the controller, so each case gets its own and nothing
        // carries over.
        FlagController host(1);
        host.setReservedInBeginning(c.reservedStart);
        host.setReservedInEnd(c.reservedEnd);
        HardDrive* hd = host.addDrive(host.addSASChannel(0), 3, c.size);
        for (const Extent& chunk : c.chunks)
            hd->addChild(new Chunk(hd, nullptr, chunk.first, chunk.second,
                                   CHUNK_TYPE_LOGICAL_MEMBER, 0, CHUNK_STATE_PRESENT, 0, 0));
        // The chunks have to be below the drive by now: the free space is computed from them at
        // this call and not as they are added.
        hd->InitFreeSpace(0);
        EXPECT_EQ(extentsOf(hd->getFreeSpace()), c.extents);
    }
}

TEST_F(DriveSpace, RepeatedInitFreeSpaceStartsFromTheWholeDrive)
{
    HardDrive* hd = drive(1000);
    auto* chunk = new Chunk(hd, nullptr, 200, 100, CHUNK_TYPE_LOGICAL_MEMBER, 0,
                            CHUNK_STATE_PRESENT, 0, 0);
    hd->addChild(chunk);
    hd->InitFreeSpace(0);
    hd->deleteChild(chunk);
    // Starting from the earlier result would leave blocks 200 to 299 marked as used although their
    // chunk is gone.
    hd->InitFreeSpace(0);
    EXPECT_EQ(extentsOf(hd->getFreeSpace()), (std::vector<Extent>{{0, 1000}}));
}

TEST_F(DriveSpace, FrameworkFamilyIgnoresTheFreeExtentChunkOfAnUnassignedDrive)
{
    FlagController host(1, true);
    HardDrive* hd = host.addDrive(host.addSASChannel(0), 3, 1000);
    // The chunk covers the whole drive, so counting it as used would leave no free space at all.
    // Its type marks it as a description of free space.
    hd->addChild(new Chunk(hd, nullptr, 0, 1000, CHUNK_TYPE_UNASSIGNED_FREE, 0,
                           CHUNK_STATE_PRESENT, 0, 0));
    hd->InitFreeSpace(0);
    EXPECT_EQ(extentsOf(hd->getFreeSpace()), (std::vector<Extent>{{0, 1000}}));
}

// Holes of a drive whose chunks are members of a logical drive. A chunk
// occupies [start, start + count): the hole after it begins at
// start + count, and the first hole at block 0.
TEST_F(DriveSpace, HolesBetweenChunksLoseNoBlock)
{
    struct Case {
        const char* what;
        unsigned long long size;
        std::vector<Extent> chunks;
        std::vector<Extent> holes;
    };
    // With chunks (0, 100) and (100, 50) the next free block is 150, which leaves 1000 - 150 =
    // 850. No zero-length hole may appear between the two, nor after a chunk that ends on the last
    // block.
    const Case cases[] = {
        {"no chunks", 1000, {}, {{0, 1000}}},
        {"chunk at the start", 1000, {{0, 100}}, {{100, 900}}},
        {"chunk in the middle", 1000, {{500, 100}}, {{0, 500}, {600, 400}}},
        {"adjacent chunks", 1000, {{0, 100}, {100, 50}}, {{150, 850}}},
        {"last block free", 1000, {{0, 999}}, {{999, 1}}},
        {"drive full", 1000, {{0, 1000}}, {}},
        {"empty drive", 0, {}, {}},
        {"one-block drive", 1, {}, {{0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlagController host(1);
        HardDrive* hd = host.addDrive(host.addSASChannel(4), 3, c.size);
        auto* logical = new BasicLogicalDrive(&host, nullptr, 0, LD_STATE_OPTIMAL, RAID_0, 0, 0,
                                              false, LD_CACHE_OFF, false, false);
        host.addChild(logical);
        for (const Extent& chunk : c.chunks) {
            auto* member = new Chunk(hd, logical, chunk.first, chunk.second,
                                     CHUNK_TYPE_LOGICAL_MEMBER, 0, CHUNK_STATE_PRESENT, 0, 0);
            logical->addChild(member);
            // The drive gets a copy, so that no chunk hangs in two trees that both delete their
            // children.
            hd->addChild(new Chunk(*member));
        }
        // The holes can be found from the chunks of the logical drives or from the drive's own.
        // Both trees hold the same extents here, so both ways must agree.
        for (bool ownChunks : {false, true}) {
            std::vector<Chunk*> holes = ownChunks ? hd->enumerateHolesFromHarddisk()
                                                  : hd->enumerateHoles();
            std::vector<Extent> found;
            for (Chunk* hole : holes) {
                found.emplace_back(hole->getStartSector(), hole->getNumSector());
                EXPECT_EQ(hole->getAddr().getChannelID(), 4u);
                EXPECT_EQ(hole->getAddr().getDeviceID(), 3u);
                // The holes are new objects that belong to the caller.
                delete hole;
            }
            EXPECT_EQ(found, c.holes) << (ownChunks ? "own chunks" : "logical-drive chunks");
        }
    }
}

TEST_F(DriveSpace, LargestHoleIsTheFirstOfTheLargest)
{
    HardDrive* hd = drive(1000);
    // Blocks 400 to 599 are taken, which leaves two holes of 400 blocks, at 0 and at 600. The tie
    // goes to the first.
    hd->addChild(new Chunk(hd, nullptr, 400, 200, CHUNK_TYPE_LOGICAL_MEMBER, 0,
                           CHUNK_STATE_PRESENT, 0, 0));
    std::unique_ptr<Chunk> largest(hd->getLargestHoleToCreateLogical());
    ASSERT_NE(largest, nullptr);
    EXPECT_EQ(largest->getStartSector(), 0u);
    EXPECT_EQ(largest->getNumSector(), 400u);

    HardDrive* empty = controller.addDrive(channel, 6, 0);
    // A drive without any hole gives null, so the result needs a check before use.
    EXPECT_EQ(empty->getLargestHole(), nullptr);
}

}  // namespace
