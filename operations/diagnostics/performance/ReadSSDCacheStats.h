// The hit and miss counters the controller keeps for SSD caching of one
// logical drive: the cache logical drive's own, or, for a primary logical
// drive, those of the cache logical drive serving it. One read of the
// controller; the counters are the attributes of the return.
#pragma once

#include "core/attributes/AttributeComposite.h"
#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/logical/LogicalDrive.h"

#include <string>

namespace Operations {

class ReadSSDCacheStats : public Schema::VisitorLogicalDrive,
                          public Core::DeviceOperation,
                          public Core::AttributeCompositePublisher,
                          public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    ReadSSDCacheStats() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_NONE) {}

    // The read and write hits, the misses by kind, their totals and the hit
    // rates in per cent (a rate only where hits and misses are not both
    // zero); the locked misses and the controller's own totals only from a
    // layout revision above 98. A refused read is the operation's failure,
    // with the command's status attributes and no counters.
    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    // SSD caching enabled on the controller, and the drive a cache or a
    // primary logical drive.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
