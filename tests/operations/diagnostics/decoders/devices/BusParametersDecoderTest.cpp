// The bus-parameters section on the simulated controller: the location on
// the wire, the connection flags by SAS support, the device-number and
// SEP-type entries, the failure marks, the zoned bays, the module area and
// the extended drive maps, each read only where the reply holds it.
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "tests/operations/diagnostics/BmicDiagnosticRig.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace DiagnosticTest;
using Operations::ReadDeviceDiagnosticInfo;

// The simulated controller keys its canned replies by these opcodes. The identify reply decides
// whether the decoder treats the controller as SAS, so it has to be asked for before the bus
// parameters are decoded.
constexpr uint8_t IdentifyController = 0x11;
constexpr uint8_t BusParameters = 0x65;
// What text() is expected to give for an attribute the node does not carry, so a missing status
// can be compared like any other string.
constexpr const char* None = "<absent>";
constexpr const char* Info = "ATTR_VALUE_STATUS_INFORMATIONAL";
constexpr const char* Warning = "ATTR_VALUE_STATUS_WARNING";
constexpr const char* Critical = "ATTR_VALUE_STATUS_CRITICAL";

// How the identify request that precedes the bus read turns out: the SAS bit set, the SAS bit
// clear, or no reply stored for it at all.
enum class Probe { Sas, Parallel, Refused };

// A reply that reports its own 1536 bytes.
Reply busReply()
{
    // The four bytes at offset 412 hold the length the reply claims for itself. The decoder checks
    // the module area against this field, so the module-area test overwrites it to make a reply
    // claim less than it really carries.
    Reply reply(1536);
    reply.set(412, 4, 1536);
    return reply;
}

// Results that outlive the rig: the node the section was attached to and a copy of the requests in
// the order they were sent.
struct Read {
    CompositePtr parent;
    std::vector<Sim::BmicController::Request> requests;
};

// Builds a fresh rig for one read, stores the canned replies and runs the decoder under an
// otherwise empty node. The replies must be in place before the decoder call, since it sends its
// requests at once. The defaults give 128 units, which is the highest count without extended drive
// maps.
Read readBusParameters(const Reply& reply, unsigned short physicalUnits = 128, Probe probe = Probe::Sas,
                       unsigned char target = 0, unsigned char bus = 0)
{
    BmicDiagnosticRig rig(physicalUnits);
    if (probe != Probe::Refused) {
        Reply identify(512);
        // 0xDF is the exact complement of 0x20. The non-SAS reply therefore has the other seven
        // bits of the byte set, and a decoder that tested the byte for non-zero instead of testing
        // the one bit would be caught.
        identify.set(145, 1, probe == Probe::Sas ? 0x20 : 0xDF);
        rig.bmic->setBlock(IdentifyController, identify.bytes);
    }
    // An empty reply is not stored, which makes the bus-parameters request fail; the failed-read
    // test relies on this.
    if (!reply.bytes.empty())
        rig.bmic->setBlock(BusParameters, reply.bytes);
    const CompositePtr parent = structureNode("cage");
    // Target comes before bus in the argument list. Both are unsigned char, so the compiler would
    // not notice a swap.
    ReadDeviceDiagnosticInfo::GetSenseBusParameters(*rig.controller, parent, target, bus);
    // The requests are copied into the result here because the rig and its controller are
    // destroyed on return.
    return {parent, rig.bmic->requests()};
}

// Reads and returns the one section a successful decode leaves under the parent.
CompositePtr sectionOf(const Reply& reply, unsigned short physicalUnits = 128, Probe probe = Probe::Sas)
{
    const CompositePtr parent = readBusParameters(reply, physicalUnits, probe).parent;
    // A fatal ASSERT needs a void function, so the count is only an EXPECT. The placeholder
    // returned below keeps the [0] from running on an empty list, and the test goes on to fail on
    // the members it then cannot find.
    EXPECT_EQ(1u, children(parent).size());
    return children(parent).empty() ? structureNode("missing") : children(parent)[0];
}

