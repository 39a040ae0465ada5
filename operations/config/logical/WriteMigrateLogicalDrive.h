// Migrates a logical drive in place, on the drives of its array: a new
// RAID level, stripe size and (RAID 50 and 60) parity-group count, with a
// parity distribution and shift for the parity levels. The array's plan
// lays the drive and those behind it out again and writes the changed
// configurations; the controller then transforms the drive.
//
// Stripe sizes are given and offered in kilobytes, as the controller's
// RAID menu lists them; the configuration holds them in 512-byte blocks.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/logical/LogicalDrive.h"

#include <string>

namespace Operations {

class WriteMigrateLogicalDrive : public Schema::VisitorLogicalDrive,
                                 public Core::DeviceOperation,
                                 public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteMigrateLogicalDrive() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_NAME_RAID", "ATTR_NAME_STRIPE_SIZE" (KB) and, for RAID 50 and
    // 60, "ATTR_NAME_PARITY_GROUP_COUNT". A level the array's drives cannot
    // hold or a stripe size of 0 is refused before the plan is touched.
    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    // The levels of the controller's RAID menu that the array's drives,
    // the space the drive may take and the transformation memory allow,
    // each with its parity-group counts and stripe sizes; no class when
    // nothing is offered.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // Kilobytes to the configuration's 512-byte blocks.
    static constexpr unsigned BlocksPerKilobyte = 2;
};

} // namespace Operations
