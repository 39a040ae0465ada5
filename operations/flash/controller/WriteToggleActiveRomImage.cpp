#include "operations/flash/controller/WriteToggleActiveRomImage.h"

#include "core/module/KAVUModVocabulary.h"
#include "operations/flash/module/FlashModVocabulary.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/filters/FilterControllerStatus.h"
#include "transport/bmic/BmicCommandTemplates.h"

namespace Operations {

namespace {
namespace Ctl = Interface::StorageMod::ArrayController;
}

Core::FilterReturn WriteToggleActiveRomImageFilter::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    Core::FilterReturn result = FilterControllerStatus().applyImpl(device);
    if (result && device &&
        device->hasAttributeAndIs(Ctl::ATTR_NAME_RECOVERY_ROM_SUPPORTED, "ATTR_VALUE_RECOVERY_ROM_SUPPORTED_FALSE"))
        result = Interface::FlashMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_RECOVERY_ROM_NOT_SUPPORTED;
    return result;
}

std::string WriteToggleActiveRomImage::nameImpl() const
{
    return Interface::FlashMod::ArrayController::OPERATION_WRITE_TOGGLE_ACTIVE_ROM_IMAGE;
}

Common::shared_ptr<Core::Filter> WriteToggleActiveRomImage::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteToggleActiveRomImageFilter>());
}

Core::OperationReturn WriteToggleActiveRomImage::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result(Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    NoTransferControllerCommand<ToggleActiveRomTrait> toggle;
    DeviceCommandReturn::executeCommand(toggle, controller, result);
    return result;
}

} // namespace Operations
