// The named members of a controller's identify reply, decoded from reply
// bytes into the laid-out structure: flag members with their statuses, the
// validity tests of the later flag fields, the redundancy mode, status and
// failure reason, the big drive maps, and on controllers of more than 128
// physical units the extended drive maps (read only inside the reply) and
// the encryption status.
#include "operations/diagnostics/decoders/controller/IdentifyControllerDecoders.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "tests/operations/diagnostics/BmicDiagnosticRig.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace DiagnosticTest;
using Operations::ReadDeviceDiagnosticInfo;

using ByteSets = std::vector<std::pair<std::size_t, uint8_t>>;

// Builds a reply that is zero everywhere except at the given offset and value pairs, so whatever a
// test sees decoded comes from the bytes it listed or from the meaning of zero. A repeated offset
// keeps the last value.
std::vector<uint8_t> identifyWith(const ByteSets& bytes, std::size_t size = 512)
{
    std::vector<uint8_t> reply(size, 0);
    // at() throws on an offset outside the reply, so a mistyped offset ends the test instead of
    // writing past the buffer.
    for (const auto& byte : bytes)
        reply.at(byte.first) = byte.second;
    return reply;
}

// Runs the two passes in their needed order on a fresh structure node: ProcessStructure lays the
// members out from the bytes, then decode finds those members by name and adds to them. The
// default of 128 units is the largest count that still gets no extended maps and no encryption
// status.
CompositePtr decoded(std::vector<uint8_t>& reply, unsigned short physicalUnits = 128)
{
    startDecoding();
    const CompositePtr structure = structureNode("IDENTIFY_CONTROLLER");
    ReadDeviceDiagnosticInfo::ProcessStructure("IDENTIFY_CONTROLLER", reply.data(), reply.size(), structure);
    // Decode gets the raw bytes again beside the structure, with their real size, which is what
    // bounds the extended maps in the tests below.
    IdentifyControllerDecoders::decode(structure, Common::WireBytes(reply.data(), reply.size()),
                                       physicalUnits);
    return structure;
}

