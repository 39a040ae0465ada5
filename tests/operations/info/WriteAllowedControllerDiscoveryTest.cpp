#include "core/Capability.h"
#include "core/ModRoot.h"
#include "core/OperationReturn.h"
#include "operations/info/WriteAllowedControllerDiscovery.h"
#include "transport/AllowedControllerPolicy.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using Operations::WriteAllowedControllerDiscovery;
using Interface::SysMod::Discovery::AllowedControllerPolicy;

namespace {

const char* const A1 = "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A1";
const char* const A3 = "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A3";

class AllowedControllers : public ::testing::Test {
protected:
    ~AllowedControllers() override { perform({{8, "ATTR_NAME_MASK_TYPE", "ATTR_VALUE_MASK_TYPE_DISABLED"}}); }

    struct Arg {
        unsigned action;
        std::string name;
        std::string value;
    };
    Core::OperationReturn perform(const std::vector<Arg>& arguments)
    {
        WriteAllowedControllerDiscovery operation;
        for (const Arg& a : arguments)
            operation.SetArgument(Core::DeviceOperation::Argument(
                static_cast<Core::DeviceOperation::EnAction>(a.action), Core::Attribute(a.name, a.value)));
        Schema::ModRoot root;
        return operation.visit(root);
    }
    // value -> (default, current) of the instances of one capability class.
    static std::map<std::string, std::pair<bool, bool>> instances(const Core::Capability& capability,
                                                                  const std::string& argument)
    {
        std::map<std::string, std::pair<bool, bool>> result;
        for (auto c = capability.beginChild(); c != capability.endChild(); ++c) {
            if ((*c)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME") != argument)
                continue;
            for (auto i = (*c)->beginChild(); i != (*c)->endChild(); ++i)
                result[(*i)->getValueFor(argument)] = {(*i)->hasAttribute("ATTR_NAME_DEFAULT_VALUE"),
                                                       (*i)->hasAttribute("ATTR_NAME_CURRENT_VALUE")};
        }
        return result;
    }
};

TEST_F(AllowedControllers, PerformingReplacesThePolicyWithItsAbsoluteNames)
{
    WriteAllowedControllerDiscovery operation;
    EXPECT_EQ("OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY", operation.name());
    EXPECT_EQ(Core::DeviceOperation::OPERATION_TYPE_WRITE, operation.eType());

    EXPECT_TRUE(perform({{8, "ATTR_NAME_MASK_TYPE", "ATTR_VALUE_MASK_TYPE_ENABLED"},
                         {8, "ATTR_NAME_CONTROLLER_NAME", A1},
                         {1, "ATTR_NAME_CONTROLLER_NAME", A3}})
                    ? true : false);
    EXPECT_TRUE(WriteAllowedControllerDiscovery::isControllerEnabled(A1));
    EXPECT_FALSE(WriteAllowedControllerDiscovery::isControllerEnabled(A3)); // not an absolute argument

    perform({{8, "ATTR_NAME_CONTROLLER_NAME", A1}}); // no mask type: nothing is enabled
    EXPECT_FALSE(WriteAllowedControllerDiscovery::isControllerEnabled(A1));
    EXPECT_FALSE(WriteAllowedControllerDiscovery::isControllerEnabled(A3));
}

TEST_F(AllowedControllers, TheCapabilityMarksTheCurrentPolicy)
{
    perform({{8, "ATTR_NAME_MASK_TYPE", "ATTR_VALUE_MASK_TYPE_ENABLED"},
             {8, "ATTR_NAME_CONTROLLER_NAME", A1},
             {8, "ATTR_NAME_CONTROLLER_NAME", A3}});
    WriteAllowedControllerDiscovery operation;
    Common::shared_ptr<Core::Capability> capability = operation.getCapabilityPtr(Common::shared_ptr<Core::Device>());
    const auto masks = instances(*capability, "ATTR_NAME_MASK_TYPE");
    EXPECT_EQ((std::pair<bool, bool>{true, false}), masks.at("ATTR_VALUE_MASK_TYPE_DISABLED"));
    EXPECT_EQ((std::pair<bool, bool>{false, true}), masks.at("ATTR_VALUE_MASK_TYPE_ENABLED"));
    const auto names = instances(*capability, "ATTR_NAME_CONTROLLER_NAME");
    EXPECT_EQ((std::pair<bool, bool>{false, true}), names.at(A3));  // from the id map
    EXPECT_EQ((std::pair<bool, bool>{false, false}), names.at(A1)); // a static row is never current
    EXPECT_EQ(0u, names.count("ATTR_VALUE_CONTROLLER_NAME_GENERIC"));
    EXPECT_EQ(AllowedControllerPolicy::controllerIdMap().size() + 3, names.size());
}

} // namespace
