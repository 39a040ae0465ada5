#include "schema/FilterControllerStatus.h"

#include "schema/ArrayControllerVocabulary.h"
#include "schema/ControllerFinders.h"
#include "schema/ControllerStatusFilters.h"

namespace {

constexpr const char* LockedReason = "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_LOCKED";
constexpr const char* LockedTrue = "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE";

} // namespace

Core::FilterReturn FilterControllerStatus::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    Core::FilterReturn result = FilterControllerStatusNoEncryptionLockoutCheck().applyImpl(device);
    if (!result)
        return result;
    const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
    if (controller &&
        controller->hasAttributeAndIs(Interface::StorageMod::ArrayController::ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED,
                                      LockedTrue)) {
        result = LockedReason;
        result.Comment("The controller is locked due to a missing Encryption boot password - "
                       "(pBootPasswordStatus->wStatus & BIT1)");
    }
    return result;
}
