// Adds unassigned drives to an array: every logical drive spread over the
// larger drive set, or (RAID 50 and 60) the new drives taken as further
// parity groups. The array's plan lays the logical drives out again and
// writes each changed configuration; the controller then transforms them.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/logical/Array.h"

namespace Operations {

class WriteExpandArray : public Schema::VisitorArray,
                         public Core::DeviceOperation,
                         public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteExpandArray() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_NAME_EXPAND_TYPE" and one "ATTR_NAME_UNIQUE_ID" per drive.
    Core::OperationReturn visit(Schema::Array& array) override;
    // The expand types, each with the drives that may be added and how many
    // at a time; a reason on the root when none can be offered.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // With mirrored logical drives and an odd total, the largest total
    // drive count whose full stripe fits the controller's stripe limit;
    // 0 when the rule does not apply.
    static unsigned short GetMaxDrivesForStrip(Schema::Array& array, Common::shared_ptr<Core::Device> controller,
                                               unsigned int added, Core::OperationReturn& result);
    // Replaces `result` by a failure when that full stripe does not fit.
    static void IsMaxStripOK(Schema::Array& array, Common::shared_ptr<Core::Device> controller, unsigned int added,
                             Core::OperationReturn& result);
};

} // namespace Operations
