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
    // encrypted drive that failed waiting for its key would have to be
    // crypto-erased after the request, which this system cannot do: such a
    // drive is refused before anything is sent.
    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