// One entry: its number, its meta-value text and its status mark.
using Entry = std::tuple<std::string, std::string, std::string>;
using Entries = std::vector<Entry>;

// Flattens the child entries of a member into tuples that can be compared as a whole list, so
// order, count, text and status are all checked by one EXPECT_EQ. The entry kind and the attribute
// name are checked on the way and are not part of the tuples.
Entries entriesOf(const CompositePtr& member, const char* attribute, const char* kind)
{
    Entries entries;
    // A missing member yields one marker entry instead of an empty list. Otherwise a case that
    // expects no entries would also pass when the member itself was not there.
    if (!member)
        return {Entry("<no member>", "", "")};
    for (const CompositePtr& entry : children(member)) {
        EXPECT_EQ(kind, entry->first);
        const auto meta = metaValueOf(entry);
        EXPECT_EQ(attribute, meta.first);
        entries.emplace_back(text(entry, "ATTR_NAME_VALUE"), meta.second, text(entry, "ATTR_NAME_STATUS"));
    }
    return entries;
}

Entries connectionFlags(const CompositePtr& section, const char* member)
{
    return entriesOf(childNamed(section, member), "ATTR_NAME_CONNECTION_FLAG", "ATTR_NAME_BIT_POSITION");
}

// The device numbers that the index entries of a member name, by index.
std::vector<std::pair<std::string, std::string>> devicesOf(const CompositePtr& member)
{
    // Pairs the index with the device number, both as decimal text. The number is not a meta value
    // here: it sits in a nested attribute map under the association attribute, so entriesOf cannot
    // read it.
    std::vector<std::pair<std::string, std::string>> found;
    for (const CompositePtr& entry : children(member)) {
        EXPECT_EQ("ATTR_NAME_INDEX", entry->first);
        const AttributeMap association = mapOf(entry).find("ATTR_NAME_ASSOCIATION")->second.get<AttributeMap>();
        found.emplace_back(text(entry, "ATTR_NAME_VALUE"), association.find("ATTR_NAME_DEVICE_NUMBER")->second.text());
    }
    return found;
}

std::string flag(const char* name)
{
    return std::string("ATTR_VALUE_CONNECTION_FLAG_") + name;
}

// Target 5 and bus 2 differ from each other and from zero, so swapped or dropped bytes show up in
// the checks below.
TEST(BusParametersDecoder, TheLocationGoesOnTheWireTargetFirstAfterTheSasProbe)
{
    const Read read = readBusParameters(busReply(), 128, Probe::Sas, 5, 2);
    ASSERT_EQ(1u, children(read.parent).size());
    EXPECT_EQ("SENSE_BUS_PARAMETERS", text(children(read.parent)[0], "ATTR_NAME_NAME"));
    EXPECT_EQ("1536", text(children(read.parent)[0], "ATTR_NAME_SIZE"));
    std::vector<uint8_t> opcodes;
    for (const auto& request : read.requests)
        opcodes.push_back(request.opcode);
    // Comparing the whole list also shows that nothing else is sent: one identify request, then
    // one bus-parameters request.
    EXPECT_EQ((std::vector<uint8_t>{IdentifyController, BusParameters}), opcodes);
    const auto& sense = read.requests.back();
    // 1282 is 5 * 256 + 2, the target in the high byte and the bus in the low one. The same value
    // stands big-endian in command bytes 2 to 5 as 0, 0, 5, 2.
    EXPECT_EQ(1282u, sense.parameter);
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 5, 2}), std::vector<uint8_t>(sense.cdb.begin() + 2, sense.cdb.begin() + 6));
    // Bytes 1 and 9 stay zero: the location must not spill into the command bytes around it.
    EXPECT_EQ(0, sense.cdb[1]);
    EXPECT_EQ(0, sense.cdb[9]);
}

