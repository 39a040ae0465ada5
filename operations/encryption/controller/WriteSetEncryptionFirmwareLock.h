// Locks or unlocks firmware updates of a controller whose data encryption
// is on. Offered to a logged-in role (crypto officer or user, whichever
// password is set) with the firmware-lock right, also on a controller
// locked for want of its boot password.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class WriteSetEncryptionFirmwareLock : public Schema::VisitorArrayController,
                                       public Core::DeviceOperation,
                                       public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetEncryptionFirmwareLock() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_NAME_ENCRYPTION_FWLOCK_ACTION" is
    // "ATTR_VALUE_ENCRYPTION_FWLOCK_ACTION_LOCK" or "..._UNLOCK".
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // Lock and unlock, the controller's present state current.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
