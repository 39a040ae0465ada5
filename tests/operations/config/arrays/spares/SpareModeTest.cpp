// The spare-mode write on the simulated controller: the mode bit and the
// spare maps its RAID 0 logical drives receive or lose, byte for byte, the
// drives it leaves alone, the failure outcomes, its filter and capability.
#include "operations/config/arrays/spares/WriteSetSpareMode.h"
#include "tests/support/rigs/ConfigRig.h"
#include "tests/operations/config/SpareMapBlock.h"
#include "tests/operations/info/PolicyTestSupport.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using ConfigTest::Attributes;

constexpr const char* Predictive = "ATTR_VALUE_SPARE_MODE_PREDICTIVE_SPARE_REBUILD";
constexpr const char* Legacy = "ATTR_VALUE_SPARE_MODE_LEGACY";
// The status is part of the set on purpose: a RAID 0 logical drive without a published status is
// not rewritten, as a test below shows.
const Attributes Raid0 = {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}};

using ConfigTest::ExtendedSpareMap;

std::vector<uint8_t> configuration(unsigned short units)
{
    return ConfigTest::patternedConfiguration(units);
}

// Keeps two records of the spare mode, the attribute the controller device publishes and the bit
// the simulated controller answers with. The constructor makes them agree; calling sensedBit()
// later lets a test set them apart.
struct SpareRig : ConfigTest::ControllerRig {
    explicit SpareRig(unsigned short units = 128, bool predictive = false) : ControllerRig(units)
    {
        says({{"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", predictive ? "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED"
                                                                 : "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_DISABLED"}});
        sensedBit(predictive);
        bmic->setBlock(0x50, configuration(units));
    }
    void sensedBit(bool set)
    {
        // The filler differs from both values of byte 125, so a write that reached a neighbouring
        // byte would be seen.
        std::vector<uint8_t> parameters(512, 0x11);
        // The two values differ only in the top bit, 0x80, which is the mode. The remaining 0x41
        // has to survive the change.
        parameters[125] = set ? 0xC1 : 0x41;
        bmic->setBlock(0x64, parameters);
    }
    Core::OperationReturn perform(const char* mode)
    {
        Operations::WriteSetSpareMode write;
        // A null mode leaves the argument out altogether, while an empty string passes an argument
        // without a value; the operation answers the two differently.
        if (mode != nullptr)
            write.SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_ABSOLUTE,
                                                              Core::Attribute("ATTR_NAME_SPARE_MODE", mode)));
        return write.visit(*controller);
    }
    // The requests as "64", "50:n" for a logical drive.
    std::vector<std::string> commands() const
    {
        // Keeps the order of sending, which is what most tests here are about: whether the mode
        // write comes before or after the configurations.
        std::vector<std::string> found;
        for (const auto& request : bmic->requests()) {
            // Room enough for the longest text: "50:", ten digits of a 32-bit index and the end
            // mark take 14 characters.
            char text[16];
            if (request.opcode == 0x50 || request.opcode == 0x51)
                std::snprintf(text, sizeof text, "%02X:%u", request.opcode, request.driveIndex);
            else
                std::snprintf(text, sizeof text, "%02X", request.opcode);
            found.push_back(text);
        }
        return found;
    }
};

// The configuration a set should carry: the sensed block with the legacy
// maps and the unused form cleared and the spare map written.
std::vector<uint8_t> expectedSet(unsigned short units, const std::vector<uint8_t>& spareBytes)
{
    // Callers give the map in full width, 16 bytes for 128 drives and 17 for 129; an all-zero map
    // stands for a logical drive that has lost its spares.
    return ConfigTest::withSpareMap(configuration(units), units, spareBytes);
}

