#include "schema/filters/ControllerStatusFilters.h"

#include "core/search/DeviceFinder.h"
#include "core/memo/DeviceSearchMemo.h"
#include "core/module/KAVUModVocabulary.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/search/ControllerFinders.h"
#include "schema/filters/ControllerStatusFilterVocabulary.h"
#include "schema/drives/PhysicalDriveVocabulary.h"

using namespace Interface::StorageMod::ControllerStatusFilter;
namespace Controller = Interface::StorageMod::ArrayController;

Core::FilterReturn FilterControllerStatusNoEncryptionLockoutCheck::applyImpl(
    Common::shared_ptr<Core::Device> device) const
{
    return ofController(arrayControllerFinder(device));
}

Core::FilterReturn FilterControllerStatusNoEncryptionLockoutCheck::ofController(
    const Common::shared_ptr<Core::Device>& controller)
{
    Core::FilterReturn result;
    if (controller && controller->hasAttributeAndIs(Controller::ATTR_NAME_STATUS, Controller::ATTR_VALUE_STATUS_OK))
        return result;
    result = ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK;
    result.Comment("Controller attr ATTR_NAME_STATUS is not OK");
    return result;
}

Core::FilterReturn FilterControllerStatusHBAMode::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
    if (!controller)
        return Core::FilterReturn();
    // The answer is the controller's alone (its attributes and its drives'):
    // the filters of every device below it share it while a search memo
    // keeps it.
    static const char kind = 0;
    return Core::rememberedAnswer(controller, &kind, [&] { return ofController(controller); });
}

Core::FilterReturn FilterControllerStatusHBAMode::ofController(const Common::shared_ptr<Core::Device>& controller)
{
    Core::FilterReturn result;
    if (controller->hasAttributeAndIs(Controller::ATTR_NAME_HBA_MODE_ENABLED,
                                      Controller::ATTR_VALUE_HBA_MODE_ENABLED_TRUE) ||
        controller->hasAttributeAndIs(Controller::ATTR_NAME_CONTROLLER_MODE, Controller::ATTR_VALUE_CONTROLLER_MODE_HBA)) {
        result = ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE;
        result.Comment("Controller is in HBA mode, or scheduled to be in HBA mode after the next reboot");
        return result;
    }
    if (!controller->hasAttributeAndIsTrue(Controller::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED))
        return result;
    // Whether a physical drive below reports mismatched ports: asked of the
    // controller's drives, a list the searches of a pass share, instead of
    // a walk of the whole controller.
    const Common::shared_ptr<const Core::DeviceList> drives = Core::DeviceFinder::allDown(
        controller,
        {{Interface::KAVUMod::Device::ATTR_NAME_TYPE, Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE}});
    for (const Common::shared_ptr<Core::Device>& drive : *drives) {
        if (drive->hasAttributeAndIs(ATTR_NAME_DRIVE_PORTS_MATCH, ATTR_VALUE_DRIVE_PORTS_MATCH_FALSE)) {
            result = ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_HAS_MISMATCHED_PORTS;
            result.Comment("The controller has connected physical drives with mismatched port modes.");
            break;
        }
    }
    return result;
}
