#include "operations/diagnostics/performance/ControllerHasLogicalDrives.h"

#include "common/text/Conversion.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/search/ControllerFinders.h"

namespace Operations {

void requireLogicalDrives(const Common::shared_ptr<Core::Device>& device, Core::FilterReturn& result)
{
    const Common::shared_ptr<Core::Device> storage = device ? storageSystemFinder(device) : device;
    if (!storage) {
        result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
        return;
    }
    const Core::FilterReturn kept = result;
    result = "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED";
    const char* count = Interface::StorageMod::ArrayController::ATTR_NAME_LOGICAL_DRIVE_COUNT;
    if (!storage->hasAttribute(count))
        return;
    unsigned int logicalDrives = 0;
    Conversion::toNumber(logicalDrives, storage->getValueFor(count));
    if (logicalDrives != 0)
        result = kept;
}

} // namespace Operations
