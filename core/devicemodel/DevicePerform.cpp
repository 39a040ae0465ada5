// Performing an operation: the single entry through which anything is done
// to a device.

#include <cstdio>
#include <string>

#include "common/streams/DebugLogger.h"
#include "common/synchronization/Timer.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceLock.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/FilterRefusal.h"
#include "core/module/KAVUModVocabulary.h"
#include "core/module/KAVUModule.h"
#include "core/attributes/KeptTextAttributes.h"
#include "core/operations/PerformTime.h"

namespace Core {

namespace {

namespace Result = Interface::KAVUMod::OperationReturn;

// Empties the operation's arguments on every way out, so the next caller of
// the shared operation object starts from nothing even when the operation
// threw.
class ArgumentsClearedOnExit {
public:
    explicit ArgumentsClearedOnExit(DeviceOperation& operation) : m_operation(operation) {}
    ~ArgumentsClearedOnExit() { m_operation.ClearArgumentList(); }
    ArgumentsClearedOnExit(const ArgumentsClearedOnExit&) = delete;
    ArgumentsClearedOnExit& operator=(const ArgumentsClearedOnExit&) = delete;

private:
    DeviceOperation& m_operation;
};

void logResult(const OperationReturn& result)
{
    for (AttributeSource::const_iterator it = result.beginAttribute(); it != result.endAttribute(); ++it) {
        const std::string line = it->first + " = " + it->second.text();
        Common::DebugLogger::LogMessage(Common::DebugLogger::CommandMask, line.c_str(), true, true);
    }
    Common::DebugLogger::LogCommand("%s", "");
}

// A write's guard is asked before its visit, which runs only when the
// guard lets it: a refused write sends nothing and fails with the reason
// its filter gives.
OperationReturn guardedVisit(DeviceOperation& operation, Device& device)
{
    if (operation.eType() == DeviceOperation::OPERATION_TYPE_WRITE) {
        OperationReturn refused;
        if (refusedByFilter(operation.guard(device.getDevicePtr()), refused))
            return refused;
    }
    return operation.visit(device);
}

} // namespace

OperationReturn Device::perform(Common::shared_ptr<DeviceOperation> operation)
{
    DeviceLock lock(m_pLock);
    if (!operation) {
        OperationReturn refused(Result::ATTR_VALUE_STATUS_FAILURE);
        Publish(refused, Attribute(Result::ATTR_NAME_UNIQUE_ID, keyText()), false);
        return refused;
    }

    // The time is published only when profiling is on.
    Common::Synchronization::Timer timer(Interface::KAVUMod::profilingEnabled());
    OperationReturn result(Result::ATTR_VALUE_STATUS_DEVICE_DELETED);
    {
        ArgumentsClearedOnExit clearArguments(*operation);
        if (!m_deleted) {
            if (Common::DebugLogger::QueryIsLoggable(Common::DebugLogger::CommandMask))
                Common::DebugLogger::LogCommand("%s %s", "Performing Operation: ", operation->name().c_str());
            result = guardedVisit(*operation, *this);
        }
    }

    Publish(result, Attribute(Result::ATTR_NAME_UNIQUE_ID, keyText()), false);
    // The few operation names recur on every device: each is made once.
    thread_local KeptTextAttributes operationNames(Result::ATTR_NAME_OPERATION_NAME);
    const std::string name = operation->name();
    Publish(result, operationNames.of(name), false);
    const bool profiling = Interface::KAVUMod::profilingEnabled();
    if (profiling)
        publishPerformTime(result, timer);
    if (!result || profiling)
        logResult(result);
    return result;
}

} // namespace Core
