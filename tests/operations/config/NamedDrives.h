// What the tests of the operations that take named drives check around a
// refusal: whether a capability's lines offer a drive, and each physical
// drive's type (or the whole tree) to show that a refused call changed
// none.
#pragma once

#include "core/devicemodel/Device.h"
#include "core/operations/OperationReturn.h"
#include "schema/search/DevicesDown.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/support/rigs/ConfigRig.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace ConfigTest {

// Whether one of the lines ("NAME: value(d)(c) value ...") offers `value`.
inline bool offersValue(const std::vector<std::string>& lines, const std::string& value)
{
    for (const std::string& line : lines) {
        std::istringstream words(line.substr(line.find(':') + 1));
        std::string word;
        while (words >> word)
            if (word.substr(0, word.find('(')) == value)
                return true;
    }
    return false;
}

// The lines of every class at any depth of a capability tree.
inline std::vector<std::string> capabilityLinesBelow(const Core::Capability& node)
{
    std::vector<std::string> lines = capabilityLines(node);
    for (auto child = node.beginChild(); child != node.endChild(); ++child)
        for (const std::string& line : capabilityLinesBelow(**child))
            lines.push_back(line);
    return lines;
}

// Every physical drive below `controller`, by unique id, with its drive
// type.
inline Attributes driveTypes(const Core::Device& controller)
{
    Attributes types;
    for (const auto& drive :
         Schema::devicesDown(controller.getDevicePtr(), {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"}}))
        types.push_back({drive->getValueFor("ATTR_NAME_UNIQUE_ID"), drive->getValueFor("ATTR_NAME_DRIVE_TYPE")});
    return types;
}

// The controller's children, then each physical drive below it with each
// of its attributes, as lines: a refused call leaves them all as they were.
inline std::vector<std::string> treeLines(const Core::Device& controller)
{
    std::vector<std::string> lines;
    for (auto child = controller.beginChild(); child != controller.endChild(); ++child)
        lines.push_back("child " + (*child)->toString());
    for (const auto& drive :
         Schema::devicesDown(controller.getDevicePtr(), {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"}}))
        for (auto a = drive->beginAttribute(); a != drive->endAttribute(); ++a)
            lines.push_back(drive->toString() + " " + std::string(a->first) + "=" + a->second.text());
    return lines;
}

// One drive named to an operation: whether its capability offers it, and
// the status and failure reason the call gets.
struct NamedDrive {
    const char* drive;
    bool offered;
    const char* status;
    const char* reason;
};
inline constexpr const char* ArgumentInvalid = "ATTR_VALUE_STATUS_ARGUMENT_INVALID";

// The call's status and failure reason as the case has them, with the
// argument named where it is invalid.
inline void expectOutcome(const Core::OperationReturn& result, const NamedDrive& c)
{
    EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), c.status);
    EXPECT_EQ(result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"), c.reason);
    EXPECT_EQ(result.getValueFor("ATTR_NAME_ARGUMENT_NAME"),
              std::string(c.status) == ArgumentInvalid ? "ATTR_NAME_UNIQUE_ID" : "");
}

} // namespace ConfigTest
