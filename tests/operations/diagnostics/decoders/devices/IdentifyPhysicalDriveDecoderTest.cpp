// The identify-physical-drive section on the simulated controller: the
// request by device index, then reply bytes to entries: the stamp, the
// last failure reason, the device-flag bits, the rotational speed and
// interface, the per-PHY entries (their count cut to the arrays' 256
// elements), the external-array support, the flag words and the path
// failures.
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "tests/operations/diagnostics/BmicDiagnosticRig.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace DiagnosticTest;
using Operations::ReadDeviceDiagnosticInfo;
using MetaValue = std::pair<std::string, std::string>;

// The opcode under which the rig stores the reply and by which the sent requests are looked up.
constexpr uint8_t Identify = 0x15;
// Also the buffer size the decoder is expected to ask for, which the first test checks.
constexpr std::size_t ReplySize = 2560;

// One bit entry: its bit, meta-value text and status mark.
using Bit = std::tuple<std::string, std::string, std::string>;
using Bits = std::vector<Bit>;

// GoogleTest builds a new fixture for each test, so the rig is not shared between tests. Within
// one test the cases use the same rig, and decode replaces the stored reply each time.
class IdentifyPhysicalDriveDecoder : public ::testing::Test {
protected:
    // The section decoded from `reply` for device index `index`.
    CompositePtr decode(const Reply& reply, unsigned short index = 3)
    {
        // The reply must be stored before the decoder runs, because the request is sent during the
        // call below.
        rig.bmic->setBlock(Identify, reply.bytes);
        const CompositePtr parent = structureNode("drive");
        ReadDeviceDiagnosticInfo::GetIdentifyPhysicalDrive(*rig.controller, parent, index);
        // Non-fatal, because a fatal assertion cannot be used in a function that returns a value.
        // The placeholder keeps the index from running on an empty list.
        EXPECT_EQ(1u, children(parent).size());
        return children(parent).empty() ? structureNode("missing") : children(parent)[0];
    }
    static CompositePtr member(const CompositePtr& structure, const char* name)
    {
        const CompositePtr found = childNamed(structure, name);
        EXPECT_TRUE(found) << name;
        return found ? found : structureNode(name);
    }
    // The bit entries of a member, with their attribute checked.
    static Bits bitsOf(const CompositePtr& member, const char* attribute = "ATTR_NAME_DEVICE_FLAG")
    {
        // The tuples keep the order of the entries, so comparisons also fix the order in which
        // bits are reported. The entry kind and attribute name are checked here and left out of
        // the result.
        Bits bits;
        for (const CompositePtr& entry : children(member)) {
            EXPECT_EQ("ATTR_NAME_BIT_POSITION", entry->first);
            const MetaValue meta = metaValueOf(entry);
            EXPECT_EQ(attribute, meta.first);
            bits.emplace_back(text(entry, "ATTR_NAME_VALUE"), meta.second, text(entry, "ATTR_NAME_STATUS"));
        }
        return bits;
    }
    // Every bit entry of the four device-flag bytes, member by member.
    static Bits deviceFlagBits(const CompositePtr& structure)
    {
        // Prefixes the bit number with its member, as in bMoreDeviceFlags:4, because the same bit
        // number occurs in several bytes. The list follows the member order given here, not the
        // order in the section.
        Bits all;
        for (const char* name : {"bDeviceFlags", "bMoreDeviceFlags", "bYetMoreDeviceFlags", "bEvenMoreDeviceFlags"})
            for (const Bit& bit : bitsOf(member(structure, name)))
                all.emplace_back(std::string(name) + ":" + std::get<0>(bit), std::get<1>(bit), std::get<2>(bit));
        return all;
    }

    BmicDiagnosticRig rig;
};

// What the helpers are expected to give for an attribute that is not there; most entries carry no
// status, and this makes that checkable.
constexpr const char* None = "<absent>";
constexpr const char* Warning = "ATTR_VALUE_STATUS_WARNING";
constexpr const char* Info = "ATTR_VALUE_STATUS_INFORMATIONAL";

