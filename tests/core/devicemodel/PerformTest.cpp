// Performing an operation: deleted devices, unreachable classes, the
// stamped result, timing, the trace in the debug log, and arguments that
// never outlive a run.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/core/TreeStubs.h"

namespace {

using Common::shared_ptr;
using Core::Attribute;
using Core::Device;
using Core::DeviceOperation;
using Core::OperationReturn;
using TreeStubs::Controller;
using TreeStubs::Drive;
using TreeStubs::LogCapture;
using TreeStubs::make;
using TreeStubs::makeOperation;
using TreeStubs::ProfilingSwitch;
using TreeStubs::StubOperation;
namespace Result = Interface::KAVUMod::OperationReturn;

void setArgument(DeviceOperation& operation, const char* name, const char* value)
{
    operation.SetArgument(DeviceOperation::Argument(DeviceOperation::ACTION_ABSOLUTE, Attribute(name, value)));
}

// Writes each attribute as the debug log does, with spaces around the equals sign and in the
// result's own order, so that the lines can be compared with captured log lines directly.
std::vector<std::string> attributeLines(const OperationReturn& result)
{
    std::vector<std::string> lines;
    for (auto it = result.beginAttribute(); it != result.endAttribute(); ++it)
        lines.push_back(it->first + " = " + it->second.text());
    return lines;
}

TEST(Perform, DeletedDeviceAnswersDeletedWithoutRunning)
{
    // The device under test sits two levels below the controller, so clearing the drive also has
    // to mark what hangs under it.
    shared_ptr<Device> controller = make<Controller>(1);
    shared_ptr<Device> drive = make<Drive>(2);
    shared_ptr<Device> below = make<Drive>(3);
    controller->receive(drive);
    drive->receive(below);
    controller->clear(drive); // marks `below` deleted
    shared_ptr<StubOperation> operation = makeOperation("OPERATION_READ_STUB", DeviceOperation::OPERATION_TYPE_READ, 7);
    setArgument(*operation, "ATTR_NAME_X", "1");

    LogCapture log;
    OperationReturn result = below->perform(operation);

    EXPECT_EQ(0, operation->performed);
    EXPECT_FALSE(result);
    // The refusal is an ordinary failed result. It still carries the device's id and the
    // operation's name, so a caller can tell which call was refused.
    EXPECT_EQ(Result::ATTR_VALUE_STATUS_DEVICE_DELETED, result.getValueFor(Result::ATTR_NAME_STATUS));
    EXPECT_EQ("SD:3", result.getValueFor(Result::ATTR_NAME_UNIQUE_ID));
    EXPECT_EQ("OPERATION_READ_STUB", result.getValueFor(Result::ATTR_NAME_OPERATION_NAME));
    EXPECT_FALSE(operation->hasArgument("ATTR_NAME_X"));
    // Not a success: the result is traced, but nothing was performed.
    const std::vector<std::string> lines = log.lines();
    for (const std::string& line : lines)
        EXPECT_EQ(std::string::npos, line.find("Performing Operation:")) << line;
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(),
                                     std::string("ATTR_NAME_STATUS = ATTR_VALUE_STATUS_DEVICE_DELETED")));
}

TEST(Perform, SuccessIsStampedAndTracedByName)
{
    // Profiling would add the time attribute and trace the result's attributes, while the
    // comparison of the log below expects exactly one line.
    ProfilingSwitch profiling(false);
    shared_ptr<Device> drive = make<Drive>(4);
    shared_ptr<StubOperation> operation =
        makeOperation("OPERATION_READ_STUB", DeviceOperation::OPERATION_TYPE_READ, 7, [](Device&, StubOperation&) {
            OperationReturn own;
            // The body claims a foreign id on purpose: the device stamps its own over it, so the
            // caller reads SD:4, while ATTR_NAME_DETAIL passes through unchanged.
            own.Receive(Attribute(Result::ATTR_NAME_UNIQUE_ID, "SOMEONE_ELSE"));
            own.Receive(Attribute("ATTR_NAME_DETAIL", "d"));
            return own;
        });

    LogCapture log;
    OperationReturn result = drive->perform(operation);

    EXPECT_TRUE(result);
    EXPECT_EQ("SD:4", result.getValueFor(Result::ATTR_NAME_UNIQUE_ID));
    EXPECT_EQ("OPERATION_READ_STUB", result.getValueFor(Result::ATTR_NAME_OPERATION_NAME));
    EXPECT_EQ("d", result.getValueFor("ATTR_NAME_DETAIL"));
    EXPECT_FALSE(result.hasAttribute(Result::ATTR_NAME_PERFORM_TIME));
    EXPECT_EQ(std::vector<std::string>({"Performing Operation:  OPERATION_READ_STUB"}), log.lines());
}

