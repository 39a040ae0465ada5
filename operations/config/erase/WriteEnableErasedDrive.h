// Returns a drive whose erase has completed to service: the stop request
// of WriteStopDriveErase, offered only once the erase has completed.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/drives/PhysicalDrive.h"

#include <string>

namespace Operations {

class WriteEnableErasedDrive : public Schema::VisitorLogicalDrive,
                               public Schema::VisitorPhysicalDrive,
                               public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    WriteEnableErasedDrive() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    ~WriteEnableErasedDrive() override = default;

    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
