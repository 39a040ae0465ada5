// A logical drive's drive-type mix flag on the simulated controller: byte
// 131 alone changed, texts other than the two values, a failed read, the
// filter under the experimental mask and the capability.
#include "operations/config/logical/WriteSetVolumeMixFlag.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/support/rigs/ConfigRig.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ConfigTest::Attributes;
using Masks = Interface::StorageMod::GlobalCapabilityMaskClass;

constexpr uint8_t Sense = 0x50;
constexpr uint8_t Set = 0x51;
constexpr const char* DriveMix = "ATTR_NAME_DRIVE_MIX";

// The experimental mask for one test, off again afterwards.
struct ExperimentalScope {
    // The mask is one static flag for the whole test program, and the destructor sets it to false
    // instead of restoring an earlier value. Scopes must therefore not be nested: the end of an
    // inner one would switch the mask off for the rest of the outer one.
    explicit ExperimentalScope(bool on) { Masks::m_EnableExperimental = on; }
    ~ExperimentalScope() { Masks::m_EnableExperimental = false; }
};

std::vector<uint8_t> sensed(uint8_t flag)
{
    std::vector<uint8_t> block(1024);
    // The pattern wraps at 256: byte 0 holds 3, byte 36 holds 255 and byte 37 holds 6.
    // Neighbouring bytes differ, so a byte that was cleared or moved by one place shows up in a
    // whole-block comparison.
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(i * 7 + 3);
    // Replaces the pattern's own value here, 131 * 7 + 3 = 920, which wraps to 152.
    block[131] = flag;
    return block;
}

