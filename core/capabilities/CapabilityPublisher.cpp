#include "core/capabilities/CapabilityPublisher.h"

#include "core/capabilities/Capability.h"

namespace Core {

Common::shared_ptr<Capability> CapabilityPublisher::getCapabilityPtr(Common::shared_ptr<Device>)
{
    return Common::shared_ptr<Capability>(new Capability());
}

} // namespace Core
