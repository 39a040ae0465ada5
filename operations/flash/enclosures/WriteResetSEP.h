// Resets one enclosure processor: a WRITE BUFFER in mode 0Fh sent to the
// processor itself activates the microcode it was given earlier with its
// activation deferred. It takes no arguments.
//
// It is offered on processors of a model the enclosure firmware tables
// know as resettable, and behind an array controller only while that
// controller is healthy and unlocked and runs firmware recent enough for
// its model or firmware family.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/enclosures/SEP.h"

#include <string>

namespace Operations {

class WriteResetSEP : public Schema::VisitorSEP,
                      public Core::DeviceOperation,
                      public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteResetSEP() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // Where the filter would not offer it, nothing is sent and the return
    // carries the filter's reason.
    Core::OperationReturn visit(Schema::SEP& sep) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
