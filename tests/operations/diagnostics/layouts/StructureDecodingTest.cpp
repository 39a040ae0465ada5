// Decoding raw buffers by layout name into the diagnostic data tree, on a
// small layout of this test's own (a header, reserved bytes, an array of
// eight nested port records, a member of a type nothing serves and one
// nested record), and finding decoded members again.
#include "common/streams/DebugLogger.h"
#include "common/streams/OutputStreamToBuffer.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/layouts/StructureRegistry.h"
#include "operations/diagnostics/layouts/TypeProxy.h"
#include "tests/operations/diagnostics/DiagnosticTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace DiagnosticTest;
using Operations::ReadDeviceDiagnosticInfo;

// Both sizes follow from the members registered below: 1 + 2 + 4 + 5 = 12 for a port, and 4 + 492
// + 96 + 2 + 12 = 606 for the holder. Changing a member means changing these and the offsets in
// holderBytes.
constexpr unsigned long PortSize = 12, HolderSize = 606;

// Adds the two fixture layouts to the registry that the whole process shares. Each test calls it
// first, so any of them can run alone or in any order.
void registerFixtureLayouts()
{
    // The registry outlives a single test, so this flag keeps a second call from adding the
    // layouts again.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // The command module's own layouts go in first; the fixtures then follow them and leave their
    // indices unchanged.
    startDecoding();
    AddStructure("TEST_PORT_RECORD");
    // Types are registered with the SA_ prefix and appear without it in the decoded tree: SA_BYTE
    // shows as BYTE.
    AddStructureMember("TEST_PORT_RECORD", "bPort", 0, 1, "SA_BYTE");
    // Offset 1 is deliberately usable for a WORD: members are packed, so the decoder can't count
    // on alignment.
    AddStructureMember("TEST_PORT_RECORD", "wSpeed", 1, 2, "SA_WORD");
    AddStructureMember("TEST_PORT_RECORD", "dwId", 3, 4, "SA_DWORD");
    AddStructureMember("TEST_PORT_RECORD", "reserved", 7, 5, "SA_RESERVED []");
    SetStructureSize("TEST_PORT_RECORD", PortSize);
    AddStructure("TEST_PORT_HOLDER");
    AddStructureMember("TEST_PORT_HOLDER", "dwValue", 0, 4, "SA_DWORD");
    AddStructureMember("TEST_PORT_HOLDER", "reserved", 4, 492, "SA_RESERVED []");
    // The element count isn't registered; it follows from the sizes, 96 / 12 = 8.
    AddStructureMember("TEST_PORT_HOLDER", "internalPortInfo", 496, 96, "TEST_PORT_RECORD []");
    // No proxy serves this type and no layout has its name, so it takes the decoder's path for
    // unknown types.
    AddStructureMember("TEST_PORT_HOLDER", "device", 592, 2, "SCSI_DEVICE_INFO");
    AddStructureMember("TEST_PORT_HOLDER", "header", 594, 12, "TEST_PORT_RECORD");
    SetStructureSize("TEST_PORT_HOLDER", HolderSize);
}

// Builds a full holder record with a distinct bPort in each array element, so that a wrong element
// stride shows up in the values.
std::vector<unsigned char> holderBytes()
{
    std::vector<unsigned char> bytes(HolderSize, 0);
    // Little-endian, so these four bytes read as 0x12345678.
    bytes[0] = 0x78, bytes[1] = 0x56, bytes[2] = 0x34, bytes[3] = 0x12;
    for (unsigned i = 0; i < 8; ++i) {
        bytes[496 + PortSize * i] = static_cast<unsigned char>(i + 1); // bPort
        bytes[496 + PortSize * i + 1] = 0x34;                          // wSpeed low
        bytes[496 + PortSize * i + 2] = 0x12;
        bytes[496 + PortSize * i + 7] = 0xEE; // reserved: never shown
    }
    // Two different bytes, so that the raw dump of the unknown member also shows their order.
    bytes[592] = 0x1F, bytes[593] = 0xA2;
    // The first byte of the single nested record, its bPort; the value differs from the 1 to 8
    // used in the array.
    bytes[594] = 0x99;
    return bytes;
}

// All six fields are strings filled by position, so a swapped pair would still compile. The order
// is node, type, size, offset, name, value.
struct Expected {
    std::string node, type, size, offset, name, value;
};

