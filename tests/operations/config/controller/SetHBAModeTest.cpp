// Switching a whole controller between RAID and HBA mode on the simulated
// controller: the filter's six tests in their order, the values offered,
// the NVRAM flags written back with every other byte as read, a refused
// controller or argument that sends no write, and the failures.
#include "operations/config/controller/WriteSetHBAMode.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/support/rigs/ConfigRig.h"

#include <gtest/gtest.h>

namespace {

using ConfigTest::Attributes;

constexpr const char* Enable = "ATTR_VALUE_HBA_MODE_ENABLE";
constexpr const char* Disable = "ATTR_VALUE_HBA_MODE_DISABLE";
constexpr std::size_t NvramFlags = 123;
constexpr uint8_t SetParameters = 0x63, SenseParameters = 0x64;

constexpr const char* NotSupported = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED";
constexpr const char* NoSupportComment =
    "The controller is reporting it does not support HBA mode - (pIDControllerBuffer->dwYetMoreControllerFlags & BIT25)";
constexpr const char* MixedComment = "The controller is reporting it supports Mixed mode\n";
constexpr const char* StellixComment = "This Stellix controller does not support HBA mode";

// A STELLIX controller that supports HBA mode, with firmware `version`
// (none when null) and the attributes `more`.
Attributes stellix(const char* version, const Attributes& more = {})
{
    Attributes a = {{"ATTR_NAME_HBA_MODE_SUPPORTED", "ATTR_VALUE_HBA_MODE_SUPPORTED_TRUE"},
                    {"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX"}};
    if (version != nullptr)
        a.push_back({"ATTR_NAME_FIRMWARE_VERSION", version});
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

struct Rig : ConfigTest::ControllerRig {
    explicit Rig(const Attributes& controllerSays = stellix("5.00"))
    {
        block = std::vector<uint8_t>(512, 0);
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<uint8_t>(i * 7 + 1);
        bmic->setBlock(SenseParameters, block);
        says(controllerSays);
    }
    Core::FilterReturn filter()
    {
        return Operations::WriteSetHBAMode().pFilter()->applyImpl(controller->getDevicePtr());
    }
    Core::OperationReturn perform(const char* mode)
    {
        Operations::WriteSetHBAMode operation;
        if (mode != nullptr)
            ConfigTest::setArguments(operation, {{"ATTR_NAME_HBA_MODE", mode}});
        return operation.visit(*controller);
    }
    std::vector<uint8_t> block;
};

std::string status(const Core::OperationReturn& result) { return result.getValueFor("ATTR_NAME_STATUS"); }

TEST(SetHBAModeFilter, TheSixTestsInTheirOrder)
{
    const Attributes mixed = {{"ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE"}};
    struct Case {
        const char* name;
        Attributes controller;
        const char* reason; // empty: available
        const char* comment;
        const char* advice; // null: no advice
    };
    const std::vector<Case> cases = {
        {"neither HBA support nor mixed mode", {}, NotSupported, NoSupportComment, "Upgrade the controller and/or FW"},
        {"no HBA support but mixed mode", mixed, NotSupported, MixedComment, "Use the WriteSetPortMode operation."},
        {"HBA support and mixed mode", stellix("5.00", mixed), NotSupported, MixedComment,
         "Use the WriteSetPortMode operation."},
        {"an unlisted family",
         {{"ATTR_NAME_HBA_MODE_SUPPORTED", "ATTR_VALUE_HBA_MODE_SUPPORTED_TRUE"},
          {"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_QUARNEL"}},
         NotSupported,
         "The operation is only supported on ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY: ORBENTA, TROLLAN and STELLIX",
         nullptr},
        {"Voxtral of any version",
         {{"ATTR_NAME_HBA_MODE_SUPPORTED", "ATTR_VALUE_HBA_MODE_SUPPORTED_TRUE"},
          {"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VOXTRAL"}},
         "", "", nullptr},
        {"Stellix 4.86", stellix("4.86"), "", "", nullptr},
        {"Stellix 4.85", stellix("4.85"), NotSupported, StellixComment, "Upgrade the FW to 4.86 or later"},
        {"Stellix 4.9", stellix("4.9"), "", "", nullptr},
        {"Stellix 4.100 reads 4.1", stellix("4.100"), NotSupported, StellixComment, "Upgrade the FW to 4.86 or later"},
        {"Stellix without a version", stellix(nullptr), NotSupported, StellixComment,
         "Upgrade the FW to 4.86 or later"},
        {"no logical drive counted 0", stellix("5.00", {{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "0"}}), "", "", nullptr},
        {"logical drives counted 00", stellix("5.00", {{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "00"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_HAS_LOGICAL_VOLUMES", "There are existing logical volumes on the controller",
         "Delete all arrays and volumes prior to switching to HBA mode"},
        {"encryption and logical drives",
         stellix("5.00", {{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"},
                          {"ATTR_NAME_LOGICAL_DRIVE_COUNT", "2"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONFIG_LOCKOUT", "Encryption is enabled on the controller",
         "Disable Encryption"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(c.controller);
        const Core::FilterReturn result = rig.filter();
        EXPECT_EQ(c.reason, ConfigTest::reasonOf(result));
        EXPECT_EQ(c.comment, result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
        EXPECT_EQ(c.advice != nullptr, result.hasAttribute("ATTR_NAME_FIX_ADVICE"));
        if (c.advice != nullptr) {
            EXPECT_EQ(c.advice, result.getValueFor("ATTR_NAME_FIX_ADVICE"));
        }
    }
}

TEST(SetHBAModeCapability, BothValuesOnAControllerWithHbaSupportTheRunningModeCurrent)
{
    Rig unsupported(Attributes{});
    EXPECT_TRUE(ConfigTest::capabilityLines(
                    *Operations::WriteSetHBAMode().getCapabilityPtr(unsupported.controller->getDevicePtr()))
                    .empty());
    Rig raid;
    EXPECT_EQ(std::vector<std::string>{"ATTR_NAME_HBA_MODE: ATTR_VALUE_HBA_MODE_ENABLE ATTR_VALUE_HBA_MODE_DISABLE(d)(c)"},
              ConfigTest::capabilityLines(*Operations::WriteSetHBAMode().getCapabilityPtr(raid.controller->getDevicePtr())));
    Rig hba(stellix("5.00", {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"}}));
    EXPECT_EQ(std::vector<std::string>{"ATTR_NAME_HBA_MODE: ATTR_VALUE_HBA_MODE_ENABLE(c) ATTR_VALUE_HBA_MODE_DISABLE(d)"},
              ConfigTest::capabilityLines(*Operations::WriteSetHBAMode().getCapabilityPtr(hba.controller->getDevicePtr())));
}

TEST(SetHBAMode, TheNvramFlagsAreRewrittenAndEveryOtherByteWrittenBackAsRead)
{
    const struct {
        bool ostquin;
        const char* mode;
        uint8_t after;
    } cases[] = {
        {true, Enable, 0x0C}, {true, Disable, 0x04}, {false, Enable, 0x0C}, {false, Disable, 0x00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.ostquin ? " ostquin" : ""));
        Rig rig;
        if (c.ostquin)
            rig.says({{"ATTR_NAME_OSTQUIN_MODE_SUPPORTED", "ATTR_VALUE_OSTQUIN_MODE_SUPPORTED_TRUE"}});
        rig.block[NvramFlags] = 0x04;
        rig.bmic->setBlock(SenseParameters, rig.block);
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", status(rig.perform(c.mode)));
        EXPECT_EQ((std::vector<uint8_t>{SenseParameters, SetParameters}), rig.opcodes());
        std::vector<uint8_t> expected = rig.block;
        expected[NvramFlags] = c.after;
        ASSERT_EQ(1u, rig.sent(SetParameters).size());
        EXPECT_EQ(expected, rig.sent(SetParameters)[0].dataOut);
    }
}

TEST(SetHBAMode, WithoutTheArgumentOnlyTheBlockIsReadAndAnyOtherValueIsRefused)
{
    Rig rig;
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", status(rig.perform(nullptr)));
    EXPECT_EQ((std::vector<uint8_t>{SenseParameters}), rig.opcodes());

    for (const char* mode : {"ATTR_VALUE_HBA_MODE_enable", "ATTR_VALUE_PORT_MODE_HBA", ""}) {
        SCOPED_TRACE(mode);
        Rig other;
        const Core::OperationReturn result = other.perform(mode);
        EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_INVALID", status(result));
        EXPECT_EQ("ATTR_NAME_HBA_MODE", result.getValueFor("ATTR_NAME_ARGUMENT_NAME"));
        EXPECT_EQ((std::vector<uint8_t>{SenseParameters}), other.opcodes());
    }
}

// A caller may perform the operation where the filter does not offer it:
// the controller is refused before anything is sent.
TEST(SetHBAMode, AControllerTheFilterRefusesIsSentNothing)
{
    for (const Attributes& controller : {Attributes{}, stellix("4.85"),
                                         stellix("5.00", {{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "1"}})}) {
        Rig rig(controller);
        const Core::OperationReturn result = rig.perform(Enable);
        EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", status(result));
        EXPECT_EQ(ConfigTest::reasonOf(rig.filter()), result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
}

TEST(SetHBAMode, AFailedReadWritesNothingAndAFailedWriteLeavesItsStatus)
{
    Rig rig;
    rig.bmic->injectFaultFor(SenseParameters, Sim::checkCondition(5, 0x24, 0), 1);
    Core::OperationReturn result = rig.perform(Enable);
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", status(result));
    EXPECT_EQ("5", result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
    EXPECT_TRUE(rig.sent(SetParameters).empty());

    Rig writing;
    writing.bmic->injectFaultFor(SetParameters, Sim::checkCondition(5, 0x26, 0), 1);
    result = writing.perform(Disable);
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", status(result));
    EXPECT_EQ("38", result.getValueFor("ATTR_NAME_SCSI_ASC"));
    // Nothing is retried or restored.
    EXPECT_EQ((std::vector<uint8_t>{SenseParameters, SetParameters}), writing.opcodes());
}

} // namespace
