#include "frontend/commands/logs/BackEndControllerValues.h"

#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

namespace Frontend {

bool highestMonitorLogSeverityLevel(Adapter* controller, int32_t& level)
{
    // Objects of other classes may answer to the back end's class name, so
    // the class is asked of the object's type itself.
    const auto* backEnd = dynamic_cast<const QorAdapter*>(controller);
    if (backEnd == nullptr)
        return false;
    level = static_cast<int32_t>(backEnd->getMaxMonitorLogSeverityLevel());
    return true;
}

} // namespace Frontend
