/*
 * Checks the exact text an XMLWriter produces, from single attribute values up to whole object
 * trees. Most tests hand a small lambda to a helper that runs it on a fresh writer and returns the
 * text, so no case sees output from another. Tests that look at buffer sizes or at two walks in a
 * row keep their own writer, because they depend on state carried from call to call. The tree
 * tests build nodes on the heap under a root that is not, so they must delete the children
 * themselves before the root goes.
 */
#include "tests/RaidModel/Interface/TestNodes.h"

#include "RaidModel/Interface/records/physical/SASPhy.h"
#include "RaidModel/Interface/writers/XMLWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The text one call leaves in a fresh writer.
std::string written(const std::function<void(XMLWriter&)>& write)
{
    // The writer is given the address of this pointer and sets it once it has a buffer. It stays
    // null if nothing was allocated, which the helper reports as an empty string.
    char* text = nullptr;
    XMLWriter writer(&text);
    write(writer);
    // The copy is made before the writer is destroyed, so the result does not depend on what
    // happens to the buffer afterwards.
    return text == nullptr ? std::string() : std::string(text);
}

TEST(XMLWriter, FormatsEachKindOfAttributeValue)
{
    struct Case {
        std::function<void(XMLWriter&)> write;
        const char* expected;
    };
    // Numbers sit at the edges of their types, and the long rows need a 64-bit long. A null string
    // leaves out the whole attribute, while an empty one gives s="". Control characters in a
    // string become DELIM, yet writeChar lets a newline through and still escapes '&'. Binary data
    // takes an explicit length, so its leading zero byte is written as 00.
    const Case cases[] = {
        {[](XMLWriter& w) { w.writeInt("n", -5); }, " n=\"-5\""},
        {[](XMLWriter& w) { w.writeShort("n", -32768); }, " n=\"-32768\""},
        {[](XMLWriter& w) { w.writeUShort("n", 65535); }, " n=\"65535\""},
        {[](XMLWriter& w) { w.writeUInt("n", 4294967295u); }, " n=\"4294967295\""},
        {[](XMLWriter& w) { w.writeLong("n", -5000000000L); }, " n=\"-5000000000\""},
        {[](XMLWriter& w) { w.writeULong("n", 5000000000UL); }, " n=\"5000000000\""},
        {[](XMLWriter& w) { w.writeUIntHex("h", 0); }, " h=\"0x0\""},
        {[](XMLWriter& w) { w.writeUIntHex("h", 255); }, " h=\"0xff\""},
        {[](XMLWriter& w) { w.writeFloat("f", 1.5f); }, " f=\"1.500000\""},
        {[](XMLWriter& w) { w.writeDouble("f", -0.25); }, " f=\"-0.250000\""},
        {[](XMLWriter& w) { w.writeDoubleToThreeDecimal("f", 1.5); }, " f=\"1.500\""},
        {[](XMLWriter& w) { w.writeU64("u", 18446744073709551615ULL); },
         " u=\"18446744073709551615\""},
        {[](XMLWriter& w) { w.writeBlockT("b", 0); }, " b=\"0\""},
        {[](XMLWriter& w) { w.writeI64("i", -1); }, " i=\"-1\""},
        {[](XMLWriter& w) { w.writeI64("i", INT64_MIN); }, " i=\"-9223372036854775808\""},
        {[](XMLWriter& w) { w.writeBool("b", false); }, " b=\"false\""},
        {[](XMLWriter& w) { w.writeBool("b", true); }, " b=\"true\""},
        {[](XMLWriter& w) { w.writeString("s", "a\"b&c'd<e>f"); },
         " s=\"a&quot;b&amp;c&apos;d&lt;e&gt;f\""},
        {[](XMLWriter& w) { w.writeString("s", "line\nend\ttab\x1f"); },
         " s=\"lineDELIMendDELIMtabDELIM\""},
        {[](XMLWriter& w) { w.writeString("s", "caf\xc3\xa9"); }, " s=\"caf\xc3\xa9\""},
        {[](XMLWriter& w) { w.writeString("s", ""); }, " s=\"\""},
        {[](XMLWriter& w) { w.writeString("s", nullptr); }, ""},
        {[](XMLWriter& w) { w.writeChar("c", '\n'); }, " c=\"\n\""},
        {[](XMLWriter& w) { w.writeChar("c", '&'); }, " c=\"&amp;\""},
        {[](XMLWriter& w) { w.writeChar("c", '\0'); }, " c=\"\""},
        {[](XMLWriter& w) { w.writeUChar("c", '>'); }, " c=\"&gt;\""},
        {[](XMLWriter& w) { w.writeBinary("d", "\x00\x1f\xa0", 3); }, " d=\"00 1f a0\""},
        {[](XMLWriter& w) { w.writeBinary("d", "", 0); }, " d=\"\""},
        {[](XMLWriter& w) { w.writeRawString("<raw/>"); }, "<raw/>"},
        {[](XMLWriter& w) { w.writeRawString(""); }, ""},
        {[](XMLWriter& w) { w.addTag("</X>"); }, "</X>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(written(c.write), c.expected);
}

TEST(XMLWriter, AsciiStringClearsTopBitsInPlace)
{
    // The literal is split after \x80 because the hex escape would otherwise swallow the 'c' and
    // 'd' that follow. It is a local array, not a pointer to a literal, since the call changes it:
    // 0x80 becomes 0 and ends the written value after "ab", and 0xc1 becomes 0x41, 'A'.
    char text[] = "ab\x80" "cd\xc1";
    EXPECT_EQ(written([&](XMLWriter& w) { w.writeASCIIString("a", text); }), " a=\"ab\"");
    EXPECT_EQ(text[2], '\0');
    EXPECT_EQ(text[5], 'A') << "every byte of the text is cleared";
}

TEST(XMLWriter, WritesAddresses)
{
    Addr controllerOnly(0);
    // The arguments follow the order in which writeAddrAll prints the fields. The last one, the
    // phy, does not fit in 32 bits, so a narrowing anywhere on the way would show.
    Addr2 typed(static_cast<EnumNexlorType>(9), 1, Addr::Unset, 2, Addr::Unset, Addr::Unset,
                5, Addr::Unset, 6000000000UL);
    Addr2 untyped;
    EXPECT_EQ(written([&](XMLWriter& w) { w.writeAddr(controllerOnly); }), " controllerID=\"0\"");
    EXPECT_EQ(written([&](XMLWriter& w) { w.writeAddrDefinedIDsOnly(controllerOnly); }),
              " controllerID=\"0\"");
    // Fields that were not set are printed here with their marker, the largest int, or the largest
    // signed 64-bit value for the chunk.
    EXPECT_EQ(written([&](XMLWriter& w) { w.writeAddrAll(controllerOnly); }),
              " controllerID=\"0\" arrayID=\"2147483647\" logicalDriveID=\"2147483647\""
              " channelID=\"2147483647\" deviceID=\"2147483647\" chunkID=\"9223372036854775807\""
              " itemID=\"2147483647\" phyID=\"2147483647\"");
    EXPECT_EQ(written([&](XMLWriter& w) { w.writeAddr2(typed); }),
              " nexlorType=\"9\" controllerID=\"1\" logicalDriveID=\"2\" chunkID=\"5\""
              " phyID=\"6000000000\"");
    // A type of 0 counts as not set here and is left out; writeAddr2All prints it. Only the first
    // 34 characters of that longer text are compared, enough to reach the unset controller number.
    EXPECT_EQ(written([&](XMLWriter& w) { w.writeAddr2(untyped); }), "");
    EXPECT_EQ(written([&](XMLWriter& w) { w.writeAddr2All(untyped); }).substr(0, 34),
              " nexlorType=\"0\" controllerID=\"2147");
    EXPECT_EQ(written([&](XMLWriter& w) { w.writeObject(controllerOnly); }),
              "<Addr controllerID=\"0\"/>");
    EXPECT_EQ(written([&](XMLWriter& w) { w.writeObject(typed); }).substr(0, 22),
              "<Addr nexlorType=\"9\" c");
}

TEST(XMLWriter, GrowsItsBufferInTheDocumentedSteps)
{
    char* text = nullptr;
    XMLWriter writer(&text);
    EXPECT_EQ(writer.getBuffSize(), 0u);
    writer.writeRawString("x");
    EXPECT_EQ(writer.getBuffSize(), 512u);
    EXPECT_EQ(writer.getStrSize(), 1u);
    // 1 + 509 gives 510 characters. The sizes below show that the writer asks for the text length
    // plus 2, so 510 needs exactly 512 and the next character, needing 513, doubles the buffer.
    writer.addTag(std::string(509, 'y').c_str());
    EXPECT_EQ(writer.getStrSize(), 510u);
    EXPECT_EQ(writer.getBuffSize(), 512u) << "510 bytes fit in 512";
    writer.addTag("z");
    EXPECT_EQ(writer.getBuffSize(), 1024u);
    EXPECT_EQ(text[510], 'z');
    EXPECT_EQ(text[511], '\0');

    // Doubling up to 64 KiB, then steps of 64 KiB.
    writer.addTag(std::string(100000, 'w').c_str());
    EXPECT_EQ(writer.getBuffSize(), 131072u);
    writer.addTag(std::string(40000, 'v').c_str());
    EXPECT_EQ(writer.getBuffSize(), 196608u);
    EXPECT_EQ(writer.getStrSize(), 140511u);
    EXPECT_EQ(std::string(text).size(), 140511u) << "the caller's pointer follows the buffer";

    char* other = nullptr;
    XMLWriter big(&other);
    big.addTag(std::string(600, 'b').c_str());
    // A first write above the 512 minimum gets just what it needs, 600 + 2, with no rounding up to
    // a step.
    EXPECT_EQ(big.getBuffSize(), 602u);
}

// Root -> controller (with a SAS phy and a channel holding a drive) and a
// second childless controller.
class TreeWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kept in a member so that a test can change the controller's children after the tree is
        // built.
        controller = new NamedNode("Controller");
        controller->at(0);
        root.addChild(controller);
        auto* phy = new SASPhy();
        // Only the phy's own number is set. The expected text has no controllerID on it, so
        // joining the tree does not fill in the parent's address.
        phy->getAddr().setSASPhyID(3);
        controller->addChild(phy);
        auto* channel = new NamedNode("Channel");
        channel->getAddr().setChannelID(1);
        controller->addChild(channel);
        channel->addChild(new NamedNode("Drive"));
        auto* second = new NamedNode("Controller");
        second->at(1);
        root.addChild(second);
    }
    // The root is a member of the fixture, so just the nodes below it are deleted here.
    void TearDown() override { root.deleteAllChildren(); }

    NamedNode root{"System"};
    NamedNode* controller = nullptr;
};

