/*
 * Performs the write operation through the shared policy test helpers, then checks its effect from
 * two sides: what isControllerEnabled answers for a name, and which marks the operation's
 * capability shows. The policy outlives each operation object, so the fixture's destructor
 * disables it again and every test begins without names left by an earlier one. A Marks pair holds
 * the default mark first and the current mark second.
 */
#include "operations/info/policy/WriteAllowedControllerDiscovery.h"
#include "tests/operations/info/PolicyTestSupport.h"
#include "transport/adapters/AllowedControllerPolicy.h"

#include <gtest/gtest.h>

#include <string>

using Operations::WriteAllowedControllerDiscovery;
using Interface::SysMod::Discovery::AllowedControllerPolicy;
using PolicyTest::Marks;

namespace {

const char* const A1 = "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A1";
const char* const A3 = "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A3";

class AllowedControllers : public ::testing::Test {
protected:
    // Runs after each test, a failed one too. Without it the names enabled by one test would still
    // answer in the next, since the policy is not kept in the fixture.
    ~AllowedControllers() override { perform({{8, "ATTR_NAME_MASK_TYPE", "ATTR_VALUE_MASK_TYPE_DISABLED"}}); }

    // Static, as it needs no fixture state. The qualified call inside is required, because this
    // member hides the helper of the same name.
    static Core::OperationReturn perform(const std::vector<PolicyTest::Arg>& arguments)
    {
        return PolicyTest::perform<WriteAllowedControllerDiscovery>(arguments);
    }
};

TEST_F(AllowedControllers, PerformingReplacesThePolicyWithItsAbsoluteNames)
{
    WriteAllowedControllerDiscovery operation;
    EXPECT_EQ("OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY", operation.name());
    EXPECT_EQ(Core::DeviceOperation::OPERATION_TYPE_WRITE, operation.eType());

    // Both names come in one run, but A1 carries action 8 and A3 action 1. The run succeeds all
    // the same, so the name with action 1 is passed over and not refused.
    EXPECT_TRUE(perform({{8, "ATTR_NAME_MASK_TYPE", "ATTR_VALUE_MASK_TYPE_ENABLED"},
                         {8, "ATTR_NAME_CONTROLLER_NAME", A1},
                         {1, "ATTR_NAME_CONTROLLER_NAME", A3}})
                    ? true : false);
    EXPECT_TRUE(WriteAllowedControllerDiscovery::isControllerEnabled(A1));
    EXPECT_FALSE(WriteAllowedControllerDiscovery::isControllerEnabled(A3)); // not an absolute argument
}

TEST_F(AllowedControllers, AMissingOrUnknownMaskTypeIsRefusedAndThePolicyKept)
{
    // Sets the policy that each refusal must leave alone. It is set once and not renewed between
    // cases, so a case that changed it would show in the later ones too.
    perform({{8, "ATTR_NAME_MASK_TYPE", "ATTR_VALUE_MASK_TYPE_ENABLED"}, {8, "ATTR_NAME_CONTROLLER_NAME", A1}});
    struct Case {
        const char* name;
        std::vector<PolicyTest::Arg> arguments;
        const char* status;
    } const cases[] = {
        {"no mask type", {{8, "ATTR_NAME_CONTROLLER_NAME", A3}}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING"},
        {"empty mask type", {{8, "ATTR_NAME_MASK_TYPE", ""}, {8, "ATTR_NAME_CONTROLLER_NAME", A3}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
        {"other letter case", {{8, "ATTR_NAME_MASK_TYPE", "attr_value_mask_type_disabled"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
        {"unknown mask type", {{8, "ATTR_NAME_MASK_TYPE", "ATTR_VALUE_MASK_TYPE_ALL"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
    };
    for (const Case& c : cases) {
        // The first two cases also bring A3 with action 8. A3 staying disabled therefore shows
        // that no name is taken over when the mask type is refused.
        const Core::OperationReturn result = perform(c.arguments);
        EXPECT_EQ(c.status, result.getValueFor("ATTR_NAME_STATUS")) << c.name;
        EXPECT_EQ("ATTR_NAME_MASK_TYPE", result.getValueFor("ATTR_NAME_ARGUMENT_NAME")) << c.name;
        // The earlier policy still holds: A1 alone is enabled.
        EXPECT_TRUE(WriteAllowedControllerDiscovery::isControllerEnabled(A1)) << c.name;
        EXPECT_FALSE(WriteAllowedControllerDiscovery::isControllerEnabled(A3)) << c.name;
        // ...and the capability still shows it.
        const auto masks = PolicyTest::capabilityOf<WriteAllowedControllerDiscovery>("ATTR_NAME_MASK_TYPE").marks;
        EXPECT_EQ((Marks{false, true}), masks.at("ATTR_VALUE_MASK_TYPE_ENABLED")) << c.name;
        EXPECT_EQ((Marks{true, false}), masks.at("ATTR_VALUE_MASK_TYPE_DISABLED")) << c.name;
    }
}

TEST_F(AllowedControllers, TheCapabilityMarksTheCurrentPolicy)
{
    perform({{8, "ATTR_NAME_MASK_TYPE", "ATTR_VALUE_MASK_TYPE_ENABLED"},
             {8, "ATTR_NAME_CONTROLLER_NAME", A1},
             {8, "ATTR_NAME_CONTROLLER_NAME", A3}});
    // Read after the performance, as the marks follow the policy in force: disabled stays the
    // default, while enabled becomes the current value.
    const auto masks = PolicyTest::capabilityOf<WriteAllowedControllerDiscovery>("ATTR_NAME_MASK_TYPE").marks;
    EXPECT_EQ((Marks{true, false}), masks.at("ATTR_VALUE_MASK_TYPE_DISABLED"));
    EXPECT_EQ((Marks{false, true}), masks.at("ATTR_VALUE_MASK_TYPE_ENABLED"));
    const auto names = PolicyTest::capabilityOf<WriteAllowedControllerDiscovery>("ATTR_NAME_CONTROLLER_NAME").marks;
    EXPECT_EQ((Marks{false, true}), names.at(A3));  // from the id map
    EXPECT_EQ((Marks{false, false}), names.at(A1)); // a static row is never current
    // Uses count because at would throw for a value that is absent, and absence is what is
    // expected here.
    EXPECT_EQ(0u, names.count("ATTR_VALUE_CONTROLLER_NAME_GENERIC"));
    EXPECT_EQ(AllowedControllerPolicy::controllerIdMap().size() + 3, names.size());
}

} // namespace
