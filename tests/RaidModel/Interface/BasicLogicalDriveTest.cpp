// Logical drives read from configuration XML, nested ones included, with
// their chunks linked to the drives read before them.
#include "tests/RaidModel/Interface/DeviceFixtures.h"
#include "tests/RaidModel/Interface/XmlFixture.h"

#include "RaidModel/Interface/objects/logical/BasicLogicalDrive.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Builds a logical drive from the element at which the text starts. Exceptions from the
// constructor pass through to the caller, which the test of refused sizes relies on.
std::unique_ptr<BasicLogicalDrive> readLogical(Adapter* controller, XmlText& text)
{
    auto drive = std::make_unique<BasicLogicalDrive>(controller, text.start());
    return drive;
}

TEST(BasicLogicalDrive, ReadsAttributesInTheirOrder)
{
    FlagController controller(0);
    struct Case {
        const char* attributes;
        const char* name;
        int32_t sizeUnit;
    };
    // `name` stands before the other name in the first two rows, and the later one replaces it.
    // Units are matched without regard to case: "gb" gives 1 and "TB" gives 2, while a missing
    // unit gives 0.
    const Case cases[] = {
        {"sizeUnit=\"gb\" name=\"a\" logicalName=\"b\"", "b", 1},
        {"sizeUnit=\"TB\" name=\"a\" defaultName=\"c\"", "c", 2},
        {"name=\"a\"", "a", 0},
    };
    for (const Case& c : cases) {
        XmlText text(std::string("<LogicalDrive logicalDriveID=\"4\" ") + c.attributes + "/>");
        auto drive = readLogical(&controller, text);
        EXPECT_STREQ(drive->getName(), c.name);
        EXPECT_EQ(drive->sizeUnit, c.sizeUnit);
        EXPECT_EQ(drive->getAddr().getLogicalDriveID(), 4u);
    }
    XmlText snapshot("<LogicalDrive snapshotType=\"2\" blockSize=\"512\" "
                     "uniqueID=\"00001A2B\" size=\"-1\"/>");
    auto drive = readLogical(&controller, snapshot);
    EXPECT_EQ(drive->snapshotPartnerID, 0u);
    EXPECT_EQ(drive->blockSize, 512u);
    // The ID is read as hexadecimal without a 0x prefix: 00001A2B is 6699.
    EXPECT_EQ(drive->getUniqueID(), 0x1A2Bu);
    // A size of -1 is not refused; it reads as 4294967295, the largest unsigned 32-bit value.
    EXPECT_EQ(drive->size, 0xffffffffULL);
}

TEST(BasicLogicalDrive, NestedDrivesBecomeChildrenWhoseChunksTheOuterConsumes)
{
    FlagController controller(0);
    // Drive 9 holds drives 1 and 2, with an unknown element between them. That element must
    // neither end the reading of drive 9 nor give it its name.
    XmlText text("<LogicalDrive logicalDriveID=\"9\">"
                 "<LogicalDrive logicalDriveID=\"1\"><Chunk logicalDriveID=\"1\" chunkID=\"0\" "
                 "startSector=\"0\" numSectors=\"10\"/></LogicalDrive>"
                 "<Other name=\"ignored\"/>"
                 "<LogicalDrive logicalDriveID=\"2\"/>"
                 "</LogicalDrive>");
    auto outer = readLogical(&controller, text);
    ASSERT_EQ(outer->getSecondLevelLogicalVector().size(), 2u);
    LogicalDrive* nested = outer->getSecondLevelLogicalVector()[0];
    EXPECT_EQ(nested->getAddr().getLogicalDriveID(), 1u);
    EXPECT_EQ(outer->getSecondLevelLogicalVector()[1]->getAddr().getLogicalDriveID(), 2u);
    EXPECT_STREQ(outer->getName(), "");
    Chunk* chunk = static_cast<Chunk*>(nested->getChild(0));
    // The chunk names drive 1, the one it sits in, as its provider, and the enclosing drive 9
    // becomes its consumer. That is how the outer drive can list the chunk as its own although it
    // is a child of the nested drive.
    EXPECT_EQ(chunk->getConsumer(), outer.get());
    EXPECT_EQ(chunk->getProviderLogical(), nested);
    EXPECT_EQ(outer->getLogicalDriveChunk(0), chunk);
    outer->deleteAllChildren();
}

