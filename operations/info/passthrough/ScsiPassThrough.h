// Running a SCSI command record of a caller inside this process on a
// device's SCSI transport, with the framework's locking, command cache and
// status reporting. The read form takes a whole command record; the write
// form also takes a bare request, carried by a private record for one run.
// Neither runs during re-enumeration.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/Filter.h"

#include <string>

namespace Operations {

class ReadSCSICommand : public Core::DeviceOperation {
public:
    ReadSCSICommand() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_NONE) {}
    // "ATTR_NAME_SCSI_COMMAND": a ScsiCommand*.
    Core::OperationReturn visit(Core::Device& device) override;
    std::string nameImpl() const override { return "OPERATION_READ_SCSI_COMMAND"; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

class WriteSCSICommand : public Core::DeviceOperation {
public:
    WriteSCSICommand() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    // "ATTR_NAME_SCSI_REQUEST" (a SCSIRequest*, taken first) or
    // "ATTR_NAME_SCSI_COMMAND" (a ScsiCommand*).
    Core::OperationReturn visit(Core::Device& device) override;
    std::string nameImpl() const override { return "OPERATION_WRITE_SCSI_COMMAND"; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
