// Fills an array's free space with data logical drives: it performs the
// logical-drive creation on the array again and again, each time with the
// largest size the creation then offers in the RAID level asked for (or
// the creation's default level), the default stripe size and sectors of
// that level and the array accelerator on, and re-reads the controller
// after each new drive, until the array offers no creation or a step
// fails. Drives made before a failure stay.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/logical/Array.h"

#include <string>

namespace Operations {

class WriteConfigureUnusedSpace : public Schema::VisitorArray,
                                  public Core::DeviceOperation,
                                  public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteConfigureUnusedSpace() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_NAME_RAID", optional: a level the creation does not offer (or
    // "Any") takes the creation's default level.
    Core::OperationReturn visit(Schema::Array& array) override;
    // The RAID levels the logical-drive creation offers on the array now,
    // with its default; empty when the array offers no creation.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
