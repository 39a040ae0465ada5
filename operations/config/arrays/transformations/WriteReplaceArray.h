// Moves every logical drive of an array, in order, onto another array:
// an existing array holding no logical drives, or a new array built from
// as many unassigned drives of one interface as the array has data drives.
// The target's plan takes the logical drives and is saved to the
// controller; the source array is then marked deleted.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/logical/Array.h"

#include <string>

namespace Operations {

class WriteReplaceArray : public Schema::VisitorArray, public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteReplaceArray() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_NAME_REPLACE_TYPE" "ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY" with one
    // absolute "ATTR_NAME_UNIQUE_ID" per drive of the new array; any other
    // type with the "ATTR_NAME_UNIQUE_ID" of the existing target array.
    Core::OperationReturn visit(Schema::Array& array) override;
    // The existing empty arrays with as many data drives that hold the
    // logical drives, and the groups of unassigned drives by interface
    // that can form the new array; the reason
    // "ATTR_VALUE_UNAVAILABLE_REASON_VALID_REPLACEMENT_ARRAY_NOT_AVAILABLE"
    // without either.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
    // The filter's checks of the source array, without the capability's
    // plan of its targets: the visit checks the target it is given.
    Core::FilterReturn guardImpl(const Common::shared_ptr<Core::Device>& device) const override;
};

} // namespace Operations
