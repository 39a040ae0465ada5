// Hides logical drives from the host or shows them again: the hidden bit
// of a logical drive's configuration, changed on one logical drive or on
// every logical drive of an array. The host's view is refreshed with a bus
// rescan after each logical drive changed directly, and once after all the
// logical drives of an array.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/logical/Array.h"
#include "schema/logical/LogicalDrive.h"

#include <string>

namespace Operations {

class WriteSetVolumeVisibility : public Schema::VisitorLogicalDrive,
                                 public Schema::VisitorArray,
                                 public Core::DeviceOperation,
                                 public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetVolumeVisibility() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // Reads the configuration, sets or clears the hidden bit and writes it
    // back; then rescans the controller unless an array's run is changing
    // its logical drives.
    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    // Changes every logical drive of the array, then rescans once. The
    // result is the first failing drive's, the later drives still changed.
    Core::OperationReturn visit(Schema::Array& array) override;
    // Visible (the default) and hidden, the reference drive's state
    // current: the device itself, or an array's first logical drive. An
    // array without logical drives marks neither current.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    // Set by the first array run and kept: the operation object that
    // serves arrays leaves the rescan to the array's run.
    bool m_bArrayPass = false;
};

} // namespace Operations
