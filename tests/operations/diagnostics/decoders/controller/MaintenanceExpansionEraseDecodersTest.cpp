// The maintenance, expansion-ability and erase-progress sections on the
// simulated controller: reply bytes to index and bit entries, and the
// arrays the reply places by offsets, read only inside the reply, also one
// grown past its layout to its reported length; a failing send of any
// controller section leaves one error node.
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "tests/operations/diagnostics/BmicDiagnosticRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace DiagnosticTest;
using Operations::ReadDeviceDiagnosticInfo;

// Feeds hand-built reply blocks to a simulated controller, runs one decoder on them and flattens
// the resulting node tree into strings that the case tables can compare. decodeWith stores the
// block under its opcode before decoding and hands back the structure node; indexesOf and bitsOf
// then turn that node's members into text. The table tests build a new rig for each case, so no
// reply or drive carries over. The last test replaces the good reply with a failing send and
// checks the shape of the error node.
constexpr uint8_t Maintenance = 0x17;
constexpr uint8_t ExpansionAbility = 0x59;
constexpr uint8_t EraseProgress = 0xE5;
// In the expected strings this same spelling stands for a missing status, so "3::<absent>:3" reads
// as index 3, empty meta text, no status, association number 3.
constexpr const char* None = "<absent>";

// An index entry as "number:meta text:status:association number", with
// the texts of its bit entries.
struct Index {
    std::string entry;
    std::vector<std::string> bits;
    // Vectors of these are compared element by element, so the order of the entries and of their
    // bits is part of what the tests check.
    bool operator==(const Index& other) const { return entry == other.entry && bits == other.bits; }
};
// GoogleTest finds this operator through the type's namespace and prints readable entries when a
// comparison fails.
std::ostream& operator<<(std::ostream& out, const Index& index)
{
    out << index.entry << " [";
    for (const std::string& bit : index.bits)
        out << bit << ' ';
    return out << ']';
}

// Joins the association's values with commas in the map's own order. A logical drive thus gives
// "5,ATTR_VALUE_TYPE_LOGICAL_DRIVE" and a physical one just "5".
std::string associationText(const CompositePtr& entry)
{
    const AttributeMap map = mapOf(entry);
    const auto association = map.find("ATTR_NAME_ASSOCIATION");
    // An entry without an association gives the placeholder, while an association with no values
    // would give an empty string, so the two stay distinguishable.
    if (association == map.end())
        return None;
    const AttributeMap named = association->second.get<AttributeMap>();
    std::string textOf;
    for (auto it = named.begin(); it != named.end(); ++it)
        textOf += (textOf.empty() ? "" : ",") + it->second.text();
    return textOf;
}

// Flattens a member's children, and the bit entries below them, in tree order.
std::vector<Index> indexesOf(const CompositePtr& member)
{
    std::vector<Index> found;
    // A missing member yields one marker entry instead of an empty list. A case that expects {}
    // therefore demands that the member exists and has no entries.
    if (!member)
        return {Index{"<no member>", {}}};
    for (const CompositePtr& entry : children(member)) {
        // The check is non-fatal, so a child of another kind is reported and still rendered into
        // the list.
        EXPECT_EQ("ATTR_NAME_INDEX", entry->first);
        Index index{text(entry, "ATTR_NAME_VALUE") + ":" + metaValueOf(entry).second + ":" +
                        text(entry, "ATTR_NAME_STATUS") + ":" + associationText(entry),
                    {}};
        for (const CompositePtr& bit : children(entry))
            index.bits.push_back(text(bit, "ATTR_NAME_VALUE") + ":" + metaValueOf(bit).second);
        found.push_back(index);
    }
    return found;
}

// Runs one decoder against a prepared reply and returns the single structure node it adds. EXPECT
// is used because the fatal ASSERT macros need a function returning void; the placeholder node
// keeps callers from indexing an empty child list after that failure.
CompositePtr decodeWith(BmicDiagnosticRig& rig, uint8_t opcode, const Reply& reply,
                        const std::function<void(BMICDevice&, CompositePtr)>& decode)
{
    // The block has to be in place before decode runs, because the decoder fetches it from the
    // simulated device.
    rig.bmic->setBlock(opcode, reply.bytes);
    const CompositePtr parent = structureNode("controller");
    decode(*rig.controller, parent);
    EXPECT_EQ(1u, children(parent).size());
    return children(parent).empty() ? structureNode("missing") : children(parent)[0];
}