// The order depends on the direction. Going predictive, the mode is written first and the RAID 0
// drives get their spares afterwards; going legacy, they lose their spares first and the mode is
// written last. Either way no RAID 0 drive should have spares while the controller is in legacy
// mode.
TEST(SpareMode, BothWaysWithTheConfigurationEachRaid0DriveIsSent)
{
    // 129 is the first size beyond the 128 drives a 16-byte map can hold, so it takes the extended
    // map with just one byte more.
    for (unsigned short units : {128, 129}) {
        const std::size_t length = units > 128 ? 17 : 16;
        std::vector<uint8_t> spares(length, 0);
        // Bit n stands for drive n: 0x08 for drive 3 and 0x20 for drive 5.
        spares[0] = 0x28; // drives 3 and 5
        for (bool toPredictive : {true, false}) {
            SCOPED_TRACE(std::to_string(units) + (toPredictive ? " to predictive" : " to legacy"));
            // Starts in the opposite mode, since asking for the present one sends nothing.
            SpareRig rig(units, !toPredictive);
            rig.logicalDrive(rig.array(0, SchemaTest::mapOf(length, {3, 5})), 0, Raid0);
            const Core::OperationReturn result = rig.perform(toPredictive ? Predictive : Legacy);
            EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
            // A large controller's configuration is read once for its size.
            const std::vector<std::string> sense = units > 128 ? std::vector<std::string>{"50:0", "50:0"}
                                                                : std::vector<std::string>{"50:0"};
            std::vector<std::string> expected = {"64"};
            if (toPredictive)
                expected.push_back("63");
            expected.insert(expected.end(), sense.begin(), sense.end());
            expected.push_back("51:0");
            if (!toPredictive)
                expected.push_back("63");
            EXPECT_EQ(expected, rig.commands());
            const auto sets = rig.sent(0x51);
            ASSERT_EQ(1u, sets.size());
            // The array keeps drives 3 and 5 as its spares in both directions; only the logical
            // drive's configuration gains or loses them.
            EXPECT_EQ(expectedSet(units, toPredictive ? spares : std::vector<uint8_t>(length, 0)), sets[0].dataOut);
            const auto mode = rig.sent(0x63);
            ASSERT_EQ(1u, mode.size());
            // The parameters are sent back as sensed apart from the top bit of byte 125, and the
            // byte before it is still the filler.
            EXPECT_EQ(toPredictive ? 0xC1 : 0x41, mode[0].dataOut[125]);
            EXPECT_EQ(0x11, mode[0].dataOut[124]);
        }
    }
}

// Logical drives 0 to 2 each miss one condition: a failed status, no status, and a level other
// than RAID 0. Only number 3 of this array qualifies.
TEST(SpareMode, OnlyRaid0DrivesWithAStatusOtherThanFailedAreRewritten)
{
    SpareRig rig;
    const auto array = rig.array(0, SchemaTest::mapOf(16, {7}));
    rig.logicalDrive(array, 0, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}});
    rig.logicalDrive(array, 1, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"}});
    rig.logicalDrive(array, 2, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}});
    rig.logicalDrive(array, 3, Raid0);
    // An array without spares still gives its RAID 0 drive an empty map.
    rig.logicalDrive(rig.array(1, PhysicalDriveMap(16)), 4, Raid0);
    ASSERT_TRUE(static_cast<bool>(rig.perform(Predictive)));
    // The skipped drives are not even sensed, and each remaining one is read and written before
    // the next is read.
    EXPECT_EQ((std::vector<std::string>{"64", "63", "50:3", "51:3", "50:4", "51:4"}), rig.commands());
    // The spare map starts at byte 114 on a controller of 128 drives, and drive 7 is the top bit
    // of its first byte.
    EXPECT_EQ(0x80, rig.sent(0x51)[0].dataOut[114]);
    EXPECT_EQ(expectedSet(128, std::vector<uint8_t>(16, 0)), rig.sent(0x51)[1].dataOut);
}

// The requested mode decides: a controller whose bit already shows it (its
// published mode older than the controller) is left alone, and nothing at
// all is sent when the published mode is the one asked for.
TEST(SpareMode, TheRequestedModeIsComparedWithTheSensedBit)
{
    for (bool predictive : {true, false}) {
        SCOPED_TRACE(predictive);
        SpareRig rig(128, !predictive);
        rig.logicalDrive(rig.array(0, SchemaTest::mapOf(16, {3})), 0, Raid0);
        // Overrides the bit the constructor set, so the controller is already in the requested
        // mode while the published attribute still shows the other. The parameters have to be read
        // to find that out, but nothing is written.
        rig.sensedBit(predictive);
        ASSERT_TRUE(static_cast<bool>(rig.perform(predictive ? Predictive : Legacy)));
        EXPECT_EQ(std::vector<std::string>{"64"}, rig.commands());

        // Here the published mode already matches the request, so even the read of the parameters
        // is saved.
        SpareRig same(128, predictive);
        ASSERT_TRUE(static_cast<bool>(same.perform(predictive ? Predictive : Legacy)));
        EXPECT_TRUE(same.commands().empty());
    }
}