// Data logical drive 4 on a healthy controller.
struct MixRig : ConfigTest::ControllerRig {
    // `flag` goes into the controller's reply alone; the drive's published attributes are not
    // given it. Drive number 4 rather than 0 lets a test tell a correctly addressed write from one
    // left at index zero.
    explicit MixRig(uint8_t flag = 0)
    {
        auto data = array(0, PhysicalDriveMap(16));
        set(*data, {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_DATA"}});
        drive4 = logicalDrive(data, 4, {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA"}});
        bmic->setBlock(Sense, sensed(flag));
    }
    Core::OperationReturn perform(const Attributes& arguments)
    {
        // Through the device, as a framework client performs it.
        return ConfigTest::performOn<Operations::WriteSetVolumeMixFlag>(*drive4, arguments);
    }
    Common::shared_ptr<Schema::LogicalDrive> drive4;
};

TEST(VolumeMixFlag, OnlyByte131IsWrittenChanged)
{
    // The second row asks for the value already sensed and still expects a write. The last row
    // expects an unknown text to be neither refused nor taken as false: 1 is sensed and 1 is
    // written.
    const struct {
        const char* value;
        uint8_t sensedFlag;
        uint8_t written;
    } cases[] = {
        {"ATTR_VALUE_DRIVE_MIX_TRUE", 0, 1},
        {"ATTR_VALUE_DRIVE_MIX_TRUE", 1, 1},
        {"ATTR_VALUE_DRIVE_MIX_FALSE", 1, 0},
        {"ATTR_VALUE_DRIVE_MIX_MAYBE", 1, 1},
    };
    ExperimentalScope experimental(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " " + std::to_string(c.sensedFlag));
        MixRig rig(c.sensedFlag);
        const Core::OperationReturn result = rig.perform({{DriveMix, c.value}});
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
        // The write carries the whole block, so it has to follow a read that supplies the other
        // bytes.
        EXPECT_EQ((std::vector<uint8_t>{Sense, Set}), rig.opcodes());
        const auto writes = rig.sent(Set);
        ASSERT_EQ(1u, writes.size());
        EXPECT_EQ(4u, writes[0].driveIndex);
        // Comparing whole vectors checks the length of 1024 as well as the 1023 bytes that must
        // come back as sensed.
        std::vector<uint8_t> expected = sensed(c.sensedFlag);
        expected[131] = c.written;
        EXPECT_EQ(expected, writes[0].dataOut);
    }
}

TEST(VolumeMixFlag, NothingIsWrittenWithoutTheArgumentAfterAFailedReadOrWhereRefused)
{
    // With the mask on, the refusals below come from the argument, the read and the drive's
    // status, not from the mask.
    ExperimentalScope experimental(true);
    MixRig missing;
    Core::OperationReturn result = missing.perform({});
    EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_MISSING", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ(DriveMix, result.getValueFor("ATTR_NAME_ARGUMENT_NAME"));
    // The argument is checked before the read, so not even the sense command is sent.
    EXPECT_TRUE(missing.bmic->requests().empty());

    MixRig readFails;
    readFails.bmic->injectFaultFor(Sense, Sim::checkCondition(5, 0x24, 0));
    result = readFails.perform({{DriveMix, "ATTR_VALUE_DRIVE_MIX_TRUE"}});
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("5", result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
    // Without the sensed block there is nothing to change one byte of, so the operation must stop
    // here.
    EXPECT_TRUE(readFails.sent(Set).empty());

    MixRig failedDrive;
    failedDrive.set(*failedDrive.drive4, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}});
    result = failedDrive.perform({{DriveMix, "ATTR_VALUE_DRIVE_MIX_TRUE"}});
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK",
              result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
    // The status refuses the operation before its read, unlike the case above, where the read is
    // sent and fails.
    EXPECT_TRUE(failedDrive.bmic->requests().empty());
}

TEST(VolumeMixFlag, FilterCases)
{
    struct Case {
        const char* name;
        bool experimental;
        Attributes drive;
        std::string reason;
    };
    // The second row breaks two conditions at once, mask off and drive failed, and expects the
    // mask's reason: the mask is checked before the status. An empty reason stands for available.
    const Case cases[] = {
        {"experimental off", false, {}, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED"},
        {"experimental off, failed", false, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED"},
        {"available", true, {}, ""},
        {"failed", true, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK"},
        {"initialising", true, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_RPI_IN_PROGRESS"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_INITIALIZING"},
        {"caching drive", true, {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExperimentalScope experimental(c.experimental);
        MixRig rig;
        // Applied over the rig's healthy data drive, so an empty list leaves that drive as it was
        // built.
        rig.set(*rig.drive4, c.drive);
        const Core::FilterReturn result =
            Operations::WriteSetVolumeMixFlag().pFilterImpl()->applyImpl(rig.drive4->getDevicePtr());
        EXPECT_EQ(c.reason, ConfigTest::reasonOf(result));
    }
}

TEST(VolumeMixFlag, CapabilityMarksThePublishedFlag)
{
    MixRig rig;
    // The rig is captured by reference and the operation is built anew on each call, so the second
    // call sees the attribute set in between.
    const auto lines = [&rig] {
        return ConfigTest::capabilityLines(*Operations::WriteSetVolumeMixFlag().getCapabilityPtr(rig.drive4->getDevicePtr()));
    };
    // No flag has been published for the drive yet, and the (c) mark falls on FALSE.
    EXPECT_EQ(std::vector<std::string>{"ATTR_NAME_DRIVE_MIX: ATTR_VALUE_DRIVE_MIX_TRUE ATTR_VALUE_DRIVE_MIX_FALSE(d)(c)"},
              lines());
    // The sensed block still holds 0 here, so it is the drive's attribute that moves the (c) mark;
    // the (d) mark stays on FALSE.
    rig.set(*rig.drive4, {{DriveMix, "ATTR_VALUE_DRIVE_MIX_TRUE"}});
    EXPECT_EQ(std::vector<std::string>{"ATTR_NAME_DRIVE_MIX: ATTR_VALUE_DRIVE_MIX_TRUE(c) ATTR_VALUE_DRIVE_MIX_FALSE(d)"},
              lines());
}

} // namespace