TEST_F(TreeWalk, WritesTheWholeTreeIndentedByLevel)
{
    // Each level adds four blanks. A node without children closes itself with "/>" and gets no
    // closing line.
    const char* expected =
        "<System typeName=\"System\" attachmentType=\"none\">\n"
        "    <Controller typeName=\"Controller\" attachmentType=\"none\" controllerID=\"0\">\n"
        "        <SASPhy typeName=\"SASPhy\" attachmentType=\"none\" phyID=\"3\" SASaddress=\"\""
        " initiatorProtocols=\"0\" targetProtocols=\"0\" attachedPhyID=\"0\""
        " attachedSASaddress=\"\" attachedInitiatorProtocols=\"0\" attachedTargetProtocols=\"0\""
        " attachedDeviceType=\"0\" negPhyLinkRate=\"0\" progMinPhyLinkRate=\"0\""
        " progMaxPhyLinkRate=\"0\" hwMinPhyLinkRate=\"0\" hwMaxPhyLinkRate=\"0\""
        " phyChangeCount=\"0\" virtualPhy=\"false\" pathTimeout=\"0\" routingType=\"0\"/>\n"
        "        <Channel typeName=\"Channel\" attachmentType=\"none\" channelID=\"1\">\n"
        "            <Drive typeName=\"Drive\" attachmentType=\"none\"/>\n"
        "        </Channel>\n"
        "    </Controller>\n"
        "    <Controller typeName=\"Controller\" attachmentType=\"none\" controllerID=\"1\"/>\n"
        "</System>\n";
    char* text = nullptr;
    XMLWriter writer(&text);
    writer.writeTree(root);
    EXPECT_STREQ(text, expected);
    // A second walk starts at the same column.
    unsigned long first = writer.getStrSize();
    // This goes through the pointer overload and appends to the same buffer. The buffer may move
    // while growing, so the start of the second text is kept as an offset and added to the pointer
    // only afterwards.
    writer.writeTree(&root);
    EXPECT_EQ(std::string(text + first), expected);
}