TEST(Perform, ProfilingTimesTheRunAndTracesEveryAttribute)
{
    ProfilingSwitch profiling(true);
    shared_ptr<Device> drive = make<Drive>(4);
    shared_ptr<StubOperation> operation = makeOperation("OPERATION_READ_STUB", DeviceOperation::OPERATION_TYPE_READ, 7);

    LogCapture log;
    OperationReturn result = drive->perform(operation);

    ASSERT_TRUE(result.hasAttribute(Result::ATTR_NAME_PERFORM_TIME));
    const std::string seconds = result.getValueFor(Result::ATTR_NAME_PERFORM_TIME);
    EXPECT_NE(std::string::npos, seconds.find('.'));
    // Six digits must follow the point: for "0.000125" the size is 8 and the point is at index 1,
    // so 8 - 1 - 1 = 6.
    EXPECT_EQ(6u, seconds.size() - seconds.find('.') - 1) << seconds;

    // The expected lines are built from the result itself because the measured time differs from
    // run to run. After the name comes one line per attribute, then an empty line that closes the
    // block.
    std::vector<std::string> expected = {"Performing Operation:  OPERATION_READ_STUB"};
    for (const std::string& line : attributeLines(result))
        expected.push_back(line);
    expected.push_back("");
    EXPECT_EQ(expected, log.lines());
}

TEST(Perform, AnOperationWithoutAVisitForTheClassIsNotReachable)
{
    shared_ptr<Device> controller = make<Controller>(1);
    shared_ptr<Device> drive = make<Drive>(2);
    shared_ptr<TreeStubs::DriveOnlyOperation> operation(new TreeStubs::DriveOnlyOperation());

    OperationReturn result = controller->perform(operation);
    // The class is refused before any visit, so the counter stays at 0, and the same operation
    // object still works on a drive afterwards.
    EXPECT_EQ(Result::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE, result.getValueFor(Result::ATTR_NAME_STATUS));
    EXPECT_EQ(0, operation->visits);

    EXPECT_TRUE(drive->perform(operation));
    EXPECT_EQ(1, operation->visits);
}

TEST(Perform, ArgumentsNeverOutliveARun)
{
    shared_ptr<Device> drive = make<Drive>(4);
    bool fail = false;
    // `fail` is captured by reference, so one operation object can return normally in the first
    // runs and throw in the last.
    shared_ptr<StubOperation> operation = makeOperation(
        "OPERATION_WRITE_STUB", DeviceOperation::OPERATION_TYPE_WRITE, 0, [&fail](Device&, StubOperation&) {
            if (fail)
                throw std::runtime_error("controller gone");
            return OperationReturn();
        });

    setArgument(*operation, "ATTR_NAME_X", "1");
    setArgument(*operation, "ATTR_NAME_Y", "2");
    drive->perform(operation);
    drive->perform(operation);
    // Each count is what one run saw: both arguments in the first, none in the second, because the
    // first run cleared them and nothing set them again.
    EXPECT_EQ(std::vector<unsigned int>({2u, 0u}), operation->argumentCounts);

    // Not even an operation that throws leaves its arguments behind.
    fail = true;
    setArgument(*operation, "ATTR_NAME_X", "1");
    // The exception reaches the caller instead of becoming a failed result, so the arguments have
    // to be cleared on that way out too.
    EXPECT_THROW(drive->perform(operation), std::runtime_error);
    EXPECT_FALSE(operation->hasArgument("ATTR_NAME_X"));
}

TEST(Perform, NoOperationIsAFailure)
{
    shared_ptr<Device> drive = make<Drive>(4);
    // An empty pointer gives a failed result, still stamped with the device's id, and no
    // exception.
    OperationReturn result = drive->perform(shared_ptr<DeviceOperation>());
    EXPECT_FALSE(result);
    EXPECT_EQ("SD:4", result.getValueFor(Result::ATTR_NAME_UNIQUE_ID));
}

} // namespace
