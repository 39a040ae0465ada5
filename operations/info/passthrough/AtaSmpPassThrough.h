// Running an ATA command on a SATA drive, or an SMP request on an
// expander, for a caller inside this process: a whole command record or a
// bare request carried by a private record for one run. The return says
// only whether the run succeeded (and, for ATA, the drive's result
// registers); callers read their record for the rest. Neither runs during
// re-enumeration. Each refuses a device its filter refuses before anything
// is sent, with the filter's reason: as reads, perform asks them no guard.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/Filter.h"
#include "schema/enclosures/Expander.h"

#include <string>

namespace Operations {

class SendATACommand : public Core::DeviceOperation {
public:
    SendATACommand() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_NONE) {}
    // "ATTR_NAME_ATA_REQUEST" (an ATARequest*, taken first; the whole
    // request is copied back after a good send) or "ATTR_NAME_ATA_COMMAND"
    // (an ATACommand*).
    Core::OperationReturn visit(Core::Device& device) override;
    std::string nameImpl() const override { return "OPERATION_SEND_ATA_COMMAND"; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_READ; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

class SendSMPCommand : public Schema::VisitorExpander, public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    SendSMPCommand() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_NONE) {}
    // "ATTR_NAME_SMP_REQUEST" (an SMPRequest*, taken first; the four
    // response-header bytes are copied back after every run) or
    // "ATTR_NAME_SMP_COMMAND" (an SMPCommand*).
    Core::OperationReturn visit(Schema::Expander& expander) override;
    std::string nameImpl() const override { return "OPERATION_SEND_SMP_COMMAND"; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_READ; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
