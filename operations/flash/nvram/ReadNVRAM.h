// Reads 256 bytes of a non-volatile memory device the array controller
// reaches over I2C, through its NVRAM pass-through (BMIC 46h), into a file:
// the raw bytes, without header. A write-kind operation although it only
// reads, so that its filter is applied with the write operations.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class ReadNVRAM : public Schema::VisitorArrayController,
                  public Core::DeviceOperation,
                  public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    static constexpr std::size_t DumpSize = 256;

    ReadNVRAM() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // Reads the device at the I2C id asked for into the file named; a
    // failed read touches no file, an empty file name reads without
    // writing, and a file that cannot be written whole is a failure with
    // its errno.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The output file and the I2C ids found on buses 0 and 1; without any
    // id, a capability that carries only the reason the memory was not
    // found.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    // The controller status, the family, its firmware version and a device
    // to read.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
