// Downloads a firmware image held in the caller's memory into one physical
// drive: SCSI WRITE BUFFER for SCSI and SAS drives, ATA DOWNLOAD MICROCODE
// inside ATA PASS-THROUGH (16) when the caller names an ATA subcommand,
// whole or in pieces, optionally followed by one activation command.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/drives/PhysicalDrive.h"

#include <string>

namespace Operations {

class WriteFlashPhysicalDrive : public Schema::VisitorPhysicalDrive,
                                public Core::DeviceOperation,
                                public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteFlashPhysicalDrive() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // The image, its length, the method and its selector (WRITE BUFFER
    // mode or ATA subcommand) and the piece size come from the arguments.
    // Nothing is sent for missing or invalid arguments, and nothing the
    // command fields cannot describe (a piece or offset past 24 bits for
    // WRITE BUFFER, past 16 bits of 512-byte blocks or not whole blocks for
    // ATA, a piece size of 0) is sent at all.
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    // The buffer, the WRITE BUFFER mode (7) and piece size (32768) and, for
    // a SATA drive, the ATA subcommand (3).
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    // The controller-status filter.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
