#include "schema/filters/SplitMirrorFilters.h"

#include "core/devicemodel/Device.h"
#include "schema/controllers/ArrayController.h"
#include "schema/search/ControllerFinders.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"

namespace {

using Mask = Interface::StorageMod::GlobalCapabilityMaskClass;

bool yes(const Common::shared_ptr<Core::Device>& controller, const char* name, const char* value)
{
    return controller && controller->hasAttributeAndIs(name, value);
}

// An enabled flag; a controller that publishes none is taken at its
// supported flag, so that an advertised feature is not refused for an
// attribute no read fills in.
bool enabled(const Common::shared_ptr<Core::Device>& controller, const char* name, const char* value,
             const char* supportedName, const char* supportedValue)
{
    if (controller && controller->hasAttribute(name))
        return controller->hasAttributeAndIs(name, value);
    return yes(controller, supportedName, supportedValue);
}

} // namespace

Core::FilterReturn FilterSplitMirrorSupported::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    Core::FilterReturn result;
    const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
    if (yes(controller, "ATTR_NAME_SPLIT_MIRROR_SUPPORTED", "ATTR_VALUE_SPLIT_MIRROR_SUPPORTED_TRUE")) {
        if (!enabled(controller, "ATTR_NAME_SPLIT_MIRROR_ENABLED", "ATTR_VALUE_SPLIT_MIRROR_ENABLED_TRUE",
                     "ATTR_NAME_SPLIT_MIRROR_SUPPORTED", "ATTR_VALUE_SPLIT_MIRROR_SUPPORTED_TRUE"))
            result = "ATTR_VALUE_UNAVAILABLE_REASON_SPLIT_MIRROR_NOT_SUPPORTED";
        else if (!Mask::m_EnableOfflineSupport &&
                 !enabled(controller, "ATTR_NAME_ONLINE_SPLIT_MIRROR_ENABLED", "ATTR_VALUE_ONLINE_SPLIT_MIRROR_ENABLED_TRUE",
                          "ATTR_NAME_ONLINE_SPLIT_MIRROR_SUPPORTED", "ATTR_VALUE_ONLINE_SPLIT_MIRROR_SUPPORTED_TRUE"))
            result = "ATTR_VALUE_UNAVAILABLE_REASON_ONLINE_SPLIT_MIRROR_NOT_SUPPORTED";
    } else {
        result = "ATTR_VALUE_UNAVAILABLE_REASON_JOIN_SPLIT_NOT_SUPPORTED";
        const auto* arrayController = dynamic_cast<const Schema::ArrayController*>(controller.get());
        if (arrayController != nullptr && arrayController->splitMirrorSupport()) {
            if (Mask::m_EnableOfflineSupport)
                result = true;
            else
                result = "ATTR_VALUE_UNAVAILABLE_REASON_ONLINE_SPLIT_MIRROR_NOT_SUPPORTED";
        }
    }
    if (Mask::m_EnableKVXScriptingSplitJoin)
        result = true;
    return result;
}

Core::FilterReturn FilterMirrorBackupAndRollbackSupported::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    Core::FilterReturn result;
    const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
    result = "ATTR_VALUE_UNAVAILABLE_REASON_JOIN_SPLIT_NOT_SUPPORTED";
    if (yes(controller, "ATTR_NAME_IS_ROLLBACK_SUPPORTED", "ATTR_VALUE_IS_ROLLBACK_SUPPORTED_TRUE"))
        result = FilterSplitMirrorSupported().applyImpl(controller);
    else
        result = "ATTR_VALUE_UNAVAILABLE_REASON_ROLLBACK_NOT_SUPPORTED";
    return result;
}
