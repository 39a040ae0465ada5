// The operation side of a device: the operations it offers now, and the
// dispatch of a visiting operation to the code of the device's concrete
// class.
#pragma once

#include <string>

#include "common/containers/SharedPtr.h"
#include "core/devicemodel/OperationList.h"
#include "core/operations/OperationReturn.h"

namespace Core {

class DeviceOperation;
class VisitorDevice;

class OperationSource {
public:
    virtual OperationList::const_iterator beginOperation() const = 0;
    virtual OperationList::const_iterator endOperation() const = 0;
    virtual bool hasOperation(const std::string& name) const = 0;
    virtual Common::shared_ptr<DeviceOperation> getOperation(const std::string& name) const = 0;
    virtual ~OperationSource() = default;

    // Runs the visitor's typed visit for the concrete class when the visitor
    // handles that class; otherwise answers
    // "ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE".
    virtual OperationReturn performImpl(VisitorDevice& visitor) = 0;
};

} // namespace Core