TEST(BasicLogicalDrive, EmptyNestedElementsAndDeepNestingStayBounded)
{
    FlagController controller(0);
    // The nested elements have no attributes and no end tags. Each must still become one drive,
    // and neither may take what follows it as its own content.
    XmlText empty("<LogicalDrive logicalDriveID=\"9\"><LogicalDrive/><LogicalDrive/>"
                  "</LogicalDrive>");
    auto outer = readLogical(&controller, empty);
    EXPECT_EQ(outer->getSecondLevelLogicalVector().size(), 2u);
    outer->deleteAllChildren();

    std::string deep;
    for (int i = 0; i < 200; ++i)
        deep += "<LogicalDrive logicalDriveID=\"" + std::to_string(i) + "\">";
    for (int i = 0; i < 200; ++i)
        deep += "</LogicalDrive>";
    // The reader has to get past all 200 end tags, including those of levels it doesn't build,
    // before the parser can reach this element.
    deep += "<After/>";
    XmlText text(deep);
    auto top = readLogical(&controller, text);
    EXPECT_EQ(top->getAddr().getLogicalDriveID(), 0u);
    unsigned levels = 0;
    // Follows the first nested drive at each step and counts the steps, so the top drive itself
    // isn't counted. 200 elements offer 199 steps, so the limit must not be above that for the
    // check below to hold.
    for (LogicalDrive* level = top.get(); !level->getSecondLevelLogicalVector().empty();
         level = level->getSecondLevelLogicalVector()[0])
        ++levels;
    EXPECT_EQ(levels, BasicLogicalDrive::MaxNestingDepth);
    ASSERT_TRUE(text.parser.parseNext());
    EXPECT_STREQ(text.parser.getTagName(), "After");
    top->deleteAllChildren();
}

TEST(BasicLogicalDrive, ChunksLinkByAddressOrStayOnTheDriveItselfByFamily)
{
    for (bool framework : {false, true}) {
        // A new controller, drive and chunk for each pass, so that a link made in the first pass
        // can't show up in the second.
        FlagController controller(0, framework);
        HardDrive* disk = controller.addDrive(controller.addSASChannel(1), 4, 1000);
        auto* diskChunk = new Chunk(disk, nullptr, 0, 100, CHUNK_TYPE_LOGICAL_MEMBER, 0,
                                    CHUNK_STATE_PRESENT, 0, 0);
        disk->addChild(diskChunk);
        // Both passes read the same text, so only the controller's flag decides how the chunk is
        // linked.
        XmlText text("<LogicalDrive logicalDriveID=\"0\"><Chunk controllerID=\"0\" "
                     "channelID=\"1\" deviceID=\"4\" chunkID=\"0\" startSector=\"0\" "
                     "numSectors=\"100\"/></LogicalDrive>");
        auto logical = readLogical(&controller, text);
        Chunk* chunk = static_cast<Chunk*>(logical->getChild(0));
        // With the flag set, the logical drive is the provider of its own chunk, and the disk's
        // chunk stays without a consumer. Otherwise channel 1, device 4 and start sector 0 find
        // the disk's chunk, which the logical drive then consumes, and getHardDrive can reach the
        // disk.
        if (framework) {
            EXPECT_EQ(chunk->getProvider(), logical.get());
            EXPECT_EQ(chunk->getConsumer(), nullptr);
            EXPECT_EQ(logical->getHardDrive(0), nullptr);
            EXPECT_EQ(diskChunk->getConsumer(), nullptr);
        } else {
            EXPECT_EQ(chunk->getProviderHardDrive(), disk);
            EXPECT_EQ(diskChunk->getConsumer(), logical.get());
            EXPECT_EQ(logical->getHardDrive(0), disk);
        }
        logical->deleteAllChildren();
    }
}

TEST(BasicLogicalDrive, ElementWrittenAndReadBackIsUnchanged)
{
    FlagController controller(0);
    BasicLogicalDrive drive(&controller, nullptr, 3, LD_STATE_DEGRADED, RAID_5, 4096000, 2048000,
                            false, LD_CACHE_ON, true, false);
    // The ampersand has to be escaped when written and restored when read for the texts to match.
    drive.setName("data & logs");
    drive.uniqueID = 0xDEADBEEF;
    drive.snapshotType = 1;
    drive.snapshotPartnerID = 2;
    drive.morphType = static_cast<EnumLDMorphType>(3);
    drive.isTembra = true;
    drive.TembraWCNoBattery = 2;
    drive.pmEnabled = true;
    drive.pmOffTimer = 30;
    drive.blockSize = 4096;
    drive.bootType = BOOT_PRIMARY;
    drive.volumeUniqueID = "vol-1";
    std::string written = fullTree(drive);
    XmlText text(written);
    auto back = readLogical(&controller, text);
    // Most fields were set to values unlike those of a bare drive, so an attribute lost or misread
    // on the way back shows up as a difference.
    EXPECT_EQ(fullTree(*back), written);
}

