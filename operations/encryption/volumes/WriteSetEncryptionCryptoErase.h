// Erases an encrypted logical drive by having the controller replace its
// data key without keeping the data. Unless offline support is on, the
// drive is hidden from the host for the time of the erase (the hidden bit
// of its configuration on the controller) and shown again afterwards, with
// a rescan of the controller's bus after each change when rescans are
// allowed. A drive hidden here is shown again also when the controller
// refuses the erase.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/FilterReturn.h"
#include "schema/logical/LogicalDrive.h"

#include <string>

namespace Operations {

class WriteSetEncryptionCryptoErase : public Schema::VisitorLogicalDrive,
                                      public Core::DeviceOperation,
                                      public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetEncryptionCryptoErase() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // Asks the filter again first and sends nothing where it refuses.
    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    // No arguments: an empty capability.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // Where the erase is offered: an encrypted logical drive, healthy and
    // idle, without volatile keys, on a controller with encryption enabled
    // and a live login whose role may re-key.
    static Core::FilterReturn availability(Common::shared_ptr<Core::Device> drive);
};

} // namespace Operations
