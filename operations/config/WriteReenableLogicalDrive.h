// Puts a logical drive the controller holds disabled back into service:
// Bypass Volume State when it failed during an expansion, Accept Media
// Exchange when the controller reports it ready for a media exchange.
// Neither request carries data.
#pragma once

#include "core/DeviceOperation.h"
#include "schema/LogicalDrive.h"

#include <string>

namespace Operations {

class WriteReenableLogicalDrive : public Schema::VisitorLogicalDrive, public Core::DeviceOperation {
public:
    WriteReenableLogicalDrive() : Core::DeviceOperation(7) {}

    // Sends the request the drive's state calls for, or nothing. An
    // encrypted drive that failed waiting for its key is then crypto-erased
    // under the controller's live encryption login, and the controller's
    // bus rescanned when rescans are allowed; without a live login nothing
    // is sent.
    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
