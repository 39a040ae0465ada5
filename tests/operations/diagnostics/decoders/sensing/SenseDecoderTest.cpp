// The sense-decoder flow on the simulated controller: a failed command
// leaves one error node, a completed one its decoded section; the
// subsystem parameters' revision texts and the monitoring status; the
// enrichment forms, and extended arrays read only inside the reply, also
// one grown past its layout through the controller's learned size.
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/decoders/sensing/SenseDecoding.h"
#include "operations/diagnostics/decoders/sensing/SenseEnrichment.h"
#include "tests/operations/diagnostics/BmicDiagnosticRig.h"
#include "transport/bmic/BmicCommandTemplates.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace DiagnosticTest;
using Operations::ReadDeviceDiagnosticInfo;
using MetaValue = std::pair<std::string, std::string>;

// The simulated controller files its reply blocks, injected faults and record of sent commands
// under these opcodes, so a test has to use the opcode its decoder sends.
constexpr uint8_t SubsystemInformation = 0x66;
constexpr uint8_t MnpStatus = 0x72;
constexpr uint8_t IdentifyPhysicalDrive = 0x15;
// The registered layout itself, bound by reference, for the test that calls decodeCommand directly
// instead of going through a ReadDeviceDiagnosticInfo method.
constexpr auto& Subsystem = RegisteredStructures::registered("SUBSYSTEM_PARAMETERS");
// One row for bit 0, offered below to a member that does not exist. The value passed with it is
// 0xFF, so the bit is set and the row would have something to publish.
constexpr SenseEnrichment::FlagBitRow FlagRows[] = {
    SenseEnrichment::setOrClear(0, "ATTR_VALUE_FLAG_SET", "ATTR_VALUE_FLAG_CLEAR")};

// The nodes of a tree, its root included.
std::size_t nodeCount(const CompositePtr& node)
{
    // Starts at 1 for the node itself, so a leaf counts 1 and a structure with three leaf members
    // counts 4.
    std::size_t count = 1;
    for (const CompositePtr& child : children(node))
        count += nodeCount(child);
    return count;
}

// The entries of a plain decoded member in key order. Comparing against the full list also catches
// an entry too many, such as a status mark.
const std::vector<std::string> MemberKeys{"ATTR_NAME_NAME", "ATTR_NAME_OFFSET", "ATTR_NAME_SIZE", "ATTR_NAME_TYPE",
                                          "ATTR_NAME_VALUE"};