// Compares a node's key and its five attributes. A value of "<absent>" expects a node that carries
// no value, as nested structures do.
void expectNode(const CompositePtr& node, const Expected& e)
{
    SCOPED_TRACE(e.name);
    EXPECT_EQ(e.node, node->first);
    EXPECT_EQ(e.type, text(node, "ATTR_NAME_TYPE"));
    EXPECT_EQ(e.size, text(node, "ATTR_NAME_SIZE"));
    EXPECT_EQ(e.offset, text(node, "ATTR_NAME_OFFSET"));
    EXPECT_EQ(e.name, text(node, "ATTR_NAME_NAME"));
    EXPECT_EQ(e.value, text(node, "ATTR_NAME_VALUE"));
}

// Covers each kind of member in one pass: plain, reserved, nested array, unknown type and single
// nested record.
TEST(StructureDecoding, DecodesMembersNestedArraysAndUnknownTypesByLayoutName)
{
    registerFixtureLayouts();
    std::vector<unsigned char> bytes = holderBytes();
    const CompositePtr structure = structureNode("TEST_PORT_HOLDER");
    ReadDeviceDiagnosticInfo::ProcessStructure("TEST_PORT_HOLDER", bytes.data(), bytes.size(), structure);

    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the comma inside the braces.
    EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_NAME", "ATTR_NAME_SIZE"}), keys(structure));
    EXPECT_EQ("606", text(structure, "ATTR_NAME_SIZE"));
    const auto members = children(structure);
    ASSERT_EQ(4u, members.size()); // the reserved bytes leave no node
    expectNode(members[0], {"ATTR_NAME_MEMBER", "DWORD", "4", "0", "dwValue", "0x12345678"});
    expectNode(members[1], {"ATTR_NAME_MEMBER_STRUCTURE", "TEST_PORT_RECORD []", "96", "496", "internalPortInfo",
                            "<absent>"});
    // A type without a proxy is shown as its single bytes in buffer order, not combined into one
    // number.
    expectNode(members[2], {"ATTR_NAME_MEMBER", "[unknown]", "2", "592", "device", "0x1F 0xA2"});
    // The offset here counts from the start of the holder; inside the nested instance, counting
    // starts again at 0.
    expectNode(members[3], {"ATTR_NAME_MEMBER_STRUCTURE", "TEST_PORT_RECORD", "12", "594", "header", "<absent>"});

    const auto instances = children(members[1]);
    ASSERT_EQ(8u, instances.size());
    for (unsigned i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ("ATTR_NAME_MEMBER_STRUCTURE_INSTANCE", instances[i]->first);
        EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_OFFSET", "ATTR_NAME_SIZE"}), keys(instances[i]));
        // An instance's offset counts from the start of the array, not of the holder: the third
        // element shows 24, although its bytes lie at 496 + 24 = 520.
        EXPECT_EQ(std::to_string(PortSize * i), text(instances[i], "ATTR_NAME_OFFSET"));
        EXPECT_EQ("12", text(instances[i], "ATTR_NAME_SIZE"));
        const auto fields = children(instances[i]);
        // The fourth member of the port record is reserved, so its 0xEE byte has no node to show
        // it.
        ASSERT_EQ(3u, fields.size());
        // Offsets count from the element's start.
        expectNode(fields[0], {"ATTR_NAME_MEMBER", "BYTE", "1", "0", "bPort", toNumberTypeProxy<unsigned char>(static_cast<unsigned char>(i + 1))});
        expectNode(fields[1], {"ATTR_NAME_MEMBER", "WORD", "2", "1", "wSpeed", "0x1234"});
        expectNode(fields[2], {"ATTR_NAME_MEMBER", "DWORD", "4", "3", "dwId", "0x00000000"});
    }
    const auto header = children(members[3]);
    ASSERT_EQ(1u, header.size());
    // A single nested record is treated as an array of one, whose only instance starts at 0.
    EXPECT_EQ("0", text(header[0], "ATTR_NAME_OFFSET"));
    EXPECT_EQ("0x99", text(children(header[0])[0], "ATTR_NAME_VALUE"));
}

