// Injecting a fault into the simulated controller: the record each set of
// arguments sends, the success whatever the controller answers, and the
// capability.
#include "operations/config/controller/WriteSetInjectFault.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/support/rigs/ConfigRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ConfigTest::Attributes;

constexpr uint8_t InjectFault = 0xFA;
constexpr const char* First = "ATTR_NAME_INJECT_FAULT_TIME_TO_FIRST_ERROR";
constexpr const char* Between = "ATTR_NAME_INJECT_FAULT_TIME_BETWEEN_ERRORS";
constexpr const char* Type = "ATTR_NAME_INJECT_FAULT_TYPE";

std::vector<uint8_t> recordOf(uint32_t first, uint32_t between, uint32_t type)
{
    std::vector<uint8_t> bytes(512, 0);
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>(first >> (8 * i));
        bytes[4 + i] = static_cast<uint8_t>(between >> (8 * i));
        bytes[8 + i] = static_cast<uint8_t>(type >> (8 * i));
    }
    return bytes;
}

Core::OperationReturn inject(ConfigTest::ControllerRig& rig, const Attributes& arguments)
{
    Operations::WriteSetInjectFault operation;
    ConfigTest::setArguments(operation, arguments);
    return operation.visit(*rig.controller);
}

TEST(InjectFault, TheRecordCarriesTheTimesAndTheType)
{
    const struct {
        const char* name;
        Attributes arguments;
        std::vector<uint8_t> record;
    } cases[] = {
        {"defaults", {}, recordOf(1, 0, 2)},
        {"a loop every 30 after 5",
         {{First, "5"}, {Between, "30"}, {Type, "ATTR_VALUE_INJECT_FAULT_TYPE_INFINITE_LOOP"}},
         recordOf(5, 30, 1)},
        {"a lockup", {{Type, "ATTR_VALUE_INJECT_FAULT_TYPE_LOCKUP"}}, recordOf(1, 0, 2)},
        {"another type text", {{Type, "ATTR_VALUE_INJECT_FAULT_TYPE_infinite_loop"}}, recordOf(1, 0, 2)},
        {"leading digits and no digits", {{First, " 12s"}, {Between, "soon"}}, recordOf(12, 0, 2)},
        {"a negative time wraps", {{First, "-1"}}, recordOf(0xFFFFFFFFu, 0, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigTest::ControllerRig rig;
        const Core::OperationReturn result = inject(rig, c.arguments);
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
        const auto sent = rig.sent(InjectFault);
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(Sim::BmicController::Direction::Out, sent[0].direction);
        EXPECT_EQ(c.record, sent[0].dataOut);
    }
}

TEST(InjectFault, ARefusedCommandStillReportsSuccessAlone)
{
    ConfigTest::ControllerRig rig;
    rig.bmic->injectFaultFor(InjectFault, Sim::checkCondition(5, 0x24, 0));
    const Core::OperationReturn result = inject(rig, {});
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_FALSE(result.hasAttribute("ATTR_NAME_SCSI_SENSE_KEY"));
    EXPECT_EQ(1u, rig.sent(InjectFault).size());
}

TEST(InjectFault, FilterAndCapability)
{
    ConfigTest::ControllerRig rig;
    rig.says({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"}});
    Operations::WriteSetInjectFault operation;
    EXPECT_TRUE(operation.pFilterImpl()->applyImpl(rig.controller->getDevicePtr()).isAvailable());
    const Common::shared_ptr<Core::Capability> capability = operation.getCapabilityPtr(rig.controller->getDevicePtr());
    EXPECT_EQ((std::vector<std::string>{
                  "ATTR_NAME_INJECT_FAULT_TIME_TO_FIRST_ERROR [1..]: 1",
                  "ATTR_NAME_INJECT_FAULT_TIME_BETWEEN_ERRORS [0..]: 0",
                  "ATTR_NAME_INJECT_FAULT_TYPE: ATTR_VALUE_INJECT_FAULT_TYPE_INFINITE_LOOP "
                  "ATTR_VALUE_INJECT_FAULT_TYPE_LOCKUP(d)"}),
              ConfigTest::capabilityLines(*capability));
    std::vector<std::string> defaults;
    for (auto c = capability->beginChild(); c != capability->endChild(); ++c) {
        defaults.push_back((*c)->getValueFor("ATTR_NAME_DEFAULT_VALUE"));
        EXPECT_EQ((*c)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME") == Type ? "ATTR_VALUE_INSTANCE_TYPE_STRING"
                                                                          : "ATTR_VALUE_INSTANCE_TYPE_BLOCK",
                  (*c)->getValueFor("ATTR_NAME_INSTANCE_TYPE"));
    }
    EXPECT_EQ((std::vector<std::string>{"1", "0", ""}), defaults);
}

} // namespace