// The three decoders share one failure path: an error node under the structure's name with the
// five status fields, and no member of the structure itself.
TEST(SenseDecoder, AFailedCommandLeavesExactlyOneErrorNodeWithoutVariation)
{
    const struct {
        const char* structure;
        uint8_t opcode;
        // A common signature for all rows. The physical drive decoder also takes a drive number,
        // so its row wraps it in a lambda that passes 3.
        std::function<void(BMICDevice&, CompositePtr)> decode;
    } cases[] = {
        {"SUBSYSTEM_PARAMETERS", SubsystemInformation, &ReadDeviceDiagnosticInfo::GetSenseSubsystemInformation},
        {"MNP_STATUS", MnpStatus, &ReadDeviceDiagnosticInfo::GetSenseMNPStatus},
        {"PHYSICAL_DRIVE_STATUS", IdentifyPhysicalDrive,
         [](BMICDevice& device, CompositePtr parent) {
             ReadDeviceDiagnosticInfo::GetIdentifyPhysicalDrive(device, parent, 3);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.structure);
        BmicDiagnosticRig rig;
        // The block is filled with 0xFF so that data decoded in spite of the fault would show up
        // in the tree.
        rig.bmic->setBlock(c.opcode, Bytes(4096, 0xFF));
        rig.bmic->injectFaultFor(c.opcode, Sim::checkCondition(5, 0x24, 0));
        const CompositePtr parent = structureNode("controller");
        c.decode(*rig.controller, parent);

        ASSERT_EQ(1u, children(parent).size());
        const CompositePtr error = children(parent)[0];
        EXPECT_EQ("ATTR_NAME_STRUCTURE", error->first);
        EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_NAME"}), keys(error));
        EXPECT_EQ(c.structure, text(error, "ATTR_NAME_NAME"));
        // These five names without i32LowLevelStatus show that a check condition counts as a
        // delivered command; only an undelivered one leaves the low-level status instead.
        EXPECT_EQ((std::vector<std::string>{"wCommandStatus", "bScsiStatus", "bSenseKey", "bASC", "bASCQ"}),
                  childNames(error));
    }
}

// Each revision field is 16 bytes, and its text ends at the first zero byte or at the end of the
// field. An empty field still gets a meta-value with an empty text.
TEST(SenseDecoder, SubsystemRevisionsAreTheTextsUpToTheirFirstZeroByte)
{
    // In the second row the firmware text fills bytes 1224 to 1239 with no zero byte, and the
    // option ROM text starts right after it at 1240. A read that went on to the next zero would
    // return "ABCDEFGHIJKLMNOP1.5".
    const struct {
        const char* name;
        std::string firmware; // bytes 1224 to 1239
        std::string optionRom; // bytes 1240 to 1255
        MetaValue firmwareMeta;
        MetaValue optionRomMeta;
    } cases[] = {
        {"four characters", "4.02", "", {"ATTR_NAME_MERCAN_HBA_FIRMWARE_REV", "4.02"},
         {"ATTR_NAME_MERCAN_HBA_MODE_OPTION_ROM_REV", ""}},
        {"sixteen non-zero", "ABCDEFGHIJKLMNOP", "1.5", {"ATTR_NAME_MERCAN_HBA_FIRMWARE_REV", "ABCDEFGHIJKLMNOP"},
         {"ATTR_NAME_MERCAN_HBA_MODE_OPTION_ROM_REV", "1.5"}},
        {"all zero", "", "", {"ATTR_NAME_MERCAN_HBA_FIRMWARE_REV", ""},
         {"ATTR_NAME_MERCAN_HBA_MODE_OPTION_ROM_REV", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BmicDiagnosticRig rig;
        Reply reply(2048);
        reply.text(1224, c.firmware).text(1240, c.optionRom);
        rig.bmic->setBlock(SubsystemInformation, reply.bytes);
        const CompositePtr parent = structureNode("controller");
        // A child already in place shows that the decoded section is appended after it, hence
        // index 1 below.
        parent->Receive(structureNode("EARLIER"));
        ReadDeviceDiagnosticInfo::GetSenseSubsystemInformation(*rig.controller, parent);

        ASSERT_EQ(2u, children(parent).size());
        const CompositePtr structure = children(parent)[1];
        EXPECT_EQ("SUBSYSTEM_PARAMETERS", text(structure, "ATTR_NAME_NAME"));
        EXPECT_EQ("2048", text(structure, "ATTR_NAME_SIZE"));
        const CompositePtr firmware = childNamed(structure, "sHBAFirmwareRev");
        const CompositePtr optionRom = childNamed(structure, "sHBAModeOptionROMRev");
        // Both members have to exist before their meta-values are read.
        ASSERT_TRUE(firmware && optionRom);
        EXPECT_EQ(c.firmwareMeta, metaValueOf(firmware));
        EXPECT_EQ(c.optionRomMeta, metaValueOf(optionRom));
        // The decoded entries stay beside the meta-value.
        std::vector<std::string> expected = MemberKeys;
        // The meta-value key sorts before ATTR_NAME_NAME, so it goes to the front of the expected
        // list.
        expected.insert(expected.begin(), "ATTR_NAME_META_VALUE");
        EXPECT_EQ(expected, keys(firmware));
    }
}

// This structure gets no enrichment: its members carry no meta-value, no status mark and no child
// entries.
TEST(SenseDecoder, TheMonitoringStatusIsItsMembersAlone)
{
    BmicDiagnosticRig rig;
    // Three words at offsets 0, 2 and 4. The middle one, 300, is 0x012C, which the value check
    // below expects in big-digit-first form although the reply stores its low byte first.
    rig.bmic->setBlock(MnpStatus, Reply(512).set(0, 2, 7).set(2, 2, 300).set(4, 2, 0xFFFF).bytes);
    const CompositePtr parent = structureNode("controller");
    ReadDeviceDiagnosticInfo::GetSenseMNPStatus(*rig.controller, parent);

    ASSERT_EQ(1u, children(parent).size());
    const CompositePtr structure = children(parent)[0];
    EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_NAME", "ATTR_NAME_SIZE"}), keys(structure));
    EXPECT_EQ("512", text(structure, "ATTR_NAME_SIZE"));
    EXPECT_EQ((std::vector<std::string>{"wCurrentDrive", "wTimerRemaining", "wMNPDelay"}), childNames(structure));
    for (const CompositePtr& member : children(structure)) {
        EXPECT_EQ(MemberKeys, keys(member));
        EXPECT_TRUE(children(member).empty());
    }
    EXPECT_EQ("0x012C", text(children(structure)[1], "ATTR_NAME_VALUE"));
    // The learned size of the read is the default.
    EXPECT_EQ(512u, rig.sent(MnpStatus).at(0).bufferSize);
}

// A member has at most one meta-value and one status mark, and a later call replaces the earlier
// one. With a null member the same calls have to do nothing and must not fail.
TEST(SenseEnrichmentForms, MetaValuesAndStatusMarksReplaceTheirLikeAndLostTargetsChangeNothing)
{
    startDecoding();
    const CompositePtr structure = structureNode("SUBSYSTEM_PARAMETERS");
    Bytes reply(2048, 0);
    ReadDeviceDiagnosticInfo::ProcessStructure("SUBSYSTEM_PARAMETERS", reply.data(), reply.size(), structure);
    const CompositePtr member = childNamed(structure, "sHBAFirmwareRev");
    // Both setters are called twice with different arguments, so the checks can tell replacing
    // from keeping the first or adding a second.
    SenseEnrichment::setMetaValue(member, "ATTR_NAME_FIRST", Core::AttributeValue(std::string("one")));
    SenseEnrichment::setMetaValue(member, "ATTR_NAME_SECOND", Core::AttributeValue(std::string("two")));
    SenseEnrichment::setStatusMark(member, "ATTR_VALUE_STATUS_WARNING");
    SenseEnrichment::setStatusMark(member, "ATTR_VALUE_STATUS_CRITICAL");
    EXPECT_EQ(MetaValue("ATTR_NAME_SECOND", "two"), metaValueOf(member));
    EXPECT_EQ("ATTR_VALUE_STATUS_CRITICAL", text(member, "ATTR_NAME_STATUS"));

    // A member the tree lacks is no node at all: what is added to it goes
    // nowhere, and no entry is made for it.
    const std::size_t before = nodeCount(structure);
    const StructureLayout::Member absent{"wNoSuchMember", 0, 2, "WORD"};
    const CompositePtr lost = ReadDeviceDiagnosticInfo::findComposite(structure, absent);
    EXPECT_FALSE(lost);
    // From here each enrichment form is given the null node. The two publish calls return null as
    // well, so a caller can pass their result on in the same way.
    SenseEnrichment::setMetaValue(lost, "ATTR_NAME_FIRST", Core::AttributeValue(std::string("lost")));
    SenseEnrichment::setStatusMark(lost, "ATTR_VALUE_STATUS_CRITICAL");
    EXPECT_FALSE(SenseEnrichment::publishIndexEntry(lost, SenseEnrichment::indexEntryMap(0)));
    EXPECT_FALSE(SenseEnrichment::publishBitEntry(lost, SenseEnrichment::bitEntryMap(0)));
    SenseEnrichment::addFlagBitEntries(lost, "ATTR_NAME_FIRST", 0xFF, 0, FlagRows);
    EXPECT_EQ(before, nodeCount(structure));
    // The node count would not change if the lost text had landed as an entry on an existing
    // member, so the members are searched for it as well.
    for (const CompositePtr& child : children(structure))
        EXPECT_NE(MetaValue("ATTR_NAME_FIRST", "lost"), metaValueOf(child));
}

// Offset and count are checked against the reply length before anything is read or added, and a
// refused array leaves the structure without a new child.
TEST(SenseEnrichmentForms, AnExtendedArrayIsReadOnlyWhereItLiesWhollyInsideTheReply)
{
    Bytes bytes(64, 0);
    // Each byte holds its own index, so the expected text shows which offsets were read: the word
    // at 4 is made of bytes 4 and 5 and reads 0x0504.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i);
    const Common::WireBytes reply(bytes.data(), bytes.size());
    // 60 + 4 = 64 just fits, and 61 + 4 and 63 + 2 give 65 and do not. Zero elements are accepted
    // at offset 64 but not at 65. In the last row the doubled count overflows to 2, so a plain sum
    // would give 2 + 2 = 4 and look as if it were inside.
    const struct {
        const char* name;
        std::size_t offset;
        std::size_t count;
        unsigned width;
        const char* value; // null: no extended member
    } cases[] = {
        {"bytes inside", 60, 4, 1, "0x3C 0x3D 0x3E 0x3F"},
        {"words inside", 4, 2, 2, "0x0504 0x0706"},
        {"no elements at the end", 64, 0, 1, ""},
        {"one byte past the end", 61, 4, 1, nullptr},
        {"a word half outside", 63, 1, 2, nullptr},
        {"an offset past the end", 65, 0, 1, nullptr},
        {"a hostile offset", 0xFFFFFFF0u, 4, 1, nullptr},
        {"a count that would wrap", 2, ~std::size_t(0) / 2 + 2, 2, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CompositePtr structure = structureNode("SOME_STRUCTURE");
        const CompositePtr member = SenseEnrichment::addExtendedMember(
            structure, reply,
            {"bExtendedFlags", c.offset, c.count, c.width, Core::AttributeValue(static_cast<unsigned short>(c.offset)),
             Core::AttributeValue(static_cast<unsigned long>(c.count))});
        // Null and the empty text mean different things here: null expects no member, while ""
        // expects a member with no elements.
        if (c.value == nullptr) {
            EXPECT_FALSE(member);
            EXPECT_TRUE(children(structure).empty());
            continue;
        }
        ASSERT_TRUE(member);
        ASSERT_EQ(1u, children(structure).size());
        EXPECT_EQ("ATTR_NAME_MEMBER", member->first);
        EXPECT_EQ(c.width == 1 ? "BYTE []" : "WORD []", text(member, "ATTR_NAME_TYPE"));
        EXPECT_EQ("bExtendedFlags", text(member, "ATTR_NAME_NAME"));
        EXPECT_EQ(std::to_string(c.offset), text(member, "ATTR_NAME_OFFSET"));
        EXPECT_EQ(c.value, text(member, "ATTR_NAME_VALUE"));
        // The node returned is the one placed in the tree, not a copy, so entries added to it
        // afterwards show up in the structure.
        EXPECT_EQ(member.get(), childNamed(structure, "bExtendedFlags").get());
    }
}

// The limit for an extended array is the length of the reply actually read, not the size of the
// registered layout.
TEST(SenseEnrichmentForms, AnExtendedArrayPastTheLayoutIsReadFromAReplyGrownToItsReportedLength)
{
    BmicDiagnosticRig rig;
    // The reply reports 4096 bytes: the first send learns the length, the
    // second reads it all; the array at 3000 lies past the 2048-byte layout.
    Reply reply(4096);
    // The four bytes at 704 carry the reported length. The two marked bytes at 3000 can only be
    // reached once the reply has grown past 2048.
    reply.set(704, 4, 4096).set(3000, 1, 0xA1).set(3001, 1, 0xB2);
    rig.bmic->setBlock(SubsystemInformation, reply.bytes);
    SenseControllerCommand<SenseSubsystemInformationTrait> command;
    const CompositePtr parent = structureNode("controller");
    const CompositePtr structure =
        SenseDecoding::decodeCommand(command, *rig.controller, Subsystem, parent);
    ASSERT_TRUE(structure);
    EXPECT_EQ(4096u, command.payload.size());
    // The structure still states its layout size after the reply has grown; only the payload is
    // longer.
    EXPECT_EQ("2048", text(structure, "ATTR_NAME_SIZE"));
    const auto reads = rig.sent(SubsystemInformation);
    // Two sends are expected, and the count is asserted because the next line reads the second
    // one.
    ASSERT_EQ(2u, reads.size());
    EXPECT_EQ(4096u, reads[1].bufferSize);

    // Taken after the command has completed, so it covers all 4096 bytes and not just the first
    // read.
    const Common::WireBytes grown = SenseDecoding::answerOf(command);
    const CompositePtr inside = SenseEnrichment::addExtendedMember(
        structure, grown,
        {"bExtendedFlags", 3000, 2, 1, Core::AttributeValue(static_cast<unsigned short>(3000)),
         Core::AttributeValue(static_cast<unsigned long>(2))});
    ASSERT_TRUE(inside);
    EXPECT_EQ("0xA1 0xB2", text(inside, "ATTR_NAME_VALUE"));
    // The grown reply has an end as well: two bytes from 4095 would reach 4097, one past it.
    EXPECT_FALSE(SenseEnrichment::addExtendedMember(
        structure, grown,
        {"bExtendedFlags", 4095, 2, 1, Core::AttributeValue(static_cast<unsigned short>(4095)),
         Core::AttributeValue(static_cast<unsigned long>(2))}));
}

} // namespace
