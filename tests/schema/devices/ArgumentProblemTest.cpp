// Recording an argument problem in an operation's return: the status and
// the argument's name, each only when not empty, and a return so marked
// sends no later command.
#include "schema/devices/DeviceCommandReturn.h"

#include <gtest/gtest.h>

namespace {

// A command that counts its sends and always gets through.
struct CountedCommand : SCSIStatus {
    int sends = 0;
    template <class Transport>
    bool operator()(Transport&)
    {
        ++sends;
        return true;
    }
};

TEST(ArgumentProblem, RecordsTheStatusAndTheArgumentAndStopsLaterCommands)
{
    Core::OperationReturn result;
    DeviceCommandReturn::ArgumentProblem("ATTR_VALUE_STATUS_ARGUMENT_MISSING", "ATTR_NAME_LOG_TYPE", result);
    EXPECT_FALSE(result);
    EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_MISSING", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("ATTR_NAME_LOG_TYPE", result.getValueFor("ATTR_NAME_ARGUMENT_NAME"));

    // A second problem replaces the first one's status and name.
    DeviceCommandReturn::ArgumentProblem("ATTR_VALUE_STATUS_ARGUMENT_INVALID", "ATTR_NAME_CLEAR_FLAG", result);
    EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_INVALID", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("ATTR_NAME_CLEAR_FLAG", result.getValueFor("ATTR_NAME_ARGUMENT_NAME"));

    CountedCommand command;
    int transport = 0;
    EXPECT_FALSE(DeviceCommandReturn::executeCommand(command, transport, result));
    EXPECT_EQ(0, command.sends);
}

TEST(ArgumentProblem, AnEmptyStatusOrNameIsNotPublished)
{
    Core::OperationReturn result;
    DeviceCommandReturn::ArgumentProblem("", "ATTR_NAME_LOG_TYPE", result);
    EXPECT_TRUE(result) << "the return keeps its status";
    EXPECT_EQ("ATTR_NAME_LOG_TYPE", result.getValueFor("ATTR_NAME_ARGUMENT_NAME"));

    Core::OperationReturn other;
    DeviceCommandReturn::ArgumentProblem("ATTR_VALUE_STATUS_ARGUMENT_MISSING", "", other);
    EXPECT_FALSE(other);
    EXPECT_FALSE(other.hasAttribute("ATTR_NAME_ARGUMENT_NAME"));
}

} // namespace