// Reply(0) has no bytes, so the rig stores nothing for the opcode and the read is refused. The
// structure node is still attached and named, but has no size.
TEST(BusParametersDecoder, AFailedReadLeavesOnlyItsErrorNode)
{
    const CompositePtr parent = readBusParameters(Reply(0)).parent;
    ASSERT_EQ(1u, children(parent).size());
    const CompositePtr error = children(parent)[0];
    EXPECT_EQ("ATTR_NAME_STRUCTURE", error->first);
    EXPECT_EQ("SENSE_BUS_PARAMETERS", text(error, "ATTR_NAME_NAME"));
    EXPECT_EQ(None, text(error, "ATTR_NAME_SIZE"));
    // Without this check the loop below would pass on a node that has no children at all.
    ASSERT_FALSE(children(error).empty());
    for (const CompositePtr& child : children(error))
        EXPECT_EQ("ATTR_NAME_ERROR", child->first);
}

// The low byte reads the same for both kinds of controller, while the high byte has two separate
// tables. With SAS all eight high bits are named; without it only bits 12 and 15 are, and with
// other meanings.
TEST(BusParametersDecoder, ConnectionFlagsReadTheHighByteBySasSupport)
{
    // These are the expectations with all low bits set. Bits 0 and 1 are critical here only
    // because the external and internal connectors are both in use; the two single-connector cases
    // further down expect no status.
    const Entries low = {
        Entry("0", flag("EXTERNAL_CONNECTOR_IS_USED"), Critical),
        Entry("1", flag("INTERNAL_CONNECTOR_IS_USED"), Critical),
        Entry("2", flag("DOWNGRADED_FROM_WIDE_TO_NARROW"), Warning),
        Entry("3", flag("TAMBRIX_STORAGE_DETECTED"), None),
        Entry("4", flag("UNSUPPORTED_BACKPLANE_ATTACHED_TO_BUS"), Warning),
        Entry("5", flag("ENCLOSURE_INTERRUPT_TEST_FAILED"), Warning),
        Entry("6", flag("PROTOCOL_CHIP_NOT_PRESENT"), Warning),
        Entry("7", flag("BACKPLANE_SELECTION_ERROR"), Warning),
    };
    Entries sas = low;
    for (const Entry& e : Entries{
             Entry("8", flag("PSOC_OUT_OF_REVISION"), Critical),
             Entry("9", flag("PSOC_ERROR"), Critical),
             Entry("10", flag("PHY_ERRORS_DETECTED"), Warning),
             Entry("11", flag("SGPIO_ERROR"), Critical),
             Entry("12", flag("SINGLE_PORTED_DEVICE_WHERE_ONLY_IO_MODULE_2_PRESENT"), Critical),
             Entry("13", flag("REDUNDANT_IO_MODULES_NOT_CABLED_FOR_GOOD_FAULT_TOLERANCE"), Warning),
             Entry("14", flag("IO_MODULES_HAVE_MULTIPLE_PATHS_TO_CONTROLLER"), Warning),
             Entry("15", flag("BOX_FAILURE_DUE_TO_PRIMARY_IO_MODULE"), Critical)})
        sas.push_back(e);
    // Bit 12 is a termination power error here but a single-ported device on SAS, so the same word
    // decodes differently depending on the probe.
    Entries parallel = low;
    parallel.push_back(Entry("12", flag("TERMINATION_POWER_ERROR"), Critical));
    parallel.push_back(Entry("15", flag("CONNECTION_ERROR"), Critical));

    // A refused identify is expected to match the non-SAS result, so the decoder falls back to the
    // parallel table instead of giving up. 0x6F00 sets bits 8 to 11, 13 and 14, which are the high
    // bits the parallel table leaves out, and so must give nothing.
    const struct {
        const char* name;
        uint16_t flags;
        Probe probe;
        Entries expected;
    } cases[] = {
        {"all set with SAS", 0xFFFF, Probe::Sas, sas},
        {"all set without SAS", 0xFFFF, Probe::Parallel, parallel},
        {"all set after a failed probe", 0xFFFF, Probe::Refused, parallel},
        {"untested high bits without SAS", 0x6F00, Probe::Parallel, {}},
        {"external connector alone", 0x0001, Probe::Sas, {Entry("0", flag("EXTERNAL_CONNECTOR_IS_USED"), None)}},
        {"internal connector alone", 0x0002, Probe::Sas, {Entry("1", flag("INTERNAL_CONNECTOR_IS_USED"), None)}},
        {"none", 0x0000, Probe::Sas, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reply reply = busReply();
        // The word is set as one two-byte value at offset 128, so bits 8 to 15 in the expectations
        // are its high byte.
        reply.set(128, 2, c.flags);
        EXPECT_EQ(c.expected, connectionFlags(sectionOf(reply, 128, c.probe), "wConnectionFlags"));
    }
}

// Bit 2 gives an entry in both states: ID numbering when clear, bay numbering when set. A zero
// byte therefore still yields one entry, while the other seven bits appear only when set.
TEST(BusParametersDecoder, MoreConnectionFlagsAlwaysNameTheNumbering)
{
    const struct {
        uint8_t flags;
        Entries expected;
    } cases[] = {
        {0x00, {Entry("2", flag("USING_ID_NUMBERING"), None)}},
        {0xFF,
         {Entry("0", flag("RUNNING_IN_LVD_MODE"), None), Entry("1", flag("DAUGHTERCARD_ATTACHED"), None),
          Entry("2", flag("USING_BAY_NUMBERING"), None), Entry("3", flag("UNSUPPORTED_FLASH_ROM"), Critical),
          Entry("4", flag("U160_DISABLED"), Critical), Entry("5", flag("BLINK_NOT_SUPPORTED"), Info),
          Entry("6", flag("INCORRECT_CABLING"), Critical), Entry("7", flag("BOX_SUPPORTS_IO_MODULE_REDUNDANCY"), None)}},
    };
    for (const auto& c : cases) {
        // The cast makes the trace print a number; a uint8_t would be streamed as a character.
        SCOPED_TRACE(int(c.flags));
        Reply reply = busReply();
        reply.set(265, 1, c.flags);
        EXPECT_EQ(c.expected, connectionFlags(sectionOf(reply), "bMoreConnectionFlags"));
    }
}

// One count at offset 324 governs both the SEP device numbers and the SEP types, and the expanders
// have their own count at 267.
TEST(BusParametersDecoder, EverySepAndExpanderBelowItsCountIsNamed)
{
    using Devices = std::vector<std::pair<std::string, std::string>>;
    const struct {
        const char* name;
        uint8_t seps, expanders;
        Devices sepDevices, expanderDevices;
        std::vector<std::string> sepTypes;
    } cases[] = {
        {"no devices", 0, 0, {}, {}, {}},
        {"two of each", 2, 2, {{"0", "0"}, {"1", "300"}}, {{"0", "7"}, {"1", "0"}}, {"SSP", "SIMPLE"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reply reply = busReply();
        reply.set(324, 1, c.seps).set(267, 1, c.expanders);
        // The arrays are filled in both cases, so the empty lists expected for zero counts can
        // only come from the counts. Elements are two bytes wide: SEP 1 is at 341 + 2 = 343 and
        // expander 1 at 373 + 2 = 375. A device number of 0 is still listed.
        reply.set(341, 2, 0).set(343, 2, 300).set(373, 2, 7).set(375, 2, 0);
        // The type array has one byte per SEP from offset 325: value 3 is expected as SSP and 7 as
        // SIMPLE.
        reply.set(325, 1, 3).set(326, 1, 7);
        const CompositePtr section = sectionOf(reply);
        EXPECT_EQ(c.sepDevices, devicesOf(childNamed(section, "wSEPDeviceNumbers")));
        EXPECT_EQ(c.expanderDevices, devicesOf(childNamed(section, "wExpanderDeviceNumbers")));
        std::vector<std::string> types;
        // Only the tail of the type name is kept, so the case table can list short names.
        for (const Entry& e : entriesOf(childNamed(section, "bSEPDeviceTypes"), "ATTR_NAME_SEP_TYPE", "ATTR_NAME_INDEX"))
            types.push_back(std::get<1>(e).substr(std::string("ATTR_VALUE_SEP_TYPE_").size()));
        EXPECT_EQ(c.sepTypes, types);
    }
}

// Counts above the arrays' 16 elements are walked in full, reading the
// bytes that follow each array.
TEST(BusParametersDecoder, CountsAboveSixteenReadOnPastTheArrays)
{
    Reply reply = busReply();
    reply.set(324, 1, 255).set(267, 1, 255);
    // SEP index 20 is read at 341 + 40 = 381, which is also where expander index 4 lies, since the
    // expander array starts at 373. Expander 254 is at 373 + 508 = 881 and type 254 at 325 + 254 =
    // 579. The three writes do not overlap, and all lie inside the 1536-byte reply.
    reply.set(341 + 2 * 20, 2, 0x1234).set(373 + 2 * 254, 2, 0xBEEF).set(325 + 254, 1, 4);
    const CompositePtr section = sectionOf(reply);
    const auto seps = devicesOf(childNamed(section, "wSEPDeviceNumbers"));
    const auto expanders = devicesOf(childNamed(section, "wExpanderDeviceNumbers"));
    // Fatal checks, because the lines below index elements 20 and 254.
    ASSERT_EQ(255u, seps.size());
    ASSERT_EQ(255u, expanders.size());
    EXPECT_EQ(std::to_string(0x1234), seps[20].second);
    EXPECT_EQ(std::to_string(0xBEEF), expanders[254].second);
    const Entries types = entriesOf(childNamed(section, "bSEPDeviceTypes"), "ATTR_NAME_SEP_TYPE", "ATTR_NAME_INDEX");
    ASSERT_EQ(255u, types.size());
    EXPECT_EQ("ATTR_VALUE_SEP_TYPE_DIRECT_I2C", std::get<1>(types[254]));
}

TEST(BusParametersDecoder, FailureMapsMarkTheirMembersCritical)
{
    // The two bytes get opposite states in each round, so a decoder that read one member's byte
    // for the other would mark the wrong one. 0x80 and 1 show that a high or a low bit alone is
    // enough for the mark.
    for (uint8_t value : {0x00, 0x80}) {
        SCOPED_TRACE(int(value));
        Reply reply = busReply();
        reply.set(422, 1, value).set(424, 1, value ? 0 : 1);
        const CompositePtr section = sectionOf(reply);
        const CompositePtr io = childNamed(section, "bIOModuleFailureMap");
        const CompositePtr path = childNamed(section, "bRedundantPathFailureMap");
        EXPECT_EQ(value ? Critical : None, text(io, "ATTR_NAME_STATUS"));
        EXPECT_EQ(value ? None : Critical, text(path, "ATTR_NAME_STATUS"));
        EXPECT_EQ("422", text(io, "ATTR_NAME_OFFSET"));
        EXPECT_EQ("BYTE", text(path, "ATTR_NAME_TYPE"));
    }
}

// Bay n is bit n % 8 of byte n / 8 in the member at offset 450. Unlike the flag members, a clear
// bit also gives an entry, with the FALSE text, so the list has 128 entries whatever the reply
// holds.
TEST(BusParametersDecoder, EveryOneOf128BaysGetsItsZonedEntry)
{
    const struct {
        const char* name;
        // Bay 10 is byte 1, bit 2, hence 0x04; bay 127 is byte 15, bit 7, hence 0x80. Sixteen
        // bytes cover the 128 bays, so bytes 16 to 31 must have no effect.
        std::vector<std::pair<std::size_t, uint8_t>> bytes; // at the member's offsets
        std::vector<unsigned> zoned;
    } cases[] = {
        {"all clear", {}, {}},
        {"the upper half of the member never counts", {{16, 0xFF}, {31, 0xFF}}, {}},
        {"first and last bay", {{0, 0x01}, {15, 0x80}}, {0, 127}},
        {"bay 10", {{1, 0x04}}, {10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reply reply = busReply();
        for (const auto& byte : c.bytes)
            reply.set(450 + byte.first, 1, byte.second);
        const Entries bays = entriesOf(childNamed(sectionOf(reply), "pbZonedInEnclosureBayMap"),
                                       "ATTR_NAME_ZONED_IN_ENCLOSURE_BAY", "ATTR_NAME_BIT_POSITION");
        // Fatal, since the loop indexes up to bay 127.
        ASSERT_EQ(128u, bays.size());
        std::vector<unsigned> zoned;
        for (unsigned bay = 0; bay < 128; ++bay) {
            EXPECT_EQ(std::to_string(bay), std::get<0>(bays[bay]));
            EXPECT_EQ(None, std::get<2>(bays[bay]));
            if (std::get<1>(bays[bay]) == "ATTR_VALUE_ZONED_IN_ENCLOSURE_BAY_TRUE")
                zoned.push_back(bay);
            else
                EXPECT_EQ("ATTR_VALUE_ZONED_IN_ENCLOSURE_BAY_FALSE", std::get<1>(bays[bay]));
        }
        EXPECT_EQ(c.zoned, zoned);
    }
}

// The extended members after the layout's own: (name, size, offset, value).
using Extended = std::tuple<std::string, std::string, std::string, std::string>;

// Collects from the first extended member to the end of the section in document order. Members
// that should not follow, or that come in the wrong order, therefore show up in the comparison as
// well.
std::vector<Extended> extendedMembers(const CompositePtr& section)
{
    std::vector<Extended> found;
    bool past = false;
    for (const CompositePtr& member : children(section)) {
        const std::string name = text(member, "ATTR_NAME_NAME");
        // Once set, the flag stays set. Either name can start the run, since the module area and
        // the drive maps are present independently of each other.
        past = past || name == "pbModuleCount" || name == "bExtendedInstalledDriveMap";
        if (past)
            found.emplace_back(name, text(member, "ATTR_NAME_SIZE"), text(member, "ATTR_NAME_OFFSET"),
                               text(member, "ATTR_NAME_VALUE"));
    }
    return found;
}

// The area starts with 16 count bytes, of which byte 0 counts fans and byte 1 supplies. One status
// byte per fan follows, then one per supply. With offset 1000 and 2 fans, the fan statuses start
// at 1016 and the supply statuses at 1018.
TEST(BusParametersDecoder, TheModuleAreaIsReadWhereTheReplyPlacesIt)
{
    const std::string counts02 = "0x00 0x02 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00";
    // The limit is exact: at 1518 one fan and one supply end at 1518 + 16 + 2 = 1536 and fit,
    // while at 1520 a single supply ends at 1537 and the area is dropped. An area within bounds
    // keeps its fan member even with no fans, at size 0.
    const struct {
        const char* name;
        uint16_t offset;
        // Two cases claim 600 bytes although the buffer holds 1536. Their areas would fit the
        // buffer, so only a check against the claimed length can reject them.
        uint32_t total;
        std::vector<uint8_t> area; // from the offset
        std::vector<Extended> members;
        Entries fans, supplies;
    } cases[] = {
        {"no area", 0, 1536, {0, 2}, {}, {}, {}},
        {"offset at the total length", 600, 600, {0, 2}, {}, {}, {}},
        {"offset above the total length", 700, 600, {0, 2}, {}, {}, {}},
        {"no fans, two supplies",
         600,
         1536,
         {0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFE, 0x03},
         {Extended("pbModuleCount", "16", "600", counts02), Extended("pbFanModuleStatus", "0", "616", ""),
          Extended("pbPowerSupplyModuleStatus", "2", "616", "0xFE 0x03")},
         {},
         {Entry("0", "ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_FAILED", None),
          Entry("1", "ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_MISSING", None)}},
        {"fans then supplies",
         1000,
         1536,
         {2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x04, 0x01, 0x00},
         {Extended("pbModuleCount", "16", "1000",
                   "0x02 0x01 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00"),
          Extended("pbFanModuleStatus", "2", "1016", "0x04 0x01"), Extended("pbPowerSupplyModuleStatus", "1", "1018", "0x00")},
         {Entry("0", "ATTR_VALUE_FAN_MODULE_STATUS_OK", None), Entry("1", "ATTR_VALUE_FAN_MODULE_STATUS_DEGRADED", None)},
         {Entry("0", "ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_OK", None)}},
        // The controller's offset and counts are not trusted: an area that
        // would reach past the reply is left out whole.
        {"a status byte past the end of the reply", 1520, 1536, {0, 1}, {}, {}, {}},
        {"count bytes past the end of the reply", 1530, 1536, {}, {}, {}, {}},
        {"module statuses past the end", 1400, 1536, {200, 200}, {}, {}, {}},
        {"the last bytes of the reply", 1518, 1536, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3},
         {Extended("pbModuleCount", "16", "1518",
                   "0x01 0x01 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00"),
          Extended("pbFanModuleStatus", "1", "1534", "0x02"), Extended("pbPowerSupplyModuleStatus", "1", "1535", "0x03")},
         {Entry("0", "ATTR_VALUE_FAN_MODULE_STATUS_FAILED", None)},
         {Entry("0", "ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_MISSING", None)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reply reply = busReply();
        reply.set(416, 2, c.offset).set(412, 4, c.total);
        // The area bytes go in after the offset and length fields. In the case with offset 0 they
        // land at the very start of the reply, where they must not be taken for counts.
        for (std::size_t i = 0; i < c.area.size(); ++i)
            reply.set(c.offset + i, 1, c.area[i]);
        const CompositePtr section = sectionOf(reply);
        EXPECT_EQ(c.members, extendedMembers(section));
        // A rejected area leaves no count member, so there is nothing further to look up.
        if (c.members.empty())
            continue;
        const CompositePtr counts = childNamed(section, "pbModuleCount");
        // Only the fan and supply counts get entries, although the member spans 16 bytes.
        ASSERT_EQ(2u, children(counts).size());
        EXPECT_EQ(std::make_pair(std::string("ATTR_NAME_FAN_MODULE_COUNT"), std::to_string(c.area[0])),
                  metaValueOf(children(counts)[0]));
        EXPECT_EQ(std::make_pair(std::string("ATTR_NAME_POWER_SUPPLY_MODULE_COUNT"), std::to_string(c.area[1])),
                  metaValueOf(children(counts)[1]));
        // The number of a count entry is its position among the count bytes, so the supply count
        // is entry 1.
        EXPECT_EQ("1", text(children(counts)[1], "ATTR_NAME_VALUE"));
        EXPECT_EQ(c.fans, entriesOf(childNamed(section, "pbFanModuleStatus"), "ATTR_NAME_FAN_MODULE_STATUS",
                                    "ATTR_NAME_INDEX"));
        EXPECT_EQ(c.supplies, entriesOf(childNamed(section, "pbPowerSupplyModuleStatus"),
                                        "ATTR_NAME_POWER_SUPPLY_MODULE_STATUS", "ATTR_NAME_INDEX"));
    }
}

// Extended maps appear only above 128 units. The size is the unit count rounded up to whole bytes
// and given in bits: 129 units need 17 bytes, hence 136. Bits in the padding are still reported,
// which is why drive 135 is expected with just 129 units.
TEST(BusParametersDecoder, ExtendedDriveMapsAboveOneHundredTwentyEightUnits)
{
    const struct {
        const char* name;
        unsigned short units;
        // The offsets 600 and 800 are far enough apart for the largest map: 1024 units take 128
        // bytes, so the first one ends at 728.
        uint16_t installedAt, busAt;
        std::vector<unsigned> installed, onBus;
        const char* size; // null: no maps
    } cases[] = {
        {"128 units", 128, 600, 800, {0, 100}, {}, nullptr},
        {"129 units", 129, 600, 800, {0, 135}, {3}, "136"},
        {"1024 units", 1024, 600, 800, {0, 200}, {1023}, "1024"},
        {"an offset of 0 reads from the start", 129, 0, 800, {}, {}, "136"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reply reply = busReply();
        reply.set(405, 2, c.installedAt).set(407, 2, c.busAt);
        for (unsigned n : c.installed)
            reply.set(c.installedAt + n / 8, 1, reply.bytes[c.installedAt + n / 8] | (1u << (n % 8)));
        for (unsigned n : c.onBus)
            reply.set(c.busAt + n / 8, 1, reply.bytes[c.busAt + n / 8] | (1u << (n % 8)));
        const CompositePtr section = sectionOf(reply, c.units);
        const CompositePtr installed = childNamed(section, "bExtendedInstalledDriveMap");
        const CompositePtr onBus = childNamed(section, "bExtendedBusMap");
        // At 128 units the offsets and bits are in the reply all the same, so the unit count alone
        // must keep the maps out.
        if (!c.size) {
            EXPECT_FALSE(installed);
            EXPECT_FALSE(onBus);
            continue;
        }
        ASSERT_TRUE(installed && onBus);
        const std::vector<CompositePtr> members = children(section);
        // The two maps close the section, the installed drives before the bus map.
        EXPECT_EQ(onBus.get(), members.back().get());
        EXPECT_EQ(installed.get(), members[members.size() - 2].get());
        // Both maps have the same form, so one loop checks them, each against its own offset and
        // drive list.
        for (const auto& map : {std::make_tuple(installed, c.installedAt, c.installed),
                                std::make_tuple(onBus, c.busAt, c.onBus)}) {
            const CompositePtr member = std::get<0>(map);
            EXPECT_EQ(c.size, text(member, "ATTR_NAME_SIZE"));
            EXPECT_EQ(std::to_string(std::get<1>(map)), text(member, "ATTR_NAME_OFFSET"));
            EXPECT_EQ("BYTE []", text(member, "ATTR_NAME_TYPE"));
            std::vector<unsigned> drives;
            for (const CompositePtr& entry : children(member)) {
                EXPECT_EQ("ATTR_NAME_BIT_POSITION", entry->first);
                const AttributeMap association =
                    mapOf(entry).find("ATTR_NAME_ASSOCIATION")->second.get<AttributeMap>();
                // The bit position is itself the device number, so the entry and its association
                // must agree.
                EXPECT_EQ(text(entry, "ATTR_NAME_VALUE"), association.find("ATTR_NAME_DEVICE_NUMBER")->second.text());
                drives.push_back(static_cast<unsigned>(std::stoul(text(entry, "ATTR_NAME_VALUE"))));
            }
            // For the map at offset 0 only size, offset and type are checked, not the drive list.
            if (std::get<1>(map) != 0) {
                EXPECT_EQ(std::get<2>(map), drives);
            }
        }
    }
}

// The maps' offsets come from the controller: a map reaching past the
// reply is left out, the other still read.
TEST(BusParametersDecoder, AnExtendedDriveMapPastTheReplyIsLeftOut)
{
    Reply reply = busReply();
    // 129 units need 17 bytes. At 1536 - 16 the installed map would end one byte past the reply,
    // while at 1536 - 17 the bus map ends exactly with it. The 0x01 in the first byte of the bus
    // map is drive 0.
    reply.set(405, 2, 1536 - 16).set(407, 2, 1536 - 17).set(1536 - 17, 1, 0x01);
    const CompositePtr section = sectionOf(reply, 129);
    EXPECT_FALSE(childNamed(section, "bExtendedInstalledDriveMap"));
    const CompositePtr onBus = childNamed(section, "bExtendedBusMap");
    ASSERT_TRUE(onBus);
    ASSERT_EQ(1u, children(onBus).size());
    EXPECT_EQ("0", text(children(onBus)[0], "ATTR_NAME_VALUE"));

    Reply hostile = busReply();
    // 1024 units take 128 bytes. Added to 0xFFFF in 16 bits this would wrap to 127 and look as if
    // it fitted, so the bounds check has to use a wider type.
    hostile.set(405, 2, 0xFFFF).set(407, 2, 0xFFF0);
    const CompositePtr large = sectionOf(hostile, 1024);
    EXPECT_FALSE(childNamed(large, "bExtendedInstalledDriveMap"));
    EXPECT_FALSE(childNamed(large, "bExtendedBusMap"));
}

} // namespace