// The index is split over two places that are not adjacent. 300 is 0x012C: 0x2C goes to command
// byte 2 and 0x01 to byte 9. Index 5 shows that the high byte is zero when it is not needed.
TEST_F(IdentifyPhysicalDriveDecoder, TheDeviceIndexGoesToTheTopByteOfTheBlockAndTheHighIndexByte)
{
    for (const auto& c : {std::make_pair(300, std::vector<uint8_t>{0x00, 0x2C, 0, 0, 0, 0x01}),
                          std::make_pair(5, std::vector<uint8_t>{0x00, 0x05, 0, 0, 0, 0x00})}) {
        // Requests pile up on the shared rig, so the earlier case must be cleared before a single
        // one can be expected.
        rig.bmic->clearRequests();
        decode(Reply(ReplySize), static_cast<unsigned short>(c.first));
        const auto sent = rig.sent(Identify);
        ASSERT_EQ(1u, sent.size());
        const std::vector<uint8_t>& cdb = sent[0].cdb;
        // Fatal, because byte 9 is read just below.
        ASSERT_GE(cdb.size(), 10u);
        EXPECT_EQ(c.second, (std::vector<uint8_t>{cdb[1], cdb[2], cdb[3], cdb[4], cdb[5], cdb[9]})) << c.first;
        EXPECT_EQ(ReplySize, sent[0].bufferSize);
    }
}

// A non-zero stamp byte counts as stamped, 0x80 as much as 1, and only the missing stamp earns a
// warning. The failure reason has no status in these cases, even for a timeout.
TEST_F(IdentifyPhysicalDriveDecoder, TheStampAndTheLastFailureReason)
{
    // Codes 44 and 200 have no name of their own and fall back to UNKNOWN. 131 shows that named
    // codes go on above such a gap, so an upper limit alone would not do for the lookup.
    const struct {
        uint8_t stamped, reason;
        const char* stamp;
        const char* stampStatus;
        const char* failure;
    } cases[] = {
        {0, 0, "ATTR_VALUE_STAMPED_NO", Warning, "ATTR_VALUE_LAST_FAILURE_REASON_NO_FAILURE"},
        {1, 7, "ATTR_VALUE_STAMPED_YES", None, "ATTR_VALUE_LAST_FAILURE_REASON_TIMEOUT"},
        {0x80, 44, "ATTR_VALUE_STAMPED_YES", None, "ATTR_VALUE_LAST_FAILURE_REASON_UNKNOWN"},
        {1, 200, "ATTR_VALUE_STAMPED_YES", None, "ATTR_VALUE_LAST_FAILURE_REASON_UNKNOWN"},
        {1, 131, "ATTR_VALUE_STAMPED_YES", None, "ATTR_VALUE_LAST_FAILURE_REASON_OFFLINE_ERASE_COMPLETE"},
    };
    for (const auto& c : cases) {
        // Joins both inputs into one number for the trace: stamp 1 with reason 7 prints 1007.
        SCOPED_TRACE(int(c.stamped) * 1000 + c.reason);
        const CompositePtr structure = decode(Reply(ReplySize).set(101, 1, c.stamped).set(102, 1, c.reason));
        EXPECT_EQ("PHYSICAL_DRIVE_STATUS", text(structure, "ATTR_NAME_NAME"));
        // The section is expected without a variation attribute.
        EXPECT_EQ(None, text(structure, "ATTR_NAME_VARIATION"));
        const CompositePtr stamp = member(structure, "bBaldrenDriveStamped");
        EXPECT_EQ(MetaValue("ATTR_NAME_STAMPED", c.stamp), metaValueOf(stamp));
        EXPECT_EQ(c.stampStatus, text(stamp, "ATTR_NAME_STATUS"));
        const CompositePtr failure = member(structure, "bLastFailureReason");
        EXPECT_EQ(MetaValue("ATTR_NAME_LAST_FAILURE_REASON", c.failure), metaValueOf(failure));
        EXPECT_EQ(None, text(failure, "ATTR_NAME_STATUS"));
    }
}

