#include "operations/config/controller/FilterConfiguredController.h"

#include "common/text/Conversion.h"
#include "core/search/DeviceFinder.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleVocabulary.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/search/ControllerFinders.h"
#include "schema/drives/PhysicalDriveVocabulary.h"

Core::FilterReturn FilterConfiguredController::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    namespace Controller = Interface::StorageMod::ArrayController;
    Core::FilterReturn result;
    result = Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED;
    const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
    if (controller && controller->hasAttribute(Controller::ATTR_NAME_LOGICAL_DRIVE_COUNT) &&
        Conversion::toNumber<unsigned int>(controller->getValueFor(Controller::ATTR_NAME_LOGICAL_DRIVE_COUNT)) != 0) {
        Core::DeviceFinder working(controller);
        working.AddAttribute(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE,
                                             Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE));
        working.AddAttribute(Core::Attribute(Controller::ATTR_NAME_STATUS, Controller::ATTR_VALUE_STATUS_OK));
        if (working.find(Core::DeviceFinder::DOWN))
            return Core::FilterReturn();
    }
    result.Comment("There are no logical drives on this controller");
    return result;
}
