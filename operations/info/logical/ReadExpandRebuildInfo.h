// The expand and rebuild read: performed by name on a logical drive that is
// rebuilding or expanding, it senses the drive's status afresh and
// publishes, on the drive and in its return, the blocks left and the
// percentage done, and for a rebuild the progress towards restored fault
// tolerance. Re-enumeration only offers it, when its filter finds the
// progress attributes of the logical-drive read on the drive.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/Filter.h"
#include "schema/logical/LogicalDrive.h"

#include <string>

namespace Operations {

class ReadExpandRebuildInfo : public Schema::VisitorLogicalDrive, public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    ReadExpandRebuildInfo() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_NONE) {}

    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    std::string nameImpl() const override { return "OPERATION_READ_EXPAND_REBUILD_INFO"; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_READ; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
