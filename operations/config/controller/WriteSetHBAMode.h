// Switches a whole controller between RAID mode, in which the host sees its
// drives only through arrays and logical drives, and HBA mode, in which the
// controller passes its drives to the host as they are. The switch is the
// HBA-mode bits of the NVRAM flags in the controller parameter block: the
// block is read, the bits set or cleared, and the whole block written back.
// The controller takes the new mode up at its next start; until then it
// reports the change pending.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/FilterReturn.h"
#include "schema/controllers/ArrayController.h"

#include <string>

class BMICDevice;

namespace Operations {

class WriteSetHBAMode : public Schema::VisitorArrayController,
                        public Core::DeviceOperation,
                        public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetHBAMode() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // Refuses, sending nothing, a controller the filter would not offer the
    // operation on; else reads the parameter block and, with the argument,
    // writes it back with the HBA-mode bits set or cleared.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The two values of "ATTR_NAME_HBA_MODE" on a controller that supports
    // HBA mode, the one it runs in current; empty on any other.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // The filter's decision for a controller: HBA-mode support, no mixed
    // mode (those switch port by port), a firmware family and version that
    // switch, no encryption and no logical drive.
    static Core::FilterReturn availability(const Core::Device& controller);

private:
    // The read and the write, through the controller's BMIC transport.
    Core::OperationReturn visitBMICDevice(BMICDevice& transport);
};

} // namespace Operations
