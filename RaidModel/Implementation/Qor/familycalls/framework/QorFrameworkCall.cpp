#include "RaidModel/Implementation/Qor/familycalls/framework/QorFrameworkCall.h"

#include "RaidModel/Implementation/Qor/familycalls/framework/QorReturnCodes.h"
#include "core/attributes/Attribute.h"
#include "core/devicemodel/Device.h"
#include "core/module/KAVUModVocabulary.h"

namespace {

using Interface::KAVUMod::OperationReturn::ATTR_NAME_STATUS;
using Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS;
using Interface::KAVUMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON;

constexpr int ApiError = -5;

void failWith(Ret& ret, const std::string& text)
{
    ret.ReturnCode = ApiError;
    ret.APIReturnCode = getFsaReturnCode(text);
}

// The device withholds the operation: its recorded reason (none recorded
// reads as the empty reason) gives the code.
void failUnavailable(const Common::shared_ptr<Core::Device>& device, const std::string& name, Ret& ret)
{
    std::string reason;
    if (device) {
        Common::shared_ptr<Core::AttributeSource> record = device->getUnavailableOperationReason(name);
        if (record)
            reason = record->getValueFor(ATTR_NAME_UNAVAILABLE_REASON);
    }
    failWith(ret, reason);
}

void setArguments(Core::DeviceOperation& operation, const QorOperationArguments& arguments)
{
    for (const QorOperationArgument& argument : arguments)
        operation.SetArgument(
            Core::DeviceOperation::Argument(argument.action, Core::Attribute(argument.name, argument.value)));
}

} // namespace

Core::OperationReturn performBrisnelOperation(Common::shared_ptr<Core::Device> device, const std::string& name,
                                              const QorOperationArguments& arguments, Ret& ret)
{
    ret = Ret(0);
    Core::OperationReturn result(ATTR_VALUE_STATUS_SUCCESS);
    if (!device || !device->hasOperation(name)) {
        failUnavailable(device, name, ret);
        return result;
    }
    Common::shared_ptr<Core::DeviceOperation> operation = device->getOperation(name);
    if (!operation) {
        failUnavailable(device, name, ret);
        return result;
    }
    setArguments(*operation, arguments);
    result = device->perform(operation);
    std::string status = result.getValueFor(ATTR_NAME_STATUS);
    if (status != ATTR_VALUE_STATUS_SUCCESS)
        failWith(ret, status);
    return result;
}

Core::OperationReturn performBrisnelOperationForReason(Common::shared_ptr<Core::Device> device,
                                                       const std::string& name,
                                                       const QorOperationArguments& arguments, Ret& ret)
{
    ret = Ret(0);
    Core::OperationReturn result(ATTR_VALUE_STATUS_SUCCESS);
    if (!device) {
        failUnavailable(device, name, ret);
        return result;
    }
    Common::shared_ptr<Core::DeviceOperation> operation = device->getOperation(name);
    if (!device->hasOperation(name)) {
        failUnavailable(device, name, ret);
        return result;
    }
    if (!operation)
        return result;
    setArguments(*operation, arguments);
    result = device->perform(operation);
    std::string reason = result.getValueFor(ATTR_NAME_UNAVAILABLE_REASON);
    if (result.getValueFor(ATTR_NAME_STATUS) != ATTR_VALUE_STATUS_SUCCESS)
        failWith(ret, reason);
    return result;
}
