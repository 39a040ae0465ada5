// Running a BMIC command record of a caller inside this process on a
// controller's BMIC transport, with the framework's locking, command cache,
// retries and status reporting. The read form takes a whole command
// record; the write form also takes a bare request, carried by a private
// record for one run. Neither runs during re-enumeration.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/Filter.h"

#include <string>

namespace Operations {

class ReadBMICCommand : public Core::DeviceOperation {
public:
    ReadBMICCommand() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_NONE) {}
    // "ATTR_NAME_BMIC_COMMAND": a BmicCommand*.
    Core::OperationReturn visit(Core::Device& device) override;
    std::string nameImpl() const override { return "OPERATION_READ_BMIC_COMMAND"; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

class WriteBMICCommand : public Core::DeviceOperation {
public:
    WriteBMICCommand() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    // "ATTR_NAME_BMIC_COMMAND" (a BmicCommand*, taken first) or
    // "ATTR_NAME_BMIC_REQUEST" (a BMICRequest*).
    Core::OperationReturn visit(Core::Device& device) override;
    std::string nameImpl() const override { return "OPERATION_WRITE_BMIC_COMMAND"; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
