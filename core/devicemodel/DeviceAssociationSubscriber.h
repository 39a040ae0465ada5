// Anything associations can be handed to and taken from: a device keeps its
// named associations this way.
#pragma once

#include "common/containers/List.h"
#include "common/containers/SharedPtr.h"

namespace Core {

class DeviceAssociation;

using AssociationList = Common::list<Common::shared_ptr<DeviceAssociation>>;

class DeviceAssociationSubscriber {
public:
    virtual ~DeviceAssociationSubscriber() = default;
    virtual bool receive(Common::shared_ptr<DeviceAssociation> association) = 0;
    // The position after the entry removed.
    virtual AssociationList::const_iterator clear(Common::shared_ptr<DeviceAssociation> association) = 0;
};

} // namespace Core
