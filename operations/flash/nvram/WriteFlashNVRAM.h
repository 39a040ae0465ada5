// Writes an image held in the caller's memory into a non-volatile memory
// device the array controller reaches over I2C, through its NVRAM
// pass-through (BMIC 46h), then reads the device back and compares the
// first 256 bytes (the outcome of the comparison goes to the debug log).
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class WriteFlashNVRAM : public Schema::VisitorArrayController,
                        public Core::DeviceOperation,
                        public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteFlashNVRAM() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // Missing arguments, an empty image, one of more than 65535 bytes (the
    // command's 16-bit length), an image argument that holds fewer bytes
    // than its size, and the controller's own SEEPROM id (8) on a
    // controller of another family are refused before anything is sent.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The buffer arguments and the I2C ids found on buses 0 and 1, with the
    // SEEPROM's id on the family that has one; without any id, a
    // capability that carries only the reason the memory was not found.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    // The controller status, the family and a device to write.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
    // The filter's checks of the controller; then the buses are probed
    // (reads only), and a controller without a device there, or an I2C id
    // asked that none of them answers to, is refused with the reason the
    // memory was not found.
    Core::FilterReturn guardImpl(const Common::shared_ptr<Core::Device>& device) const override;
};

} // namespace Operations