TEST_F(TreeWalk, UserConfigurationLeavesOutPhysAndKeepsEmptyBodies)
{
    // Index 1 is the channel, as SetUp adds the phy first. The controller still has a child, so it
    // is opened and closed on separate lines even though the phy is not written; the second
    // controller has none and closes itself.
    controller->deleteChild(controller->getChild(1));  // leave only the SAS phy
    const char* expected = "<System typeName=\"System\">\n"
                           "    <Controller typeName=\"Controller\" controllerID=\"0\">\n"
                           "    </Controller>\n"
                           "    <Controller typeName=\"Controller\" controllerID=\"1\"/>\n"
                           "</System>\n";
    EXPECT_EQ(written([&](XMLWriter& w) { w.writeUserConfigTree(&root); }), expected);
}

TEST(XMLWriterDepth, CapsTheIndentationOfVeryDeepTrees)
{
    NamedNode root("N");
    RaidObject* bottom = &root;
    // The root is level 0, so these 17 nodes are levels 1 to 17, and the last one is the only node
    // without a child.
    for (int level = 0; level < 17; ++level) {
        auto* node = new NamedNode("N");
        bottom->addChild(node);
        bottom = node;
    }
    std::string text = written([&](XMLWriter& w) { w.writeTree(root); });
    // Level 16 would need 64 blanks, level 17 68: both are cut to 62 on
    // their opening lines; the closing line of level 16 to 61.
    EXPECT_NE(text.find("\n" + std::string(62, ' ') + "<N typeName=\"N\" attachmentType=\"none\"/>\n"),
              std::string::npos);
    // The newline and the tag on either side pin the run to exactly 61 blanks.
    EXPECT_NE(text.find("\n" + std::string(61, ' ') + "</N>\n"), std::string::npos);
    // No run of 63 blanks anywhere means that neither cap is exceeded on any line.
    EXPECT_EQ(text.find(std::string(63, ' ')), std::string::npos);
    root.deleteAllChildren();
}

}  // namespace