// The buffer's length travels with it: members beyond a short reply keep
// their nodes and get no value, and nothing past the reply is read (the
// reply is a heap block of exactly its length, so the sanitizers would see
// a read past it).
TEST(StructureDecoding, GivesNoValueToMembersBeyondAShortReply)
{
    registerFixtureLayouts();
    const std::vector<unsigned char> full = holderBytes();
    std::unique_ptr<unsigned char[]> reply(new unsigned char[500]);
    // The cut at 500 falls inside the first port record at 496: bPort (496) and wSpeed (497 and
    // 498) are whole, while dwId has only the first of its four bytes.
    std::copy(full.begin(), full.begin() + 500, reply.get());
    const CompositePtr structure = structureNode("TEST_PORT_HOLDER");
    ReadDeviceDiagnosticInfo::ProcessStructure("TEST_PORT_HOLDER", reply.get(), 500, structure);

    // The size shown is the layout's, not the length of the reply.
    EXPECT_EQ("606", text(structure, "ATTR_NAME_SIZE"));
    const auto members = children(structure);
    ASSERT_EQ(4u, members.size());
    EXPECT_EQ("0x12345678", text(members[0], "ATTR_NAME_VALUE"));
    const auto instances = children(members[1]);
    // The number of instances follows the layout too, so all eight exist even though the reply
    // ends within the first.
    ASSERT_EQ(8u, instances.size());
    const auto first = children(instances[0]);
    EXPECT_EQ("0x01", text(first[0], "ATTR_NAME_VALUE"));
    EXPECT_EQ("0x1234", text(first[1], "ATTR_NAME_VALUE"));
    // A member that is only partly covered gets no value at all, rather than one made from the
    // byte that did arrive.
    EXPECT_EQ("<absent>", text(first[2], "ATTR_NAME_VALUE")); // bytes 499 to 502
    EXPECT_EQ("3", text(first[2], "ATTR_NAME_OFFSET"));
    // The second element starts at 508, past the end of the reply, so no field from there on has a
    // value.
    for (unsigned i = 1; i < 8; ++i)
        for (const CompositePtr& field : children(instances[i]))
            EXPECT_EQ("<absent>", text(field, "ATTR_NAME_VALUE"));
    EXPECT_EQ("<absent>", text(members[2], "ATTR_NAME_VALUE"));

    const CompositePtr none = structureNode("TEST_PORT_HOLDER");
    // A null buffer counts as no data whatever length comes with it: the nodes are built and stay
    // without values.
    ReadDeviceDiagnosticInfo::ProcessStructure("TEST_PORT_HOLDER", nullptr, 606, none);
    EXPECT_EQ(4u, children(none).size());
    EXPECT_EQ("<absent>", text(children(none)[0], "ATTR_NAME_VALUE"));
}

TEST(StructureDecoding, AppendsToWhatTheParentHoldsAndKeepsOneSize)
{
    registerFixtureLayouts();
    std::vector<unsigned char> bytes = holderBytes();
    const CompositePtr structure = structureNode("TEST_PORT_HOLDER");
    // A child put there beforehand shows whether decoding replaces or extends what the parent
    // holds.
    structure->Receive(CompositePtr(new Core::AttributeComposite("ATTR_NAME_MEMBER", Core::AttributeValue())));
    ReadDeviceDiagnosticInfo::ProcessStructure("TEST_PORT_HOLDER", bytes.data(), bytes.size(), structure);
    ReadDeviceDiagnosticInfo::ProcessStructure("TEST_PORT_HOLDER", bytes.data(), bytes.size(), structure);
    // The second pass adds member nodes again but leaves a single size attribute.
    EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_NAME", "ATTR_NAME_SIZE"}), keys(structure));
    EXPECT_EQ("TEST_PORT_HOLDER", text(structure, "ATTR_NAME_NAME"));
    const auto nodes = children(structure);
    // One node from before plus four from each of the two passes: 1 + 2 * 4 = 9. The passes
    // therefore start at indices 1 and 5.
    ASSERT_EQ(9u, nodes.size());
    EXPECT_EQ("dwValue", text(nodes[1], "ATTR_NAME_NAME"));
    EXPECT_EQ("dwValue", text(nodes[5], "ATTR_NAME_NAME"));

    // A name no layout has: size 0, no members; a parent whose value is no
    // map gets one.
    const CompositePtr bare(new Core::AttributeComposite("ATTR_NAME_STRUCTURE", Core::AttributeValue("text")));
    ReadDeviceDiagnosticInfo::ProcessStructure("NO_SUCH_LAYOUT", bytes.data(), bytes.size(), bare);
    // There is no name attribute, because decoding writes only the size; in the other tests the
    // name is already on the node from structureNode.
    EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_SIZE"}), keys(bare));
    EXPECT_EQ("0", text(bare, "ATTR_NAME_SIZE"));
    EXPECT_TRUE(children(bare).empty());
}

