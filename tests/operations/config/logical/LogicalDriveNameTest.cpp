// The logical-drive rename on the simulated controller: the identify and
// label requests byte for byte, the name's cut and its unprintable bytes,
// the failures that stop it, its filter and its capability.
#include "operations/config/logical/WriteSetLogicalDriveName.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/support/rigs/ConfigRig.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/bmic/BmicCommandTemplates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ConfigTest::Attributes;

// The rig files its identity block, injects faults and compares the requests sent under these two
// opcodes.
constexpr uint8_t Identify = 0x10, Label = 0x57;
// Nonzero, so a request that left its drive index at zero would fail the driveIndex checks.
constexpr uint16_t Number = 3;
// Four different bytes, so a wrong byte order shows: least significant first they are D4 C3 B2 A1.
constexpr uint32_t VolumeId = 0xA1B2C3D4;

// Gives the controller a 512-byte identity block and the tree a logical drive with the same
// number. The two are filled separately: the volume identifier is put only in the block, so the
// rename has to ask the controller for it.
struct NameRig : ConfigTest::ControllerRig {
    NameRig()
    {
        // The filler is neither zero nor a letter. Identity bytes copied into a label by mistake
        // would differ from the zeros labelWith expects, and a label area that was never written
        // can be recognized later.
        std::vector<uint8_t> identity(512, 0xEE);
        // The identifier lies at offsets 26 to 29, lowest byte first: 0xD4 at 26, 0xA1 at 29. The
        // label starts right after it, at 30.
        for (int i = 0; i < 4; ++i)
            identity[26 + i] = static_cast<uint8_t>(VolumeId >> (8 * i));
        bmic->setBlock(Identify, 0, Number, identity);
        // Status OK is what lets the filter pass; the refusal tests overwrite it. The array is
        // built from an empty drive map, since the rename is addressed by logical drive number
        // alone.
        drive = logicalDrive(array(0, PhysicalDriveMap(16)), Number,
                             {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                              {"ATTR_NAME_LOGICAL_DRIVE_NAME", "Old name"}});
    }
    Core::OperationReturn rename(const Attributes& arguments)
    {
        // Through the device, as a framework client performs it.
        return ConfigTest::performOn<Operations::WriteSetLogicalDriveName>(*drive, arguments);
    }
    Common::shared_ptr<Schema::LogicalDrive> drive;
};

// The label buffer the controller should receive for a label field.
std::vector<uint8_t> labelWith(const std::string& field)
{
    // Starts from zeros because a short name is expected to be padded with them to the end of the
    // buffer, not followed by leftovers.
    std::vector<uint8_t> label(512, 0);
    for (int i = 0; i < 4; ++i)
        label[i] = static_cast<uint8_t>(VolumeId >> (8 * i));
    // The name follows the four identifier bytes: "Renamed" fills offsets 4 to 10, and a full
    // 64-byte field ends at 67. The copy has no bound of its own, so a field must stay within the
    // 508 bytes left.
    std::copy(field.begin(), field.end(), label.begin() + 4);
    return label;
}

struct NameCase {
    const char* what;
    std::string name;
    std::string field; // the 64-byte label field, without its trailing zeros
};

TEST(LogicalDriveName, IdentifiesThenLabelsWithTheVolumeIdentifier)
{
    const std::string seventy(70, 'x');
    // The differing last letter shows that the 64th byte is kept: a cut one byte early, to make
    // room for a terminator, would lose the "z".
    const std::string sixtyFour = std::string(63, 'a') + "z";
    // Each unprintable byte becomes one space, so the length is kept: the two bytes of the
    // accented letter give two spaces, which stay even at the end of the name. An empty name is
    // accepted and sends a field of zeros.
    const NameCase cases[] = {
        {"plain", "Renamed", "Renamed"},
        {"cut after 64", seventy, std::string(64, 'x')},
        {"exactly 64, no terminator", sixtyFour, sixtyFour},
        {"empty", "", ""},
        {"tab", "a\tb", "a b"},
        {"two-byte character", "caf\xC3\xA9", "caf  "},
        {"delete and control", std::string("x\x7F\x01y"), "x  y"},
    };
    for (const NameCase& c : cases) {
        // A fresh rig for each name keeps earlier requests out of the count below.
        NameRig rig;
        const Core::OperationReturn result = rig.rename({{"ATTR_NAME_LOGICAL_DRIVE_NAME", c.name}});
        EXPECT_TRUE(result) << c.what;
        const auto requests = rig.bmic->requests();
        // Has to be an ASSERT, as the lines below index both requests and would read past the end
        // if one were absent.
        ASSERT_EQ(requests.size(), 2u) << c.what;
        EXPECT_EQ(requests[0].opcode, Identify) << c.what;
        EXPECT_EQ(requests[0].driveIndex, Number) << c.what;
        EXPECT_EQ(requests[0].length, 512u) << c.what;
        EXPECT_EQ(requests[1].opcode, Label) << c.what;
        EXPECT_EQ(requests[1].driveIndex, Number) << c.what;
        EXPECT_EQ(requests[1].parameter, 0u) << c.what;
        // Compares all 512 bytes, so it covers the identifier, the replaced bytes and the cut
        // together: a 65th character would land at offset 68, where a zero is expected.
        EXPECT_EQ(requests[1].dataOut, labelWith(c.field)) << c.what;
    }
}

