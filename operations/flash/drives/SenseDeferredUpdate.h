// Reads, for one physical drive, the controller's 156-byte status block of
// a deferred drive-firmware update (BMIC 27h: the update's status record,
// then its request record) into a buffer the caller hands over, unchanged.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/drives/PhysicalDrive.h"

#include <cstdint>
#include <string>

namespace Operations {

class SenseDeferredUpdate : public Schema::VisitorPhysicalDrive,
                            public Core::DeviceOperation,
                            public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    static constexpr uint32_t BlockSize = 156;

    SenseDeferredUpdate() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_NAME_BUFFER_ADDRESS" must hold a byte buffer of exactly 156
    // bytes and "ATTR_NAME_BUFFER_SIZE" be 156; anything else is refused
    // before the command is sent. The buffer is filled only when the
    // controller answered.
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_READ; }
    // The controller status, then the controller's deferred-update version
    // against the drive's interface.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
