// Switches a tape drive's quick bootable recovery mode on. Every other tape
// drive of the tree whose mode is on is switched off first, so that
// afterwards this drive is the only one in the mode; the first failure
// stops the walk and nothing more is sent.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/drives/TapeDrive.h"

#include <string>

namespace Operations {

class WriteEnableQBRMMode : public Schema::VisitorTapeDrive,
                            public Core::DeviceOperation,
                            public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteEnableQBRMMode() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    Core::OperationReturn visit(Schema::TapeDrive& drive) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    // Offered only on a drive whose mode is supported and off.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
