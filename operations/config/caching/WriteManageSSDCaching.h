// Changes the parameters of an SSD caching pair: the cache write policy and
// the most write and read commands the cache keeps outstanding per logical
// unit. Performed on either member of the pair; the change repeats the
// pair's other caching parameters as the performed drive's configuration
// holds them, and goes to the controller through the primary logical
// drive.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/logical/LogicalDrive.h"

#include <string>

namespace Operations {

class WriteManageSSDCaching : public Schema::VisitorLogicalDrive,
                              public Core::DeviceOperation,
                              public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteManageSSDCaching() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_NAME_CACHE_WRITE_POLICY" (read-only, write-through or
    // write-back; absent: the configured one), "ATTR_NAME_MAX_LU_WRITE_COMMANDS"
    // and "ATTR_NAME_MAX_LU_READ_COMMANDS" (0 to 64; absent: 0). A drive in
    // no pair, whose configuration cannot be read, whose primary is not
    // found or, a primary, without "ATTR_NAME_CACHE_LUN", fails with "ATTR_VALUE_STATUS_FAILED"; a bad argument or a drive
    // the filter does not offer is refused; in each case nothing is changed.
    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    // Write-back (not on the first SSD caching version) and write-through,
    // the default; the drive's policy current.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    // A member of a pair whose cache is good or flushing, on a controller
    // past the first SSD caching version.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
