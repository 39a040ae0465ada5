#include "RaidModel/Implementation/Qor/QorFrameworkWrite.h"

#include "RaidModel/Implementation/Qor/QorReturnCodes.h"
#include "core/Attribute.h"
#include "core/Device.h"
#include "core/KAVUModVocabulary.h"

namespace QorFrameworkWrite {

namespace {

constexpr int ApiFailure = -5;

} // namespace

std::string unavailableReason(const DevicePtr& device, const std::string& name)
{
    if (!device)
        return std::string();
    Common::shared_ptr<Core::AttributeSource> record = device->getUnavailableOperationReason(name);
    if (!record)
        return std::string();
    return record->getValueFor(Interface::KAVUMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON);
}

void failUnavailable(const DevicePtr& device, const std::string& name, Ret& ret)
{
    ret.ReturnCode = ApiFailure;
    ret.APIReturnCode = getFsaReturnCode(unavailableReason(device, name));
}

OperationPtr take(const DevicePtr& device, const std::string& tested, const std::string& performed, Ret& ret)
{
    if (!device || !device->hasOperation(tested)) {
        failUnavailable(device, tested, ret);
        return OperationPtr();
    }
    OperationPtr operation = device->getOperation(performed);
    if (!operation) {
        failUnavailable(device, performed, ret);
        return OperationPtr();
    }
    operation->ClearArgumentList();
    return operation;
}

void set(Core::DeviceOperation& operation, const std::string& name, const std::string& value)
{
    operation.SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_ABSOLUTE,
                                                          Core::Attribute(name, Core::AttributeValue(value))));
}

void set(Core::DeviceOperation& operation, const Texts& arguments)
{
    for (const auto& argument : arguments)
        set(operation, argument.first, argument.second);
}

Core::OperationReturn perform(const DevicePtr& device, const OperationPtr& operation, Ret& ret)
{
    Core::OperationReturn result = device->perform(operation);
    std::string status = result.getValueFor(Interface::KAVUMod::OperationReturn::ATTR_NAME_STATUS);
    if (status != Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS) {
        ret.ReturnCode = ApiFailure;
        ret.APIReturnCode = getFsaReturnCode(status);
    }
    return result;
}

Ret write(const DevicePtr& device, const std::string& name, const Texts& arguments)
{
    Ret ret(0);
    OperationPtr operation = take(device, name, ret);
    if (!operation)
        return ret;
    set(*operation, arguments);
    perform(device, operation, ret);
    return ret;
}

} // namespace QorFrameworkWrite
