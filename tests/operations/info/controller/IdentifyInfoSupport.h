// Running the identify publishing step on a controller of the simulated
// machine and comparing the attributes it leaves.
#pragma once

#include "operations/info/controller/ReadArrayControllerInfo.h"
#include "tests/support/rigs/ControllerProfile.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace InfoTest {

// Attribute name -> expected text; an empty text expects the attribute to
// be absent.
using Expected = std::map<std::string, std::string>;

struct IdentifyCase {
    const char* name;
    std::string family;
    unsigned short physicalUnits;
    std::function<void(IdentifyBlock&)> setup;
    Expected expected;
};

inline void expectAttributes(const Core::Device& device, const Expected& expected, const std::string& what)
{
    for (const auto& attribute : expected) {
        if (attribute.second.empty())
            EXPECT_FALSE(device.hasAttribute(attribute.first)) << what << " / " << attribute.first;
        else
            EXPECT_EQ(attribute.second, device.getValueFor(attribute.first)) << what << " / " << attribute.first;
    }
}

// The identify step on a fresh controller of `family` whose reply is the
// case's block.
inline void runIdentifyCase(const IdentifyCase& c, const ControllerProfile& profile = ControllerProfile(),
                            const std::string& controllerName = "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A1")
{
    Sim::Environment sim;
    ControllerTree tree(sim.kernel(), controllerName, 32, c.physicalUnits);
    profile.install(*tree.rig.controller);
    if (!c.family.empty())
        tree.controller->Receive(Core::Attribute("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", c.family));
    IdentifyBlock block;
    c.setup(block);
    Operations::ReadArrayControllerInfo read;
    read.publishIdentifyInfo(*tree.controller,
                             Operations::ReadArrayControllerInfo::Identify(block.bytes.data(), block.bytes.size()));
    expectAttributes(*tree.controller, c.expected, c.name);
}

} // namespace InfoTest
