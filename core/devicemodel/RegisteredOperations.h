// The operations registered for a device's class, walked where the class's
// registry keeps them instead of through a copy of its list.
#pragma once

#include "common/containers/RememberedCast.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/OperationList.h"
#include "core/devicemodel/OperationRegistry.h"

namespace Core {

// Calls `visit(const Common::shared_ptr<DeviceOperation>&)` for each
// operation registered for `device`'s class, in registration order, empty
// entries left out; nothing for a class without a registry. The walk ends
// at the entry that was last when it began, so an operation registered
// while it runs is not visited, as with a copy made at the start. A
// registry's list only grows, so the entry in hand stays where it is.
// Names the registered operation a walk visits (null: none), for the
// availability check to keep the operation's filter by while the walk's
// pass lasts; answers the one named before.
const Common::shared_ptr<DeviceOperation>* visitRegisteredOperation(const Common::shared_ptr<DeviceOperation>* operation);

template <class Visit>
void forEachRegisteredOperation(const Device& device, Visit&& visit)
{
    const OperationRegistry* registry = Common::rememberedCast<const OperationRegistry>(&device);
    if (registry == nullptr)
        return;
    OperationList::const_iterator it = registry->beginRegisteredOperation();
    OperationList::const_iterator last = registry->endRegisteredOperation();
    if (it == last)
        return;
    --last;
    // The operation named before the walk is named again however it ends.
    struct InHand {
        const Common::shared_ptr<DeviceOperation>* outer = visitRegisteredOperation(nullptr);
        ~InHand() { visitRegisteredOperation(outer); }
    } inHand;
    for (;; ++it) {
        const bool final = it == last;
        if (*it) {
            visitRegisteredOperation(&*it);
            visit(*it);
        }
        if (final)
            return;
    }
}

} // namespace Core