TEST(BasicLogicalDrive, UserConfigurationSizeIsReadAsTheRequestedSize)
{
    FlagController controller(0);
    BasicLogicalDrive drive(&controller, nullptr, 3, LD_STATE_OPTIMAL, RAID_5, 3000000, 0, false,
                            LD_CACHE_ON, true, false);
    const std::string written = userTree(drive);
    XmlText text(written);
    auto back = readLogical(&controller, text);
    // The size is saved in whole megabytes of 2048 blocks: 3000000 / 2048 is 1464.8, cut to 1464.
    // The 1728 blocks left over are gone after the first writing, but a second one gives 1464
    // again.
    EXPECT_EQ(back->size, 1464u);
    EXPECT_EQ(back->sizeUnit, 0);
    // The data space the saved size stands for, so that the drive written
    // again keeps its size.
    EXPECT_EQ(back->getDataSpace64(), 1464u * 2048u);
    EXPECT_EQ(userTree(*back), written);
}

TEST(BasicLogicalDrive, DataSpaceFollowsTheSavedSizeAndUnitUnlessGiven)
{
    FlagController controller(0);
    struct Case {
        const char* attributes;
        uint64_t dataSpace;
    };
    // A megabyte is 2^11 blocks, a gigabyte 2^21 and a terabyte 2^31, so 3 GB is 6291456 blocks.
    // In the fourth row the given 100 wins over the 14336 that 7 MB would make.
    const Case cases[] = {
        {"size=\"3\" sizeUnit=\"GB\"", 3ull << 21},
        {"size=\"2\" sizeUnit=\"tb\"", 2ull << 31},
        {"size=\"9007199254740981\"", 9007199254740981ull << 11},  // no unit: MB
        {"size=\"7\" dataSpace=\"100\"", 100},                     // given outright
        {"name=\"no size\"", 0},
    };
    for (const Case& c : cases) {
        XmlText text(std::string("<LogicalDrive logicalDriveID=\"1\" ") + c.attributes + "/>");
        EXPECT_EQ(readLogical(&controller, text)->getDataSpace64(), c.dataSpace) << c.attributes;
    }
}

// A size whose blocks the playback would count past 64 bits (a
// firmware-API adapter adds 10 MB first) is refused with the file; so is
// a size that is no number, which would play as the largest, and one in
// a unit the writer could not write back.
TEST(BasicLogicalDrive, SizeWhoseBlocksWrapOrThatIsNoNumberIsRefused)
{
    FlagController firmware(0);
    FlagController framework(0, true);
    struct Case {
        Adapter* controller;
        const char* size;
        bool read;
        // Rows that name no unit get MB, so they test the size alone.
        const char* unit = "MB";
    };
    // The largest size that fits is 2^53 - 1 MB, which makes 2^64 - 2048 blocks. With 10 MB added,
    // 9007199254740981 just reaches that figure and 9007199254740982 goes past it. Surrounding
    // blanks, a plus sign and an exponent are accepted, so 6.144e5 counts as 614400; letters after
    // the number are not. The overflow limit holds for exponent forms too.
    const Case cases[] = {
        {&framework, "9007199254740991", true},   // 2048 blocks a MB: the last that fits
        {&framework, "9007199254740992", false},  // 2^53 MB: 2048 times it wraps to 0
        {&firmware, "9007199254740981", true},
        {&firmware, "9007199254740982", false},   // 10 MB more wraps
        {&firmware, "18446744073709551616", false},
        {&firmware, "614400MB", false},
        {&firmware, "", false},
        {&firmware, " +614400 ", true},
        {&firmware, "6.144e5", true},
        {&firmware, "6.144e5MB", false},
        {&framework, "9.007199254740992e15", false}, // 2^53 MB written with an exponent
        {&firmware, "614400", false, "XB"},
        {&firmware, "614400", false, ""},
        {&framework, "5", false, "PB"},
        {&firmware, "3", true, "gb"},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message; the expectations below would otherwise look the same
        // for each one.
        SCOPED_TRACE(std::string(c.size) + " " + c.unit);
        // The unit stands before the size in the text, so it is already known when the size is
        // read in attribute order.
        XmlText text(std::string("<LogicalDrive logicalDriveID=\"1\" sizeUnit=\"") + c.unit + "\" size=\"" +
                     c.size + "\"/>");
        if (c.read)
            EXPECT_NO_THROW(readLogical(c.controller, text));
        else
            EXPECT_THROW(readLogical(c.controller, text), SimpleXmlException);
    }
}

}  // namespace
