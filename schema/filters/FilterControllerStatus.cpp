#include "schema/filters/FilterControllerStatus.h"

#include "core/memo/DeviceSearchMemo.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/search/ControllerFinders.h"
#include "schema/filters/ControllerStatusFilters.h"

namespace {

constexpr const char* LockedReason = "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_LOCKED";
constexpr const char* LockedTrue = "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE";

} // namespace

Core::FilterReturn FilterControllerStatus::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    // The answer is the controller's alone: the filters of every device
    // below it share it while a search memo keeps it.
    const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
    static const char kind = 0;
    return Core::rememberedAnswer(controller, &kind, [&] {
        Core::FilterReturn result = FilterControllerStatusNoEncryptionLockoutCheck::ofController(controller);
        if (result && controller &&
            controller->hasAttributeAndIs(Interface::StorageMod::ArrayController::ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED,
                                          LockedTrue)) {
            result = LockedReason;
            result.Comment("The controller is locked due to a missing Encryption boot password - "
                           "(pBootPasswordStatus->wStatus & BIT1)");
        }
        return result;
    });
}
