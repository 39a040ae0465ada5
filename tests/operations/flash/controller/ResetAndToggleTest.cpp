// The controller soft reset and the ROM image toggle on the simulated
// controller: the command block each sends, the reset's success whatever
// the controller answers, the toggle's refusal as a flash error and where
// the toggle is offered.
#include "core/filters/Filter.h"
#include "operations/flash/module/FlashModule.h"
#include "operations/flash/controller/WriteSoftResetArrayController.h"
#include "operations/flash/controller/WriteToggleActiveRomImage.h"
#include "tests/operations/flash/FlashRig.h"
#include "simulator/bmic/BmicController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> cdbOf(const Sim::BmicController::Request& request)
{
    return std::vector<uint8_t>(request.cdb.begin(), request.cdb.begin() + 10);
}

struct ResetAndToggle : ::testing::Test {
    Sim::BmicController& bmic() { return *rig.tree.rig.controller; }
    FlashTest::Rig rig;
};

TEST_F(ResetAndToggle, EachSendsOneCommandWithoutData)
{
    struct Case {
        const char* name;
        uint8_t opcode;
    };
    for (const Case& c : {Case{"soft reset", 0x40}, Case{"toggle", 0xFC}}) {
        SCOPED_TRACE(c.name);
        bmic().clearRequests();
        const Core::OperationReturn result = c.opcode == 0x40
                                                 ? Operations::WriteSoftResetArrayController().visit(*rig.tree.controller)
                                                 : Operations::WriteToggleActiveRomImage().visit(*rig.tree.controller);
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
        const auto sent = bmic().requests();
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ((std::vector<uint8_t>{0x27, 0x00, 0x00, 0x00, 0x00, 0x00, c.opcode, 0x00, 0x00, 0x00}), cdbOf(sent[0]));
        EXPECT_TRUE(sent[0].dataOut.empty());
    }
}

// A controller in reset need not answer: the reset still succeeds. A
// refused toggle carries the command's status, as a flash error where the
// controller refuses the image.
TEST_F(ResetAndToggle, TheResetSucceedsWhateverTheAnswerAndARefusedToggleFails)
{
    Interface::FlashMod::InitializeModule();
    bmic().injectFaultFor(0x40, Sim::checkCondition(0x04, 0x44, 0x00));
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS",
              Operations::WriteSoftResetArrayController().visit(*rig.tree.controller).getValueFor("ATTR_NAME_STATUS"));

    Sim::BmicController::Fault refused = Sim::checkCondition(0x05, 0x2C, 0x01);
    refused.commandStatus = 0x00FF;
    bmic().injectFaultFor(0xFC, refused);
    const Core::OperationReturn result = Operations::WriteToggleActiveRomImage().visit(*rig.tree.controller);
    EXPECT_EQ("ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("5", result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
    EXPECT_EQ("44", result.getValueFor("ATTR_NAME_SCSI_ASC"));
}

// A toggle the controller ends with a short transfer and CHECK CONDITION
// failed: the status table's success rows for short and long transfers
// never make it a success.
TEST_F(ResetAndToggle, AToggleEndedByAShortTransferAndCheckConditionFails)
{
    Interface::FlashMod::InitializeModule();
    for (const uint16_t status : {uint16_t(2), uint16_t(3)}) {
        SCOPED_TRACE(status);
        Sim::BmicController::Fault checked = Sim::checkCondition(0x05, 0x2C, 0x01);
        checked.commandStatus = status;
        bmic().injectFaultFor(0xFC, checked, 1);
        const Core::OperationReturn result = Operations::WriteToggleActiveRomImage().visit(*rig.tree.controller);
        EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ(std::to_string(status), result.getValueFor("ATTR_NAME_SCSI_COMMAND_STATUS"));
        EXPECT_EQ("2", result.getValueFor("ATTR_NAME_SCSI_STATUS"));
    }
}

// Performed where it is not offered, the toggle fails with the filter's
// reason and sends nothing.
TEST_F(ResetAndToggle, AToggleWhereItIsNotOfferedSendsNothing)
{
    struct Case {
        const char* name;
        const char* attribute;
        const char* value;
        const char* reason;
    };
    const Case cases[] = {
        {"no recovery image", "ATTR_NAME_RECOVERY_ROM_SUPPORTED", "ATTR_VALUE_RECOVERY_ROM_SUPPORTED_FALSE",
         "ATTR_VALUE_UNAVAILABLE_REASON_RECOVERY_ROM_NOT_SUPPORTED"},
        {"a controller not OK", "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK",
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlashTest::Rig one;
        one.tree.controller->Receive(Core::Attribute(c.attribute, c.value));
        one.tree.rig.controller->clearRequests();
        const Core::OperationReturn result = one.tree.controller->perform(
            Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteToggleActiveRomImage()));
        EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ(c.reason, result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
        EXPECT_TRUE(one.tree.rig.controller->requests().empty());
    }
}

TEST_F(ResetAndToggle, TheToggleIsOfferedUnlessTheControllerHasNoRecoveryImage)
{
    struct Case {
        const char* name;
        const char* recovery; // null: not published
        const char* status;
        const char* reason;
    };
    const Case cases[] = {
        {"no recovery image", "ATTR_VALUE_RECOVERY_ROM_SUPPORTED_FALSE", "ATTR_VALUE_STATUS_OK",
         "ATTR_VALUE_UNAVAILABLE_REASON_RECOVERY_ROM_NOT_SUPPORTED"},
        {"a recovery image", "ATTR_VALUE_RECOVERY_ROM_SUPPORTED_TRUE", "ATTR_VALUE_STATUS_OK", ""},
        {"not published", nullptr, "ATTR_VALUE_STATUS_OK", ""},
        {"a controller not OK", "ATTR_VALUE_RECOVERY_ROM_SUPPORTED_FALSE", "ATTR_VALUE_STATUS_NOT_OK",
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlashTest::Rig one;
        one.tree.controller->Receive(Core::Attribute("ATTR_NAME_STATUS", c.status));
        if (c.recovery != nullptr)
            one.tree.controller->Receive(Core::Attribute("ATTR_NAME_RECOVERY_ROM_SUPPORTED", c.recovery));
        const Core::FilterReturn result =
            Operations::WriteToggleActiveRomImage().pFilter()->applyImpl(one.tree.controller->getDevicePtr());
        EXPECT_EQ(c.reason, result ? std::string() : result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
    }
    // The reset is offered everywhere, a controller not OK included.
    rig.tree.controller->Receive(Core::Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"));
    EXPECT_TRUE(Operations::WriteSoftResetArrayController().pFilter()->applyImpl(rig.tree.controller->getDevicePtr()));
}

} // namespace