// Several entries depend on more than their own bit: some are reported when clear, some need
// another bit of the same byte, and the connector entry needs a bit of a different byte.
TEST_F(IdentifyPhysicalDriveDecoder, DeviceFlagBitsFollowTheirTablesAndConditions)
{
    const char* NotSupported = "ATTR_VALUE_DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_NOT_SUPPORTED";
    // Bit 0 of byte 104 gives an entry even when clear, so this one is expected in the cases that
    // do not set predictive-failure support, including the one with all bytes zero.
    const Bit plainByte104{"bMoreDeviceFlags:0", NotSupported, None};
    // Bits 1 to 3 of byte 104 count only with support in bit 0: 0x0E gives none of them, and 0x01
    // reports bit 2 as disabled. Bit 4 names the connector, internal when clear and external when
    // set, but only if byte 103 shows a disk or another device. In byte 106, bit 0 is reported as
    // single transition when clear only if bit 2 says both clockings are supported; on its own a
    // set bit 0 still means double transition.
    const struct {
        const char* name;
        // The names are the offsets of the four flag bytes in the reply; 105 is left out because
        // it belongs to another member.
        uint8_t b103, b104, b106, b107;
        Bits bits;
    } cases[] = {
        {"all zero", 0, 0, 0, 0, {plainByte104}},
        {"present and narrowed", 0x21, 0, 0, 0,
         {{"bDeviceFlags:0", "ATTR_VALUE_DEVICE_FLAG_DISK_DRIVE_PRESENT", None},
          {"bDeviceFlags:5", "ATTR_VALUE_DEVICE_FLAG_WIDE_SCSI_DOWN_SHIFTED_TO_NARROW_SCSI", Warning},
          plainByte104,
          {"bMoreDeviceFlags:4", "ATTR_VALUE_DEVICE_FLAG_DEVICE_ATTACHED_TO_INTERNAL_CONNECTOR", None}}},
        {"predictive bits without support", 0, 0x0E, 0, 0, {plainByte104}},
        {"support alone", 0, 0x01, 0, 0,
         {{"bMoreDeviceFlags:0", "ATTR_VALUE_DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_SUPPORTED", None},
          {"bMoreDeviceFlags:2", "ATTR_VALUE_DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_DISABLED", Info}}},
        {"support and every predictive bit", 0, 0x0F, 0, 0,
         {{"bMoreDeviceFlags:0", "ATTR_VALUE_DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_SUPPORTED", None},
          {"bMoreDeviceFlags:1", "ATTR_VALUE_DEVICE_FLAG_MNP_SINCE_FACTORY_RECORDS_SMART_PREDICTIVE_FAILURES", Warning},
          {"bMoreDeviceFlags:2", "ATTR_VALUE_DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_ENABLED", None},
          {"bMoreDeviceFlags:3", "ATTR_VALUE_DEVICE_FLAG_MNP_SINCE_POWER_RECORDS_SMART_PREDICTIVE_FAILURES",
           Warning}}},
        {"external connector without a device", 0, 0x10, 0, 0, {plainByte104}},
        {"non-disk device on an external connector", 0x02, 0x10, 0, 0,
         {{"bDeviceFlags:1", "ATTR_VALUE_DEVICE_FLAG_NON_DISK_DEVICE_PRESENT", None},
          plainByte104,
          {"bMoreDeviceFlags:4", "ATTR_VALUE_DEVICE_FLAG_DEVICE_ATTACHED_TO_EXTERNAL_CONNECTOR", None}}},
        {"saved write cache", 0, 0x80, 0, 0,
         {plainByte104,
          {"bMoreDeviceFlags:7", "ATTR_VALUE_DEVICE_FLAG_WRITE_CACHE_ENABLED_IN_SAVED_MODE_PAGE", Info}}},
        {"both clockings, single transition", 0, 0, 0x04, 0,
         {plainByte104,
          {"bYetMoreDeviceFlags:0", "ATTR_VALUE_DEVICE_FLAG_ST_CLOCKING_MODE", None},
          {"bYetMoreDeviceFlags:2", "ATTR_VALUE_DEVICE_FLAG_SUPPORTS_DT_AND_ST_CLOCKING", None}}},
        {"both clockings, double transition", 0, 0, 0x05, 0,
         {plainByte104,
          {"bYetMoreDeviceFlags:0", "ATTR_VALUE_DEVICE_FLAG_DT_CLOCKING_MODE", None},
          {"bYetMoreDeviceFlags:2", "ATTR_VALUE_DEVICE_FLAG_SUPPORTS_DT_AND_ST_CLOCKING", None}}},
        {"double transition alone", 0, 0, 0x01, 0,
         {plainByte104, {"bYetMoreDeviceFlags:0", "ATTR_VALUE_DEVICE_FLAG_DT_CLOCKING_MODE", None}}},
        {"redundancy and current write cache", 0, 0, 0x60, 0,
         {plainByte104,
          {"bYetMoreDeviceFlags:5", "ATTR_VALUE_DEVICE_FLAG_DOES_NOT_SUPPORT_REDUNDANT_CONTROLLERS", Warning},
          {"bYetMoreDeviceFlags:6", "ATTR_VALUE_DEVICE_FLAG_WRITE_CACHE_ENABLED_IN_CURRENT_MODE_PAGE", Warning}}},
        {"untested bit 5 of byte 107", 0, 0, 0, 0x20, {plainByte104}},
        {"every bit of byte 107", 0, 0, 0, 0xFF,
         {plainByte104,
          {"bEvenMoreDeviceFlags:0", "ATTR_VALUE_DEVICE_FLAG_QAS_IS_SUPPORTED", None},
          {"bEvenMoreDeviceFlags:1", "ATTR_VALUE_DEVICE_FLAG_QAS_IS_ENABLED", None},
          {"bEvenMoreDeviceFlags:2", "ATTR_VALUE_DEVICE_FLAG_SUPPORTS_SCSI_ARBITRATION_FAIRNESS", None},
          {"bEvenMoreDeviceFlags:3", "ATTR_VALUE_DEVICE_FLAG_SMART_REPORTS_OVERHEAT", "ATTR_VALUE_STATUS_CRITICAL"},
          {"bEvenMoreDeviceFlags:4", "ATTR_VALUE_DEVICE_FLAG_PHY_TO_PHY_MAP_IS_SUPPORTED", None},
          {"bEvenMoreDeviceFlags:6", "ATTR_VALUE_DEVICE_FLAG_NCQ_CAPABLE", None},
          {"bEvenMoreDeviceFlags:7", "ATTR_VALUE_DEVICE_FLAG_NCQ_ENABLED", None}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reply reply(ReplySize);
        // The LUN byte between the flag bytes is never enriched.
        reply.set(103, 1, c.b103).set(104, 1, c.b104).set(105, 1, 0xFF).set(106, 1, c.b106).set(107, 1, c.b107);
        const CompositePtr structure = decode(reply);
        EXPECT_EQ(c.bits, deviceFlagBits(structure));
        EXPECT_TRUE(children(member(structure, "bSCSILun")).empty());
    }
}

// The speed is rounded to the nearest hundred by adding 50 and dropping the remainder: 7249
// becomes 7200 and 7250 becomes 7300.
TEST_F(IdentifyPhysicalDriveDecoder, SpeedIsRoundedToHundredsAndTheInterfaceNamesSolidStateDrives)
{
    // The solid-state names go by the raw speed, not the rounded one: 1 and 0 both show as 0, but
    // only 1 turns SATA into SATA_SSD. Bit 0x0020 of the extra flags gives SAS_SSD even at 10000.
    // A parallel drive at speed 1 keeps its plain name. In the last row 0xFFFFFFFF + 50 wraps to
    // 49, which rounds down to 0.
    const struct {
        uint32_t rpm;
        uint8_t deviceType;
        uint16_t extraFlags;
        const char* speed;
        const char* interface;
    } cases[] = {
        {7200, 2, 0, "7200", "ATTR_VALUE_INTERFACE_SAS"},
        {7249, 1, 0, "7200", "ATTR_VALUE_INTERFACE_SATA"},
        {7250, 3, 0, "7300", "ATTR_VALUE_INTERFACE_SATA_LOGICAL"},
        {15049, 2, 0, "15000", "ATTR_VALUE_INTERFACE_SAS"},
        {1, 1, 0, "0", "ATTR_VALUE_INTERFACE_SATA_SSD"},
        {0, 2, 0, "0", "ATTR_VALUE_INTERFACE_SAS"},
        {10000, 4, 0x0020, "10000", "ATTR_VALUE_INTERFACE_SAS_SSD"},
        {1, 0, 0, "0", "ATTR_VALUE_INTERFACE_PARALLEL"},
        {7200, 9, 0, "7200", "ATTR_VALUE_INTERFACE_UNKNOWN"},
        {7200, 255, 0, "7200", "ATTR_VALUE_INTERFACE_PHY_NOT_CONNECTED"},
        {0xFFFFFFFF, 2, 0, "0", "ATTR_VALUE_INTERFACE_SAS"}, // 32-bit arithmetic wraps
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rpm);
        const CompositePtr structure =
            decode(Reply(ReplySize).set(116, 4, c.rpm).set(120, 1, c.deviceType).set(1222, 2, c.extraFlags));
        EXPECT_EQ(MetaValue("ATTR_NAME_ROTATIONAL_SPEED", c.speed), metaValueOf(member(structure, "dwRPM")));
        // The speed is a number, not its text.
        using MetaPair = Common::pair<std::string, Core::AttributeValue>;
        // The text comparison above cannot tell the number 7200 from the string "7200", so the
        // stored type is looked at directly.
        const AttributeMap speed = mapOf(member(structure, "dwRPM"));
        const auto meta = speed.find("ATTR_NAME_META_VALUE");
        // Fatal, so that the iterator is not used when the attribute is missing.
        ASSERT_TRUE(meta != speed.end());
        EXPECT_TRUE(meta->second.get<MetaPair>().second.holds<uint32_t>());
        EXPECT_EQ(None, text(member(structure, "dwRPM"), "ATTR_NAME_STATUS"));
        EXPECT_EQ(MetaValue("ATTR_NAME_INTERFACE", c.interface), metaValueOf(member(structure, "bDeviceType")));
    }
}

TEST_F(IdentifyPhysicalDriveDecoder, EveryPhyUpToTheCountGetsItsEntriesAndTheCountStopsAtTheArrays)
{
    // 300 and 0xFFFF claim more PHYs than the arrays hold and must stop at 256. Without the cut,
    // the one-byte types from offset 196 would run on past 196 + 256 = 452 into the bytes of other
    // members.
    const struct {
        uint16_t count;
        std::size_t entries;
    } cases[] = {{0, 0}, {2, 2}, {256, 256}, {300, 256}, {0xFFFF, 256}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        Reply reply(ReplySize);
        // A solid-state drive: the per-PHY texts never say so.
        reply.set(116, 4, 1).set(194, 2, c.count);
        // Types 0, 2 and 1 are out of order on purpose of the check: a decoder that used the index
        // as the type would name PHYs 1 and 2 wrongly.
        reply.set(196, 1, 0).set(197, 1, 2).set(198, 1, 1);
        // Attached indexes are two bytes wide, so PHY 2 is at 708 + 4 = 712. 0xFFFF is reported as
        // the plain number 65535 and gets no special treatment.
        reply.set(708, 2, 0).set(710, 2, 0xFFFF).set(712, 2, 9);
        // Of these link rates only 11 has a name, 12.0 Gbps; 0 and 5 are expected as UNKNOWN.
        reply.set(1224, 1, 0).set(1225, 1, 11).set(1226, 1, 5);
        // The last element, at 1224 + 255 = 1479, shows that the walk reaches the end of the array
        // and that 0xFF is UNKNOWN too.
        reply.set(1224 + 255, 1, 0xFF);
        const CompositePtr structure = decode(reply);
        const std::vector<CompositePtr> types = children(member(structure, "bPHYConnectedDeviceType"));
        const std::vector<CompositePtr> attached = children(member(structure, "wPHYToAttachedDeviceIndex"));
        const std::vector<CompositePtr> rates = children(member(structure, "bNegotiatedLinkRate"));
        // The three lists must be equally long, as one count governs them all. The checks are
        // fatal because the loop below indexes each list by the same number.
        ASSERT_EQ(c.entries, types.size());
        ASSERT_EQ(c.entries, attached.size());
        ASSERT_EQ(c.entries, rates.size());
        for (std::size_t i = 0; i < c.entries; ++i) {
            for (const auto& entries : {types, attached, rates}) {
                EXPECT_EQ("ATTR_NAME_INDEX", entries[i]->first);
                EXPECT_EQ(std::to_string(i), text(entries[i], "ATTR_NAME_VALUE"));
                EXPECT_EQ(None, text(entries[i], "ATTR_NAME_STATUS"));
            }
        }
        // The values checked below include PHY 2, which does not exist with a count of 0 or 2.
        if (c.entries < 3)
            continue;
        // With the speed set to 1 the drive's own interface would get a solid-state name; the PHY
        // entries use the plain ones.
        EXPECT_EQ(MetaValue("ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_PARALLEL"), metaValueOf(types[0]));
        EXPECT_EQ(MetaValue("ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"), metaValueOf(types[1]));
        EXPECT_EQ(MetaValue("ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA"), metaValueOf(types[2]));
        const std::vector<std::string> devices{"0", "65535", "9"};
        for (std::size_t i = 0; i < devices.size(); ++i) {
            const AttributeMap map = mapOf(attached[i]);
            ASSERT_TRUE(map.find("ATTR_NAME_ASSOCIATION") != map.end());
            const AttributeMap association = map.find("ATTR_NAME_ASSOCIATION")->second.get<AttributeMap>();
            // The association holds the device number and nothing else.
            ASSERT_EQ(1u, association.size());
            EXPECT_EQ(devices[i], association.find("ATTR_NAME_DEVICE_NUMBER")->second.text());
        }
        EXPECT_EQ(MetaValue("ATTR_NAME_NEGOTIATED_LINK_RATE", "ATTR_VALUE_NEGOTIATED_LINK_RATE_UNKNOWN"),
                  metaValueOf(rates[0]));
        EXPECT_EQ(MetaValue("ATTR_NAME_NEGOTIATED_LINK_RATE", "ATTR_VALUE_NEGOTIATED_LINK_RATE_12_0_GBPS"),
                  metaValueOf(rates[1]));
        EXPECT_EQ(MetaValue("ATTR_NAME_NEGOTIATED_LINK_RATE", "ATTR_VALUE_NEGOTIATED_LINK_RATE_UNKNOWN"),
                  metaValueOf(rates[2]));
        if (c.entries == 256) {
            EXPECT_EQ(MetaValue("ATTR_NAME_NEGOTIATED_LINK_RATE", "ATTR_VALUE_NEGOTIATED_LINK_RATE_UNKNOWN"),
                      metaValueOf(rates[255]));
        }
    }
}

// The two members are filled differently: the external-array byte gets both a text and a warning,
// while the path-failure byte only gets a critical mark.
TEST_F(IdentifyPhysicalDriveDecoder, ExternalArraySupportAndPathFailuresMarkTheirMembers)
{
    // A support value of 0 leaves the member without text or status. Value 2 has a name, and 9
    // falls back to UNKNOWN but still warns, so the warning follows from the value being non-zero,
    // not from its being known.
    const struct {
        uint8_t vorn, pathFailures;
        MetaValue vornMeta;
        const char* vornStatus;
        const char* pathStatus;
    } cases[] = {
        {0, 0, {"<absent>", ""}, None, None},
        {2, 0x02, {"ATTR_NAME_VORN_SUPPORT", "ATTR_VALUE_VORN_SUPPORT_SATA_DRIVE_NOT_SUPPORTED"}, Warning,
         "ATTR_VALUE_STATUS_CRITICAL"},
        {9, 0, {"ATTR_NAME_VORN_SUPPORT", "ATTR_VALUE_VORN_SUPPORT_UNKNOWN"}, Warning, None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.vorn));
        const CompositePtr structure = decode(Reply(ReplySize).set(1221, 1, c.vorn).set(1737, 1, c.pathFailures));
        const CompositePtr vorn = member(structure, "bVORNSupport");
        EXPECT_EQ(c.vornMeta, metaValueOf(vorn));
        EXPECT_EQ(c.vornStatus, text(vorn, "ATTR_NAME_STATUS"));
        const CompositePtr path = member(structure, "bRedundantPathFailureMap");
        // The pair that metaValueOf is expected to give for a node without a meta value.
        EXPECT_EQ(MetaValue("<absent>", ""), metaValueOf(path));
        EXPECT_EQ(c.pathStatus, text(path, "ATTR_NAME_STATUS"));
    }
}

