// Switches a tape drive's quick bootable recovery mode off (while it is on
// the drive answers as a CD-ROM device). Offered only on a drive whose mode
// discovery found on; the drive's "ATTR_NAME_QBRM_MODE" shows the change at
// its next discovery.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "schema/drives/TapeDrive.h"

#include <string>

namespace Operations {

class WriteDisableQBRMMode : public Schema::VisitorTapeDrive, public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    WriteDisableQBRMMode() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    Core::OperationReturn visit(Schema::TapeDrive& drive) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