TEST(StructureDecoding, FindsTheFirstChildOfTheMemberOrNoNodeAtAll)
{
    registerFixtureLayouts();
    std::vector<unsigned char> bytes = holderBytes();
    const CompositePtr structure = structureNode("TEST_PORT_HOLDER");
    ReadDeviceDiagnosticInfo::ProcessStructure("TEST_PORT_HOLDER", bytes.data(), bytes.size(), structure);
    // The second pass gives each member a twin four places further on, so the lookups below have
    // two candidates.
    ReadDeviceDiagnosticInfo::ProcessStructure("TEST_PORT_HOLDER", bytes.data(), bytes.size(), structure);
    const auto nodes = children(structure);

    const StructureLayout::Member value{"dwValue", 0, 4, "DWORD"};
    const StructureLayout::Member device{"device", 592, 2, "SCSI_DEVICE_INFO"};
    // Comparing pointers proves that the result is the node in the tree itself and the earlier of
    // the two, not nodes[4] or a copy.
    EXPECT_EQ(nodes[0].get(), ReadDeviceDiagnosticInfo::findComposite(structure, value).get());
    EXPECT_EQ(nodes[2].get(), ReadDeviceDiagnosticInfo::findComposite(structure, device).get());
    // Only the whole name matches; a member the tree lacks is no node, and
    // the tree is left as it was.
    for (const char* missing : {"dwVal", "DWVALUE", "dwValue ", "", "nothing"}) {
        SCOPED_TRACE(missing);
        // Offset, size and type are those of dwValue and only the name differs, so a match on
        // anything but the name would be caught.
        const StructureLayout::Member absent{missing, 0, 4, "DWORD"};
        EXPECT_FALSE(ReadDeviceDiagnosticInfo::findComposite(structure, absent));
        // A failed lookup must not insert a node for the name it looked for.
        EXPECT_EQ(nodes.size(), children(structure).size());
    }
    // Neither a structure without members nor a null parent is an error; both give an empty
    // pointer, which callers have to test.
    EXPECT_FALSE(ReadDeviceDiagnosticInfo::findComposite(structureNode("EMPTY"), value));
    EXPECT_FALSE(ReadDeviceDiagnosticInfo::findComposite(CompositePtr(), value));
}

// The member a decoder finds missing is named in the debug log; a member
// found writes no line.
TEST(StructureDecoding, AMissingMemberIsNamedInTheDebugLog)
{
    registerFixtureLayouts();
    std::vector<unsigned char> bytes = holderBytes();
    const CompositePtr structure = structureNode("TEST_PORT_HOLDER");
    ReadDeviceDiagnosticInfo::ProcessStructure("TEST_PORT_HOLDER", bytes.data(), bytes.size(), structure);
    const Common::shared_ptr<Common::OutputStreamToBuffer> log(new Common::OutputStreamToBuffer());
    // Output streams are registered for the whole process, so the others are removed first and the
    // buffer becomes the only one.
    Common::DebugLogger::UnRegisterAllDebugOutputStreams();
    // ~0 sets every bit of the mask, so the line is caught whichever bit it is logged under.
    Common::DebugLogger::RegisterDebugOutputStream(~0, log);
    ReadDeviceDiagnosticInfo::findComposite(structure, StructureLayout::Member{"dwValue", 0, 4, "DWORD"});
    // This text is copied before the second lookup, so a line written for a member that was found
    // can't be confused with the one for the missing member.
    const std::string found = log->buffer();
    ReadDeviceDiagnosticInfo::findComposite(structure, StructureLayout::Member{"wMissing", 0, 2, "WORD"});
    const std::string missing = log->buffer();
    // The stream is taken out before the checks, so later tests don't go on writing into this
    // buffer.
    Common::DebugLogger::UnRegisterAllDebugOutputStreams();
    EXPECT_EQ("", found);
    // Searched for rather than compared whole, so other text around the message in the log doesn't
    // matter.
    EXPECT_NE(std::string::npos, missing.find("The decoded structure has no member wMissing"));
}

} // namespace