TEST(LogicalDriveName, ArgumentAndCommandFailuresStopIt)
{
    {
        NameRig rig;
        const Core::OperationReturn result = rig.rename({});
        // A name that is not given is an error, unlike the empty name accepted above.
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_ARGUMENT_MISSING");
        EXPECT_EQ(result.getValueFor("ATTR_NAME_ARGUMENT_NAME"), "ATTR_NAME_LOGICAL_DRIVE_NAME");
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
    {
        // Without the drive's identifier no name is written.
        NameRig rig;
        rig.bmic->injectFaultFor(Identify, Sim::checkCondition(0x05, 0x24, 0x00));
        const Core::OperationReturn result = rig.rename({{"ATTR_NAME_LOGICAL_DRIVE_NAME", "New"}});
        EXPECT_FALSE(result);
        // Exactly one Identify: the failed command is neither repeated nor followed by a label.
        EXPECT_EQ(rig.opcodes(), std::vector<uint8_t>{Identify});
    }
    {
        NameRig rig;
        rig.bmic->injectFaultFor(Label, Sim::checkCondition(0x05, 0x26, 0x00));
        const Core::OperationReturn result = rig.rename({{"ATTR_NAME_LOGICAL_DRIVE_NAME", "New"}});
        EXPECT_FALSE(result);
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE");
        EXPECT_EQ(rig.opcodes(), (std::vector<uint8_t>{Identify, Label}));
    }
}

// The label is written back with the identifier read: an Identify Logical
// Drive the controller answered in part (before the identifier, or after
// it but short of the whole record) sends no label.
TEST(LogicalDriveName, AShortIdentifySendsNoLabel)
{
    // 20 bytes end before the identifier at 26, 100 bytes include it, and 511 lack only the last
    // byte of the record. Having the identifier is therefore not enough; the whole record must
    // arrive.
    for (const uint32_t arrived : {20u, 100u, 511u}) {
        SCOPED_TRACE(arrived);
        NameRig rig;
        Sim::BmicController::Fault cut;
        cut.commandStatus = 2;
        cut.dataLength = arrived;
        rig.bmic->injectFaultFor(Identify, cut);
        const Core::OperationReturn result = rig.rename({{"ATTR_NAME_LOGICAL_DRIVE_NAME", "New"}});
        EXPECT_FALSE(result);
        EXPECT_EQ(rig.opcodes(), std::vector<uint8_t>{Identify});
    }
}

TEST(LogicalDriveName, TheRenamedDriveIdentifiesWithItsNewLabel)
{
    NameRig rig;
    ASSERT_TRUE(rig.rename({{"ATTR_NAME_LOGICAL_DRIVE_NAME", "Archive"}}));
    Core::OperationReturn read;
    SenseLogicalDriveCommand<IdentifyLogicalDriveTrait> identify(Number);
    // Sent straight to the drive as a command device, so the name is read back from the controller
    // and not from the drive's attributes.
    ASSERT_TRUE(DeviceCommandReturn::executeCommand(identify, static_cast<BMICDevice&>(*rig.drive), read));
    // Offset 30 is the label area of the identity. The eighth byte checks that a zero replaced the
    // 0xEE filler after the seven letters, and the explicit length keeps that zero in the expected
    // string.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(identify.payload.bytes()) + 30, 8),
              std::string("Archive\0", 8));
}

