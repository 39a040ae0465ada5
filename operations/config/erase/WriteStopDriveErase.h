// Stops the erase of a physical or logical drive: a stop request for the
// drive (the same request returns a drive whose erase ended to service),
// and for a logical drive its configuration shown to the host again (bit 1
// of byte 73 cleared; the spare map cleared when its array holds other
// logical drives), followed by a bus rescan where rescans are allowed.
// Neither the configuration read nor its write changes the result.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/drives/PhysicalDrive.h"

#include <string>

class BMICDevice;

namespace Operations {

class WriteStopDriveErase : public Schema::VisitorLogicalDrive,
                            public Schema::VisitorPhysicalDrive,
                            public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    WriteStopDriveErase() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    ~WriteStopDriveErase() override = default;

    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    static Core::OperationReturn visit(Core::Device& device, BMICDevice& transport);
};

} // namespace Operations
