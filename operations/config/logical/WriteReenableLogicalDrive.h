// Puts a logical drive the controller holds disabled back into service:
// Bypass Volume State when it failed during an expansion, Accept Media
// Exchange when the controller reports it ready for a media exchange.
// Neither request carries data.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "schema/logical/LogicalDrive.h"

#include <string>

namespace Operations {

class WriteReenableLogicalDrive : public Schema::VisitorLogicalDrive, public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    WriteReenableLogicalDrive() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // Asks the operation's filter first: where it refuses (a drive not
    // disabled, an array not at rest, an erase the controller's encryption
    // state refuses) nothing is sent and the result is
    // "ATTR_VALUE_STATUS_FAILURE" with the filter's reason, a missing or
    // expired login reported as the login's time-out. Otherwise sends the
    // request the drive's state calls for; an encrypted drive that failed
    // waiting for its key is then crypto-erased under the controller's live
    // encryption login, and the controller's bus rescanned when rescans are
    // allowed.
    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
    // The filter's answer, a refusal with its failure reason.
    Core::FilterReturn guardImpl(const Common::shared_ptr<Core::Device>& device) const override;
};

} // namespace Operations
