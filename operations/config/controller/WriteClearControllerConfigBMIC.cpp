#include "operations/config/controller/WriteClearControllerConfigBMIC.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/controller/ClearControllerConfigRequest.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/module/ConfigModuleVocabulary.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/search/ControllerFinders.h"
#include "schema/filters/FilterControllerStatus.h"
#include "schema/drives/PhysicalDriveVocabulary.h"

namespace Operations {

namespace {

namespace Ctl = Interface::StorageMod::ArrayController;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

class WriteClearControllerConfigBMICFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        // A drive is judged by its controller alone.
        const bool isDrive = device && device->hasAttributeAndIs(Interface::KAVUMod::Device::ATTR_NAME_TYPE,
                                                                 Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
        const Common::shared_ptr<Core::Device> subject = isDrive ? arrayControllerFinder(device) : device;
        Core::FilterReturn result = FilterControllerStatus().applyImpl(subject);
        if (result && (!subject || !subject->hasAttributeAndIs(Ctl::ATTR_NAME_CLEAR_CONTROLLER_CONFIG_SUPPORTED,
                                                               Ctl::ATTR_VALUE_CLEAR_CONTROLLER_CONFIG_SUPPORTED_TRUE))) {
            result = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED;
            result.Comment("The controller reports it does not support clearing the config - "
                           "pIDControllerBuffer->dwExtraControllerFlags & BIT3)");
            result.Advice("Upgrade the controller or its FW");
        }
        return result;
    }
};

// Sends the request with `action` for drive `number` through `transport`.
template <class Transport>
Core::OperationReturn clearWith(Transport& transport, uint32_t action, uint16_t number)
{
    Core::OperationReturn result;
    ClearControllerConfigRequest::send(transport, action, number, result);
    return result;
}

} // namespace

std::string WriteClearControllerConfigBMIC::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_CLEAR_CONTROLLER_CONFIG_BMIC;
}

Common::shared_ptr<Core::Filter> WriteClearControllerConfigBMIC::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteClearControllerConfigBMICFilter>());
}

Common::shared_ptr<Core::Capability> WriteClearControllerConfigBMIC::getCapabilityPtr(Common::shared_ptr<Core::Device>)
{
    return Common::shared_ptr<Core::Capability>(new Core::Capability());
}

Core::OperationReturn WriteClearControllerConfigBMIC::visit(Schema::ArrayController& controller)
{
    return clearWith(controller, ClearControllerConfigRequest::ClearController, 0);
}

Core::OperationReturn WriteClearControllerConfigBMIC::visit(Schema::PhysicalDrive& drive)
{
    return clearWith(drive, ClearControllerConfigRequest::ClearDrive, drive.physicalDriveNumber());
}

} // namespace Operations