// --- maintenance

TEST(MaintenanceDecoder, FlaggedDrivesGetIndexEntriesWithTheirStates)
{
    // The number before the colon is the bit position: a flag byte of 0x05 has bits 0 and 2 set
    // and gives this text followed by TestB.
    const std::string Blinking = "0:ATTR_VALUE_MAINTENANCE_FLAGS_BLINKING";
    const std::string TestB = "2:ATTR_VALUE_MAINTENANCE_FLAGS_POWER_SUPPLY_LOAD_TEST_B_RUNNING";
    const struct {
        const char* name;
        unsigned short physicalUnits;
        // The base array starts at offset 8 with one byte per drive, so {8 + 3, 0x05} flags drive
        // 3. It covers 256 drives whatever the unit count, which is why drive 255 appears with 128
        // units. A nonzero byte whose bit has no text, 0x80 at drive 7, still gives an index
        // entry, with an empty bit list.
        std::vector<std::pair<std::size_t, uint8_t>> bytes; // offset, value
        // The extended array needs offset plus unit count to fit in the reply. With 129 units, 300
        // + 129 = 429 fits into 512, whereas 400 + 129 = 529 does not and the member is left out.
        // With 256 units at 1800 the end is 2056, inside the 2060 reported bytes.
        uint16_t extendedOffset;
        std::size_t replySize;
        std::vector<Index> base, extended;
        const char* extendedSize; // null: no extended member
    } cases[] = {
        {"all zero", 128, {}, 0, 512, {}, {}, nullptr},
        {"blinking and test B, a flag without text, the last drive", 128, {{8 + 3, 0x05}, {8 + 7, 0x80}, {8 + 255, 0x02}},
         0, 512,
         {{"3::<absent>:3", {Blinking, TestB}},
          {"7::<absent>:7", {}},
          {"255::<absent>:255", {"1:ATTR_VALUE_MAINTENANCE_FLAGS_POWER_SUPPLY_LOAD_TEST_A_RUNNING"}}},
         {}, nullptr},
        {"129 units", 129, {{8 + 1, 0x01}, {300, 0x04}, {300 + 128, 0x01}}, 300, 512,
         {{"1::<absent>:1", {Blinking}}},
         {{"0::<absent>:0", {TestB}}, {"128::<absent>:128", {Blinking}}}, "129"},
        {"an offset reaching past the reply", 129, {{8 + 1, 0x01}}, 400, 512, {{"1::<absent>:1", {Blinking}}}, {},
         nullptr},
        {"a hostile offset", 256, {}, 0xFFFF, 512, {}, {}, nullptr},
        {"inside a reply grown to its reported length", 256, {{1800 + 255, 0x01}}, 1800, 2060, {},
         {{"255::<absent>:255", {Blinking}}}, "256"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BmicDiagnosticRig rig(c.physicalUnits);
        Reply reply(c.replySize);
        // These fields follow the base array, which ends at 8 + 256 = 264. The reported length
        // equals the block's size, which lets the 2060-byte case reach its flag at 1800 + 255 =
        // 2055.
        reply.set(264, 2, c.extendedOffset).set(268, 4, c.replySize);
        for (const auto& byte : c.bytes)
            reply.set(byte.first, 1, byte.second);
        const CompositePtr structure =
            decodeWith(rig, Maintenance, reply, &ReadDeviceDiagnosticInfo::GetSenseMaintenance);
        EXPECT_EQ(c.base, indexesOf(childNamed(structure, "pbMaintenanceFlags")));
        const CompositePtr extended = childNamed(structure, "bExtendedMaintenanceFlags");
        if (c.extendedSize == nullptr) {
            EXPECT_FALSE(extended);
            // The extended comparisons below need a member and a size text, so a case without them
            // ends here.
            continue;
        }
        // Fatal, because the following lines read attributes of this node; a failure ends the
        // whole test, including the remaining cases.
        ASSERT_TRUE(extended);
        EXPECT_EQ(c.extendedSize, text(extended, "ATTR_NAME_SIZE"));
        EXPECT_EQ(std::to_string(c.extendedOffset), text(extended, "ATTR_NAME_OFFSET"));
        EXPECT_EQ(c.extended, indexesOf(extended));
    }
}

// --- expansion ability

std::vector<std::string> bitsOf(const CompositePtr& member)
{
    // Unlike the bits in Index, these lines carry the status too, since a clear support flag can
    // be marked informational.
    std::vector<std::string> bits;
    for (const CompositePtr& bit : children(member))
        bits.push_back(text(bit, "ATTR_NAME_VALUE") + ":" + metaValueOf(bit).second + ":" +
                       text(bit, "ATTR_NAME_STATUS"));
    return bits;
}

// The low byte 0xE5 is 1110 0101 in binary: bits 0 and 2 are set, bits 1, 3 and 4 are clear. All
// five give an entry, but only the clear bits 1 and 3 get the informational status. The set bits
// from 5 upwards give none.
TEST(ExpansionAbilityDecoder, EverySupportFlagGivesAnEntrySetOrClear)
{
    BmicDiagnosticRig rig;
    const CompositePtr structure = decodeWith(rig, ExpansionAbility, Reply(512).set(0, 4, 0xFFFFFFE5u),
                                              [](BMICDevice& device, CompositePtr parent) {
                                                  // With no drives listed, the status array must stay
                                                  // without entries, as the last check of this test
                                                  // confirms.
                                                  Common::CompoundList none(false);
                                                  ReadDeviceDiagnosticInfo::GetSenseExpansionAbility(device, parent,
                                                                                                     none);
                                              });
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into several macro arguments.
    EXPECT_EQ((std::vector<std::string>{
                  "0:ATTR_VALUE_SUPPORT_FLAG_VOLUME_EXPANSION_SUPPORTED:<absent>",
                  "1:ATTR_VALUE_SUPPORT_FLAG_STRIPE_SIZE_MIGRATION_NOT_SUPPORTED:ATTR_VALUE_STATUS_INFORMATIONAL",
                  "2:ATTR_VALUE_SUPPORT_FLAG_RAID_LEVEL_MIGRATION_SUPPORTED:<absent>",
                  "3:ATTR_VALUE_SUPPORT_FLAG_LOGICAL_DRIVE_EXTENSION_NOT_SUPPORTED:ATTR_VALUE_STATUS_INFORMATIONAL",
                  "4:ATTR_VALUE_SUPPORT_FLAG_EXPANSION_MEMORY_SIZE_FIELD_NOT_APPLICABLE:<absent>"}),
              bitsOf(childNamed(structure, "dwSupportFlags")));
    EXPECT_TRUE(children(childNamed(structure, "pbTransformationCapabilityStatus")).empty());
}

// The drive list decides which array elements become entries, and the base and extended arrays are
// read independently. Drive 1 can thus be "not configured" from its base byte at 9 and "OK" from
// its zero extended byte at 101.
TEST(ExpansionAbilityDecoder, ListedLogicalDrivesGetTheirTransformationStatus)
{
    // The leading comma matches the separator that associationText puts between the drive number
    // and the type.
    const std::string Ld = ",ATTR_VALUE_TYPE_LOGICAL_DRIVE";
    const struct {
        const char* name;
        unsigned short logicalUnits;
        // Drive numbers are matched by their exact text. "05" adds no second entry for drive 5,
        // and " 7" gives none although the byte for drive 7 holds code 3.
        std::vector<std::string> listed;
        // A status code sits at 8 plus the drive number in the base array, which holds drives 0 to
        // 31. Drive 32 can therefore show up only in the extended array, here at 100 + 32 = 132,
        // and drive 40 leaves the base list empty.
        std::vector<std::pair<std::size_t, uint8_t>> bytes;
        // An extended array appears for more than 32 logical units and a nonzero offset. With
        // offset 100 and maximum 64 it ends at 164, so a reported length of 163 is one byte too
        // short and the member is dropped.
        uint16_t offset, maximum;
        // Kept apart from replySize so that the reported length can disagree with the bytes
        // present. Offset 0xFFF0 with maximum 0 passes a test against 0xFFFFFFFF, yet lies far
        // past the 512-byte reply and must give no member.
        uint32_t total;
        std::size_t replySize;
        std::vector<Index> base, extended;
        bool hasExtended;
    } cases[] = {
        {"drives 0 and 5", 32, {"0", "5", "05", " 7"}, {{8 + 5, 2}, {8 + 7, 3}}, 0, 0, 512, 512,
         {{"0:ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_OK:<absent>:" + std::string("0") + Ld, {}},
          {"5:ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_DRIVE_FAILED:ATTR_VALUE_STATUS_INFORMATIONAL:5" + Ld, {}}},
         {}, false},
        {"code 7 is OK but informational", 32, {"3"}, {{8 + 3, 7}}, 0, 0, 512, 512,
         {{"3:ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_OK:ATTR_VALUE_STATUS_INFORMATIONAL:3" + Ld, {}}}, {}, false},
        {"drive 32 only in the extended array", 64, {"1", "32"}, {{8 + 1, 1}, {100 + 32, 3}}, 100, 64, 512, 512,
         {{"1:ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_DRIVE_NOT_CONFIGURED:<absent>:1" + Ld, {}}},
         {{"1:ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_OK:<absent>:1" + Ld, {}},
          {"32:ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_NO_RESERVED_SECTORS:ATTR_VALUE_STATUS_INFORMATIONAL:32" +
               Ld,
           {}}},
         true},
        {"32 units", 32, {"1"}, {}, 100, 64, 512, 512,
         {{"1:ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_OK:<absent>:1" + Ld, {}}}, {}, false},
        {"offset 0", 64, {}, {}, 0, 64, 512, 512, {}, {}, false},
        {"past the reported length", 64, {}, {}, 100, 64, 163, 512, {}, {}, false},
        {"a hostile offset that passes the length test", 64, {}, {}, 0xFFF0, 0, 0xFFFFFFFFu, 512, {}, {}, false},
        {"inside a reply grown to its reported length", 64, {"40"}, {{1500 + 40, 2}}, 1500, 64, 2048, 2048, {},
         {{"40:ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_DRIVE_FAILED:ATTR_VALUE_STATUS_INFORMATIONAL:40" + Ld, {}}},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BmicDiagnosticRig rig(128, c.logicalUnits);
        Reply reply(c.replySize);
        // The three fields directly follow the 32-byte base array, which ends at 8 + 32 = 40.
        reply.set(40, 2, c.offset).set(42, 2, c.maximum).set(44, 4, c.total);
        for (const auto& byte : c.bytes)
            reply.set(byte.first, 1, byte.second);
        Common::CompoundList listed(false);
        for (const std::string& number : c.listed)
            listed.Add(number);
        // Capturing the list by reference is sound because decodeWith calls the lambda before it
        // returns.
        const CompositePtr structure =
            decodeWith(rig, ExpansionAbility, reply, [&listed](BMICDevice& device, CompositePtr parent) {
                ReadDeviceDiagnosticInfo::GetSenseExpansionAbility(device, parent, listed);
            });
        EXPECT_EQ(c.base, indexesOf(childNamed(structure, "pbTransformationCapabilityStatus")));
        const CompositePtr extended = childNamed(structure, "bExtendedTransformationCapabilityStatus");
        EXPECT_EQ(c.hasExtended, static_cast<bool>(extended));
        // A wrong presence was already reported above, so this plain condition lets the loop go on
        // with the other cases.
        if (extended) {
            EXPECT_EQ(std::to_string(c.logicalUnits), text(extended, "ATTR_NAME_SIZE"));
            EXPECT_EQ(std::to_string(c.offset), text(extended, "ATTR_NAME_OFFSET"));
            EXPECT_EQ(c.extended, indexesOf(extended));
        }
    }
}

// --- erase progress

TEST(EraseProgressDecoder, DrivesWithAnEraseStateGetIndexEntriesUpToTheBounds)
{
    // Drive states are two-byte words, so drive n lies at the array offset plus 2n: {64 + 8, 1}
    // gives drive 4 the state 1, and a zero word gives no entry.
    const struct {
        const char* name;
        unsigned short physicalUnits, logicalUnits;
        uint32_t physicalOffset, logicalOffset;
        // The bounds limit the entries but not the reported size. With a physical bound of 4,
        // drive 3 at 64 + 6 is listed and drive 4 at 64 + 8 is not, while the size stays "200"; a
        // logical bound of 1 hides drive 1 in the same way.
        uint16_t physicalBound, logicalBound;
        std::vector<std::pair<std::size_t, uint16_t>> words; // offset, value
        std::size_t replySize;
        // "0" is a third state: the member exists but holds no elements. Controllers with 128
        // physical or 32 logical units get it whatever the offset says, while larger ones lose the
        // member when its array does not fit, as with 200 units at 0xFFFFFFF0.
        const char* physicalSize; // null: no member
        std::vector<Index> physical;
        // Follows the same three states. With 64 units the logical array takes 128 bytes, so
        // offset 510 in a 512-byte reply leaves no member.
        const char* logicalSize;
        std::vector<Index> logical;
    } cases[] = {
        {"200 units, state 1 at drive 4", 200, 32, 64, 0, 200, 0, {{64 + 8, 1}}, 512, "200",
         {{"4:0x0001:<absent>:4", {}}}, "0", {}},
        {"bounds below the counts", 200, 64, 64, 464, 4, 1, {{64 + 6, 0xABCD}, {64 + 8, 1}, {464 + 2, 5}}, 600, "200",
         {{"3:0xABCD:<absent>:3", {}}}, "64", {}},
        {"a logical state", 128, 64, 0, 300, 0, 64, {{300, 2}}, 512, "0", {},
         "64", {{"0:0x0002:<absent>:0,ATTR_VALUE_TYPE_LOGICAL_DRIVE", {}}}},
        // The arrays then begin with the reply's own fields: elements 4 to 6
        // are the bounds and the reported length.
        {"both offsets 0", 200, 64, 0, 0, 200, 64, {}, 512, "200",
         {{"4:0x00C8:<absent>:4", {}}, {"5:0x0040:<absent>:5", {}}, {"6:0x0200:<absent>:6", {}}}, "64",
         {{"4:0x00C8:<absent>:4,ATTR_VALUE_TYPE_LOGICAL_DRIVE", {}},
          {"5:0x0040:<absent>:5,ATTR_VALUE_TYPE_LOGICAL_DRIVE", {}},
          {"6:0x0200:<absent>:6,ATTR_VALUE_TYPE_LOGICAL_DRIVE", {}}}},
        {"hostile offsets", 200, 64, 0xFFFFFFF0u, 510, 200, 64, {}, 512, nullptr, {}, nullptr, {}},
        {"small controller, hostile offsets", 128, 32, 0xFFFFFFF0u, 0xFFFFFFF0u, 200, 64, {}, 512, "0", {}, "0", {}},
        {"grown to the reported length", 256, 32, 1500, 0, 256, 0, {{1500 + 2 * 255, 9}}, 2048, "256",
         {{"255:0x0009:<absent>:255", {}}}, "0", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BmicDiagnosticRig rig(c.physicalUnits, c.logicalUnits);
        Reply reply(c.replySize);
        reply.set(0, 4, c.physicalOffset).set(4, 4, c.logicalOffset).set(8, 2, c.physicalBound);
        // When both offsets are 0 these fields are read back as drive states: bytes 8 and 9 hold
        // 200 and become element 4, "0x00C8". The reported length 512 fills elements 6 and 7, but
        // its upper half is zero and gives no entry.
        reply.set(10, 2, c.logicalBound).set(12, 4, c.replySize);
        for (const auto& word : c.words)
            reply.set(word.first, 2, word.second);
        const CompositePtr structure =
            decodeWith(rig, EraseProgress, reply, &ReadDeviceDiagnosticInfo::GetSenseEraseProgress);
        const CompositePtr physical = childNamed(structure, "wPhysicalDriveEraseState");
        const CompositePtr logical = childNamed(structure, "wLogicalDriveEraseState");
        EXPECT_EQ(c.physicalSize != nullptr, static_cast<bool>(physical));
        EXPECT_EQ(c.logicalSize != nullptr, static_cast<bool>(logical));
        if (physical) {
            EXPECT_EQ("WORD []", text(physical, "ATTR_NAME_TYPE"));
            EXPECT_EQ(c.physicalSize, text(physical, "ATTR_NAME_SIZE"));
            EXPECT_EQ(std::to_string(c.physicalOffset), text(physical, "ATTR_NAME_OFFSET"));
            EXPECT_EQ(c.physical, indexesOf(physical));
        }
        if (logical) {
            EXPECT_EQ(c.logicalSize, text(logical, "ATTR_NAME_SIZE"));
            EXPECT_EQ(c.logical, indexesOf(logical));
        }
        // A member without elements must carry an empty value text, not a dump of reply bytes.
        if (physical && std::string(c.physicalSize) == "0") {
            EXPECT_EQ("", text(physical, "ATTR_NAME_VALUE"));
        }
    }
}

// --- failures

TEST(ControllerSectionDecoders, AFailedSendLeavesExactlyOneErrorNode)
{
    const struct {
        const char* structure;
        uint8_t opcode;
        // One common signature lets a single loop drive five decoders whose own parameter lists
        // differ; the lambdas supply the extra arguments.
        std::function<void(Schema::ArrayController&, CompositePtr)> decode;
    } cases[] = {
        {"CACHE_CONFIG_STATUS", 0xC1,
         [](Schema::ArrayController& c, CompositePtr p) {
             ReadDeviceDiagnosticInfo::GetSenseControllerCacheConfigStatus(c, p);
         }},
        {"CONTROLLER_PARAMETERS", 0x64,
         [](Schema::ArrayController& c, CompositePtr p) {
             // The rig's controller fills both device parameters of this decoder.
             ReadDeviceDiagnosticInfo::GetSenseControllerParameters(c, c, p);
         }},
        {"MAINTENANCE_OPERATION", Maintenance,
         [](Schema::ArrayController& c, CompositePtr p) { ReadDeviceDiagnosticInfo::GetSenseMaintenance(c, p); }},
        {"SENSE_EXPANSION_ABILITY", ExpansionAbility,
         [](Schema::ArrayController& c, CompositePtr p) {
             Common::CompoundList listed(false);
             // A listed drive gives the decoder something to report, so stopping at the error is
             // not mistaken for having nothing to list.
             listed.Add("0");
             ReadDeviceDiagnosticInfo::GetSenseExpansionAbility(c, p, listed);
         }},
        {"ERASE_STATE", EraseProgress,
         [](Schema::ArrayController& c, CompositePtr p) { ReadDeviceDiagnosticInfo::GetSenseEraseProgress(c, p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.structure);
        // These unit counts lie above the sizes at which the extended arrays start, so a decoder
        // that went on after the failure would have more to add.
        BmicDiagnosticRig rig(256, 64);
        rig.logicalDrives({0});
        rig.bmic->setBlock(0x11, Reply(512).set(0, 1, 1).bytes); // the identify succeeds
        // The block is all ones, so data decoded in spite of the failed send would show up as
        // extra nodes or attributes.
        rig.bmic->setBlock(c.opcode, Bytes(512, 0xFF));
        rig.bmic->injectFaultFor(c.opcode, Sim::checkCondition(5, 0x24, 0));
        const CompositePtr parent = structureNode("controller");
        c.decode(*rig.controller, parent);
        ASSERT_EQ(1u, children(parent).size());
        const CompositePtr error = children(parent)[0];
        // Comparing the complete key list and the complete child list, in order, rules out
        // leftovers of a normal decode next to the five status fields.
        EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_NAME"}), keys(error));
        EXPECT_EQ(c.structure, text(error, "ATTR_NAME_NAME"));
        EXPECT_EQ((std::vector<std::string>{"wCommandStatus", "bScsiStatus", "bSenseKey", "bASC", "bASCQ"}),
                  childNames(error));
    }
}

} // namespace
