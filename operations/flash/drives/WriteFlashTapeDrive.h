// Downloads a firmware image held in the caller's memory into one tape
// drive with SCSI WRITE BUFFER, whole or in pieces, optionally followed by
// the activation of the deferred image; every command carries the buffer
// ID the caller names.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/drives/TapeDrive.h"

#include <string>

namespace Operations {

class WriteFlashTapeDrive : public Schema::VisitorTapeDrive,
                            public Core::DeviceOperation,
                            public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteFlashTapeDrive() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // Modes 4 and 5 send the whole image, 6, 7 and 14 pieces of the
    // transfer size (32768), 239 the pieces of 14 and then the activation;
    // the buffer ID (0) goes on each. Nothing is sent for missing or
    // invalid arguments, another mode, or a piece or image the command's
    // 24-bit fields cannot describe. Each command's status goes to the
    // debug log.
    Core::OperationReturn visit(Schema::TapeDrive& tape) override;
    // The buffer, the mode (7), the piece size (32768) and the buffer ID (0).
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    // The controller-status filter.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
