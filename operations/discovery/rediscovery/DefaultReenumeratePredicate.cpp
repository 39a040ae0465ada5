#include "operations/discovery/rediscovery/DefaultReenumeratePredicate.h"

namespace Interface {
namespace StorageMod {

DefaultReenumeratePredicate::DefaultReenumeratePredicate(Common::shared_ptr<Core::Device> start)
    : m_startsAtRoot(start && start->hasAttributeAndIs("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_MOD_ROOT"))
{
}

bool DefaultReenumeratePredicate::canPerformDiscoverFor(Common::shared_ptr<Core::Device> device,
                                                        const std::string&) const
{
    if (!device)
        return false;
    if (!m_startsAtRoot)
        return true;
    return !device->hasAttributeAndIs("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER") &&
           !device->hasAttributeAndIs("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_HBA");
}

} // namespace StorageMod
} // namespace Interface