// The controller keeps a label only for the volume it identified.
TEST(LogicalDriveName, TheControllerRefusesALabelForAnotherVolume)
{
    NameRig rig;
    Core::OperationReturn read;
    SenseLogicalDriveCommand<IdentifyLogicalDriveTrait> identify(Number);
    ASSERT_TRUE(DeviceCommandReturn::executeCommand(identify, static_cast<BMICDevice&>(*rig.drive), read));
    std::vector<uint8_t> label = labelWith("Other");
    // Turns the first identifier byte from 0xD4 into 0x2B and leaves the name valid, so the
    // identifier is the only thing to refuse.
    label[0] ^= 0xFF;
    // Built by hand because the rename copies the identifier it has just read and would not
    // produce a mismatch.
    SetLogicalDriveCommand<LabelLogicalDriveTrait> set(Number, label.data(), label.size());
    Core::OperationReturn written;
    EXPECT_FALSE(DeviceCommandReturn::executeCommand(set, static_cast<BMICDevice&>(*rig.drive), written));
    SenseLogicalDriveCommand<IdentifyLogicalDriveTrait> again(Number);
    ASSERT_TRUE(DeviceCommandReturn::executeCommand(again, static_cast<BMICDevice&>(*rig.drive), read));
    // Still the rig's filler and not the "O" of "Other": the refused label left nothing behind.
    EXPECT_EQ(again.payload.bytes()[30], 0xEE);
}

TEST(LogicalDriveName, FilterRefusesUnconfiguredAndInitializingDrives)
{
    struct Case {
        const char* controllerStatus;
        const char* driveStatus;
        const char* reason;
    };
    // An empty reason means the filter passes. The last case fails on both counts and expects the
    // controller's reason, which fixes the order of the checks.
    const Case cases[] = {
        {"ATTR_VALUE_STATUS_OK", "ATTR_VALUE_STATUS_OK", ""},
        {"ATTR_VALUE_STATUS_OK", "ATTR_VALUE_STATUS_NOT_CONFIGURED",
         "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_CONFIGURED"},
        {"ATTR_VALUE_STATUS_OK", "ATTR_VALUE_STATUS_RPI_IN_PROGRESS",
         "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_INITIALIZING"},
        {"ATTR_VALUE_STATUS_FAILED", "ATTR_VALUE_STATUS_NOT_CONFIGURED",
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
    };
    for (const Case& c : cases) {
        NameRig rig;
        rig.says({{"ATTR_NAME_STATUS", c.controllerStatus}});
        ConfigTest::ControllerRig::set(*rig.drive, {{"ATTR_NAME_STATUS", c.driveStatus}});
        const Core::FilterReturn verdict =
            Operations::WriteSetLogicalDriveName().pFilter()->applyImpl(rig.drive->getDevicePtr());
        EXPECT_EQ(ConfigTest::reasonOf(verdict), c.reason) << c.driveStatus;
        // Only the unconfigured refusal is held to having no comment text; the other reasons are
        // left open here.
        if (std::string(c.reason) == "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_CONFIGURED") {
            EXPECT_FALSE(verdict.hasAttribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
        }
    }
}

// Performed where the filter does not offer it, the rename sends nothing,
// not even the identify, and answers with the filter's reason.
TEST(LogicalDriveName, TheVisitRefusesADriveTheFilterDoesNotOffer)
{
    struct Case {
        const char* controllerStatus;
        const char* driveStatus;
        const char* reason;
    };
    // The last drive is itself OK, so that refusal rests on the controller's status alone.
    const Case cases[] = {
        {"ATTR_VALUE_STATUS_OK", "ATTR_VALUE_STATUS_NOT_CONFIGURED",
         "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_CONFIGURED"},
        {"ATTR_VALUE_STATUS_OK", "ATTR_VALUE_STATUS_RPI_IN_PROGRESS",
         "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_INITIALIZING"},
        {"ATTR_VALUE_STATUS_FAILED", "ATTR_VALUE_STATUS_OK", "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        NameRig rig;
        rig.says({{"ATTR_NAME_STATUS", c.controllerStatus}});
        ConfigTest::ControllerRig::set(*rig.drive, {{"ATTR_NAME_STATUS", c.driveStatus}});
        const Core::OperationReturn result = rig.rename({{"ATTR_NAME_LOGICAL_DRIVE_NAME", "New"}});
        EXPECT_FALSE(result);
        EXPECT_EQ(result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), c.reason);
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
}

TEST(LogicalDriveName, CapabilityOffersTheNameUpTo64Characters)
{
    NameRig rig;
    Operations::WriteSetLogicalDriveName write;
    // The lower bound of 0 agrees with the empty name the rename accepts.
    EXPECT_EQ(ConfigTest::capabilityLines(*write.getCapabilityPtr(rig.drive->getDevicePtr())),
              std::vector<std::string>{"ATTR_NAME_LOGICAL_DRIVE_NAME [0..64]: Old name(d)(c)"});
    // A drive without a name attribute is still offered the rename, with an empty present value.
    rig.drive->Clear("ATTR_NAME_LOGICAL_DRIVE_NAME");
    EXPECT_EQ(ConfigTest::capabilityLines(*write.getCapabilityPtr(rig.drive->getDevicePtr())),
              std::vector<std::string>{"ATTR_NAME_LOGICAL_DRIVE_NAME [0..64]: (d)(c)"});
}

} // namespace