// Unlike the device-flag bytes, these three members report nothing for clear bits, so the lists
// hold set bits that have a name and no more.
TEST_F(IdentifyPhysicalDriveDecoder, FlagWordsGiveEntriesForTheirNamedSetBitsOnly)
{
    // 0x4423 sets bits 0, 1, 5, 10 and 14. Bit 5 gets no entry here although the interface text
    // uses it as the solid-state mark. 0x81 is bits 0 and 7, and 0x48 is bits 3 and 6. In the
    // second row ~0x4403 sets the twelve bits without a name; the cast drops the upper half that
    // the 32-bit complement fills with ones.
    const struct {
        const char* name;
        uint16_t extra;
        uint8_t encryption;
        uint32_t misc;
        Bits extraBits, encryptionBits, miscBits;
    } cases[] = {
        {"named bits and bit 5", 0x4423, 0x81, 0x48,
         {{"0", "ATTR_VALUE_DEVICE_FLAG_ZONED_DEVICE", None},
          {"1", "ATTR_VALUE_DEVICE_FLAG_OVERHEATED_AT_LEAST_ONCE", None},
          {"10", "ATTR_VALUE_DEVICE_FLAG_WEAR_GAUGE_SUPPORTED", None},
          {"14", "ATTR_VALUE_DEVICE_FLAG_RAPID_PARITY_INITIALIZATION_CAPABLE", None}},
         {{"0", "ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_ENABLED_AND_NEEDS_RMGP_TO_RETREIVE_KEY", None},
          {"7", "ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_KEY_NOT_RETRIEVED_FROM_KEY_MANAGER_WITH_CONNECTION_ISSUES",
           None}},
         {{"3", "ATTR_VALUE_MISC_DRIVE_FLAGS_SUPPORTS_WRITE_BUFFER_MODE_D", None},
          {"6", "ATTR_VALUE_MISC_DRIVE_FLAGS_SUPPORTS_WRITE_BUFFER_MODE_5", None}}},
        {"only unnamed bits", static_cast<uint16_t>(~0x4403u), 0x00, 0xFFFFFF00u, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CompositePtr structure =
            decode(Reply(ReplySize).set(1222, 2, c.extra).set(1867, 1, c.encryption).set(1932, 4, c.misc));
        EXPECT_EQ(c.extraBits, bitsOf(member(structure, "wExtraDeviceFlags")));
        // The encryption and miscellaneous flags use attribute names of their own, so the default
        // of bitsOf has to be overridden for both.
        EXPECT_EQ(c.encryptionBits, bitsOf(member(structure, "bEncryptionFlags"), "ATTR_NAME_ENCRYPTION_FLAGS"));
        EXPECT_EQ(c.miscBits, bitsOf(member(structure, "dwMiscDriveFlags"), "ATTR_NAME_MISC_DRIVE_FLAGS"));
    }
}

} // namespace