TEST(SpareMode, ArgumentProblemsSendNothing)
{
    struct Case {
        const char* mode;
        const char* status;
    };
    // Values are matched exactly: the right name in lower case is as invalid as an empty one.
    for (const Case& c : {Case{nullptr, "ATTR_VALUE_STATUS_ARGUMENT_MISSING"},
                          Case{"attr_value_spare_mode_legacy", "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
                          Case{"", "ATTR_VALUE_STATUS_ARGUMENT_INVALID"}}) {
        // Starts predictive, so that a valid request for legacy would send commands; the silence
        // is therefore due to the argument.
        SpareRig rig(128, true);
        const Core::OperationReturn result = rig.perform(c.mode);
        EXPECT_EQ(c.status, result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ("ATTR_NAME_SPARE_MODE", result.getValueFor("ATTR_NAME_ARGUMENT_NAME"));
        EXPECT_TRUE(rig.commands().empty());
    }
}

TEST(SpareMode, FailureOutcomes)
{
    struct Case {
        const char* name;
        bool toPredictive;
        // The opcode that is answered with an error.
        uint8_t failing;
        // Everything sent up to and including the failing request, so a retry or a later write
        // would break the comparison.
        std::vector<std::string> commands;
    };
    // In the last case the mode is already written when the sense fails. The list ends there: the
    // predictive mode is not taken back, and the result still reports a failure.
    const std::vector<Case> cases = {
        {"sense of the parameters", true, 0x64, {"64"}},
        // Going legacy, the mode stays predictive when a drive cannot lose
        // its spares.
        {"a configuration write going legacy", false, 0x51, {"64", "50:0", "51:0"}},
        {"the mode write going predictive", true, 0x63, {"64", "63"}},
        {"a configuration sense going predictive", true, 0x50, {"64", "63", "50:0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpareRig rig(128, !c.toPredictive);
        const auto array = rig.array(0, SchemaTest::mapOf(16, {3}));
        // Two eligible drives, so that a run carrying on after the first failure would show
        // requests for drive 1.
        rig.logicalDrive(array, 0, Raid0);
        rig.logicalDrive(array, 1, Raid0);
        rig.bmic->injectFaultFor(c.failing, Sim::checkCondition(5, 0x24, 0));
        const Core::OperationReturn result = rig.perform(c.toPredictive ? Predictive : Legacy);
        EXPECT_FALSE(result);
        EXPECT_EQ("5", result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
        EXPECT_EQ(c.commands, rig.commands());
    }
}

// A logical drive whose extended map lies outside its configuration is
// refused, not written past; a short array map is padded with zeros.
TEST(SpareMode, ExtendedMapsOutsideTheBlockAndShortArrayMaps)
{
    SpareRig outside(129);
    std::vector<uint8_t> block = configuration(129);
    // Bytes F8 03 read as little endian 0x03F8, the 1016 at which the extended map would start;
    // with its 17 bytes it would end at 1033.
    block[252] = 0xF8; // 1016 + 17 bytes passes the end of the 1024-byte block
    block[253] = 0x03;
    outside.bmic->setBlock(0x50, block);
    outside.logicalDrive(outside.array(0, SchemaTest::mapOf(17, {3})), 0, Raid0);
    const Core::OperationReturn refused = outside.perform(Predictive);
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", refused.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_TRUE(outside.sent(0x51).empty());

    SpareRig shortMap(129);
    // Four bytes of map against the 17 the controller expects. Drive 2 is bit 0x04 of byte 0, and
    // bytes 4 to 16 have to go out as zeros, not as sensed.
    shortMap.logicalDrive(shortMap.array(0, SchemaTest::mapOf(4, {2})), 0, Raid0);
    ASSERT_TRUE(static_cast<bool>(shortMap.perform(Predictive)));
    std::vector<uint8_t> spares(17, 0);
    spares[0] = 0x04;
    EXPECT_EQ(expectedSet(129, spares), shortMap.sent(0x51).at(0).dataOut);
}

// Cases that break several rules at once pin the order: support comes before status, then an
// active spare before roaming spares before a transforming array.
TEST(SpareMode, FilterReasonsFirstFailingTestFirst)
{
    const Attributes supported = {{"ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED",
                                   "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_SUPPORTED_TRUE"},
                                  {"ATTR_NAME_LOGICAL_DRIVE_COUNT", "1"}};
    const Attributes predictive = {{"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED"}};
    const Attributes roaming = {{"ATTR_NAME_ROAMING_SPARES_SUPPORTED", "ATTR_VALUE_ROAMING_SPARES_SUPPORTED_TRUE"}};
    struct Case {
        const char* name;
        // Published one after the other, so a later set replaces values of an earlier one:
        // `supported` gives one logical drive, and a following count of "0" makes the controller
        // unconfigured.
        std::vector<Attributes> controller;
        bool activeSpare;
        bool roamingArray;
        bool transforming;
        bool scripting;
        std::string reason;
    };
    // The spare rules depend on the mode. The same active spare and roaming array that are refused
    // under predictive rebuild pass in legacy mode, where only the transformation still blocks.
    const std::vector<Case> cases = {
        {"not supported, status not OK too",
         {{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"}}}, false, false, false, false,
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED"},
        {"status not OK", {supported, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"}}}, false, false, false, false,
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
        {"not configured", {supported, {{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "0"}}}, false, false, false, false,
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED"},
        {"not configured, scripting on", {supported, {{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "0"}}}, false, false, false,
         true, ""},
        {"active spare beside RAID 0", {supported, predictive, roaming}, true, true, true, false,
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ACTIVE_SPARE"},
        {"roaming spares beside RAID 0", {supported, predictive, roaming}, false, true, true, false,
         "ATTR_VALUE_UNAVAILABLE_REASON_ROAMING_SPARE_ARRAY_HAS_RAID_0_DRIVE"},
        {"transforming", {supported, predictive, roaming}, false, false, true, false,
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING"},
        {"legacy: spares beside RAID 0 do not block", {supported, roaming}, true, true, false, false, ""},
        {"legacy: transforming blocks", {supported, roaming}, true, true, true, false,
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The plain rig, because SpareRig would publish a spare mode of its own; here the legacy
        // cases are those that publish none.
        ConfigTest::ControllerRig rig;
        rig.drive(0, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}});
        for (const Attributes& attributes : c.controller)
            rig.says(attributes);
        // The third argument is the map of active spares; drive 9 in it is what makes the
        // active-spare cases.
        const auto array = rig.array(0, PhysicalDriveMap(16), c.activeSpare ? SchemaTest::mapOf(16, {9}) : PhysicalDriveMap(16),
                                     c.roamingArray ? Schema::Array::ROAMING_SPARES : Schema::Array::DEDICATED_SPARES);
        rig.logicalDrive(array, 0, Raid0);
        if (c.transforming)
            array->Receive(Core::Attribute("ATTR_NAME_IS_ARRAY_TRANSFORMING", "ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE"));
        // This flag is shared by the whole process, so it is on only around the filter call and
        // reset before the result is checked. Left on, it would let unconfigured controllers pass
        // in later tests.
        Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableKVXScripting = c.scripting;
        const Core::FilterReturn result = Operations::WriteSetSpareMode().pFilter()->applyImpl(rig.controller->getDevicePtr());
        Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableKVXScripting = false;
        EXPECT_EQ(c.reason, ConfigTest::reasonOf(result));
    }
}

TEST(SpareMode, CapabilityMarksLegacyDefaultAndThePublishedModeCurrent)
{
    for (bool predictive : {false, true}) {
        SpareRig rig(128, predictive);
        const auto mode = PolicyTest::instances(
            *Operations::WriteSetSpareMode().getCapabilityPtr(rig.controller->getDevicePtr()), "ATTR_NAME_SPARE_MODE");
        EXPECT_EQ((std::vector<std::string>{Legacy, Predictive}), mode.order);
        // The first mark is the default, the second the current value. Legacy stays the default
        // whatever the controller publishes, so in legacy mode it carries both marks and the
        // predictive mode neither.
        EXPECT_EQ((PolicyTest::Marks{true, !predictive}), mode.marks.at(Legacy));
        EXPECT_EQ((PolicyTest::Marks{false, predictive}), mode.marks.at(Predictive));
    }
}

} // namespace
