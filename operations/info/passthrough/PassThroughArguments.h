// How the pass-through operations take their one argument: a pointer to a
// record the caller in this process owns, stored with exactly the expected
// pointer type. Text, as a front end or a command line sets it, a pointer
// of a derived type or a null pointer never counts as a record, so nothing
// from outside the process can name a command to send.
#pragma once

#include "core/attributes/AttributePublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/operations/OperationReturn.h"
#include "schema/devices/DeviceCommandReturn.h"

#include <string>

namespace Operations {
namespace PassThroughArguments {

constexpr const char* Missing = "ATTR_VALUE_STATUS_ARGUMENT_MISSING";
constexpr const char* Invalid = "ATTR_VALUE_STATUS_ARGUMENT_INVALID";

// The record argument `name` points at; null when the argument is absent,
// holds another type or holds a null pointer.
template <class Record>
Record* recordIn(const Core::DeviceOperation& operation, const std::string& name)
{
    if (!operation.hasArgument(name))
        return nullptr;
    return operation.getArgAnyValue(name).any().get<Record*>();
}

// The record of a present argument, or null after marking `result` with an
// invalid argument of that name.
template <class Record>
Record* requiredRecord(const Core::DeviceOperation& operation, const char* name, Core::OperationReturn& result)
{
    Record* record = recordIn<Record>(operation, name);
    if (record == nullptr)
        DeviceCommandReturn::ArgumentProblem(Invalid, name, result);
    return record;
}

// The command form's record, or null after marking `result` with a missing
// or an invalid argument of that name.
template <class Record>
Record* commandRecord(const Core::DeviceOperation& operation, const char* name, Core::OperationReturn& result)
{
    if (!operation.hasArgument(name)) {
        DeviceCommandReturn::ArgumentProblem(Missing, name, result);
        return nullptr;
    }
    return requiredRecord<Record>(operation, name, result);
}

// The command form through the status rules of the command records:
// missing and invalid arguments are refused before anything is sent; the
// caller's record runs as it is.
template <class Record, class Transport>
void runCommandForm(const Core::DeviceOperation& operation, const char* name, Transport& transport,
                    Core::OperationReturn& result)
{
    if (Record* record = commandRecord<Record>(operation, name, result))
        DeviceCommandReturn::executeCommand(*record, transport, result);
}

// A return that holds only `status`.
inline Core::OperationReturn returnWithStatus(const char* status)
{
    Core::OperationReturn result;
    Core::AttributePublisher::Publish(result, Core::Attribute("ATTR_NAME_STATUS", status), false);
    return result;
}

} // namespace PassThroughArguments
} // namespace Operations
