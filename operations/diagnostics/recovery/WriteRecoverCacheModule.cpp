#include "operations/diagnostics/recovery/WriteRecoverCacheModule.h"

#include "core/filters/Filter.h"
#include "operations/diagnostics/module/DiagnosticModuleNames.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/bmic/BmicCommandTemplates.h"

namespace Operations {

namespace {

class WriteRecoverCacheModuleFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        if (!device || !device->hasAttributeAndIs("ATTR_NAME_FIRMWARE_ALLOWS_RECOVER_CACHE_MODULE",
                                                  "ATTR_VALUE_FIRMWARE_ALLOWS_RECOVER_CACHE_MODULE_TRUE"))
            result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
        return result;
    }
};

} // namespace

std::string WriteRecoverCacheModule::nameImpl() const
{
    return Interface::DiagnosticMod::ArrayController::OPERATION_WRITE_RECOVER_CACHE_MODULE;
}

Common::shared_ptr<Core::Filter> WriteRecoverCacheModule::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteRecoverCacheModuleFilter>());
}

Core::OperationReturn WriteRecoverCacheModule::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    NoTransferControllerCommand<RecoverCacheModuleTrait> recover(0);
    BMICDevice& transport = controller;
    DeviceCommandReturn::executeCommand(recover, transport, result);
    return result;
}

} // namespace Operations