// The entries below a member as "value attribute=text status" lines.
std::vector<std::string> entriesOf(const CompositePtr& member)
{
    std::vector<std::string> lines;
    // A missing member gives a marker line, not an empty list, so a test that expects no entries
    // also proves that the member itself is there.
    if (!member)
        return {"<no member>"};
    for (const CompositePtr& entry : children(member)) {
        const auto meta = metaValueOf(entry);
        std::string line = text(entry, "ATTR_NAME_VALUE");
        // Both the meta-value and the status are optional. An entry with all parts reads "0
        // NAME=VALUE STATUS", and an absent part is dropped together with its leading space.
        if (meta.first != "<absent>")
            line += " " + meta.first + "=" + meta.second;
        const std::string status = text(entry, "ATTR_NAME_STATUS");
        if (status != "<absent>")
            line += " " + status;
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> entriesOf(const CompositePtr& structure, const char* member)
{
    return entriesOf(childNamed(structure, member));
}

// The entries' values alone.
std::vector<std::string> valuesOf(const CompositePtr& member)
{
    // The values stay in child order, so comparing against a list also checks that entries are
    // published in ascending bit order.
    std::vector<std::string> values;
    for (const CompositePtr& entry : children(member))
        values.push_back(text(entry, "ATTR_NAME_VALUE"));
    return values;
}

std::size_t statusCount(const CompositePtr& structure, std::initializer_list<const char*> members)
{
    std::size_t count = 0;
    // Each comparison adds 0 or 1, so the sum is the number of entries that carry a status,
    // whatever that status is.
    for (const char* name : members)
        for (const CompositePtr& entry : children(childNamed(structure, name)))
            count += text(entry, "ATTR_NAME_STATUS") != "<absent>";
    return count;
}

// These are plain pointers, so the expectations wrap them in std::string before joining them to a
// literal; adding two char pointers does not compile.
const char* const Warning = "ATTR_VALUE_STATUS_WARNING";
const char* const Info = "ATTR_VALUE_STATUS_INFORMATIONAL";
const char* const Critical = "ATTR_VALUE_STATUS_CRITICAL";

TEST(IdentifyControllerDecoders, TheThreeControllerFlagFieldsAtAllOnesGive47EntriesSixWithAStatus)
{
    // Bytes 41 and 145 are one-byte fields; 184 to 187 form one 32-bit field with its lowest byte
    // first.
    auto reply = identifyWith({{41, 0xFF}, {145, 0xFF}, {184, 0xFF}, {185, 0xFF}, {186, 0xFF}, {187, 0xFF}});
    const CompositePtr structure = decoded(reply);
    const CompositePtr flags = childNamed(structure, "bControllerFlags");
    const CompositePtr more = childNamed(structure, "bMoreControllerFlags");
    const CompositePtr yetMore = childNamed(structure, "dwYetMoreControllerFlags");
    // The sum is 8 + 8 + 31: both one-byte fields have a row for each bit, and the 32-bit field
    // has one for each bit but 24.
    EXPECT_EQ(47u, children(flags).size() + children(more).size() + children(yetMore).size());
    // Four of the six statuses are checked by name below; the count also catches a status gained
    // or lost on another flag.
    EXPECT_EQ(6u, statusCount(structure, {"bControllerFlags", "bMoreControllerFlags", "dwYetMoreControllerFlags"}));
    EXPECT_EQ("0 ATTR_NAME_CONTROLLER_FLAG=ATTR_VALUE_CONTROLLER_FLAG_BOOT_BLOCK_INSTALLED " + std::string(Warning),
              entriesOf(flags).at(0));
    EXPECT_EQ("7 ATTR_NAME_CONTROLLER_FLAG=ATTR_VALUE_CONTROLLER_FLAG_BIG_MAPS_SUPPORTED", entriesOf(flags).at(7));
    EXPECT_EQ("2 ATTR_NAME_CONTROLLER_FLAG=ATTR_VALUE_CONTROLLER_FLAG_INTELLIGENT_DAUGHTER_BOARD_FIRMWARE_MISMATCH_2 " +
                  std::string(Warning),
              entriesOf(more).at(2));
    std::vector<std::string> expected;
    // Builds "0" to "31" without "24", the one bit of this field that has no row.
    for (int bit = 0; bit < 32; ++bit)
        if (bit != 24)
            expected.push_back(std::to_string(bit));
    EXPECT_EQ(expected, valuesOf(yetMore));
    EXPECT_EQ("0 ATTR_NAME_CONTROLLER_FLAG=ATTR_VALUE_CONTROLLER_FLAG_RAID_WITH_PARITY_NOT_SUPPORTED " +
                  std::string(Info),
              entriesOf(yetMore).at(0));
    EXPECT_EQ("3 ATTR_NAME_CONTROLLER_FLAG=ATTR_VALUE_CONTROLLER_FLAG_CONTROLLER_LOCKUP_OCCURED " + std::string(Warning),
              entriesOf(yetMore).at(3));
    // Bit 24 alone gives nothing; the top bit of the field is an ordinary flag.
    auto onlyBit24 = identifyWith({{187, 0x01}});
    // Byte 187 is the fourth byte of the field at 184, so its lowest bit is 3 * 8 + 0 = 24 and its
    // highest is 3 * 8 + 7 = 31.
    EXPECT_TRUE(entriesOf(decoded(onlyBit24), "dwYetMoreControllerFlags").empty());
    auto onlyBit31 = identifyWith({{187, 0x80}});
    EXPECT_EQ((std::vector<std::string>{
                  "31 ATTR_NAME_CONTROLLER_FLAG=ATTR_VALUE_CONTROLLER_FLAG_FLASH_BACKED_WRITE_CACHE_SUPPORTED"}),
              entriesOf(decoded(onlyBit31), "dwYetMoreControllerFlags"));
}

// Two conditions must hold together: bit 20 of dwYetMoreControllerFlags is set, and the length
// stored at 240 is greater than the offset of the field to be read, 268 or 286.
TEST(IdentifyControllerDecoders, TheLaterFlagFieldsAreDecodedOnlyBehindTheirValidityTests)
{
    // The first row shows that a huge length does not count without bit 20. The pairs 268/269 and
    // 286/287 pin each limit from both sides. The last row, 0x80000000, fails if the length is
    // ever compared as a signed number, because it would then be negative.
    const struct {
        bool fixedFields; // bit 20 of dwYetMoreControllerFlags
        uint32_t fixedLength;
        std::size_t evenMore;
        std::size_t extra;
    } cases[] = {
        {false, 0xFFFFFFFF, 0, 0}, {true, 268, 0, 0}, {true, 269, 10, 0},
        {true, 286, 10, 0},        {true, 287, 10, 7}, {true, 0x80000000, 10, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fixedFields) + " " + std::to_string(c.fixedLength));
        // Byte 186 is the third byte of the field at 184, so mask 0x10 is bit 2 * 8 + 4 = 20.
        ByteSets bytes{{186, static_cast<uint8_t>(c.fixedFields ? 0x10 : 0)}};
        // Stores the length lowest byte first: 287 is 0x11F, giving 0x1F at 240 and 0x01 at 241.
        // Both flag fields are all ones in each row, so a count of 0 can only come from the
        // validity tests.
        for (std::size_t i = 0; i < 4; ++i) {
            bytes.push_back({240 + i, static_cast<uint8_t>(c.fixedLength >> (8 * i))});
            bytes.push_back({268 + i, 0xFF});
            bytes.push_back({286 + i, 0xFF});
        }
        auto reply = identifyWith(bytes);
        const CompositePtr structure = decoded(reply);
        EXPECT_EQ(c.evenMore, children(childNamed(structure, "dwEvenMoreControllerFlags")).size());
        EXPECT_EQ(c.extra, children(childNamed(structure, "dwExtraControllerFlags")).size());
    }
    ByteSets valid{{186, 0x10}, {240, 0xFF}, {241, 0x01}}; // length 511
    auto reply = identifyWith(valid);
    // With all 32 bits set in both fields, the lists below show exactly which bits have a row; the
    // others are passed over silently.
    reply[268] = reply[269] = reply[270] = reply[271] = 0xFF;
    reply[286] = reply[287] = reply[288] = reply[289] = 0xFF;
    const CompositePtr structure = decoded(reply);
    EXPECT_EQ((std::vector<std::string>{"16", "17", "18", "22", "23", "26", "27", "28", "29", "30"}),
              valuesOf(childNamed(structure, "dwEvenMoreControllerFlags")));
    EXPECT_EQ("30 ATTR_NAME_CONTROLLER_FLAG=ATTR_VALUE_CONTROLLER_FLAG_FLS_EVEVATOR_SUPPORTED",
              entriesOf(structure, "dwEvenMoreControllerFlags").back());
    EXPECT_EQ((std::vector<std::string>{"0", "1", "2", "3", "4", "11", "12"}),
              valuesOf(childNamed(structure, "dwExtraControllerFlags")));
    EXPECT_EQ("0 ATTR_NAME_EXTRA_CONTROLLER_FLAGS=ATTR_VALUE_EXTRA_CONTROLLER_FLAGS_SOME_LDRIVES_PLAINTEXT_SOME_ENCRYPTED",
              entriesOf(structure, "dwExtraControllerFlags").front());
}

TEST(IdentifyControllerDecoders, SwappedCableAndExpandDisableBits)
{
    // An empty list means the member is present but has no entries. For the 16-bit field at 234,
    // the 0xFC, 0xFF row shows that bits 2 to 15 give nothing, and 0x01 at 235 is bit 8, which
    // would show up as bit 0 if the two bytes were read in the wrong order.
    const struct {
        ByteSets bytes;
        const char* member;
        std::vector<std::string> entries;
    } cases[] = {
        {{{114, 0x01}}, "bMoreSwappedCableFlags",
         {"0 ATTR_NAME_SWAPPED_CABLE_FLAG=ATTR_VALUE_SWAPPED_CABLE_FLAG_SPARE_DRIVE_SETTINGS_CLEARED " +
          std::string(Warning)}},
        {{{30, 0x01}}, "bSwappedCableFlags",
         {"0 ATTR_NAME_SWAPPED_CABLE_FLAG=ATTR_VALUE_SWAPPED_CABLE_FLAG_CABLES_INTERCHANGED " + std::string(Info)}},
        {{{234, 0xFC}, {235, 0xFF}}, "wYetMoreSwappedCableFlags", {}},
        {{{235, 0x01}}, "wYetMoreSwappedCableFlags", {}},
        {{{234, 0xFF}, {235, 0xFF}}, "wYetMoreSwappedCableFlags",
         {"0 ATTR_NAME_SWAPPED_CABLE_FLAG=ATTR_VALUE_SWAPPED_CABLE_FLAG_NOT_RECOMMENDED_CABLING_MIXED_IO_MODULES_CABLED " +
              std::string(Info),
          "1 ATTR_NAME_SWAPPED_CABLE_FLAG=ATTR_VALUE_SWAPPED_CABLE_FLAG_NOT_RECOMMENDED_CABLING_DIRECT_LOOPBACK " +
              std::string(Info)}},
        {{{43, 0x81}}, "bExpandDisableCode",
         {"0 ATTR_NAME_EXPAND_DISABLE_CODE=ATTR_VALUE_EXPAND_DISABLE_CODE_EXPAND_NOT_NEEDED",
          "7 ATTR_NAME_EXPAND_DISABLE_CODE=ATTR_VALUE_EXPAND_DISABLE_CODE_REBUILD_RUNNING"}},
        {{}, "bExpandDisableCode", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        auto reply = identifyWith(c.bytes);
        EXPECT_EQ(c.entries, entriesOf(decoded(reply), c.member));
    }
    // With all eight bits set, the status list is indexed by bit: bits 2, 3 and 5 are critical, 6
    // and 7 are warnings, and the rest are informational.
    auto allSwapped = identifyWith({{30, 0xFF}});
    std::vector<std::string> statuses;
    for (const CompositePtr& entry : children(childNamed(decoded(allSwapped), "bSwappedCableFlags")))
        statuses.push_back(text(entry, "ATTR_NAME_STATUS"));
    EXPECT_EQ((std::vector<std::string>{Info, Info, Critical, Critical, Info, Critical, Warning, Warning}), statuses);
}

TEST(IdentifyControllerDecoders, RedundancyModeStatusAndFailureReason)
{
    const std::string Mode = "ATTR_NAME_REDUNDANCY_MODE=";
    const std::string Status = "ATTR_NAME_CONTROLLER_STATUS=ATTR_VALUE_CONTROLLER_STATUS_";
    // Byte 106 decides how the mode at 292 is read. When it is 0, the bits are ignored and the
    // member itself gets the not-redundant value; otherwise each known bit becomes an entry. Bit 0
    // of the status at 107 gives an entry either way, internal when set and external when clear,
    // while bits 1 to 3 give one only when set.
    const struct {
        const char* name;
        ByteSets bytes;
        std::vector<std::string> modeEntries;
        std::string modeCode; // the current mode's own meta-value
        std::vector<std::string> statusEntries;
        // Empty when byte 108 is 0, which publishes neither reason nor status. Codes 7 and 8 share
        // one text, and a code without its own text, such as 200, falls back to the unknown
        // reason, still critical.
        std::string reason;
        std::string reasonStatus;
    } cases[] = {
        {"not redundant", {{106, 0}, {292, 0x0B}}, {}, "ATTR_VALUE_REDUNDANCY_MODE_NOT_REDUNDANT",
         {"0 " + Status + "LOCATION_EXTERNAL"}, "", "<absent>"},
        {"bit 2 has no row", {{106, 1}, {292, 0x04}}, {}, "", {"0 " + Status + "LOCATION_EXTERNAL"}, "", "<absent>"},
        {"modes and status",
         {{106, 1}, {292, 0x0B}, {107, 0x0F}},
         {"0 " + Mode + "ATTR_VALUE_REDUNDANCY_MODE_ACTIVE_STANDBY",
          "1 " + Mode + "ATTR_VALUE_REDUNDANCY_MODE_PRIMARY_SECONDARY",
          "3 " + Mode + "ATTR_VALUE_REDUNDANCY_MODE_ASYMMETRICAL_ACTIVE_ACTIVE"},
         "",
         {"0 " + Status + "LOCATION_INTERNAL", "1 " + Status + "REDUNDANT_CONTROLLER_DETECTED",
          "2 " + Status + "PREFERRED", "3 " + Status + "REALLY_ASYMMETRICAL_ACTIVE_ACTIVE"},
         "",
         "<absent>"},
        {"reason 7", {{106, 1}, {108, 7}}, {}, "", {"0 " + Status + "LOCATION_EXTERNAL"},
         "ATTR_VALUE_REDUNDANCY_STATE_FAIL_DRIVE_DISPARITY", Critical},
        {"reason 8", {{106, 1}, {108, 8}}, {}, "", {"0 " + Status + "LOCATION_EXTERNAL"},
         "ATTR_VALUE_REDUNDANCY_STATE_FAIL_DRIVE_DISPARITY", Critical},
        {"reason 200", {{106, 1}, {108, 200}}, {}, "", {"0 " + Status + "LOCATION_EXTERNAL"},
         "ATTR_VALUE_REDUNDANCY_STATE_FAIL_UNKNOWN_REASON", Critical},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reply = identifyWith(c.bytes);
        const CompositePtr structure = decoded(reply);
        const CompositePtr mode = childNamed(structure, "bCurrentControllerMode");
        EXPECT_EQ(c.modeEntries, entriesOf(mode));
        const auto modeCode = metaValueOf(mode);
        // An empty modeCode in the table stands for a member without a meta-value, which
        // metaValueOf reports as "<absent>" with empty text.
        EXPECT_EQ(c.modeCode.empty() ? "<absent>" : "ATTR_NAME_REDUNDANCY_MODE", modeCode.first);
        EXPECT_EQ(c.modeCode, modeCode.second);
        EXPECT_EQ(c.statusEntries, entriesOf(structure, "bRedundantControllerStatus"));
        // Unlike the flags, the reason is one code and not a set of bits, so its text and status
        // sit on the member itself and not on entries below it.
        const CompositePtr reason = childNamed(structure, "bRedundantFailureReason");
        EXPECT_EQ(c.reason, metaValueOf(reason).second);
        EXPECT_EQ(c.reasonStatus, text(reason, "ATTR_NAME_STATUS"));
        // The member keeps what the layout gave it.
        EXPECT_EQ("108", text(reason, "ATTR_NAME_OFFSET"));
    }
    // Bits 5 to 7 have no row. Bit 2 does have one here, although it has none in the current mode.
    auto modes = identifyWith({{105, 0xFF}});
    EXPECT_EQ((std::vector<std::string>{"0", "1", "2", "3", "4"}),
              valuesOf(childNamed(decoded(modes), "bSupportedRedundantControllerModes")));
}

TEST(IdentifyControllerDecoders, BigDriveMapsGiveOneEntryPerSetBit)
{
    // The maps are 16 bytes each, starting at 54, 70 and 86. Byte 69 is the last of the first map,
    // so 0x80 there is drive 15 * 8 + 7 = 127, and its neighbour 70 already belongs to the
    // external map. Byte 8 of the third map starts at drive 64.
    auto reply = identifyWith({{69, 0x80}, {70, 0x05}, {86 + 8, 0x01}});
    const CompositePtr structure = decoded(reply);
    const CompositePtr present = childNamed(structure, "pbBigDrivePresentMap");
    EXPECT_EQ((std::vector<std::string>{"127"}), valuesOf(present));
    // The entry also nests an association that names the device by the same number as its value.
    const AttributeMap association =
        mapOf(children(present)[0]).find("ATTR_NAME_ASSOCIATION")->second.get<AttributeMap>();
    EXPECT_EQ("127", association.find("ATTR_NAME_DEVICE_NUMBER")->second.text());
    EXPECT_EQ((std::vector<std::string>{"0", "2"}), valuesOf(childNamed(structure, "pbBigExternalDriveMap")));
    EXPECT_EQ((std::vector<std::string>{"64"}), valuesOf(childNamed(structure, "pbBigNonDiskMap")));
}

// The extended maps of a large controller: (units + 7) / 8 bytes at the
// offsets the reply names; a map that would reach past the reply is left
// out, and an offset of 0 means no zoned-in map.
TEST(IdentifyControllerDecoders, ExtendedDriveMapsLieWhollyInsideTheReply)
{
    // One unit above the limit of 128; each map then takes (129 + 7) / 8 = 17 bytes.
    const unsigned short units = 129;
    // The map offsets are 16-bit values, lowest byte first: 0x20, 0x01 is 0x120 = 288. The map at
    // 504 would end at 504 + 17 = 521, past the 512 bytes.
    auto reply = identifyWith({{162, 0x00}, {163, 0x01},   // present map at 256
                               {164, 0x20}, {165, 0x01},   // external map at 288
                               {166, 0xF8}, {167, 0x01},   // non-disk map at 504: reaches past 512
                               {256, 0x01}, {272, 0x80},   // drives 0 and 135
                               {288, 0x02}});
    const CompositePtr structure = decoded(reply, units);
    const CompositePtr present = childNamed(structure, "bExtendedDrivePresentMap");
    // An assertion that stops the test, because the checks after it read from this member.
    ASSERT_TRUE(present);
    EXPECT_EQ("BYTE []", text(present, "ATTR_NAME_TYPE"));
    // The size is in bits and covers whole bytes: 17 * 8 = 136, not the 129 units.
    EXPECT_EQ("136", text(present, "ATTR_NAME_SIZE"));
    EXPECT_EQ("256", text(present, "ATTR_NAME_OFFSET"));
    // Byte 272 is byte 16 of the map, so 0x80 is drive 16 * 8 + 7 = 135. The spare bits of the
    // last byte are reported too, even beyond the unit count.
    EXPECT_EQ((std::vector<std::string>{"0", "135"}), valuesOf(present));
    const std::string bytes = text(present, "ATTR_NAME_VALUE");
    // Seventeen texts of the form 0x00, four characters each, joined by single spaces: 17 * 5 - 1
    // = 84.
    EXPECT_EQ(17u * 5 - 1, bytes.size());
    EXPECT_EQ("0x01 0x00", bytes.substr(0, 9));
    EXPECT_EQ("0x80", bytes.substr(bytes.size() - 4));
    EXPECT_EQ((std::vector<std::string>{"1"}), valuesOf(childNamed(structure, "bExtendedExternalDriveMap")));
    // A map that is left out has no member at all, unlike a flag field without set bits, which
    // stays as a member with no entries.
    EXPECT_FALSE(childNamed(structure, "bExtendedNonDiskMap"));
    EXPECT_FALSE(childNamed(structure, "bExtendedZonedInDriveMap"));

    // A zoned-in map where the reply names one; 128 units: no extended map.
    reply[238] = 0x40, reply[239] = 0x01; // 320
    // Byte 2 of the map at 320, bit 4: 2 * 8 + 4 = 20.
    reply[322] = 0x10;                     // drive 20
    EXPECT_EQ((std::vector<std::string>{"20"}),
              valuesOf(childNamed(decoded(reply, units), "bExtendedZonedInDriveMap")));
    // The reply still names all its map offsets, so the unit count alone keeps the maps out.
    const CompositePtr small = decoded(reply, 128);
    for (const char* name : {"bExtendedDrivePresentMap", "bExtendedExternalDriveMap", "bExtendedZonedInDriveMap"})
        EXPECT_FALSE(childNamed(small, name)) << name;
}

// A reply grown to its stated length carries maps beyond the 512 bytes.
TEST(IdentifyControllerDecoders, AGrownReplyCarriesItsMapsBeyondTheLayout)
{
    // For 300 units the map takes 38 bytes, 1024 to 1061, which fits in 1200. Its last byte has
    // index 37, so bit 0 there is drive 37 * 8 = 296, and the stated size is 38 * 8 = 304 bits.
    // The bound is therefore the length of the reply passed in and not the 512 bytes of the
    // layout.
    auto reply = identifyWith({{162, 0x00}, {163, 0x04}, {1024 + 37, 0x01}}, 1200); // map at 1024, drive 296
    const CompositePtr structure = decoded(reply, 300);
    const CompositePtr present = childNamed(structure, "bExtendedDrivePresentMap");
    ASSERT_TRUE(present);
    EXPECT_EQ("304", text(present, "ATTR_NAME_SIZE"));
    EXPECT_EQ((std::vector<std::string>{"296"}), valuesOf(present));
}

TEST(IdentifyControllerDecoders, TheEncryptionStatusIsDecodedAboveOneHundredTwentyEightUnits)
{
    // The same all-ones field is decoded at 128 and at 129 units, so only the unit count can
    // explain the difference.
    auto reply = identifyWith({{282, 0xFF}, {283, 0xFF}, {284, 0xFF}, {285, 0xFF}});
    EXPECT_TRUE(children(childNamed(decoded(reply, 128), "dwEncryptionStatus")).empty());
    const CompositePtr member = childNamed(decoded(reply, 129), "dwEncryptionStatus");
    EXPECT_EQ((std::vector<std::string>{"0", "2", "3", "4", "5", "8", "10", "11", "12", "14", "16", "17", "18", "19",
                                        "24", "25", "26", "27"}),
              valuesOf(member));
    // Position 15 is bit 25, since the bits without a row take no place in the list.
    EXPECT_EQ("25 ATTR_NAME_CONTROLLER_ENCRYPTION_STATUS="
              "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_CONTROLLER_PASSWORD_ENABLED",
              entriesOf(member).at(15));
    // 0xC2 sets bits 1, 6 and 7, none of which has a row, so the member stays without entries even
    // above 128 units.
    auto noRows = identifyWith({{282, 0xC2}});
    EXPECT_TRUE(children(childNamed(decoded(noRows, 129), "dwEncryptionStatus")).empty());
}

// A structure without the looked-up members publishes nothing anywhere.
TEST(IdentifyControllerDecoders, AStructureWithoutTheMembersGetsNoEntries)
{
    // These bytes would give flags, drives, controller status and a failure reason if the layout
    // pass had run.
    auto reply = identifyWith({{41, 0xFF}, {54, 0xFF}, {107, 0x0F}, {108, 3}});
    const CompositePtr structure = structureNode("IDENTIFY_CONTROLLER");
    // Calls decode directly, without ProcessStructure, so each lookup by name finds nothing.
    // Decode must pass over a missing member and must not create it or attach its entries to the
    // structure.
    IdentifyControllerDecoders::decode(structure, Common::WireBytes(reply.data(), reply.size()), 128);
    EXPECT_TRUE(children(structure).empty());
}

} // namespace
