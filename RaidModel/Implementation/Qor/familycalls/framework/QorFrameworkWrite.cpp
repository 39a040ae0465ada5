#include "RaidModel/Implementation/Qor/familycalls/framework/QorFrameworkWrite.h"

#include "RaidModel/Implementation/Qor/familycalls/framework/QorReturnCodes.h"
#include "core/attributes/Attribute.h"
#include "core/devicemodel/Device.h"
#include "core/module/KAVUModVocabulary.h"

namespace QorFrameworkWrite {

namespace {

constexpr int ApiFailure = -5;

FSA_STATUS failureCode(const Core::OperationReturn& result, const std::string& status)
{
    // A plain failure that names its reason (a refusal by the operation's
    // own checks, or a failure reason of its steps) reports that reason's
    // code; a reason without a code of its own leaves the status's.
    if (status == Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE) {
        for (const char* name : {Interface::KAVUMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                                 Interface::KAVUMod::OperationReturn::ATTR_NAME_OPERATION_FAILURE_REASON}) {
            if (!result.hasAttribute(name))
                continue;
            const FSA_STATUS code = getFsaReturnCode(result.getValueFor(name));
            if (code != getFsaReturnCode(status))
                return code;
        }
    }
    return getFsaReturnCode(status);
}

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
        ret.APIReturnCode = failureCode(result, status);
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
